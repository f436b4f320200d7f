#include "LookRecipe.h"

bool TLookSource::SameAs(const TLookSource& Other) const
{
    return Shape == Other.Shape && Control.Present == Other.Control.Present
        && Control.Stretch == Other.Control.Stretch && Control.Size == Other.Control.Size
        && Control.PictureSize == Other.Control.PictureSize && Control.Images == Other.Control.Images
        && Background == Other.Background && Clipped == Other.Clipped
        && PicturesOnly == Other.PicturesOnly && ImageOffset == Other.ImageOffset;
}

namespace {

TClippedLookInput InputOf(const TLookRecipe& R)
{
    const TLookSource& s = *R.Source;
    return {*s.Shape, s.Control, s.Background, s.Clipped, s.PicturesOnly, *R.StatePicture, R.Color,
            R.ImageIndex, s.ImageOffset};
}

}  // namespace

void TLookRecipe::Build(TBitmap& Target) const
{
    BuildClippedLook(InputOf(*this), Target);
}

QSize TLookRecipe::Size() const
{
    return ClippedLookSize(InputOf(*this));
}
