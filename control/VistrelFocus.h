#pragma once
// TVistrel::TFocus: the keyboard's hold on the current hot spot, its outline and what
// assistive technologies are told.
#include "Vistrel.h"

#include <unordered_set>

/** The pointer and the keyboard share the one current hot spot (the gestures' HoverIndex);
    this object names the one the keyboard chose, so that a change made by anything else
    (pointer, program, a removal) ends the keyboard's hold at once. It also keeps which hot
    spots were announced as selected. */
class TVistrel::TFocus {
public:
    explicit TFocus(TVistrel& Control);

    /** The current hot spot was chosen with the keyboard. */
    bool KeyboardCurrent() const;
    /** Reachable with Tab only when there is a hot spot; ends a hold that no longer applies. */
    void Sync();
    /** Ends the keyboard's hold when the current hot spot is no longer its choice. */
    void FollowsCurrent();
    /** Makes Index current as the keyboard's choice, announced and outlined. */
    void MoveTo(int Index);
    /** Ends the hold and takes the outline away. */
    void DropLook();
    /** Ends the hold, and the keyboard's hot spot stops being current. */
    void Leave();
    /** The index Step away from the current hot spot, or from just outside the list's end. */
    int Neighbour(int Step) const;
    void DrawFocusOutline();

    void AnnounceFocus();
    /** Announces a change of hot spot Index's selection (only a change). */
    void AnnounceSelection(int Index);
    /** Takes the selection as it is now as announced (copied or removed hot spots). */
    void ResyncAnnouncedSelection();

private:
    TVistrel& C;
    uint64_t FKeyboardSerial = 0;  // the hot spot the keyboard made current; 0 for none
    std::unordered_set<uint64_t> FAnnouncedSelected;  // serials of the selected, as last announced
};
