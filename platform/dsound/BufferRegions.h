// What the capture and the sound buffers answer alike: their format, the regions a lock gives of
// their ring of bytes, and the check of an unlock against that ring.
#pragma once

#include "dsound/DSound.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace dsound::detail {

// GetFormat: the size wanted without a format, else as much of `wfx` as `size` holds.
inline HRESULT copyFormat(const WAVEFORMATEX& wfx, LPWAVEFORMATEX format, DWORD size, LPDWORD written) {
  if (!format) {
    if (!written) return DSERR_INVALIDPARAM;
    *written = sizeof(WAVEFORMATEX);
    return DS_OK;
  }
  const DWORD n = std::min<DWORD>(size, sizeof(WAVEFORMATEX));
  std::memcpy(format, &wfx, n);
  if (written) *written = n;
  return DS_OK;
}

// Lock: `bytes` from `offset` (the whole ring from its start with `whole`), the part past the
// ring's end given as a second region from its start when the caller asks for one.
inline HRESULT lockRegions(std::vector<BYTE>& data, DWORD offset, DWORD bytes, bool whole, void** ptr1,
                           LPDWORD bytes1, void** ptr2, LPDWORD bytes2) {
  if (!ptr1 || !bytes1) return DSERR_INVALIDPARAM;
  *ptr1 = nullptr;
  *bytes1 = 0;
  if (ptr2) *ptr2 = nullptr;
  if (bytes2) *bytes2 = 0;
  const DWORD size = DWORD(data.size());
  if (whole) {
    offset = 0;
    bytes = size;
  }
  if (offset >= size || bytes == 0 || bytes > size) return DSERR_INVALIDPARAM;
  const DWORD first = std::min(bytes, size - offset);
  *ptr1 = data.data() + offset;
  *bytes1 = first;
  if (first < bytes && ptr2 && bytes2) {
    *ptr2 = data.data();
    *bytes2 = bytes - first;
  }
  return DS_OK;
}

// Unlock: both regions lie in the ring (a missing second one has no bytes).
inline HRESULT checkUnlock(const std::vector<BYTE>& data, void* ptr1, DWORD bytes1, void* ptr2, DWORD bytes2) {
  auto inside = [&](void* p, DWORD n) {
    if (!p) return n == 0;
    const BYTE* b = static_cast<const BYTE*>(p);
    const BYTE* base = data.data();
    return b >= base && size_t(b - base) + n <= data.size();
  };
  if (!ptr1 || !inside(ptr1, bytes1) || !inside(ptr2, bytes2)) return DSERR_INVALIDPARAM;
  return DS_OK;
}

}  // namespace dsound::detail
