/*
 * Edits and compares wide text held in a standard string, with a null pointer read as empty text.
 * Direct writing takes two steps: GetBuffer makes room and ReleaseBuffer then cuts the text to its
 * real length, so GetLength is right only after the second.
 */
#include "host/classlib/CString.h"

#include <algorithm>

namespace {

// Folds A to Z only; accented letters still differ by case.
char16_t Fold(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c; }

int Sign(int v) { return (v > 0) - (v < 0); }

}  // namespace

LPWSTR CString::GetBuffer(int minLength)
{
    // Added places are filled with nulls, so after GetBuffer(260) and writing three characters,
    // ReleaseBuffer() finds length 3.
    if (minLength > GetLength())
        m_text.resize(static_cast<std::size_t>(minLength));
    return m_text.data();
}

void CString::ReleaseBuffer(int newLength)
{
    if (newLength < 0)
        newLength = static_cast<int>(std::char_traits<char16_t>::length(m_text.c_str()));
    // Can shorten the text but never lengthen it.
    m_text.resize(static_cast<std::size_t>(std::min(newLength, GetLength())));
}

CString& CString::operator=(LPCWSTR text)
{
    m_text = text ? text : u"";
    return *this;
}

CString& CString::operator+=(const CString& other)
{
    m_text += other.m_text;
    return *this;
}

int CString::Compare(LPCWSTR other) const { return Sign(m_text.compare(other ? other : u"")); }

int CString::CompareNoCase(LPCWSTR other) const
{
    std::u16string_view b(other ? other : u"");
    std::size_t n = std::min(m_text.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        char16_t x = Fold(m_text[i]), y = Fold(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    // With an equal common part the shorter text comes first: "ab" against "ABC" gives -1.
    return Sign(static_cast<int>(m_text.size()) - static_cast<int>(b.size()));
}
