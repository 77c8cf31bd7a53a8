// The pattern-reversal kind on the stimulus presenter: checkerboard pixels read back from the
// headless output in both send paths, phases alternating on successive flips, the onset taken at
// the confirmed flip, refusals (unknown mode, no presenter, stopped run), the interval, the
// board's geometry and field masks on a memory DC, and the facade around it.
#include "stimulus/visual/visual_stimulus/PatternReversal.h"

#include "stimulus/visual/visual_stimulus/RandomPixel.h"
#include "stimulus/visual/visual_stimulus/StimFaceVisual.h"

#include "stimulus/d3d/D3Dstim.h"
#include "stimulus/d3d/StimOutput.h"
#include "stimulus/items/stimulus_general/tests/ItemTestSupport.h"

#include "afxui/DC.h"
#include "afxui/Gdi.h"
#include "afxui/Wnd.h"
#include "afxui/WndClass.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

class PatternReversalTest : public ::testing::Test {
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
    presenter.setFlipClock(&immediate);
    ASSERT_EQ(presenter.initStimStandard(nullptr, &window, true), S_OK);
    CStimFaceqvVisual::setD3DStim(&presenter);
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
  // The default board (600 x 600 at 660, 240, blocks of 60) in the phase, and black around it;
  // checked at each block's centre and corners and at points outside the board.
  void expectBoard(int phase) {
    const std::vector<uint8_t> s = output->screenPixels();
    ASSERT_EQ(s.size(), size_t(kWidth) * kHeight * 4);
    int wrong = 0;
    for (int row = 0; row < 10; ++row)
      for (int col = 0; col < 10; ++col) {
        const bool fg = ((row + col) % 2 == 0) == (phase == 0);
        const int x = 660 + col * 60, y = 240 + row * 60;
        for (const auto& [dx, dy] : {std::pair{30, 30}, {0, 0}, {59, 59}, {59, 0}}) {
          const COLORREF got = screenAt(s, x + dx, y + dy);
          if (got != (fg ? kWhite : kBlack) && ++wrong <= 3)
            ADD_FAILURE() << "block " << row << "," << col << " at " << x + dx << "," << y + dy << " is " << std::hex
                          << got;
        }
      }
    for (const auto& [x, y] : {std::pair{659, 240}, {1260, 240}, {660, 239}, {660, 840}, {0, 0}, {1919, 1079}})
      EXPECT_EQ(screenAt(s, x, y), kBlack) << x << "," << y;
    EXPECT_EQ(wrong, 0);
  }

  std::unique_ptr<CStimHeadlessOutput> output;
  CWnd window;
  CSwapFlipClock immediate;
  CD3Dstimqv presenter;
  itemtest::RunStateGuard runState;
  std::unique_ptr<CStimParaqvVisualqvPatternReversalqv> item = std::make_unique<CStimParaqvVisualqvPatternReversalqv>();
};

}  // namespace

TEST_F(PatternReversalTest, BothPathsShowThePhasesInTurn) {
  for (int mode : {1, 2, 3}) {
    SCOPED_TRACE(testing::Message() << "send mode " << mode);
    item = std::make_unique<CStimParaqvVisualqvPatternReversalqv>();
    ASSERT_EQ(item->stimPreparation(mode), 1);
    EXPECT_EQ(item->m_board[0].getCheckBoardSurface() != nullptr, mode != 3);
    DWORD onset = 0;
    // First board 1 in phase 0 (a foreground block at 660, 240), then board 0 in phase 1.
    ASSERT_EQ(item->sendStim(onset), 1);
    EXPECT_EQ(item->m_nPhaseIndex, 1);
    expectBoard(0);
    ASSERT_EQ(item->sendStim(onset), 1);
    EXPECT_EQ(item->m_nPhaseIndex, 0);
    expectBoard(1);
    ASSERT_EQ(item->sendStim(onset), 1);
    expectBoard(0);
    EXPECT_EQ(item->stimClean(), 1);
    EXPECT_EQ(item->m_board[0].getCheckBoardSurface(), nullptr);
    EXPECT_EQ(item->m_board[1].getCheckBoardSurface(), nullptr);
  }
}

// An unknown send mode prepares nothing and shows nothing, and says so with 0.
TEST_F(PatternReversalTest, RefusalsShowNothing) {
  ASSERT_EQ(presenter.fillDDBacksurface(RGB(5, 6, 7), nullptr), 1);
  ASSERT_EQ(presenter._06present(), S_OK);
  DWORD onset = 0;
  EXPECT_EQ(item->stimPreparation(0), 0);
  EXPECT_EQ(item->m_nReserved2, 0);
  EXPECT_EQ(item->sendStim(onset), 0);
  EXPECT_EQ(item->stimPreparation(7), 0);
  EXPECT_EQ(item->sendStim(onset), 0);
  // -1 keeps the mode; Fast without a prepared surface fails at each stimulus.
  item->m_nReserved2 = 1;
  EXPECT_EQ(item->sendStim(onset), 0);
  CStimFaceqvVisual::setD3DStim(nullptr);
  EXPECT_EQ(item->stimPreparation(-1), 0);
  EXPECT_EQ(item->m_nReserved2, 1);
  EXPECT_EQ(item->sendStim(onset), 0);
  CStimFaceqvVisual::setD3DStim(&presenter);
  const std::vector<uint8_t> s = output->screenPixels();
  EXPECT_EQ(screenAt(s, 700, 300), RGB(5, 6, 7));
  EXPECT_EQ(screenAt(s, 100, 100), RGB(5, 6, 7));
}

// The trigger and the onset belong to the flip: the onset is the flip's tick on the virtual
// vertical blank, not a stamp taken before the frame reached the screen.
TEST_F(PatternReversalTest, OnsetIsTheConfirmedFlipAndAStopShowsNothing) {
  itemtest::JumpClock clock(5'000'300);
  afx::ScopedClock scoped(clock);
  CVirtualVBlank vblank(60);
  presenter.setFlipClock(&vblank);
  ASSERT_EQ(item->stimPreparation(1), 1);
  CStimPara8Stim::setRTStimTimePoint(timeGetTime());
  CStimPara8Stim::setRTNextWaitTime(100);
  DWORD onset = 0;
  const uint64_t plannedUs = uint64_t(timeGetTime() + 100) * 1000;
  ASSERT_EQ(item->sendStim(onset), 1);
  const uint64_t flip = presenter.getLastFlipTimeUs();
  EXPECT_EQ(onset, DWORD(flip / 1000));
  // The first tick at or after the planned onset.
  EXPECT_EQ(flip, vblank.tickUs(vblank.nextTickAfter(plannedUs - 1)));
  expectBoard(0);

  // A stop while the previous stimulus still lasts: nothing presented, the board stays.
  CStimPara8Stim::setRTStimTimePoint(timeGetTime());
  CStimPara8Stim::setRTStop(true);
  EXPECT_EQ(item->sendStim(onset), 0);
  CStimPara8Stim::setRTStop(false);
  expectBoard(0);
  presenter.setFlipClock(&immediate);
}

TEST_F(PatternReversalTest, IntervalShowsItsColourOnlyWithATime) {
  itemtest::JumpClock clock(7'000'000);
  afx::ScopedClock scoped(clock);
  item->m_bShowIntvl = true;
  item->m_crIntvlBkgrnd = RGB(40, 50, 60);
  item->m_fIntvlTime = 0.0f;
  ASSERT_EQ(presenter.fillDDBacksurface(RGB(1, 2, 3), nullptr), 1);
  ASSERT_EQ(presenter._06present(), S_OK);
  DWORD onset = 0;
  EXPECT_EQ(item->sendInterval(onset), 1);
  EXPECT_EQ(onset, timeGetTime());
  EXPECT_EQ(screenAt(output->screenPixels(), 10, 10), RGB(1, 2, 3));
  item->m_fIntvlTime = 200.0f;
  EXPECT_EQ(item->sendInterval(onset), 1);
  EXPECT_EQ(onset, presenter.getLastFlipTime());
  EXPECT_EQ(screenAt(output->screenPixels(), 10, 10), RGB(40, 50, 60));
  CStimPara8Stim::setRTStimTimePoint(timeGetTime());
  CStimPara8Stim::setRTNextWaitTime(100);
  CStimPara8Stim::setRTStop(true);
  EXPECT_EQ(item->sendInterval(onset), 0);
  CStimPara8Stim::setRTStop(false);
}

TEST_F(PatternReversalTest, FixationPointIsDrawnOverEachPreparedFrame) {
  CFixPointqv* fix = item->getFixPointCreate();
  fix->m_nPlacement = CFixPoint::kImageCenter;
  fix->m_nShape = 0;
  fix->m_crColor = RGB(255, 0, 0);
  ASSERT_EQ(item->stimPreparation(1), 1);
  DWORD onset = 0;
  for (int k = 0; k < 2; ++k) {
    ASSERT_EQ(item->sendStim(onset), 1);
    const std::vector<uint8_t> s = output->screenPixels();
    EXPECT_EQ(screenAt(s, 955, 535), RGB(255, 0, 0)) << k;
    EXPECT_EQ(screenAt(s, 964, 544), RGB(255, 0, 0)) << k;
    EXPECT_NE(screenAt(s, 965, 545), RGB(255, 0, 0)) << k;
  }
}

// Random pixels share the presenter paths: nine different prepared frames in turn (Fast), or new
// noise over the stimulus background (Safe).
TEST_F(PatternReversalTest, RandomPixelFramesInTurnAndNewNoiseEachSafeStimulus) {
  CStimParaqvVisualqvRdmPixelqv noise;
  noise.m_nLeft = 760;
  noise.m_nTop = 340;
  noise.m_crStimBkgrnd = RGB(0, 0, 70);
  ASSERT_EQ(noise.stimPreparation(2), 1);
  EXPECT_EQ(noise.m_nFrameCount, 9);
  DWORD onset = 0;
  std::vector<std::vector<COLORREF>> seen;
  for (int k = 0; k < 10; ++k) {
    ASSERT_EQ(noise.sendStim(onset), 1) << k;
    const std::vector<uint8_t> s = output->screenPixels();
    std::vector<COLORREF> sample;
    for (int i = 0; i < 50; ++i) sample.push_back(screenAt(s, 760 + i * 7, 340 + i * 7));
    EXPECT_EQ(screenAt(s, 759, 340), kBlack);
    EXPECT_EQ(screenAt(s, 1160, 739), kBlack);
    seen.push_back(sample);
  }
  for (int k = 1; k < 9; ++k) EXPECT_NE(seen[k], seen[k - 1]) << k;
  EXPECT_EQ(seen[9], seen[0]);  // the tenth stimulus shows the first frame again
  EXPECT_EQ(noise.stimPreparation(3), 1);
  EXPECT_EQ(noise.m_nFrameCount, 0);
  ASSERT_EQ(noise.sendStim(onset), 1);
  const std::vector<uint8_t> s = output->screenPixels();
  EXPECT_EQ(screenAt(s, 10, 10), RGB(0, 0, 70));
  EXPECT_EQ(screenAt(s, 1160, 739), RGB(0, 0, 70));
}

namespace {

struct Picture {
  Picture(int w, int h) : w(w), h(h) {
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateCompatibleBitmap(&dc, w, h);
    dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, w, h, RGB(9, 9, 9));
  }
  int w, h;
  CDC dc;
  CBitmap bitmap;
};

}  // namespace

TEST(CheckBoard, SizesAndTheBlockThatCrossesTheEdge) {
  CCheckBoardqv board;
  board.setSizeCheckboard(800, 600);
  board.setSideEqual(1);
  EXPECT_EQ(board.m_nBoardWidth, 600);
  EXPECT_EQ(board.m_nBoardHeight, 600);

  board.setSizeCheckboard(610, 600);
  Picture p(1920, 700);
  board.m_rcArea = RECT{0, 0, 1920, 700};
  board.drawCheckBoard(&p.dc, 0);
  // x0 = 655; the last foreground block of the first row starts at 1255 and reaches 1315.
  EXPECT_EQ(p.dc.GetPixel(655, 50), kWhite);
  EXPECT_EQ(p.dc.GetPixel(1314, 50), kWhite);
  EXPECT_EQ(p.dc.GetPixel(1315, 50), kBlack);
  board.setFullBlock(1);
  EXPECT_EQ(board.m_nBoardWidth, 600);
  EXPECT_EQ(board.m_nBoardHeight, 600);

  // Blocks below one pixel draw no blocks (and trim nothing) instead of never ending.
  board.m_nBlockWidth = 0;
  board.setFullBlock(1);
  EXPECT_EQ(board.m_nBoardWidth, 600);
  board.drawCheckBoard(&p.dc, 0);
  EXPECT_EQ(p.dc.GetPixel(700, 100), kBlack);
  // A huge stored board is drawn only where the context shows it.
  board.m_nBlockWidth = 1;
  board.m_nBlockHeight = 1;
  board.setSizeCheckboard(2'000'000'000, 2'000'000'000);
  board.m_rcArea = RECT{0, 0, 2'000'000'000, 2'000'000'000};
  board.drawCheckBoard(&p.dc, 0);
}

TEST(CheckBoard, FieldsShowOneHalfOrQuarter) {
  struct Case {
    int field;
    bool visible[4];  // left upper, right upper, left lower, right lower
  };
  const Case cases[] = {{0, {1, 1, 1, 1}}, {1, {0, 1, 0, 1}}, {2, {1, 0, 1, 0}}, {3, {0, 1, 0, 0}},
                        {4, {0, 0, 0, 1}}, {5, {1, 0, 0, 0}}, {6, {0, 0, 1, 0}}, {9, {1, 1, 1, 1}}};
  for (const Case& c : cases) {
    // One block filling the whole area shows where the mask leaves the foreground.
    Picture p(200, 100);
    CCheckBoardqv board;
    board.m_nField = c.field;
    board.m_nBlockWidth = board.m_nBoardWidth = 200;
    board.m_nBlockHeight = board.m_nBoardHeight = 100;
    board.m_rcArea = RECT{0, 0, 200, 100};
    board.drawCheckBoard(&p.dc, 0);
    const std::pair<int, int> at[4] = {{50, 25}, {150, 25}, {50, 75}, {150, 75}};
    for (int q = 0; q < 4; ++q)
      EXPECT_EQ(p.dc.GetPixel(at[q].first, at[q].second), c.visible[q] ? kWhite : kBlack)
          << "field " << c.field << " quarter " << q;
  }
}

TEST(CheckBoard, CircleKeepsBlocksInsideTheEllipseOnly) {
  Picture p(600, 600);
  CCheckBoardqv board;
  board.setDrawCircle(1);
  board.m_rcArea = RECT{0, 0, 600, 600};
  board.drawCheckBoard(&p.dc, 0);
  EXPECT_EQ(p.dc.GetPixel(5, 5), kBlack);       // a foreground block outside the ellipse
  EXPECT_EQ(p.dc.GetPixel(270, 270), kBlack);   // a background block inside
  EXPECT_EQ(p.dc.GetPixel(330, 270), kWhite);   // a foreground block inside
  // Equal colours: the background becomes white and stays so.
  board.m_crForeground = board.m_crBackground = RGB(0, 0, 200);
  board.drawCheckBoard(&p.dc, 0);
  EXPECT_EQ(board.m_crBackground, RGB(255, 255, 255));
  board.drawCheckBoard(&p.dc, 0);
  EXPECT_EQ(board.m_crBackground, RGB(255, 255, 255));
}

TEST(VisualFacade, EntryPointsForwardingAndKinds) {
  itemtest::RunStateGuard runState;
  CStimFaceqvVisualqv face;
  DWORD t = 0;
  EXPECT_EQ(face.stimPreparation(1), 0);
  EXPECT_EQ(face.sendStim(t), 0);
  EXPECT_EQ(face.sendInterval(t), 0);
  EXPECT_EQ(face.stimClean(), 1);
  EXPECT_EQ(face.desginVisualStimqv(), 0);
  EXPECT_EQ(face.getStimParaqvVisualqv(), nullptr);
  // A kind's entry point makes its parameters; a cancelled dialog keeps them, cleaning drops them.
  testsupport::DialogScript script;
  script.then([](CDialog& d) { testsupport::clickButton(d, IDCANCEL); });
  EXPECT_EQ(face.showZoom(), 0);
  EXPECT_EQ(face.getVisualKind(), 6);
  EXPECT_NE(face.getStimParaqvVisualqv(), nullptr);
  EXPECT_EQ(script.runs(), 1);
  EXPECT_EQ(face.cleanStimuli(), 1);
  EXPECT_EQ(face.getVisualKind(), 0);
  EXPECT_EQ(face.getStimParaqvVisualqv(), nullptr);
  EXPECT_EQ(CStimFaceqvVisual::setD3DStim(nullptr), 1);
  EXPECT_EQ(CStimParaqvVisual::getStaticD3Dstimqv(), nullptr);
}
