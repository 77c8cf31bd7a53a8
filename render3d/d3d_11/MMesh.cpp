// The built-in test mesh: its geometry, buffers, shaders and drawing.
#include "render3d/d3d_11/MMesh.h"

#include "afx/MessageBox.h"
#include "render3d/d3d_11/M3Dqv.h"
#include "render3d/d3d_11/MLight.h"
#include "render3d/d3d_11/MVB.h"
#include "render3d/d3d_11/WorldViewProject4CameraArcBall.h"

#include <utility>

using namespace DirectX;
using vtxshade::contextOf;
using vtxshade::deviceOf;

namespace {

// 65534 vertices give a highest index of 65533, so 0xFFFF, which Direct3D 11 reads as a strip cut
// in 16-bit indices, never occurs as a vertex number.
constexpr size_t kMaxVertices = 0xFFFE;  // every vertex addressable by a 16-bit index
constexpr UINT kStride = sizeof(D3DVTX_PNCs);

XMFLOAT4 stored(FXMVECTOR v) {
  XMFLOAT4 f;
  XMStoreFloat4(&f, v);
  return f;
}

}  // namespace

CMMesh::CMMesh() { m_wvp.init(); }

// Two separate triangles, a large one at z 10 and a smaller one at z 0. With no indices the
// winding reversal in vtx2Buf has nothing to swap, so the vertices are drawn in the order written
// here.
int CMMesh::creatPncTriangle() {
  m_vertices.clear();
  m_indices.clear();
  const D3DVTX_PNCs six[6] = {
      {{0, 90.6f, 10, 1}, {0, 0.5f, 0, 1}, {0.5f, 0.9f, 0.9f, 1}},
      {{90.7f, -90.7f, 10, 1}, {0.5f, -0.5f, 0, 1}, {0.9f, 0.9f, 0.5f, 1}},
      {{-90.7f, -90.7f, 10, 1}, {-0.5f, -0.5f, 0, 1}, {0.9f, 0.5f, 0.9f, 1}},
      {{0, 50.5f, 0, 1}, {0, 0.5f, 0, 1}, {1, 0, 0, 1}},
      {{50.5f, -50.5f, 0, 1}, {0.5f, -0.5f, 0, 1}, {0, 1, 0, 1}},
      {{-50.5f, -50.5f, 0, 1}, {-0.5f, -0.5f, 0, 1}, {0, 0, 1, 1}},
  };
  m_vertices.assign(std::begin(six), std::end(six));
  return vtx2Buf(m_nVtxType, m_vertices, m_indices, false);
}

// Each face gets four vertices of its own so that its normal stays flat, which makes 24 vertices
// and 36 indices. For face 0 the normal is (0, 0, 1), side1 (-1, 0, 0) and side2 (0, -1, 0), so
// with edge 60 the first corner is at x, y, z = 30, 30, 30.
int CMMesh::createPncCube(float edge) {
  m_vertices.clear();
  m_indices.clear();
  const XMVECTORF32 normals[6] = {{{{0, 0, 1, 0}}}, {{{0, 0, -1, 0}}}, {{{1, 0, 0, 0}}},
                                  {{{-1, 0, 0, 0}}}, {{{0, 1, 0, 0}}}, {{{0, -1, 0, 0}}}};
  const XMVECTORF32 upY = {{{0, 1, 0, 0}}}, upZ = {{{0, 0, 1, 0}}};
  const float half = edge / 2;
  for (int face = 0; face < 6; ++face) {
    const XMVECTOR n = normals[face];
    // Faces 4 and 5 have normals along Y, whose cross product with Y would be zero, so they take Z
    // instead.
    const XMVECTOR side1 = XMVector3Cross(n, face < 4 ? upY.v : upZ.v);
    const XMVECTOR side2 = XMVector3Cross(n, side1);
    // Taken before the corners are added: face 2 starts at 8 and gets the indices 8, 9, 10, 8, 10,
    // 11.
    const uint16_t base = uint16_t(m_vertices.size());
    for (int k : {0, 1, 2, 0, 2, 3}) m_indices.push_back(uint16_t(base + k));
    const XMFLOAT4 normal = stored(n);
    const XMFLOAT4 colour{face * 0.1f, 0.5f, 0.5f, 1.0f};
    const XMVECTOR corners[4] = {n - side1 - side2, n - side1 + side2, n + side1 + side2, n + side1 - side2};
    for (const XMVECTOR& c : corners) m_vertices.push_back({stored(c * half), normal, colour});
  }
  return vtx2Buf(m_nVtxType, m_vertices, m_indices, false);
}

int CMMesh::vtx2Buf(int, const std::vector<D3DVTX_PNCs>& vertices, const std::vector<uint16_t>& indices,
                    bool rightHanded) {
  // Checked before anything is stored, so a refused list leaves the mesh's buffers untouched.
  if (vertices.size() > kMaxVertices) {
    AfxMessageBox(CString("Too many vertices for 16-bit index buffer"), MB_OK);
    m_hr = E_INVALIDARG;
    return m_hr;
  }
  // The built-in shapes pass the members themselves, which then need no copy.
  if (&vertices != &m_vertices) m_vertices = vertices;
  if (&indices != &m_indices) m_indices = indices;
  // Works on the stored list, so a caller's own list is not altered. Passing m_indices again would
  // flip the winding back.
  if (!rightHanded) reverseWinding();

  ID3D11Device* device = deviceOf(m_pM3D);
  ID3D11DeviceContext* context = contextOf(m_pM3D);
  m_hr = vtxshade::createBuffer(device, UINT(m_vertices.size() * kStride), D3D11_BIND_VERTEX_BUFFER,
                                m_vertices.data(), m_pVertexBuffer);
  if (FAILED(m_hr)) return m_hr;
  if (context) vtxshade::setVtxBuf(context, m_pVertexBuffer.Get(), kStride);

  // The test triangles are drawn without indices: no index buffer is made for an empty list
  // (Direct3D refuses a buffer of no bytes, which would report the good triangles as failed).
  m_pIndexBuffer.Reset();
  if (m_indices.empty()) return m_hr;
  m_hr = vtxshade::createBuffer(device, UINT(m_indices.size() * sizeof(uint16_t)), D3D11_BIND_INDEX_BUFFER,
                                m_indices.data(), m_pIndexBuffer);
  if (FAILED(m_hr)) return m_hr;
  if (context) context->IASetIndexBuffer(m_pIndexBuffer.Get(), DXGI_FORMAT_R16_UINT, 0);
  return m_hr;
}

// Swapping the first and third index turns 0, 1, 2 into 2, 1, 0. The bound i + 2 skips an
// incomplete last triple and an empty list.
int CMMesh::reverseWinding() {
  for (size_t i = 0; i + 2 < m_indices.size(); i += 3) std::swap(m_indices[i], m_indices[i + 2]);
  return 1;
}

int CMMesh::createVtxShadLayout() {
  m_hr = vtxshade::createVtxShadLayout(deviceOf(m_pM3D), contextOf(m_pM3D), m_nVtxType, 1, m_pVertexShader,
                                       m_pInputLayout);
  return m_hr;
}

int CMMesh::createPxlShad() {
  m_hr = vtxshade::createPxlShad(deviceOf(m_pM3D), contextOf(m_pM3D), m_nVtxType, 1, m_pPixelShader);
  return m_hr;
}

int CMMesh::makeSetConstBufWoldViewProject() {
  if (!m_pWvp) return -1;
  m_pWvp->makeCnstBuf4Wvp(0, nullptr, nullptr, nullptr, 1);
  return 0;
}

int CMMesh::updateConstBufWoldViewProject() {
  if (!m_pWvp) return -1;
  return m_pWvp->updateCnstBuf4Wvp(0, nullptr, nullptr, nullptr, 1);
}

int CMMesh08Rend::makeContent() {
  if (m_pLight) m_pLight->constBufPxlShadMake();
  m_material.m_pEngine = m_pM3D;
  // The link must be in place before ConstBufPxlShadMake, which makes the buffer on that device.
  m_material.m_d3d = D3dDeviceLink{deviceOf(m_pM3D), contextOf(m_pM3D)};
  m_material.ConstBufPxlShadMake();
  makeSetConstBufWoldViewProject();
  createVtxShadLayout();
  createPxlShad();
  // rend tests the same value to choose between indexed and plain drawing, so the kind has to be
  // set before the content is made.
  if (m_nMeshKind == 1) {
    createPncCube(60.0f);
  } else {
    creatPncTriangle();
  }
  return 0;
}

// Content is made on the first call, and tried again on later calls for as long as a shader or the
// layout is missing. The result is 0 whether or not anything was drawn.
int CMMesh08Rend::rend() {
  if (!m_pVertexShader || !m_pInputLayout || !m_pPixelShader) makeContent();
  ID3D11DeviceContext* c = contextOf(m_pM3D);
  if (!c || !m_pVertexShader || !m_pInputLayout || !m_pPixelShader) return 0;
  updateConstBufWoldViewProject();
  if (m_pLight) m_pLight->constBufPxlShadUpdate();
  // 0 switches texturing off in the block; 1 binds the buffer again, since another material may
  // have taken the slot.
  m_material.constBufPxlShadUpdate(0, 1);
  c->VSSetShader(m_pVertexShader.Get(), nullptr, 0);
  c->IASetInputLayout(m_pInputLayout.Get());
  c->PSSetShader(m_pPixelShader.Get(), nullptr, 0);
  if (!m_pVertexBuffer) return 0;
  c->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
  // Context state persists between draws, so buffers bound by vtx2Buf may have been replaced since
  // and are set again.
  vtxshade::setVtxBuf(c, m_pVertexBuffer.Get(), kStride);
  if (m_nMeshKind == 1) {
    if (!m_pIndexBuffer) return 0;
    c->IASetIndexBuffer(m_pIndexBuffer.Get(), DXGI_FORMAT_R16_UINT, 0);
    // The count comes from the CPU list, which must therefore stay in step with the index buffer;
    // the cube draws 36.
    c->DrawIndexed(UINT(m_indices.size()), 0, 0);
  } else if (m_vertices.size() >= 6) {
    c->Draw(6, 0);
  }
  return 0;
}
