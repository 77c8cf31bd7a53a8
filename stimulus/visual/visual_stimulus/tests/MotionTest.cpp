// The motion kind: its "STIMPARMMOTION" record (hand-built bytes, round trip, every truncation),
// the path that ends exactly at the end point, and the movement on the headless output: each
// step on the first flip after its time counted from the onset, one trigger, the last frame at
// the end point.
#include "stimulus/visual/visual_stimulus/Motion.h"

#include "stimulus/visual/visual_stimulus/StimFaceVisual.h"

#include "stimulus/d3d/D3Dstim.h"
#include "stimulus/d3d/StimFlipClock.h"
#include "stimulus/d3d/StimOutput.h"
#include "stimulus/items/stimulus_general/tests/ItemTestSupport.h"

#include "afxui/Wnd.h"
#include "afxui/WndClass.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using testsupport::Bytes;
using testsupport::loadWith;
using testsupport::storeWith;

namespace {

// Stubs for the stimulus calls make the class instantiable, and the using declaration makes
// serializeParaqv callable from the helper below.
class BaseItem : public CStimParaqvVisualqv {
 public:
  int sendStim(DWORD&) override { return 1; }
  int stimPreparation(int) override { return 1; }
  int stimClean() override { return 1; }
  using CStimPara9File::serializeParaqv;
};

std::vector<BYTE> stimParaBytes(const CStimParaqvVisual& item) {
  BaseItem copy;
  // Assigning through the base reference copies just the CStimPara part, so the bytes stored next
  // hold the item's common parameters and nothing of the motion kind.
  static_cast<CStimPara&>(copy) = item;
  return storeWith([&](CArchive& ar) { return copy.serializeParaqv(ar); });
}

}  // namespace

TEST(MotionArchive, RecordByteForByteRoundTripAndEveryTruncation) {
  CStimParaqvVisualqvMotionqv item;
  item.m_nShape = 2;
  item.m_nEndX = 700;
  item.m_nSteps = 4;
  item.m_crStimBkgrnd = RGB(9, 8, 7);
  Bytes want;
  // Two headers are nested: the motion tag and version, then those of the visual base, whose
  // common parameters follow.
  want.str("STIMPARMMOTION").i32(20040321).str("STIMPARMQV").i32(20050811).append(stimParaBytes(item)).i32(0);
  // A COLORREF keeps red in its low byte, so RGB(9, 8, 7) is stored as 0x00070809. The last
  // integer is the picture flag.
  want.i32(2).i32(700).i32(600).i32(10).i32(10).u32(0x00070809).u32(0x00FFFFFF).i32(300).i32(4).i32(30).i32(30).i32(0);
  const std::vector<BYTE> stored = storeWith([&](CArchive& ar) { return item.serialize(ar); });
  EXPECT_EQ(stored, want.b);

  CStimParaqvVisualqvMotionqv back;
  ULONGLONG left = 1;
  ASSERT_EQ(loadWith(stored, [&](CArchive& ar) { return back.serialize(ar); }, &left), 1);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(back.m_nShape, 2);
  EXPECT_EQ(back.m_nEndX, 700);
  EXPECT_EQ(back.m_nSteps, 4);
  EXPECT_EQ(back.m_crStimBkgrnd, RGB(9, 8, 7));
  EXPECT_EQ(back.m_strStimName, CString("Motion"));

  testsupport::MessageBoxRecorder boxes;
  for (size_t n = 0; n < stored.size(); ++n) {
    CStimParaqvVisualqvMotionqv cut;
    EXPECT_EQ(loadWith(Bytes(stored).cut(n).b, [&](CArchive& ar) { return cut.serialize(ar); }), 0) << n;
    // 600 and 0 are the defaults. The stored record holds 700 and RGB(9, 8, 7), so a partly
    // applied load would show here.
    EXPECT_EQ(cut.m_nEndX, 600) << n;
    EXPECT_EQ(cut.m_crStimBkgrnd, 0u) << n;
  }
  // A picture flag of 1 with no picture record after it is a damaged record.
  Bytes withPicture(stored);
  // The flag is the last 32-bit value, little-endian, so its low byte lies four from the end.
  withPicture.b[withPicture.b.size() - 4] = 1;
  EXPECT_EQ(loadWith(withPicture.b, [&](CArchive& ar) { return back.serialize(ar); }), 0);
  EXPECT_EQ(loadWith(Bytes().str("STIMPARMMOTION").i32(20040322).b, [&](CArchive& ar) { return back.serialize(ar); }),
            0);
  EXPECT_EQ(boxes.last(), CString("CStimParaqvVisualqvMotion02Image:: wrong file format!"));
}

TEST(MotionPath, StepsEndExactlyAtTheEndPoint) {
  CStimParaqvVisualqvMotionqv item;
  struct Case {
    int sx, sy, ex, ey, steps;
    std::vector<POINT> want;
  };
  for (const Case& c : std::vector<Case>{
           {10, 10, 600, 600, 10, {{10, 10}, {76, 76}, {141, 141}, {207, 207}, {600, 600}}},
           {100, 0, 0, 0, 3, {{100, 0}, {50, 0}, {0, 0}}},
           {5, 6, 90, 90, 1, {{5, 6}}},
       }) {
    item.m_nStartX = c.sx;
    item.m_nStartY = c.sy;
    item.m_nEndX = c.ex;
    item.m_nEndY = c.ey;
    item.m_nSteps = c.steps;
    for (size_t i = 0; i < c.want.size(); ++i) {
      // The last wanted point belongs to the final step, the others to their own index: the first
      // case checks steps 0 to 3 and then 9.
      const int k = (i + 1 == c.want.size()) ? c.steps - 1 : int(i);
      const POINT p = item.stepCorner(k);
      EXPECT_EQ(p.x, c.want[i].x) << c.steps << " step " << k;
      EXPECT_EQ(p.y, c.want[i].y) << c.steps << " step " << k;
    }
  }
}

namespace {

// The virtual vertical blank, with every flip time kept.
class RecordingVBlank : public CStimFlipClock {
 public:
  uint64_t waitFlip(unsigned syncInterval) override {
    flips.push_back(vblank.waitFlip(syncInterval));
    // The stop is raised after the flip is recorded, so that frame still counts as shown. A
    // stopAfter of 0 never matches, as the list holds at least one flip here. Clearing flips
    // restarts the count.
    if (int(flips.size()) == stopAfter) CStimPara8Stim::setRTStop(true);
    return flips.back();
  }
  int stopAfter = 0;  // the run is stopped once this many frames have flipped
  CVirtualVBlank vblank{60};
  std::vector<uint64_t> flips;
};

class MotionTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 1920;
  static constexpr int kHeight = 1080;

  void SetUp() override {
    std::string reason;
    output = CStimHeadlessOutput::create(kWidth, kHeight, &reason);
    if (!output) GTEST_SKIP() << "no OpenGL context: " << reason;
    d3d11gl::setCurrentProvider(output.get());
    ASSERT_TRUE(window.CreateEx(0, AfxRegisterWndClass(0), CString("stimulus").GetString(), WS_POPUP, 0, 0, kWidth,
                                kHeight, nullptr, 0));
    ASSERT_EQ(presenter.initStimStandard(nullptr, &window, true), S_OK);
    // Attached after initialisation, so flips are recorded only from here on.
    presenter.setFlipClock(&flipClock);
    CStimFaceqvVisual::setD3DStim(&presenter);
  }
  void TearDown() override {
    item.reset();
    CStimFaceqvVisual::setD3DStim(nullptr);
    if (output) {
      presenter.setFlipClock(nullptr);
      presenter.cleanStimStandard();
    }
    d3d11gl::setCurrentProvider(nullptr);
  }
  COLORREF screenAt(int x, int y) const {
    const std::vector<uint8_t> s = output->screenPixels();
    // Each call reads back the whole frame, about 8 MB, to look at one pixel.
    const uint8_t* p = s.data() + (size_t(y) * kWidth + size_t(x)) * 4;
    return RGB(p[2], p[1], p[0]);
  }

  std::unique_ptr<CStimHeadlessOutput> output;
  CWnd window;
  RecordingVBlank flipClock;
  CD3Dstimqv presenter;
  itemtest::RunStateGuard runState;
  std::unique_ptr<CStimParaqvVisualqvMotionqv> item = std::make_unique<CStimParaqvVisualqvMotionqv>();
};

}  // namespace

TEST_F(MotionTest, EachStepOnTheFirstFlipAfterItsTimeFromTheOnset) {
  itemtest::JumpClock clock(4'000'000);
  afx::ScopedClock scoped(clock);
  item->m_nSteps = 5;
  item->m_nSpeed = 110;  // not a whole number of frames: steps must not drift
  for (int mode : {1, 3}) {
    SCOPED_TRACE(testing::Message() << "send mode " << mode);
    flipClock.flips.clear();
    ASSERT_EQ(item->stimPreparation(mode), 1);
    // Fast sending prepares one frame per step; mode 3 keeps none.
    EXPECT_EQ(item->m_frames.size(), mode == 1 ? 5u : 0u);
    DWORD onset = 0;
    ASSERT_EQ(item->sendStim(onset), 1);
    ASSERT_EQ(flipClock.flips.size(), 5u);
    const uint64_t first = flipClock.flips[0];
    EXPECT_EQ(onset, DWORD(first / 1000));
    for (size_t k = 1; k < 5; ++k) {
      // Due times count from the first flip, in microseconds. At 60 Hz, 110 ms is 6.6 frames;
      // waiting from the previous flip would round each step up to 7 frames and put step 3 at 350
      // ms, outside its window of 330 to 346.667 ms.
      const uint64_t due = first + k * 110'000;
      EXPECT_GT(flipClock.flips[k], due - 1) << k;
      EXPECT_LE(flipClock.flips[k], due + 16'667) << k;
    }
    // The last frame: the square exactly at the end point.
    EXPECT_EQ(screenAt(600, 600), RGB(255, 255, 255));
    // The default object is 30 pixels wide and high, so from 600 it covers up to 629, and 630 is
    // background again.
    EXPECT_EQ(screenAt(629, 629), RGB(255, 255, 255));
    EXPECT_EQ(screenAt(630, 630), RGB(0, 0, 0));
    EXPECT_EQ(screenAt(599, 599), RGB(0, 0, 0));
  }
  // The last round used mode 3, so there are no frames to release, and cleaning still returns 1.
  EXPECT_EQ(item->stimClean(), 1);
  EXPECT_TRUE(item->m_frames.empty());
}

TEST_F(MotionTest, RefusalsAndStepsBelowOne) {
  DWORD onset = 0;
  EXPECT_EQ(item->stimPreparation(5), 0);
  EXPECT_EQ(item->sendStim(onset), 0);
  // Preparation raises a step count below one to 1 and stores it back in the item.
  item->m_nSteps = 0;
  EXPECT_EQ(item->stimPreparation(2), 1);
  EXPECT_EQ(item->m_nSteps, 1);
  EXPECT_EQ(item->m_frames.size(), 1u);
  CStimFaceqvVisual::setD3DStim(nullptr);
  testsupport::MessageBoxRecorder boxes;
  EXPECT_EQ(item->stimPreparation(2), 0);
  EXPECT_EQ(boxes.last(), CString("Making off screen surface error!"));
  EXPECT_EQ(item->sendStim(onset), 0);
  CStimFaceqvVisual::setD3DStim(&presenter);
  // A stop before the first step shows nothing.
  CStimPara8Stim::setRTStimTimePoint(timeGetTime());
  // The planned onset lies far ahead, so the raised stop is met while still waiting for the first
  // step.
  CStimPara8Stim::setRTNextWaitTime(100000);
  CStimPara8Stim::setRTStop(true);
  item->m_nReserved2 = 3;
  EXPECT_EQ(item->sendStim(onset), 0);
  // The stop flag is static run state, so it is lowered again before leaving.
  CStimPara8Stim::setRTStop(false);
}

// A run stopped during the movement ends it at the next step; the step count has no upper limit.
TEST_F(MotionTest, AStopEndsTheMovementAndStepsAreNotCapped) {
  itemtest::JumpClock clock(4'000'000);
  afx::ScopedClock scoped(clock);
  item->m_nSteps = 5;
  item->m_nSpeed = 50;
  for (int mode : {1, 3}) {
    SCOPED_TRACE(testing::Message() << "send mode " << mode);
    ASSERT_EQ(item->stimPreparation(mode), 1);
    // Cleared after preparation so that stopAfter counts only the flips of this send: the second
    // one raises the stop, and no third follows.
    flipClock.flips.clear();
    flipClock.stopAfter = 2;
    DWORD onset = 0;
    EXPECT_EQ(item->sendStim(onset), 0);
    EXPECT_EQ(flipClock.flips.size(), 2u);
    // Left raised, the flag would stop the next mode before its first frame.
    CStimPara8Stim::setRTStop(false);
  }
  flipClock.stopAfter = 0;
  // There is no upper limit: 600 steps all go out and the last reaches the end point.
  item->m_nSteps = 600;
  // With no time between steps, each is due at once and takes one flip, hence 600 flips for 600
  // steps.
  item->m_nSpeed = 0;
  EXPECT_EQ(item->stepCorner(599).x, 600);
  // Step 499 is still near x = 501. With a limit of 500 steps it would already be the end point.
  EXPECT_NE(item->stepCorner(499).x, 600);
  ASSERT_EQ(item->stimPreparation(3), 1);
  flipClock.flips.clear();
  DWORD onset = 0;
  EXPECT_EQ(item->sendStim(onset), 1);
  EXPECT_EQ(flipClock.flips.size(), 600u);
  EXPECT_EQ(item->m_nSteps, 600);
}

TEST(MotionPathLimits, ExtremeValuesStayInRange) {
  CStimParaqvVisualqvMotionqv item;
  // Written as a subtraction because 2147483648 does not fit an int. The distance to the end
  // point, 4294967295, does not fit one either, so the path needs wider arithmetic to land on both
  // ends.
  item.m_nStartX = -2147483647 - 1;
  item.m_nEndX = 2147483647;
  item.m_nSteps = 4;
  EXPECT_EQ(item.stepCorner(0).x, -2147483647 - 1);
  EXPECT_EQ(item.stepCorner(3).x, 2147483647);
}

TEST_F(MotionTest, ExtremeValuesDrawSafely) {
  item->m_nStartX = item->m_nStartY = -2147483647 - 1;
  item->m_nEndX = item->m_nEndY = 2147483647;
  // At the end point, corner plus size is 4294967294, beyond a 32-bit int. The test asks that both
  // shapes are sent to the end and does not look at pixels.
  item->m_nObjectWidth = item->m_nObjectHeight = 2147483647;
  item->m_nSteps = 2;
  item->m_nSpeed = 0;
  // Mode 3 is set directly, so the steps are drawn during the send without a preparation.
  item->m_nReserved2 = 3;
  DWORD onset = 0;
  for (int shape : {1, 2}) {
    item->m_nShape = shape;
    EXPECT_EQ(item->sendStim(onset), 1) << shape;
  }
}
