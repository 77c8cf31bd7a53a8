// The spectral map's pictures in memory: flags at the sensors, the field picture and its
// mirror, the head clip, lines on white, markers and caption, the information line and colour
// scale; the kept layer of clip, outline and markers beside a fresh paint; the pick and its
// radiological twin, the keys, the context menu commands, the name font
// and what the window shows without data.
#include "display/spectrum/StaticSpctmContourMapqv.h"

#include "afxui/Menu.h"
#include "display/spectrum/DlgSpctmMap.h"
#include "display/spectrum/MEGSpctmDrawqv.h"
#include "display/spectrum/tests/SpectrumFixture.h"
#include "testsupport/Mutate.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using spectest::Canvas;
using spectest::SpectrumData;

namespace {

const COLORREF black = RGB(0, 0, 0), white = RGB(255, 255, 255), yellow = RGB(255, 255, 0);

// Five sensors: the corners of a 100 x 100 layout and its centre, values v(c, t, f).
struct Layout {
  explicit Layout(spectest::Value value = [](int, INT64, INT64) { return 0.5; }) : data(5, 10, 6, value) {
    data.setLayout({{0, 0}, {100, 0}, {0, 100}, {100, 100}, {50, 50}});
    map.m_dataSets = &data.list;
    map.m_drawer = &drawer;
    map.m_showNames = &label;
    map.m_showSensors = &sensor;
    map.m_radiology = &radiology;
    map.m_sensorSize = &sensorSize;
  }
  // Paints a 320 x 240 picture: margin 120, 2 pixels per unit across, 1.2 down.
  int paint() { return map.paintMap(&screen.dc, CRect(0, 0, 320, 240)); }
  // Paints at the size of the client rectangle `size`.
  int paintIn() { return map.paintMap(&screen.dc, size); }
  COLORREF at(int x, int y) const { return map.m_memDC->GetPixel(x, y); }
  int count(const CRect& r, COLORREF c) const {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += at(x, y) == c;
    return n;
  }

  testsupport::MessageBoxRecorder boxes;
  SpectrumData data;
  CMEGSpctmDrawqv drawer;
  CStaticSpctmContourMapqv map;
  int label = 0, sensor = 1, radiology = 0, sensorSize = 6;
  Canvas screen{320, 240};
  CRect size{0, 0, 320, 240};
};

TEST(SpctmMapPaint, FlagsStandAtTheSensorsOnTheBackground) {
  Layout l;
  ASSERT_EQ(l.paint(), 1);
  EXPECT_DOUBLE_EQ(l.map.m_scaleX, 2);
  EXPECT_DOUBLE_EQ(l.map.m_scaleY, 1.2);
  // The centre sensor's flag: x from 160, rows from 130 up (nose up), 0.5 on the hot ramp.
  const COLORREF flag = RGB(255, 194, 0);
  for (int t = 0; t < 10; ++t)
    for (int f = 0; f < 6; ++f) EXPECT_EQ(l.at(160 + t, 130 - f), flag) << t << " " << f;
  EXPECT_EQ(l.at(170, 130), black);
  EXPECT_EQ(l.at(160, 124), black);
  EXPECT_EQ(l.at(5, 150), black);
  // Its marker: a white circle of radius 6 round (160, 100); the caption in yellow at the top.
  EXPECT_GT(l.count(CRect(153, 93, 168, 108), white), 0);
  EXPECT_EQ(l.at(160, 100), black);
  EXPECT_GT(l.count(CRect(0, 0, 140, 14), yellow), 0);
  // The information line in white along the bottom.
  EXPECT_GT(l.count(CRect(0, 226, 300, 240), white), 0);
  l.sensor = 0;
  l.map.m_showInfo = 0;
  l.map.releaseMemoryDC();
  ASSERT_EQ(l.paint(), 1);
  EXPECT_EQ(l.count(CRect(153, 93, 168, 108), white), 0);
  EXPECT_EQ(l.count(CRect(0, 0, 140, 14), yellow), 0);
}

TEST(SpctmMapPaint, TheRadiologicalPictureIsMirrored) {
  Layout l;
  l.radiology = 1;
  ASSERT_EQ(l.paint(), 1);
  // The sensor at X = 0 (the current channel, in red) stands at W - M / 2 = 260, its flag
  // from there; the one at X = 100 at 60.
  const COLORREF red = RGB(255, 0, 0);
  EXPECT_GT(l.count(CRect(253, 33, 268, 48), red), 0);
  EXPECT_EQ(l.at(262, 70), RGB(255, 194, 0));
  EXPECT_EQ(l.count(CRect(53, 33, 68, 48), red), 0);
  EXPECT_GT(l.count(CRect(53, 33, 68, 48), white), 0);
  EXPECT_EQ(l.map.pickSensorRadiology(CStaticSpctmContourMap07Operation::packPoint(CPoint(260, 40)), 0, 0, 0), 1);
  EXPECT_EQ(l.data.trial()->getCurntChnlIndx(), 0);
  EXPECT_EQ(l.map.pickSensor(CStaticSpctmContourMap07Operation::packPoint(CPoint(260, 40)), 0, 0, 0), 1);
  EXPECT_EQ(l.data.trial()->getCurntChnlIndx(), 1);
}

TEST(SpctmMapPaint, APickHitsWithinTheSensorSize) {
  Layout l;
  l.paint();
  auto pick = [&](int x, int y) { return l.map.pickSensor(CStaticSpctmContourMap07Operation::packPoint(CPoint(x, y)), 0, 0, 0); };
  EXPECT_EQ(pick(166, 100), 0);
  EXPECT_EQ(pick(160, 106), 0);
  EXPECT_EQ(pick(165, 105), 1);
  EXPECT_EQ(l.data.trial()->getCurntChnlIndx(), 4);
  EXPECT_EQ(l.map.m_caption, CString("MLC05"));
  EXPECT_EQ(l.map.m_bitmap, nullptr);  // the picture is made anew
  // With select and view the channel's flags switch.
  EXPECT_EQ(l.map.pickSensor(CStaticSpctmContourMap07Operation::packPoint(CPoint(160, 100)), 1, 1, 0), 1);
  EXPECT_TRUE(l.data.data->isSelectChnl4Alltrials(4));
  EXPECT_FALSE(l.data.data->isShowChnl4Alltrials(4));
  EXPECT_EQ(l.map.pickSensor(CStaticSpctmContourMap07Operation::packPoint(CPoint(160, 100)), 0, 0, 2), 0);
  l.map.m_sensorSize = nullptr;
  EXPECT_EQ(pick(0, 0), 1);
}

// Memory running out while the names are written or a sensor is picked: the map says so and
// the paint goes on with its next steps.
TEST(SpctmMapPaint, AnExceptionWhileDrawingNamesOrPickingIsShownAndThePaintGoesOn) {
  Layout l;
  l.label = 1;
  // A name of its own length, so that the allocation of its copy is the one that fails.
  const CString name("MLC05 of a length no other text has");
  ASSERT_EQ(l.data.trial()->setChannelName(name, 4, false), 1);
  const size_t bytes = sizeof(char16_t) * static_cast<size_t>(name.GetLength() + 1);
  const std::vector<CString> error{CString("Draw sensor error !")};
  {
    testsupport::ThrowingAllocation fail(bytes);
    ASSERT_EQ(l.paint(), 1);
    EXPECT_TRUE(fail.happened());
  }
  EXPECT_EQ(l.boxes.texts(), error);
  // The caption and the information line come after the names.
  EXPECT_GT(l.count(CRect(0, 0, 140, 14), yellow), 0);
  EXPECT_GT(l.count(CRect(0, 226, 300, 240), white), 0);

  l.boxes.clear();
  {
    testsupport::ThrowingAllocation fail(bytes);
    EXPECT_EQ(l.map.pickSensor(CStaticSpctmContourMap07Operation::packPoint(CPoint(160, 100)), 0, 0, 0), 0);
    EXPECT_TRUE(fail.happened());
  }
  EXPECT_EQ(l.boxes.texts(), error);
}

TEST(SpctmMapPaint, TheFieldPictureHasOneCellPerGridPoint) {
  Layout l;
  l.map.m_scaleX = 10;
  l.map.m_scaleY = 10;
  l.drawer.m_stdMax = 16;
  l.drawer.m_polarity = 0;
  ASSERT_NE(l.map.m_grid.initDataGridRect(4, 4), nullptr);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) l.map.m_grid.values[i][j] = i + 4 * j;
  auto colour = [&](double v) { return l.drawer.ramps().single[static_cast<int>(1024 / 16.0 * v)]; };
  // Enlarged, the picture is scaled one cell up and left of the origin, bilinearly: the whole
  // 40 x 40 picture is the scaler's own of the cells (bottom row first), and the lower-left
  // pixel of each cell's square samples the cell alone. Row 0 is at the top with the nose up.
  for (bool mirror : {false, true}) {
    SCOPED_TRACE(mirror);
    Canvas c(100, 100);
    ASSERT_EQ(l.map.drawFieldAbsolute(&c.dc, 20, 30, 0, 0, mirror), 1);
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) {
        const int column = mirror ? 3 - i : i;
        EXPECT_EQ(c.at(10 + 10 * column, 20 + 10 * j + 9), colour(i + 4 * j)) << i << " " << j;
      }
    CBasic2PassScaleRgbq scaler;
    std::unique_ptr<RGBQUAD[]> scaled(scaler.AllocAndScale(l.map.m_fieldPixels, 4, 4, 40, 40));
    ASSERT_TRUE(scaled);
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x) {
        const RGBQUAD& q = scaled[static_cast<size_t>(39 - y) * 40 + x];
        ASSERT_EQ(c.at(10 + x, 20 + y), RGB(q.rgbRed, q.rgbGreen, q.rgbBlue)) << x << "," << y;
      }
    EXPECT_EQ(c.at(5, 40), white);
    EXPECT_EQ(c.at(55, 40), white);
  }
  // At one pixel a cell nothing is scaled: the cells stand at the origin.
  l.map.m_scaleX = 1;
  l.map.m_scaleY = 1;
  l.map.m_noseUp = 0;
  Canvas one(100, 100);
  ASSERT_EQ(l.map.drawFieldAbsolute(&one.dc, 20, 30, 0, 0, false), 1);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_EQ(one.at(20 + i, 30 + 3 - j), colour(i + 4 * j)) << i << " " << j;
  EXPECT_EQ(one.at(24, 31), white);
  l.map.m_scaleX = 10;
  l.map.m_scaleY = 10;
  l.map.m_noseUp = 1;
  l.drawer.m_polarity = 1;
  l.map.m_grid.values[0][0] = -8;
  Canvas p(100, 100);
  ASSERT_EQ(l.map.drawFieldPolarity(&p.dc, 20, 30, 0, 0, false), 1);
  EXPECT_EQ(p.at(10, 29), l.drawer.ramps().negative[384]);
  EXPECT_EQ(p.at(20, 29), l.drawer.ramps().positive[48]);
  EXPECT_EQ(l.map.drawFieldAbsolute(nullptr, 0, 0, 0, 0, false), 0);
}

TEST(SpctmMapPaint, TheFieldIsClippedToTheHead) {
  Layout l([](int c, INT64, INT64) { return 1.0 + c; });
  l.map.m_showFlags = 0;
  l.drawer.m_stdMax = 5;
  l.drawer.m_polarity = 0;
  l.sensor = 0;
  l.map.m_showInfo = 0;
  ASSERT_EQ(l.paint(), 1);
  // The ellipse inscribed in (56, 58) .. (262, 182): corners of the field picture are outside.
  EXPECT_EQ(l.at(61, 62), black);
  EXPECT_EQ(l.at(258, 178), black);
  EXPECT_NE(l.at(159, 120), black);
  EXPECT_EQ(l.at(310, 5), black);
  // Lines without their colours are drawn on white; the background stays black.
  l.map.m_displayMode = 1;
  l.map.m_colorLines = 0;
  l.map.releaseMemoryDC();
  ASSERT_EQ(l.paint(), 1);
  EXPECT_EQ(l.at(310, 5), white);
  EXPECT_EQ(l.map.m_bkColor, black);
}

TEST(SpctmMapPaint, AScaleBelowAndNothingWithoutALayout) {
  Layout l;
  ASSERT_EQ(l.paint(), 1);
  // The horizontal standard scale fills the strip from the middle of the width.
  EXPECT_NE(l.at(170, 230), black);
  CTrialSensorLayout flat = l.data.trial()->getSensorLayout();
  flat.megExtent.xMax2D = 0;
  l.data.trial()->setSensorLayout(flat);
  l.map.releaseMemoryDC();
  EXPECT_EQ(l.paint(), 0);
  EXPECT_EQ(l.boxes.last(), CString("MEG sensor location error: Contourmap size <= 0!?"));
  // Painting again reports it once.
  EXPECT_EQ(l.paint(), 0);
  EXPECT_EQ(l.boxes.count(), 1u);
}

// The map that paints through every change of a case keeps its layer of head clip, outline and
// markers; a map made for the changed state draws everything afresh. Their pictures must be
// the same pixel for pixel.
TEST(SpctmMapPaint, TheKeptLayerDrawsWhatAFreshPaintDraws) {
  struct Case {
    const char* what;
    std::function<void(Layout&)> change;
  };
  const Case cases[] = {
      {"nothing", [](Layout&) {}},
      {"a sensor selected", [](Layout& l) { l.data.data->setSelectChnl4Alltrials(1, 1, false); }},
      {"a sensor hidden", [](Layout& l) { l.data.data->setShowChnl4Alltrials(2, 0); }},
      {"another current channel", [](Layout& l) { l.data.trial()->setCurrentChannel(3); }},
      {"the head shown", [](Layout& l) { l.map.m_showHead = 1; }},
      {"radiological", [](Layout& l) { l.radiology = 1; }},
      {"nose down", [](Layout& l) { l.map.m_noseUp = 0; }},
      {"larger markers", [](Layout& l) { l.sensorSize = 9; }},
      {"wider pens", [](Layout& l) { l.map.m_sensorPenWidth = 3; }},
      {"markers off", [](Layout& l) { l.sensor = 0; }},
      {"another pen colour", [](Layout& l) { l.map.m_penColor = RGB(0, 200, 100); }},
      {"another background", [](Layout& l) { l.map.m_bkColor = RGB(20, 30, 40); }},
      {"lines on white",
       [](Layout& l) {
         // The lines (and the clip) need a field, which the host builds before it shows them.
         l.map.rebuildMap();
         l.map.m_displayMode = 1;
         l.map.m_colorLines = 0;
         l.map.updateFieldAndLines();
       }},
      {"a wider margin", [](Layout& l) { l.map.m_margin = 80; }},
      {"a smaller window",
       [](Layout& l) {
         l.map.releaseMemoryDC();
         l.size = CRect(0, 0, 260, 200);
       }},
      {"a sensor moved",
       [](Layout& l) {
         l.data.setLayout({{0, 0}, {100, 0}, {0, 100}, {100, 100}, {30, 70}});
         l.map.rebuildMap();
       }},
      {"a bad sensor",
       [](Layout& l) {
         l.data.data->setGoodChnl4Alltrials(3, 0);
         l.map.rebuildMap();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Layout kept([](int ch, INT64, INT64) { return 1.0 + ch; });
    auto setUp = [](Layout& l) {
      l.map.m_showFlags = 0;
      l.map.m_showInfo = 0;
      l.drawer.m_stdMax = 5;
      l.drawer.m_polarity = 0;
    };
    setUp(kept);
    kept.map.m_showHead = c.what == std::string("the head shown") ? 0 : 1;
    ASSERT_EQ(kept.paintIn(), 1);
    c.change(kept);
    ASSERT_EQ(kept.paintIn(), 1);
    Layout fresh([](int ch, INT64, INT64) { return 1.0 + ch; });
    setUp(fresh);
    // The same state from the start.
    fresh.map.m_showHead = 1;
    c.change(fresh);
    ASSERT_EQ(fresh.paintIn(), 1);
    ASSERT_EQ(kept.map.m_width, fresh.map.m_width);
    ASSERT_EQ(kept.map.m_height, fresh.map.m_height);
    int differ = 0;
    for (int y = 0; y < kept.map.m_height; ++y)
      for (int x = 0; x < kept.map.m_width; ++x) differ += kept.at(x, y) != fresh.at(x, y);
    EXPECT_EQ(differ, 0);
  }
}

// The field, its background and the layer composed in one picture against the fill, the field
// picture and the layer's transparent copy drawn one after the other, pixel for pixel: in
// windows of odd sizes, through window steps that keep the composed background, and where the
// field does not fit the window.
TEST(SpctmMapPaint, TheComposedFieldDrawsWhatThePartsDraw) {
  struct Case {
    const char* what;
    std::function<void(Layout&)> change;
  };
  const Case cases[] = {
      {"nothing", [](Layout&) {}},
      {"the window stepped on",
       [](Layout& l) {
         l.drawer.m_beginTimeIdx = 3;
         l.map.updateFieldAndLines();
       }},
      {"a sensor selected", [](Layout& l) { l.data.data->setSelectChnl4Alltrials(1, 1, false); }},
      {"markers off", [](Layout& l) { l.sensor = 0; }},
      {"large markers and the head", [](Layout& l) { l.sensorSize = 12, l.map.m_showHead = 1; }},
      {"radiological, nose down", [](Layout& l) { l.radiology = 1, l.map.m_noseUp = 0; }},
      {"polarity", [](Layout& l) { l.drawer.m_polarity = 1; }},
      {"another background", [](Layout& l) { l.map.m_bkColor = RGB(20, 30, 40); }},
      {"an odd window",
       [](Layout& l) {
         l.map.releaseMemoryDC();
         l.size = CRect(0, 0, 333, 277);
       }},
      {"a field wider than the window", [](Layout& l) { l.map.m_margin = 0; }},
      {"a grid margin", [](Layout& l) { l.map.m_gridMargin = 7, l.map.rebuildMap(); }},
  };
  auto value = [](int ch, INT64 t, INT64 f) { return 1.0 + ch + 0.3 * t - 0.1 * f; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto setUp = [](Layout& l) {
      l.map.m_showFlags = 0;
      l.map.m_showInfo = 0;
      l.map.m_showHead = 0;
      l.drawer.m_stdMax = 5;
      l.drawer.m_polarity = 0;
    };
    Layout composed(value);
    setUp(composed);
    ASSERT_EQ(composed.paintIn(), 1);
    c.change(composed);
    ASSERT_EQ(composed.paintIn(), 1);
    Layout parts(value);
    setUp(parts);
    parts.map.m_composeField = false;
    c.change(parts);
    ASSERT_EQ(parts.paintIn(), 1);
    ASSERT_EQ(composed.map.m_width, parts.map.m_width);
    ASSERT_EQ(composed.map.m_height, parts.map.m_height);
    int differ = 0;
    for (int y = 0; y < composed.map.m_height; ++y)
      for (int x = 0; x < composed.map.m_width; ++x) differ += composed.at(x, y) != parts.at(x, y);
    EXPECT_EQ(differ, 0);
    EXPECT_EQ(composed.map.m_memDC->GetBkColor(), parts.map.m_memDC->GetBkColor());
  }
}

TEST(SpctmMapPaint, RegionColoursOfSensorNames) {
  struct Case {
    const char* name;
    COLORREF colour;
  };
  for (const Case& c : {Case{"MLC11", RGB(255, 255, 125)}, Case{"LC11", RGB(0, 255, 153)},
                        Case{"RF", RGB(125, 255, 204)}, Case{"xP", RGB(102, 102, 255)},
                        Case{"RO", RGB(255, 125, 51)}, Case{"LZ", RGB(0, 255, 0)}, Case{"", RGB(255, 255, 125)}})
    EXPECT_EQ(CStaticSpctmContourMapqv::regionColour(CString(c.name)), c.colour) << c.name;
}

TEST(SpctmMapPaint, ArrowKeysMoveTheWindowWithinTheData) {
  Layout l;
  l.drawer.m_beginTimeIdx = 3;
  EXPECT_EQ(l.map.moveWindowByKey(VK_LEFT), 1);
  EXPECT_EQ(l.drawer.m_beginTimeIdx, 0);
  l.drawer.m_beginTimeIdx = 5;
  l.map.moveWindowByKey(VK_RIGHT);
  EXPECT_EQ(l.drawer.m_beginTimeIdx, 9);
  l.map.moveWindowByKey(VK_UP);
  EXPECT_EQ(l.drawer.m_beginFreqIdx, 5);
  l.map.moveWindowByKey(VK_DOWN);
  EXPECT_EQ(l.drawer.m_beginFreqIdx, 0);
  EXPECT_EQ(l.map.moveWindowByKey(VK_HOME), 0);
  l.map.m_spctmClass = 2;
  EXPECT_EQ(l.map.moveWindowByKey(VK_LEFT), 0);
}

TEST(SpctmMapPaint, TheNameFontComesFromTheFontChooser) {
  Layout l;
  testsupport::FontDialogScript fonts;
  LOGFONT chosen;
  chosen.lfHeight = 20;
  const char16_t face[] = u"Courier New";
  std::copy(std::begin(face), std::end(face), chosen.lfFaceName);
  fonts.choose(chosen, RGB(255, 0, 0));
  fonts.cancel();
  CFont* before = l.map.m_nameFont;
  ASSERT_EQ(l.map.chooseSensorNameFont(), 1);
  EXPECT_EQ(fonts.initialFonts().at(0).lfHeight, 12);
  EXPECT_EQ(fonts.initialColors().at(0), RGB(255, 255, 125));
  EXPECT_NE(l.map.m_nameFont, before);
  EXPECT_EQ(l.map.m_nameLogFont.lfHeight, 20);
  EXPECT_EQ(l.map.m_nameColor, RGB(255, 0, 0));
  EXPECT_EQ(l.map.chooseSensorNameFont(), 0);
  EXPECT_EQ(l.map.m_nameColor, RGB(255, 0, 0));
}

// The map inside its window, for what needs one: the window's own paint and the context menu.
class MapWindow : public ::testing::Test {
 protected:
  MapWindow() : data(5, 10, 6, [](int, INT64, INT64) { return 0.5; }) {
    data.setLayout({{0, 0}, {100, 0}, {0, 100}, {100, 100}, {50, 50}});
  }
  void SetUp() override {
    ASSERT_TRUE(dlg.Create(CDlgMegSpctmTopographicFlags::IDD));
    dlg.m_map.m_dataSets = &data.list;
    dlg.m_map.m_drawer = &drawer;
    dlg.m_drawer = &drawer;
    dlg.ShowWindow(SW_SHOW);
  }
  void TearDown() override { dlg.DestroyWindow(); }
  int darkIn(CBitmap& b, const CRect& r) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += b.pixel(x, y) == black;
    return n;
  }
  testsupport::MessageBoxRecorder boxes;
  SpectrumData data;
  CMEGSpctmDrawqv drawer;
  CDlgMegSpctmTopographicFlags dlg;
};

TEST_F(MapWindow, WithoutDataOrWhileProcessingTheWindowSaysSo) {
  CBitmap shown;
  ASSERT_TRUE(afxui::renderWindow(&dlg.m_map, shown));
  // The window shows its memory picture.
  ASSERT_NE(dlg.m_map.m_memDC, nullptr);
  int same = 0;
  for (int x = 0; x < 300; x += 7)
    for (int y = 0; y < 300; y += 7) same += shown.pixel(x, y) == dlg.m_map.m_memDC->GetPixel(x, y);
  EXPECT_EQ(same, 43 * 43);
  data.data->setProcessing(1);
  CBitmap busy;
  ASSERT_TRUE(afxui::renderWindow(&dlg.m_map, busy));
  EXPECT_GT(darkIn(busy, CRect(10, 10, 200, 26)), 0);
  EXPECT_EQ(darkIn(busy, CRect(10, 40, 200, 60)), 0);
  data.data->setProcessing(0);
  CArrayMEDataSetqv empty;
  dlg.m_map.m_dataSets = &empty;
  CBitmap none;
  ASSERT_TRUE(afxui::renderWindow(&dlg.m_map, none));
  EXPECT_GT(darkIn(none, CRect(10, 10, 120, 26)), 0);
}

TEST_F(MapWindow, TheContextMenuActsOnTheCurrentChannel) {
  data.trial()->setCurrentChannel(2);
  std::vector<UINT> answers = {CStaticSpctmContourMap07Operation::ID_SWITCH_SELECTION,
                               CStaticSpctmContourMap07Operation::ID_SWITCH_VISIBILITY,
                               CStaticSpctmContourMap07Operation::ID_CLEAN_SELECTION,
                               CStaticSpctmContourMap07Operation::ID_SET_BAD_SENSOR};
  size_t asked = 0;
  std::vector<CString> entries;
  afxui::PopupMenuHandler previous = afxui::setPopupMenuHandler([&](const afxui::PopupMenuRequest& r) {
    entries.clear();
    for (const auto& e : r.entries)
      if (!e.separator) entries.push_back(e.text);
    return asked < answers.size() ? answers[asked++] : 0u;
  });
  dlg.m_map.showContextMenu(CPoint(5, 5), CPoint(7, 8));
  EXPECT_EQ(dlg.m_map.m_menuPoint, CPoint(7, 8));
  EXPECT_EQ(entries, (std::vector<CString>{"Set Bad Sensor", "Switch Selection", "Clean Selection", "Switch Visibility"}));
  EXPECT_TRUE(data.data->isSelectChnl4Alltrials(2));
  dlg.m_map.showContextMenu(CPoint(5, 5), CPoint(7, 8));
  EXPECT_FALSE(data.data->isShowChnl4Alltrials(2));
  data.data->setSelectChnl4Alltrials(3, 1, false);
  dlg.m_map.showContextMenu(CPoint(5, 5), CPoint(7, 8));
  EXPECT_FALSE(data.data->isSelectChnl4Alltrials(2));
  EXPECT_FALSE(data.data->isSelectChnl4Alltrials(3));
  dlg.m_map.showContextMenu(CPoint(5, 5), CPoint(7, 8));
  EXPECT_FALSE(data.data->isGoodChnl4Alltrials(2));
  for (int k = 0; k < dlg.m_map.m_grid.sensorCount; ++k) EXPECT_NE(dlg.m_map.m_grid.sensors[k].channel, 2);
  afxui::setPopupMenuHandler(previous);
}

}  // namespace
