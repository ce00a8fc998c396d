/*
 * Builds outlines as functions that give the distance from a point to an edge, which the painters
 * then fill, stroke or shade. RoundRect, Circle, Ellipse, Polygon and Capsule are the basic forms;
 * Union, Cut, Inset and Moved wrap other functions and work on the distances they return. Suit and
 * Star are put together from these. Operands are captured by value, so a combined shape does not
 * depend on the variables it was built from, and each sample runs through the whole nest of calls.
 */
#include "tools/skingen/Shapes.h"

#include <limits>

namespace skingen::shape {

namespace {

float Length(float x, float y) {
    return std::sqrt(x * x + y * y);
}

// Projects the point onto the line and clamps to the segment, so beyond an end the distance is to
// that end. From (0, 0) to (10, 0), the point (13, 4) clamps to t = 1 and gives 5. A segment of no
// length acts as its first point.
float SegmentDistance(float px, float py, Point a, Point b) {
    const float vx = b.x - a.x, vy = b.y - a.y;
    const float wx = px - a.x, wy = py - a.y;
    const float len2 = vx * vx + vy * vy;
    const float t = len2 > 0 ? std::clamp((wx * vx + wy * vy) / len2, 0.0f, 1.0f) : 0.0f;
    return Length(wx - vx * t, wy - vy * t);
}

}  // namespace

DistanceFn RoundRect(float left, float top, float right, float bottom, float r) {
    const float cx = (left + right) / 2, cy = (top + bottom) / 2;
    const float hx = (right - left) / 2, hy = (bottom - top) / 2;
    // Caps the radius at half the shorter side, so a caller can pass a large one to get fully
    // round ends.
    r = std::min({r, hx, hy});
    return [=](float x, float y) {
        // Measures from an inner box that is r smaller on each side. For a 20 x 10 box with r = 3,
        // a point 2 pixels right of the edge at mid-height has qx = 5 and qy = -2, giving 5 - 3 =
        // 2; the centre gives -2 - 3 = -5.
        const float qx = std::fabs(x - cx) - hx + r;
        const float qy = std::fabs(y - cy) - hy + r;
        return Length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) -
               r;
    };
}

DistanceFn Circle(float cx, float cy, float r) {
    return [=](float x, float y) { return Length(x - cx, y - cy) - r; };
}

DistanceFn Ellipse(float cx, float cy, float rx, float ry) {
    // Scaled circle distance, corrected by the local scale: close enough for
    // the mild ellipses the painters draw.
    return [=](float x, float y) {
        const float nx = (x - cx) / rx, ny = (y - cy) / ry;
        const float k = Length(nx, ny);
        // Dividing (k - 1) by the slope of k turns it into pixels. With radii 10 and 5, the point
        // 12 to the right has k = 1.2 and grad = 0.12, giving 2. At the centre the slope is
        // undefined, so the smaller radius is used.
        const float grad = Length(nx / rx, ny / ry);
        return grad > 0 ? (k - 1.0f) * k / grad : -std::min(rx, ry);
    };
}

DistanceFn Polygon(std::vector<Point> points) {
    return [points = std::move(points)](float x, float y) {
        float best = std::numeric_limits<float>::max();
        bool inside = false;
        const size_t n = points.size();
        // j trails i and starts at the last point, which closes the outline without repeating the
        // first. With no points the loop does not run and everything counts as outside.
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            const Point a = points[j], b = points[i];
            best = std::min(best, SegmentDistance(x, y, a, b));
            // Flips for each edge crossed by a ray to the right. The one-sided comparison counts a
            // shared corner once and skips horizontal edges, which would otherwise divide by zero.
            if ((b.y > y) != (a.y > y) && x < (a.x - b.x) * (y - b.y) / (a.y - b.y) + b.x) {
                inside = !inside;
            }
        }
        return inside ? -best : best;
    };
}

DistanceFn Capsule(Point a, Point b, float width) {
    return [=](float x, float y) { return SegmentDistance(x, y, a, b) - width / 2; };
}

DistanceFn Union(DistanceFn a, DistanceFn b) {
    return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}

DistanceFn Cut(DistanceFn a, DistanceFn b) {
    return [=](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}

DistanceFn Inset(DistanceFn a, float by) {
    // Adding to the distance moves the edge inwards: a point 1 pixel inside becomes 1 pixel
    // outside after an inset of 2. A negative amount grows the shape.
    return [=](float x, float y) { return a(x, y) + by; };
}

DistanceFn Moved(DistanceFn a, float dx, float dy) {
    // The sample point moves the opposite way, which shifts the shape itself by (+dx, +dy).
    return [=](float x, float y) { return a(x - dx, y - dy); };
}

DistanceFn Suit(int suit, float cx, float cy, float size) {
    const float s = size;
    switch (suit) {
        case 0:  // diamond: a rhombus with slightly drawn-in sides
            // At 0.18 of the height a straight side would be 0.243 wide; the extra points at 0.22
            // pull it in slightly.
            return Polygon({{cx, cy - s * 0.5f},
                            {cx + s * 0.22f, cy - s * 0.18f},
                            {cx + s * 0.38f, cy},
                            {cx + s * 0.22f, cy + s * 0.18f},
                            {cx, cy + s * 0.5f},
                            {cx - s * 0.22f, cy + s * 0.18f},
                            {cx - s * 0.38f, cy},
                            {cx - s * 0.22f, cy - s * 0.18f}});
        case 1: {  // club: three leaves and a flared stem
            const float r = s * 0.2f;
            DistanceFn leaves = Union(Circle(cx, cy - s * 0.24f, r),
                                      Union(Circle(cx - s * 0.23f, cy + s * 0.07f, r),
                                            Circle(cx + s * 0.23f, cy + s * 0.07f, r)));
            // The three leaves each stop about 0.04 of the size short of the centre; this disc
            // closes the hole.
            leaves = Union(leaves, Circle(cx, cy, r * 0.7f));
            DistanceFn stem = Polygon({{cx - s * 0.04f, cy},
                                       {cx + s * 0.04f, cy},
                                       {cx + s * 0.2f, cy + s * 0.5f},
                                       {cx - s * 0.2f, cy + s * 0.5f}});
            return Union(leaves, stem);
        }
        case 2: {  // heart: two lobes over a point
            const float r = s * 0.25f;
            DistanceFn lobes = Union(Circle(cx - s * 0.215f, cy - s * 0.18f, r),
                                     Circle(cx + s * 0.215f, cy - s * 0.18f, r));
            // The upper corners lie almost on the lobes' outlines, so the round part runs into the
            // straight sides without a visible step.
            DistanceFn point = Polygon({{cx - s * 0.455f, cy - s * 0.1f},
                                        {cx + s * 0.455f, cy - s * 0.1f},
                                        {cx, cy + s * 0.5f}});
            return Union(Union(lobes, point), Circle(cx, cy - s * 0.05f, s * 0.12f));
        }
        // Any number other than 0, 1 or 2 also ends up here.
        default: {  // spade: a heart upside down with a stem
            const float r = s * 0.23f;
            DistanceFn lobes = Union(Circle(cx - s * 0.2f, cy + s * 0.1f, r),
                                     Circle(cx + s * 0.2f, cy + s * 0.1f, r));
            DistanceFn point = Polygon({{cx - s * 0.425f, cy + s * 0.02f},
                                        {cx + s * 0.425f, cy + s * 0.02f},
                                        {cx, cy - s * 0.5f}});
            DistanceFn stem = Polygon({{cx - s * 0.035f, cy + s * 0.1f},
                                       {cx + s * 0.035f, cy + s * 0.1f},
                                       {cx + s * 0.19f, cy + s * 0.5f},
                                       {cx - s * 0.19f, cy + s * 0.5f}});
            return Union(Union(lobes, point), stem);
        }
    }
}

DistanceFn Star(float cx, float cy, float outer, float inner, float turn) {
    std::vector<Point> points;
    for (int i = 0; i < 10; ++i) {
        // Ten corners 36 degrees apart alternate between the two radii. The quarter turn back puts
        // the first tip at the top, as y grows downwards; turn is in radians and a positive one
        // goes clockwise on screen.
        const float a = turn - 1.5707964f + float(i) * 3.1415927f / 5.0f;
        const float r = (i % 2 == 0) ? outer : inner;
        points.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return Polygon(points);
}

}  // namespace skingen::shape
