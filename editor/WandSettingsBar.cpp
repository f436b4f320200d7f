/*
 * Puts three fields on a tool bar and keeps a TWandTool in step with them. The constructor loads
 * the saved values into the fields, connects their signals and passes the result to the wand once.
 * After that each edit runs Apply, which reads the fields, and then Remember, which stores them.
 * The bar keeps no copy of the values outside the fields, so both methods work from what the
 * fields show.
 */
#include "WandSettingsBar.h"

#include "WandTool.h"

#include <vistrel/widgets/ExceptionHandler.h>

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QSettings>
#include <QSpinBox>

namespace {
const QString ToleranceKey = QStringLiteral("Wand/Tolerance");
const QString MaxErrorKey = QStringLiteral("Wand/MaxError");
const QString AllOfColourKey = QStringLiteral("Wand/AllOfColour");
}  // namespace

TWandSettingsBar::TWandSettingsBar(TWandTool& Wand, QWidget* Parent)
    : QToolBar(tr("Magic wand"), Parent), FWand(Wand), FTolerance(new QSpinBox), FMaxError(new QDoubleSpinBox),
      FAllOfColour(new QCheckBox(tr("All of colour")))
{
    setObjectName("MagicWand");
    const TTraceOptions defaults;
    const QSettings settings;
    // The range comes before the value: a new QSpinBox has a maximum of 99 and would cut a saved
    // 200 down to that.
    FTolerance->setRange(0, 255);
    FTolerance->setValue(std::clamp(settings.value(ToleranceKey, defaults.Tolerance).toInt(), 0, 255));
    FTolerance->setToolTip(tr("How far each of red, green and blue may lie from the clicked pixel's"));
    FMaxError->setRange(0, 20);
    FMaxError->setSingleStep(0.5);
    FMaxError->setDecimals(1);
    FMaxError->setSuffix(tr(" px"));
    FMaxError->setValue(std::clamp(settings.value(MaxErrorKey, defaults.MaxError).toDouble(), 0.0, 20.0));
    FMaxError->setToolTip(tr("How far the simplified outline may stray from the region's border"));
    FAllOfColour->setChecked(settings.value(AllOfColourKey, false).toBool());
    FAllOfColour->setToolTip(tr("Take every region of the clicked colour in the picture into one hot spot"));
    addWidget(new QLabel(tr("Tolerance ")));
    addWidget(FTolerance);
    addWidget(new QLabel(tr("  Maximum error ")));
    addWidget(FMaxError);
    addWidget(FAllOfColour);
    // Typing in the boxes is theirs: a tool key typed there must not switch tools.
    for (QWidget* box : {static_cast<QWidget*>(FTolerance), static_cast<QWidget*>(FMaxError)})
        box->setFocusPolicy(Qt::ClickFocus);
    // Connected only after the fields are filled, so loading the saved values does not write them
    // back.
    connect(FTolerance, &QSpinBox::valueChanged, this, [this] { GuardEntryPoint([&] { Apply(), Remember(); }); });
    connect(FMaxError, &QDoubleSpinBox::valueChanged, this, [this] { GuardEntryPoint([&] { Apply(), Remember(); }); });
    connect(FAllOfColour, &QCheckBox::toggled, this, [this] { GuardEntryPoint([&] { Apply(), Remember(); }); });
    Apply();
}

void TWandSettingsBar::Apply()
{
    // Each of these two calls restarts the wand's rest timer, so together they lead to one preview
    // trace, not two.
    FWand.SetOptions({FTolerance->value(), FMaxError->value()});
    FWand.SetAllOfColour(FAllOfColour->isChecked());
}

void TWandSettingsBar::Remember() const
{
    QSettings settings;
    settings.setValue(ToleranceKey, FTolerance->value());
    settings.setValue(MaxErrorKey, FMaxError->value());
    settings.setValue(AllOfColourKey, FAllOfColour->isChecked());
}
