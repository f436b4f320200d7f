#pragma once
// Pointer shapes as the system numbers them, and their Qt counterparts.
#include <QCursor>
#include <QString>
#include <cstdint>
#include <optional>

/** A pointer-shape number: 0 is the default shape, the standard shapes are negative. */
using TCursor = int16_t;

constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crSizeNESW = -6;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeNWSE = -8;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crUpArrow = -10;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crDrag = -12;
constexpr TCursor crNoDrop = -13;
constexpr TCursor crHSplit = -14;
constexpr TCursor crVSplit = -15;
constexpr TCursor crMultiDrag = -16;
constexpr TCursor crSQLWait = -17;
constexpr TCursor crNo = -18;
constexpr TCursor crAppStart = -19;
constexpr TCursor crHelp = -20;
constexpr TCursor crHandPoint = -21;
constexpr TCursor crSizeAll = -22;
constexpr TCursor crSize = crSizeAll;

/** The Qt shape shown for a cursor number; unknown numbers show the arrow. */
Qt::CursorShape ToQtCursorShape(TCursor cursor);
/** The cursor's identifier ("crHandPoint") when it has one. */
std::optional<QString> CursorToIdent(TCursor cursor);
/** The cursor an identifier names (case-insensitive), if any. */
std::optional<TCursor> IdentToCursor(const QString& ident);
