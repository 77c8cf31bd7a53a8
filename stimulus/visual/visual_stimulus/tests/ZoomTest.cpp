// The zoom kind: its "STIMPARMZOOM" record (hand-built bytes, round trip, every truncation, the
// step trigger's notice), sizes that end exactly at the end size, boxes held at the screen's
// edge, and the zoom on the headless output: steps on flips counted from the onset, one trigger
// and log record per stimulus, or one per step with the step trigger.
#include "stimulus/visual/visual_stimulus/Zoom.h"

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

// Checks the zoom item on three levels: its archive record, the arithmetic of stepSize and
// stepBox, and real sends on a headless output. The archive tests build the expected bytes by hand
// and compare them with what serialize writes, then load them back whole, cut short and damaged.
// The sending tests share a fixture that joins output, window, presenter and a recording flip
// clock, so flip times, logged times and screen pixels can be compared after sendStim. BaseItem
// only makes the shared base record reachable for the hand-built bytes.
class BaseItem : public CStimParaqvVisualqv {
 public:
  int sendStim(DWORD&) override { return 1; }
  int stimPreparation(int) override { return 1; }
  int stimClean() override { return 1; }
  using CStimPara9File::serializeParaqv;
};

// Assigning through CStimPara& copies just the base part of the item, and BaseItem's using
// declaration lets serializeParaqv be called from here. The zoom record's nested base bytes thus
// come from the base serializer, while the zoom's own fields are spelled out by hand in the test.
std::vector<BYTE> stimParaBytes(const CStimParaqvVisual& item) {
  BaseItem copy;
  static_cast<CStimPara&>(copy) = item;
  return storeWith([&](CArchive& ar) { return copy.serializeParaqv(ar); });
}

}  // namespace

TEST(ZoomArchive, RecordByteForByteRoundTripAndEveryTruncation) {
  CStimParaqvVisualqvZoomqv item;
  item.m_nShape = 1;
  item.m_nEndWidth = 500;
  item.m_nEndHeight = 300;
  item.m_nLocationX = 930;
  item.m_nLocationY = 510;
  item.m_strNote = CString("note");
  item.m_strStimName = CString("zoom");
  Bytes want;
  // The base record sits between the inner header and the zoom fields, so a change of order in
  // serialize shows up as a byte difference.
  want.str("STIMPARMZOOM").i32(20060426).str("STIMPARMQV").i32(20050811).append(stimParaBytes(item)).i32(0);
  want.i32(1).u32(0).u32(0x00FFFFFF).i32(60).i32(60).i32(500).i32(300).i32(930).i32(510).i32(10).i32(20);
  want.str("note").str("zoom").i32(0);
  testsupport::MessageBoxRecorder boxes;
  const std::vector<BYTE> stored = storeWith([&](CArchive& ar) { return item.serialize(ar); });
  EXPECT_EQ(stored, want.b);
  EXPECT_EQ(boxes.count(), 0);

  CStimParaqvVisualqvZoomqv back;
  // Starts at 1 so that the zero expected below proves that the load used up the whole record.
  ULONGLONG left = 1;
  ASSERT_EQ(loadWith(stored, [&](CArchive& ar) { return back.serialize(ar); }, &left), 1);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(back.m_nShape, 1);
  EXPECT_EQ(back.m_nEndWidth, 500);
  EXPECT_EQ(back.m_nEndHeight, 300);
  EXPECT_EQ(back.m_nLocationY, 510);
  EXPECT_EQ(back.m_strNote, CString("note"));
  EXPECT_EQ(back.m_strStimName, CString("zoom"));

  // Each proper prefix, the empty one included, must fail and leave the item at its defaults: the
  // end width stays 600, not the stored 500. A load therefore may not hand over fields it read
  // before the cut.
  for (size_t n = 0; n < stored.size(); ++n) {
    CStimParaqvVisualqvZoomqv cut;
    EXPECT_EQ(loadWith(Bytes(stored).cut(n).b, [&](CArchive& ar) { return cut.serialize(ar); }), 0) << n;
    EXPECT_EQ(cut.m_nEndWidth, 600) << n;
    EXPECT_EQ(cut.m_strNote, CStimParaqvVisualqvZoomqv().m_strNote) << n;
  }
  // The record keeps its layout: a set step trigger is not stored, and the save says so.
  item.m_bStepTrigger = 1;
  EXPECT_EQ(storeWith([&](CArchive& ar) { return item.serialize(ar); }), want.b);
  EXPECT_EQ(boxes.last(), CString("The step trigger is not saved with the zoom stimulus."));

  // A picture flag of 1 with no picture record after it is a damaged record.
  Bytes withPicture(stored);
  // The record ends with the 32-bit picture flag, stored low byte first, so the byte four from the
  // end turns 0 into 1.
  withPicture.b[withPicture.b.size() - 4] = 1;
  EXPECT_EQ(loadWith(withPicture.b, [&](CArchive& ar) { return back.serialize(ar); }), 0);
  // One changed letter in the tag is enough for a refusal, even with a known version after it.
  EXPECT_EQ(loadWith(Bytes().str("STIMPARMZOOX").i32(20060426).b, [&](CArchive& ar) { return back.serialize(ar); }),
            0);
  EXPECT_EQ(boxes.last(), CString("CStimParaqvVisualqvZoom09File:: wrong file format!"));
}

TEST(ZoomSizes, StepsEndAtTheEndSizeAndBoxesStayOnTheScreen) {
  CStimParaqvVisualqvZoomqv item;
  item.m_nLocationX = 930;
  item.m_nLocationY = 510;
  EXPECT_EQ(item.stepSize(0).cx, 60);
  EXPECT_EQ(item.stepSize(19).cx, 600);  // the end size is reached
  // The increment divides by the steps between first and last, 19 for 20 steps: 60 + 28.42 gives
  // 88. Dividing by 20 would leave the last step short of 600.
  EXPECT_EQ(item.stepSize(1).cx, 88);    // 60 + 540 / 19, rounded
  // The location is the left edge of the start box. Growing from 60 to 88 adds 28, half on each
  // side, so the centre stays at 960 and the box spans 916 to 1004.
  const RECT b1 = item.stepBox(1, 1920, 1080);
  EXPECT_EQ(b1.left, 916);  // 930 - 14
  EXPECT_EQ(b1.right, 916 + 88);
  // Shrinking.
  item.m_nStartWidth = item.m_nStartHeight = 600;
  item.m_nEndWidth = item.m_nEndHeight = 60;
  item.m_nSteps = 10;
  EXPECT_EQ(item.stepSize(9).cy, 60);
  // Ten steps make nine intervals of -60, so step 3 is 600 - 180 = 420.
  EXPECT_EQ(item.stepSize(3).cy, 420);
  // A box left of the edge starts at 0 and keeps its width, clipped to the context.
  item.m_nStartWidth = item.m_nStartHeight = 60;
  item.m_nEndWidth = 2000;
  item.m_nLocationX = 10;
  // Centred on 40, a width of 2000 would start at -960. The box is moved to 0 first and then cut
  // at 1920; cutting without the move would end it at 1040.
  const RECT edge = item.stepBox(9, 1920, 1080);
  EXPECT_EQ(edge.left, 0);
  EXPECT_EQ(edge.right, 1920);
  // Steps 0 count as one step at the start size.
  item.m_nSteps = 0;
  EXPECT_EQ(item.stepCount(), 1);
  EXPECT_EQ(item.stepSize(0).cx, 60);
}

namespace {

class RecordingVBlank : public CStimFlipClock {
 public:
  // Passes the wait on to a virtual 60 Hz clock and keeps the returned time, in microseconds, so a
  // test can compare each flip with the logged times.
  uint64_t waitFlip(unsigned syncInterval) override {
    flips.push_back(vblank.waitFlip(syncInterval));
    return flips.back();
  }
  CVirtualVBlank vblank{60};
  std::vector<uint64_t> flips;
};

// Counts the log records (each goes with a trigger).
class CountingZoom : public CStimParaqvVisualqvZoomqv {
 public:
  // Does not call the base method, so a record ends up in the vector alone; a null time is kept as
  // 0.
  int logRecordStim(DWORD* t) override {
    logged.push_back(t ? *t : 0);
    return 1;
  }
  std::vector<DWORD> logged;
};

class ZoomTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 1920;
  static constexpr int kHeight = 1080;

  // The order matters: the provider is set before the presenter starts, and the presenter is ready
  // before the items get it through setD3DStim. Without an OpenGL context the test is skipped, and
  // TearDown still runs, with output null.
  void SetUp() override {
    std::string reason;
    output = CStimHeadlessOutput::create(kWidth, kHeight, &reason);
    if (!output) GTEST_SKIP() << "no OpenGL context: " << reason;
    d3d11gl::setCurrentProvider(output.get());
    ASSERT_TRUE(window.CreateEx(0, AfxRegisterWndClass(0), CString("stimulus").GetString(), WS_POPUP, 0, 0, kWidth,
                                kHeight, nullptr, 0));
    ASSERT_EQ(presenter.initStimStandard(nullptr, &window, true), S_OK);
    presenter.setFlipClock(&flipClock);
    CStimFaceqvVisual::setD3DStim(&presenter);
    item->m_nShape = CStimParaqvVisualqvZoom01Object::kShapeRect;
    item->m_nLocationX = 930;
    item->m_nLocationY = 510;
  }
  void TearDown() override {
    // The item goes first, so frames left from stimPreparation are released while the presenter
    // and the provider are still set.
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
    // Four bytes per pixel in the order blue, green, red, hence the reversed indices for RGB.
    const uint8_t* p = s.data() + (size_t(y) * kWidth + size_t(x)) * 4;
    return RGB(p[2], p[1], p[0]);
  }

  std::unique_ptr<CStimHeadlessOutput> output;
  CWnd window;
  RecordingVBlank flipClock;
  CD3Dstimqv presenter;
  itemtest::RunStateGuard runState;
  std::unique_ptr<CountingZoom> item = std::make_unique<CountingZoom>();
};

}  // namespace

TEST_F(ZoomTest, StepsOnFlipsFromTheOnsetWithOneOrEveryTrigger) {
  itemtest::JumpClock clock(4'000'000);
  afx::ScopedClock scoped(clock);
  item->m_nSteps = 4;
  item->m_nSpeed = 25;  // more than one frame, not a whole number of them
  for (const auto& [mode, stepTrigger] : {std::pair{2, 0}, {3, 0}, {2, 1}, {1, 1}}) {
    SCOPED_TRACE(testing::Message() << "send mode " << mode << " step trigger " << stepTrigger);
    item->m_bStepTrigger = stepTrigger;
    item->logged.clear();
    flipClock.flips.clear();
    ASSERT_EQ(item->stimPreparation(mode), 1);
    // Mode 2 builds its frames ahead, one per step; the other modes tried here leave m_frames
    // empty and draw while sending.
    EXPECT_EQ(item->m_frames.size(), mode == 2 ? 4u : 0u);
    DWORD onset = 0;
    ASSERT_EQ(item->sendStim(onset), 1);
    ASSERT_EQ(flipClock.flips.size(), 4u);
    EXPECT_EQ(onset, DWORD(flipClock.flips[0] / 1000));
    for (size_t k = 1; k < 4; ++k) {
      // Step k is due k * 25 ms after the first flip and shows within one refresh of 16.667 ms.
      // Counting from the onset keeps delays from adding up: step 3 is due at 75,000 and may come
      // up to 91,667, while waits counted from the previous flip would reach about 100,000.
      EXPECT_GE(flipClock.flips[k], flipClock.flips[0] + k * 25'000) << k;
      EXPECT_LE(flipClock.flips[k], flipClock.flips[0] + k * 25'000 + 16'667) << k;
    }
    ASSERT_EQ(item->logged.size(), stepTrigger ? 4u : 1u);
    // With the step trigger each record carries its own flip's time; without it the single record
    // carries the onset. Flips are in microseconds and records in milliseconds.
    for (size_t k = 0; k < item->logged.size(); ++k) EXPECT_EQ(item->logged[k], DWORD(flipClock.flips[k] / 1000));
    // The last frame: the 600 x 600 square centred on the start square's centre.
    EXPECT_EQ(screenAt(660, 240), RGB(255, 255, 255));
    // The start square is centred on (960, 540), so the last one covers x 660 to 1259 and y 240 to
    // 839. The right and bottom edges are exclusive, which makes (1260, 840) black.
    EXPECT_EQ(screenAt(1259, 839), RGB(255, 255, 255));
    EXPECT_EQ(screenAt(1260, 840), RGB(0, 0, 0));
    EXPECT_EQ(screenAt(659, 239), RGB(0, 0, 0));
  }
}

TEST_F(ZoomTest, RefusalsShowNothing) {
  DWORD onset = 0;
  EXPECT_EQ(item->stimPreparation(0), 0);
  EXPECT_EQ(item->sendStim(onset), 0);
  // Mode 2 shows prepared frames, and none exist yet because the preparation above was refused.
  item->m_nReserved2 = 2;
  EXPECT_EQ(item->sendStim(onset), 0);  // nothing prepared
  item->m_nSteps = 0;
  EXPECT_EQ(item->stimPreparation(2), 1);
  // Preparation writes the corrected count back to the item, so a count of 0 becomes one step and
  // one frame.
  EXPECT_EQ(item->m_nSteps, 1);
  EXPECT_EQ(item->m_frames.size(), 1u);
  CStimFaceqvVisual::setD3DStim(nullptr);
  EXPECT_EQ(item->stimPreparation(2), 0);
  EXPECT_EQ(item->sendStim(onset), 0);
  CStimFaceqvVisual::setD3DStim(&presenter);
  CStimPara8Stim::setRTStimTimePoint(timeGetTime());
  CStimPara8Stim::setRTNextWaitTime(100000);
  // The stop is set before the send, so the long wait ends in a refusal instead of a picture and
  // no record is logged.
  CStimPara8Stim::setRTStop(true);
  item->m_nReserved2 = 3;
  EXPECT_EQ(item->sendStim(onset), 0);
  CStimPara8Stim::setRTStop(false);
  EXPECT_TRUE(item->logged.empty());
}

TEST(ZoomSizes, ExtremeValuesStayInRange) {
  CStimParaqvVisualqvZoomqv item;
  // The widths differ by 4294967295, more than a 32-bit int holds, so the step arithmetic needs a
  // wider type. The minimum is written as a difference because 2147483648 is no int literal.
  item.m_nStartWidth = -2147483647 - 1;
  item.m_nEndWidth = 2147483647;
  item.m_nLocationX = 2147483647;
  item.m_nLocationY = -2147483647 - 1;
  item.m_nSteps = 3;
  for (int k = 0; k < 3; ++k) {
    const RECT b = item.stepBox(k, 1920, 1080);
    EXPECT_GE(b.left, 0) << k;
    EXPECT_LE(b.right, 1920) << k;
  }
}

TEST_F(ZoomTest, ExtremeValuesDrawSafely) {
  item->m_nStartWidth = -2147483647 - 1;
  item->m_nEndWidth = item->m_nEndHeight = 2147483647;
  item->m_nSteps = 2;
  item->m_nSpeed = 0;
  // Mode 3 needs no preparation, so sendStim itself meets the extreme sizes and the zero speed,
  // once for each shape.
  item->m_nReserved2 = 3;
  DWORD onset = 0;
  for (int shape : {0, 1}) {
    item->m_nShape = shape;
    EXPECT_EQ(item->sendStim(onset), 1) << shape;
  }
}
