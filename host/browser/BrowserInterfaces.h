// What the browser control and the program that hosts it say to each other: the host's
// user-interface handler that the control asks, and the automation object a page reaches
// as its external object.
#pragma once

#include <string>

#include "host/sys/HResult.h"
#include "host/win/WinTypes.h"

constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
constexpr HRESULT DISP_E_UNKNOWNNAME = static_cast<HRESULT>(0x80020006u);

using DISPID = LONG;
constexpr DISPID DISPID_UNKNOWN = -1;
constexpr WORD DISPATCH_METHOD = 1;
constexpr WORD DISPATCH_PROPERTYGET = 2;

// The interfaces an object can be asked for.
enum class InterfaceId { Unknown, Dispatch, DocHostUIHandler };

class IUnknown {
public:
    virtual HRESULT QueryInterface(InterfaceId id, void** object) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    ~IUnknown() = default;
};

// Late-bound calls by name. A result, when asked for, is a string.
class IDispatch : public IUnknown {
public:
    virtual HRESULT GetTypeInfoCount(UINT* count) = 0;
    virtual HRESULT GetTypeInfo(UINT index, void** info) = 0;
    virtual HRESULT GetIDsOfNames(const char16_t* const* names, UINT count, DISPID* ids) = 0;
    virtual HRESULT Invoke(DISPID id, WORD flags, std::u16string* result) = 0;

protected:
    ~IDispatch() = default;
};

// A command group of the control's keys.
struct GUID {
    DWORD Data1 = 0;
    WORD Data2 = 0;
    WORD Data3 = 0;
    BYTE Data4[8] = {};
};

// Objects of the control's own that a site is handed or may hand back; no site here looks
// inside them.
class IOleInPlaceActiveObject;
class IOleCommandTarget;
class IOleInPlaceFrame;
class IOleInPlaceUIWindow;
class IDropTarget;
class IDataObject;

// What a site tells the control of its own looks.
constexpr DWORD DOCHOSTUIFLAG_SCROLL_NO = 0x00000008;
constexpr DWORD DOCHOSTUIDBLCLK_DEFAULT = 0;
struct DOCHOSTUIINFO {
    ULONG cbSize = sizeof(DOCHOSTUIINFO);
    DWORD dwFlags = 0;
    DWORD dwDoubleClick = DOCHOSTUIDBLCLK_DEFAULT;
};

// The site's say in the control's behaviour, in the interface's order. A site answers what it
// knows; what it leaves alone is not implemented. The control draws no scroll bars, has no
// menu of its own and no keys, so of these it asks only for the external object and the
// translation of an address.
class IDocHostUIHandler : public IUnknown {
public:
    virtual HRESULT ShowContextMenu(DWORD, const POINT*, IUnknown*, IDispatch*) { return E_NOTIMPL; }
    virtual HRESULT GetHostInfo(DOCHOSTUIINFO*) { return E_NOTIMPL; }
    virtual HRESULT ShowUI(DWORD, IOleInPlaceActiveObject*, IOleCommandTarget*, IOleInPlaceFrame*,
                           IOleInPlaceUIWindow*)
    {
        return E_NOTIMPL;
    }
    virtual HRESULT HideUI() { return E_NOTIMPL; }
    virtual HRESULT UpdateUI() { return E_NOTIMPL; }
    virtual HRESULT EnableModeless(BOOL) { return E_NOTIMPL; }
    virtual HRESULT OnDocWindowActivate(BOOL) { return E_NOTIMPL; }
    virtual HRESULT OnFrameWindowActivate(BOOL) { return E_NOTIMPL; }
    virtual HRESULT ResizeBorder(const RECT*, IOleInPlaceUIWindow*, BOOL) { return E_NOTIMPL; }
    virtual HRESULT TranslateAccelerator(const MSG*, const GUID*, DWORD) { return E_NOTIMPL; }
    virtual HRESULT GetOptionKeyPath(std::u16string*, DWORD) { return E_NOTIMPL; }
    virtual HRESULT GetDropTarget(IDropTarget*, IDropTarget**) { return E_NOTIMPL; }
    virtual HRESULT GetExternal(IDispatch** external) = 0;
    // E_NOTIMPL or S_FALSE: the address stands as it is.
    virtual HRESULT TranslateUrl(const std::u16string& address, std::u16string* translated) = 0;
    virtual HRESULT FilterDataObject(IDataObject*, IDataObject**) { return E_NOTIMPL; }

protected:
    ~IDocHostUIHandler() = default;
};
