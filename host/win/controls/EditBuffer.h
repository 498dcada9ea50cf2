// The text of an edit control with its selection, its length limit and its one level of
// undo, apart from any window so that the editing rules stand on their own.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "host/win/controls/EditLayout.h"

namespace host::win {

class EditBuffer {
public:
    // The platform's default limit of an edit control.
    static constexpr std::size_t kDefaultLimit = 0x7FFFFFFE;

    const std::u16string& Text() const { return m_text; }
    // Replaces the whole text (not limited, as the platform's WM_SETTEXT); the caret goes
    // to the start and the undo step is forgotten.
    void SetText(std::u16string_view text);

    // The anchor stays where a selection began, the caret moves; the selection lies between.
    std::size_t Anchor() const { return m_anchor; }
    std::size_t Caret() const { return m_caret; }
    std::size_t SelectionStart() const { return m_anchor < m_caret ? m_anchor : m_caret; }
    std::size_t SelectionEnd() const { return m_anchor < m_caret ? m_caret : m_anchor; }
    bool HasSelection() const { return m_anchor != m_caret; }
    std::u16string SelectedText() const;

    // EM_SETSEL: start −1 removes the selection and leaves the caret; end −1 (or any end
    // beyond the text) means the end of the text.
    void SetSelection(long start, long end);
    // Moves the caret; with `extend` the anchor stays and the selection grows.
    void MoveCaret(std::size_t position, bool extend);

    // Replaces the selection, cut to what the limit leaves room for. Returns false when
    // nothing changed; *truncated tells whether the limit cut the text.
    bool ReplaceSelection(std::u16string_view text, bool* truncated = nullptr);
    // Backspace and delete: the selection, else one character before or after the caret.
    bool DeleteBackward();
    bool DeleteForward();

    void SetLimit(std::size_t limit) { m_limit = limit == 0 ? kDefaultLimit : limit; }
    std::size_t Limit() const { return m_limit; }

    // One level of undo: undoing again brings the change back.
    bool CanUndo() const { return m_canUndo; }
    bool Undo();
    void ForgetUndo() { m_canUndo = false; }

    // What the last replacement or undo changed of the text.
    EditChange LastChange() const { return m_lastChange; }

    bool Modified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }

private:
    // Only the replaced span is kept, so that a change costs the same however long the text.
    void Replace(std::size_t at, std::size_t removed, std::u16string_view inserted);

    std::u16string m_text;
    std::size_t m_anchor = 0;
    std::size_t m_caret = 0;
    std::size_t m_limit = kDefaultLimit;
    bool m_modified = false;

    EditChange m_lastChange{};
    bool m_canUndo = false;
    std::size_t m_undoAt = 0;
    std::size_t m_undoLength = 0;  // of the text that the undo takes out again
    std::u16string m_undoText;     // what the undo puts back
    std::size_t m_undoAnchor = 0;
    std::size_t m_undoCaret = 0;
};

}  // namespace host::win
