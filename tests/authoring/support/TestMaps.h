#pragma once
// Colour-coded maps drawn for the whole-map tracer's tests, and its accuracy judged through the
// control's own hit test at every pixel.
#include <vistrel/authoring/ColourTable.h>
#include <vistrel/authoring/MapTracer.h>

#include <QImage>
#include <vector>

/** A drawn map: the picture, which region (table row) each pixel was drawn as (-1 for sea,
    lakes and lines), and which pixels are line (frontier or coast). */
struct TTestMap {
    QImage Picture;
    std::vector<int> Truth;
    std::vector<bool> Line;
    std::vector<TColourTableRow> Table;  // one colour row per region
};

/** How a test map is drawn. */
struct TTestMapLayout {
    int Width = 240;
    int Height = 180;
    int Regions = 6;
    int LineWidth = 0;      // frontier and coast lines, 0 for none
    bool Islands = false;   // small parts of some regions out at sea
    bool Enclave = false;   // a region inside another
    bool Lake = false;      // a hole of an unlisted colour
    bool TouchesEdge = false;  // land to the picture's edges, no sea around it
    unsigned Seed = 1;
};

TTestMap DrawTestMap(const TTestMapLayout& Layout);

/** What the control answers at every pixel of a traced map, against what was drawn. */
struct TMapScore {
    double Own = 0;       // region pixels answering as their own region
    double WorstOwn = 1;  // the same for the worst region of 100 px or more
    double Other = 0;     // region pixels answering as another region
    double FarSea = 0;    // sea pixels over 2 px from land answering a region, per region pixel
    double Lines = 1;     // line pixels within 2 px of two regions answering one of them
    int Spots = 0;
};

/** Scores Map traced from Drawn: the hot spots added to a control the picture's size, each
    pixel asked with TVistrel::HotSpotAt, each hot spot matched to its table row by name. */
TMapScore ScoreTrace(const TTestMap& Drawn, const TTracedMap& Map);
