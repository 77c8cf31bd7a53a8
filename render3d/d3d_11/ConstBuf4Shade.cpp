// Making, updating and binding the engine's constant buffers.
#include "render3d/d3d_11/ConstBuf4Shade.h"

namespace constbuf4shade {

HRESULT make(const D3dDeviceLink& link, UINT bytes, const void* record, ComPtr<ID3D11Buffer>& buffer) {
  // Cleared first because GetAddressOf does not release a held pointer; after any failure the
  // empty buffer makes update and bind do nothing.
  buffer = nullptr;
  if (!link.device) return E_POINTER;
  // Direct3D 11 requires a constant buffer's size in multiples of 16 bytes: a 20-byte record must
  // be padded to 32.
  const D3D11_BUFFER_DESC desc{bytes, D3D11_USAGE_DEFAULT, D3D11_BIND_CONSTANT_BUFFER, 0, 0, 0};
  const D3D11_SUBRESOURCE_DATA data{record, 0, 0};
  return link.device->CreateBuffer(&desc, &data, buffer.GetAddressOf());
}

void update(const D3dDeviceLink& link, ID3D11Buffer* buffer, const void* record) {
  // The null box selects the entire buffer, so record must supply all the bytes given to make.
  if (link.context && buffer) link.context->UpdateSubresource(buffer, 0, nullptr, record, 0, 0);
}

void bind(const D3dDeviceLink& link, UINT slot, ID3D11Buffer* buffer) {
  if (!link.context || !buffer) return;
  link.context->PSSetConstantBuffers(slot, 1, &buffer);
  link.context->VSSetConstantBuffers(slot, 1, &buffer);
}

}  // namespace constbuf4shade
