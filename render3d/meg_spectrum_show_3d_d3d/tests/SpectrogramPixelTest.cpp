// The spectrogram surface drawn by the engine on EGL, seen from above through an orthographic
// camera with every light off, the vertex colour as the emissive colour: its pixels against
// the barycentric colours a NumPy script predicts (scripts/spectrogram_pixel_goldens.py).
#include "render3d/meg_spectrum_show_3d_d3d/MEGSpctm3DRnd.h"

#include "render3d/d3d_11/MDXdefine.h"
#include "render3d/d3d_11/tests/EngineOnProvider.h"
#include "render3d/meg_spectrum_show_3d_d3d/OneSpctm3DVtx.h"
#include "render3d/meg_spectrum_show_3d_d3d/tests/SpectrumFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

#include "render3d/meg_spectrum_show_3d_d3d/tests/data/SpectrogramPixels.inc"

class SpectrogramPixels : public enginetest::EngineOnProvider {
 protected:
  void SetUp() override {
    EngineOnProvider::SetUp();
    if (IsSkipped()) return;
    window.DestroyWindow();
    enginetest::makeWindow(window, kGoldenW, kGoldenH);
  }
};

TEST_P(SpectrogramPixels, StripsLandOnThePredictedPixels) {
  init();
  CM3Dqv& e = *engine;
  // Values k / 256 with the colour range 0..1 and 256 colours select table entry k exactly.
  spctmtest::SpectrumData d(kGoldenT, kGoldenF, [](INT64 t, INT64 f) {
    const size_t i = size_t(t * kGoldenF + f);
    return kGoldenSign[i] * kGoldenIndex[i] / 256.0;
  });
  CMEGSpctm3DRndqv r;
  ASSERT_EQ(r.setDrawMEGData(&d.list), 1);
  r.m_nScaleSize = 256;
  r.m_dTimeScale = 1.0;
  r.m_dFreqScale = 1.0;
  r.m_nLevel = 0;
  COneSpctm3DVtx vtx;
  vtx.m_pM3D = &e;
  ASSERT_EQ(r.drawOneSpctmColumnStd(&vtx, CRect(), 0, 0), 1);
  CMVBqv& surface = vtx.m_combined;
  ASSERT_GT(surface.m_nVtxUsed, 0);

  // World x and z become the screen axes, the height the depth.
  e.camera().setViewMatrix({1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1});
  e.camera().setProjMatrix({1 / kGoldenSX, 0, 0, 0, 0, 1 / kGoldenSY, 0, 0, 0, 0, 0.01f, 0, 0, 0, 0.5f, 1});
  e.m_iCullMode = D3D11_CULL_NONE;
  for (auto& l : e.m_light.m_light.meLit) l.bOnOff = 0;
  e.m_light.m_light.globalAmbient = {0, 0, 0, 0};
  e.m_light.m_light.shadeType = 0;
  e.setClearColor255(0, 0, 0);
  ASSERT_EQ(e.rendB(), 0);
  ASSERT_EQ(e.m_light.constBufPxlShadMake(), S_OK);
  e.m_light.constBufPxlShadRendSet();
  ASSERT_EQ(e.materialShadeMake(1), 0);
  e.m_outputMerg.setVertexColor1SrcMode(3, 1);  // the emissive colour from the vertex

  // The joined strips in one triangle-strip draw.
  surface.m_pM3D = &e;
  ASSERT_EQ(surface.makeContent(), 0);
  ASSERT_TRUE(surface.m_pVtxBuf);
  ID3D11DeviceContext* c = e.m_pImmediateContext.Get();
  c->VSSetShader(surface.m_pVtxShader.Get(), nullptr, 0);
  c->PSSetShader(surface.m_pPxlShader.Get(), nullptr, 0);
  c->IASetInputLayout(surface.m_pInputLayout.Get());
  vtxshade::setVtxBuf(c, surface.m_pVtxBuf.Get(), UINT(surface.m_nStride));
  c->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP);
  c->Draw(UINT(surface.m_nVtxUsed), 0);

  const auto p = enginetest::pixels(e.m_pd3dDevice.Get(), c, e.m_pBackBuffer.Get());
  ASSERT_EQ(p.size(), size_t(kGoldenW * kGoldenH));
  const ContourRamps tables = r.ramps();
  int mismatches = 0;
  for (const GoldenPixel& g : kGoldenPixels) {
    double expected[3] = {0, 0, 0};
    if (g.t[0] >= 0)
      for (int v = 0; v < 3; ++v) {
        const size_t i = size_t(g.t[v] * kGoldenF + g.f[v]);
        const DWORD entry = (kGoldenSign[i] < 0 ? tables.negative : tables.positive)[kGoldenIndex[i]];
        for (int ch = 0; ch < 3; ++ch) expected[ch] += g.w[v] * double((entry >> (8 * ch)) & 0xFF);
      }
    // The read-back rows run bottom-up.
    const uint32_t px = p[size_t((kGoldenH - 1 - g.row) * kGoldenW + g.col)];
    for (int ch = 0; ch < 3; ++ch) {
      const int got = int((px >> (8 * ch)) & 0xFF);
      if (std::abs(got - expected[ch]) > 2.0 && ++mismatches <= 10)
        ADD_FAILURE() << "pixel " << g.col << "," << g.row << " channel " << ch << ": " << got << " expected "
                      << expected[ch];
    }
  }
  EXPECT_EQ(mismatches, 0);
}

INSTANTIATE_TEST_SUITE_P(Profiles, SpectrogramPixels,
                         ::testing::Values(d3d11gl::GLProfile::Core, d3d11gl::GLProfile::Compatibility),
                         d3d11gltest::profileName);

}  // namespace
