// The random-dot kind: its "STIMPARMRANDOMDOTS" record (hand-built bytes, round trip, every
// truncation), position generation, and the three frames read back from the headless output on
// successive flips in both send paths, with the surfaces given back between preparations.
#include "stimulus/visual/visual_stimulus/RandomDot.h"

#include "stimulus/visual/visual_stimulus/StimFaceVisual.h"

#include "stimulus/d3d/D3Dstim.h"
#include "stimulus/d3d/StimOutput.h"
#include "stimulus/items/stimulus_general/tests/ItemTestSupport.h"

#include "afx/Random.h"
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

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// The item's own STIMPARA record, as its library writes it (its bytes are checked there).
class BaseItem : public CStimParaqvVisualqv {
 public:
  int sendStim(DWORD&) override { return 1; }
  int stimPreparation(int) override { return 1; }
  int stimClean() override { return 1; }
  using CStimPara9File::serializeParaqv;
};

std::vector<BYTE> stimParaBytes(const CStimParaqvVisual& item) {
  BaseItem copy;
  static_cast<CStimPara&>(copy) = item;
  return storeWith([&](CArchive& ar) { return copy.serializeParaqv(ar); });
}

}  // namespace

TEST(RandomDotArchive, RecordByteForByteRoundTripAndEveryTruncation) {
  CStimParaqvVisualqvRdmDotqv item;
  item.m_nDotCount = 10;
  item.m_nDotShape = 2;
  item.m_nLocationX = 760;
  item.m_nLocationY = 340;
  item.m_crDot = RGB(1, 2, 3);
  item.m_nFrameIndex = 1;
  item.m_ptDots[0][0] = POINT{5, 6};
  item.m_ptDots[2][599] = POINT{-7, 8};
  Bytes want;
  want.str("STIMPARMRANDOMDOTS").i32(20060506).str("STIMPARMQV").i32(20050811).append(stimParaBytes(item)).i32(0);
  want.i32(1).i32(760).i32(340).i32(2).i32(10).i32(10).i32(20).i32(20).u32(0x00030201).i32(400).i32(400).i32(10).i32(1);
  // Every position, whatever the dot count.
  for (int f = 0; f < 3; ++f)
    for (int i = 0; i < 600; ++i) {
      const POINT p = item.m_ptDots[f][i];
      want.i32(p.x).i32(p.y);
    }
  int result = 0;
  const std::vector<BYTE> stored = storeWith([&](CArchive& ar) { return item.serialize(ar); }, &result);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(stored, want.b);

  CStimParaqvVisualqvRdmDotqv back;
  ULONGLONG left = 1;
  ASSERT_EQ(loadWith(stored, [&](CArchive& ar) { return back.serialize(ar); }, &left), 1);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(back.m_nDotCount, 10);
  EXPECT_EQ(back.m_nDotShape, 2);
  EXPECT_EQ(back.m_nLocationX, 760);
  EXPECT_EQ(back.m_nLocationY, 340);
  EXPECT_EQ(back.m_crDot, RGB(1, 2, 3));
  EXPECT_EQ(back.m_nFrameIndex, 1);
  EXPECT_EQ(back.m_ptDots[0][0].x, 5);
  EXPECT_EQ(back.m_ptDots[2][599].x, -7);
  EXPECT_EQ(back.m_ptDots[2][599].y, 8);

  testsupport::MessageBoxRecorder boxes;
  for (size_t n = 0; n < stored.size(); ++n) {
    CStimParaqvVisualqvRdmDotqv cut;
    cut.m_strStimName = CString("kept");
    ASSERT_EQ(loadWith(Bytes(stored).cut(n).b, [&](CArchive& ar) { return cut.serialize(ar); }), 0) << n;
    ASSERT_EQ(cut.m_nDotCount, 300) << n;
    ASSERT_EQ(cut.m_nLocationX, 0) << n;
    ASSERT_EQ(cut.m_ptDots[0][0].x, 0) << n;
    ASSERT_EQ(cut.m_strStimName, CString("kept")) << n;
  }
}

TEST(RandomDotArchive, ForeignTagOrVersionIsRefusedWithItsText) {
  for (const Bytes& wrong : {Bytes().str("STIMPARMRANDOMDOTX").i32(20060506), Bytes().str("STIMPARMRANDOMDOTS").i32(20060507)}) {
    testsupport::MessageBoxRecorder boxes;
    CStimParaqvVisualqvRdmDotqv back;
    EXPECT_EQ(loadWith(wrong.b, [&](CArchive& ar) { return back.serialize(ar); }), 0);
    EXPECT_EQ(boxes.last(), CString("CStimParaqvVisualqvRdmDot09File:: wrong file format!"));
  }
}

TEST(RandomDotPositions, ScatterOverTheAreaOnlyUpToTheDotCount) {
  CStimParaqvVisualqvRdmDot item;
  EXPECT_EQ(item.m_crStimBkgrnd, kBlack);
  item.m_nLocationX = 760;
  item.m_nLocationY = 340;
  item.m_nDotCount = 250;
  item.m_ptDots[1][250] = POINT{-1, -2};
  ASSERT_EQ(item.generatePositions(), 1);
  for (int f = 0; f < 3; ++f)
    for (int i = 0; i < 250; ++i) {
      const POINT p = item.m_ptDots[f][i];
      ASSERT_TRUE(p.x >= 760 && p.x <= 1159 && p.y >= 340 && p.y <= 739) << f << "," << i;
    }
  EXPECT_EQ(item.m_ptDots[1][250].x, -1);  // beyond the count: kept
  EXPECT_EQ(item.m_ptDots[1][250].y, -2);
  EXPECT_NE(item.m_ptDots[0][0].x + item.m_ptDots[0][0].y * 1000, item.m_ptDots[1][0].x + item.m_ptDots[1][0].y * 1000);

  // The generator's draws in order: x then y per dot, frame 0 first.
  afx::srand(timeGetTime());
  const int x0 = afx::rand(), y0 = afx::rand();
  item.generatePositions();
  EXPECT_EQ(item.m_ptDots[0][0].x, 760 + x0 % 400);
  EXPECT_EQ(item.m_ptDots[0][0].y, 340 + y0 % 400);

  // An empty area puts every dot at the location; a count out of range is clamped.
  item.m_nAreaWidth = 0;
  item.m_nAreaHeight = -3;
  item.m_nDotCount = 601;
  ASSERT_EQ(item.generatePositions(), 1);
  EXPECT_EQ(item.m_ptDots[2][599].x, 760);
  EXPECT_EQ(item.m_ptDots[2][599].y, 340);
  EXPECT_EQ(CStimParaqvVisualqvRdmDot::clampDotCount(601), 600);
  EXPECT_EQ(CStimParaqvVisualqvRdmDot::clampDotCount(-5), 0);
}

namespace {

// The presenter with its count of surfaces handed out and not given back.
class CountingPresenter : public CD3Dstimqv {
 public:
  size_t surfacesOut() const { return m_offScreen.size(); }
};

class RandomDotTest : public ::testing::Test {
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
    CStimFaceqvVisual::setD3DStim(&presenter);
    // Three frames told apart: frame f has one rectangle dot at (100 + 200 f, 100).
    item->m_nDotShape = CStimParaqvVisualqvRdmDot::kShapeRect;
    item->m_nDotCount = 1;
    item->m_nDotWidth = 20;
    item->m_nDotHeight = 10;
    for (int f = 0; f < 3; ++f) item->m_ptDots[f][0] = POINT{100 + 200 * f, 100};
  }
  void TearDown() override {
    item.reset();
    CStimFaceqvVisual::setD3DStim(nullptr);
    if (output) presenter.cleanStimStandard();
    d3d11gl::setCurrentProvider(nullptr);
  }

  COLORREF screenAt(const std::vector<uint8_t>& s, int x, int y) const {
    const uint8_t* p = s.data() + (size_t(y) * kWidth + size_t(x)) * 4;
    return RGB(p[2], p[1], p[0]);
  }
  // Only frame f's dot is lit: its corners inside, the points just outside and the other
  // frames' dots black.
  void expectFrame(int f) {
    const std::vector<uint8_t> s = output->screenPixels();
    ASSERT_EQ(s.size(), size_t(kWidth) * kHeight * 4);
    for (int g = 0; g < 3; ++g) {
      const int x = 100 + 200 * g;
      const COLORREF lit = g == f ? kWhite : kBlack;
      EXPECT_EQ(screenAt(s, x, 100), lit) << f << " " << g;
      EXPECT_EQ(screenAt(s, x + 19, 109), lit) << f << " " << g;
      EXPECT_EQ(screenAt(s, x + 20, 100), kBlack) << f << " " << g;
      EXPECT_EQ(screenAt(s, x, 110), kBlack) << f << " " << g;
    }
  }

  std::unique_ptr<CStimHeadlessOutput> output;
  CWnd window;
  CountingPresenter presenter;  // on its virtual 60 Hz vertical blank
  itemtest::RunStateGuard runState;
  std::unique_ptr<CStimParaqvVisualqvRdmDotqv> item = std::make_unique<CStimParaqvVisualqvRdmDotqv>();
};

}  // namespace

TEST_F(RandomDotTest, BothPathsShowTheThreeFramesInTurnOnSuccessiveFlips) {
  itemtest::JumpClock clock(3'000'000);
  afx::ScopedClock scoped(clock);
  for (int mode : {2, 1, 3}) {
    SCOPED_TRACE(testing::Message() << "send mode " << mode);
    ASSERT_EQ(item->stimPreparation(mode), 1);
    // The Fast path starts after the prepared frame index 2; set the Safe paths there too.
    EXPECT_EQ(item->m_nFrameIndex, 2);
    EXPECT_EQ(presenter.surfacesOut(), mode == 2 ? 3u : 0u);
    DWORD onset = 0;
    uint64_t lastFlip = 0;
    for (int k = 0; k < 4; ++k) {
      ASSERT_EQ(item->sendStim(onset), 1) << k;
      EXPECT_EQ(item->m_nFrameIndex, k % 3);
      expectFrame(k % 3);
      EXPECT_GT(presenter.getLastFlipTimeUs(), lastFlip);
      lastFlip = presenter.getLastFlipTimeUs();
      EXPECT_EQ(onset, DWORD(lastFlip / 1000));
    }
    item->m_nFrameIndex = 2;
  }
}

TEST_F(RandomDotTest, ShapesAndTheDefaultIconsAtTheCorner) {
  item->m_nDotShape = CStimParaqvVisualqvRdmDot::kShapeEllipse;
  item->m_crDot = RGB(0, 200, 0);
  item->m_nDotWidth = item->m_nDotHeight = 40;
  item->m_nReserved2 = 1;
  item->m_nFrameIndex = 2;
  DWORD onset = 0;
  ASSERT_EQ(item->sendStim(onset), 1);
  std::vector<uint8_t> s = output->screenPixels();
  EXPECT_EQ(screenAt(s, 120, 120), RGB(0, 200, 0));  // centre of the ellipse
  EXPECT_EQ(screenAt(s, 101, 101), kBlack);          // outside it, inside its box

  // A new item: 300 icons stacked at (0, 0).
  item = std::make_unique<CStimParaqvVisualqvRdmDotqv>();
  item->m_nReserved2 = 3;
  ASSERT_EQ(item->sendStim(onset), 1);
  s = output->screenPixels();
  EXPECT_EQ(screenAt(s, 4, 16), kWhite);
  EXPECT_EQ(screenAt(s, 16, 16), kBlack);
  EXPECT_EQ(screenAt(s, 40, 40), kBlack);
}

// Each preparation gives the earlier surfaces back; the item's end gives its own back.
TEST_F(RandomDotTest, PreparationsDoNotPileUpSurfaces) {
  for (int k = 0; k < 4; ++k) ASSERT_EQ(item->stimPreparation(2), 1);
  EXPECT_EQ(presenter.surfacesOut(), 3u);
  EXPECT_EQ(item->m_surfaces.size(), 3u);
  EXPECT_EQ(item->stimClean(), 1);
  EXPECT_EQ(presenter.surfacesOut(), 0u);
  ASSERT_EQ(item->stimPreparation(2), 1);
  item.reset();
  EXPECT_EQ(presenter.surfacesOut(), 0u);
}

TEST_F(RandomDotTest, RefusalsShowNothing) {
  ASSERT_EQ(presenter.fillDDBacksurface(RGB(5, 6, 7), nullptr), 1);
  ASSERT_EQ(presenter._06present(), S_OK);
  DWORD onset = 0;
  for (int mode : {0, 4, 7}) {
    EXPECT_EQ(item->stimPreparation(mode), 0) << mode;
    EXPECT_EQ(item->sendStim(onset), 0) << mode;
  }
  // Fast without prepared surfaces fails at each stimulus.
  item->m_nReserved2 = 2;
  EXPECT_EQ(item->sendStim(onset), 0);
  // Without presenter: the surface message, and no send.
  CStimFaceqvVisual::setD3DStim(nullptr);
  {
    testsupport::MessageBoxRecorder boxes;
    EXPECT_EQ(item->stimPreparation(2), 0);
    EXPECT_EQ(boxes.last(), CString("Making off screen surface error!"));
  }
  EXPECT_EQ(item->stimPreparation(1), 1);
  EXPECT_EQ(item->sendStim(onset), 0);
  CStimFaceqvVisual::setD3DStim(&presenter);
  // A stop: nothing presented.
  CStimPara8Stim::setRTStimTimePoint(timeGetTime());
  CStimPara8Stim::setRTNextWaitTime(100000);
  CStimPara8Stim::setRTStop(true);
  EXPECT_EQ(item->sendStim(onset), 0);
  CStimPara8Stim::setRTStop(false);
  EXPECT_EQ(screenAt(output->screenPixels(), 100, 100), RGB(5, 6, 7));
}

// Values a damaged record may hold are drawn without overflow (the sanitizer build checks).
TEST_F(RandomDotTest, ExtremeValuesDrawSafely) {
  item->m_nDotCount = 3;
  item->m_nDotWidth = item->m_nDotHeight = 2147483647;
  item->m_ptDots[0][0] = POINT{2147483647, 2147483647};
  item->m_ptDots[0][1] = POINT{-2147483647 - 1, -2147483647 - 1};
  item->m_ptDots[0][2] = POINT{2147483600, 5};
  item->m_nReserved2 = 3;
  DWORD onset = 0;
  for (int shape : {1, 2, 0}) {
    item->m_nDotShape = shape;
    item->m_nFrameIndex = 2;
    EXPECT_EQ(item->sendStim(onset), 1) << shape;
  }
  item->m_nLocationX = item->m_nLocationY = 2147483647;
  EXPECT_EQ(item->generatePositions(), 1);
  EXPECT_EQ(item->m_ptDots[1][0].x, 2147483647);
}

TEST_F(RandomDotTest, FixationPointIsDrawnOverEachPreparedFrame) {
  CFixPointqv* fix = item->getFixPointCreate();
  fix->m_nPlacement = CFixPoint::kImageCenter;
  fix->m_nShape = 0;
  fix->m_crColor = RGB(255, 0, 0);
  ASSERT_EQ(item->stimPreparation(2), 1);
  DWORD onset = 0;
  for (int k = 0; k < 3; ++k) {
    ASSERT_EQ(item->sendStim(onset), 1);
    EXPECT_EQ(screenAt(output->screenPixels(), 960, 540), RGB(255, 0, 0)) << k;
    EXPECT_EQ(screenAt(output->screenPixels(), 100 + 200 * k, 100), kWhite) << k;
  }
}
