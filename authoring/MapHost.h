#pragma once
// TMapHost: the stand-in window a map's control is read into and written from.
#include <vistrel/core/Component.h>

#include <memory>

class QWidget;

/** A window with no methods and no other components: a control's event bindings and
    references to its real window's components cannot be read into it, so they are set aside
    as text by whoever reads (TMapDocument) and written back unchanged. */
class TMapHost : public TComponent {
    Q_GADGET
    VISTREL_PERSISTENT_META
public:
    TMapHost();
    ~TMapHost() override;
    /** Once read, the controls are put inside a frame of no size that is never shown: they are
        edited, not seen, so their paints cost nothing (else a surface of the picture's size). */
    void Loaded() override;

private:
    std::unique_ptr<QWidget> FFrame;
};

/** Registers the control classes a map's form data may create (once is enough; again is
    harmless). */
void RegisterVistrelClasses();
