// The head map: electrode table, screen positions, colours at the electrodes, hit test, latency
// text and the messages of a table that cannot be built.
#include "acquisition/me_acquisition_test_impedance/StaticImpedanceMap.h"

#include <gtest/gtest.h>

#include "ImpedanceRig.h"
#include "afxui/DC.h"
#include "testsupport/TestSupport.h"

using namespace imptest;

namespace {

// A map bound to the rig and sized as the dialog's map, its table built.
struct MapRig {
  MapRig() : acq(fourElectrodes(), 1000) {
    map.bindData(&acq.data);
    map.m_nProjected = 1;
    map.m_rcClient = CRect(0, 0, 357, 268);
  }
  testsupport::MessageBoxRecorder boxes;
  AcqRig acq;
  CStaticImpedanceMapqv map;
};

void setImpedance(CElectrodeStatusqv* s, double ohms, size_t window) {
  s->impedance = ohms;
  s->values.assign(window, 1.0);
}

}  // namespace

TEST(StaticImpedanceMap, TableHoldsTheGoodMeasuringElectrodes) {
  MapRig rig;
  ASSERT_EQ(rig.map.buildElectrodeTable(), 1);
  ASSERT_EQ(rig.map.m_nElectrodes, 4);
  const int channels[] = {0, 1, 3, 4};
  for (int k = 0; k < 4; ++k) EXPECT_EQ(rig.map.m_pElectrodes[k].channel, channels[k]);
  EXPECT_EQ(rig.map.m_dXmax, 100.0);
  EXPECT_EQ(rig.map.m_dYmax, 100.0);
  // A channel marked bad leaves the table.
  rig.acq.data.setGoodChnl4Alltrials(1, 0);
  ASSERT_EQ(rig.map.buildElectrodeTable(), 1);
  EXPECT_EQ(rig.map.m_nElectrodes, 3);
  EXPECT_EQ(rig.boxes.count(), 0u);
}

TEST(StaticImpedanceMap, TablesThatCannotBeBuiltSaySo) {
  {
    MapRig rig;
    for (int i = 0; i < 5; ++i) rig.acq.data.setGoodChnl4Alltrials(i, 0);
    EXPECT_EQ(rig.map.buildElectrodeTable(), 0);
    EXPECT_EQ(rig.boxes.texts(),
              (std::vector<CString>{"EEG electrode position error: WxH(0 x 0), please setup the position correctly!"}));
  }
  testsupport::MessageBoxRecorder boxes;
  CStaticImpedanceMapqv empty;
  EXPECT_EQ(empty.buildElectrodeTable(), 0);
  EXPECT_EQ(empty.prepareElectrodes(), 0);
  EXPECT_EQ(boxes.texts(), (std::vector<CString>{"There is no MEG data!"}));
}

TEST(StaticImpedanceMap, ScreenPositions) {
  CStaticImpedanceMapqv map;
  map.m_rcClient = CRect(0, 0, 300, 200);
  map.m_dScaleX = 2.0;
  map.m_dScaleY = 1.0;
  ImpedanceElectrode e;
  // Margin 120: half 60. Radiology mirrors x = 0 to column W - 60.
  EXPECT_EQ(map.screenPosition(e, false), CPoint(60, 60));
  EXPECT_EQ(map.screenPosition(e, true), CPoint(240, 60));
  // H 200 and sy y + h = 50: r = 150, the default orientation gives row 50.
  map.m_nMargin = 100;
  EXPECT_EQ(map.screenPosition(e, false).y, 50);
  map.m_nVertical = 0;
  EXPECT_EQ(map.screenPosition(e, false).y, 150);
  // Positions outside the client clamp to its edge.
  e.x = 1000;
  e.y = -1000;
  EXPECT_EQ(map.screenPosition(e, false), CPoint(299, 199));
}

TEST(StaticImpedanceMap, ElectrodesAreDrawnInTheirImpedanceColour) {
  MapRig rig;
  setImpedance(rig.acq.status(0), 7800, 1000);        // green
  // channel 1: never measured, gets an empty window: blue
  setImpedance(rig.acq.status(3), 750000, 1000);      // exactly 750 kOhm: dark blue
  setImpedance(rig.acq.status(4), 2600000, 1000);     // red
  CDC screen;
  ASSERT_TRUE(screen.CreateCompatibleDC(nullptr));
  ASSERT_EQ(rig.map.renderMap(&screen), 1);
  ASSERT_NE(rig.map.m_pMemDC, nullptr);
  const COLORREF expected[] = {0x00FF00, 0xFF0000, 0x291201, 0x0000FF};
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    const CPoint p = rig.map.screenPosition(rig.map.m_pElectrodes[k], false);
    EXPECT_EQ(rig.map.m_pMemDC->GetPixel(p), expected[k]);
  }
  EXPECT_NE(rig.acq.channel(1)->getAcqDataStatus(0), nullptr);
  // Between the electrodes the map is black.
  EXPECT_EQ(rig.map.m_pMemDC->GetPixel(178, 134), 0x000000u);
  // Radiology draws the left electrodes on the right.
  rig.map.m_nRadiology = 1;
  ASSERT_EQ(rig.map.renderMap(&screen), 1);
  const CPoint mirrored = rig.map.screenPosition(rig.map.m_pElectrodes[0], true);
  EXPECT_EQ(mirrored.x, 357 - 60);
  EXPECT_EQ(rig.map.m_pMemDC->GetPixel(mirrored), 0x00FF00u);
  EXPECT_EQ(rig.boxes.count(), 0u);
}

// The box of the grey-to-white text pixels of dc inside r (empty when there are none).
CRect textBox(const CDC& dc, const CRect& r) {
  CRect box;
  bool any = false;
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) {
      const COLORREF c = dc.GetPixel(x, y);
      if (GetRValue(c) < 64 || GetRValue(c) != GetGValue(c) || GetGValue(c) != GetBValue(c)) continue;
      box = any ? CRect(std::min<int>(box.left, x), std::min<int>(box.top, y), std::max<int>(box.right, x + 1),
                        std::max<int>(box.bottom, y + 1))
                : CRect(x, y, x + 1, y + 1);
      any = true;
    }
  }
  return box;
}

TEST(StaticImpedanceMap, LabelsAreTheLastFourCharactersAboveTheElectrode) {
  MapRig rig;
  CDC screen;
  ASSERT_TRUE(screen.CreateCompatibleDC(nullptr));
  ASSERT_EQ(rig.map.renderMap(&screen), 1);
  const CDC& dc = *rig.map.m_pMemDC;
  const char* labels[] = {"-Fp1", "-Fp2", "G-O1", "O2"};
  const int s = rig.map.m_nSensorSize;
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(labels[k]);
    const ImpedanceElectrode& e = rig.map.m_pElectrodes[k];
    const CPoint centre = rig.map.screenPosition(e, false, 2 * s);
    EXPECT_EQ(centre.y, rig.map.screenPosition(e, false).y - 2 * s);
    const CSize label = dc.GetTextExtent(CString(labels[k]));
    const CSize whole = dc.GetTextExtent(rig.acq.trial->getChannelName(e.channel));
    // Looked for in a box as wide as the whole name, as high as the text, round the label's centre.
    const CRect around(centre.x - whole.cx, centre.y - label.cy / 2, centre.x + whole.cx, centre.y + label.cy / 2 + 1);
    const CRect box = textBox(dc, around);
    ASSERT_FALSE(box.IsRectEmpty());
    EXPECT_LE(box.Width(), label.cx);
    EXPECT_GE(box.Width(), label.cx - 4);
    EXPECT_NEAR((box.left + box.right) / 2.0, centre.x, 3.0);
  }
  // Without Label & Info no label is drawn.
  rig.map.m_nLabelInfo = 0;
  ASSERT_EQ(rig.map.renderMap(&screen), 1);
  for (int k = 0; k < 4; ++k) {
    const CPoint centre = rig.map.screenPosition(rig.map.m_pElectrodes[k], false, 2 * s);
    EXPECT_TRUE(textBox(*rig.map.m_pMemDC, CRect(centre.x - 30, centre.y - 6, centre.x + 30, centre.y + 6)).IsRectEmpty());
  }
}

TEST(StaticImpedanceMap, HitTestIsStrictAndSelectsTheChannel) {
  MapRig rig;
  CDC screen;
  ASSERT_TRUE(screen.CreateCompatibleDC(nullptr));
  ASSERT_EQ(rig.map.renderMap(&screen), 1);
  const int s = rig.map.m_nSensorSize;
  const CPoint p = rig.map.screenPosition(rig.map.m_pElectrodes[2], false);  // channel 3
  EXPECT_EQ(rig.map.hitElectrode(CPoint(p.x + s, p.y), false, false, false), 0);
  EXPECT_EQ(rig.map.hitElectrode(CPoint(p.x, p.y - s), false, false, false), 0);
  EXPECT_EQ(rig.acq.trial->currentChannel, 0);
  EXPECT_EQ(rig.map.hitElectrode(CPoint(p.x + s - 1, p.y - s + 1), false, true, true), 1);
  EXPECT_EQ(rig.acq.trial->currentChannel, 3);
  EXPECT_EQ(rig.map.m_strInfo, CString("EEG-O1"));
  EXPECT_EQ(rig.acq.data.isSelectChnl4Alltrials(3), 1);
  EXPECT_EQ(rig.acq.data.isShowChnl4Alltrials(3), 0);
  EXPECT_EQ(rig.acq.data.isSelectChnl4Alltrials(0), 0);
  // The mirrored map is hit at the mirrored place.
  const CPoint m = rig.map.screenPosition(rig.map.m_pElectrodes[1], true);  // channel 1
  EXPECT_EQ(rig.map.hitElectrode(m, true, false, false), 1);
  EXPECT_EQ(rig.acq.trial->currentChannel, 1);
}

TEST(StaticImpedanceMap, LatencyTextOfTheSelection) {
  MapRig rig;
  struct Case {
    INT64 begin, end;
    const char* text;
  };
  const Case cases[] = {
      {25, 50, "100.0->200.0=100.0ms (25->50=25)"},
      {25, 500, "0.1->2.0=1.9s(25->500=475)"},
      {50, 50, "200.0ms(50)"},
      {500, 500, "2.0s(500)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    rig.acq.data.selectBegin = c.begin;
    rig.acq.data.selectEnd = c.end;
    EXPECT_EQ(rig.map.latencyText(), CString(c.text));
  }
}
