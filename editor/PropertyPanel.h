#pragma once
// TPropertyPanel: every published property of the selected hot spots, or of the control when
// none is selected, from the meta-object.
#include <QMetaProperty>
#include <QTableWidget>
#include <utility>
#include <vector>

class QUndoStack;
class THotSpots;
class TVistrel;

/** A two-column table (property, value) built from the hot spots' meta-object, so a property
    added to the model appears here unchanged. Several selected hot spots are edited at once;
    a value they do not share shows empty. With no hot spot selected it shows the control's own
    properties (those form data keeps in the control's text: not its name, place in the window
    or references to the window's other components). Every edit is a command on the undo
    stack; picture properties are loaded from a file in any format Qt reads by double-clicking
    them and cleared with Delete. */
class TPropertyPanel : public QTableWidget {
    Q_OBJECT
public:
    explicit TPropertyPanel(QUndoStack& Stack, QWidget* Parent = nullptr);

    /** Shows the properties of the hot spots at Indexes of Control's, or of Control itself
        when Indexes is empty (null: nothing). */
    void SetTarget(TVistrel* Control, std::vector<int> Indexes);
    /** Whether the rows are the control's own properties. */
    bool ShowsControl() const { return FControl && FIndexes.empty(); }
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
    const QMetaObject* Meta() const;
    QVariant Read(int Row, const QMetaProperty& Property, std::size_t Nth) const;
    std::size_t TargetCount() const;
    QMetaProperty PropertyOf(int Row) const;
    void Push(int Row, const QVariant& Value);
    void PushTurn(const QString& Text);

    QUndoStack& FStack;
    TVistrel* FControl = nullptr;
    THotSpots* FSpots = nullptr;
    std::pair<const QMetaObject*, bool> FRowsFor{nullptr, false};  // the class and kind the rows were built for
    std::vector<int> FIndexes;
    std::vector<QByteArray> FNames;  // the property of each row
    // Each row's "<Name>Stored()" method, or -1: a picture not stored is shown as none without
    // being read, since reading one makes it, and a large selection would make thousands.
    std::vector<int> FStoredMethods;
    bool FRefreshing = false;
};
