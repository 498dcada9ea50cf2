// Basic types of the platform stand-in: integer names, 32-bit handles and the plain
// structures that windows, messages and drawing calls exchange.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = std::uint32_t;
using INT = std::int32_t;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using BOOL = std::int32_t;
using WCHAR = char16_t;
using LPWSTR = char16_t*;
using LPCWSTR = const char16_t*;
using LPSTR = char*;
using LPCSTR = const char*;
using LPVOID = void*;
using LPCVOID = const void*;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using LONG_PTR = std::intptr_t;
using ULONG_PTR = std::uintptr_t;
using DWORD_PTR = std::uintptr_t;
using UINT_PTR = std::uintptr_t;
using INT_PTR = std::intptr_t;
using COLORREF = std::uint32_t;
using ATOM = std::uint16_t;
using LONGLONG = std::int64_t;

// BOOL is a 32-bit integer in which any nonzero value counts as true, so test for nonzero: a
// result of 2 is true but does not equal TRUE.
constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

// A platform handle: a 32-bit id, so records that carry one keep their stored sizes.
// Distinct tags keep a window from being passed where a brush is wanted.
template <typename Tag>
class Handle {
public:
    constexpr Handle() = default;
    // Not explicit, so nullptr can be passed or returned wherever a handle is expected.
    constexpr Handle(std::nullptr_t) {}
    // Explicit, so a plain number does not turn into a handle unnoticed.
    constexpr explicit Handle(std::uint32_t id) : m_id(id) {}
    // Changing the tag keeps the id and has to be spelled out, as in HBRUSH(object). Nothing
    // checks that the id really names an object of the new kind.
    template <typename OtherTag>
    constexpr explicit Handle(Handle<OtherTag> other) : m_id(other.id()) {}

    constexpr std::uint32_t id() const { return m_id; }
    // Id 0 is the null handle, which is also what a default-constructed handle holds.
    constexpr explicit operator bool() const { return m_id != 0; }
    friend constexpr bool operator==(Handle a, Handle b) { return a.m_id == b.m_id; }
    friend constexpr bool operator==(Handle a, std::nullptr_t) { return a.m_id == 0; }

private:
    std::uint32_t m_id = 0;
};

// The tags are only declared: they serve as template arguments and need no definition.
struct WindowTag;
struct DcTag;
struct GdiObjectTag;
struct BrushTag;
struct PenTag;
struct FontTag;
struct BitmapTag;
struct RegionTag;
struct PaletteTag;
struct MenuTag;
struct InstanceTag;
struct KernelObjectTag;
struct IconTag;

using HWND = Handle<WindowTag>;
using HDC = Handle<DcTag>;
using HGDIOBJ = Handle<GdiObjectTag>;
using HBRUSH = Handle<BrushTag>;
using HPEN = Handle<PenTag>;
using HFONT = Handle<FontTag>;
using HBITMAP = Handle<BitmapTag>;
using HRGN = Handle<RegionTag>;
using HPALETTE = Handle<PaletteTag>;
using HMENU = Handle<MenuTag>;
using HINSTANCE = Handle<InstanceTag>;
using HMODULE = HINSTANCE;
using HANDLE = Handle<KernelObjectTag>;
using HICON = Handle<IconTag>;
using HCURSOR = HICON;
using HRSRC = HANDLE;
using HGLOBAL = HANDLE;
using HLOCAL = HANDLE;

// Fails the build if a handle grows beyond the 32-bit id, which would shift the fields of stored
// records.
static_assert(sizeof(HWND) == 4);

// Lets handles be keys of unordered containers; equal ids hash alike, in step with operator==.
template <typename Tag>
struct std::hash<Handle<Tag>> {
    std::size_t operator()(Handle<Tag> h) const noexcept { return std::hash<std::uint32_t>{}(h.id()); }
};

// Any GDI object handle converts to the generic one, as the platform's casts allow.
template <typename Tag>
constexpr HGDIOBJ ToGdiObject(Handle<Tag> h) { return HGDIOBJ(h.id()); }

struct POINT {
    LONG x = 0;
    LONG y = 0;
};

struct SIZE {
    LONG cx = 0;
    LONG cy = 0;
};

// The right and bottom edges lie just outside the rectangle, so the width is right - left, as
// CentredInWorkArea computes it.
struct RECT {
    LONG left = 0;
    LONG top = 0;
    LONG right = 0;
    LONG bottom = 0;
};

struct MSG {
    HWND hwnd;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    DWORD time = 0;
    POINT pt;
};

// Carries only a pointer and a byte count, so the sender must keep the data alive until the
// receiver is done with it.
struct COPYDATASTRUCT {
    ULONG_PTR dwData = 0;
    DWORD cbData = 0;
    LPVOID lpData = nullptr;
};

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using DLGPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);
using WNDENUMPROC = BOOL (*)(HWND, LPARAM);

constexpr WORD LOWORD(std::uintptr_t v) { return static_cast<WORD>(v & 0xFFFF); }
constexpr WORD HIWORD(std::uintptr_t v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
constexpr DWORD MAKELONG(WORD low, WORD high) { return static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16); }
// The packed value is an unsigned 32-bit number before the cast, so where LPARAM has 64 bits the
// upper half is zero and the result is not negative.
constexpr LPARAM MAKELPARAM(WORD low, WORD high) { return static_cast<LPARAM>(MAKELONG(low, high)); }
constexpr WPARAM MAKEWPARAM(WORD low, WORD high) { return static_cast<WPARAM>(MAKELONG(low, high)); }
// The cast to SHORT restores the sign: a low word of 0xFFFB is -5, a point left of the origin,
// where LOWORD alone would give 65531.
constexpr int GET_X_LPARAM(LPARAM l) { return static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(l))); }
constexpr int GET_Y_LPARAM(LPARAM l) { return static_cast<SHORT>(HIWORD(static_cast<std::uintptr_t>(l))); }
// Red is in the lowest byte: RGB(0x12, 0x34, 0x56) is 0x00563412, the reverse of the usual web
// order.
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) { return r | (static_cast<COLORREF>(g) << 8) | (static_cast<COLORREF>(b) << 16); }
constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c); }
constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>(c >> 8); }
constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>(c >> 16); }

// Resource names: small integers travel in the pointer, as the platform does it.
inline LPCWSTR MAKEINTRESOURCEW(WORD id) { return reinterpret_cast<LPCWSTR>(static_cast<std::uintptr_t>(id)); }
// A value that fits in 16 bits counts as an id, and so does a null pointer. Check this before
// reading a resource name as text, since an id points to no string.
inline bool IS_INTRESOURCE(LPCWSTR p) { return (reinterpret_cast<std::uintptr_t>(p) >> 16) == 0; }
