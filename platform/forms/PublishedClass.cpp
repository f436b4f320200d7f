#include "PublishedClass.h"

#include <vistrel/core/Component.h>
#include <vistrel/core/Persistent.h>

#include <QSet>
#include <QWidget>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <typeinfo>

namespace {

// Qt's own QObject and QWidget properties are no part of form data.
bool IsQtProperty(const QMetaProperty& p)
{
    return QWidget::staticMetaObject.inherits(p.enclosingMetaObject());
}

// A smaller variant of a class withdraws inherited properties from form data with
// Q_CLASSINFO("Unpublished", "Name,Name,..."): the names its meta-object (or an ancestor's) lists.
QSet<QByteArray> UnpublishedNames(const QMetaObject* mo)
{
    QSet<QByteArray> names;
    for (int i = 0; i < mo->classInfoCount(); ++i) {
        const QMetaClassInfo info = mo->classInfo(i);
        if (qstrcmp(info.name(), "Unpublished") != 0) continue;
        for (const QByteArray& name : QByteArray(info.value()).split(',')) names.insert(name.trimmed());
    }
    return names;
}

std::string_view View(QByteArrayView Bytes)
{
    return {Bytes.data(), static_cast<std::size_t>(Bytes.size())};
}

} // namespace

TPublishedClass::TPublishedClass(TPersistent* Instance, bool IsComponent) : FIsComponent(IsComponent)
{
    const QMetaObject* mo = Instance->MetaObject();
    const QSet<QByteArray> unpublished = UnpublishedNames(mo);
    for (int i = 0; i < mo->propertyCount(); ++i) {
        const QMetaProperty p = mo->property(i);
        if (IsQtProperty(p) || unpublished.contains(p.name())) continue;
        if (IsComponent && qstrcmp(p.name(), "Name") == 0) continue;
        const TPropertyKind kind = TPublishedProperty::Classify(p);
        const bool isObject = kind == TPropertyKind::Persistent || kind == TPropertyKind::Collection;
        if (!p.isWritable() && !isObject) continue;
        // A property a subclass declares again is found as the subclass's, the later one.
        FByName.insert_or_assign(std::string_view(p.name()), FEntries.size());
        FByLowerName.insert(QByteArray(p.name()).toLower(), FEntries.size());
        FEntries.push_back({p, kind, QString::fromLatin1(p.name()), TPropertyWriter(p), QByteArrayView(p.name())});
    }
    for (std::size_t i = 0; i < FEntries.size(); ++i) FEntries[i].Shadowed = FByName.at(View(FEntries[i].NameBytes)) != i;
}

const TPublishedClass& TPublishedClass::Of(TPersistent* Instance)
{
    // The class of the object before, again (a collection's items): known without the cast
    // the key needs. One type_info object is one class (a class with two, across libraries,
    // merely takes the map).
    static const std::type_info* lastType = nullptr;
    static const TPublishedClass* last = nullptr;
    if (lastType == &typeid(*Instance)) return *last;
    // Made once per class and kept: entries are handed out for the whole run.
    static std::map<std::pair<const QMetaObject*, bool>, std::unique_ptr<TPublishedClass>> cache;
    const std::pair<const QMetaObject*, bool> key{Instance->MetaObject(),
                                                  dynamic_cast<TComponent*>(Instance) != nullptr};
    std::unique_ptr<TPublishedClass>& known = cache[key];
    if (!known) known.reset(new TPublishedClass(Instance, key.second));
    lastType = &typeid(*Instance);
    last = known.get();
    return *known;
}

const TPublishedEntry* TPublishedClass::Find(QByteArrayView Name) const
{
    // The name as declared is the usual case, and needs no lowered copy.
    auto exact = FByName.find(View(Name));
    if (exact != FByName.end()) return &FEntries[exact->second];
    // Lowered on the stack: every custom property (an outline's PolyPoints, say) comes here.
    std::array<char, 256> buffer;
    if (Name.size() > qsizetype(buffer.size())) return FindLowered(Name.toByteArray().toLower());
    // As QByteArray::toLower: ASCII letters only.
    std::transform(Name.begin(), Name.end(), buffer.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; });
    return FindLowered(QByteArray::fromRawData(buffer.data(), Name.size()));
}

const TPublishedEntry* TPublishedClass::FindLowered(const QByteArray& Lowered) const
{
    const auto lower = FByLowerName.constFind(Lowered);
    return lower == FByLowerName.cend() ? nullptr : &FEntries[*lower];
}

const TPublishedEntry* TPublishedClass::Find(QByteArrayView Name, std::size_t& Next) const
{
    // Compared inline: names are short, and a library comparison is a call per entry.
    const auto same = [&](QByteArrayView Declared) {
        if (Declared.size() != Name.size()) return false;
        for (qsizetype i = 0; i < Name.size(); ++i)
            if (Declared[i] != Name[i]) return false;
        return true;
    };
    for (std::size_t i = Next; i < FEntries.size(); ++i)
        if (same(FEntries[i].NameBytes) && !FEntries[i].Shadowed) {
            Next = i + 1;
            return &FEntries[i];
        }
    // A custom property (an outline's PolyPoints, say) is no entry: known as such after once.
    for (const QByteArray& unknown : FNotEntries)
        if (same(unknown)) return nullptr;
    const TPublishedEntry* entry = Find(Name);
    if (entry) Next = std::size_t(entry - FEntries.data()) + 1;
    else if (FNotEntries.size() < MaxNotEntries) FNotEntries.push_back(Name.toByteArray());
    return entry;
}
