// The one-channel surface drawn by the engine on EGL, seen from above through an orthographic
// camera with every light off and the vertex colour as the emissive colour: the strips cover
// exactly the cells each view fills, in the colours of their values.
#include "render3d/meg_spectrum_show_3d_cc_d3d/MEGSpctmCxC3DRnd.h"

#include "render3d/d3d_11/MDXdefine.h"
#include "render3d/d3d_11/tests/EngineOnProvider.h"
#include "render3d/meg_spectrum_show_3d_cc_d3d/OneSpctmCxC3DVtx.h"
#include "render3d/meg_spectrum_show_3d_cc_d3d/tests/CxcFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

constexpr int kW = 64, kH = 48;
constexpr float kSX = 5, kSY = 4;  // world half-widths seen along x (time) and z (frequency)

// 9 time points by 7 frequencies: 0.5 up to time 3, -0.75 from time 5, 0 at time 4.
double stepValue(INT64, INT64, INT64 t, INT64) { return t <= 3 ? 0.5 : (t >= 5 ? -0.75 : 0.0); }

class CxcSurfacePixels : public enginetest::EngineOnProvider {
 protected:
  void SetUp() override {
    EngineOnProvider::SetUp();
    if (IsSkipped()) return;
    window.DestroyWindow();
    enginetest::makeWindow(window, kW, kH);
  }

  // Draws every filled strip and reads the picture back.
  std::vector<uint32_t> draw(COneSpctmCxC3DVtx& vtx) {
    CM3Dqv& e = *engine;
    // World x and z become the screen axes, the height the depth.
    e.camera().setViewMatrix({1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1});
    e.camera().setProjMatrix({1 / kSX, 0, 0, 0, 0, 1 / kSY, 0, 0, 0, 0, 0.01f, 0, 0, 0, 0.5f, 1});
    e.m_iCullMode = D3D11_CULL_NONE;
    for (auto& l : e.m_light.m_light.meLit) l.bOnOff = 0;
    e.m_light.m_light.globalAmbient = {0, 0, 0, 0};
    e.m_light.m_light.shadeType = 0;
    e.setClearColor255(0, 0, 0);
    EXPECT_EQ(e.rendB(), 0);
    EXPECT_EQ(e.m_light.constBufPxlShadMake(), S_OK);
    e.m_light.constBufPxlShadRendSet();
    EXPECT_EQ(e.materialShadeMake(1), 0);
    e.m_outputMerg.setVertexColor1SrcMode(3, 1);  // the emissive colour from the vertex
    ID3D11DeviceContext* c = e.m_pImmediateContext.Get();
    for (int64_t s = 0; s < vtx.m_stripCount; ++s) {
      CMVBqv& strip = vtx.m_pStrips[s];
      if (strip.m_nVtxUsed < 3) continue;
      strip.m_pM3D = &e;
      EXPECT_EQ(strip.makeContent(), 0);
      if (!strip.m_pVtxBuf) continue;
      c->VSSetShader(strip.m_pVtxShader.Get(), nullptr, 0);
      c->PSSetShader(strip.m_pPxlShader.Get(), nullptr, 0);
      c->IASetInputLayout(strip.m_pInputLayout.Get());
      vtxshade::setVtxBuf(c, strip.m_pVtxBuf.Get(), UINT(strip.m_nStride));
      c->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP);
      c->Draw(UINT(strip.m_nVtxUsed), 0);
    }
    return enginetest::pixels(e.m_pd3dDevice.Get(), c, e.m_pBackBuffer.Get());
  }
};

// The pixel of world point (x, z); the read-back rows run bottom-up.
uint32_t pixelAt(const std::vector<uint32_t>& p, float x, float z) {
  const int col = int((x / kSX + 1) / 2 * kW), row = int((1 - z / kSY) / 2 * kH);
  return p[size_t((kH - 1 - row) * kW + col)];
}

void expectPixel(uint32_t px, DWORD entry, const char* where) {
  for (int ch = 0; ch < 3; ++ch)
    EXPECT_LE(std::abs(int((px >> (8 * ch)) & 0xFF) - int((entry >> (8 * ch)) & 0xFF)), 2)
        << where << " channel " << ch << ": " << std::hex << px << " expected " << entry;
}

TEST_P(CxcSurfacePixels, StripsCoverTheCellsOfEachViewInTheirColours) {
  init();
  cxc3dtest::CxcData d(1, 1, 9, 7, stepValue);
  CMEGSpctmCxC3DRndqv r;
  ASSERT_EQ(r.setDrawMEGData(&d.list), 1);
  r.m_nScaleSize = 256;
  r.m_dTimeScale = 1;
  r.m_dFreqScale = 1;
  r.m_nLevel = 0;
  const ContourRamps t = r.ramps();
  // Two-sided: rows 0 .. 7 at x = -4 .. 3, strips 0 .. 5 from z = -3 to 3. One-sided: rows
  // 1 .. 7 at x = -4 .. 2, strips 1 .. 5 from z = -3 to 2.
  struct Spot {
    float x, z;
    DWORD twoSided, oneSided;
    const char* where;
  } spots[] = {
      {-2.5f, 0.3f, t.positive[128], t.single[128], "value 0.5"},
      {1.5f, -1.6f, t.negative[192], t.single[192], "value -0.75"},
      {2.3f, -1.6f, t.negative[192], 0, "last two-sided row"},
      {-2.5f, 2.5f, t.positive[128], 0, "last two-sided strip"},
      {2.6f, 2.5f, t.negative[192], 0, "last row and strip"},
      {4.5f, 0.3f, 0, 0, "past the last row"},
      {-2.5f, 3.5f, 0, 0, "past the last strip"},
      {-4.6f, 0.3f, 0, 0, "before the first row"},
  };
  for (int polarity : {1, 0}) {
    SCOPED_TRACE(polarity ? "two-sided" : "one-sided");
    r.m_nPolarity = polarity;
    COneSpctmCxC3DVtx vtx;
    vtx.m_pM3D = engine.get();
    ASSERT_EQ(r.drawOneSpctmColumnStd(&vtx, CRect(), 0, 0), 1);
    const auto p = draw(vtx);
    ASSERT_EQ(p.size(), size_t(kW * kH));
    for (const Spot& s : spots) expectPixel(pixelAt(p, s.x, s.z), polarity ? s.twoSided : s.oneSided, s.where);
  }
}

INSTANTIATE_TEST_SUITE_P(Profiles, CxcSurfacePixels,
                         ::testing::Values(d3d11gl::GLProfile::Core, d3d11gl::GLProfile::Compatibility),
                         d3d11gltest::profileName);

}  // namespace
