/*
 * Answers automation calls for one static object with a single readable property. A caller first
 * turns the name into a number with GetIDsOfNames, then passes that number to Invoke to read the
 * value.
 */
#include "setup/catalogue/ExternalDispatch.h"

HRESULT CExternalDispatch::QueryInterface(InterfaceId id, void** object)
{
    if (!object)
        return E_INVALIDARG;
    if (id != InterfaceId::Unknown && id != InterfaceId::Dispatch) {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    *object = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
}

ULONG CExternalDispatch::AddRef() { return ++m_references; }

// Stops at zero, as the unsigned count would otherwise wrap; reaching zero frees nothing.
ULONG CExternalDispatch::Release() { return m_references > 0 ? --m_references : 0; }

HRESULT CExternalDispatch::GetTypeInfoCount(UINT*) { return E_NOTIMPL; }

HRESULT CExternalDispatch::GetTypeInfo(UINT, void**) { return E_NOTIMPL; }

HRESULT CExternalDispatch::GetIDsOfNames(const char16_t* const* names, UINT count, DISPID* ids)
{
    if (!names || !ids)
        return E_INVALIDARG;
    HRESULT result = S_OK;
    // An unknown name does not end the loop: "xxyyzz" and "abc" give 12345 and DISPID_UNKNOWN,
    // with DISP_E_UNKNOWNNAME returned for the whole call.
    for (UINT i = 0; i < count; ++i) {
        bool known = names[i] && std::u16string_view(names[i]) == u"xxyyzz";
        ids[i] = known ? kDispidWibble : DISPID_UNKNOWN;
        if (!known)
            result = DISP_E_UNKNOWNNAME;
    }
    return result;
}

HRESULT CExternalDispatch::Invoke(DISPID id, WORD flags, std::u16string* result)
{
    if (id == kDispidWibble && (flags & DISPATCH_PROPERTYGET) && result)
        *result = u"Wibble";
    return S_OK;
}

CExternalDispatch& ProgramExternalDispatch()
{
    static CExternalDispatch external;
    return external;
}
