// The three model maps drawn on one engine (surfaceless EGL), lights off so that every sensor
// shows its value colour flat: the measured map b, the model map L q of the least-squares moment
// and the residual b - L q, each sensor's centre pixel against the colour ramp entry of its
// value within 1 LSB. The residual's colours carry its sign (red above, blue below). Each
// view's frame reaches its own window.
#include "source/meg_basic_modeling/MEGBasicModelingFace.h"

#include "d3d11gl/DXGI.h"
#include "d3d11gl/EglContextProvider.h"
#include "d3d11gl/tests/GlTestContext.h"
#include "dataset/megdata/MEGDataqv.h"
#include "render3d/d3d_11/M3Dqv.h"
#include "render3d/d3d_11/tests/EngineOnProvider.h"
#include "source/meg_basic_modeling/DlgMagneticModeling.h"
#include "source/meg_basic_modeling/tests/ModelingFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

using D = CDlgMagneticModeling;

namespace {

// The frames handed to the platform's window presenter: window and the BGRA pixel under the
// first sensor of the last frame of each window.
struct PresentedFrame {
  HWND window = nullptr;
  int width = 0, height = 0;
  std::vector<std::uint8_t> bgra;
};
std::vector<PresentedFrame> g_presented;
void recordFrame(HWND window, const void* bgra, int width, int height) {
  const auto* p = static_cast<const std::uint8_t*>(bgra);
  g_presented.push_back({window, width, height, std::vector<std::uint8_t>(p, p + size_t(width) * height * 4)});
}

// Sensors of the three records, far apart on the plane z = 0.
constexpr double kAt[3][3] = {{-120, 0, 0}, {0, 0, 0}, {120, 0, 0}};

// The ramp colour of an entry by its rule: black-red-yellow above, black-blue-cyan below.
void rampColour(int entry, bool positive, int out[3]) {
  const double low = entry / 256.0, high = (entry - 255) / 256.0;
  double c[3];
  if (positive) {
    c[0] = entry < 256 ? low : 1.0;
    c[1] = entry < 256 ? 0.0 : high;
    c[2] = 0.0;
  } else {
    c[0] = 0.0;
    c[1] = entry < 256 ? 0.0 : high;
    c[2] = entry < 256 ? low : 1.0;
  }
  for (int k = 0; k < 3; ++k) out[k] = int(std::lround(c[k] * 255));
}

class ModelMapPixels : public ::testing::TestWithParam<d3d11gl::GLProfile>, public modeltest::ScanFixture {
 protected:
  void SetUp() override {
    std::string reason;
    provider = d3d11gl::EglContextProvider::create(GetParam(), &reason);
    if (!provider) GTEST_SKIP() << "no OpenGL context: " << reason;
    d3d11gl::setCurrentProvider(provider.get());
    g_presented.clear();
    d3d11gl::setWindowPresenter(&recordFrame);
    CMDTrialqv* trial = data.data->getTrialqv(-1);
    for (int j = 0; j < modeltest::kRecords; ++j)
      trial->getChannel(modeltest::kChannelOf[j])->getMEGSensorqv()->setSnsPos(CMEGSensor::hwNone, 0, kAt[j][0], kAt[j][1], kAt[j][2]);
    // The voxel's cube out of sight.
    current().srcDipole.pos[1] = -5000;
    CDatasetDisplay d = data.data->getDisplaySettings();
    d.sensors.coilSize3D = 40;
    d.kept.afterSensorSwitches[0] = 1;  // colour by value
    d.kept.afterSensorSwitches[1] = 0;  // no direction arrows
    data.data->setDisplaySettings(d);
  }
  void TearDown() override {
    face.reset();
    d3d11gl::setWindowPresenter(nullptr);
    d3d11gl::setCurrentProvider(nullptr);
  }
  // The frame of a view after its paint: the pixel under each sensor centre.
  void expectSensorColours(CStaticModelDxQv& view, const double values[3], double step, bool standard) {
    ASSERT_EQ(view.paintView(), 1) << view.m_iViewNumber << " " << view.lastText.toUtf8();
    CM3Dqv& e = *view.m_pM3D;
    D3D11_TEXTURE2D_DESC desc;
    e.m_pBackBuffer->GetDesc(&desc);
    const std::vector<std::uint32_t> frame =
        enginetest::pixels(e.m_pd3dDevice.Get(), e.m_pImmediateContext.Get(), e.m_pBackBuffer.Get());
    ASSERT_EQ(frame.size(), size_t(desc.Width) * desc.Height);
    // The frame went to the view's own window, pixel for pixel.
    ASSERT_FALSE(g_presented.empty());
    const PresentedFrame& shown = g_presented.back();
    EXPECT_EQ(shown.window, view.GetSafeHwnd()) << "view " << view.m_iViewNumber;
    ASSERT_EQ(shown.width, int(desc.Width));
    ASSERT_EQ(shown.height, int(desc.Height));
    for (size_t i = 0; i < frame.size(); i += 97) {
      const std::uint32_t p = frame[i];
      const std::uint8_t* q = shown.bgra.data() + 4 * i;
      ASSERT_EQ(q[2] | (q[1] << 8) | (q[0] << 16), int(p & 0xFFFFFF)) << "pixel " << i << " of view " << view.m_iViewNumber;
    }
    const DirectX::XMMATRIX wvp = e.m_World * e.m_View * e.m_Projection;
    for (int j = 0; j < 3; ++j) {
      DirectX::XMFLOAT4 clip;
      DirectX::XMStoreFloat4(&clip, DirectX::XMVector4Transform(
                                        DirectX::XMVectorSet(float(kAt[j][0]), float(kAt[j][1]), float(kAt[j][2]), 1), wvp));
      const int col = int((clip.x / clip.w + 1) / 2 * desc.Width);
      const int row = int((clip.y / clip.w + 1) / 2 * desc.Height);
      ASSERT_TRUE(col >= 0 && col < int(desc.Width) && row >= 0 && row < int(desc.Height))
          << "sensor " << j << " outside the frame of view " << view.m_iViewNumber;
      const double v = values[j];
      // The standard scale from 0 (the magnitude), the threshold scale from thresholds 0.
      const int entry = int(std::fabs(v) / step);
      int want[3];
      rampColour(entry, standard ? v > 0 : v >= 0, want);
      const std::uint32_t p = frame[size_t(row) * desc.Width + size_t(col)];
      const int got[3] = {int(p & 0xFF), int((p >> 8) & 0xFF), int((p >> 16) & 0xFF)};
      for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(got[c], want[c], 1) << "view " << view.m_iViewNumber << " sensor " << j << " channel " << c;
    }
  }

  std::unique_ptr<d3d11gl::EglContextProvider> provider;
  std::unique_ptr<CMEGBasicModelingFaceqv> face = std::make_unique<CMEGBasicModelingFaceqv>();
};

TEST_P(ModelMapPixels, MeasuredModelAndResidualMapsColourEverySensorByItsValue) {
  ASSERT_EQ(face->showDlgSrcModeling(&scan), 1);
  CDlgMagneticModelingqv& w = *face->modelingDlg;
  w.runCommand(D::ID_VIEW_REFRESH);
  CM3Dqv* engine = w.measuredView.m_pM3D;
  ASSERT_NE(engine, nullptr) << (boxes.count() ? boxes.last().toUtf8() : "");
  // One engine for the three views.
  EXPECT_EQ(w.computedView.m_pM3D, engine);
  EXPECT_EQ(w.differenceView.m_pM3D, engine);
  EXPECT_EQ(w.computedView.computedSwapChain, 1);
  EXPECT_EQ(w.differenceView.differenceSwapChain, 2);
  engine->setClearColor255(0, 0, 0);
  engine->m_bShowXYZ = 0;
  for (MeLIGHT11& light : engine->m_light.m_light.meLit) light.bOnOff = 0;
  engine->m_light.setGlobalAmbient(0, 0, 0);
  for (CStaticModelDxQv* v : {&w.measuredView, &w.computedView, &w.differenceView}) v->m_iCoilShape = 0;  // cubes

  // b = (1, 2, 4) on the standard scale 0 .. 4.4 (set after Refresh, which fits it to the means).
  CSnsColourScale3D scale;
  ASSERT_TRUE(CStatD3DM01Basic::getColourScale3D(data.data, 0, scale));
  scale.stdMin = 0;
  scale.stdMax = 4.4;
  ASSERT_TRUE(CStatD3DM01Basic::setColourScale3D(data.data, 0, scale));
  const double b[3] = {1, 2, 4};
  expectSensorColours(w.measuredView, b, 4.4 / 510, true);

  // L q = (4/3, 7/3, 11/3) on the threshold scale 0, 4.4 / 510 per entry.
  w.computedView.computedViewMax = w.computedView.computedViewMin = 0;
  w.computedView.computedRatioP = w.computedView.computedRatioN = 4.4 / 510;
  const double lq[3] = {4.0 / 3, 7.0 / 3, 11.0 / 3};
  expectSensorColours(w.computedView, lq, 4.4 / 510, false);

  // b - L q = (-1/3, -1/3, 1/3): blue, blue, red.
  w.differenceView.differenceViewMax = w.differenceView.differenceViewMin = 0;
  w.differenceView.differenceRatioP = w.differenceView.differenceRatioN = 1.1 / 510;
  const double r[3] = {-1.0 / 3, -1.0 / 3, 1.0 / 3};
  expectSensorColours(w.differenceView, r, 1.1 / 510, false);
  EXPECT_NEAR(w.differenceView.goodnessOfFit, 62.0 / 63, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Profiles, ModelMapPixels, ::testing::Values(d3d11gl::GLProfile::Core, d3d11gl::GLProfile::Compatibility),
                         d3d11gltest::profileName);

}  // namespace
