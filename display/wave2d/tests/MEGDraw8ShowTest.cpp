// Tests of the draw dispatch: what the full, main and selection passes paint in the overlay
// mode, the automatic column count, and the fast-buffer build of the main pass.
#include "display/wave2d/MEGDraw8Show.h"

#include "core/markers/MarkerData.h"
#include "dataset/megdata/tests/MEGDataTestState.h"
#include "display/wave2d/MEGDraw9File.h"
#include "display/wave2d/tests/DrawFixture.h"

#include <gtest/gtest.h>

using drawtest::Canvas;
using drawtest::SmallData;

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kMajor = RGB(40, 116, 248);
constexpr COLORREF kBaseLine = RGB(255, 125, 44);
constexpr COLORREF kBack = RGB(250, 250, 200);
constexpr COLORREF kMark = RGB(0, 160, 0);

// One trial of 1000 samples with a selection line at 150 and a trigger mark at 250.
struct Scene {
  Scene() : a(1, 2, 1000) {
    a.data->setSelect(150, 150);
    datasettest::changeDisplay(*a.data, [](CDatasetDisplay& s) { s.waves.markLineType = 0; });
    auto* set = new CMarkerDataqv();
    set->m_strName = "T";
    set->m_nColour = static_cast<int>(kMark);
    auto* p = new MarkTrigClass();
    p->ptBegin = p->ptEnd = 250;
    set->m_arrMarkPts.Add(p);
    a.data->getTrigManager()->addMarker(set);
    d.displayMode = 0;
    d.backgroundColour = kBack;
    d.gridX = 1;
    d.gridStep = 100;
    d.gridMajor = 0;  // every line major
    d.showTrialInfo = 0;
    d.showScaleNote = 0;
  }
  SmallData a;
  CMEGDrawqv d;
};

TEST(MEGDrawShow, FullOverlayPassPaintsBackgroundGridMarksAndSelection) {
  Scene s;
  Canvas c(400, 120);
  EXPECT_EQ(s.d.drawTimeDmn(&c.dc, CRect(0, 0, 400, 120), &s.a.list), 1);
  EXPECT_EQ(s.d.drawRect.right, 400);
  // The wave area starts after the 40-pixel name bar.
  EXPECT_EQ(c.at(10, 100), kBack);
  // The overlay's axis lies over the first grid line; the flat waves run along the bottom,
  // flattened there from the baseline at 300.
  EXPECT_TRUE(c.columnAll(40, 30, 118, RGB(255, 20, 20)));
  EXPECT_TRUE(c.columnAll(140, 30, 118, kMajor));
  EXPECT_TRUE(c.columnAll(40 + 150, 30, 118, kBaseLine));
  EXPECT_TRUE(c.columnAll(40 + 250, 30, 118, kMark));
  EXPECT_EQ(c.at(41, 100), kBack);
}

TEST(MEGDrawShow, MainAndSelectionLayersSplitThePicture) {
  Scene s;
  Canvas main(400, 120);
  EXPECT_EQ(s.d.drawTimeDmnMain(&main.dc, CRect(0, 0, 400, 120), &s.a.list), 1);
  EXPECT_TRUE(main.columnAll(40, 30, 120, kMajor));
  EXPECT_EQ(main.at(40 + 150, 100), kBack);  // no selection in the main layer
  EXPECT_EQ(main.at(40 + 250, 100), kBack);  // nor marks
  EXPECT_EQ(s.d.mainRect.left, 40);
  EXPECT_EQ(s.d.mainRect.right, 394);

  // The selection layer draws over what is there without filling.
  EXPECT_EQ(s.d.drawTimeDmnSelect(&main.dc, CRect(0, 0, 400, 120), &s.a.list), 1);
  EXPECT_TRUE(main.columnAll(40, 30, 120, kMajor));
  EXPECT_TRUE(main.columnAll(40 + 150, 30, 120, kBaseLine));
  EXPECT_TRUE(main.columnAll(40 + 250, 30, 120, kMark));

  s.d.displayMode = 2;
  Canvas blank(100, 50);
  EXPECT_EQ(s.d.drawTimeDmnSelect(&blank.dc, CRect(0, 0, 100, 50), &s.a.list), 1);
  for (int x = 0; x < 100; ++x) ASSERT_TRUE(blank.columnAll(x, 0, 50, kWhite));
  s.d.displayMode = 3;
  EXPECT_EQ(s.d.drawTimeDmnSelect(&blank.dc, CRect(0, 0, 100, 50), &s.a.list), 0);
}

TEST(MEGDrawShow, TheColumnCountFollowsTheWindowUntilTheUserChoosesOne) {
  Canvas probe(10, 10);
  CMEGDrawqv font;
  CFont* old = probe.dc.SelectObject(&font.font);
  const int line = probe.dc.GetTextExtent(CString("Ag")).cy;
  probe.dc.SelectObject(old);
  const auto rowsOf = [](int channels, int columns, int height) {
    return (height - 40) / ((channels + columns - 1) / columns + 1);
  };
  struct Case {
    int visible, width, height;
  };
  for (const Case& k : {Case{50, 1600, 1000}, Case{181, 1600, 1000}, Case{279, 1600, 900}, Case{128, 1200, 700},
                        Case{900, 1600, 1000}, Case{128, 400, 300}}) {
    SCOPED_TRACE(::testing::Message() << k.visible << " in " << k.width << " x " << k.height);
    SmallData a(1, k.visible, 1);
    CMEGDrawqv d;
    d.showScaleNote = 0;
    Canvas c(k.width, k.height);
    const CRect rect(0, 0, k.width, k.height);
    d.drawTimeDmn(&c.dc, rect, &a.list);
    const int n = d.displayColumns;
    ASSERT_GE(n, 1);
    ASSERT_LE(n, 7);
    const int wave = k.width / n - 40 - 6 - 40;
    if (rowsOf(k.visible, n, k.height) >= line) {
      // The fewest columns that give every channel a text line.
      if (n > 1) EXPECT_LT(rowsOf(k.visible, n - 1, k.height), line);
      EXPECT_GE(d.rowHeight, line);
    } else {
      // None does: as many columns as keep their waves 80 pixels wide (or 7).
      EXPECT_TRUE(n == 7 || k.width / (n + 1) - 40 - 6 - 40 < 80);
      EXPECT_GE(wave, n == 1 ? wave : 80);
    }
    EXPECT_EQ(d.autoColumns, 1);
    // The user's count stays, also in a window of another size.
    d.autoColumns = 0;
    d.displayColumns = 2;
    d.drawTimeDmnMain(&c.dc, CRect(0, 0, k.width / 2, k.height / 2), &a.list);
    EXPECT_EQ(d.displayColumns, 2);
  }
}

TEST(MEGDrawShow, MainPassBuildsBuffersAndConsumesTheRebuildFlag) {
  SmallData a(1, 2, 1000, [](int, int c, INT64 k) { return static_cast<double>((k * (c + 3)) % 17); });
  CMEGDrawqv d;
  d.displayMode = 0;
  d.timeScale = 0.1;
  a.data->setFastDrawRebuild(1);
  Canvas c(200, 50);
  EXPECT_EQ(d.drawTimeDmnMain(&c.dc, CRect(0, 0, 200, 50), &a.list), 1);
  EXPECT_EQ(d.fastDraw, 1);
  EXPECT_EQ(a.data->getDisplaySettings().waves.rebuildFastDraw, 0);
  EXPECT_TRUE(a.channel(0)->isReady4FastBufDraw(0.1));
  EXPECT_TRUE(a.channel(1)->isReady4FastBufDraw(0.1));

  // A build that fails switches the buffers off and still clears the flag.
  a.data->setFastDrawRebuild(1);
  a.data->setCurrentTrialIndx(5);  // no such trial
  EXPECT_EQ(d.drawTimeDmnMain(&c.dc, CRect(0, 0, 200, 50), &a.list), 1);
  EXPECT_EQ(d.fastDraw, 0);
  EXPECT_EQ(a.data->getDisplaySettings().waves.rebuildFastDraw, 0);
}

TEST(MEGDrawShow, ATrialWithoutChannelsBuildsNothingAndKeepsTheBuffersOn) {
  SmallData a(1, 2, 1000);
  ASSERT_EQ(a.trial()->_cleanTrialChannels(), 1);
  ASSERT_EQ(a.trial()->getTotalChannel(), 0);
  CMEGDrawqv d;
  d.dataSets = &a.list;
  d.timeScale = 0.1;
  EXPECT_EQ(d.checkInitBuf4FastDrawE(1), 1);
  d.displayMode = 0;
  a.data->setFastDrawRebuild(1);
  Canvas c(200, 50);
  d.drawTimeDmnMain(&c.dc, CRect(0, 0, 200, 50), &a.list);
  EXPECT_EQ(d.fastDraw, 1);
  EXPECT_EQ(a.data->getDisplaySettings().waves.rebuildFastDraw, 0);
}

}  // namespace
