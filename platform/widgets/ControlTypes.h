#pragma once
// The one-byte enumerations and the anchor set every control publishes, registered with Qt so
// form data writes them as identifiers (alClient, [akLeft, akTop]).
#include <QObject>

namespace PlatformTypes {
Q_NAMESPACE

/** Where a control places itself inside its parent. */
enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
Q_ENUM_NS(TAlign)

/** The parent edges a control keeps its distance to when the parent is resized. */
enum TAnchorKind { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
Q_DECLARE_FLAGS(TAnchors, TAnchorKind)
Q_FLAG_NS(TAnchors)

/** Whether dragging the control drags it as data or docks it. */
enum TDragKind { dkDrag, dkDock };
Q_ENUM_NS(TDragKind)

/** Whether a press starts a drag by itself or only when the program asks. */
enum TDragMode { dmManual, dmAutomatic };
Q_ENUM_NS(TDragMode)

/** How the help system finds the control's topic: by keyword or by context number. */
enum THelpType { htKeyword, htContext };
Q_ENUM_NS(THelpType)
}  // namespace PlatformTypes

Q_DECLARE_OPERATORS_FOR_FLAGS(PlatformTypes::TAnchors)

using PlatformTypes::TAlign;
using PlatformTypes::TAnchorKind;
using PlatformTypes::TAnchors;
using PlatformTypes::TDragKind;
using PlatformTypes::TDragMode;
using PlatformTypes::THelpType;
using enum PlatformTypes::TAlign;
using enum PlatformTypes::TAnchorKind;
using enum PlatformTypes::TDragKind;
using enum PlatformTypes::TDragMode;
using enum PlatformTypes::THelpType;
