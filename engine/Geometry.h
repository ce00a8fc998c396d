// The geometry routines the object module, the hit tests and the renderer
// share: object bounds, turned points and the object-against-rectangle test.
#pragma once

#include <cstdint>

#include "engine/ObjectGeometry.h"

namespace Lumarex {

struct GeoPoint {
    double x = 0.0;
    double y = 0.0;
};

struct IntPoint {
    int32_t x = 0;
    int32_t y = 0;
};

// Truncation toward zero into an int, saturating instead of overflowing for
// the far-away positions objects are parked at.
int32_t TruncToInt(double value);

// Turns (px, py) about (ox, oy) by `angle` degrees, y pointing down:
// direction 1 one way, 0 the other; coordinates rounded half away from zero.
// An angle of 0 answers the point unchanged.
IntPoint RotatePoint(int32_t px, int32_t py, int32_t ox, int32_t oy, double angle,
                     int32_t direction);
// The same turn of a centre in doubles, direction 1 (RotateAround).
GeoPoint RotateCentre(double x, double y, double ox, double oy, double angle);

// Bounds of the object before the clip cut: at angle 0 its box, else the
// square of half its diagonal about the centre.
RasterRect GetRotatedBounds(const ObjectGeometry& g);
// The same, cut to the clip rectangle when the clip flag is set.
RasterRect GetObjectBounds(const ObjectGeometry& g);
bool IsSamePlacement(const ObjectGeometry& a, const ObjectGeometry& b);

// Sign of (q - p) . (r - p), 0 within the tolerance.
int32_t DotProductSign(GeoPoint p, GeoPoint q, GeoPoint r);
// 1: the segments cross; 2: an end point lies on the other segment; else 0.
// With `crossing`, the crossing point is written for answer 1.
int32_t SegmentsIntersect(GeoPoint p1, GeoPoint p2, GeoPoint q1, GeoPoint q2,
                          GeoPoint* crossing = nullptr);
// Whether the object, turned by its angle, meets the rectangle (world
// coordinates); the clip cut is not applied.
bool RectHitsRotatedRect(const RasterRect& rect, const ObjectGeometry& g);

// Standard rectangle operations; an empty rectangle meets nothing.
bool RectsMeet(const RasterRect& a, const RasterRect& b);
RasterRect RectIntersection(const RasterRect& a, const RasterRect& b);
RasterRect RectUnion(const RasterRect& a, const RasterRect& b);
bool RectEqual(const RasterRect& a, const RasterRect& b);
bool RectContains(const RasterRect& r, int32_t x, int32_t y);

}  // namespace Lumarex
