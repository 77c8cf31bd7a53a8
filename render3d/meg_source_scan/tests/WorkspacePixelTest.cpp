// The workspace's 3D view painted on EGL inside the opened workspace, every light off: the sensor
// lands at the projection of its coil in the view's frame, and a sensor on the subject's left
// (CTF +y) shows on the right half, as the eye in front of the face sees it.
#include "render3d/meg_source_scan/DlgMEGSourceScan.h"

#include "anatomy/analysis_data/FaceAnaData9File.h"
#include "core/sensors/magnetic/MEGSensor.h"
#include "d3d11gl/EglContextProvider.h"
#include "d3d11gl/tests/GlTestContext.h"
#include "display/slice_renderer/AtmDta2DRnd.h"
#include "dxmath/DirectXMath.h"
#include "render3d/d3d_11/M3Dqv.h"
#include "render3d/d3d_11/tests/EngineOnProvider.h"
#include "render3d/meg_sensor_source_3d_d3d/tests/SensorDataset.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// Paints one sensor in the opened workspace's 3D view and compares where it lands with where the
// engine's own matrices put it. SetUp makes an OpenGL context for the profile under test, installs
// it as the current provider and opens the window. A test then calls place, paint, centroid and
// project in that order, since frameSize and project read the engine that the first paint brings
// into being.
class WorkspacePixels : public ::testing::TestWithParam<d3d11gl::GLProfile> {
 protected:
  void SetUp() override {
    std::string reason;
    provider = d3d11gl::EglContextProvider::create(GetParam(), &reason);
    if (!provider) GTEST_SKIP() << "no OpenGL context: " << reason;
    d3d11gl::setCurrentProvider(provider.get());
    // Starts at 1, leaving channel 0 the only one not marked bad: the centroid averages every lit
    // pixel, so a second sensor would pull it off target.
    for (int c = 1; c < sensortest::kChannelCount; ++c) data.data->setGoodChnl4Alltrials(c, 0);
    CDatasetDisplay d = data.data->getDisplaySettings();
    d.kept.afterSensorSwitches[0] = 1;  // colour by value
    d.kept.afterSensorSwitches[1] = 0;  // no directions
    d.sensors.coilSize3D = 12;
    d.electrodes.showSeegProbes = 0;
    data.data->setDisplaySettings(d);
    CSnsColourScale3D s;
    s.stdMin = 0;
    s.stdMax = 510;
    ASSERT_TRUE(CStatD3DM01Basic::setColourScale3D(data.data, 0, s));
    // Eight samples share one value inside the 0 to 510 scale, so the colour does not depend on
    // which of them is painted.
    for (int i = 0; i < 8; ++i) data.data->getMDTrial(0)->getChannMEGData(0)[i] = 300.5;
    w = std::make_unique<CDlgMEGSourceScanqv>();
    w->m_pRnd = &renderer;
    w->bindDatasetList(&data.list);
    w->bindAnaData(&volumes);
    ASSERT_TRUE(w->Create(megsrcscn::IDD_WORKSPACE));
    w->ShowWindow(SW_SHOW);
    w->m_view3D.m_iCoilShape = 1;
    w->m_view3D.m_iAutofitColor = 0;
  }
  // The window goes first, while its provider is still current; the global pointer is cleared
  // before the provider itself is destroyed with the fixture. After a skipped SetUp the window is
  // null and the reset does nothing.
  void TearDown() override {
    w.reset();
    d3d11gl::setCurrentProvider(nullptr);
  }
  // Takes display coordinates, not CTF ones; the caller converts.
  void place(double x, double y, double z) {
    data.data->getMDTrial(0)->getChannel(0)->getMEGSensorqv()->setSnsPos(CMEGSensor::hwNone, 0, x, y, z);
  }
  // The engine exists only after a first paintMSI, so the first call paints twice: once to get the
  // engine, once with the settings below. An empty result means no engine came up.
  std::vector<std::uint32_t> paint() {
    CStaticMEGSrcScn3DMSqv& v = w->m_view3D;
    if (!v.m_pM3D) {
      EXPECT_EQ(v.paintMSI(), 1) << (boxes.count() ? boxes.last().toUtf8() : "");
      if (!v.m_pM3D) return {};
      CM3Dqv& e = *v.m_pM3D;
      // Background and axes must leave no lit pixel, because centroid counts everything that is
      // not black.
      e.setClearColor255(0, 0, 0);
      e.m_bShowXYZ = 0;
      for (MeLIGHT11& l : e.m_light.m_light.meLit) l.bOnOff = 0;
      e.m_light.m_light.globalAmbient = {0, 0, 0, 1};
    }
    EXPECT_EQ(v.paintMSI(), 1);
    CM3Dqv& e = *v.m_pM3D;
    return enginetest::pixels(e.m_pd3dDevice.Get(), e.m_pImmediateContext.Get(), e.m_pBackBuffer.Get());
  }
  CSize frameSize() const {
    D3D11_TEXTURE2D_DESC desc{};
    w->m_view3D.m_pM3D->m_pBackBuffer->GetDesc(&desc);
    return CSize(int(desc.Width), int(desc.Height));
  }
  // Divides by w and maps -1..1 to 0..size: 0.5 in a frame 400 wide gives column 300. The row is
  // not flipped, so row 0 is at y = -1.
  void project(double x, double y, double z, CSize size, double& col, double& row) const {
    const CM3Dqv& e = *w->m_view3D.m_pM3D;
    DirectX::XMFLOAT4 clip;
    DirectX::XMStoreFloat4(&clip, DirectX::XMVector4Transform(DirectX::XMVectorSet(float(x), float(y), float(z), 1),
                                                              e.m_World * e.m_View * e.m_Projection));
    col = (clip.x / clip.w + 1) / 2 * size.cx;
    row = (clip.y / clip.w + 1) / 2 * size.cy;
  }
  static bool centroid(const std::vector<std::uint32_t>& frame, CSize size, double& col, double& row) {
    // Sums pixel centres, so a single lit pixel in column 10 gives 10.5. The mask ignores the top
    // byte, and a black frame returns false before any division.
    double sx = 0, sy = 0, n = 0;
    for (int r = 0; r < size.cy; ++r)
      for (int c = 0; c < size.cx; ++c)
        if (frame[size_t(r) * size_t(size.cx) + size_t(c)] & 0xFFFFFFu) sx += c + 0.5, sy += r + 0.5, n += 1;
    if (n == 0) return false;
    col = sx / n;
    row = sy / n;
    return true;
  }

  testsupport::MessageBoxRecorder boxes;
  std::unique_ptr<d3d11gl::EglContextProvider> provider;
  sensortest::DatasetList data;
  CFaceAnaDataqv volumes;
  CAtmDta2DRndqv renderer;
  std::unique_ptr<CDlgMEGSourceScanqv> w;
};

TEST_P(WorkspacePixels, TheThreeDViewDrawsTheSensorWhereItProjects) {
  // CTF (x, y, z) is display (y, z, -x); +1 for the right half of the frame.
  struct Case {
    double ctf[3];
    int right;
  } cases[] = {{{0, 70, 0}, +1}, {{0, -70, 0}, -1}, {{30, 40, -50}, +1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "CTF " << c.ctf[0] << " " << c.ctf[1] << " " << c.ctf[2]);
    // CTF (30, 40, -50) becomes display (40, -50, -30).
    const double x = c.ctf[1], y = c.ctf[2], z = -c.ctf[0];
    place(x, y, z);
    const std::vector<std::uint32_t> frame = paint();
    ASSERT_FALSE(frame.empty());
    const CSize size = frameSize();
    ASSERT_EQ(frame.size(), size_t(size.cx) * size_t(size.cy));
    double col = 0, row = 0, wantCol = 0, wantRow = 0;
    ASSERT_TRUE(centroid(frame, size, col, row));
    project(x, y, z, size, wantCol, wantRow);
    // The centroid of a body's outline need not fall exactly on its projected centre, hence the
    // two pixels of tolerance.
    EXPECT_NEAR(col, wantCol, 2.0);
    EXPECT_NEAR(row, wantRow, 2.0);
    // The sign folds both sides into one check: column 150 of 400 with -1 gives 50.
    EXPECT_GT((col - size.cx / 2.0) * c.right, 10.0);
    // The sensor's value colour: red, no blue.
    const std::uint32_t middle = frame[size_t(std::lround(row - 0.5)) * size_t(size.cx) + size_t(std::lround(col - 0.5))];
    // Red is the lowest byte, blue bits 16 to 23. The pixel index takes the half back off, so
    // centroid 10.5 reads column 10.
    EXPECT_EQ(middle & 0xFF, 255u);
    EXPECT_EQ((middle >> 16) & 0xFF, 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(Profiles, WorkspacePixels,
                         ::testing::Values(d3d11gl::GLProfile::Core, d3d11gl::GLProfile::Compatibility),
                         d3d11gltest::profileName);

}  // namespace
