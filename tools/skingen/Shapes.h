// Signed distance shapes for the painters: negative inside, positive
// outside, in pixels. Unions and cuts are min and max of distances, which is
// exact enough for anti-aliased edges one pixel wide.
#pragma once

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "tools/skingen/Canvas.h"

namespace skingen::shape {

struct Point {
    float x, y;
};

// Rectangle from (left, top) to (right, bottom) with corner radius r.
DistanceFn RoundRect(float left, float top, float right, float bottom, float r);
DistanceFn Circle(float cx, float cy, float r);
DistanceFn Ellipse(float cx, float cy, float rx, float ry);
// Any simple polygon (even-odd inside test, exact edge distance).
DistanceFn Polygon(std::vector<Point> points);
// A segment of thickness `width` with round ends.
DistanceFn Capsule(Point a, Point b, float width);

DistanceFn Union(DistanceFn a, DistanceFn b);
DistanceFn Cut(DistanceFn a, DistanceFn b);  // a without b
DistanceFn Inset(DistanceFn a, float by);    // shrunk by `by` pixels
DistanceFn Moved(DistanceFn a, float dx, float dy);

// The four card suits, centred on (cx, cy), `size` pixels tall.
// Suit numbers: 0 diamonds, 1 clubs, 2 hearts, 3 spades.
DistanceFn Suit(int suit, float cx, float cy, float size);
// A five-pointed star.
DistanceFn Star(float cx, float cy, float outer, float inner, float turn = 0.0f);

}  // namespace skingen::shape
