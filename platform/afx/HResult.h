// COM result codes: negative values are failures.
#pragma once

#include "afx/Types.h"

// Signed on purpose: the top bit of a code is its sign, which SUCCEEDED and FAILED test.
typedef LONG HRESULT;

inline constexpr HRESULT S_OK = 0;
// Positive, so SUCCEEDED accepts it; comparing with S_OK alone would miss this success.
inline constexpr HRESULT S_FALSE = 1;
// The cast turns 0x80004001 into -2147467263, which FAILED recognises.
inline constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
inline constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
inline constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);

constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }
