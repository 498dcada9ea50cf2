/*
 * Holds the text and selection of an edit control and applies edits to them. Typing and deleting
 * both end in ReplaceSelection, which applies the limit and passes the change to Replace. Replace
 * records the undo step before it alters the text, and Undo swaps that record with the text.
 */
#include "host/win/controls/EditBuffer.h"

#include <algorithm>
#include <utility>

namespace host::win {

void EditBuffer::SetText(std::u16string_view text)
{
    m_text.assign(text);
    m_anchor = m_caret = 0;
    // The recorded offsets belong to the old text and would be wrong in the new one.
    m_canUndo = false;
    m_modified = false;
}

std::u16string EditBuffer::SelectedText() const
{
    return m_text.substr(SelectionStart(), SelectionEnd() - SelectionStart());
}

void EditBuffer::SetSelection(long start, long end)
{
    std::size_t length = m_text.size();
    if (start < 0) {
        m_anchor = m_caret;
        return;
    }
    std::size_t from = std::min(static_cast<std::size_t>(start), length);
    std::size_t to = end < 0 ? length : std::min(static_cast<std::size_t>(end), length);
    // The two are not sorted: SetSelection(5, 2) on ten characters puts the anchor at 5 and the
    // caret at 2.
    m_anchor = from;
    m_caret = to;
}

void EditBuffer::MoveCaret(std::size_t position, bool extend)
{
    m_caret = std::min(position, m_text.size());
    if (!extend)
        m_anchor = m_caret;
}

void EditBuffer::Replace(std::size_t at, std::size_t removed, std::u16string_view inserted)
{
    m_undoText = m_text.substr(at, removed);
    m_undoAt = at;
    m_undoLength = inserted.size();
    m_undoAnchor = m_anchor;
    m_undoCaret = m_caret;
    m_canUndo = true;
    m_text.replace(at, removed, inserted);
    m_lastChange = EditChange{at, removed, inserted.size()};
}

bool EditBuffer::ReplaceSelection(std::u16string_view text, bool* truncated)
{
    std::size_t start = SelectionStart();
    std::size_t removed = SelectionEnd() - start;
    std::size_t kept = m_text.size() - removed;
    // SetText ignores the limit, so `kept` can exceed it and a plain subtraction would wrap. With
    // limit 10, eight characters and three selected, 5 are kept and 5 fit.
    std::size_t room = m_limit > kept ? m_limit - kept : 0;
    std::u16string_view inserted = text.substr(0, std::min(room, text.size()));
    if (truncated)
        *truncated = inserted.size() < text.size();
    if (removed == 0 && inserted.empty())
        return false;
    Replace(start, removed, inserted);
    // Moved only after Replace, which saves the old selection for Undo.
    m_anchor = m_caret = start + inserted.size();
    m_modified = true;
    return true;
}

bool EditBuffer::DeleteBackward()
{
    if (!HasSelection()) {
        if (m_caret == 0)
            return false;
        // A line break of a multi-line text goes as one.
        bool pair = m_caret >= 2 && m_text[m_caret - 1] == u'\n' && m_text[m_caret - 2] == u'\r';
        m_anchor = m_caret - (pair ? 2 : 1);
    }
    return ReplaceSelection(u"");
}

bool EditBuffer::DeleteForward()
{
    if (!HasSelection()) {
        if (m_caret >= m_text.size())
            return false;
        bool pair = m_text[m_caret] == u'\r' && m_caret + 1 < m_text.size() && m_text[m_caret + 1] == u'\n';
        m_anchor = m_caret + (pair ? 2 : 1);
    }
    return ReplaceSelection(u"");
}

bool EditBuffer::Undo()
{
    if (!m_canUndo)
        return false;
    std::u16string taken = m_text.substr(m_undoAt, m_undoLength);
    m_text.replace(m_undoAt, m_undoLength, m_undoText);
    m_lastChange = EditChange{m_undoAt, m_undoLength, m_undoText.size()};
    // After "b" became "xyz", the undo takes out 3 characters and puts back 1; the record now
    // holds length 1 and "xyz", ready to redo.
    m_undoLength = m_undoText.size();
    m_undoText = std::move(taken);
    std::swap(m_anchor, m_undoAnchor);
    std::swap(m_caret, m_undoCaret);
    m_modified = true;
    return true;
}

}  // namespace host::win
