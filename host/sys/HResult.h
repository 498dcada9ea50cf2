// COM-style status codes: negative values are failures.
#pragma once

#include <cstdint>

using HRESULT = std::int32_t;

constexpr HRESULT S_OK = 0;
// Also passes SUCCEEDED, so only a comparison with S_OK tells them apart.
constexpr HRESULT S_FALSE = 1;
// Bit 31 makes the cast value negative, -2147467259, so FAILED holds.
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);

constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }
