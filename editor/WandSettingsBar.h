#pragma once
// TWandSettingsBar: the wand's tolerance, maximum error and all-of-colour switch on a tool bar.
#include <QToolBar>

class QCheckBox;
class QDoubleSpinBox;
class QSpinBox;
class TWandTool;

/** Sets the wand's options as they are edited and remembers them between runs (QSettings,
    group "Wand"). */
class TWandSettingsBar : public QToolBar {
    Q_OBJECT
public:
    explicit TWandSettingsBar(TWandTool& Wand, QWidget* Parent = nullptr);

    QSpinBox* Tolerance() const { return FTolerance; }
    QDoubleSpinBox* MaxError() const { return FMaxError; }
    QCheckBox* AllOfColour() const { return FAllOfColour; }

private:
    void Apply();
    /** Written only when the user changes a setting, never just by opening. */
    void Remember() const;

    TWandTool& FWand;
    QSpinBox* FTolerance;
    QDoubleSpinBox* FMaxError;
    QCheckBox* FAllOfColour;
};
