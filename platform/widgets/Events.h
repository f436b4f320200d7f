#pragma once
// Event handler types shared by the platform's components, and the pointer notification values.
#include <functional>

class TComponent;

/** A handler taking the component that raised the event. */
using TNotifyEvent = std::function<void(TComponent* Sender)>;

/** The pointer button of a press or release. */
enum TMouseButton : unsigned char { mbLeft, mbRight, mbMiddle };

/** Keys and buttons held during a pointer notification; ssDouble marks a double click's press. */
enum TShiftStateFlag : unsigned {
    ssShift = 1u << 0,
    ssAlt = 1u << 1,
    ssCtrl = 1u << 2,
    ssLeft = 1u << 3,
    ssRight = 1u << 4,
    ssMiddle = 1u << 5,
    ssDouble = 1u << 6,
};
using TShiftState = unsigned;

using TMouseEvent =
    std::function<void(TComponent* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TComponent* Sender, TShiftState Shift, int X, int Y)>;

class TDragObject;

/** Where the pointer is in a drag over a control. */
enum TDragState : unsigned char { dsDragEnter, dsDragLeave, dsDragMove };

/** Source was dropped on Sender at (X, Y). */
using TDragDropEvent = std::function<void(TComponent* Sender, TComponent* Source, int X, int Y)>;
/** Source is dragged over Sender; the handler sets Accept to take a drop. */
using TDragOverEvent = std::function<void(TComponent* Sender, TComponent* Source, int X, int Y,
                                          TDragState State, bool& Accept)>;
/** A drag of Sender ended over Target (null when nothing took it) at (X, Y). */
using TEndDragEvent = std::function<void(TComponent* Sender, TComponent* Target, int X, int Y)>;
/** A drag of Sender begins; the handler may supply the object dragged. */
using TStartDragEvent = std::function<void(TComponent* Sender, TDragObject*& DragObject)>;
