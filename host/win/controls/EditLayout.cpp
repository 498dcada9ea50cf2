#include "host/win/controls/EditLayout.h"

#include <algorithm>

namespace host::win {

namespace {

constexpr std::size_t npos = std::u16string::npos;
// Characters measured at a time while a line's end is looked for; doubled while they fit.
constexpr std::size_t kFirstMeasure = 64;

// Where the hard line whose line break is at `position` ends and the next one starts, when
// a line break stands there: "\n", or "\r\n" counted from its "\r".
bool LineBreakAt(const std::u16string& text, std::size_t position, std::size_t* next)
{
    if (position < text.size() && text[position] == u'\n') {
        *next = position + 1;
        return true;
    }
    if (position + 1 < text.size() && text[position] == u'\r' && text[position + 1] == u'\n') {
        *next = position + 2;
        return true;
    }
    return false;
}

}  // namespace

EditLine EditLayout::LineFrom(const std::u16string& text, std::size_t start, std::size_t* next,
                              const Measure& measure)
{
    const std::size_t size = text.size();
    if (m_breaks == EditBreaks::kNone) {
        *next = npos;
        return EditLine{start, size};
    }
    // The run from `start` measured so far: edges[i] is where its character i starts. What
    // the line before measured past its end (a run with no line break in it) is taken over.
    std::vector<int> edges{0};
    std::size_t measured = 0;
    if (m_carriedFrom != npos && start >= m_carriedFrom && start - m_carriedFrom < m_carried.size()) {
        const std::size_t skip = start - m_carriedFrom;
        const int base = m_carried[skip];
        edges.assign(m_carried.begin() + static_cast<std::ptrdiff_t>(skip), m_carried.end());
        for (int& edge : edges)
            edge -= base;
        measured = edges.size() - 1;
    }
    m_carriedFrom = npos;
    for (std::size_t chunk = kFirstMeasure; edges.back() <= m_width; chunk *= 2) {
        const std::size_t from = start + measured;
        std::size_t limit = std::min(size, from + chunk);
        // A "\r" is measured only once it is known not to begin a line break.
        if (limit < size && text[limit - 1] == u'\r')
            --limit;
        std::size_t hardEnd = npos;
        std::size_t after = npos;
        const auto found = std::find(text.begin() + static_cast<std::ptrdiff_t>(from),
                                     text.begin() + static_cast<std::ptrdiff_t>(limit), u'\n');
        const std::size_t lineFeed = static_cast<std::size_t>(found - text.begin());
        if (lineFeed < limit) {
            hardEnd = lineFeed > start && text[lineFeed - 1] == u'\r' ? lineFeed - 1 : lineFeed;
            after = lineFeed + 1;
        } else if (limit == size) {
            hardEnd = size;
        }
        if (m_breaks == EditBreaks::kLineBreaks) {
            if (hardEnd != npos) {
                *next = after;
                return EditLine{start, hardEnd};
            }
            measured = limit - start;
            continue;
        }
        const std::size_t runEnd = hardEnd != npos ? hardEnd : limit;
        if (runEnd > from)
            measure(std::u16string_view(text).substr(from, runEnd - from), edges);
        measured = runEnd - start;
        if (edges.back() > m_width)
            break;
        if (hardEnd != npos) {
            *next = after;
            return EditLine{start, hardEnd};
        }
    }
    // Past the width: after the last blank that fits, or inside a word longer than the line.
    std::size_t fit = 1;
    while (fit < measured && edges[fit + 1] <= m_width)
        ++fit;
    std::size_t cut = fit;
    for (std::size_t i = fit; i > 0; --i) {
        if (text[start + i] == u' ' || text[start + i - 1] == u' ') {
            cut = i;
            break;
        }
    }
    std::size_t end = start + cut;
    while (end < size && text[end] == u' ')
        ++end;
    m_carried = std::move(edges);
    m_carriedFrom = start;
    // Blanks up to the hard line's end stay on this line, which is then the hard line's last.
    std::size_t afterBreak = 0;
    *next = end == size ? npos : LineBreakAt(text, end, &afterBreak) ? afterBreak : end;
    return EditLine{start, end};
}

void EditLayout::Build(const std::u16string& text, EditBreaks breaks, int width, const Measure& measure)
{
    m_breaks = breaks;
    m_width = std::max(1, width);
    m_lines.clear();
    m_carriedFrom = npos;
    std::size_t next = 0;
    for (std::size_t start = 0; start != npos; start = next)
        m_lines.push_back(LineFrom(text, start, &next, measure));
    m_valid = true;
}

void EditLayout::Update(const std::u16string& text, EditChange change, const Measure& measure)
{
    if (!m_valid) {
        Build(text, m_breaks, m_width, measure);
        return;
    }
    // The change can pull the first word of its line back onto the line before: breaking
    // starts again there, and stops where a line starts behind the change as one did before.
    auto byStart = [](std::size_t position, const EditLine& line) { return position < line.start; };
    const std::size_t changed =
        static_cast<std::size_t>(std::upper_bound(m_lines.begin(), m_lines.end(), change.at, byStart) - m_lines.begin());
    const std::size_t first = changed >= 2 ? changed - 2 : 0;
    const std::size_t newAfter = change.at + change.inserted;
    m_carriedFrom = npos;
    std::vector<EditLine> fresh;
    std::size_t old = first + 1;
    std::size_t start = m_lines[first].start;
    bool met = false;
    while (start != npos) {
        std::size_t next = 0;
        fresh.push_back(LineFrom(text, start, &next, measure));
        if (next != npos && next >= newAfter) {
            const std::size_t oldStart = next - change.inserted + change.removed;
            while (old < m_lines.size() && m_lines[old].start < oldStart)
                ++old;
            if (old < m_lines.size() && m_lines[old].start == oldStart) {
                met = true;
                break;
            }
        }
        start = next;
    }
    const std::size_t kept = met ? old : m_lines.size();
    for (std::size_t i = kept; i < m_lines.size(); ++i) {
        m_lines[i].start = m_lines[i].start - change.removed + change.inserted;
        m_lines[i].end = m_lines[i].end - change.removed + change.inserted;
    }
    const auto at = m_lines.begin() + static_cast<std::ptrdiff_t>(first);
    m_lines.insert(m_lines.erase(at, m_lines.begin() + static_cast<std::ptrdiff_t>(kept)), fresh.begin(), fresh.end());
}

std::size_t EditLayout::LineOf(std::size_t position) const
{
    auto byEnd = [](const EditLine& line, std::size_t at) { return line.end < at; };
    const auto found = std::lower_bound(m_lines.begin(), m_lines.end(), position, byEnd);
    return found == m_lines.end() ? m_lines.size() - 1 : static_cast<std::size_t>(found - m_lines.begin());
}

}  // namespace host::win
