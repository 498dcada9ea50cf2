// What the browser control and the program that hosts it say to each other: the host's
// user-interface handler that the control asks, and the automation object a page reaches
// as its external object. Only the calls the control makes are here.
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

// The site's say in the control's behaviour. The control has no menu, no scroll bars and no
// keys of its own, so it asks nothing about those.
class IDocHostUIHandler : public IUnknown {
public:
    virtual HRESULT GetExternal(IDispatch** external) = 0;
    // E_NOTIMPL or S_FALSE: the address stands as it is.
    virtual HRESULT TranslateUrl(const std::u16string& address, std::u16string* translated) = 0;

protected:
    ~IDocHostUIHandler() = default;
};
