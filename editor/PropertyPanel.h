#pragma once
// TPropertyPanel: every published property of the selected hot spots, from the meta-object.
#include <QMetaProperty>
#include <QTableWidget>
#include <vector>

class QUndoStack;
class THotSpots;

/** A two-column table (property, value) built from the hot spots' meta-object, so a property
    added to the model appears here unchanged. Several selected hot spots are edited at once;
    a value they do not share shows empty. Every edit is a command on the undo stack; picture
    properties are loaded from a file by double-clicking them and cleared with Delete. */
class TPropertyPanel : public QTableWidget {
    Q_OBJECT
public:
    explicit TPropertyPanel(QUndoStack& Stack, QWidget* Parent = nullptr);

    /** Shows the properties of the hot spots at Indexes of Spots (null: nothing). */
    void SetTarget(THotSpots* Spots, std::vector<int> Indexes);
    /** Re-reads the values from the model. */
    void Refresh();
    /** Writes Text (or a check state) as the value of the property on row Row. */
    void Apply(int Row, const QString& Text, Qt::CheckState Check);
    /** Loads the picture file Path into the picture property on row Row; empty Path clears. */
    void ApplyPicture(int Row, const QString& Path);
    /** The row of property Name, or -1. */
    int RowOf(const QByteArray& Name) const;

protected:
    void keyPressEvent(QKeyEvent* Event) override;

private:
    void Rebuild();
    QString ValueText(int Row, bool& Shared, Qt::CheckState& Check) const;
    QMetaProperty PropertyOf(int Row) const;
    void Push(int Row, const QVariant& Value);
    void PushTurn(const QString& Text);

    QUndoStack& FStack;
    THotSpots* FSpots = nullptr;
    std::vector<int> FIndexes;
    std::vector<QByteArray> FNames;  // the property of each row
    bool FRefreshing = false;
};
