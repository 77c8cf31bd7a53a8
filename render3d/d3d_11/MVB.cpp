// The vertex-buffer renderer: the CPU block, its Direct3D objects and its drawing.
#include "render3d/d3d_11/MVB.h"

#include "afx/MessageBox.h"
#include "afxui/Wnd.h"
#include "render3d/d3d_11/D3dErrMsg.h"
#include "render3d/d3d_11/DlgVtxBufSetup.h"
#include "render3d/d3d_11/M3Dqv.h"
#include "render3d/d3d_11/MShader.h"

#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// Turns vertices in memory into Direct3D 11 draw calls along two paths. In the first, a caller
// fills a CPU block, its first m_nVtxUsed vertices are copied into a vertex buffer, and that
// buffer is drawn as triangles. In the second, points are gathered one at a time with their
// material, sorted by material at flush, and drawn as one range per material. Both paths create
// their shaders, layouts and buffers through the vtxshade helpers and borrow device, context and
// constant buffers from the engine in m_pM3D, which must therefore outlive its use here.
const char* const kNoBlock = "Makin buffer error!?";
const char* const kNoVtxBuf = "No memory for creating vertex buffer";

}  // namespace

using vtxshade::contextOf;
using vtxshade::deviceOf;

namespace vtxshade {

// The raw pointer is borrowed from the engine's ComPtr without an added reference, so callers must
// not release it.
ID3D11Device* deviceOf(const CM3Dqv* engine) { return engine ? engine->m_pd3dDevice.Get() : nullptr; }
ID3D11DeviceContext* contextOf(const CM3Dqv* engine) { return engine ? engine->m_pImmediateContext.Get() : nullptr; }

HRESULT createVtxShadLayout(ID3D11Device* device, ID3D11DeviceContext* context, int type, int set,
                            ComPtr<ID3D11VertexShader>& shader, ComPtr<ID3D11InputLayout>& layout) {
  if (!device) return E_POINTER;
  size_t size = 0;
  const void* code = CMShader::getVtxShadByteCodeSz(type, size);
  shader.Reset();
  HRESULT hr = device->CreateVertexShader(code, size, nullptr, shader.GetAddressOf());
  if (FAILED(hr)) {
    CD3dErrMsg::errShaderOf(device, hr);
    return hr;
  }
  // The shader is bound before the layout exists, so if the layout then fails, the new shader
  // stays on the context with the previous layout.
  if (set && context) context->VSSetShader(shader.Get(), nullptr, 0);
  unsigned count = 0;
  // The array returned by CMShader is owned here and freed on return; CreateInputLayout needs it
  // only during the call.
  std::unique_ptr<D3D11_INPUT_ELEMENT_DESC[]> elements(CMShader::getD3d11InpElmLayout(type, count));
  layout.Reset();
  // Direct3D checks the elements against the input signature in the byte code, so this must be the
  // same code the shader was made from.
  hr = device->CreateInputLayout(elements.get(), count, code, size, layout.GetAddressOf());
  if (FAILED(hr) || !set) return hr;
  if (context) context->IASetInputLayout(layout.Get());
  return hr;
}

HRESULT createPxlShad(ID3D11Device* device, ID3D11DeviceContext* context, int type, int set,
                      ComPtr<ID3D11PixelShader>& shader) {
  if (!device) return E_POINTER;
  size_t size = 0;
  const void* code = CMShader::getPxlShadByteCodeSz(type, size);
  shader.Reset();
  const HRESULT hr = device->CreatePixelShader(code, size, nullptr, shader.GetAddressOf());
  if (FAILED(hr)) CD3dErrMsg::errShaderOf(device, hr);
  if (SUCCEEDED(hr) && set && context) context->PSSetShader(shader.Get(), nullptr, 0);
  return hr;
}

// Direct3D copies the initial data during creation, so the caller may change or free `data`
// afterwards. On failure `buffer` is left null and `descOut` keeps its former contents.
HRESULT createBuffer(ID3D11Device* device, UINT bytes, UINT bind, const void* data, ComPtr<ID3D11Buffer>& buffer,
                     D3D11_BUFFER_DESC* descOut) {
  buffer.Reset();
  if (!device) return E_POINTER;
  D3D11_BUFFER_DESC desc{};
  desc.ByteWidth = bytes;
  desc.Usage = D3D11_USAGE_DEFAULT;
  desc.BindFlags = bind;
  D3D11_SUBRESOURCE_DATA initial{};
  initial.pSysMem = data;
  const HRESULT hr = device->CreateBuffer(&desc, &initial, buffer.GetAddressOf());
  if (descOut && SUCCEEDED(hr)) *descOut = desc;
  return hr;
}

// The context is used unchecked; callers test it for null first.
void setVtxBuf(ID3D11DeviceContext* context, ID3D11Buffer* buffer, UINT stride) {
  const UINT offset = 0;
  context->IASetVertexBuffers(0, 1, &buffer, &stride, &offset);
}

}  // namespace vtxshade

// The member initializers have already set m_pBuf to null, so the assignment has no old block to
// free.
CMVB::CMVB(const CMVB& other) { *this = other; }

// The new block is allocated and filled before the old one is freed. Block size and vertex counts
// follow the outcome of that allocation, while the ComPtr assignments add references to the same
// Direct3D objects.
CMVB& CMVB::operator=(const CMVB& other) {
  if (this == &other) return *this;
  void* copy = nullptr;
  if (other.m_pBuf && other.m_nBufSize > 0) {
    copy = std::malloc(size_t(other.m_nBufSize));
    if (copy)
      std::memcpy(copy, other.m_pBuf, size_t(other.m_nBufSize));
    else
      AfxMessageBox(CString(kNoBlock), MB_OK);
  }
  std::free(m_pBuf);
  m_pBuf = copy;
  m_nBufSize = copy ? other.m_nBufSize : 0;
  m_nVtxType = other.m_nVtxType;
  m_nStride = other.m_nStride;
  m_nReserved = other.m_nReserved;
  m_vtxBufDesc = other.m_vtxBufDesc;
  m_pVtxBuf = other.m_pVtxBuf;
  m_pReservedBuf = other.m_pReservedBuf;
  m_pVtxShader = other.m_pVtxShader;
  m_pInputLayout = other.m_pInputLayout;
  m_pPxlShader = other.m_pPxlShader;
  // A copy whose block could not be had holds no vertices.
  m_nVtxCount = copy || !other.m_pBuf ? other.m_nVtxCount : 0;
  m_nVtxUsed = copy || !other.m_pBuf ? other.m_nVtxUsed : 0;
  m_nVtxPerCell = other.m_nVtxPerCell;
  m_pM3D = other.m_pM3D;
  m_hr = other.m_hr;
  return *this;
}

CMVB::~CMVB() { std::free(m_pBuf); }

// A result of 0 marks an index the CPU block cannot serve, and initBuf4triangVtx refuses it. The
// stride must agree with the input layout of the same index: index 1 takes 12 floats, 48 bytes.
int CMVB::getMVBStride() const {
  switch (m_nVtxType) {
    case 0: return 32;
    case 1:
    case 2: return 48;
    case 3: return 64;
    default: return 0;
  }
}

int CMVB::initBuf4triangVtx(int64_t count) {
  if (count <= 0) return 0;
  m_nStride = getMVBStride();
  if (m_nStride == 0) return 0;
  // Dividing the limit avoids computing a product that could itself overflow. Three vertices of
  // stride 48 give 144 bytes.
  const bool overflow = count > std::numeric_limits<int64_t>::max() / m_nStride;
  const int64_t bytes = overflow ? 0 : count * m_nStride;
  // Only the byte size is compared: 96 bytes serve 3 vertices of stride 32 or 2 of stride 48. On
  // this path the old contents and m_nVtxUsed survive, so the caller must set both anew.
  if (!overflow && bytes == m_nBufSize && m_pBuf) {
    m_nVtxCount = count;  // the same bytes may hold another count of another stride
    return 1;
  }
  // Releasing first means a failed allocation leaves an empty block with zero counts, not the old
  // vertices under the new stride.
  releaseMVB();
  void* block = overflow ? nullptr : std::malloc(size_t(bytes));
  if (!block) {
    AfxMessageBox(CString(kNoBlock), MB_OK);
    return 0;
  }
  std::memset(block, 0, size_t(bytes));
  m_pBuf = block;
  m_nBufSize = bytes;
  m_nVtxCount = count;
  m_nVtxUsed = 0;
  return 1;
}

// This check guards the vertex count, and initBuf4triangVtx guards the byte count separately. Ten
// cells of 4 vertices ask for 40 vertices, which is 1920 bytes at stride 48.
int CMVB::initBuf4triangGrd(int64_t cells) {
  if (cells <= 0 || m_nVtxPerCell <= 0) return 0;
  if (cells > std::numeric_limits<int64_t>::max() / m_nVtxPerCell) {
    AfxMessageBox(CString(kNoBlock), MB_OK);
    return 0;
  }
  return initBuf4triangVtx(cells * m_nVtxPerCell);
}

int CMVB::releaseMVB() {
  std::free(m_pBuf);
  m_pBuf = nullptr;
  m_nBufSize = 0;
  m_nVtxCount = 0;
  m_nVtxUsed = 0;
  return 1;
}

int CMVB03Dx::createVtxShadLayout(int set) {
  m_hr = vtxshade::createVtxShadLayout(deviceOf(m_pM3D), contextOf(m_pM3D), m_nVtxType, set, m_pVtxShader,
                                       m_pInputLayout);
  return m_hr;
}

int CMVB03Dx::createPxlShad(int set) {
  m_hr = vtxshade::createPxlShad(deviceOf(m_pM3D), contextOf(m_pM3D), m_nVtxType, set, m_pPxlShader);
  return m_hr;
}

// The old buffer is dropped before the checks, so after a failure rend finds no buffer and draws
// nothing instead of outdated vertices.
int CMVB03Dx::checkCreatSetVtxBuf(CM3Dqv* engine) {
  if (engine) m_pM3D = engine;
  m_pVtxBuf.Reset();
  // The buffer is made from the block: never more vertices than it holds, and no more bytes
  // than a buffer can have.
  const int64_t bytes = m_nVtxUsed * int64_t(m_nStride);
  // Zero used vertices pass this test with 0 bytes, but Direct3D refuses a buffer of that size, so
  // they still end in the failure message.
  const bool fits = m_pBuf && m_nVtxUsed >= 0 && m_nVtxUsed <= m_nVtxCount && bytes <= m_nBufSize &&
                    bytes <= int64_t(std::numeric_limits<UINT>::max());
  m_hr = fits ? vtxshade::createBuffer(deviceOf(m_pM3D), UINT(bytes), D3D11_BIND_VERTEX_BUFFER, m_pBuf, m_pVtxBuf,
                                       &m_vtxBufDesc)
              : E_INVALIDARG;
  if (FAILED(m_hr)) {
    AfxMessageBox(CString(kNoVtxBuf), MB_OK);
    return 0;
  }
  if (ID3D11DeviceContext* c = contextOf(m_pM3D)) vtxshade::setVtxBuf(c, m_pVtxBuf.Get(), UINT(m_nStride));
  return 1;
}

int CMVB03Dx::makeCnstBuf4Wvp(int bind) {
  if (!m_pM3D) return 1;
  return m_pM3D->m_worldViewProj.makeCnstBuf4Wvp(0, nullptr, nullptr, nullptr, bind);
}

int CMVB03Dx::updateCnstBuf4Wvp(int bind) {
  if (!m_pM3D) return 1;
  return m_pM3D->m_worldViewProj.updateCnstBuf4Wvp(0, nullptr, nullptr, nullptr, bind);
}

// Each of the last three steps overwrites m_hr, so afterwards it holds the result of the vertex
// buffer alone. A shader failure shows as a null shader or layout, which is what rend tests.
int CMVB06Rend::makeContent() {
  makeCnstBuf4Wvp(1);
  createVtxShadLayout(1);
  createPxlShad(1);
  checkCreatSetVtxBuf(nullptr);
  return 0;
}

int CMVB06Rend::rend() {
  // A missing vertex buffer does not trigger this; after changing vertices the caller has to
  // rebuild the buffer itself.
  if (!m_pVtxShader || !m_pInputLayout || !m_pPxlShader) makeContent();
  if (!m_pVtxShader || !m_pInputLayout || !m_pPxlShader) return 0;
  ID3D11DeviceContext* c = contextOf(m_pM3D);
  if (!c) return 0;
  updateCnstBuf4Wvp(1);
  // The context is shared with other drawing, flushPoints included, so the whole pipeline state
  // used here is bound again on each call.
  c->VSSetShader(m_pVtxShader.Get(), nullptr, 0);
  c->IASetInputLayout(m_pInputLayout.Get());
  c->PSSetShader(m_pPxlShader.Get(), nullptr, 0);
  if (!m_pVtxBuf || m_nStride <= 0) return 0;
  vtxshade::setVtxBuf(c, m_pVtxBuf.Get(), UINT(m_nStride));
  c->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
  // The caller may have raised the count since the buffer was made; the buffer bounds the draw.
  const int64_t inBuffer = int64_t(m_vtxBufDesc.ByteWidth) / m_nStride;
  // With a buffer of 144 bytes and stride 48, inBuffer is 3: raising m_nVtxUsed to 5 still draws 3
  // vertices, lowering it to 2 draws 2.
  const int64_t count = m_nVtxUsed < inBuffer ? m_nVtxUsed : inBuffer;
  if (count > 0) c->Draw(UINT(count), 0);
  return 0;
}

CMVBqv::CMVBqv() = default;

// The dialog is held by a unique_ptr, which cannot be copied, so copying and assignment are
// written out to pass only the base part.
CMVBqv::CMVBqv(const CMVBqv& other) : CMVB06Rend(other) {}

CMVBqv& CMVBqv::operator=(const CMVBqv& other) {
  CMVB06Rend::operator=(other);
  return *this;
}

// Defined here because deleting the dialog needs its complete type, which the header only
// declares.
CMVBqv::~CMVBqv() = default;

int CMVBqv::showDlgVtxBufSetup(CWnd* parent) {
  if (!m_pDlgVtxBufSetup) m_pDlgVtxBufSetup = std::make_unique<CDlgVtxBufSetup>(parent);
  CDlgVtxBufSetup& dlg = *m_pDlgVtxBufSetup;
  dlg.m_pVB = this;
  dlg.m_pWnd = parent;
  // The dialog object outlives its window, so the window is created when there is no handle. It
  // must exist before resetControls and the calls around it.
  if (!dlg.GetSafeHwnd()) dlg.Create(CDlgVtxBufSetup::IDD, parent);
  dlg.ShowWindow(SW_SHOW);
  dlg.resetControls();
  dlg.SetForegroundWindow();
  return 1;
}

CMVPointqv::CMVPointqv(const CMVPointqv& other) { *this = other; }

// Points already gathered in the target stay there, and the next flush draws them on the newly
// assigned engine.
CMVPointqv& CMVPointqv::operator=(const CMVPointqv& other) {
  m_nReserved64 = other.m_nReserved64;
  m_nReserved = other.m_nReserved;
  m_fPointSize = other.m_fPointSize;
  m_nReserved1 = other.m_nReserved1;
  m_nReserved2 = other.m_nReserved2;
  m_nReserved3 = other.m_nReserved3;
  m_nReserved64b = other.m_nReserved64b;
  m_pM3D = other.m_pM3D;
  return *this;
}

int CMVPointqv::realeasVtxBuf() {
  m_pVtxBuf.Reset();
  return 1;
}

// The record is position with w 1, normal with a fourth 0, then the diffuse colour: 12 floats. The
// material is stored by value, so later changes to the engine's material do not affect points
// already gathered.
int CMVPointqv::point01(float x, float y, float z, float nx, float ny, float nz) {
  if (!m_pM3D) return 0;
  const MeMaterial4CB& m = m_pM3D->m_material.m_mat;
  const DirectX::XMFLOAT4& c = m.Diffuse;
  m_points.push_back({{x, y, z, 1.0f, nx, ny, nz, 0.0f, c.x, c.y, c.z, c.w}, materialIndex(m)});
  return 1;
}

size_t CMVPointqv::MaterialBytes::operator()(const MeMaterial4CB& m) const {
  // FNV-1a over the block.
  const auto* b = reinterpret_cast<const unsigned char*>(&m);
  uint64_t h = 1469598103934665603ull;
  for (size_t i = 0; i < sizeof m; ++i) h = (h ^ b[i]) * 1099511628211ull;
  return size_t(h);
}

// Equality and hash both work on raw bytes, so equal blocks hash alike. Values that differ only in
// bits, such as 0.0 and -0.0, count as two materials.
bool CMVPointqv::MaterialBytes::operator()(const MeMaterial4CB& a, const MeMaterial4CB& b) const {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

uint32_t CMVPointqv::materialIndex(const MeMaterial4CB& material) {
  // Points come in runs of one material; a new one is looked up among those gathered.
  if (m_lastMaterial < m_materials.size() && MaterialBytes()(m_materials[m_lastMaterial], material))
    return m_lastMaterial;
  // The index offered is the one push_back will fill next, which keeps map and vector in step.
  // Materials A, A, B, A yield 0, 0, 1, 0. Both containers must be cleared together.
  const auto [it, added] = m_materialIndex.try_emplace(material, uint32_t(m_materials.size()));
  if (added) m_materials.push_back(material);
  return m_lastMaterial = it->second;
}

int CMVPointqv::clearPoints() {
  m_points.clear();
  m_materials.clear();
  m_materialIndex.clear();
  m_lastMaterial = 0;
  return 1;
}

int CMVPointqv::flushPoints() {
  // Its destructor empties the list on every way out, early returns included, so points from a
  // failed flush are not drawn later.
  struct Clear {
    CMVPointqv* p;
    ~Clear() { p->clearPoints(); }
  } clear{this};
  ID3D11Device* device = deviceOf(m_pM3D);
  ID3D11DeviceContext* context = contextOf(m_pM3D);
  if (m_points.empty() || !device || !context) return 0;
  constexpr int kPair = 1;  // position, normal and colour
  constexpr UINT kStride = 12 * sizeof(float);
  // Direct3D objects belong to the device that made them, so a change of device forces new ones.
  // The pointer is cleared first and set again only after both stages succeed, so a failure leads
  // to another try at the next flush.
  if (m_pShaderDevice != device || !m_pVtxShader || !m_pInputLayout || !m_pPxlShader) {
    m_pShaderDevice = nullptr;
    if (FAILED(vtxshade::createVtxShadLayout(device, context, kPair, 0, m_pVtxShader, m_pInputLayout)) ||
        FAILED(vtxshade::createPxlShad(device, context, kPair, 0, m_pPxlShader)))
      return 0;
    m_pShaderDevice = device;
  }
  // The vertices ordered by material, so that each material is one range of the buffer.
  std::vector<size_t> start(m_materials.size() + 1, 0);
  // A counting sort. For material indices 0, 1, 0 the counts, shifted by one slot, are {0, 2, 1},
  // and the running sums make them {0, 2, 3}: material m occupies start[m] up to, but not
  // including, start[m + 1].
  for (const Gathered& g : m_points) ++start[g.material + 1];
  for (size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
  // The last sum is the number of points, and the limit keeps the byte size within a UINT: at 48
  // bytes each, at most 89478485 points.
  if (start.back() > std::numeric_limits<UINT>::max() / kStride) return 0;
  std::vector<float> vertices(m_points.size() * 12);
  // One write cursor per material, without the final total. In the example the three points go to
  // slots 0, 2 and 1, so points of one material keep their order.
  std::vector<size_t> next(start.begin(), start.end() - 1);
  for (const Gathered& g : m_points) std::memcpy(&vertices[12 * next[g.material]++], g.vertex, sizeof g.vertex);
  if (FAILED(vtxshade::createBuffer(device, UINT(m_points.size()) * kStride, D3D11_BIND_VERTEX_BUFFER, vertices.data(),
                                    m_pVtxBuf)))
    return 0;

  CM3Dqv& e = *m_pM3D;
  if (e.m_worldViewProj.m_pCBWorldViewProj)
    e.m_worldViewProj.updateCnstBuf4Wvp(0, nullptr, nullptr, nullptr, 1);
  else
    e.m_worldViewProj.makeCnstBuf4Wvp(0, nullptr, nullptr, nullptr, 1);
  e.m_light.constBufPxlShadRendSet();
  // The colours come from the materials; the engine's colour sources come back afterwards.
  const CB4COLORSRC_OUTMERGE sources = e.m_outputMerg.m_colorSrc;
  const int modes[2] = {e.m_outputMerg.m_nVtxColor1SrcMode, e.m_outputMerg.m_nVtxColor2SrcMode};
  e.m_outputMerg.setMat2disableVtxColor(1);
  context->VSSetShader(m_pVtxShader.Get(), nullptr, 0);
  context->IASetInputLayout(m_pInputLayout.Get());
  context->PSSetShader(m_pPxlShader.Get(), nullptr, 0);
  vtxshade::setVtxBuf(context, m_pVtxBuf.Get(), kStride);
  context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_POINTLIST);
  // Each range in its material; the engine's own material comes back afterwards.
  const MeMaterial4CB current = e.m_material.m_mat;
  // The material's constant buffer must exist before the loop updates it for each range.
  if (!e.m_material.m_pConstBuf) e.materialShadeMake(0);
  for (size_t m = 0; m < m_materials.size(); ++m) {
    if (start[m + 1] == start[m]) continue;
    e.m_material.m_mat = m_materials[m];
    e.materialShadeUpdate(0, 1);
    // The example gives Draw(2, 0) for material 0 and Draw(1, 2) for material 1.
    context->Draw(UINT(start[m + 1] - start[m]), UINT(start[m]));
  }
  // Restoring the member alone would leave the last range's material in the constant buffer, so it
  // is uploaded again; the colour sources below get the same treatment. Shaders, layout, vertex
  // buffer and point topology stay bound, so the next drawing must set its own.
  e.m_material.m_mat = current;
  e.materialShadeUpdate(0, 1);
  e.m_outputMerg.m_colorSrc = sources;
  e.m_outputMerg.m_nVtxColor1SrcMode = modes[0];
  e.m_outputMerg.m_nVtxColor2SrcMode = modes[1];
  e.m_outputMerg.cbOsColorSrcShadUpdate(1);
  return 1;
}
