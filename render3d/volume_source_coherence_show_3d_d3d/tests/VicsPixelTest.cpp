// The volume-source network control painted on EGL at 256 x 256 with the lights off, so a
// pixel shows the emission of the material that drew it: links between known voxels in the
// colour of their sign, thresholds and regions, axes, fiducials, and the recorded corner texts.
#include "render3d/volume_source_coherence_show_3d_d3d/StatVlmSrcCohShow3DDx.h"

#include "dxmath/DirectXMath.h"
#include "render3d/d3d_11/M3Dqv.h"
#include "render3d/d3d_11/tests/EngineOnProvider.h"
#include "render3d/volume_source_coherence_show_3d_d3d/tests/VicsFixture.h"
#include "source/volume_source_coherence_image/NtwkRegion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

// Each test sets fields on the control or its network, calls paint() and then looks at single
// pixels through at(), at the whole frame through litPixels(), or at drawnCount and m_lastTexts on
// the control. The first paint() brings up the control's 3D engine and later calls reuse it, so
// one test can change a setting and paint again. The frame always belongs to the latest paint().
constexpr int kSize = 256;

using Rgb = std::array<int, 3>;

class VicsPixels : public enginetest::EngineOnProvider {
 protected:
  // A skipped base set-up returns early, since nothing below can run without it. The base engine
  // is dropped because the control makes its own in snsSrc3Dinit.
  void SetUp() override {
    enginetest::EngineOnProvider::SetUp();
    if (IsSkipped()) return;
    engine.reset();
    enginetest::makeWindow(host, kSize, kSize);
    host.ShowWindow(SW_SHOW);
    control = std::make_unique<CStatVlmSrcCohShow3DDxqv>();
    ASSERT_TRUE(control->Create(CString("").GetString(), WS_CHILD | WS_VISIBLE, CRect(0, 0, kSize, kSize), &host, 1000));
    control->m_pWndOwner = &host;
    // Each material shows as its own emission.
    control->connectMaterial.m_mat.Emissive = {0.5f, 0.5f, 0.5f, 1};
    control->connectMaterialPositive.m_mat.Emissive = {1, 0, 0, 1};
    control->connectMaterialNegative.m_mat.Emissive = {0, 0, 1, 1};
    control->connectSize = 6.0;
    control->connectDirection = 0;
    // 2 x 2 x 1 grid at x, y = -30 and 30: voxel (i, j) has index 2 i + j.
    net = std::make_unique<vicstest::NetworkData>(2, 2, 1, std::array<double, 3>{-30, -30, 0},
                                                  std::array<double, 3>{60, 60, 1});
    // The first index is the voxel a link leaves, the second the one it ends at. With index 2 i +
    // j, voxel 3 is (1, 1) at (30, 30) and voxel 2 is (1, 0) at (30, -30). The reverse entries
    // stay zero, so each pair gives one link.
    net->at(0, 3) = 0.9;   // (-30, -30) to (30, 30)
    net->at(2, 1) = -0.9;  // (30, -30) to (-30, 30)
    net->at(0, 1) = 0.3;   // (-30, -30) to (-30, 30), below the threshold
  }
  // The control goes first because it was handed a pointer to the list inside net; both go before
  // the base class takes down its own state.
  void TearDown() override {
    control.reset();
    net.reset();
    enginetest::EngineOnProvider::TearDown();
  }
  // With lightsOff false the lights are left as they stand; they are not switched back on after an
  // earlier call that turned them off.
  void paint(bool lightsOff = true) {
    control->setCbfGetMEGData(&net->list);
    if (!control->m_pM3D) {
      ASSERT_EQ(control->snsSrc3Dinit(&host), 1) << (messages.count() ? messages.last().toUtf8() : "");
      control->m_iInitialized = 1;
    }
    CM3Dqv& e = *control->m_pM3D;
    e.setClearColor255(0, 0, 0);
    e.m_bShowXYZ = 0;
    if (lightsOff) {
      for (MeLIGHT11& light : e.m_light.m_light.meLit) light.bOnOff = 0;
      // Ambient light would add to the emission and spoil the exact colour comparisons.
      e.m_light.setGlobalAmbient(0, 0, 0);
    }
    ASSERT_EQ(control->paintFrame(nullptr), 1);
    frame = enginetest::pixels(e.m_pd3dDevice.Get(), e.m_pImmediateContext.Get(), e.m_pBackBuffer.Get());
    // at() computes its index from kSize alone, so the frame must have exactly this many pixels.
    ASSERT_EQ(frame.size(), size_t(kSize) * kSize);
  }
  // The colour where the scene point lands (rows read back from the bottom).
  Rgb at(double x, double y, double z = 0) const {
    // The point goes through the same matrices the engine holds after the paint, so a test names
    // scene coordinates and needs no knowledge of the camera.
    CM3Dqv& e = *control->m_pM3D;
    DirectX::XMFLOAT4 clip;
    DirectX::XMStoreFloat4(&clip, DirectX::XMVector4Transform(DirectX::XMVectorSet(float(x), float(y), float(z), 1),
                                                              e.m_World * e.m_View * e.m_Projection));
    // Dividing by w gives -1 to 1 across the frame, which maps to 0 to 256: a point in the middle
    // has 0 and lands on (0 + 1) / 2 * 256 = 128. The row is not flipped, as the rows already
    // start at the bottom.
    const int col = int((clip.x / clip.w + 1) / 2 * kSize), row = int((clip.y / clip.w + 1) / 2 * kSize);
    EXPECT_TRUE(col >= 0 && col < kSize && row >= 0 && row < kSize) << x << "," << y << "," << z << " off the frame";
    // EXPECT_TRUE does not stop the function, so the clamp keeps the index inside the frame for a
    // point that has just failed the check.
    const uint32_t p = frame[size_t(std::clamp(row, 0, kSize - 1)) * kSize + size_t(std::clamp(col, 0, kSize - 1))];
    // Red sits in the lowest byte, so 0x0000FF reads as {255, 0, 0}. The top byte is ignored.
    return {int(p & 0xFF), int((p >> 8) & 0xFF), int((p >> 16) & 0xFF)};
  }
  // The top byte is masked out, so a frame holding just the black clear colour counts 0 whatever
  // its alpha.
  int litPixels() const {
    return int(std::count_if(frame.begin(), frame.end(), [](uint32_t p) { return (p & 0xFFFFFFu) != 0; }));
  }

  // Declared before the control, whose parent window it is, so it is destroyed after it.
  CWnd host;
  std::unique_ptr<vicstest::NetworkData> net;
  std::unique_ptr<CStatVlmSrcCohShow3DDxqv> control;
  std::vector<uint32_t> frame;
};

// The basic material's emission of 0.5 becomes 127.5 of 255, which is stored as 128.
const Rgb kRed{255, 0, 0}, kBlue{0, 0, 255}, kBlack{0, 0, 0}, kGrey{128, 128, 128};

TEST_P(VicsPixels, LinksRunBetweenTheirVoxelsInTheColourOfTheirSign) {
  paint();
  // Links are picked by magnitude, so -0.9 counts as well as 0.9, while 0.3 does not reach the
  // default threshold.
  EXPECT_EQ(control->drawnCount, 2);
  // The fractions leave out 0.5, where both links cross at (0, 0) and either colour could win. For
  // 0.2, a is -18, which gives (-18, -18) on one link and (18, -18) on the other.
  for (double f : {0.2, 0.4, 0.75}) {
    const double a = -30 + 60 * f;
    EXPECT_EQ(at(a, a), kRed) << f;        // 0 -> 3
    EXPECT_EQ(at(-a, a), kBlue) << f;      // 2 -> 1
  }
  // This is the middle of the link from voxel 0 to voxel 1.
  EXPECT_EQ(at(-30, 0), kBlack) << "0.3 lies below the threshold";
  EXPECT_EQ(at(0, -45), kBlack);
  EXPECT_EQ(at(45, 45), kBlack) << "the link ends at its voxel";

  // Without colour every link takes the basic material.
  control->connectColor = 0;
  paint();
  // One point lies on the positive link and one on the negative, so both signs are seen to lose
  // their colour.
  EXPECT_EQ(at(-15, -15), kGrey);
  EXPECT_EQ(at(15, -15), kGrey);
}

TEST_P(VicsPixels, ThresholdAndRegionsChooseTheLinks) {
  control->threshold = 0.25;
  paint();
  EXPECT_EQ(at(-30, 0), kRed) << "0.3 now reaches the threshold";
  // This is above the largest magnitude in the network, 0.9, so no pair is left.
  control->threshold = 0.95;
  paint();
  EXPECT_EQ(litPixels(), 0);
  EXPECT_EQ(control->drawnCount, 0);

  // Only voxel (1, 0) as a seed: the link leaving it, not the one ending there.
  control->threshold = 0.5;
  control->region = new CNtwkRegionqv;
  control->region->seedRegionOn = 1;
  // Only the x range is set; the other limits of the region keep their defaults. Voxel 0 has x =
  // 0, so its link to voxel 3 drops out and the one from voxel 2 stays.
  control->region->seedVxlXmin = control->region->seedVxlXmax = 1;
  paint();
  EXPECT_EQ(control->drawnCount, 1);
  EXPECT_EQ(at(15, -15), kBlue);
  EXPECT_EQ(at(-15, -15), kBlack);
  // A result box on voxel (0, 0): no link ends there.
  control->region->resultRegionOn = 1;
  paint();
  // The remaining link ends at voxel 1, which is (0, 1) and so outside the box.
  EXPECT_EQ(litPixels(), 0);
}

TEST_P(VicsPixels, AxesAndFiducialsAreDrawnWhenAsked) {
  control->threshold = 2.0;  // no links
  control->showAxes = 1;
  control->axisSize = 4.0;
  paint();
  EXPECT_EQ(at(40, 0, 0), kGrey) << "X in the basic material";
  EXPECT_EQ(at(0, 80, 0), kRed) << "Y in the positive material";
  EXPECT_EQ(at(0, -20, 0), kBlack) << "Y starts at -10";
  EXPECT_EQ(at(0, 0, 40), kBlue) << "Z in the negative material";
  control->showAxes = 0;
  paint();
  EXPECT_EQ(litPixels(), 0);

  // The fiducials belong to the network image, not to the control, so they are set through net.
  CFiducialqv* fids = net->image->getFiducialSamWk();
  fids->setNasionf(40, 40, 0);
  fids->setLeftEarf(-40, 40, 0);
  fids->setRightEarf(40, -40, 0);
  fids->setAllFiducialSize3D(10.0);
  control->showFiducials = 1;
  paint(false);
  // The test fixes no material for the points, so it asks for any colour but black.
  EXPECT_NE(at(40, 40), kBlack);
  EXPECT_NE(at(-40, 40), kBlack);
  // Three corners of a square carry points; the empty fourth would show a point drawn with a wrong
  // sign.
  EXPECT_EQ(at(-40, -40), kBlack) << "no point there";
  control->showFiducials = 0;
  paint(false);
  EXPECT_EQ(at(40, 40), kBlack);
}

TEST_P(VicsPixels, TheCornerTextsAreRecordedWithTheirPlaceAndColour) {
  CDatasetDisplay display = net->data->getDisplaySettings();
  display.sensors.showConnect3D = 1;
  // The settings were changed in a local copy, so they have to be written back to take effect.
  net->data->setDisplaySettings(display);
  net->data->getHeadLocationDataset()->setSensorLocation(1, -2, 3);
  net->data->getHeadLocationDataset()->setSensorRotation(10, 20, 30);
  net->image->samStep[2] = 2.5;
  control->showInformation = 1;
  control->textColor = 0xFF00FF00u;
  // This first paint creates m_pM3D, which the arc ball calls below need.
  paint();
  control->m_pM3D->arcBall().setRotateWorld(10, -20, 30);
  control->m_pM3D->arcBall().setTransltWorld(1.25f, 0, -4);
  control->connectMax = 2;
  paint();
  struct Want {
    const char* text;
    unsigned format;
    uint32_t colour;
  };
  // The entries are compared by index, so their order counts. 1.25 prints as 1.2 with one decimal,
  // and the second text is the number of drawn links followed by connectMax, red here because 2
  // reaches the limit of 2.
  const Want want[] = {{"Wrt(10.0,-20.0,30.0;1.2,0.0,-4.0) ", 0, 0xFF00FF00u},
                       {"2->2", 2, 0xFFFF0000u},
                       {"Sz:2x2x1 Rs60.000 60.000 2.500", 8, 0xFF00FF00u},
                       {"Dewar(1,-2,3;10,20,30)", 10, 0xFF00FF00u}};
  ASSERT_EQ(control->m_lastTexts.size(), std::size(want));
  for (size_t i = 0; i < std::size(want); ++i) {
    EXPECT_EQ(control->m_lastTexts[i].text, CString(want[i].text)) << i;
    EXPECT_EQ(control->m_lastTexts[i].format, want[i].format) << i;
    EXPECT_EQ(control->m_lastTexts[i].colour, want[i].colour) << i;
  }

  // Below the limit the count takes the text colour; without connections, no count.
  control->connectMax = 100;
  paint();
  // The size is asserted before the second text is read by index.
  ASSERT_EQ(control->m_lastTexts.size(), 4u);
  EXPECT_EQ(control->m_lastTexts[1].text, CString("2->100"));
  EXPECT_EQ(control->m_lastTexts[1].colour, 0xFF00FF00u);
  control->showConnect = 0;
  control->dewarText = 0;
  display.sensors.showConnect3D = 0;
  net->data->setDisplaySettings(display);
  paint();
  ASSERT_EQ(control->m_lastTexts.size(), 1u);
  EXPECT_EQ(control->drawnCount, 2) << "pairs still counted";
  // One text is still recorded while no pixel is lit, so the texts do not show up in the frame
  // that is read back.
  EXPECT_EQ(litPixels(), 0) << "nothing drawn";
  control->showInformation = 0;
  paint();
  EXPECT_TRUE(control->m_lastTexts.empty());
}

// Every test runs once for each GL profile.
INSTANTIATE_TEST_SUITE_P(Profiles, VicsPixels,
                         ::testing::Values(d3d11gl::GLProfile::Core, d3d11gl::GLProfile::Compatibility),
                         d3d11gltest::profileName);

}  // namespace
