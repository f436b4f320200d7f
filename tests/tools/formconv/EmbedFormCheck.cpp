// The build's embedded form is formconv's binary stream of the text form file.
#include <vistrel/stream/FormText.h>

#include <QFile>
#include <cstdio>

// Takes the text form's path as its one argument and exits with 2 when that is missing, 1 when a
// form cannot be opened or the bytes differ, and 0 on an exact match. The conversion runs afresh
// each time.
int main(int argc, char** argv)
{
    if (argc != 2) return 2;
    QFile embedded(QStringLiteral(":/forms/sample_form"));
    QFile source(QString::fromLocal8Bit(argv[1]));
    if (!embedded.open(QIODevice::ReadOnly) || !source.open(QIODevice::ReadOnly)) {
        std::puts("embedded form or its source missing");
        return 1;
    }
    const QByteArray binary = embedded.readAll();
    if (!TFormText::IsBinary(binary) || binary != TFormText::TextToBinary(source.readAll())) {
        std::puts("embedded form differs from its text");
        return 1;
    }
    std::puts("embedded form matches its text");
    return 0;
}
