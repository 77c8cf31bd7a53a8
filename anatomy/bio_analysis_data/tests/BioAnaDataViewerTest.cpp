// The viewer lists of a bio-image (windows destroyed while listed are skipped) and its box and
// grey edits.
#include "anatomy/bio_analysis_data/BioAnaDataFile.h"

#include "afxui/Wnd.h"
#include "testsupport/TestSupport.h"
#include "ui/3DSelect.h"

#include <gtest/gtest.h>

#include <memory>

using testsupport::MessageBoxRecorder;

namespace {
// Makes an image of one row along x, so a word's index is its x position and the box edits below
// can be read straight from the list.
void line(CBioAnaDataqv& image, std::initializer_list<UINT32> words) {
  ASSERT_EQ(image.checkInitData(static_cast<INT64>(words.size()), 1, 1, 1), 1);
  size_t i = 0;
  for (UINT32 w : words) image.words[i++] = w;
}

// Copies the words out for comparison. The image must have an array that matches its sizes, since
// their product sets how far the copy reads.
std::vector<UINT32> wordsOf(const CBioAnaDataqv& image) {
  return std::vector<UINT32>(image.words.get(), image.words.get() + image.dimX * image.dimY * image.dimZ);
}
}  // namespace

// Adding answers the new length of the list, or 0 for a window already in it. Removing answers how
// many are left, or -1 for a window that is not listed; the flag true empties the list whatever
// window is given.
TEST(BioAnaDataViewer, ListsHoldEachWindowOnce) {
  CBioAnaDataqv image;
  CWnd a, b;
  EXPECT_EQ(image.viewerSgmnt2DAdd(&a), 1);
  EXPECT_EQ(image.viewerSgmnt2DAdd(&a), 0);
  EXPECT_EQ(image.viewerSgmnt2DAdd(&b), 2);
  EXPECT_EQ(image.viewerSgmnt2DRemove(&a, false), 1);
  EXPECT_EQ(image.viewerSgmnt2DRemove(&a, false), -1);
  // With the flag false the window argument names the one to repaint, and a window no longer
  // listed answers 0.
  EXPECT_EQ(image.viewerSgmnt2DInvalidate(1, &a, false), 0);
  EXPECT_EQ(image.viewerSgmnt2DInvalidate(1, &b, false), 1);
  EXPECT_EQ(image.viewerSgmnt2DRemove(nullptr, true), 0);
  EXPECT_TRUE(image.sgmnt2DViewers.empty());
  EXPECT_EQ(image.viewer3DAdd(&a), 1);
  EXPECT_EQ(image.viewerAnalyz2DAdd(&a), 1);
  EXPECT_EQ(image.viewer3DInvalidate(1, nullptr, true), 1);
  EXPECT_EQ(image.invalidateAllDataViewer(true), 1);
}

TEST(BioAnaDataViewer, WindowDestroyedWhileListedIsSkipped) {
  CBioAnaDataqv image;
  auto w = std::make_unique<CWnd>();
  ASSERT_TRUE(w->CreateEx(0, nullptr, CString("view").GetString(), WS_POPUP | WS_VISIBLE, 0, 0, 40, 30, nullptr, 0));
  EXPECT_EQ(image.viewerAnalyz2DAdd(w.get()), 1);
  EXPECT_EQ(image.viewerAnalyz2DInvalidate(1, nullptr, true), 1);
  w->DestroyWindow();
  w.reset();  // the image still lists it: repainting must not touch it
  // The answer is the same 1 as with the live window, so it does not tell whether anything was
  // repainted. The list still holds the old address, which must not be followed.
  EXPECT_EQ(image.viewerAnalyz2DInvalidate(1, nullptr, true), 1);
  EXPECT_EQ(image.invalidateAllDataViewer(false), 1);
}

TEST(BioAnaDataViewer, Callbacks) {
  CBioAnaDataqv image;
  // With no callback set the two calls differ: cbfRefreshViewers answers 0, cbfRefresh3DSgmntView
  // answers 1.
  EXPECT_EQ(image.cbfRefreshViewers(3), 0);
  EXPECT_EQ(image.cbfRefresh3DSgmntView(3), 1);
  // Being static, seen can be used by the lambdas without a capture; a lambda with a capture does
  // not convert to a plain function pointer.
  static int seen = 0;
  image.refreshViewers = [](void*, int v) { return seen = v; };
  image.refresh3DSgmnt = [](bool flag, int v) { return seen = (flag ? 100 : 0) + v; };
  EXPECT_EQ(image.cbfRefreshViewers(4), 1);
  EXPECT_EQ(seen, 4);
  image.cbfRefresh3DSgmntView(5);
  // 105 is 100 + 5, so the image passes true as the flag.
  EXPECT_EQ(seen, 105);
}

TEST(BioAnaDataViewer, IsolateAndClearBoxes) {
  CBioAnaDataqv image;
  MessageBoxRecorder boxes;
  for (int op = 0; op < 4; ++op) {
    const int r = op == 0   ? image.isolateCube(0, 0, 0, 0, 0, 0)
                  : op == 1 ? image.cropCube(0, 0, 0, 1, 1, 1)
                  : op == 2 ? image.clearCube(0, 0, 0, 0, 0, 0)
                            : image.delete3DRect(0, 0, 0, 1, 1, 1);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(boxes.last(), CString("Clean empty cube"));
  }
  line(image, {1, 2, 0, 4, 5});
  // An upper end of -1 stands for the last index. The box is x 2 .. 4, its words 0, 4, 5 are kept,
  // and the 1 and 2 before it are zeroed.
  EXPECT_EQ(image.isolateCube(2, -1, 0, -1, 0, -1), 0);  // keeping the box always answers 0
  EXPECT_EQ(wordsOf(image), (std::vector<UINT32>{0, 0, 0, 4, 5}));
  line(image, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  EXPECT_EQ(image.clearCube(-5, 100, 0, 0, 0, 0), 1);
  EXPECT_EQ(wordsOf(image), std::vector<UINT32>(10, 0));
  line(image, {1, 2, 3, 4, 5, 6, 7});
  // Here the arguments are a centre and a size, unlike the pairs of ends that clearCube takes:
  // centre 3 and size 2 reach 2 / 2 = 1 to each side.
  EXPECT_EQ(image.delete3DRect(3, 0, 0, 2, 0, 0), 1);  // x 2 .. 4
  EXPECT_EQ(wordsOf(image), (std::vector<UINT32>{1, 2, 0, 0, 0, 6, 7}));
  line(image, {1, 2, 3, 4, 5, 6, 7});
  EXPECT_EQ(image.cropCube(3, 0, 0, 2, 0, 0), 0);
  EXPECT_EQ(wordsOf(image), (std::vector<UINT32>{0, 0, 3, 4, 5, 0, 0}));

  // A volume: the box works on all three axes.
  CBioAnaDataqv cube;
  ASSERT_EQ(cube.checkInitData(3, 3, 3, 1), 1);
  for (int i = 0; i < 27; ++i) cube.words[static_cast<size_t>(i)] = 1;
  cube.clearCube(1, 1, 1, 1, 1, 1);
  int zeros = 0;
  for (int i = 0; i < 27; ++i) zeros += cube.words[static_cast<size_t>(i)] == 0;
  EXPECT_EQ(zeros, 1);
  // The ends belong to the box, so 1 .. 1 on each axis clears one voxel, the middle one at index
  // 13.
  EXPECT_EQ(cube.words[(1 * 3 + 1) * 3 + 1], 0u);
}

// Each value becomes (value - minimum) * factor with the fraction cut off: 200 in 100 .. 300 gives
// 100 * 16777215 / 200 = 8388607.5, stored as 8388607.
TEST(BioAnaDataViewer, RescaleStretchesValuesFromTheirMinimum) {
  struct Case {
    std::vector<UINT32> in, out;
    double factor;
  } const cases[] = {
      {{100, 200, 300}, {0, 8388607, 16777215}, 16777215.0 / 200},
      // marks are not values: the range is 10..20 and the marks go
      {{0x40000000u + 10, 15, 0x10000000u + 20}, {0, 8388607, 16777215}, 16777215.0 / 10},
      {{0, 0xFFFFFF}, {0, 0xFFFFFF}, 1.0},
  };
  for (const Case& c : cases) {
    CBioAnaDataqv image;
    ASSERT_EQ(image.checkInitData(static_cast<INT64>(c.in.size()), 1, 1, 1), 1);
    std::copy(c.in.begin(), c.in.end(), image.words.get());
    ASSERT_EQ(image.scaleUnmarkGray0x0FFF(), 1);
    EXPECT_EQ(wordsOf(image), c.out);
    EXPECT_DOUBLE_EQ(image.grayScaleFactor, c.factor);
  }
  CBioAnaDataqv flat;
  line(flat, {0x20000007, 7, 7});
  MessageBoxRecorder boxes;
  EXPECT_EQ(flat.scaleUnmarkGray0x0FFF(), 0);
  EXPECT_EQ(boxes.last(), CString("Data range (0) is too small!"));
  // The refusal comes before any word is changed, so even the mark on the first word is still
  // there.
  EXPECT_EQ(wordsOf(flat), (std::vector<UINT32>{0x20000007, 7, 7}));
  CBioAnaDataqv empty;
  EXPECT_EQ(empty.scaleUnmarkGray0x0FFF(), 0);
}

TEST(BioAnaDataViewer, ProcessedDataAndBarPositions) {
  CBioAnaDataqv image;
  C3DSelectqv box;
  image.set3DSelectqv(&box);
  // 2 * 3 * 4 = 24 words. The image keeps this very array and not a copy, so the test does not
  // delete it.
  auto* block = new UINT32[24]();
  ASSERT_EQ(image.setProcessedData(2, 3, 4, 0.5, 0.25, 2, block), 1);
  EXPECT_EQ(image.get3DPtData(), block);
  EXPECT_EQ(image.dimZ, 4);
  EXPECT_DOUBLE_EQ(image.spaceY, 0.25);
  EXPECT_EQ(box.m_nSizeY, 3);

  image.dataMin = 0;
  image.dataMax = 100;
  image.displayMin = 10;
  image.displayMax = 90;
  // A width of 1 would make the divisor a = 1 - 1 zero, so the answer is 0.
  EXPECT_EQ(image.getWinCW4Show(10, 10, 1), 0);
  // The ramp covers 9.5 - 5 = 4.5 to 9.5 + 5 = 14.5. Below it, as at 4, the result is displayMin;
  // above it, as at 15, displayMax.
  EXPECT_EQ(image.getWinCW4Show(4, 10, 11), 10);
  EXPECT_EQ(image.getWinCW4Show(15, 10, 11), 90);
  // a = 10, m = 9.5: 100 * (0.5 / 10 + 0.5) + 10 = 65.
  EXPECT_EQ(image.getWinCW4Show(10, 10, 11), 65);
}
