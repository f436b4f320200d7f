/*
 * Lets the user set tracing options and see the regions they give before applying them. A changed
 * field restarts a short timer, whose end runs Refresh: it reads the fields, traces the picture
 * into FTraced, writes the status and redraws the preview. Apply is enabled only while FTraced
 * holds at least one region.
 */
#include "TraceAllDialog.h"

#include <vistrel/authoring/ColourTable.h>
#include <vistrel/widgets/ExceptionHandler.h>

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QSize PreviewSize(560, 420);

// The range is set before the value, because a spin box clamps its value to the range in force, 0
// to 99 by default.
QSpinBox* SpinBox(int Low, int High, int Value, QWidget* Parent)
{
    auto* box = new QSpinBox(Parent);
    box->setRange(Low, High);
    box->setValue(Value);
    return box;
}

}  // namespace

TTraceAllDialog::TTraceAllDialog(const QImage& Picture, QWidget* Parent)
    : QDialog(Parent), FPicture(Picture.convertToFormat(QImage::Format_RGB32))
{
    setWindowTitle(tr("Trace all"));
    const TMapTraceOptions defaults;
    FTable = new QLineEdit(this);
    FTable->setPlaceholderText(tr("none: every colour of the minimum area"));
    auto* browse = new QPushButton(tr("Browse..."), this);
    auto* tableRow = new QHBoxLayout;
    tableRow->addWidget(FTable);
    tableRow->addWidget(browse);
    FTolerance = SpinBox(0, 255, defaults.Tolerance, this);
    FMaxError = new QDoubleSpinBox(this);
    FMaxError->setRange(0, 100);
    FMaxError->setSingleStep(0.1);
    FMaxError->setValue(defaults.MaxError);
    FMinArea = SpinBox(0, 100'000'000, defaults.MinArea, this);
    FLines = SpinBox(0, 64, defaults.LineWidth, this);
    auto* form = new QFormLayout;
    form->addRow(tr("Colour table:"), tableRow);
    form->addRow(tr("Tolerance:"), FTolerance);
    form->addRow(tr("Maximum error (px):"), FMaxError);
    form->addRow(tr("Minimum area (px):"), FMinArea);
    form->addRow(tr("Line width (px):"), FLines);
    FPreviewLabel = new QLabel(this);
    // The label reserves the size of the picture fitted into PreviewSize, so the layout does not
    // depend on the first trace.
    FPreviewLabel->setMinimumSize(FPicture.size().scaled(PreviewSize, Qt::KeepAspectRatio).boundedTo(PreviewSize));
    FPreviewLabel->setAlignment(Qt::AlignCenter);
    FStatus = new QLabel(this);
    FStatus->setWordWrap(true);
    FStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
    FButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    FButtons->button(QDialogButtonBox::Ok)->setText(tr("Apply"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(FPreviewLabel, 1);
    layout->addWidget(FStatus);
    layout->addWidget(FButtons);

    // Tracing a large map takes a moment: once the fields have been still for a little while.
    FDelay = new QTimer(this);
    FDelay->setSingleShot(true);
    FDelay->setInterval(300);
    connect(FDelay, &QTimer::timeout, this, [this] { GuardEntryPoint([this] { Refresh(); }); });
    // Starting a running timer begins its 300 ms again, so a burst of changes ends in one trace.
    const auto later = [this] { FDelay->start(); };
    connect(FTable, &QLineEdit::textChanged, this, later);
    for (QSpinBox* box : {FTolerance, FMinArea, FLines}) connect(box, &QSpinBox::valueChanged, this, later);
    connect(FMaxError, &QDoubleSpinBox::valueChanged, this, later);
    connect(browse, &QPushButton::clicked, this, [this] { GuardEntryPoint([this] { AskTable(); }); });
    connect(FButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(FButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The first trace runs at once, so the dialog opens with a preview and Apply in its right
    // state.
    Refresh();
}

void TTraceAllDialog::SetTablePath(const QString& Path)
{
    FTable->setText(Path);
}

// A cancelled file dialog returns an empty path, which leaves the present table in place. A chosen
// one goes through the text field, whose change signal starts the delayed trace.
void TTraceAllDialog::AskTable()
{
    const QString path = QFileDialog::getOpenFileName(this, tr("Colour table"), FTable->text(), tr("CSV tables (*.csv);;All files (*)"));
    if (!path.isEmpty()) SetTablePath(path);
}

void TTraceAllDialog::Refresh()
{
    // A direct call makes a pending timer run needless.
    FDelay->stop();
    TMapTraceOptions options;
    options.Tolerance = FTolerance->value();
    options.MaxError = FMaxError->value();
    options.MinArea = FMinArea->value();
    options.LineWidth = FLines->value();
    // Emptied before the attempt, so that a table that can't be read or a failed trace leaves no
    // regions from earlier options: the status shows the error, Apply is disabled and the preview
    // is the bare picture.
    FTraced = {};
    QStringList status;
    try {
        const QString path = FTable->text().trimmed();
        if (path.isEmpty()) {
            FTraced = TraceMap(FPicture, nullptr, options);
        } else {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) throw EColourTable(QStringLiteral("%1: %2").arg(path, file.errorString()));
            const std::vector<TColourTableRow> table = ReadColourTable(file.readAll(), path);
            FTraced = TraceMap(FPicture, &table, options);
        }
        std::size_t vertices = 0;
        for (const TTracedRegion& r : FTraced.Regions) vertices += r.Outline.size();
        // The count fills %n and chooses the plural form, while the vertices go into %1
        // afterwards.
        status << tr("%n region(s), %1 vertices", nullptr, int(FTraced.Regions.size())).arg(vertices);
        status << FTraced.Absent;
    } catch (const std::exception& e) {
        status << QString::fromUtf8(e.what());
    }
    FStatus->setText(status.join(QLatin1Char('\n')));
    FButtons->button(QDialogButtonBox::Ok)->setEnabled(!FTraced.Regions.empty());
    ShowPreview();
}

QString TTraceAllDialog::Status() const
{
    return FStatus->text();
}

void TTraceAllDialog::ShowPreview()
{
    // QImage shares its data until written to, so painting on FPreview detaches it and leaves
    // FPicture clean for the next trace.
    FPreview = FPicture;
    QPainter painter(&FPreview);
    for (std::size_t i = 0; i < FTraced.Regions.size(); ++i) {
        const TPoints& outline = FTraced.Regions[i].Outline;
        // Steps of 67 degrees set neighbouring regions well apart in hue: 0, 67, 134, 201, 268,
        // 335, then 42. As 67 and 360 share no factor, hues repeat only after 360 regions. Width 0
        // is Qt's cosmetic pen, one pixel wide.
        painter.setPen(QPen(QColor::fromHsv(int(i * 67 % 360), 255, 160), 0));
        painter.drawPolygon(outline.data(), int(outline.size()));
    }
    painter.end();
    // Small pictures grow at most fourfold: one of 50 by 40 would fit at 525 by 420 but is held to
    // 200 by 160. The fast transformation keeps the enlarged pixels sharp instead of blending
    // them.
    const QSize shown = FPicture.size().scaled(PreviewSize, Qt::KeepAspectRatio).boundedTo(FPicture.size() * 4);
    FPreviewLabel->setPixmap(QPixmap::fromImage(FPreview.scaled(shown, Qt::KeepAspectRatio, Qt::FastTransformation)));
}
