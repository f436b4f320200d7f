/*
 * Keeps one table from meta-type id to a pair of conversion functions, filled with the colour and
 * cursor mappings on first use. Register and Find both go through it, so the built-in entries
 * exist before either acts.
 */
#include "IntegerIdents.h"

#include <vistrel/graphics/Color.h>
#include <vistrel/widgets/Cursor.h>

#include <QHash>

namespace {

QHash<int, TIntegerIdents::Mapping>& Registry()
{
    static QHash<int, TIntegerIdents::Mapping> registry = [] {
        QHash<int, TIntegerIdents::Mapping> r;
        r.insert(QMetaType::fromType<TColor>().id(),
                 {[](int64_t v) -> std::optional<QString> {
                      // The range is checked before the narrowing cast, which could otherwise turn
                      // an out-of-range number into some other colour's identifier.
                      if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
                      return ColorToIdent(static_cast<TColor>(v));
                  },
                  [](const QString& s) -> std::optional<int64_t> {
                      if (auto c = IdentToColor(s)) return *c;
                      return std::nullopt;
                  }});
        r.insert(QMetaType::fromType<TCursor>().id(),
                 {[](int64_t v) -> std::optional<QString> {
                      if (v < INT16_MIN || v > INT16_MAX) return std::nullopt;
                      return CursorToIdent(static_cast<TCursor>(v));
                  },
                  [](const QString& s) -> std::optional<int64_t> {
                      if (auto c = IdentToCursor(s)) return *c;
                      return std::nullopt;
                  }});
        return r;
    }();
    return registry;
}

} // namespace

void TIntegerIdents::Register(QMetaType Type, ToIdentFunc ToIdent, FromIdentFunc FromIdent)
{
    // Registering a type again replaces its mapping, built-in ones included.
    Registry().insert(Type.id(), {std::move(ToIdent), std::move(FromIdent)});
}

const TIntegerIdents::Mapping* TIntegerIdents::Find(QMetaType Type)
{
    if (!Type.isValid()) return nullptr;
    const auto& r = Registry();
    auto it = r.constFind(Type.id());
    // The pointer leads into the hash, so a later Register may invalidate it.
    return it == r.constEnd() ? nullptr : &it.value();
}
