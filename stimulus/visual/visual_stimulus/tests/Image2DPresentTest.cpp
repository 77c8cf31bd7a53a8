// The 2D image kind on the stimulus presenter: the picture read back from the screen on the
// Fast and the Safe path, over the stimulus background, with its place and sizes recorded; the
// onset on the confirmed flip; refusals that show nothing; the visual note.
#include "stimulus/visual/visual_stimulus/Image2D.h"
#include "stimulus/visual/visual_stimulus/StimFaceVisual.h"

#include "afxui/Image.h"
#include "afxui/Wnd.h"
#include "afxui/WndClass.h"
#include "stimulus/d3d/D3Dstim.h"
#include "stimulus/d3d/StimOutput.h"
#include "stimulus/items/stimulus_general/tests/ItemTestSupport.h"
#include "stimulus/visual/bio_analysis_data_to_stimulus_image/BioAnaData2StimImagFace.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Presents a small one-coloured picture through the real presenter on a headless OpenGL output and
// reads the resulting screen pixels back. The fixture connects output, window and presenter and
// gives the item its picture; tests then choose modes, call stimPreparation and sendStim, and look
// at pixels and recorded positions. The presenter and the run state are reached through static
// setters, so tests have to put back what they change there.
constexpr COLORREF kPixel = RGB(200, 100, 50);
// All three channels differ in both colours, so swapped red and blue bytes would fail the
// comparisons.
constexpr COLORREF kBack = RGB(10, 20, 30);

class Image2DPresentTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 1920;
  static constexpr int kHeight = 1080;

  void SetUp() override {
    std::string reason;
    output = CStimHeadlessOutput::create(kWidth, kHeight, &reason);
    // A skip here still runs TearDown, which is why that checks output before cleaning the
    // presenter.
    if (!output) GTEST_SKIP() << "no OpenGL context: " << reason;
    // The provider has to be current before the presenter is initialised on it.
    d3d11gl::setCurrentProvider(output.get());
    ASSERT_TRUE(window.CreateEx(0, AfxRegisterWndClass(0), CString("stimulus").GetString(), WS_POPUP, 0, 0, kWidth,
                                kHeight, nullptr, 0));
    presenter.setFlipClock(&immediate);
    ASSERT_EQ(presenter.initStimStandard(nullptr, &window, true), S_OK);
    CStimFaceqvVisual::setD3DStim(&presenter);
    CImage image;
    ASSERT_TRUE(image.Create(100, 50, 24));
    for (int y = 0; y < 50; ++y)
      for (int x = 0; x < 100; ++x) image.SetPixel(x, y, kPixel);
    item->m_pImageqvx = std::make_unique<CBioAnaData2StimImagFaceqv>();
    ASSERT_EQ(item->m_pImageqvx->setCImage2BioAnaData(&image), 1);
  }
  void TearDown() override {
    // The item goes first, while the presenter that its surface was prepared with is still up.
    item.reset();
    CStimFaceqvVisual::setD3DStim(nullptr);
    if (output) presenter.cleanStimStandard();
    // The output is destroyed only with the fixture, after this, so the global pointer must be
    // cleared here.
    d3d11gl::setCurrentProvider(nullptr);
  }

  COLORREF screenAt(const std::vector<uint8_t>& s, int x, int y) const {
    // Rows run from the top with four bytes a pixel, blue first: pixel 960,540 starts at byte (540
    // * 1920 + 960) * 4 = 4151040.
    const uint8_t* p = s.data() + (size_t(y) * kWidth + size_t(x)) * 4;
    return RGB(p[2], p[1], p[0]);
  }
  // The picture covers exactly the rectangle; around it is `around`.
  void expectPicture(CRect r, COLORREF around) {
    const std::vector<uint8_t> s = output->screenPixels();
    ASSERT_EQ(s.size(), size_t(kWidth) * kHeight * 4);
    // Right and bottom are exclusive: for 910,515,1010,565 the last picture pixel is 1009,564.
    for (const auto& [x, y] : {std::pair{r.left, r.top}, {r.right - 1, r.bottom - 1}, {r.CenterPoint().x, r.CenterPoint().y}})
      EXPECT_EQ(screenAt(s, x, y), kPixel) << x << "," << y;
    // Pixels just beyond the left, right and top edges, and the screen's corner.
    for (const auto& [x, y] : {std::pair{r.left - 1, r.top}, {r.right, r.bottom - 1}, {r.left, r.top - 1}, {0, 0}})
      EXPECT_EQ(screenAt(s, x, y), around) << x << "," << y;
  }

  // Members are destroyed in reverse order, so the output outlives the window and presenter, and
  // the flip clock outlives the presenter that points to it.
  std::unique_ptr<CStimHeadlessOutput> output;
  CWnd window;
  CSwapFlipClock immediate;
  CD3Dstimqv presenter;
  itemtest::RunStateGuard runState;
  std::unique_ptr<CStimParaqvVisualqvImage2Dqv> item = std::make_unique<CStimParaqvVisualqvImage2Dqv>();
};

}  // namespace

TEST_F(Image2DPresentTest, BothPathsShowThePictureInItsPlace) {
  struct Case {
    int mode, sizeMode, locusMode, background;
    CRect shown;
  };
  // The first two cases centre the 100 x 50 picture at its own size: (1920 - 100) / 2 = 910, (1080
  // - 50) / 2 = 515. The others use the set size and place: 40 + 200 = 240, 60 + 100 = 160.
  const Case cases[] = {
      {2, 0, 0, 1, CRect(910, 515, 1010, 565)},
      {1, 0, 0, 1, CRect(910, 515, 1010, 565)},
      {3, 2, 1, 0, CRect(40, 60, 240, 160)},
      {2, 2, 1, 0, CRect(40, 60, 240, 160)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "send mode " << c.mode << ", size mode " << c.sizeMode);
    // Wipes the previous case's picture; without a stimulus background this black is what must
    // surround the new one.
    ASSERT_EQ(presenter.fillDDBacksurface(RGB(0, 0, 0), nullptr), 1);
    item->m_bFlag3 = c.background != 0;
    item->m_crStimBkgrnd = kBack;
    item->m_nSizeMode = c.sizeMode;
    item->m_nLocusMode = c.locusMode;
    item->m_nSetWidth = 200;
    item->m_nSetHeight = 100;
    item->m_nSetLocusX = 40;
    item->m_nSetLocusY = 60;
    ASSERT_EQ(item->stimPreparation(c.mode), 1);
    // Only send mode 2 builds a surface during preparation; modes 1 and 3 leave it null.
    EXPECT_EQ(item->m_pSurface != nullptr, c.mode == 2);
    DWORD onset = 0;
    ASSERT_EQ(item->sendStim(onset), 1);
    expectPicture(c.shown, c.background ? kBack : RGB(0, 0, 0));
    EXPECT_EQ(item->m_nLocusX, c.shown.left);
    EXPECT_EQ(item->m_nLocusY, c.shown.top);
    EXPECT_EQ(item->m_nPresentWidth, kWidth);
    EXPECT_EQ(item->m_nPresentHeight, kHeight);
    // The surface spans the whole screen, not just the picture.
    if (c.mode == 2) EXPECT_EQ(item->m_nSurfaceWidth, kWidth);
    EXPECT_EQ(item->stimClean(), 1);
    EXPECT_EQ(item->m_pSurface, nullptr);
  }
}

TEST_F(Image2DPresentTest, TheOnsetIsTheConfirmedFlip) {
  itemtest::JumpClock clock(5'000'300);
  afx::ScopedClock scoped(clock);
  CVirtualVBlank vblank(60);
  presenter.setFlipClock(&vblank);
  for (int mode : {1, 2}) {
    ASSERT_EQ(item->stimPreparation(mode), 1);
    // Now plus a wait of 100 ms is the planned onset.
    CStimPara8Stim::setRTStimTimePoint(timeGetTime());
    CStimPara8Stim::setRTNextWaitTime(100);
    DWORD onset = 0;
    // Worked out before sendStim, during which the clock moves on. Milliseconds become
    // microseconds to match the flip times.
    const uint64_t plannedUs = uint64_t(timeGetTime() + 100) * 1000;
    ASSERT_EQ(item->sendStim(onset), 1) << mode;
    const uint64_t flip = presenter.getLastFlipTimeUs();
    EXPECT_EQ(onset, DWORD(flip / 1000)) << mode;
    // Subtracting 1 lets a tick exactly on the planned time count.
    EXPECT_EQ(flip, vblank.tickUs(vblank.nextTickAfter(plannedUs - 1))) << mode;  // first tick at or after the plan
  }
  // The local vblank clock dies with this test body, before TearDown uses the presenter.
  presenter.setFlipClock(&immediate);
}

TEST_F(Image2DPresentTest, RefusalsShowNothing) {
  testsupport::MessageBoxRecorder boxes;
  ASSERT_EQ(presenter.fillDDBacksurface(RGB(5, 6, 7), nullptr), 1);
  // Puts a known colour on the screen, so anything shown by a refused call would replace it.
  ASSERT_EQ(presenter._06present(), S_OK);
  DWORD onset = 0;
  EXPECT_EQ(item->stimPreparation(0), 0);
  EXPECT_EQ(item->sendStim(onset), 0);
  // A geometry error on either path: the message, 0, nothing shown.
  item->m_nLocusMode = 5;
  EXPECT_EQ(item->stimPreparation(2), 0);
  // Mode 3 accepts the bad location here and reports it only in sendStim, whereas mode 2 already
  // failed in preparation.
  EXPECT_EQ(item->stimPreparation(3), 1);
  EXPECT_EQ(item->sendStim(onset), 0);
  ASSERT_EQ(boxes.count(), 2u);
  EXPECT_EQ(boxes.texts()[0], CString("Presentation location error!?"));
  EXPECT_EQ(boxes.texts()[1], CString("Presentation location error!?"));
  // A valid location again, so the refusals below come from the missing picture.
  item->m_nLocusMode = 0;
  item->cleanImage();
  EXPECT_EQ(item->sendStim(onset), 0);
  EXPECT_EQ(item->showVisualNote(), 0);
  const std::vector<uint8_t> s = output->screenPixels();
  // The screen centre is where a centred picture would lie.
  EXPECT_EQ(screenAt(s, 960, 540), RGB(5, 6, 7));
}

TEST_F(Image2DPresentTest, TheVisualNoteShowsThePictureForItsTime) {
  itemtest::JumpClock clock(5'000'300);
  afx::ScopedClock scoped(clock);
  item->m_fStimTime = 250.0f;
  item->m_bFlag3 = true;
  item->m_crStimBkgrnd = kBack;
  const DWORD before = timeGetTime();
  EXPECT_EQ(item->showVisualNote(), 1);
  // Unsigned subtraction gives the right span even if the millisecond counter wraps.
  EXPECT_GE(timeGetTime() - before, 250u);
  expectPicture(CRect(910, 515, 1010, 565), kBack);
  CStimPara8Stim::setRTStop(true);
  // With a stop requested the note reports 0, although its picture is still there.
  EXPECT_EQ(item->showVisualNote(), 0);
  // The flag is static and not part of the item, so it is cleared again.
  CStimPara8Stim::setRTStop(false);
}
