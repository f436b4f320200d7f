#pragma once
// The large map the benchmarks measure: a theatre's seating plan, blocks of small seats with
// aisles between them, the same data for the control and for its Graphics View peer.
#include <vistrel/control/HotSpotShape.h>

#include <QImage>
#include <QRect>
#include <vector>

/** A 4000 x 3000 RGB32 picture of seats in blocks and the seats' outlines (about 16 x 16
    each: rectangles, ellipses and polygons of 6 to 12 vertices, in turn). */
struct TSeatingPlan {
    struct TSeat {
        TSpotShapeType Type;
        QRect Box;       // the seat's extents (rectangles and ellipses are made from it)
        TPoints Outline; // a polygon's vertices; empty for the other shapes
    };

    QImage Picture;
    std::vector<TSeat> Seats;

    static constexpr int Width = 4000;
    static constexpr int Height = 3000;
    /** The plan with its first Count seats (at most 20,000), row by row from the top left. */
    static TSeatingPlan Make(int Count);
    /** The first Count seats alone, without the picture. */
    static std::vector<TSeat> MakeSeats(int Count);
    /** The centre of seat I: inside every shape. */
    QPoint Inside(int I) const { return Seats.at(I).Box.center(); }
};
