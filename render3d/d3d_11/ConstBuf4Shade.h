// The one pattern of the engine's constant-buffer owners (light b2, material b1, colour sources
// b3): make a DEFAULT constant buffer from the CPU record, copy the record into it, bind it to
// the same slot of the pixel and the vertex stage.
#pragma once

#include "d3d11gl/D3D11.h"

// The device and immediate context an owner uses, given by the engine that links the owner to
// itself (both not owned).
struct D3dDeviceLink {
  ID3D11Device* device = nullptr;
  ID3D11DeviceContext* context = nullptr;
};

namespace constbuf4shade {

// Releases `buffer`, then makes one of `bytes` bytes initialised from `record`. The result of
// the creation; E_POINTER without a device (the buffer stays empty).
HRESULT make(const D3dDeviceLink& link, UINT bytes, const void* record, ComPtr<ID3D11Buffer>& buffer);
// Copies `record` (the whole buffer) into `buffer`; nothing without a buffer or context.
void update(const D3dDeviceLink& link, ID3D11Buffer* buffer, const void* record);
// Binds `buffer` (null binds nothing) to `slot` of the pixel stage, then of the vertex stage.
void bind(const D3dDeviceLink& link, UINT slot, ID3D11Buffer* buffer);

}  // namespace constbuf4shade
