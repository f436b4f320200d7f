#pragma once
// TDragObject: what a drag carries, handed out by a control's OnStartDrag.

/** The object a drag operation moves; a handler of OnStartDrag may supply its own. */
class TDragObject {
public:
    virtual ~TDragObject() = default;
};
