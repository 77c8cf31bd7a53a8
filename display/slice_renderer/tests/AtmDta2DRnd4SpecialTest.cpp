// The special layer: the slice spectrum against numpy.histogram and its picture, the row
// profile per plane, the cut of grey values outside the window with its undo copy, the popup
// magnifier through the renderer, the first slices of a new volume and the display resets.
#include "display/slice_renderer/AtmDta2DRnd.h"

#include "display/slice_renderer/Dlg2DVeiwPlane.h"
#include "display/slice_renderer/DlgMIHistogram.h"
#include "display/slice_renderer/tests/RendererFixture.h"
#include "display/slice_renderer/tests/data/SpectrumGoldens.inc"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

using rendtest::Canvas;
using rendtest::makeVolume;
using rendtest::Messages;

namespace {

std::unique_ptr<CAnaDataqv> goldenVolume() {
  using namespace spectrum_golden;
  auto v = makeVolume(kX, kY, kZ, [](int x, int y, int z) { return WORD(kWords[(x * kY + y) * kZ + z]); });
  v->planeX = kPlaneX, v->planeY = kPlaneY, v->planeZ = kPlaneZ;
  return v;
}

constexpr COLORREF kGreen = 0x00FF00, kRed = 0x0000FF, kBlack = 0, kWhite = 0xFFFFFF;

}  // namespace

TEST(AtmDta2DRnd4Special, TheSpectrumBinsEqualNumpyHistogramsOfTheSlice) {
  auto volume = goldenVolume();
  for (const auto& c : spectrum_golden::kCases) {
    CAtmDta2DRndqv r;
    r.attachAnaData(volume.get());
    r.setCurrentViewPlane(c.plane);
    volume->grayMin = c.grayMin, volume->grayMax = c.grayMax;
    volume->showMin2D = c.grayMin + 1, volume->showMax2D = c.grayMax - 1;
    Canvas canvas(c.width + 20, 50);
    ASSERT_EQ(r.drawSpctmWnd(&canvas.dc, CRect(7, 0, 7 + c.width, 40)), 1);
    ASSERT_EQ(r.spectrumBinCount(), c.width) << c.plane << " " << c.width;
    EXPECT_DOUBLE_EQ(r.spectrumBinWidth(), c.binWidth);
    EXPECT_EQ(r.spectrumMaxCount(), c.maxCount);
    int wrong = 0;
    for (int i = 0; i < c.width; ++i) wrong += r.spectrumBins()[i] != c.bins[i];
    EXPECT_EQ(wrong, 0) << c.plane << " " << c.width;
  }
}

TEST(AtmDta2DRnd4Special, TheSpectrumPictureHasBarsOfTheCountsAndTheWindowBetweenRedLines) {
  // One coronal slice of 6 x 1 voxels: greys 0, 0, 1, 3, 3, 3 (marks must not count).
  const WORD greys[6] = {0x3000, 0, 1, 0x1003, 3, 3};
  auto volume = makeVolume(6, 1, 1, [&](int x, int, int) { return greys[x]; });
  CAtmDta2DRndqv r;
  r.attachAnaData(volume.get());
  volume->grayMin = 0, volume->grayMax = 6;
  volume->showMin2D = 1, volume->showMax2D = 4;
  Canvas canvas(20, 12, RGB(1, 2, 3));
  const CRect rect(2, 2, 8, 10);  // 6 bins of width 1
  ASSERT_EQ(r.drawSpctmWnd(&canvas.dc, rect), 1);
  const int counts[6] = {2, 1, 0, 3, 0, 0};
  // Lines run from the bottom edge up to (not including) their top end. Red lines at bins 1
  // and 4; the band from bin 2 to (not including) bin 3 inverted.
  for (int i = 0; i < 6; ++i) {
    const int x = rect.left + i;
    for (int y = rect.top; y < rect.bottom; ++y) {
      COLORREF want = y > rect.bottom - counts[i] ? kGreen : kBlack;
      if (i == 1 || i == 4) want = y > rect.top ? kRed : kBlack;
      else if (i == 2) want = want ^ 0xFFFFFF;
      EXPECT_EQ(canvas.dc.GetPixel(x, y), want) << i << "," << y;
    }
  }
  EXPECT_EQ(canvas.dc.GetPixel(rect.left - 1, 5), RGB(1, 2, 3)) << "nothing left of the rectangle";
  // No device context or no voxels: nothing.
  EXPECT_EQ(r.drawSpctmWnd(nullptr, rect), 0);
  CAtmDta2DRndqv empty;
  EXPECT_EQ(empty.drawSpctmWnd(&canvas.dc, rect), 0);
  // Another plane code, or a current slice outside the volume, counts nothing.
  for (const auto& [plane, sliceZ] : {std::pair{13, 0}, std::pair{10, 1}}) {
    r.currentViewPlane = plane;
    volume->planeZ = sliceZ;
    ASSERT_EQ(r.drawSpctmWnd(&canvas.dc, rect), 1);
    EXPECT_EQ(r.spectrumMaxCount(), 0) << plane << " " << sliceZ;
  }
  r.currentViewPlane = kPlaneCoronal;
  volume->planeZ = 0;
  // A rectangle without width gives no bins.
  ASSERT_EQ(r.drawSpctmWnd(&canvas.dc, CRect(3, 0, 3, 10)), 1);
  EXPECT_EQ(r.spectrumBinCount(), 0);
  EXPECT_EQ(r.spectrumBins(), nullptr);
}

TEST(AtmDta2DRnd4Special, TheProfileDrawsEveryRowOfThePlaneAcrossItsColumns) {
  // Sizes 4 x 3 x 2: coronal rows y (3) by columns x (4), sagittal rows y (3) by columns z (2),
  // axial rows z (2) by columns x (4). Grey 0: each row i is a flat line at bottom - i from the
  // left edge to (excluded) the last column.
  struct Case {
    int plane, columns, rows;
  } cases[] = {{10, 4, 3}, {11, 2, 3}, {12, 4, 2}};
  auto volume = makeVolume(4, 3, 2, [](int, int, int) { return WORD(0x2000); });
  for (const Case& c : cases) {
    CAtmDta2DRndqv r;
    r.attachAnaData(volume.get());
    r.setCurrentViewPlane(c.plane);
    volume->grayMin = 0, volume->grayMax = 100;
    Canvas canvas(12, 14, RGB(1, 2, 3));
    const CRect rect(1, 1, 9, 9);
    ASSERT_EQ(r.drawHistogramWnd(&canvas.dc, rect), 1);
    std::set<std::pair<int, int>> line;
    for (int i = 0; i < c.rows; ++i)
      for (int x = 0; x < c.columns - 1; ++x) line.insert({rect.left + x, rect.bottom - i});
    int wrong = 0;
    for (int y = 0; y < 14; ++y)
      for (int x = 0; x < 12; ++x) {
        COLORREF want = rect.PtInRect(CPoint(x, y)) ? kWhite : RGB(1, 2, 3);
        if (line.count({x, y})) want = RGB(0, 0, 0x7D);
        wrong += canvas.dc.GetPixel(x, y) != want;
      }
    EXPECT_EQ(wrong, 0) << c.plane;
  }
}

TEST(AtmDta2DRnd4Special, TheProfileRaisesAGreyByHalfTheHeightAtTheTopOfTheRangeInItsColour) {
  // Every grey at grayMax: each row rises to bottom - i - height/2 in red 255, blue 0x7D.
  auto volume = makeVolume(4, 3, 1, [](int, int, int) { return WORD(100); });
  CAtmDta2DRndqv r;
  r.attachAnaData(volume.get());
  volume->grayMin = 0, volume->grayMax = 100;
  Canvas canvas(10, 10);
  const CRect rect(0, 0, 4, 6);
  ASSERT_EQ(r.drawHistogramWnd(&canvas.dc, rect), 1);
  const COLORREF top = RGB(255, 0, 0x7D);
  for (int i = 0; i < 3; ++i)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(canvas.dc.GetPixel(x, 6 - i - 3), top) << i << "," << x;
  // A volume of a single grey value (no range) is drawn, not divided by zero.
  volume->grayMin = volume->grayMax = 100;
  EXPECT_EQ(r.drawHistogramWnd(&canvas.dc, rect), 1);
  EXPECT_EQ(r.drawHistogramWnd(nullptr, rect), 0);
  CAtmDta2DRndqv empty;
  EXPECT_EQ(empty.drawHistogramWnd(&canvas.dc, rect), 0);
}

TEST(AtmDta2DRnd4Special, TheCutClearsGreysOutsideTheWindowKeepsMarksAndCanBeUndone) {
  // Window 20 .. 100.
  const WORD words[] = {0x2010, 0x2014, 0x1064, 0x1065, 0x0000, 0xF0FF, 0x0050, 0x3013};
  const WORD cut[] = {0x2000, 0x2014, 0x1064, 0x1000, 0x0000, 0xF000, 0x0050, 0x3000};
  auto volume = makeVolume(8, 1, 1, [&](int x, int, int) { return words[x]; });
  CAtmDta2DRndqv r;
  r.attachAnaData(volume.get());
  const auto setWindow = [&] { volume->showMin2D = 20, volume->showMax2D = 100; };
  const auto wordsNow = [&] { return std::vector<WORD>(volume->get3DPtData(), volume->get3DPtData() + 8); };
  const std::vector<WORD> before(words, words + 8), after(cut, cut + 8);

  Messages messages;
  messages.answers = {IDNO};
  setWindow();
  EXPECT_EQ(r.cutDisplayLimits(), 0);
  EXPECT_EQ(wordsNow(), before) << "No changes nothing";
  EXPECT_FALSE(volume->_11hasUdAnaData());

  messages.answers = {IDYES};
  setWindow();
  EXPECT_EQ(r.cutDisplayLimits(), 1);
  EXPECT_EQ(wordsNow(), after);
  EXPECT_EQ(messages.texts, (std::vector<CString>{CString("Do you like to permanently cut the out-range data?"),
                                                  CString("Do you like to permanently cut the out-range data?")}));
  ASSERT_TRUE(volume->_11hasUdAnaData());
  volume->_11getUdAnaDataLast();
  EXPECT_EQ(wordsNow(), before) << "the undo copy holds the voxels before the cut";

  CAtmDta2DRndqv empty;
  EXPECT_EQ(empty.cutDisplayLimits(), 0);
  EXPECT_EQ(messages.texts.size(), 2u) << "no question without a volume";
}

TEST(AtmDta2DRnd4Special, ThePopupShowsThe200SquareAroundThePointDoubledExactly) {
  // A source picture with a distinct colour per pixel.
  const auto colour = [](int x, int y) { return RGB((x * 7) % 256, (y * 5) % 256, (x * 3 + y * 11) % 256); };
  Canvas source(600, 500);
  for (int y = 0; y < 500; ++y)
    for (int x = 0; x < 600; ++x) source.dc.SetPixel(x, y, colour(x, y));
  CDlgShowParameters view;
  ASSERT_TRUE(view.Create(CDlgShowParameters::IDD, nullptr));
  view.MoveWindow(100, 100, 300, 200);
  CAtmDta2DRndqv r;
  EXPECT_EQ(r.hidePopupZoomWnd(&view), 0) << "hiding before any popup";
  ASSERT_EQ(r.showPopupZoomWnd(&view, &source.dc, CPoint(300, 250), 2.0f), 1);
  CDlgPopupZoominWnd* popup = r.popupWindow();
  ASSERT_NE(popup, nullptr);
  CBitmap picture;
  ASSERT_TRUE(afxui::renderWindow(popup, picture));
  ASSERT_EQ(picture.GetBitmapDimension(), CSize(400, 400));
  int wrong = 0;
  for (int j = 1; j < 399; ++j)
    for (int i = 1; i < 399; ++i) wrong += picture.pixel(i, j) != colour(200 + i / 2, 150 + j / 2);
  EXPECT_EQ(wrong, 0);

  // Placed with its corner 200 up and left of the point on the screen, and reused.
  ASSERT_EQ(r.showPopupZoomWnd(&view, &source.dc, CPoint(10, 10), 2.0f), 1);
  EXPECT_EQ(r.popupWindow(), popup);
  CPoint origin(0, 0);
  view.ClientToScreen(&origin);
  CRect place;
  popup->GetClientRect(&place);
  popup->ClientToScreen(&place);
  EXPECT_EQ(place, CRect(origin.x + 10 - 200, origin.y + 10 - 200, origin.x + 210, origin.y + 210));
  EXPECT_TRUE(popup->IsWindowVisible());
  EXPECT_EQ(r.hidePopupZoomWnd(&view), 0);
  EXPECT_FALSE(popup->IsWindowVisible());
}

TEST(AtmDta2DRnd4Special, ANewVolumeStartsAtItsMiddleSlicesWithTheFullWindow) {
  auto volume = makeVolume(255, 256, 180, [](int x, int y, int z) { return WORD((x + y + z) % 3000 + 7); });
  CAtmDta2DRndqv r;
  EXPECT_EQ(r.initPrepare2DShow(), 0) << "nothing to prepare without a volume";
  r.attachAnaData(volume.get());
  ASSERT_EQ(r.initPrepare2DShow(), 1);
  EXPECT_EQ(volume->planeX, 127);
  EXPECT_EQ(volume->planeY, 128);
  EXPECT_EQ(volume->planeZ, 90);
  EXPECT_EQ(r.gridLayout[0].start, 128);  // axial
  EXPECT_EQ(r.gridLayout[1].start, 90);   // coronal
  EXPECT_EQ(r.gridLayout[2].start, 127);  // sagittal
  EXPECT_EQ(volume->grayMin, 7);
  EXPECT_EQ(volume->grayMax, (254 + 255 + 179) % 3000 + 7);
  EXPECT_EQ(volume->showMin2D, volume->grayMin + 1);
  EXPECT_EQ(volume->showMax2D, volume->grayMax - 1);
}

TEST(AtmDta2DRnd4Special, TheDefaultRebuildRefusesAWrongPlaneAndOtherwiseRebuildsThePlane) {
  auto volume = makeVolume(6, 5, 4, [](int x, int, int) { return WORD(100 * x + 1); });
  CAtmDta2DRndqv r;
  r.attachAnaData(volume.get());
  ASSERT_EQ(r.prepare2Display(-1, kPlaneSagittal), 1);
  ASSERT_NE(r.planePixels(kPlaneSagittal), nullptr);
  Messages messages;
  r.currentViewPlane = 13;
  EXPECT_EQ(r.updateAllDisplayDefault(), 0);
  EXPECT_EQ(messages.texts, std::vector<CString>{CString("Wrong paint plane")});
  EXPECT_EQ(r.planePixels(kPlaneSagittal), nullptr) << "released, and nothing built for the wrong plane";
  EXPECT_EQ(volume->grayMax, 501) << "the data range is recomputed";

  r.currentViewPlane = kPlaneAxial;
  EXPECT_EQ(r.updateAllDisplayDefault(), 0);
  EXPECT_EQ(messages.texts.size(), 1u);
  EXPECT_NE(r.planePixels(kPlaneAxial), nullptr);
  EXPECT_EQ(r.planePixels(kPlaneCoronal), nullptr);
  EXPECT_EQ(r._cleanAllDisplayData(), 1);
  EXPECT_EQ(r.planePixels(kPlaneAxial), nullptr);
  EXPECT_EQ(r.updateVisibleDisplay(), 1);
  EXPECT_NE(r.planePixels(kPlaneAxial), nullptr);
}
