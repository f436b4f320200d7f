#pragma once
// TCustomImageList: a list of same-sized images drawn by index.
#include <vistrel/core/Component.h>

#include <QImage>
#include <functional>
#include <map>
#include <vector>

class TBitmap;
class TCanvas;

/** Images of one size (16 x 16 by default), each drawn by index in an enabled or greyed look. */
class TCustomImageList : public TComponent {
    Q_GADGET
    VISTREL_PERSISTENT_META
public:
    explicit TCustomImageList(TComponent* AOwner = nullptr);
    /** Runs the free notifications, then frees the images. */
    ~TCustomImageList() override;

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    /** Changes the size of the images; clears the list. */
    void SetSize(int AWidth, int AHeight);
    int Count() const { return static_cast<int>(FImages.size()); }
    void Clear() { FImages.clear(); }
    /** Adds Image cut or extended to the list's size (new area transparent); the
        transparent colour of a transparent bitmap stays undrawn. Returns the new index. */
    int Add(const TBitmap& Image);
    /** Draws image Index with its top-left corner at (X, Y); nothing for an index out of range. */
    void Draw(TCanvas& Canvas, int X, int Y, int Index, bool Enabled = true) const;
    /** Callback run when the list is destroyed; returns a handle for RemoveFreeNotification. */
    int AddFreeNotification(std::function<void()> Callback);
    void RemoveFreeNotification(int Handle);

private:
    int FWidth = 16;
    int FHeight = 16;
    std::vector<QImage> FImages;  // ARGB32_Premultiplied; undrawn pixels have alpha 0
    std::map<int, std::function<void()>> FFreeNotifications;
    int FNextHandle = 1;
};
