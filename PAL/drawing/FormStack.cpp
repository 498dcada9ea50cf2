// Form stack searches: removal from the bottom, lookups from the top.
#include "PAL/drawing/FormStack.h"

void FormStack::RemoveFormID(u16 formID)
{
    for (u32 i = 0; i < m_entries.Count(); ++i) {
        if (m_entries[i].formID == formID) {
            m_entries.Remove(i);
            // Stops after one removal, so other entries with the same id stay: with ids 1000,
            // 1100, 1000 the first goes and 1100, 1000 remain.
            return;
        }
    }
}

void FormStack::RemoveWindow(HWND window)
{
    for (u32 i = 0; i < m_entries.Count(); ++i) {
        if (m_entries[i].window == window) {
            m_entries.Remove(i);
            return;
        }
    }
}

const FormStackEntry* FormStack::Top() const
{
    return m_entries.Count() ? &m_entries[m_entries.Count() - 1] : nullptr;
}

const FormStackEntry* FormStack::FindFormID(u16 formID) const
{
    // The index is unsigned, so it is tested before it is lowered: a count of 3 visits 2, 1, 0,
    // and an empty stack skips the loop.
    for (u32 i = m_entries.Count(); i-- > 0;)
        if (m_entries[i].formID == formID)
            return &m_entries[i];
    return nullptr;
}

const FormStackEntry* FormStack::FindWindow(HWND window) const
{
    for (u32 i = m_entries.Count(); i-- > 0;)
        if (m_entries[i].window == window)
            return &m_entries[i];
    return nullptr;
}
