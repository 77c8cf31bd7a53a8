// Gathering shape draws into instance records and drawing them a mesh and a block at a time.
#include "render3d/d3d_11/ShapeBatch.h"

#include "render3d/d3d_11/D3DVTX_PNT.h"
#include "render3d/d3d_11/D3dErrMsg.h"
#include "render3d/d3d_11/M3Dqv.h"
#include "render3d/d3d_11/MLight.h"
#include "render3d/d3d_11/MShader.h"
#include "render3d/d3d_11/ShapeT.h"

#include <algorithm>
#include <cstring>
#include <memory>

// Collects shape draws as instance records and replays them with instanced calls. begin() makes
// sure that shaders, input layout and at least one constant buffer exist on the engine's device;
// take() copies a shape's current matrices and material into a group for that shape and mesh;
// flush() uploads the records block by block, draws them and restores the shapes' own pipeline
// state. The groups keep plain pointers to the shapes, so a taken shape has to outlive the flush.
extern const char kMShaderVertex4Batch[], kMShaderPixel4Batch[];

namespace {

constexpr UINT kBlockSlot = 3;
// Direct3D 11 wants a constant buffer's width in multiples of 16 bytes, so the record's size has
// to keep to that.
constexpr UINT kBlockBytes = kInstancesPerBatch * sizeof(MeInstance4CB);

// The meshes a shape's own draw draws for its kind, in that order; empty slots left out.
int meshesOf(CShapeT& shape, CMeshTqv* out[2]) {
  // Filled slots are packed to the front: an arrow with just its second mesh gives 1, with that
  // mesh in out[0]. A kind added to the shape's drawKind() needs a case here too, or take() turns
  // it down.
  int n = 0;
  auto add = [&](const std::unique_ptr<CMeshTqv>& mesh) {
    if (mesh && mesh->hasVtx()) out[n++] = mesh.get();
  };
  switch (shape.nShapeKind) {
    case kShapeCube: add(shape.meshCube); break;
    case kShapeSphere: add(shape.meshSphere); break;
    case kShapeCone: add(shape.meshCone); break;
    case kShapeCylinder: add(shape.meshCylinder); break;
    case kShapeArrow:
      add(shape.meshArrow[0]);
      add(shape.meshArrow[1]);
      break;
    case kShapeTorus: add(shape.meshTorus); break;
    default: break;
  }
  return n;
}

}  // namespace

CShapeBatch::~CShapeBatch() = default;

void CShapeBatch::release() {
  m_vertexShader.Reset();
  m_pixelShader.Reset();
  m_layout.Reset();
  m_blocks.clear();
  m_device = nullptr;
}

bool CShapeBatch::addBlock(ID3D11Device* device) {
  const D3D11_BUFFER_DESC desc{kBlockBytes, D3D11_USAGE_DEFAULT, D3D11_BIND_CONSTANT_BUFFER, 0, 0, 0};
  ComPtr<ID3D11Buffer> block;
  if (FAILED(device->CreateBuffer(&desc, nullptr, block.GetAddressOf())) || !block) return false;
  m_blocks.push_back(std::move(block));
  return true;
}

bool CShapeBatch::ready(ID3D11Device* device, ID3D11DeviceContext* context) {
  if (!device || !context) return false;
  if (m_device == device && m_vertexShader && m_pixelShader && m_layout && !m_blocks.empty()) return true;
  // Device objects cannot be used on another device, so a changed device discards the whole set,
  // the blocks included.
  release();
  // The lengths come from strlen, so both stages must be zero-terminated text without embedded
  // zero bytes.
  const size_t vertexBytes = std::strlen(kMShaderVertex4Batch), pixelBytes = std::strlen(kMShaderPixel4Batch);
  HRESULT hr = device->CreateVertexShader(kMShaderVertex4Batch, vertexBytes, nullptr, m_vertexShader.GetAddressOf());
  if (SUCCEEDED(hr)) hr = device->CreatePixelShader(kMShaderPixel4Batch, pixelBytes, nullptr, m_pixelShader.GetAddressOf());
  if (FAILED(hr)) {
    CD3dErrMsg::errShaderOf(device, hr);
    release();
    return false;
  }
  unsigned count = 0;
  std::unique_ptr<D3D11_INPUT_ELEMENT_DESC[]> elements(CMShader::getD3d11InpElmLayout(4, count));
  if (!elements || FAILED(device->CreateInputLayout(elements.get(), count, kMShaderVertex4Batch, vertexBytes,
                                                    m_layout.GetAddressOf())) ||
      !addBlock(device)) {
    release();
    return false;
  }
  // Set last: a build that failed halfway leaves m_device null, and the shortcut at the top cannot
  // take it for complete.
  m_device = device;
  return true;
}

void CShapeBatch::begin(CM3Dqv* engine) {
  m_groups.clear();
  m_shapes.clear();
  m_engine = nullptr;
  // Without the batched pipeline nothing is gathered, and every shape draws itself.
  if (engine && ready(engine->m_pd3dDevice.Get(), engine->m_pImmediateContext.Get())) m_engine = engine;
}

bool CShapeBatch::take(CShapeT& shape) {
  // A shape of another engine, or a device replaced since begin(), is refused here, and the caller
  // then draws the shape itself.
  if (!m_engine || shape.engine != m_engine || m_engine->m_pd3dDevice.Get() != m_device) return false;
  CMeshTqv* meshes[2] = {};
  const int count = meshesOf(shape, meshes);
  if (count == 0) return false;
  MeInstance4CB item;
  // Asked before any group changes, so a refusal leaves the gathering as it was.
  if (!shape.batchInstance(item)) return false;
  for (int k = 0; k < count; ++k) {
    CMeshTqv& mesh = *meshes[k];
    // The shape is part of the key because light, sampler and texture are bound per group. Two
    // shapes sharing one mesh get two groups, while one arrow drawn three times gets two groups of
    // three records.
    auto group = std::find_if(m_groups.begin(), m_groups.end(), [&](const Group& g) {
      return g.shape == &shape && g.vertices.Get() == mesh.m_pVertexBuffer.Get() &&
             g.indices.Get() == mesh.m_pIndexBuffer.Get() && g.indexCount == mesh.m_indexCount;
    });
    if (group == m_groups.end()) {
      // The group holds the mesh's buffers, so that a mesh replaced before the flush still draws.
      m_groups.push_back({&shape, mesh.m_pVertexBuffer, mesh.m_pIndexBuffer, mesh.m_indexCount, {}});
      group = m_groups.end() - 1;
    }
    group->items.push_back(item);
  }
  // Moving the shape to the end keeps the list in order of last draw: taking A, B, A leaves B, A,
  // so flush() ends with A's state bound.
  m_shapes.erase(std::remove(m_shapes.begin(), m_shapes.end(), &shape), m_shapes.end());
  m_shapes.push_back(&shape);
  return true;
}

int CShapeBatch::flush() {
  CM3Dqv* const engine = m_engine;
  // Cleared first, so gathering() is false from here on whichever way the flush goes.
  m_engine = nullptr;
  if (!engine) return 0;
  ID3D11Device* device = engine->m_pd3dDevice.Get();
  ID3D11DeviceContext* c = engine->m_pImmediateContext.Get();
  int calls = 0;
  if (device == m_device && c && !m_groups.empty()) {
    // Full block size even for a short last block, because UpdateSubresource without a box reads
    // the whole buffer's width from it.
    std::vector<MeInstance4CB> staging(kInstancesPerBatch);
    c->VSSetShader(m_vertexShader.Get(), nullptr, 0);
    c->PSSetShader(m_pixelShader.Get(), nullptr, 0);
    c->IASetInputLayout(m_layout.Get());
    c->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
    size_t block = 0;
    bool canGrow = true;
    for (Group& g : m_groups) {
      CShapeT& shape = *g.shape;
      // Matrices and material were fixed in take(), but light, sampler and texture are read now,
      // so all copies in the group share their present state.
      if (shape.light) shape.light->constBufPxlShadUpdate();
      c->PSSetSamplers(0, 1, shape.samplerLinear.GetAddressOf());
      c->PSSetShaderResources(0, 1, shape.srvColorB.GetAddressOf());
      const UINT stride = sizeof(D3DVTX_PNT), offset = 0;
      ID3D11Buffer* vertices = g.vertices.Get();
      c->IASetVertexBuffers(0, 1, &vertices, &stride, &offset);
      c->IASetIndexBuffer(g.indices.Get(), DXGI_FORMAT_R16_UINT, 0);
      for (size_t at = 0; at < g.items.size(); at += kInstancesPerBatch) {
        // With blocks of 60, 130 records give draws of 60, 60 and 10. Old records behind the last
        // 10 stay in staging but are not drawn, as the instance count is n.
        const size_t n = std::min<size_t>(kInstancesPerBatch, g.items.size() - at);
        std::copy(g.items.begin() + ptrdiff_t(at), g.items.begin() + ptrdiff_t(at + n), staging.begin());
        // Each block of a flush has its own buffer while the device gives one; after that the
        // buffers are used again, which is correct, only slower.
        if (block == m_blocks.size() && canGrow) canGrow = addBlock(device);
        // ready() guarantees one block, so the modulo has a divisor. If growth stops at 3 buffers,
        // block 3 uses buffer 0 again and block 4 buffer 1.
        ID3D11Buffer* buffer = m_blocks[block % m_blocks.size()].Get();
        c->UpdateSubresource(buffer, 0, nullptr, staging.data(), 0, 0);
        c->VSSetConstantBuffers(kBlockSlot, 1, &buffer);
        c->DrawIndexedInstanced(g.indexCount, UINT(n), 0, 0, 0);
        ++calls;
        ++block;
      }
    }
  }
  // Runs even when the device changed and nothing was drawn; bindAsDrawn() checks for itself
  // whether the shape's resources fit the device.
  for (CShapeT* shape : m_shapes) shape->bindAsDrawn();
  m_groups.clear();
  m_shapes.clear();
  return calls;
}
