// The automation object a description page reaches as its external object: one name,
// "xxyyzz", whose value is "Wibble". One lives for the whole program.
#pragma once

#include "host/browser/BrowserInterfaces.h"

class CExternalDispatch : public IDispatch {
public:
    static constexpr DISPID kDispidWibble = 12345;

    HRESULT QueryInterface(InterfaceId id, void** object) override;
    // Only counted: the object lives as long as the program.
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetTypeInfoCount(UINT* count) override;
    HRESULT GetTypeInfo(UINT index, void** info) override;
    HRESULT GetIDsOfNames(const char16_t* const* names, UINT count, DISPID* ids) override;
    HRESULT Invoke(DISPID id, WORD flags, std::u16string* result) override;

    ULONG References() const { return m_references; }

private:
    ULONG m_references = 0;
};

// The program's one object, made on first use (at program start) and kept to its end.
CExternalDispatch& ProgramExternalDispatch();
