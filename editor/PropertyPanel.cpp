/*
 * Shows the writable properties of the selected hot spots, or of the control, as table rows and
 * turns edits into undo commands. SetTarget picks the objects and calls Rebuild when their class
 * differs from the one the rows were made for; Refresh then fills in the values through ValueText
 * and Read. An edited cell goes through Apply, which parses the text, to Push, which puts a
 * command on the stack. The stack's index change brings the panel back to Refresh, and FRefreshing
 * keeps the table's own updates from being taken for edits.
 */
#include "PropertyPanel.h"

#include <vistrel/authoring/ControlPropertyCommand.h>
#include <vistrel/authoring/EditCommands.h>
#include <vistrel/control/Vistrel.h>
#include <vistrel/core/Exceptions.h>
#include <vistrel/graphics/Picture.h>
#include <vistrel/widgets/Cursor.h>
#include <vistrel/widgets/ExceptionHandler.h>

#include <QFileDialog>
#include <QImageReader>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMetaProperty>
#include <QUndoStack>

namespace {
const QMetaType PictureType = QMetaType::fromType<TPicture*>();
const QMetaType ColorType = QMetaType::fromType<TColor>();
const QMetaType CursorType = QMetaType::fromType<TCursor>();

QString PictureText(const TPicture* Picture)
{
    const TGraphic* graphic = Picture ? Picture->Graphic() : nullptr;
    if (!graphic) return QStringLiteral("(none)");
    return QStringLiteral("%1 %2 x %3").arg(graphic->ClassName()).arg(graphic->Width()).arg(graphic->Height());
}

QString ColorText(TColor Color)
{
    if (const auto ident = ColorToIdent(Color)) return *ident;
    // A colour without a name is written as eight hex digits, 255 as "$000000FF", which ParseColor
    // reads back.
    return QStringLiteral("$%1").arg(static_cast<uint32_t>(Color), 8, 16, QLatin1Char('0')).toUpper();
}

TColor ParseColor(const QString& Text)
{
    const QString t = Text.trimmed();
    if (const auto color = IdentToColor(t)) return *color;
    bool ok = false;
    // Base 0 follows C prefixes: "0x10" gives 16, "010" gives 8 and "10" gives 10.
    const uint value = t.startsWith('$') ? t.mid(1).toUInt(&ok, 16) : t.toUInt(&ok, 0);
    if (!ok) throw EConvertError(QStringLiteral("'%1' is not a colour").arg(Text));
    return static_cast<TColor>(value);
}

TCursor ParseCursor(const QString& Text)
{
    if (const auto cursor = IdentToCursor(Text.trimmed())) return *cursor;
    bool ok = false;
    const int value = Text.trimmed().toInt(&ok);
    // Only numbers that fit a signed 16-bit integer are accepted.
    if (!ok || value < -32768 || value > 32767) throw EConvertError(QStringLiteral("'%1' is not a cursor").arg(Text));
    return static_cast<TCursor>(value);
}

QString DisplayText(const QMetaProperty& Property, const QVariant& Value)
{
    if (Property.metaType() == PictureType) return PictureText(Value.value<TPicture*>());
    if (Property.metaType() == ColorType) return ColorText(Value.value<TColor>());
    if (Property.metaType() == CursorType) {
        const TCursor cursor = Value.value<TCursor>();
        // A cursor without a name shows its number, which ParseCursor accepts too.
        return CursorToIdent(cursor).value_or(QString::number(cursor));
    }
    // Flag types are tested first because Qt reports them as enum types as well; valueToKeys joins
    // the names of several set bits with "|".
    if (Property.isFlagType()) return QString::fromLatin1(Property.enumerator().valueToKeys(Value.toInt()));
    if (Property.isEnumType()) return QString::fromLatin1(Property.enumerator().valueToKey(Value.toInt()));
    return Value.toString();
}

// The control's properties form data keeps in its own text: not its name and place in the
// window (the window's), its hot spots (edited as hot spots) or references to other components.
bool ShownForControl(const QMetaProperty& Property)
{
    static const QByteArray notShown[] = {"Name", "Left", "Top"};
    for (const QByteArray& name : notShown)
        if (name == Property.name()) return false;
    // A type name ending in "*" is a pointer to another object; pictures are the one pointer type
    // shown.
    return Property.metaType() == PictureType || !QByteArray(Property.typeName()).endsWith('*');
}

QString PictureFilter()
{
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    return QObject::tr("Pictures (%1);;All files (*)").arg(patterns.join(QLatin1Char(' ')));
}
}  // namespace

TPropertyPanel::TPropertyPanel(QUndoStack& Stack, QWidget* Parent)
    : QTableWidget(0, 2, Parent), FStack(Stack)
{
    setHorizontalHeaderLabels({tr("Property"), tr("Value")});
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->hide();
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // Typing on a row edits its value, as in any property sheet.
    setEditTriggers(editTriggers() | QAbstractItemView::AnyKeyPressed);
    // The signal also comes when code sets an item's text or check state, so changes made while
    // FRefreshing is set are ignored.
    connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* Item) {
        if (FRefreshing || Item->column() != 1) return;
        GuardEntryPoint([&] { Apply(Item->row(), Item->text(), Item->checkState()); });
        Refresh();  // the model's value, also when the text was refused
    });
    connect(this, &QTableWidget::cellDoubleClicked, this, [this](int Row, int) {
        GuardEntryPoint([&] {
            // The row's kind is checked again here, since the signal comes for a double click on
            // other rows as well.
            if (Row < 0 || !Meta() || PropertyOf(Row).metaType() != PictureType) return;
            const QString path = QFileDialog::getOpenFileName(this, tr("Picture for %1").arg(FNames[Row]), {},
                                                              PictureFilter());
            if (!path.isEmpty()) ApplyPicture(Row, path);
        });
        Refresh();
    });
    // Pushing, undoing and redoing all move the stack's index, so edits made elsewhere show up
    // here too.
    connect(&FStack, &QUndoStack::indexChanged, this, &TPropertyPanel::Refresh);
}

void TPropertyPanel::SetTarget(TVistrel* Control, std::vector<int> Indexes)
{
    // Meta reads these members, so they are set before the rows' key is worked out below.
    FControl = Control;
    FSpots = Control ? Control->HotSpots() : nullptr;
    FIndexes = std::move(Indexes);
    // Rows depend only on the class shown: moving between hot spots refills the values alone.
    const std::pair<const QMetaObject*, bool> rows{Meta(), FIndexes.empty()};
    if (rows == FRowsFor && rowCount() > 0) {
        Refresh();
        return;
    }
    FRowsFor = rows;
    Rebuild();
}

const QMetaObject* TPropertyPanel::Meta() const
{
    if (!FControl) return nullptr;
    // The first selected hot spot's class stands for the whole selection.
    return FIndexes.empty() ? FControl->metaObject() : FSpots->Items(FIndexes.front())->MetaObject();
}

std::size_t TPropertyPanel::TargetCount() const
{
    // The control counts as a single target; without one there is nothing to read.
    return !FControl ? 0 : FIndexes.empty() ? 1 : FIndexes.size();
}

QVariant TPropertyPanel::Read(int Row, const QMetaProperty& Property, std::size_t Nth) const
{
    // Nth picks a hot spot within the selection and has no meaning for the control.
    if (FIndexes.empty()) return Property.read(FControl);
    void* spot = FSpots->Items(FIndexes[Nth])->MetaInstance();
    if (const int stored = FStoredMethods[Row]; stored >= 0) {
        // Starting from true lets a call that fails fall through to the ordinary read.
        bool isStored = true;
        Meta()->method(stored).invokeOnGadget(spot, Q_RETURN_ARG(bool, isStored));
        if (!isStored) return QVariant::fromValue<TPicture*>(nullptr);
    }
    return Property.readOnGadget(spot);
}

void TPropertyPanel::Rebuild()
{
    // Inserting items would otherwise reach the itemChanged handler with rows half built.
    FRefreshing = true;
    setRowCount(0);
    FNames.clear();
    FStoredMethods.clear();
    if (const QMetaObject* meta = Meta()) {
        // Qt's own widget properties (objectName, geometry...) are no part of form data.
        const bool control = FIndexes.empty() && meta->inherits(&QWidget::staticMetaObject);
        // A meta-object numbers inherited properties first, so starting at QWidget's count skips
        // those of QWidget and QObject together.
        for (int p = control ? QWidget::staticMetaObject.propertyCount() : 0; p < meta->propertyCount(); ++p) {
            const QMetaProperty property = meta->property(p);
            if (!property.isWritable() || (FIndexes.empty() && !ShownForControl(property))) continue;
            const int row = rowCount();
            insertRow(row);
            // FNames and FStoredMethods get one element per row, in row order; the other methods
            // index them by row.
            FNames.push_back(property.name());
            // For a picture property named Image this looks up "ImageStored()"; indexOfMethod
            // gives -1 when the class has no such method.
            FStoredMethods.push_back(property.metaType() == PictureType
                                         ? meta->indexOfMethod(QByteArray(property.name()) + "Stored()")
                                         : -1);
            auto* name = new QTableWidgetItem(QString::fromLatin1(property.name()));
            name->setFlags(Qt::ItemIsEnabled);
            setItem(row, 0, name);
            auto* value = new QTableWidgetItem;
            Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            // The flags also mark the row's kind: a picture value is neither checkable nor
            // editable, which is how keyPressEvent recognises it.
            if (property.metaType() == QMetaType::fromType<bool>()) flags |= Qt::ItemIsUserCheckable;
            else if (property.metaType() != PictureType) flags |= Qt::ItemIsEditable;
            value->setFlags(flags);
            setItem(row, 1, value);
        }
    }
    FRefreshing = false;
    // Refresh sets and clears FRefreshing itself, so it runs after the flag is reset here.
    Refresh();
}

// Returns the first target's text, and reports through Shared whether the others agree and through
// Check the combined state of a boolean.
QString TPropertyPanel::ValueText(int Row, bool& Shared, Qt::CheckState& Check) const
{
    const QMetaProperty property = PropertyOf(Row);
    const QVariant first = Read(Row, property, 0);
    const QString firstText = DisplayText(property, first);
    const bool isBool = first.metaType() == QMetaType::fromType<bool>();
    const bool byText = property.metaType() == PictureType;
    bool anyOn = isBool && first.toBool(), anyOff = isBool && !first.toBool();
    Shared = true;
    // Values are compared as values (a large selection is read at every change), pictures by
    // what they show; the scan ends once the row's look is known.
    const std::size_t count = TargetCount();
    // For booleans on, off, on the second value clears Shared and makes the state mixed, so the
    // third is not read. Other types stop at the first difference.
    for (std::size_t i = 1; i < count && (Shared || (isBool && !(anyOn && anyOff))); ++i) {
        const QVariant value = Read(Row, property, i);
        if (isBool) (value.toBool() ? anyOn : anyOff) = true;
        // Pictures compare by their display text, so two of the same class that are both 32 x 32
        // count as shared.
        if (Shared) Shared = byText ? DisplayText(property, value) == firstText : value == first;
    }
    Check = anyOn && anyOff ? Qt::PartiallyChecked : anyOn ? Qt::Checked : Qt::Unchecked;
    return firstText;
}

void TPropertyPanel::Refresh()
{
    // An undo may remove selected hot spots before SetTarget is called again: with indexes 4 and 5
    // and five hot spots left, nothing is read. Only the last index is checked, so FIndexes has to
    // be ascending.
    if (!FControl || (!FIndexes.empty() && FIndexes.back() >= FSpots->Count())) return;
    FRefreshing = true;
    for (int row = 0; row < rowCount(); ++row) {
        bool shared = true;
        Qt::CheckState check = Qt::Unchecked;
        const QString text = ValueText(row, shared, check);
        QTableWidgetItem* value = item(row, 1);
        // A checkbox shows differing values as partially checked; other rows go blank.
        if (value->flags() & Qt::ItemIsUserCheckable) value->setCheckState(check);
        else value->setText(shared ? text : QString());
    }
    FRefreshing = false;
}

QMetaProperty TPropertyPanel::PropertyOf(int Row) const
{
    const QMetaObject* meta = Meta();
    // The property is looked up by name in the class now shown, so Row must be a valid row and a
    // target must be set.
    return meta->property(meta->indexOfProperty(FNames[Row].constData()));
}

int TPropertyPanel::RowOf(const QByteArray& Name) const
{
    const auto it = std::find(FNames.begin(), FNames.end(), Name);
    return it == FNames.end() ? -1 : static_cast<int>(it - FNames.begin());
}

void TPropertyPanel::Apply(int Row, const QString& Text, Qt::CheckState Check)
{
    const QMetaProperty property = PropertyOf(Row);
    if (property.metaType() == QMetaType::fromType<bool>()) {
        // The partial state only says that the hot spots differ; it is no value to write.
        if (Check == Qt::PartiallyChecked) return;
        Push(Row, Check == Qt::Checked);
    } else if (property.metaType() == ColorType) {
        Push(Row, QVariant::fromValue(ParseColor(Text)));
    } else if (property.metaType() == CursorType) {
        Push(Row, QVariant::fromValue(ParseCursor(Text)));
    } else if (property.isEnumType()) {
        // A set names its members as "a|b"; an enumeration names one value.
        const QByteArray key = Text.trimmed().toLatin1();
        bool ok = false;
        const int value = property.isFlagType() ? property.enumerator().keysToValue(key.constData(), &ok)
                                                : property.enumerator().keyToValue(key.constData(), &ok);
        if (!ok) throw EConvertError(QStringLiteral("'%1' is not a value of %2").arg(Text, QString::fromLatin1(FNames[Row])));
        QVariant v(value);
        // The number is converted to the property's own enum type, so the command receives a value
        // of that type.
        v.convert(property.metaType());
        Push(Row, v);
    } else {
        // Remaining types are handed on as the text typed, without being parsed here.
        Push(Row, Text);
    }
}

void TPropertyPanel::ApplyPicture(int Row, const QString& Path)
{
    if (Path.isEmpty()) {
        // An invalid variant stands for no picture.
        Push(Row, QVariant());
        return;
    }
    TPicture picture;
    picture.LoadFromFile(Path);
    // The variant holds only a pointer to the local picture, which is gone when this method
    // returns, so nothing may keep that pointer for later.
    Push(Row, QVariant::fromValue(&picture));
}

void TPropertyPanel::Push(int Row, const QVariant& Value)
{
    // Edits of the control need their own command, as there are no hot spot indexes to apply them
    // to.
    if (ShowsControl()) {
        FStack.push(new TSetControlPropertyCommand(*FControl, FNames[Row], Value));
        return;
    }
    // An angle may change the shape type along with the outline, which setting a single property
    // would not do.
    if (FNames[Row] == "Angle") {
        PushTurn(Value.toString());
        return;
    }
    auto command = std::make_unique<TSetPropertyCommand>(*FSpots, FIndexes, FNames[Row], Value);
    FStack.push(command.release());
}

void TPropertyPanel::keyPressEvent(QKeyEvent* Event)
{
    GuardEntryPoint([&] {
        const int row = currentRow();
        // Delete clears picture rows only; on other rows it goes to the table like the remaining
        // keys.
        if (Event->key() == Qt::Key_Delete && row >= 0 && !(item(row, 1)->flags() & Qt::ItemIsEditable) &&
            !(item(row, 1)->flags() & Qt::ItemIsUserCheckable)) {
            ApplyPicture(row, {});
            return;
        }
        QTableWidget::keyPressEvent(Event);
    });
}

void TPropertyPanel::PushTurn(const QString& Text)
{
    bool ok = false;
    const int angle = Text.trimmed().toInt(&ok);
    // Refusing the text here, before a command exists, leaves the undo stack untouched.
    if (!ok) throw EConvertError(QStringLiteral("'%1' is not a whole number of degrees").arg(Text));
    // A turn as the canvas makes it: a turned rectangle becomes a polygon, so that the control
    // hit-tests what is drawn.
    auto group = std::make_unique<QUndoCommand>(tr("Turn"));
    for (int index : FIndexes) {
        const THotSpot& spot = *FSpots->Items(index);
        // The turn is made on a copy, so the outlines before and after can both be handed to the
        // command.
        const std::unique_ptr<THotSpot> turned = CopyHotSpot(spot);
        // A rectangle at 0 set to 30 becomes a polygon; set to 0 again it stays a rectangle.
        if (turned->ShapeType() == stRectangle && angle != turned->Angle()) turned->SetShapeType(stPolygon);
        turned->SetAngle(angle);
        // Given the group as its parent, each command belongs to it, and one undo reverts the turn
        // of the whole selection.
        new TChangeOutlineCommand(*FSpots, index, THotSpotOutline::Of(spot), THotSpotOutline::Of(*turned),
                                  group->text(), group.get());
    }
    FStack.push(group.release());
}
