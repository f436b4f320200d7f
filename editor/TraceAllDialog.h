#pragma once
// TTraceAllDialog: traces every region of the map's picture, with a preview, before applying.
#include <vistrel/authoring/MapTracer.h>

#include <QDialog>
#include <QImage>

class QDialogButtonBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTimer;

/** Asks for the colour table (none: every colour of MinArea pixels) and the tolerance, maximum
    error, minimum area and line width, traces the picture whenever one changes and shows the
    outlines over it; OK keeps the traced map for the caller to apply. A table that cannot be
    read is named under the preview, and OK is off until the trace has regions. */
class TTraceAllDialog : public QDialog {
    Q_OBJECT
public:
    explicit TTraceAllDialog(const QImage& Picture, QWidget* Parent = nullptr);

    void SetTablePath(const QString& Path);
    /** Traces again now, with what the fields say. */
    void Refresh();
    const TTracedMap& Traced() const { return FTraced; }
    /** The picture with the traced outlines over it, as the preview shows it. */
    const QImage& Preview() const { return FPreview; }
    QString Status() const;

private:
    void AskTable();
    void ShowPreview();

    QImage FPicture;
    TTracedMap FTraced;
    QImage FPreview;
    QLineEdit* FTable;
    QSpinBox* FTolerance;
    QDoubleSpinBox* FMaxError;
    QSpinBox* FMinArea;
    QSpinBox* FLines;
    QLabel* FPreviewLabel;
    QLabel* FStatus;
    QDialogButtonBox* FButtons;
    QTimer* FDelay;
};
