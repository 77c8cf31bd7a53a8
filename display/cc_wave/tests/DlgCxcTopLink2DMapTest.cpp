// The link map windows: the first threshold, Fit Top and Update against the strongest link,
// stepping and animating the time range, the graph report line, two classes side by side.
#include "display/cc_wave/DlgCxcTopLink2DMap.h"

#include "afxui/DC.h"
#include "afxui/MouseInput.h"
#include "analysis/channel_coherence/SnsCohFace.h"
#include "core/sensors/magnetic/MEGSensor.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/cc_wave/MEGShowCCData2DFace.h"
#include "testsupport/TestSupport.h"
#include "ui/RichInfo.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace cxclinkdlg;

namespace {

// Six MEG sensors laid out on a ring; class c gives pair (r, k) at time t the value
// (c + 1) * 0.1 * (r + k) + 0.01 t on 5 time points (0.9 the strongest at t = 0 for class 0).
struct LinkData {
  LinkData() {
    data = new CMEGDataqv();
    EXPECT_EQ(data->initMEGData(1, 6, 1), 1);
    CMDTrialqv* t = data->getMDTrial(0);
    CTrialSensorLayout layout = t->getSensorLayout();
    for (int i = 0; i < 6; ++i) {
      CMDChannelqv* ch = t->getChannel(i);
      CString name;
      name.Format("MLT%02d", i);
      ch->setChannelName(name, false);
      EXPECT_EQ(ch->initSensorInfo(CMEGSensor::hwSquid, 100, 0, 0, 1.0, 1.0, 1.0, 0.0), 1);
      for (int k = 0; k < 3; ++k) ch->getMEGSensorqv()->setSnsPos(CMEGSensor::hwNone, k, i, 0, 10.0 * k);
      ch->meg2DX = 50 + 40 * std::cos(i * 1.047);
      ch->meg2DY = 50 + 40 * std::sin(i * 1.047);
    }
    layout.megExtent.xMin2D = 10, layout.megExtent.xMax2D = 90, layout.megExtent.yMin2D = 15, layout.megExtent.yMax2D = 85;
    layout.megLaidOut2D = 1;
    t->setSensorLayout(layout);
    EXPECT_EQ(data->checkInitChnlParam(t), 1);
    list.addNewData(data);
    list.setCurrentSession(0);
    for (int c = 0; c < 2; ++c) {
      CSnsCohDataqv* d = t->getCoherenceFaceqvTime(true)->checkInitSnsCoh4Class(6, 5, c, true);
      for (int r = 0; r < 6; ++r)
        for (int k = 0; k < 6; ++k) {
          d->matrices[r][k].rowChannel = r;
          d->matrices[r][k].colChannel = k;
          for (int s = 0; s < 5; ++s) d->matrices[r][k].data[s] = (c + 1) * 0.1 * (r + k) * (r == k ? 0 : 1) + 0.01 * s;
        }
      d->setSelect(0, 1);
      cls[c] = d;
    }
    t->getCoherenceFaceqvTime(false)->currentKind = -1;
  }
  CArrayMEDataSetqv list;
  CMEGDataqv* data = nullptr;
  CSnsCohDataqv* cls[2] = {};
};

struct LinkWindows : ::testing::Test {
  CDlgMegCxcTopLink2DMap& act() { return *static_cast<CDlgMegCxcTopLink2DMap*>(face.megMapDlgs[0]); }
  CDlgMegCxcTopLink2DMap& ctl() { return *static_cast<CDlgMegCxcTopLink2DMap*>(face.megMapDlgs[3]); }
  testsupport::MessageBoxRecorder boxes;
  LinkData d;
  CMEGShowCCData2DFaceqv face;
};

TEST_F(LinkWindows, ThresholdsFromTheStrongestLink) {
  ASSERT_EQ(face.showDlgCxcMegActLink2DMap(&d.list, nullptr), 1);
  CDlgMegCxcTopLink2DMap& w = act();
  // The strongest off-diagonal magnitude at time point 0 is 0.9 (pair 4, 5).
  EXPECT_DOUBLE_EQ(w.map.linkThreshold, 0.45);
  EXPECT_DOUBLE_EQ(w.map.linkColorTop, 0.9);
  EXPECT_EQ(w.topPercent, 50.0);
  // The whole data's range, which the information text shows, is stored on the way.
  EXPECT_DOUBLE_EQ(d.cls[0]->valueMin, 0.1);
  EXPECT_DOUBLE_EQ(d.cls[0]->valueMax, 0.94);
  EXPECT_EQ(testsupport::textOf(w, IDC_SELECT_E), CString("1"));
  // A later show keeps the user's threshold.
  testsupport::typeInto(w, IDC_THRESHOLD, CString("0.2"));
  ASSERT_EQ(face.showDlgCxcMegActLink2DMap(&d.list, nullptr), 1);
  EXPECT_DOUBLE_EQ(w.map.linkThreshold, 0.2);
  // The percentage passes only as a whole number from 0 to 100.
  const char* range = "Please enter an integer between 0 and 100.";
  struct Fit {
    const char* percent;
    double threshold;
    const char* refusal;  // null: accepted
  } fits[] = {{"100", 0.9, nullptr},
              {"25", 0.225, nullptr},
              {"0", 0.0, nullptr},
              {"150", 0.0, range},
              {"-5", 0.0, range},
              {"101", 0.0, range},
              {"55.5", 0.0, "Please enter an integer."}};
  for (const Fit& f : fits) {
    SCOPED_TRACE(f.percent);
    boxes.clear();
    testsupport::typeInto(w, IDC_TOP, CString(f.percent));
    boxes.clear();
    testsupport::clickButton(w, IDC_FIT_TOP);
    EXPECT_NEAR(w.map.linkThreshold, f.threshold, 1e-12);
    if (f.refusal) EXPECT_EQ(boxes.texts(), std::vector<CString>{CString(f.refusal)});
    else EXPECT_TRUE(boxes.texts().empty());
  }
  testsupport::typeInto(w, IDC_TOP, CString("50"));
  boxes.clear();
  // Update lowers a threshold above the strongest link to half of it, and keeps one below.
  testsupport::typeInto(w, IDC_THRESHOLD, CString("5"));
  testsupport::clickButton(w, IDC_UPDATE);
  EXPECT_DOUBLE_EQ(w.map.linkThreshold, 0.45);
  testsupport::typeInto(w, IDC_THRESHOLD, CString("0.3"));
  testsupport::clickButton(w, IDC_UPDATE);
  EXPECT_DOUBLE_EQ(w.map.linkThreshold, 0.3);
  testsupport::clickButton(w, IDC_RESET);
  EXPECT_DOUBLE_EQ(w.map.linkThreshold, 0.3);
  EXPECT_TRUE(boxes.texts().empty());
}

TEST_F(LinkWindows, SteppingAnimationAndReport) {
  ASSERT_EQ(face.showDlgCxcMegActLink2DMap(&d.list, nullptr), 1);
  CDlgMegCxcTopLink2DMap& w = act();
  d.cls[0]->setSelect(3, 4);
  w.updateControls();
  testsupport::clickButton(w, IDC_FORWARD);  // at the end: stays
  EXPECT_EQ(d.cls[0]->selectStart, 3);
  EXPECT_EQ(d.cls[0]->selectEnd, 4);
  testsupport::clickButton(w, IDC_BACK);
  EXPECT_EQ(d.cls[0]->selectStart, 2);
  EXPECT_EQ(testsupport::textOf(w, IDC_SELECT_B), CString("2"));
  testsupport::clickButton(w, IDC_PLAY);
  ASSERT_EQ(w.map.animating, 1);
  w.SendMessage(WM_TIMER, animationTimer, 0);
  w.SendMessage(WM_TIMER, animationTimer, 0);  // wraps to the start
  EXPECT_EQ(d.cls[0]->selectStart, 0);
  EXPECT_EQ(d.cls[0]->selectEnd, 1);
  EXPECT_EQ(testsupport::textOf(w, IDC_PLAY), CString("Stop..."));
  testsupport::clickButton(w, IDC_PLAY);
  EXPECT_EQ(w.map.animating, 0);
  EXPECT_EQ(testsupport::textOf(w, IDC_PLAY), CString("Play..."));

  reportWindow(false).cleanInfo();
  testsupport::typeInto(w, IDC_THRESHOLD, CString("0.5"));
  testsupport::clickButton(w, IDC_GT_SW);
  const CString report = reportWindow(false).getInfo();
  EXPECT_NE(report.Find(CString("Total Connections:")), -1) << report.toUtf8();
  EXPECT_NE(report.Find(CString("Threshold:0.500000 Connection:")), -1) << report.toUtf8();
  EXPECT_TRUE(boxes.texts().empty());
}

TEST_F(LinkWindows, EachWindowEditsItsOwnClass) {
  ASSERT_EQ(face.showDlgCxcMegActLink2DMap(&d.list, nullptr), 1);
  ASSERT_EQ(face.showDlgCxcMegCtlLink2DMap(&d.list, nullptr), 1);
  // Paint both in both orders, then click a sensor and choose channels in the Act window.
  for (CDlgMegCxcTopLink2DMap* w : {&act(), &ctl(), &act()}) {
    w->map.Invalidate(FALSE);
    w->map.UpdateWindow();
  }
  EXPECT_EQ(d.list.getSessionData(-1)->getTrialqv(-1)->getCoherenceFaceqvTime(false)->currentKind, -1);
  CDlgMegCxcTopLink2DMap& a = act();
  CRect client;
  a.map.GetClientRect(&client);
  CDC screen;
  screen.CreateCompatibleDC(nullptr);
  ASSERT_EQ(a.map.drawToMemory(&screen, client), 1);
  const int X = a.map.screenX(a.map.trial->getChannel(3)->meg2DX, a.map.radiology);
  const int Y = a.map.screenY(a.map.trial->getChannel(3)->meg2DY);
  CRect r;
  a.map.GetWindowRect(&r);
  a.ScreenToClient(&r);
  a.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, makePointLParam(r.left + X, r.top + Y));
  EXPECT_EQ(d.cls[0]->currentColumn, 3);
  EXPECT_EQ(d.cls[1]->currentColumn, 0);
  testsupport::chooseItem(a, IDC_MAIN, 2);
  EXPECT_EQ(d.cls[0]->currentRow, 2);
  EXPECT_EQ(d.cls[1]->currentRow, 0);
  testsupport::typeInto(a, IDC_SELECT_B, CString("2"));
  testsupport::typeInto(a, IDC_SELECT_E, CString("3"));
  EXPECT_EQ(d.cls[0]->selectStart, 2);
  EXPECT_EQ(d.cls[1]->selectStart, 0);
  EXPECT_TRUE(boxes.texts().empty());
}

}  // namespace

#include "display/cc_wave/DlgCxcTopWave2DMap.h"

namespace {

TEST_F(LinkWindows, WaveWindowWidensAShortRangeOnceAndHoldsItsScales) {
  ASSERT_EQ(face.showDlgCxcMegActWave2DMap(&d.list, nullptr), 1);
  auto& w = *static_cast<CDlgMegCxcTopWave2DMap*>(face.megMapDlgs[1]);
  EXPECT_EQ(w.map.displayMode, 1);
  // The range 0..1 is shorter than 10 points: widened once (held inside the 5 points).
  EXPECT_EQ(d.cls[0]->selectStart, 0);
  EXPECT_EQ(d.cls[0]->selectEnd, 4);
  d.cls[0]->setSelect(1, 2);
  ASSERT_EQ(face.showDlgCxcMegActWave2DMap(&d.list, nullptr), 1);
  EXPECT_EQ(d.cls[0]->selectEnd, 2);
  // Three steps of the time spinner towards larger multiply the scale by 8; one back halves it.
  const double start = w.map.waveStepX;
  for (int i = 0; i < 3; ++i) {
    NMUPDOWN n{};
    n.hdr.code = UDN_DELTAPOS;
    n.hdr.idFrom = cxcwavedlg::IDC_TIME_SPIN;
    n.iDelta = -1;
    w.SendMessage(WM_NOTIFY, cxcwavedlg::IDC_TIME_SPIN, reinterpret_cast<LPARAM>(&n));
  }
  EXPECT_DOUBLE_EQ(w.map.waveStepX, start * 8);
  struct Typed {
    const char* text;
    double held;
  } typed[] = {{"0", 1e-6}, {"-2", 1e-6}, {"1e300", 1e6}, {"0.5", 0.5}};
  for (const Typed& t : typed) {
    SCOPED_TRACE(t.text);
    testsupport::typeInto(w, cxcwavedlg::IDC_TIME_SCALE, CString(t.text));
    testsupport::typeInto(w, cxcwavedlg::IDC_AMP_SCALE, CString(t.text));
    EXPECT_DOUBLE_EQ(w.map.waveStepX, t.held);
    EXPECT_DOUBLE_EQ(w.map.waveScaleY, t.held);
    CDC screen;
    screen.CreateCompatibleDC(nullptr);
    EXPECT_EQ(w.map.drawToMemory(&screen, CRect(0, 0, 300, 300)), 1);
  }
  testsupport::clickButton(w, IDC_RESET);
  EXPECT_EQ(d.cls[0]->selectStart, 0);
  EXPECT_EQ(d.cls[0]->selectEnd, 4);  // 30 held inside the data
  EXPECT_EQ(d.cls[1]->selectEnd, 1);
  EXPECT_TRUE(boxes.texts().empty());
}

}  // namespace

#include "display/cc_wave/DlgCxcContourFieldLine2DMap.h"

namespace {

using namespace cxccontourdlg;

TEST_F(LinkWindows, ContourWindowThresholdLatenciesAndAnimation) {
  d.cls[0]->sampleRate = 1000.0;
  ASSERT_EQ(face.showDlgCxcMegActCntFieldLine2DMap(&d.list, nullptr), 1);
  auto& w = *static_cast<CDlgMegCxcContourFieldLine2DMap*>(face.megMapDlgs[2]);
  EXPECT_EQ(testsupport::textOf(w, IDC_BEGIN_LATENCY), CString("0.000ms"));
  EXPECT_EQ(testsupport::textOf(w, IDC_END_LATENCY), CString("4.000ms"));  // widened to 0..10, held at 4
  testsupport::setChecked(w, IDC_AUTOFIT, 0);  // the threshold stays as typed
  testsupport::clickButton(w, IDC_APPLY);      // the field of the widened range
  ASSERT_GT(w.map.grid.maxAbs, 0.0);
  const double top = w.map.grid.maxAbs;
  struct Typed {
    const char* text;
    double threshold;
  } typed[] = {{"500", top}, {"-500", top}, {"0.25", 0.25}};
  for (const Typed& t : typed) {
    SCOPED_TRACE(t.text);
    testsupport::typeInto(w, IDC_CONTOUR_THRESHOLD, CString(t.text));
    testsupport::clickButton(w, IDC_APPLY);
    EXPECT_NEAR(w.map.contourThreshold, t.threshold, 1e-12 * (1 + top));
  }
  // A threshold within the grid's magnitude goes to the map as typed, also a negative one (the
  // grid's next values hold it to 0 .. largest magnitude).
  testsupport::typeInto(w, IDC_CONTOUR_THRESHOLD, CString("-0.25"));
  EXPECT_EQ(w.map.contourThreshold, -0.25);
  // The levels go to the map as typed; none draws no lines.
  testsupport::typeInto(w, IDC_LEVELS, CString("0"));
  EXPECT_EQ(w.map.contourLevels, 0);
  EXPECT_EQ(w.map.makeContourLines(w.map.contourThreshold, top, w.map.contourLevels), 0);
  testsupport::typeInto(w, IDC_LEVELS, CString("16"));
  EXPECT_EQ(w.map.contourLevels, 16);
  // A typed selection changes its latency text only, until Apply.
  testsupport::typeInto(w, IDC_SELECT_B, CString("2"));
  EXPECT_EQ(testsupport::textOf(w, IDC_BEGIN_LATENCY), CString("2.000ms"));
  EXPECT_EQ(d.cls[0]->selectStart, 0);
  testsupport::typeInto(w, IDC_SELECT_E, CString("3"));
  testsupport::clickButton(w, IDC_APPLY);
  EXPECT_EQ(d.cls[0]->selectStart, 2);
  // With "Field" the animation recomputes the field only, with "Line" the lines as well.
  testsupport::clickButton(w, IDC_FIELD);
  w.map.contourLines._clean();
  testsupport::clickButton(w, IDC_PLAY);
  w.SendMessage(WM_TIMER, animationTimer, 0);
  EXPECT_EQ(d.cls[0]->selectStart, 3);
  EXPECT_FALSE(w.map.contourLines.hasContourLines());
  testsupport::clickButton(w, IDC_LINE);
  w.SendMessage(WM_TIMER, animationTimer, 0);
  EXPECT_TRUE(w.map.contourLines.hasContourLines());
  EXPECT_EQ(testsupport::textOf(w, IDC_PLAY), CString("Stop..."));
  // Flat data: a tick neither shows a message nor stops working.
  for (int r = 0; r < 6; ++r)
    for (int k = 0; k < 6; ++k)
      for (int s = 0; s < 5; ++s) d.cls[0]->matrices[r][k].data[s] = 1.0;
  w.SendMessage(WM_TIMER, animationTimer, 0);
  CDC screen;
  screen.CreateCompatibleDC(nullptr);
  EXPECT_EQ(w.map.drawToMemory(&screen, CRect(0, 0, 300, 300)), 1);
  testsupport::clickButton(w, IDC_PLAY);
  EXPECT_EQ(testsupport::textOf(w, IDC_PLAY), CString("Animate..."));
  EXPECT_TRUE(boxes.texts().empty()) << (boxes.texts().empty() ? std::string() : boxes.texts()[0].toUtf8());
}

}  // namespace

#include "display/cc_wave/DlgMegCxcShowStdSet.h"

namespace {

TEST_F(LinkWindows, StandardSettingsFitAndBars) {
  ASSERT_EQ(face.showDlgCxcMegActLink2DMap(&d.list, nullptr), 1);
  CDlgMegCxcTopLink2DMap& w = act();
  testsupport::clickButton(w, IDC_SETTING);
  ASSERT_NE(w.settings, nullptr);
  CDlgMegCxcShowStdSet& s = *w.settings;
  EXPECT_EQ(s.map, &w.map);
  auto fill = [&](double lo, double hi) {
    for (int r = 0; r < 6; ++r)
      for (int k = 0; k < 6; ++k)
        for (int t = 0; t < 5; ++t) d.cls[0]->matrices[r][k].data[t] = r == k ? 100.0 : (r + k + t) % 2 ? hi : lo;
  };
  struct Fit {
    double lo, hi, low, high;
  } fits[] = {{-2, 6, 3, 6}, {1, 5, 2, 5}, {-8, 2, 1, 8}};
  for (const Fit& f : fits) {
    SCOPED_TRACE(testing::Message() << f.lo << ".." << f.hi);
    fill(f.lo, f.hi);
    s.fitRange = 1;
    ASSERT_NE(s.updateControls(), 0);
    EXPECT_DOUBLE_EQ(s.selectLow, f.low);
    EXPECT_DOUBLE_EQ(s.selectHigh, f.high);
    EXPECT_DOUBLE_EQ(w.map.linkThreshold, f.low);
    EXPECT_DOUBLE_EQ(w.map.linkColorTop, f.high);
    EXPECT_EQ(s.fitRange, 0);
  }
  // A data maximum of 10: steps of 11 / 1024, the right end gives 11.
  fill(0, 10);
  testsupport::scrollBar(s, CDlgMegCxcShowStdSet::IDC_LOW_BAR, SB_RIGHT);
  EXPECT_DOUBLE_EQ(w.map.linkThreshold, 11.0);
  testsupport::scrollBar(s, CDlgMegCxcShowStdSet::IDC_HIGH_BAR, SB_LEFT);
  EXPECT_DOUBLE_EQ(w.map.linkColorTop, 0.0);
  EXPECT_TRUE(boxes.texts().empty());
  // Colour scale and polarity reach the map at once.
  testsupport::clickButton(s, CDlgMegCxcShowStdSet::IDC_SCALE_768);
  EXPECT_EQ(w.map.linkStyle, 4);
  testsupport::clickButton(s, CDlgMegCxcShowStdSet::IDC_POLARITY);
  EXPECT_EQ(w.map.linkSignColors, 1);
  CDC screen;
  screen.CreateCompatibleDC(nullptr);
  EXPECT_EQ(w.map.drawToMemory(&screen, CRect(0, 0, 300, 300)), 1);
  // A class without data is refused; a flat range cannot be fitted.
  d.list.getSessionData(-1)->getTrialqv(-1)->getCoherenceFaceqvTime(false)->deleteCohDataset(1);
  testsupport::chooseItem(s, CDlgMegCxcShowStdSet::IDC_CLASS, 1);
  EXPECT_EQ(boxes.last(), CString("No Cxc Data for this class!?"));
  EXPECT_EQ(w.map.dataClass, 0);
  fill(2, 2);
  s.fitRange = 1;
  EXPECT_EQ(s.updateControls(), 0);
  EXPECT_EQ(boxes.last(), CString("Cxc data range error!"));
  // The map on a class without data: its range is (0, 0), which cannot be fitted but is shown.
  w.map.dataClass = 1;
  boxes.clear();
  EXPECT_EQ(s.updateControls(), 0);
  EXPECT_EQ(boxes.last(), CString("Cxc data range error!"));
  EXPECT_EQ(s.fitRange, 1);
  s.fitRange = 0;
  w.map.linkThreshold = 0.5;
  EXPECT_NE(s.updateControls(), 0);
  EXPECT_EQ(testsupport::textOf(s, CDlgMegCxcShowStdSet::IDC_LOW_TEXT), CString("select low:0.000->0.500"));
  EXPECT_EQ(s.dataClass, 1);
}

// Update takes the map's settings back into the controls; Apply and Exit put the controls'
// settings into the map; Refresh leaves both as they are.
TEST_F(LinkWindows, StandardSettingsButtonsMoveSettingsBetweenDialogAndMap) {
  ASSERT_EQ(face.showDlgCxcMegActLink2DMap(&d.list, nullptr), 1);
  CDlgMegCxcTopLink2DMap& w = act();
  testsupport::clickButton(w, IDC_SETTING);
  ASSERT_NE(w.settings, nullptr);
  CDlgMegCxcShowStdSet& s = *w.settings;
  using D = CDlgMegCxcShowStdSet;
  w.map.linkThreshold = 0.25;
  w.map.linkColorTop = 0.75;
  w.map.linkStyle = 2;
  testsupport::clickButton(s, D::IDC_UPDATE);
  EXPECT_DOUBLE_EQ(s.selectLow, 0.25);
  EXPECT_DOUBLE_EQ(s.selectHigh, 0.75);
  EXPECT_EQ(s.colourScale, 2);
  EXPECT_TRUE(testsupport::textOf(s, D::IDC_LOW_TEXT).Find(CString("->0.250")) > 0);
  EXPECT_TRUE(testsupport::textOf(s, D::IDC_HIGH_TEXT).Find(CString("select high:0.750->")) == 0);
  // The map changed behind the dialog: Refresh keeps it, Apply and Exit restore the dialog's.
  struct Case {
    int button;
  } cases[] = {{D::IDC_APPLY}, {IDOK}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    w.map.linkStyle = 5;
    w.map.linkThreshold = 9.0;
    testsupport::clickButton(s, D::IDC_REFRESH);
    EXPECT_EQ(w.map.linkStyle, 5);
    testsupport::clickButton(s, c.button);
    EXPECT_EQ(w.map.linkStyle, 2);
    EXPECT_DOUBLE_EQ(w.map.linkThreshold, 0.25);
  }
}

}  // namespace

#include "afxui/Menu.h"

namespace {

TEST_F(LinkWindows, EegWindowChecksItsReportModes) {
  ASSERT_EQ(face.showDlgCxcEegActLink2DMap(&d.list, nullptr), 1);
  auto& w = *static_cast<CDlgEegCxcTopLink2DMap*>(face.eegMapDlgs[0]);
  CMenu* menu = w.GetMenu();
  ASSERT_NE(menu, nullptr);
  auto checked = [&](UINT id) { return (menu->GetMenuState(id, MF_BYCOMMAND) & MF_CHECKED) != 0; };
  EXPECT_TRUE(checked(ID_GT_THRESHOLD));
  EXPECT_TRUE(checked(ID_GT_PRECISE));
  EXPECT_FALSE(checked(ID_GT_ACTIVE_ONLY));
  w.SendMessage(WM_COMMAND, ID_GT_ACTIVE_ONLY, 0);
  w.SendMessage(WM_COMMAND, ID_GT_PRECISE, 0);
  EXPECT_EQ(w.gtActiveOnly, 1);
  EXPECT_TRUE(checked(ID_GT_ACTIVE_ONLY));
  EXPECT_FALSE(checked(ID_GT_PRECISE));
  // The EEG report line; these channels carry no electrodes, so the network is empty.
  reportWindow(true).cleanInfo();
  testsupport::clickButton(w, IDC_GT_SW);
  EXPECT_NE(reportWindow(true).getInfo().Find(CString("Threshold:")), -1);
  EXPECT_NE(reportWindow(true).getInfo().Find(CString(" Connect:0\n")), -1) << reportWindow(true).getInfo().toUtf8();
  // The MEG window keeps its active-only mode off.
  ASSERT_EQ(face.showDlgCxcMegActLink2DMap(&d.list, nullptr), 1);
  act().SendMessage(WM_COMMAND, ID_GT_ACTIVE_ONLY, 0);
  EXPECT_EQ(act().gtActiveOnly, 0);
  EXPECT_TRUE(boxes.texts().empty());
}

}  // namespace

#include "display/cc_wave/CxcMatrix2DViewer.h"

namespace {

TEST_F(LinkWindows, NothingReadsDataThatAWorkerRebuilds) {
  ASSERT_EQ(face.showDlgCxcMegActLink2DMap(&d.list, nullptr), 1);
  ASSERT_EQ(face.showDlgCxcMegActCntFieldLine2DMap(&d.list, nullptr), 1);
  ASSERT_EQ(face.showDlgCxcMatrixAct(&d.list, nullptr), 1);
  auto& contour = *static_cast<CDlgMegCxcContourFieldLine2DMap*>(face.megMapDlgs[2]);
  testsupport::clickButton(act(), IDC_PLAY);
  testsupport::clickButton(contour, IDC_PLAY);
  testsupport::clickButton(*face.matrixDlgs[0], CDlgCxcMatrix2DViewer::IDC_START);
  d.cls[0]->setSelect(0, 1);
  const INT64 begin = d.cls[0]->selectStart;
  d.data->setProcessing(1);
  act().SendMessage(WM_TIMER, animationTimer, 0);
  contour.SendMessage(WM_TIMER, animationTimer, 0);
  face.matrixDlgs[0]->SendMessage(WM_TIMER, CDlgCxcMatrix2DViewer::animationTimer, 0);
  EXPECT_EQ(d.cls[0]->selectStart, begin);
  CDC screen;
  screen.CreateCompatibleDC(nullptr);
  face.setDrawMEGData(&d.list);
  EXPECT_EQ(face.getClassCCData(), nullptr);
  EXPECT_EQ(act().map.classData(), nullptr);
  d.data->setProcessing(0);
  act().SendMessage(WM_TIMER, animationTimer, 0);
  EXPECT_NE(d.cls[0]->selectStart, begin);
  EXPECT_TRUE(boxes.texts().empty());
}

}  // namespace
