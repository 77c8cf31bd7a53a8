// Global memory blocks of Win32 (GlobalAlloc and friends): the form in which BMP file images
// and clipboard data are handed between modules. A handle is the block's own address.
#pragma once

#include "afx/Types.h"

#include <cstddef>

typedef void* HGLOBAL;
typedef void* HANDLE;

inline constexpr UINT GMEM_FIXED = 0x0000;
inline constexpr UINT GMEM_MOVEABLE = 0x0002;
inline constexpr UINT GMEM_ZEROINIT = 0x0040;
inline constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
inline constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;

// A block of `bytes` (zero-filled with GMEM_ZEROINIT); null when it cannot be had.
HGLOBAL GlobalAlloc(UINT flags, size_t bytes);
// The block's memory (null for a null handle); blocks never move, so Unlock only balances.
void* GlobalLock(HGLOBAL block);
BOOL GlobalUnlock(HGLOBAL block);
// The size asked for at allocation, 0 for a null handle.
size_t GlobalSize(HGLOBAL block);
// Null on success (a null handle is accepted and ignored).
HGLOBAL GlobalFree(HGLOBAL block);
