#pragma once
// The one-byte enumerations and the anchor set the controls and windows publish, registered with
// Qt so form data writes them as identifiers (alClient, [akLeft, akTop], poScreenCenter).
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

/** Horizontal placement of a caption. */
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
Q_ENUM_NS(TAlignment)

/** The look of a bevel: none, sunk in, standing out, or blank space. */
enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
Q_ENUM_NS(TBevelCut)

/** Where a window places itself when first shown. */
enum TPosition {
    poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter,
    poDesktopCenter, poMainFormCenter, poOwnerFormCenter
};
Q_ENUM_NS(TPosition)

/** What closing a window does: nothing, hide it, free it, or minimise it. */
enum TCloseAction { caNone, caHide, caFree, caMinimize };
Q_ENUM_NS(TCloseAction)
}  // namespace PlatformTypes

Q_DECLARE_OPERATORS_FOR_FLAGS(PlatformTypes::TAnchors)

using PlatformTypes::TAlign;
using PlatformTypes::TAnchorKind;
using PlatformTypes::TAnchors;
using PlatformTypes::TDragKind;
using PlatformTypes::TDragMode;
using PlatformTypes::THelpType;
using PlatformTypes::TAlignment;
using PlatformTypes::TBevelCut;
using PlatformTypes::TPosition;
using PlatformTypes::TCloseAction;
using enum PlatformTypes::TAlign;
using enum PlatformTypes::TAnchorKind;
using enum PlatformTypes::TDragKind;
using enum PlatformTypes::TDragMode;
using enum PlatformTypes::THelpType;
using enum PlatformTypes::TAlignment;
using enum PlatformTypes::TBevelCut;
using enum PlatformTypes::TPosition;
using enum PlatformTypes::TCloseAction;
