/*
 * Reads the whole resource into memory and lets a TReader fill the root; an exception there keeps
 * LoadForm from reaching DoCreate.
 */
#include "FormResource.h"

#include <vistrel/core/Exceptions.h>
#include <vistrel/widgets/Form.h>
#include "Reader.h"

#include <QFile>

void ReadFormResource(TComponent* Root, const QString& Path)
{
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly))
        throw EReadError(QStringLiteral("Form resource %1 not found").arg(Path));
    TReader(file.readAll()).ReadRootComponent(Root);
}

void LoadForm(TForm* Form, const QString& Path)
{
    ReadFormResource(Form, Path);
    Form->DoCreate();
}
