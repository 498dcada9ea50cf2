/*
 * Does set arithmetic on pixel areas kept as lists of disjoint, non-empty rectangles whose right
 * and bottom edges are exclusive. Union and Subtract cut rectangles into bands around one another,
 * while Intersect keeps the overlaps. Neighbouring rectangles are not merged, so one area can be
 * stored as different lists, and equality is tested by subtracting both ways instead of comparing
 * lists.
 */
#include "host/gdi/Region.h"

#include <algorithm>

namespace host::gdi {

// Inverted rectangles count as empty too.
bool IsRectEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

RECT IntersectRects(const RECT& a, const RECT& b)
{
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    // Rectangles that merely touch, such as x 0..10 and 10..20, end here. An empty result becomes
    // all zeros, so callers never see a negative width or height.
    if (IsRectEmpty(r))
        return RECT{};
    return r;
}

namespace {

// Appends the parts of `r` outside `cut` (at most four bands) to `out`.
void AppendDifference(const RECT& r, const RECT& cut, std::vector<RECT>& out)
{
    RECT overlap = IntersectRects(r, cut);
    if (IsRectEmpty(overlap)) {
        out.push_back(r);
        return;
    }
    // The upper and lower bands take the full width and the side bands only the height of the
    // overlap, so no two pieces share a pixel. Cutting (3,3,6,6) out of (0,0,10,10) leaves areas
    // of 30, 40, 9 and 12, together 91 of the 100 pixels.
    if (r.top < overlap.top)
        out.push_back(RECT{r.left, r.top, r.right, overlap.top});
    if (overlap.bottom < r.bottom)
        out.push_back(RECT{r.left, overlap.bottom, r.right, r.bottom});
    if (r.left < overlap.left)
        out.push_back(RECT{r.left, overlap.top, overlap.left, overlap.bottom});
    if (overlap.right < r.right)
        out.push_back(RECT{overlap.right, overlap.top, r.right, overlap.bottom});
}

}  // namespace

Region::Region(const RECT& rect)
{
    if (!IsRectEmpty(rect))
        m_rects.push_back(rect);
}

RECT Region::Bounds() const
{
    if (m_rects.empty())
        return RECT{};
    // Starts from a real rectangle; starting from zeros would stretch the bounds to the origin.
    RECT b = m_rects.front();
    for (const RECT& r : m_rects) {
        b.left = std::min(b.left, r.left);
        b.top = std::min(b.top, r.top);
        b.right = std::max(b.right, r.right);
        b.bottom = std::max(b.bottom, r.bottom);
    }
    return b;
}

bool Region::Contains(int x, int y) const
{
    return std::any_of(m_rects.begin(), m_rects.end(),
                       [&](const RECT& r) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; });
}

bool Region::operator==(const Region& other) const
{
    // Equal as pixel sets: neither has a pixel the other lacks.
    Region a = *this;
    a.Subtract(other);
    Region b = other;
    b.Subtract(*this);
    return a.IsEmpty() && b.IsEmpty();
}

void Region::Union(const RECT& rect)
{
    if (IsRectEmpty(rect))
        return;
    // Keep the rectangles disjoint: add only the parts of `rect` not yet covered. A rectangle
    // apart from `rect` leaves its parts as they are; the two lists of parts are reused.
    std::vector<RECT> pieces{rect};
    std::vector<RECT> next;
    // With (0,0,10,10) present, adding (5,0,15,10) leaves the one piece (10,0,15,10) to append. If
    // no piece is left, `rect` was already covered and the region stays as it is.
    for (const RECT& existing : m_rects) {
        if (IsRectEmpty(IntersectRects(existing, rect)))
            continue;
        next.clear();
        for (const RECT& p : pieces)
            AppendDifference(p, existing, next);
        pieces.swap(next);
        if (pieces.empty())
            return;
    }
    m_rects.insert(m_rects.end(), pieces.begin(), pieces.end());
}

void Region::Union(const Region& other)
{
    for (const RECT& r : other.m_rects)
        Union(r);
}

void Region::Subtract(const RECT& rect)
{
    if (IsRectEmpty(rect))
        return;
    // A rectangle apart from every one of the region takes nothing away.
    if (std::none_of(m_rects.begin(), m_rects.end(), [&](const RECT& r) { return !IsRectEmpty(IntersectRects(r, rect)); }))
        return;
    std::vector<RECT> next;
    // Room for one rectangle to split in four; only a hint, the vector grows if more are cut.
    next.reserve(m_rects.size() + 4);
    for (const RECT& r : m_rects)
        AppendDifference(r, rect, next);
    m_rects.swap(next);
}

void Region::Subtract(const Region& other)
{
    for (const RECT& r : other.m_rects)
        Subtract(r);
}

// An empty `rect` empties the region here, whereas Union and Subtract ignore one.
void Region::Intersect(const RECT& rect)
{
    std::vector<RECT> next;
    for (const RECT& r : m_rects) {
        RECT i = IntersectRects(r, rect);
        if (!IsRectEmpty(i))
            next.push_back(i);
    }
    m_rects.swap(next);
}

void Region::Intersect(const Region& other)
{
    std::vector<RECT> next;
    // Both lists are disjoint, so the overlaps of their pairs are disjoint too and need no further
    // cutting.
    for (const RECT& a : m_rects)
        for (const RECT& b : other.m_rects) {
            RECT i = IntersectRects(a, b);
            if (!IsRectEmpty(i))
                next.push_back(i);
        }
    m_rects.swap(next);
}

void Region::Offset(int dx, int dy)
{
    for (RECT& r : m_rects) {
        r.left += dx;
        r.right += dx;
        r.top += dy;
        r.bottom += dy;
    }
}

}  // namespace host::gdi
