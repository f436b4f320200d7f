#include "IntegerIdents.h"

#include "Color.h"
#if __has_include("Cursor.h")
#include "Cursor.h"
#define VISTREL_HAS_CURSOR 1
#endif

#include <QHash>

namespace {

QHash<QByteArray, TIntegerIdents::Mapping>& Registry()
{
    static QHash<QByteArray, TIntegerIdents::Mapping> registry = [] {
        QHash<QByteArray, TIntegerIdents::Mapping> r;
        r.insert("TColor",
                 {[](int64_t v) -> std::optional<QString> {
                      if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
                      return ColorToIdent(static_cast<TColor>(v));
                  },
                  [](const QString& s) -> std::optional<int64_t> {
                      if (auto c = IdentToColor(s)) return *c;
                      return std::nullopt;
                  }});
#ifdef VISTREL_HAS_CURSOR
        r.insert("TCursor",
                 {[](int64_t v) -> std::optional<QString> {
                      if (v < INT16_MIN || v > INT16_MAX) return std::nullopt;
                      return CursorToIdent(static_cast<TCursor>(v));
                  },
                  [](const QString& s) -> std::optional<int64_t> {
                      if (auto c = IdentToCursor(s)) return *c;
                      return std::nullopt;
                  }});
#endif
        return r;
    }();
    return registry;
}

} // namespace

void TIntegerIdents::Register(const QByteArray& TypeName, ToIdentFunc ToIdent,
                              FromIdentFunc FromIdent)
{
    Registry().insert(TypeName, {std::move(ToIdent), std::move(FromIdent)});
}

const TIntegerIdents::Mapping* TIntegerIdents::Find(const QByteArray& TypeName)
{
    const auto& r = Registry();
    auto it = r.constFind(TypeName);
    return it == r.constEnd() ? nullptr : &it.value();
}
