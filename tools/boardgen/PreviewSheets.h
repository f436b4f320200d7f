#pragma once
// TPreviewSheets: PNG pictures for a person checking the generated pictures by eye.
#include "BoardParts.h"

#include <QDir>
#include <QImage>
#include <vector>

class TPreviewSheets {
public:
    /** photo.png; highlights.png (the ten pictures, twice size, on a grey sheet);
        outlines.png (every outline drawn over the photograph, twice size); hovered.png (every
        highlight cut to its outline and laid over the photograph, as the control shows it). */
    static void Write(const QDir& Folder, const QImage& Photo, const std::vector<TBoardPart>& Parts,
                      const std::vector<QImage>& Highlights);

private:
    static QImage HighlightSheet(const std::vector<TBoardPart>& Parts, const std::vector<QImage>& Highlights);
    static QImage Outlines(const QImage& Photo, const std::vector<TBoardPart>& Parts);
    static QImage Hovered(const QImage& Photo, const std::vector<TBoardPart>& Parts,
                          const std::vector<QImage>& Highlights);
};
