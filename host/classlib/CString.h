// The class library's string: wide text with value semantics.
#pragma once

#include <string>

#include "host/win/WinTypes.h"

class CString {
public:
    CString() = default;
    CString(LPCWSTR text) : m_text(text ? text : u"") {}
    CString(std::u16string text) : m_text(std::move(text)) {}

    int GetLength() const { return static_cast<int>(m_text.size()); }
    bool IsEmpty() const { return m_text.empty(); }
    void Empty() { m_text.clear(); }
    operator LPCWSTR() const { return m_text.c_str(); }
    const std::u16string& Str() const { return m_text; }
    // A writable buffer of at least minLength characters; ReleaseBuffer fixes the length.
    LPWSTR GetBuffer(int minLength);
    void ReleaseBuffer(int newLength = -1);

    CString& operator=(LPCWSTR text);
    CString& operator+=(const CString& other);
    friend CString operator+(CString a, const CString& b) { return a += b; }
    friend bool operator==(const CString& a, const CString& b) { return a.m_text == b.m_text; }
    int Compare(LPCWSTR other) const;
    int CompareNoCase(LPCWSTR other) const;

private:
    std::u16string m_text;
};
