/*
 * Passes a recipe's stored inputs on to build or measure its look; Source, its Shape and
 * StatePicture must not be null.
 */
#include "LookRecipe.h"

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
