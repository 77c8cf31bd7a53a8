// The impedance dialog driven offscreen through the facade: first-show values, texts of the
// list and the caption, the settings controls, the run buttons and the host's stop.
#include "acquisition/me_acquisition_test_impedance/DlgImpedanceShow.h"

#include <gtest/gtest.h>

#include "ShownTestRig.h"
#include "afxui/DC.h"
#include "afxui/MouseInput.h"
#include "afxui/UserInput.h"
#include "testsupport/TestSupport.h"

using namespace imptest;
using D = CDlgImpedanceShow;
using testsupport::chooseItem;
using testsupport::clickButton;
using testsupport::itemsOf;
using testsupport::textOf;

namespace {

using DlgRig = ShownTest;

// An up-down notification with the given change, as the control reports it.
void spin(CDlgImpedanceShow& dlg, int id, int delta) {
  NMUPDOWN n{};
  n.hdr.idFrom = static_cast<UINT_PTR>(id);
  n.hdr.code = UDN_DELTAPOS;
  n.iDelta = delta;
  dlg.SendMessage(WM_NOTIFY, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&n));
}

}  // namespace

TEST(DlgImpedanceShow, FirstShowLoadsTheMapSettingsAndTheLists) {
  DlgRig rig;
  ASSERT_NE(rig.dlg, nullptr);
  EXPECT_TRUE(rig.dlg->IsWindowVisible());
  EXPECT_EQ(rig.dlg->m_nFirstShow, 0u);
  EXPECT_EQ(afxui::iconResourceId(rig.dlg->GetIcon(TRUE)), UINT(D::IDI_IMPEDANCE));
  CString caption;
  rig.dlg->GetWindowText(caption);
  EXPECT_EQ(caption, CString("Impedance Mode:0 Channel:0 sample max:1000"));
  EXPECT_EQ(itemsOf(*rig.dlg, D::IDC_TYPE), (std::vector<CString>{"N Channel", "P Channel"}));
  EXPECT_EQ(testsupport::selectionOf(*rig.dlg, D::IDC_TYPE), 0);
  EXPECT_EQ(itemsOf(*rig.dlg, D::IDC_INTERVAL_BOX), (std::vector<CString>{"4 sec", "5 sec", "7 sec", "10 sec"}));
  struct Field {
    int id;
    const char* text;
  };
  const Field fields[] = {{D::IDC_SENSOR_SIZE, "9"},   {D::IDC_WINDOW_LENGTH, "1000"}, {D::IDC_DURATION, "3000"},
                          {D::IDC_INTERVAL, "4000"},   {D::IDC_GREEN_CUTOFF, "750"},   {D::IDC_YELLOW_CUTOFF, "2500"},
                          {D::IDC_CHANNEL, "0"},       {D::IDC_LAST_ID, "0"}};
  for (const Field& f : fields) {
    SCOPED_TRACE(f.id);
    EXPECT_EQ(textOf(*rig.dlg, f.id), CString(f.text));
  }
  EXPECT_EQ(testsupport::checkOf(*rig.dlg, D::IDC_LABEL_INFO), 1);
  EXPECT_EQ(testsupport::checkOf(*rig.dlg, D::IDC_AUTOFIT), 1);
  EXPECT_EQ(testsupport::checkOf(*rig.dlg, D::IDC_RADIOLOGY), 0);
  // Every EEG channel is listed, the trigger line is not; the current channel is selected.
  EXPECT_EQ(itemsOf(*rig.dlg, D::IDC_LIST),
            (std::vector<CString>{"<0> EEG-Fp1 (No impedance data)", "<1> EEG-Fp2 (No impedance data)",
                                  "<3> EEG-O1 (No impedance data)", "<4> O2 (No impedance data)"}));
  EXPECT_EQ(testsupport::selectionOf(*rig.dlg, D::IDC_LIST), 0);
  EXPECT_EQ(rig.dlg->m_listImpedance.GetItemData(0), CListEegImpedance::kNoDataColour);
  EXPECT_EQ(rig.boxes.count(), 0u);
}

TEST(DlgImpedanceShow, SettingsControls) {
  DlgRig rig;
  // "10 sec" sets the interval.
  chooseItem(*rig.dlg, D::IDC_INTERVAL_BOX, CString("10 sec"));
  EXPECT_EQ(textOf(*rig.dlg, D::IDC_INTERVAL), CString("10000"));
  // One halving of the window: 500 samples, 2000 ms at 250 Hz, taken by the measurement at once.
  spin(*rig.dlg, D::IDC_SPIN_WINDOW, 1);
  EXPECT_EQ(textOf(*rig.dlg, D::IDC_WINDOW_LENGTH), CString("500"));
  EXPECT_EQ(textOf(*rig.dlg, D::IDC_DURATION), CString("2000"));
  EXPECT_EQ(rig.map().m_nWindowLength.load(), 500u);
  // A typed duration sets the window length from the rate.
  testsupport::typeInto(*rig.dlg, D::IDC_DURATION, "1000");
  EXPECT_EQ(textOf(*rig.dlg, D::IDC_WINDOW_LENGTH), CString("250"));
  // Sensor size 1 with a decrementing notification keeps 1; an incrementing one adds 1.
  testsupport::typeInto(*rig.dlg, D::IDC_SENSOR_SIZE, "1");
  EXPECT_EQ(rig.map().m_nSensorSize, 1);
  spin(*rig.dlg, D::IDC_SPIN_SENSOR, 1);
  EXPECT_EQ(textOf(*rig.dlg, D::IDC_SENSOR_SIZE), CString("1"));
  spin(*rig.dlg, D::IDC_SPIN_SENSOR, -1);
  EXPECT_EQ(textOf(*rig.dlg, D::IDC_SENSOR_SIZE), CString("2"));
  EXPECT_EQ(rig.map().m_nSensorSize, 2);
  // Radiology reaches the map; the cutoffs reach the library values on Apply.
  testsupport::setChecked(*rig.dlg, D::IDC_RADIOLOGY, 1);
  EXPECT_EQ(rig.map().m_nRadiology, 1);
  testsupport::typeInto(*rig.dlg, D::IDC_GREEN_CUTOFF, "700");
  clickButton(*rig.dlg, D::IDC_APPLY);
  EXPECT_EQ(g_dImpedanceGreenCutoff, 700.0);
  g_dImpedanceGreenCutoff = 750.0;
  // The Type box chooses the input.
  chooseItem(*rig.dlg, D::IDC_TYPE, 1);
  EXPECT_EQ(rig.dlg->m_nType, 1);
  // A list row makes its channel current.
  chooseItem(*rig.dlg, D::IDC_LIST, 2);
  EXPECT_EQ(rig.acq.trial->currentChannel, 3);
  EXPECT_EQ(rig.map().m_nChannel.load(), 3);
  EXPECT_EQ(rig.boxes.count(), 0u);
}

TEST(DlgImpedanceShow, ATrialWithoutEegChannelsGivesAnEmptyListAndNoRun) {
  DlgRig rig(std::vector<ChannelRow>{{600, "Trig", 0, 0}, {100, "MEG1", 0, 0}});
  EXPECT_TRUE(itemsOf(*rig.dlg, D::IDC_LIST).empty());
  rig.boxes.clear();
  clickButton(*rig.dlg, D::IDC_START_ONE);
  ASSERT_TRUE(testsupport::pumpUntil([&] { return rig.boxes.count() == 1; }));
  EXPECT_EQ(rig.boxes.texts(), (std::vector<CString>{"Current channel is not electrode"}));
  EXPECT_EQ(rig.map().m_nRunMode.load(), 0);
}

TEST(DlgImpedanceShow, RunButtonsCaptionsAndTheNewDataStep) {
  DlgRig rig;
  // Stop without a run.
  clickButton(*rig.dlg, D::IDC_STOP);
  CString caption;
  rig.dlg->GetWindowText(caption);
  EXPECT_EQ(caption, CString("Impedance Measurement completed (Stopped)"));

  rig.startOne();
  EXPECT_FALSE(afxui::input::isEnabled(*rig.dlg, D::IDC_START_ONE));
  EXPECT_FALSE(afxui::input::isEnabled(*rig.dlg, D::IDC_START_ALL));
  // Fewer than 4 new samples take nothing.
  rig.acq.write(3, [](int, INT64 g) { return double(g % 5); });
  EXPECT_EQ(rig.face.newData4ImpedanceMeasure(&rig.acq.data), 0);
  rig.dlg->GetWindowText(caption);
  EXPECT_EQ(caption, CString("No impedance measuring"));
  rig.acq.write(100, [](int, INT64 g) { return g % 2 ? 10.0 : -10.0; });
  EXPECT_EQ(rig.face.newData4ImpedanceMeasure(&rig.acq.data), 1);
  rig.dlg->GetWindowText(caption);
  CString expected;
  expected.Format("Channel:0 Data Size:103  Impedance:%f ", rig.map().readElectrode(rig.acq.channel(0), false).impedance);
  EXPECT_EQ(caption, expected);
  const std::vector<CString> rows = itemsOf(*rig.dlg, D::IDC_LIST);
  ASSERT_EQ(rows.size(), 4u);
  expected.Format("<0> EEG-Fp1 (EEG:0 Size:103 %f)", rig.map().readElectrode(rig.acq.channel(0), false).impedance);
  EXPECT_EQ(rows[0], expected);

  // A second start is refused while the run is noted (the buttons are forced on to press it).
  rig.dlg->m_btnStartAll.EnableWindow(TRUE);
  clickButton(*rig.dlg, D::IDC_START_ALL);
  EXPECT_EQ(rig.boxes.texts(), (std::vector<CString>{"Please stop the ongoing measurements"}));

  clickButton(*rig.dlg, D::IDC_STOP);
  EXPECT_EQ(rig.map().m_nRunMode.load(), 0);
  EXPECT_FALSE(rig.map().isRunNoted());
  rig.dlg->GetWindowText(caption);
  EXPECT_EQ(caption, CString("Impedance Measurement completed (Stopped)"));
  EXPECT_TRUE(afxui::input::isEnabled(*rig.dlg, D::IDC_START_ONE));
  EXPECT_FALSE(afxui::input::isEnabled(*rig.dlg, D::IDC_STOP));
  // Monitor: the run's first and last sample positions as latencies (250 Hz: 4 ms a sample).
  clickButton(*rig.dlg, D::IDC_MONITOR);
  EXPECT_EQ(textOf(*rig.dlg, D::IDC_LATENCY_B), CString("0"));
  EXPECT_EQ(textOf(*rig.dlg, D::IDC_LATENCY_E), CString("412"));
  EXPECT_EQ(textOf(*rig.dlg, D::IDC_LATENCY_SIZE), CString("416"));
  // Without a run the new-data step does nothing.
  EXPECT_EQ(rig.face.newData4ImpedanceMeasure(&rig.acq.data), 1);
}

TEST(DlgImpedanceShow, NewDataFromTheHostsThreadReachesTheWindowAsACopy) {
  DlgRig rig;
  rig.startOne();
  rig.acq.write(50, [](int, INT64 g) { return g % 2 ? 1.0 : -1.0; });
  int result = -1;
  std::thread host([&] { result = rig.face.newData4ImpedanceMeasure(&rig.acq.data); });
  host.join();
  EXPECT_EQ(result, 1);
  CString caption;
  ASSERT_TRUE(testsupport::pumpUntil([&] {
    rig.dlg->GetWindowText(caption);
    return caption.Find(CString("Data Size:50")) >= 0;
  }));
  EXPECT_EQ(rig.face.stopImpedanceTest(), 0);
}

TEST(DlgImpedanceShow, LeftClickOnAnElectrodeMakesItCurrent) {
  DlgRig rig;
  // The rig's positions stand for a projected plane (its electrodes have no 3D positions).
  rig.map().m_nProjected = 1;
  clickButton(*rig.dlg, D::IDC_RESET);
  ASSERT_EQ(rig.map().m_nElectrodes, 4);
  CClientDC dc(&rig.map());
  ASSERT_EQ(rig.map().renderMap(&dc), 1);
  const CPoint inMap = rig.map().screenPosition(rig.map().m_pElectrodes[3], false);  // channel 4
  CPoint p = inMap;
  rig.map().ClientToScreen(&p);
  rig.dlg->ScreenToClient(&p);
  rig.dlg->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, makePointLParam(p.x, p.y));
  EXPECT_EQ(rig.acq.trial->currentChannel, 4);
  EXPECT_EQ(rig.map().m_strInfo, CString("O2"));
}

TEST(FaceAcqTestImpedance, HostStopAsksOnlyWhileARunIsActive) {
  {
    DlgRig rig;
    EXPECT_EQ(rig.face.stopImpedanceTest(), 0);
    EXPECT_EQ(rig.boxes.count(), 0u);
    EXPECT_FALSE(rig.dlg->IsWindowVisible());
  }
  DlgRig rig;
  rig.startOne();
  rig.boxes.answer(IDNO);
  EXPECT_EQ(rig.face.stopImpedanceTest(), 0);
  EXPECT_EQ(rig.boxes.texts(), (std::vector<CString>{"Stop impedance measuring?!"}));
  EXPECT_EQ(rig.map().m_nRunMode.load(), 1);
  EXPECT_TRUE(rig.dlg->IsWindowVisible());
  rig.boxes.answer(IDYES);
  EXPECT_EQ(rig.face.stopImpedanceTest(), 0);
  EXPECT_EQ(rig.map().m_nRunMode.load(), 0);
  EXPECT_FALSE(rig.map().isRunNoted());
  EXPECT_FALSE(rig.dlg->IsWindowVisible());
  // Shown again: bound again, no second first-show.
  EXPECT_EQ(rig.face.showDlgImpedanceTopograph(nullptr, nullptr, &rig.controller, nullptr), 1);
  EXPECT_TRUE(rig.dlg->IsWindowVisible());
  EXPECT_EQ(rig.map().m_pData.load(), &rig.acq.data);
}

TEST(FaceAcqTestImpedance, CopiesShareOneDialog) {
  AcqRig acq(fourElectrodes(), 100);
  testsupport::MessageBoxRecorder boxes;
  CFaceAcqTestImpedanceqv first;
  first.showDlgImpedanceTopograph(&acq.data, nullptr, nullptr, nullptr);
  {
    CFaceAcqTestImpedanceqv copy(first);
    EXPECT_EQ(copy.getDlg(), first.getDlg());
  }
  // The copy's end left the dialog to the original.
  ASSERT_NE(first.getDlg(), nullptr);
  EXPECT_TRUE(first.getDlg()->IsWindowVisible());
}

TEST(DlgImpedanceShow, ASizeChangeStretchesTheMapAndTheList) {
  DlgRig rig;
  CRect mapBefore, listBefore;
  rig.map().GetWindowRect(&mapBefore);
  rig.dlg->ScreenToClient(&mapBefore);
  rig.dlg->m_listImpedance.GetWindowRect(&listBefore);
  rig.dlg->ScreenToClient(&listBefore);
  testsupport::resizeClient(*rig.dlg, 1200, 900);
  CRect map, list;
  rig.map().GetWindowRect(&map);
  rig.dlg->ScreenToClient(&map);
  rig.dlg->m_listImpedance.GetWindowRect(&list);
  rig.dlg->ScreenToClient(&list);
  EXPECT_EQ(map.TopLeft(), mapBefore.TopLeft());
  EXPECT_EQ(map.right, 1190);
  EXPECT_EQ(map.bottom, 890);
  EXPECT_EQ(list.TopLeft(), listBefore.TopLeft());
  EXPECT_EQ(list.right, listBefore.right);
  EXPECT_EQ(list.bottom, 890);
  // The memory surface is made again at the new size.
  EXPECT_EQ(rig.map().m_pMemDC, nullptr);
}

// While a processing step works on the data set the map shows a note in place of the electrodes;
// once it ends the map is drawn again.
TEST(DlgImpedanceShow, TheMapGivesWayToANoteWhileTheDataSetIsProcessed) {
  DlgRig rig;
  CStaticImpedanceMapqv& map = rig.map();
  map.m_nProjected = 1;  // the rig's 2D positions stand for a projected plane
  auto electrodePixel = [&](const CBitmap& shot) {
    const CPoint p = map.screenPosition(map.m_pElectrodes[0], map.m_nRadiology != 0);
    return shot.pixel(p.x, p.y);
  };
  CBitmap drawn;
  ASSERT_TRUE(afxui::renderWindow(&map, drawn));
  ASSERT_GT(map.m_nElectrodes, 0);
  const COLORREF electrode = electrodePixel(drawn);
  EXPECT_NE(electrode, 0x000000u);
  const CSize size = drawn.GetBitmapDimension();
  EXPECT_EQ(drawn.pixel(size.cx - 2, size.cy / 2), 0x000000u);  // the map's black ground

  rig.acq.data.processingFlag = 1;
  CBitmap noted;
  ASSERT_TRUE(afxui::renderWindow(&map, noted));
  EXPECT_NE(electrodePixel(noted), electrode);
  const COLORREF ground = noted.pixel(size.cx - 2, size.cy - 2);
  EXPECT_NE(ground, 0x000000u);
  int inked = 0;  // the note's letters in the top-left corner
  for (int y = 10; y < 24; ++y)
    for (int x = 10; x < 200; ++x) inked += noted.pixel(x, y) != ground;
  EXPECT_GT(inked, 20);

  rig.acq.data.processingFlag = 0;
  CBitmap again;
  ASSERT_TRUE(afxui::renderWindow(&map, again));
  EXPECT_EQ(electrodePixel(again), electrode);
  EXPECT_EQ(rig.boxes.count(), 0u);
}

// "Filters" opens the acquisition filter and puts it back on the impedance band after the user
// moved it; without a processing facade it does nothing.
TEST(DlgImpedanceShow, FiltersButtonRestoresTheImpedanceBand) {
  DlgRig rig(fourElectrodes(), 1000, true);
  ASSERT_NE(rig.prcs.acqFilter, nullptr);
  const auto silence = [](int, INT64) { return 0.0; };
  // The processing takes the band of the first show with the next block.
  rig.feed(25, silence);
  CFilterDcLtSetAcqqv& st = rig.prcs.acqFilter->filterSettings;
  ASSERT_EQ(st.highPassHz, 27.0);
  st.highPassHz = 1.0;
  st.lowPassHz = 100.0;
  st.filterOrder = 4;
  clickButton(*rig.dlg, D::IDC_FILTERS);
  rig.feed(25, silence);
  EXPECT_EQ(st.highPassHz, 27.0);
  EXPECT_EQ(st.lowPassHz, 37.0);
  EXPECT_EQ(st.filterOrder, 20);
  EXPECT_EQ(rig.boxes.count(), 0u) << rig.boxes.last().toUtf8();

  DlgRig bare;
  clickButton(*bare.dlg, D::IDC_FILTERS);
  EXPECT_EQ(bare.prcs.acqFilter, nullptr);
  EXPECT_EQ(bare.boxes.count(), 0u);
}
