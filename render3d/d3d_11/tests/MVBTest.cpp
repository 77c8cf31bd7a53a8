// The vertex-buffer renderer: the CPU block (sizes, reuse, failures), copies, and the first
// draw and the empty buffer on an engine of an EGL context.
#include "render3d/d3d_11/MVB.h"
#include "render3d/d3d_11/D3dErrMsg.h"
#include "render3d/d3d_11/DlgVtxBufSetup.h"

#include "afxui/Wnd.h"
#include "render3d/d3d_11/MDXdefine.h"
#include "render3d/d3d_11/tests/CountedBuffer.h"
#include "render3d/d3d_11/tests/EngineOnProvider.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>

namespace {

const CString kNoBlock("Makin buffer error!?");
const CString kNoVtxBuf("No memory for creating vertex buffer");

TEST(CMVB, InitialValues) {
  CMVBqv vb;
  EXPECT_EQ(vb.m_nVtxType, 1);
  EXPECT_EQ(vb.m_nStride, 0);
  EXPECT_EQ(vb.m_nVtxPerCell, 4);
  EXPECT_EQ(vb.getBufPtr(), nullptr);
  EXPECT_EQ(vb.getBufSize(), 0);
  EXPECT_EQ(vb.m_pM3D, nullptr);
  EXPECT_FALSE(vb.m_pDlgVtxBufSetup);
  CMVPointqv p;
  EXPECT_EQ(p.m_fPointSize, 3.0f);
  EXPECT_EQ(p.m_nReserved3, 1);
}

TEST(CMVB, BlockSizesByTypeAndCount) {
  struct Case {
    int type;
    int64_t count;
    bool grid;  // the count is of cells
    int result, stride;
    int64_t bytes, vertices;
  };
  const Case cases[] = {
      {0, 3, false, 1, 32, 96, 3},
      {1, 3, false, 1, 48, 144, 3},
      {2, 3, false, 1, 48, 144, 3},
      {3, 3, false, 1, 64, 192, 3},
      {1, 10, true, 1, 48, 1920, 40},
      {4, 3, false, 0, 0, 0, 0},  // types 4 and 5 have no stride here
      {5, 3, true, 0, 0, 0, 0},
      {-1, 3, false, 0, 0, 0, 0},
      {1, 0, false, 0, 0, 0, 0},
      {1, -5, false, 0, 0, 0, 0},
      {1, 0, true, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " count " << c.count << (c.grid ? " cells" : ""));
    testsupport::MessageBoxRecorder messages;
    CMVB vb;
    vb.m_nVtxType = c.type;
    EXPECT_EQ(c.grid ? vb.initBuf4triangGrd(c.count) : vb.initBuf4triangVtx(c.count), c.result);
    EXPECT_EQ(vb.getBufSize(), c.bytes);
    EXPECT_EQ(vb.m_nVtxCount, c.vertices);
    EXPECT_EQ(vb.m_nVtxUsed, 0);
    if (c.result) {
      EXPECT_EQ(vb.m_nStride, c.stride);
      EXPECT_EQ(vb.getMVBStride(), c.stride);
      const auto* bytes = static_cast<const unsigned char*>(vb.getBufPtr());
      ASSERT_NE(bytes, nullptr);
      for (int64_t i = 0; i < c.bytes; ++i) ASSERT_EQ(bytes[i], 0) << "zero-filled at " << i;
    } else {
      EXPECT_EQ(vb.getBufPtr(), nullptr);
    }
    EXPECT_EQ(messages.count(), 0u);
  }
}

TEST(CMVB, SameCountKeepsTheBlockAndItsContents) {
  CMVB vb;
  ASSERT_EQ(vb.initBuf4triangVtx(6), 1);
  void* first = vb.getBufPtr();
  static_cast<unsigned char*>(first)[5] = 0xAB;
  vb.m_nVtxUsed = 6;
  EXPECT_EQ(vb.initBuf4triangVtx(6), 1);
  EXPECT_EQ(vb.getBufPtr(), first);
  EXPECT_EQ(static_cast<unsigned char*>(vb.getBufPtr())[5], 0xAB);
  EXPECT_EQ(vb.m_nVtxUsed, 6);

  // Another count: a new zero-filled block, nothing in use.
  EXPECT_EQ(vb.initBuf4triangVtx(7), 1);
  int64_t size = 0;
  auto* bytes = static_cast<unsigned char*>(vb.getBuf4vtxData(size));
  EXPECT_EQ(size, 7 * 48);
  EXPECT_EQ(bytes[5], 0);
  EXPECT_EQ(vb.m_nVtxUsed, 0);
  EXPECT_EQ(vb.m_nVtxCount, 7);

  CountedBuffer buffer;
  vb.m_pVtxBuf = &buffer;
  EXPECT_EQ(vb.releaseMVB(), 1);
  EXPECT_EQ(vb.getBufPtr(), nullptr);
  EXPECT_EQ(vb.getBufSize(), 0);
  EXPECT_EQ(vb.m_nVtxCount, 0);
  EXPECT_EQ(vb.m_pVtxBuf.Get(), &buffer) << "the Direct3D objects are kept";
  vb.m_pVtxBuf = nullptr;
}

// A block that cannot be had, also one whose size does not fit in 64 bits, is reported, and
// the object holds no block afterwards.
TEST(CMVB, BlockThatCannotBeHadIsReported) {
  const int64_t huge[] = {int64_t(1) << 56, std::numeric_limits<int64_t>::max()};
  for (int64_t count : huge) {
    SCOPED_TRACE(count);
    testsupport::MessageBoxRecorder messages;
    CMVB vb;
    ASSERT_EQ(vb.initBuf4triangVtx(4), 1);
    EXPECT_EQ(vb.initBuf4triangVtx(count), 0);
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last(), kNoBlock);
    EXPECT_EQ(vb.getBufPtr(), nullptr);
    EXPECT_EQ(vb.getBufSize(), 0);
    EXPECT_EQ(vb.m_nVtxCount, 0);
  }
  testsupport::MessageBoxRecorder messages;
  CMVB vb;
  EXPECT_EQ(vb.initBuf4triangGrd(std::numeric_limits<int64_t>::max() / 2), 0);
  EXPECT_EQ(messages.last(), kNoBlock);
}

// A copy whose block cannot be had is reported and holds no vertices; the source keeps its own.
TEST(CMVBqv, CopyWhoseBlockCannotBeHadIsReported) {
  CMVBqv a;
  ASSERT_EQ(a.initBuf4triangVtx(3), 1);
  a.m_nVtxUsed = 3;
  void* const block = a.m_pBuf;
  const int64_t bytes = a.m_nBufSize;
  a.m_nBufSize = int64_t(1) << 56;  // a block no allocation can copy
  {
    testsupport::MessageBoxRecorder messages;
    CMVBqv b(a);
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last(), kNoBlock);
    EXPECT_EQ(b.getBufPtr(), nullptr);
    EXPECT_EQ(b.getBufSize(), 0);
    EXPECT_EQ(b.m_nVtxCount, 0);
    EXPECT_EQ(b.m_nVtxUsed, 0);
    CMVBqv c;
    ASSERT_EQ(c.initBuf4triangVtx(2), 1);
    c = a;
    ASSERT_EQ(messages.count(), 2u);
    EXPECT_EQ(messages.last(), kNoBlock);
    EXPECT_EQ(c.getBufPtr(), nullptr);
    EXPECT_EQ(c.m_nVtxUsed, 0);
  }
  EXPECT_EQ(a.m_pBuf, block);
  a.m_nBufSize = bytes;
}

// Copies own their block and share the Direct3D objects; the dialog is never copied.
TEST(CMVBqv, CopiesOwnTheirBlockAndShareTheBuffers) {
  int released = 0;
  CountedBuffer buffer(&released);
  CMVBqv a;
  ASSERT_EQ(a.initBuf4triangVtx(3), 1);
  static_cast<float*>(a.getBufPtr())[0] = 7.5f;
  a.m_nVtxUsed = 2;
  a.m_pVtxBuf = &buffer;
  a.m_pDlgVtxBufSetup = std::make_unique<CDlgVtxBufSetup>();

  CMVBqv b(a);
  EXPECT_NE(b.getBufPtr(), a.getBufPtr());
  EXPECT_EQ(b.getBufSize(), a.getBufSize());
  EXPECT_EQ(std::memcmp(b.getBufPtr(), a.getBufPtr(), size_t(a.getBufSize())), 0);
  EXPECT_EQ(b.m_nVtxUsed, 2);
  EXPECT_EQ(b.m_nStride, 48);
  EXPECT_EQ(b.m_pVtxBuf.Get(), &buffer);
  EXPECT_EQ(buffer.m_refs, 2u);
  EXPECT_FALSE(b.m_pDlgVtxBufSetup);

  a.releaseMVB();
  EXPECT_EQ(static_cast<float*>(b.getBufPtr())[0], 7.5f);

  CMVBqv c;
  c.m_pDlgVtxBufSetup = std::make_unique<CDlgVtxBufSetup>();
  CDlgVtxBufSetup* own = c.m_pDlgVtxBufSetup.get();
  c = b;
  EXPECT_EQ(c.m_pDlgVtxBufSetup.get(), own) << "an assigned object keeps its own dialog";
  EXPECT_NE(c.getBufPtr(), b.getBufPtr());
  EXPECT_EQ(static_cast<float*>(c.getBufPtr())[0], 7.5f);
  EXPECT_EQ(buffer.m_refs, 3u);
  // The dialog shows this buffer.
  EXPECT_EQ(c.showDlgVtxBufSetup(nullptr), 1);
  EXPECT_EQ(own->m_pVB, &c);
  EXPECT_TRUE(own->GetSafeHwnd());

  a.m_pVtxBuf = nullptr;
  b.m_pVtxBuf = nullptr;
  c.m_pVtxBuf = nullptr;
  EXPECT_EQ(released, 1);
}

TEST(CMVBqv, WithoutAnEngineNothingIsMadeOrDrawn) {
  testsupport::MessageBoxRecorder messages;
  CMVBqv vb;
  EXPECT_EQ(vb.updateCnstBuf4Wvp(1), 1);
  EXPECT_EQ(vb.makeCnstBuf4Wvp(1), 1);
  EXPECT_EQ(vb.createVtxShadLayout(1), E_POINTER);
  EXPECT_EQ(vb.rend(), 0);
  EXPECT_FALSE(vb.m_pVtxShader);
}

TEST(CMVPointqv, AssignmentTakesTheValuesNotTheBuffer) {
  int released = 0;
  CountedBuffer buffer(&released);
  CMVPointqv a;
  a.m_fPointSize = 6.0f;
  a.m_nReserved64b = 9;
  a.m_pVtxBuf = &buffer;
  CMVPointqv b;
  b = a;
  EXPECT_EQ(b.m_fPointSize, 6.0f);
  EXPECT_EQ(b.m_nReserved64b, 9);
  EXPECT_FALSE(b.m_pVtxBuf);
  CMVPointqv c(a);
  EXPECT_FALSE(c.m_pVtxBuf);
  EXPECT_EQ(a.realeasVtxBuf(), 1);
  EXPECT_EQ(released, 1);
  EXPECT_EQ(a.point01(), 0);
}

class VtxBufDraw : public enginetest::EngineOnProvider {
 protected:
  // A frame begun on a black target, with the engine's light, material and colour sources
  // (material only) bound, as the views do before drawing a buffer.
  void beginFrame() {
    init();
    CM3Dqv& e = *engine;
    e.setClearColor255(0, 0, 0);
    ASSERT_EQ(e.rendB(), 0);
    e.m_light.constBufPxlShadRendSet();
    ASSERT_EQ(e.materialShadeMake(1), 0);
    e.m_outputMerg.setMat2disableVtxColor(1);
  }
  uint32_t centre() {
    const CM3Dqv& e = *engine;
    const auto p = enginetest::pixels(e.m_pd3dDevice.Get(), e.m_pImmediateContext.Get(), e.m_pBackBuffer.Get());
    EXPECT_EQ(p.size(), 64u * 48u);
    return p.empty() ? 0 : p[24 * 64 + 32];
  }
  static constexpr uint32_t kBlack = 0xFF000000u;
};

// The first rend of a fresh buffer makes everything and draws all 36 vertices in that call:
// the first eleven triangles have no area, only the last one covers the centre.
TEST_P(VtxBufDraw, FirstRendMakesEverythingAndDrawsEveryVertex) {
  beginFrame();
  CMVBqv vb;
  ASSERT_EQ(vb.initBuf4triangVtx(36), 1);
  auto* v = static_cast<D3DVTX_PNCd*>(vb.getBufPtr());
  const DirectX::XMFLOAT4 corners[3] = {{-300, -300, 0, 1}, {300, -300, 0, 1}, {0, 300, 0, 1}};
  for (int i = 0; i < 36; ++i) {
    v[i].position = i >= 33 ? corners[i - 33] : DirectX::XMFLOAT4{0, 0, 0, 1};
    v[i].normal = {0, 0, -1, 0};
    v[i].color = {1, 1, 1, 1};
  }
  vb.m_nVtxUsed = 36;
  vb.m_pM3D = engine.get();
  EXPECT_EQ(centre(), kBlack);

  EXPECT_EQ(vb.rend(), 0);
  EXPECT_TRUE(vb.m_pVtxShader);
  EXPECT_TRUE(vb.m_pInputLayout);
  EXPECT_TRUE(vb.m_pPxlShader);
  ASSERT_TRUE(vb.m_pVtxBuf);
  EXPECT_EQ(vb.m_vtxBufDesc.ByteWidth, 36u * 48u);
  EXPECT_EQ(vb.m_vtxBufDesc.BindFlags, UINT(D3D11_BIND_VERTEX_BUFFER));
  EXPECT_EQ(vb.m_vtxBufDesc.Usage, D3D11_USAGE_DEFAULT);
  EXPECT_EQ(vb.m_hr, S_OK);
  EXPECT_NE(centre(), kBlack);
  EXPECT_EQ(messages.count(), 0u);
}

// A buffer of vertex type 0 holds 32-byte vertices, the normal at byte 16 after a four-float
// position (as the polygoniser writes them). A flat surface facing a directional light, with
// a white diffuse material and no other colour, takes the light's diffuse brightness, lit per
// vertex and per pixel.
TEST_P(VtxBufDraw, ATypeZeroSurfaceFacingTheLightTakesTheLightsDiffuseBrightness) {
  for (int shadeType : {1, 2}) {
    SCOPED_TRACE(shadeType);
    CM3Dqv& e = *engine;
    MeLIGHT& l = e.m_light.m_light;
    for (MeLIGHT11& light : l.meLit) light.bOnOff = 0;
    l.globalAmbient = {0, 0, 0, 1};
    l.shadeType = shadeType;
    MeLIGHT11& sun = l.meLit[0];
    sun.Type = 0;
    sun.bOnOff = 1;
    sun.Direction = {0, 0, 1, 0};
    sun.Ambient = {0, 0, 0, 1};
    sun.Diffuse = {0.6f, 0.6f, 0.6f, 1};
    sun.Specular = {0, 0, 0, 1};
    MeMaterial4CB& m = e.m_material.m_mat;
    m.Emissive = {0, 0, 0, 1};
    m.Ambient = {0, 0, 0, 1};
    m.Diffuse = {1, 1, 1, 1};
    m.Specular = {0, 0, 0, 1};
    m.nColorEnhance = 0;
    if (shadeType == 1) {
      beginFrame();
    } else {
      ASSERT_EQ(e.rendB(), 0);
      e.m_light.constBufPxlShadRendSet();
      ASSERT_EQ(e.materialShadeMake(1), 0);
    }

    CMVBqv vb;
    vb.m_nVtxType = 0;
    ASSERT_EQ(vb.initBuf4triangVtx(6), 1);
    ASSERT_EQ(vb.getBufSize(), 6 * 32);
    auto* v = static_cast<float*>(vb.getBufPtr());
    const float corners[6][2] = {{-300, -300}, {300, -300}, {300, 300}, {-300, -300}, {300, 300}, {-300, 300}};
    for (int i = 0; i < 6; ++i) {
      const float vertex[8] = {corners[i][0], corners[i][1], 0, 1, 0, 0, -1, 0};  // facing the eye and the light
      std::memcpy(v + 8 * i, vertex, sizeof vertex);
    }
    vb.m_nVtxUsed = 6;
    vb.m_pM3D = engine.get();
    EXPECT_EQ(vb.rend(), 0);
    const uint32_t p = centre();
    for (int channel = 0; channel < 3; ++channel)
      EXPECT_NEAR(int((p >> (8 * channel)) & 0xFF), 153, 1) << "channel " << channel;  // 0.6 of 255
    e.rendE();
    EXPECT_EQ(messages.count(), 0u);
  }
}

// No vertices to draw ask for an empty buffer, which the device refuses; more vertices than the
// block holds are refused before the device reads past the block. Either is reported, and
// nothing is drawn.
TEST_P(VtxBufDraw, BufferThatCannotBeMadeIsReportedAndNothingDrawn) {
  beginFrame();
  for (int64_t used : {int64_t(0), int64_t(37)}) {
    SCOPED_TRACE(used);
    messages.clear();
    CMVBqv vb;
    ASSERT_EQ(vb.initBuf4triangVtx(36), 1);
    vb.m_nVtxUsed = used;
    vb.m_pM3D = engine.get();
    EXPECT_EQ(vb.makeContent(), 0);
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last(), kNoVtxBuf);
    EXPECT_FALSE(vb.m_pVtxBuf);
    EXPECT_EQ(vb.checkCreatSetVtxBuf(nullptr), 0);
    EXPECT_EQ(vb.rend(), 0);
    EXPECT_EQ(centre(), kBlack);
  }
}

// A stage the device will not compile reaches the user: the device's compiler message in the
// error file and the message box; a stage that compiles says nothing.
TEST_P(VtxBufDraw, AShaderTheDeviceRefusesIsReportedWithItsMessage) {
  beginFrame();
  ID3D11Device* device = engine->m_pd3dDevice.Get();
  ID3D11DeviceContext* context = engine->m_pImmediateContext.Get();
  const CString told("Error compiling shader.  Check shader-error.txt for message.");
  const auto written = [] {
    std::ifstream in(CD3dErrMsg::errorFilePath().toUtf8(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  messages.clear();
  ComPtr<ID3D11PixelShader> pixel;
  EXPECT_TRUE(FAILED(vtxshade::createPxlShad(device, context, 6, 0, pixel)));
  ASSERT_EQ(messages.count(), 1u);
  EXPECT_EQ(messages.last(), told);
  const std::string log = written();
  EXPECT_FALSE(log.empty());
  ComPtr<ID3D11VertexShader> vertex;
  ComPtr<ID3D11InputLayout> layout;
  EXPECT_TRUE(FAILED(vtxshade::createVtxShadLayout(device, context, -1, 0, vertex, layout)));
  ASSERT_EQ(messages.count(), 2u);
  EXPECT_EQ(written(), log);

  EXPECT_EQ(vtxshade::createPxlShad(device, context, 1, 0, pixel), S_OK);
  EXPECT_EQ(vtxshade::createVtxShadLayout(device, context, 1, 0, vertex, layout), S_OK);
  EXPECT_EQ(messages.count(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Profiles, VtxBufDraw,
                         ::testing::Values(d3d11gl::GLProfile::Core, d3d11gl::GLProfile::Compatibility),
                         d3d11gltest::profileName);

}  // namespace
