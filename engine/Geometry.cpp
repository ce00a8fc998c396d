/*
 * Computes where objects lie and whether they touch, with y pointing down. RectHitsRotatedRect
 * draws most of it together: it takes GetRotatedBounds, turns the corners with RotatePoint, tests
 * pairs of edges with SegmentsIntersect and falls back on containment. Rectangles are half-open,
 * so right and bottom lie just outside. The functions keep no state and can be called in any
 * order.
 */
#include "engine/Geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Lumarex {
namespace {

constexpr double kPi = 3.14159;
constexpr double kTolerance = 0.0000001;

int32_t SignWithin(double value) {
    if (std::fabs(value) < kTolerance) {
        return 0;
    }
    return value > 0 ? 1 : -1;
}

// Orientation of r against the segment pq: the sign of the cross product.
int32_t Orientation(GeoPoint p, GeoPoint q, GeoPoint r) {
    return SignWithin((q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x));
}

// Adding the half before truncating rounds halves away from zero: 2.5 becomes 3 and -2.5 becomes
// -3.
int32_t Round(double value) {
    return TruncToInt(value < 0 ? value - 0.5 : value + 0.5);
}

}  // namespace

int32_t TruncToInt(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    // Both limits are exact in a double. The clamp must come before the cast, since converting an
    // out-of-range double to an int is undefined, and NaN is caught earlier because clamp would
    // let it through.
    constexpr double lo = std::numeric_limits<int32_t>::min();
    constexpr double hi = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::clamp(value, lo, hi));
}

IntPoint RotatePoint(int32_t px, int32_t py, int32_t ox, int32_t oy, double angle,
                     int32_t direction) {
    if (angle == 0.0) {
        return {px, py};
    }
    const double c = std::cos(angle * kPi / 180.0);
    const double s = std::sin(angle * kPi / 180.0);
    const double dx = double(px) - ox;
    const double dy = double(oy) - py;  // upwards positive
    // With dy pointing up, direction 1 turns counterclockwise on the screen: (10, 0) about (0, 0)
    // by 90 gives (0, -10), direction 0 gives (0, 10). The offset is rounded before it is added to
    // the pivot, which keeps opposite corners symmetric.
    if (direction == 1) {
        return {TruncToInt(ox + double(Round(dx * c - dy * s))),
                TruncToInt(oy - double(Round(dx * s + dy * c)))};
    }
    return {TruncToInt(ox + double(Round(dx * c + dy * s))),
            TruncToInt(oy - double(Round(dy * c - dx * s)))};
}

GeoPoint RotateCentre(double x, double y, double ox, double oy, double angle) {
    const double c = std::cos(angle * kPi / 180.0);
    const double s = std::sin(angle * kPi / 180.0);
    return {ox + (x - ox) * c - (oy - y) * s, oy - ((oy - y) * c + (x - ox) * s)};
}

RasterRect GetRotatedBounds(const ObjectGeometry& g) {
    RasterRect r;
    if (g.angle == 0.0) {
        // The half size is rounded up and the far edges are measured from the near ones, which
        // keeps the size: width 5 at x 10 gives hw 3, left 7 and right 12, where x + hw would give
        // 13.
        const int32_t hw = (TruncToInt(g.width) + 1) / 2;
        const int32_t hh = (TruncToInt(g.height) + 1) / 2;
        r.left = TruncToInt(g.x - hw);
        r.top = TruncToInt(g.y - hh);
        r.right = TruncToInt(r.left + g.width);
        r.bottom = TruncToInt(r.top + g.height);
        return r;
    }
    // The half diagonal covers the box at whatever angle: 6 by 8 gives 5. A size that is not
    // positive gives 0 and so an empty rectangle.
    const double radius =
        (g.width > 0 && g.height > 0)
            ? std::sqrt((g.width / 2) * (g.width / 2) + (g.height / 2) * (g.height / 2))
            : 0.0;
    r.left = TruncToInt(g.x - radius);
    r.top = TruncToInt(g.y - radius);
    r.right = TruncToInt(g.x + radius);
    r.bottom = TruncToInt(g.y + radius);
    return r;
}

RasterRect GetObjectBounds(const ObjectGeometry& g) {
    RasterRect r = GetRotatedBounds(g);
    if (g.flags & 0x2) {  // the clip rectangle is in force
        r = RectIntersection(r, g.clip);
    }
    return r;
}

bool IsSamePlacement(const ObjectGeometry& a, const ObjectGeometry& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height &&
           a.angle == b.angle;
}

int32_t DotProductSign(GeoPoint p, GeoPoint q, GeoPoint r) {
    return SignWithin((q.x - p.x) * (r.x - p.x) + (q.y - p.y) * (r.y - p.y));
}

int32_t SegmentsIntersect(GeoPoint p1, GeoPoint p2, GeoPoint q1, GeoPoint q2, GeoPoint* crossing) {
    const int32_t d1 = Orientation(p1, p2, q1);
    const int32_t d2 = Orientation(p1, p2, q2);
    const int32_t d3 = Orientation(q1, q2, p1);
    const int32_t d4 = Orientation(q1, q2, p2);
    // Strictly opposite signs on both sides mean a true crossing and rule out parallel segments,
    // so the denominator is not zero. For (0,0)-(4,4) and (0,4)-(4,0) it is -32, t is 0.5 and the
    // crossing (2, 2).
    if (d1 * d2 < 0 && d3 * d4 < 0) {
        if (crossing != nullptr) {
            const double denominator =
                (p2.x - p1.x) * (q2.y - q1.y) - (p2.y - p1.y) * (q2.x - q1.x);
            const double t =
                ((q1.x - p1.x) * (q2.y - q1.y) - (q1.y - p1.y) * (q2.x - q1.x)) / denominator;
            *crossing = {p1.x + t * (p2.x - p1.x), p1.y + t * (p2.y - p1.y)};
        }
        return 1;
    }
    // A point on the other segment's line lies within that segment when the vectors to its two
    // ends point apart (-1) or one of them is zero (0).
    if ((d1 == 0 && DotProductSign(q1, p1, p2) < 1) ||
        (d2 == 0 && DotProductSign(q2, p1, p2) < 1) ||
        (d3 == 0 && DotProductSign(p1, q1, q2) < 1) ||
        (d4 == 0 && DotProductSign(p2, q1, q2) < 1)) {
        return 2;
    }
    return 0;
}

bool RectHitsRotatedRect(const RasterRect& rect, const ObjectGeometry& g) {
    const RasterRect bounds = GetRotatedBounds(g);
    if (g.angle == 0.0) {
        return RectsMeet(bounds, rect);
    }
    const int32_t cx = TruncToInt(g.x);
    const int32_t cy = TruncToInt(g.y);
    const IntPoint box[4] = {{bounds.left, bounds.top},
                             {bounds.right, bounds.top},
                             {bounds.right, bounds.bottom},
                             {bounds.left, bounds.bottom}};
    GeoPoint turned[4];
    for (int i = 0; i < 4; ++i) {
        const IntPoint p = RotatePoint(box[i].x, box[i].y, cx, cy, g.angle, 1);
        turned[i] = {double(p.x), double(p.y)};
    }
    const GeoPoint edges[4] = {{double(rect.left), double(rect.top)},
                               {double(rect.right), double(rect.top)},
                               {double(rect.right), double(rect.bottom)},
                               {double(rect.left), double(rect.bottom)}};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            // Answers 1 and 2 both count, so a corner that only touches an edge is a hit.
            if (SegmentsIntersect(turned[i], turned[(i + 1) % 4], edges[j], edges[(j + 1) % 4]) !=
                0) {
                return true;
            }
        }
    }
    // When no edges meet, the shapes are either apart or one lies wholly inside the other, so one
    // centre point of each settles it.
    if (RectContains(rect, cx, cy)) {
        return true;
    }
    // Direction 0 undoes the turn by direction 1, so the rectangle's centre can be compared with
    // the unturned bounds.
    const IntPoint centre = RotatePoint((rect.left + rect.right + 1) / 2,
                                        (rect.top + rect.bottom + 1) / 2, cx, cy, g.angle, 0);
    return RectContains(bounds, centre.x, centre.y);
}

bool RectsMeet(const RasterRect& a, const RasterRect& b) {
    // An empty rectangle covers no pixel, even one lying inside the other.
    if (a.left >= a.right || a.top >= a.bottom || b.left >= b.right || b.top >= b.bottom) {
        return false;
    }
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

RasterRect RectIntersection(const RasterRect& a, const RasterRect& b) {
    RasterRect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                 std::min(a.bottom, b.bottom)};
    // Disjoint inputs would leave right below left: 0 to 5 with 10 to 15 gives left 10 and right
    // 5, which is raised to 10, an empty rectangle instead of a negative width.
    r.right = std::max(r.right, r.left);
    r.bottom = std::max(r.bottom, r.top);
    return r;
}

RasterRect RectUnion(const RasterRect& a, const RasterRect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

bool RectEqual(const RasterRect& a, const RasterRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

bool RectContains(const RasterRect& r, int32_t x, int32_t y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

}  // namespace Lumarex
