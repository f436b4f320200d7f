#pragma once
// Pointer shapes as the system numbers them, and their Qt counterparts.
#include <QCursor>
#include <QMetaType>
#include <QString>
#include <cstdint>
#include <optional>

/** A pointer-shape number: 0 is the default shape, the standard shapes are negative. A type
    of its own, registered with Qt's meta-type system, so that form data writes cursor
    properties by name (crHandPoint). */
enum TCursor : int16_t {};
Q_DECLARE_METATYPE(TCursor)

constexpr TCursor crDefault = TCursor(0);
constexpr TCursor crNone = TCursor(-1);
constexpr TCursor crArrow = TCursor(-2);
constexpr TCursor crCross = TCursor(-3);
constexpr TCursor crIBeam = TCursor(-4);
constexpr TCursor crSizeNESW = TCursor(-6);
constexpr TCursor crSizeNS = TCursor(-7);
constexpr TCursor crSizeNWSE = TCursor(-8);
constexpr TCursor crSizeWE = TCursor(-9);
constexpr TCursor crUpArrow = TCursor(-10);
constexpr TCursor crHourGlass = TCursor(-11);
constexpr TCursor crDrag = TCursor(-12);
constexpr TCursor crNoDrop = TCursor(-13);
constexpr TCursor crHSplit = TCursor(-14);
constexpr TCursor crVSplit = TCursor(-15);
constexpr TCursor crMultiDrag = TCursor(-16);
constexpr TCursor crSQLWait = TCursor(-17);
constexpr TCursor crNo = TCursor(-18);
constexpr TCursor crAppStart = TCursor(-19);
constexpr TCursor crHelp = TCursor(-20);
constexpr TCursor crHandPoint = TCursor(-21);
constexpr TCursor crSizeAll = TCursor(-22);
constexpr TCursor crSize = crSizeAll;

/** The Qt shape shown for a cursor number; unknown numbers show the arrow. */
Qt::CursorShape ToQtCursorShape(TCursor cursor);
/** The cursor's identifier ("crHandPoint") when it has one. */
std::optional<QString> CursorToIdent(TCursor cursor);
/** The cursor an identifier names (case-insensitive), if any. */
std::optional<TCursor> IdentToCursor(const QString& ident);
