// Reading the triangles of vertex buffers and device meshes for the picks.
#include "render3d/d3d_pick/PickTriangles.h"

#include "render3d/d3d_11/M3Dqv.h"
#include "render3d/d3d_11/MVB.h"
#include "render3d/d3d_11/MeshT.h"

#include <cstring>

using namespace DirectX;

namespace d3dpick {

XMVECTOR VertexList::corner(int64_t i, int k) const {
  float p[3];
  // Copying the bytes avoids any alignment demand on the block, and the offset is computed in 64
  // bits. With a stride of 32, corner 1 of triangle 2 starts at byte 7 * 32 = 224.
  std::memcpy(p, base + (i * 3 + k) * static_cast<int64_t>(stride), sizeof p);
  return XMVectorSet(p[0], p[1], p[2], 0.0f);
}

bool vertexList(CMVB* buffer, VertexList& out) {
  out = VertexList{};
  if (!buffer || !buffer->getBufPtr()) return false;
  const int stride = buffer->getMVBStride();
  if (stride <= 0) return false;
  int64_t used = buffer->m_nVtxUsed;
  // The used count is a plain field that can disagree with the block, so it is limited to the
  // whole vertices held and to zero from below. Five used vertices then give 5 / 3 = 1 triangle.
  const int64_t held = buffer->getBufSize() / stride;
  if (used > held) used = held;
  if (used < 0) used = 0;
  out.base = static_cast<const unsigned char*>(buffer->getBufPtr());
  out.stride = stride;
  out.triangles = used / 3;
  return true;
}

namespace {

// The bytes of a device buffer through a staging copy; empty when it cannot be read.
std::vector<unsigned char> readBack(ID3D11Device* device, ID3D11DeviceContext* context, ID3D11Buffer* buffer) {
  std::vector<unsigned char> bytes;
  if (!buffer) return bytes;
  D3D11_BUFFER_DESC desc;
  buffer->GetDesc(&desc);
  if (desc.ByteWidth == 0) return bytes;
  desc.Usage = D3D11_USAGE_STAGING;
  // Direct3D 11 refuses a staging buffer that has bind flags, so the copied description is
  // stripped of them; ByteWidth must stay, because CopyResource needs equal sizes.
  desc.BindFlags = 0;
  desc.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
  desc.MiscFlags = 0;
  ComPtr<ID3D11Buffer> staging;
  if (FAILED(device->CreateBuffer(&desc, nullptr, staging.GetAddressOf())) || !staging) return bytes;
  context->CopyResource(staging.Get(), buffer);
  D3D11_MAPPED_SUBRESOURCE mapped;
  // Mapping for reading waits until the copy has finished on the device, so each call can stall
  // the caller.
  if (FAILED(context->Map(staging.Get(), 0, D3D11_MAP_READ, 0, &mapped)) || !mapped.pData) return bytes;
  // The bytes are copied out before Unmap, after which pData is no longer valid.
  bytes.assign(static_cast<const unsigned char*>(mapped.pData),
               static_cast<const unsigned char*>(mapped.pData) + desc.ByteWidth);
  context->Unmap(staging.Get(), 0);
  return bytes;
}

}  // namespace

bool meshTriangles(CM3Dqv* engine, const CMeshT* mesh, std::vector<XMVECTOR>& corners) {
  corners.clear();
  if (!engine || !mesh || !engine->m_pd3dDevice || !engine->m_pImmediateContext) return false;
  ID3D11Device* device = engine->m_pd3dDevice.Get();
  ID3D11DeviceContext* context = engine->m_pImmediateContext.Get();
  const std::vector<unsigned char> vertices = readBack(device, context, mesh->m_pVertexBuffer.Get());
  const std::vector<unsigned char> indices = readBack(device, context, mesh->m_pIndexBuffer.Get());
  if (vertices.empty() || indices.empty()) return false;
  const size_t vertexCount = vertices.size() / sizeof(D3DVTX_PNT);
  size_t indexCount = indices.size() / sizeof(uint16_t);
  // The buffer may be larger than the indices in use, so the smaller of the two counts rules.
  if (mesh->m_indexCount < indexCount) indexCount = mesh->m_indexCount;
  corners.reserve(indexCount);
  for (size_t i = 0; i + 3 <= indexCount; i += 3) {
    uint16_t index[3];
    std::memcpy(index, indices.data() + i * sizeof(uint16_t), sizeof index);
    // The whole triangle is dropped, which keeps corners a multiple of three. Triangles after it
    // then move up, so a position in corners need not match one in the index buffer.
    if (index[0] >= vertexCount || index[1] >= vertexCount || index[2] >= vertexCount) continue;
    for (uint16_t n : index) {
      float p[3];
      std::memcpy(p, vertices.data() + n * sizeof(D3DVTX_PNT) + offsetof(D3DVTX_PNT, position), sizeof p);
      corners.push_back(XMVectorSet(p[0], p[1], p[2], 0.0f));
    }
  }
  return true;
}

}  // namespace d3dpick
