#include "MapHost.h"

#include <vistrel/control/Vistrel.h>
#include <vistrel/control/VistrelLite.h>
#include <vistrel/widgets/Control.h>
#include <vistrel/core/ClassRegistry.h>

#include <QWidget>

TMapHost::TMapHost() : TComponent(nullptr), FFrame(std::make_unique<QWidget>())
{
    SetName(QStringLiteral("MapHost"));
    FFrame->setFixedSize(0, 0);
}

TMapHost::~TMapHost()
{
    // The controls go as the components they are, before the frame would take them as widgets.
    DestroyComponents();
}

void TMapHost::Loaded()
{
    TComponent::Loaded();
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* control = dynamic_cast<TControl*>(Components(i)); control && !control->parentWidget())
            control->SetParent(FFrame.get());
}

void RegisterVistrelClasses()
{
    RegisterClass<TVistrel>();
    RegisterClass<TVistrelLite>();
}
