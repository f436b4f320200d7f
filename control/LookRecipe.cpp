/*
 * Builds or measures a look from a recipe's stored inputs; Input dereferences Shape and
 * StatePicture, so neither may be null.
 */
#include "LookRecipe.h"

TClippedLookInput TLookRecipe::Input() const
{
    const TLookSource& s = *Source;
    return {*s.Shape, s.Control, s.Background, s.Clipped, s.PicturesOnly, *StatePicture, Color, ImageIndex,
            s.ImageOffset};
}

void TLookRecipe::Build(TBitmap& Target) const
{
    BuildClippedLook(Input(), Target);
}

QSize TLookRecipe::Size() const
{
    return ClippedLookSize(Input());
}
