// The hull surface drawn by the control on EGL with the lights off and the vertex colours as the
// emissive colour: inside the triangles, away from their edges, every pixel is the
// perspective-correct blend of the three vertex colours within 2 LSB.
#include "d3d11gl/EglContextProvider.h"
#include "d3d11gl/tests/GlTestContext.h"
#include "dxmath/DirectXMath.h"
#include "render3d/d3d_11/M3Dqv.h"
#include "render3d/d3d_11/MVB.h"
#include "render3d/d3d_11/tests/EngineOnProvider.h"
#include "render3d/meg_sensor_source_3d_d3d/StatD3DMqv.h"
#include "render3d/meg_sensor_source_3d_d3d/tests/SensorDataset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 64, kHeight = 48;

// Four sensors on a plane tilted away from the eye (depth 100 to 400 along the view), with
// values that the standard scale 0..100 colours red, yellow, cyan and blue.
struct Sensor {
  double x, y, z, value;
};
constexpr Sensor kSensors[] = {
    {-150, -110, -100, 40}, {150, -110, -100, 90}, {150, 110, 200, -70}, {-150, 110, 200, -20}};

class SensorHullPixels : public enginetest::EngineOnProvider {
 protected:
  void SetUp() override {
    enginetest::EngineOnProvider::SetUp();
    if (IsSkipped()) return;
    engine.reset();
    window.ShowWindow(SW_SHOW);
    data = new CMEGDataqv;
    ASSERT_EQ(data->initMEGData(1, 4, 4), 1);
    CMDTrialqv* trial = data->getMDTrial(0);
    for (int i = 0; i < 4; ++i) {
      names[size_t(i)] = "S" + std::to_string(i);
      CMDChannelqv* channel = trial->getChannel(i);
      channel->setChannelName(CString(names[size_t(i)].c_str()), false);
      sensortest::giveSquid(*channel, {names[size_t(i)].c_str(), 100, kSensors[i].x, kSensors[i].y, kSensors[i].z});
    }
    ASSERT_EQ(data->checkInitChnlParam(trial), 1);
    for (int i = 0; i < 4; ++i) std::fill_n(trial->getChannel(i)->getDataWave(), 4, kSensors[i].value);
    ASSERT_EQ(data->setSelect(0, 3), 1);
    list.addNewData(data);
    list.setCurrentSession(0);
    CSnsColourScale3D scale;
    scale.stdMin = 0;
    scale.stdMax = 100;
    ASSERT_TRUE(CStatD3DM01Basic::setColourScale3D(data, 0, scale));

    control = std::make_unique<CStatD3DMqv>();
    ASSERT_TRUE(control->Create(CString("").GetString(), WS_CHILD | WS_VISIBLE, CRect(0, 0, kWidth, kHeight), &window,
                                1000));
    ASSERT_EQ(control->snsSrc3Dinit(&window), 1) << (messages.count() ? messages.last().toUtf8() : "");
    control->setCbfGetMEGData(&list);
  }
  void TearDown() override {
    control.reset();
    enginetest::EngineOnProvider::TearDown();
  }

  std::array<std::string, 4> names;
  CArrayMEDataSetqv list;
  CMEGDataqv* data = nullptr;  // owned by the list
  std::unique_ptr<CStatD3DMqv> control;
};

TEST_P(SensorHullPixels, InteriorsAreThePerspectiveCorrectBlendOfTheVertexColours) {
  CM3Dqv& e = *control->m_pM3D;
  e.setClearColor255(0, 0, 0);
  e.m_bShowXYZ = 0;
  for (MeLIGHT11& light : e.m_light.m_light.meLit) light.bOnOff = 0;
  e.m_light.setGlobalAmbient(0, 0, 0);
  control->m_iShowSurface = 1;
  control->m_iColorSurface = 1;
  control->m_iVtxColorMode = 3;  // the vertex colour is the emissive colour
  ASSERT_EQ(e.rendB(), 0);
  ASSERT_EQ(control->cnvxHullMegDraw(data), 1);
  e.rendE();
  const std::vector<std::uint32_t> frame =
      enginetest::pixels(e.m_pd3dDevice.Get(), e.m_pImmediateContext.Get(), e.m_pBackBuffer.Get());
  ASSERT_EQ(frame.size(), size_t(kWidth) * kHeight);

  CMVBqv* buf = control->m_cnvxHullMeg.m_pVtxBuf;
  ASSERT_NE(buf, nullptr);
  ASSERT_EQ(buf->m_nVtxUsed, 6);  // the flat layout's two triangles
  const DirectX::XMMATRIX wvp = e.m_World * e.m_View * e.m_Projection;
  const auto* v = static_cast<const float*>(buf->getBufPtr());
  int checked = 0;
  for (int t = 0; t < 2; ++t) {
    double sx[3], sy[3], w[3];
    const float* colour[3];
    for (int k = 0; k < 3; ++k) {
      const float* vk = v + 12 * (3 * t + k);
      DirectX::XMFLOAT4 clip;
      DirectX::XMStoreFloat4(&clip, DirectX::XMVector4Transform(DirectX::XMVectorSet(vk[0], vk[1], vk[2], 1), wvp));
      w[k] = clip.w;
      sx[k] = (clip.x / clip.w + 1) / 2 * kWidth;   // pixels from the left
      sy[k] = (clip.y / clip.w + 1) / 2 * kHeight;  // rows from the bottom, as read back
      colour[k] = vk + 8;
    }
    const double area = (sx[1] - sx[0]) * (sy[2] - sy[0]) - (sy[1] - sy[0]) * (sx[2] - sx[0]);
    ASSERT_GT(std::fabs(area), 50.0) << "the triangle covers too few pixels to tell";
    for (int row = 0; row < kHeight; ++row) {
      for (int col = 0; col < kWidth; ++col) {
        const double px = col + 0.5, py = row + 0.5;
        double l[3];
        bool inside = true;
        for (int k = 0; k < 3; ++k) {
          const int a = (k + 1) % 3, b = (k + 2) % 3;
          const double edge = std::hypot(sx[b] - sx[a], sy[b] - sy[a]);
          const double s = ((sx[b] - sx[a]) * (py - sy[a]) - (sy[b] - sy[a]) * (px - sx[a])) / area;
          l[k] = s * std::fabs(area) / area;
          // Two pixels clear of every edge.
          inside = inside && s * std::fabs(area) / edge > 2.0;
        }
        if (!inside) continue;
        double sum = 0, blend[3] = {0, 0, 0};
        for (int k = 0; k < 3; ++k) sum += l[k] / w[k];
        for (int k = 0; k < 3; ++k)
          for (int c = 0; c < 3; ++c) blend[c] += l[k] / w[k] / sum * colour[k][c];
        const std::uint32_t p = frame[size_t(row) * kWidth + size_t(col)];
        const int got[3] = {int(p & 0xFF), int((p >> 8) & 0xFF), int((p >> 16) & 0xFF)};
        for (int c = 0; c < 3; ++c)
          ASSERT_NEAR(got[c], std::lround(blend[c] * 255), 2) << "pixel " << col << ", " << row << " channel " << c;
        ++checked;
      }
    }
  }
  EXPECT_GT(checked, 200);
  // The colours differ enough that an affine (not perspective-correct) blend would show.
  EXPECT_NE(v[8], v[12 + 8]);
  // Nothing is drawn outside the surface: the corners stay black.
  for (size_t i : {size_t(0), size_t(kWidth - 1), frame.size() - 1, frame.size() - kWidth})
    EXPECT_EQ(frame[i] & 0xFFFFFFu, 0u);
}

INSTANTIATE_TEST_SUITE_P(Profiles, SensorHullPixels,
                         ::testing::Values(d3d11gl::GLProfile::Core, d3d11gl::GLProfile::Compatibility),
                         d3d11gltest::profileName);

}  // namespace
