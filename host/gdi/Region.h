// A set of pixels as non-overlapping rectangles: the clip and visible regions of device
// contexts and the update regions of windows.
#pragma once

#include <vector>

#include "host/win/WinTypes.h"

namespace host::gdi {

bool IsRectEmpty(const RECT& r);
RECT IntersectRects(const RECT& a, const RECT& b);

class Region {
public:
    Region() = default;
    explicit Region(const RECT& rect);

    bool IsEmpty() const { return m_rects.empty(); }
    RECT Bounds() const;
    bool Contains(int x, int y) const;
    const std::vector<RECT>& Rects() const { return m_rects; }
    bool operator==(const Region& other) const;

    void Clear() { m_rects.clear(); }
    void Union(const RECT& rect);
    void Union(const Region& other);
    void Subtract(const RECT& rect);
    void Subtract(const Region& other);
    void Intersect(const RECT& rect);
    void Intersect(const Region& other);
    void Offset(int dx, int dy);

private:
    std::vector<RECT> m_rects;  // pairwise disjoint, none empty
};

}  // namespace host::gdi
