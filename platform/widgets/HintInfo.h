#pragma once
// What a control may change before the hint system shows its hint.
#include <QPoint>
#include <QString>

class TControl;

/** The record a control's CMHintShow receives: HintStr is the text about to be shown. */
struct THintInfo {
    TControl* HintControl = nullptr;
    /** Pointer position, control coordinates. */
    QPoint CursorPos;
    QString HintStr;
};

/** Hides a hint that is showing; the hint system asks again when the pointer next rests. */
void CancelHint();
