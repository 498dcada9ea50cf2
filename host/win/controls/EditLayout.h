// The lines of an edit control's text, apart from any window: each hard line (ended by a
// line break) broken where it passes the width, after the last blank that fits or inside a
// word longer than the width. After a change only the lines from the one before it are
// broken again, up to where they meet the old ones, so that typing a character costs the
// same however long the text is.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace host::win {

// A line of the text: [start, end), the line break after it not included. A line broken at
// the width keeps the blanks it was broken after.
struct EditLine {
    std::size_t start;
    std::size_t end;
};

// One replacement of the text: at `at`, `removed` characters gave way to `inserted` ones.
struct EditChange {
    std::size_t at;
    std::size_t removed;
    std::size_t inserted;
};

// Where lines end: nowhere (a single-line edit), at line breaks, or also at the width.
enum class EditBreaks { kNone, kLineBreaks, kLineBreaksAndWidth };

class EditLayout {
public:
    // Appends to `edges` the x of every character boundary of a run of text after its first, as
    // CharEdges gives them, counted on from the last edge there.
    using Measure = std::function<void(std::u16string_view text, std::vector<int>& edges)>;

    void Build(const std::u16string& text, EditBreaks breaks, int width, const Measure& measure);
    // Lays out again what the change reached of the text as it is after the change; the
    // layout must have been built for the text as it was.
    void Update(const std::u16string& text, EditChange change, const Measure& measure);
    void Forget() { m_valid = false; }
    bool Valid() const { return m_valid; }

    const std::vector<EditLine>& Lines() const { return m_lines; }
    // The first line that ends at or after the position (the last line for one beyond it).
    std::size_t LineOf(std::size_t position) const;

private:
    // The line that starts at `start` (a line's start), and where the next one starts, or
    // npos when this line is the text's last.
    EditLine LineFrom(const std::u16string& text, std::size_t start, std::size_t* next, const Measure& measure);

    std::vector<EditLine> m_lines;
    // The edges the last line broken at the width measured from its start, past its end:
    // the next line, which starts inside them, measures only what lies beyond.
    std::vector<int> m_carried;
    std::size_t m_carriedFrom = std::u16string::npos;
    EditBreaks m_breaks = EditBreaks::kNone;
    int m_width = 1;
    bool m_valid = false;
};

}  // namespace host::win
