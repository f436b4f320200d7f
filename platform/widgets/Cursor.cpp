/*
 * One constant table ties cursor numbers to identifiers and Qt shapes, and three linear scans read
 * it: number to shape, number to name, name to number. A cursor constant without a row here shows
 * the arrow and can be neither written nor read by name.
 */
#include "Cursor.h"

#include <array>

namespace {

struct NamedCursor {
    TCursor value;
    // Must stay within Latin-1, as both name conversions decode it that way.
    const char* name;
    // Not unique: crNoDrop and crNo both use Qt::ForbiddenCursor, so a shape cannot be turned back
    // into a number.
    Qt::CursorShape shape;
};

// crSize shares its number with crSizeAll; the first entry wins when writing a name.
constexpr std::array kCursors{
    NamedCursor{crDefault, "crDefault", Qt::ArrowCursor},
    NamedCursor{crNone, "crNone", Qt::BlankCursor},
    NamedCursor{crArrow, "crArrow", Qt::ArrowCursor},
    NamedCursor{crCross, "crCross", Qt::CrossCursor},
    NamedCursor{crIBeam, "crIBeam", Qt::IBeamCursor},
    NamedCursor{crSizeNESW, "crSizeNESW", Qt::SizeBDiagCursor},
    NamedCursor{crSizeNS, "crSizeNS", Qt::SizeVerCursor},
    NamedCursor{crSizeNWSE, "crSizeNWSE", Qt::SizeFDiagCursor},
    NamedCursor{crSizeWE, "crSizeWE", Qt::SizeHorCursor},
    NamedCursor{crUpArrow, "crUpArrow", Qt::UpArrowCursor},
    NamedCursor{crHourGlass, "crHourGlass", Qt::WaitCursor},
    NamedCursor{crDrag, "crDrag", Qt::DragCopyCursor},
    NamedCursor{crNoDrop, "crNoDrop", Qt::ForbiddenCursor},
    NamedCursor{crHSplit, "crHSplit", Qt::SplitHCursor},
    NamedCursor{crVSplit, "crVSplit", Qt::SplitVCursor},
    NamedCursor{crMultiDrag, "crMultiDrag", Qt::DragMoveCursor},
    NamedCursor{crSQLWait, "crSQLWait", Qt::BusyCursor},
    NamedCursor{crNo, "crNo", Qt::ForbiddenCursor},
    NamedCursor{crAppStart, "crAppStart", Qt::BusyCursor},
    NamedCursor{crHelp, "crHelp", Qt::WhatsThisCursor},
    NamedCursor{crHandPoint, "crHandPoint", Qt::PointingHandCursor},
    NamedCursor{crSizeAll, "crSizeAll", Qt::SizeAllCursor},
    NamedCursor{crSize, "crSize", Qt::SizeAllCursor},
};

}  // namespace

Qt::CursorShape ToQtCursorShape(TCursor cursor)
{
    for (const auto& c : kCursors)
        if (c.value == cursor) return c.shape;
    // Reached by numbers without a row, such as -5.
    return Qt::ArrowCursor;
}

std::optional<QString> CursorToIdent(TCursor cursor)
{
    // Number -22 yields "crSizeAll", even when set through crSize.
    for (const auto& c : kCursors)
        if (c.value == cursor) return QString::fromLatin1(c.name);
    return std::nullopt;
}

std::optional<TCursor> IdentToCursor(const QString& ident)
{
    // The whole identifier must match, without trimming; "crsize" and "crSizeAll" both give -22.
    for (const auto& c : kCursors)
        if (ident.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0) return c.value;
    // Numeric text such as "-21" also ends here.
    return std::nullopt;
}
