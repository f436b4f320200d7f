#pragma once
// The map the control benchmarks measure: a picture and polygon outlines on a grid, the same
// data for the control and for its Graphics View peer.
#include <vistrel/control/HotSpotShape.h>

#include <QImage>
#include <vector>

/** A W x H RGB32 picture with polygon outlines laid out on a grid. */
struct TBenchMap {
    QImage Picture;
    std::vector<TPoints> Outlines;

    /** Count star-shaped polygons on a grid over a W x H picture; the first Long ones have
        Vertices + 1 vertices, the rest Vertices. */
    static TBenchMap Make(int W, int H, int Count, int Vertices, int Long);
    /** The quiz-sized map: 400 x 407, 34 polygons, 1,688 vertices (22 of 50 and 12 of 49). */
    static TBenchMap QuizSized() { return Make(400, 407, 34, 49, 22); }
    /** A quiz country's box and vertex count. */
    struct TBox {
        int X, Y, Width, Height, Vertices;
    };
    /** The quiz's 34 countries in hot-spot order. */
    static const std::vector<TBox>& QuizTable();
    /** The quiz-sized map as the quiz lays it out: 400 x 407, one blob per country of the
        quiz table, with its box and vertex count, overlapping where the boxes do. */
    static TBenchMap QuizBlobs();
    /** A 3840 x 2160 picture with 1,000 polygons of 50 vertices. */
    static TBenchMap Large() { return Make(3840, 2160, 1000, 50, 0); }

    int VertexCount() const;
    /** A point well inside outline I and outside every outline after it (its bounding box's
        centre where that is so). */
    QPoint Inside(int I) const { return FInside.at(I); }
    /** Whether outline I holds picture point P (its look covers P). */
    bool Covers(int I, QPoint P) const;

private:
    void FindInsidePoints();
    QPoint FindInside(int I) const;
    std::vector<QPoint> FInside;
};
