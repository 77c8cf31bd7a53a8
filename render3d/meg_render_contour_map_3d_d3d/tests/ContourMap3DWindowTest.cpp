// The time-domain 3D contour-map windows through their facade: opening binds the list and loads
// the dataset's range, closing hides and the next show rebinds and reloads, text changes and
// "Apply" write into the dataset while "Update" reads it back, the menu's modes and shapes, the
// picking mark, the sensor switch, and updates of a hidden window.
#include "render3d/meg_render_contour_map_3d_d3d/Rend3DContourMapFace.h"

#include "afxui/Cursor.h"
#include "render3d/meg_render_contour_map_3d_d3d/DlgContourMap3DWaveform.h"
#include "render3d/meg_sensor_source_3d_d3d/tests/SensorDataset.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using D = CDlgContourMap3DWave;
using testsupport::checkOf;
using testsupport::textOf;

int noteChannel(int, int) { return 0; }

class ContourMapWindows : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(data.data->setSelect(0, 7), 1); }
  CDatasetDisplay display() { return data.data->getDisplaySettings(); }
  void setRange(int kind, double low, double high) {
    CDatasetDisplay d = display();
    (kind == 0 ? d.maps.measureColourLow : d.electrodes.rangeLow) = low;
    (kind == 0 ? d.maps.measureColourHigh : d.electrodes.rangeHigh) = high;
    data.data->setDisplaySettings(d);
  }
  D* open(int kind) {
    const int shown = kind == 0 ? face.show3DContMapTimeDomainMeg(&data.list, &noteChannel, nullptr)
                                : face.show3DContMapTimeDomainEeg(&data.list, &noteChannel, nullptr);
    EXPECT_EQ(shown, 1);
    return kind == 0 ? static_cast<D*>(face.megDialog()) : face.eegDialog();
  }
  static void command(D& dlg, UINT id) { dlg.SendMessage(WM_COMMAND, WPARAM(id), 0); }

  sensortest::DatasetList data;
  testsupport::MessageBoxRecorder boxes{IDOK};
  CRend3DContourMapFaceqv face;
};

TEST_F(ContourMapWindows, OpeningBindsTheListAndLoadsTheRangeOfTheWindowsKind) {
  struct Case {
    int kind;
    const char* caption;
  } cases[] = {{0, "MEG Wave 3D Contour Map"}, {1, "EEG Waveform 3D Contour Map"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    CDatasetDisplay d = display();
    d.sensors.showSensors = 0;
    d.electrodes.showElectrodes = 0;
    data.data->setDisplaySettings(d);
    D* dlg = open(c.kind);
    ASSERT_NE(dlg, nullptr);
    CString caption;
    dlg->GetWindowText(caption);
    EXPECT_EQ(caption, CString(c.caption));
    EXPECT_TRUE(dlg->IsWindowVisible());
    EXPECT_EQ(dlg->m_map.m_pMEGData, data.data);
    EXPECT_EQ(dlg->m_map.m_iSnsType, c.kind);
    EXPECT_EQ(dlg->m_map.m_cbfNotify, &noteChannel);
    EXPECT_EQ(dlg->m_map.m_pWndOwner, dlg);
    // The first show switches the kind's sensors on.
    EXPECT_EQ(c.kind == 0 ? display().sensors.showSensors : display().electrodes.showElectrodes, 1);
    // The fields come from the dataset's range (after the colour fit) and the control.
    double low = 0, high = 0;
    ASSERT_TRUE(dlg->readRange(low, high));
    EXPECT_DOUBLE_EQ(dlg->m_dMin, low);
    EXPECT_DOUBLE_EQ(dlg->m_dMax, high);
    EXPECT_EQ(checkOf(*dlg, D::IDC_CONTOURMAP), 1);
    EXPECT_EQ(checkOf(*dlg, D::IDC_CONTOUR_ACT), 0);
    EXPECT_EQ(checkOf(*dlg, D::IDC_SENSORS), 1);
  }
}

TEST_F(ContourMapWindows, OkHidesAndTheNextShowRebindsAndReloads) {
  D* dlg = open(0);
  testsupport::clickButton(*dlg, IDOK);
  EXPECT_FALSE(dlg->IsWindowVisible());
  EXPECT_EQ(face.update3DCntmapWaveMeg(data.data), 0);  // hidden: nothing done

  // A second dataset becomes current while the window is hidden.
  CMEGDataqv* second = sensortest::makeDataset();
  ASSERT_EQ(second->setSelect(0, 7), 1);
  data.list.addNewData(second);
  data.list.setCurrentSession(1);
  CDatasetDisplay d = second->getDisplaySettings();
  d.sensors.showSensors = 0;
  second->setDisplaySettings(d);

  EXPECT_EQ(open(0), dlg);  // the same window again
  EXPECT_TRUE(dlg->IsWindowVisible());
  EXPECT_EQ(dlg->m_map.m_pMEGData, second);
  double low = 0, high = 0;
  ASSERT_TRUE(dlg->readRange(low, high));
  EXPECT_DOUBLE_EQ(dlg->m_dMax, high);
  // Only the first show switches the sensors on.
  EXPECT_EQ(second->getDisplaySettings().sensors.showSensors, 0);
}

TEST_F(ContourMapWindows, TypingAndApplyWriteTheRangeAndUpdateReadsTheDatasetBack) {
  for (int kind : {0, 1}) {
    SCOPED_TRACE(kind);
    D* dlg = open(kind);
    testsupport::typeInto(*dlg, D::IDC_MIN, "7.5");
    testsupport::typeInto(*dlg, D::IDC_MAX, "42");
    double low = 0, high = 0;
    ASSERT_TRUE(dlg->readRange(low, high));
    EXPECT_DOUBLE_EQ(low, 7.5);
    EXPECT_DOUBLE_EQ(high, 42);
    testsupport::clickButton(*dlg, D::IDC_APPLY);
    ASSERT_TRUE(dlg->readRange(low, high));
    EXPECT_DOUBLE_EQ(high, 42);

    // The range changes elsewhere (the colour settings dialog): "Update" shows the dataset's.
    setRange(kind, 1, 2);
    testsupport::clickButton(*dlg, D::IDC_UPDATE);
    EXPECT_DOUBLE_EQ(dlg->m_dMin, 1);
    EXPECT_DOUBLE_EQ(dlg->m_dMax, 2);
    EXPECT_EQ(textOf(*dlg, D::IDC_MAX), CString("2"));
    // Filling the edits did not write the other, not yet filled, edit into the dataset.
    ASSERT_TRUE(dlg->readRange(low, high));
    EXPECT_DOUBLE_EQ(low, 1);
    EXPECT_DOUBLE_EQ(high, 2);
  }
}

TEST_F(ContourMapWindows, CheckBoxesAreStoredInTheControlAndReloaded) {
  D* dlg = open(0);
  const struct {
    int id;
    INT32 CStaticContourMap3DWaveform::*member;
    int expected;
  } boxes[] = {{D::IDC_AUTOFIT_COLOR, &CStaticContourMap3DWaveform::m_iAutofitColor, 1},
               {D::IDC_AUTOFIT_PLACE, &CStaticContourMap3DWaveform::m_iAutofitPlace, 1},
               {D::IDC_SENSOR_ACT, &CStaticContourMap3DWaveform::m_iColorSensors, 0},
               {D::IDC_CONTOUR_ACT, &CStaticContourMap3DWaveform::m_iColorSurface, 1},
               {D::IDC_CONTOURMAP, &CStaticContourMap3DWaveform::m_iShowSurface, 0},
               {D::IDC_MARK_SELECT, &CStaticContourMap3DWaveform::m_iShowMegSelMark, 1}};
  for (const auto& b : boxes) {
    SCOPED_TRACE(b.id);
    testsupport::setChecked(*dlg, b.id, b.expected);  // a click, as the user's
    EXPECT_EQ(dlg->m_map.*(b.member), b.expected);
  }
  testsupport::clickButton(*dlg, D::IDC_UPDATE);
  for (const auto& b : boxes) EXPECT_EQ(checkOf(*dlg, b.id), b.expected) << b.id;
}

TEST_F(ContourMapWindows, MenuSetsMouseModesAndTheShapeOfTheKind) {
  const struct {
    UINT id;
    int mode;
  } modes[] = {{D::ID_VIEW_NORMAL, 300}, {D::ID_VIEW_ROTATE, 301},      {D::ID_VIEW_ZOOM, 302},
               {D::ID_VIEW_MOVE, 303},   {D::ID_VIEW_SENSOR_SIZE, 407}, {D::ID_VIEW_PICK, 403}};
  D* meg = open(0);
  D* eeg = open(1);
  for (const auto& m : modes) {
    command(*meg, m.id);
    EXPECT_EQ(meg->m_map.m_iMouseMode, m.mode) << m.id;
  }
  const struct {
    UINT id;
    int shape;
  } shapes[] = {{D::ID_SHAPE_CUBE, 0}, {D::ID_SHAPE_BALL, 1}, {D::ID_SHAPE_TORUS, 2}};
  for (const auto& s : shapes) {
    command(*meg, s.id);
    command(*eeg, s.id);
    EXPECT_EQ(meg->m_map.m_iCoilShape, s.shape) << s.id;
    EXPECT_EQ(eeg->m_map.m_iEltShape, s.shape) << s.id;
  }
  // Each window changes only the shape of its own kind.
  EXPECT_EQ(meg->m_map.m_iEltShape, 1);
  EXPECT_EQ(eeg->m_map.m_iCoilShape, 2);
}

TEST_F(ContourMapWindows, TheCursorIsTheControlsOfItsModeAndNormalKeepsTheDefault) {
  const struct {
    UINT id;
    UINT cursor;  // 0: the window's default
  } cases[] = {{D::ID_VIEW_ROTATE, 186}, {D::ID_VIEW_ZOOM, 188}, {D::ID_VIEW_MOVE, 479},
               {D::ID_VIEW_SENSOR_SIZE, 469}, {D::ID_VIEW_PICK, 476}, {D::ID_VIEW_NORMAL, 0}};
  D* meg = open(0);
  for (const auto& c : cases) {
    command(*meg, c.id);
    // A mode without a cursor of its own once asked the control and its window of each other
    // without end.
    for (int where : {0, int(D::IDC_MAP)}) {
      ASSERT_TRUE(afxui::input::pointAt(*meg, where)) << c.id;
      EXPECT_EQ(afxui::cursorId(afxui::input::cursorOver(*meg, where)), c.cursor) << c.id << " " << where;
    }
  }
}

TEST_F(ContourMapWindows, PickSensorSwitchesTheMarkOnWhichTheNextLoadShows) {
  for (int kind : {0, 1}) {
    SCOPED_TRACE(kind);
    D* dlg = open(kind);
    const INT32& mark = kind == 0 ? dlg->m_map.m_iShowMegSelMark : dlg->m_map.m_iShowEegSelMark;
    ASSERT_EQ(mark, 0);
    command(*dlg, D::ID_VIEW_PICK);
    EXPECT_EQ(mark, 1);
    EXPECT_EQ(checkOf(*dlg, D::IDC_MARK_SELECT), 0);
    testsupport::clickButton(*dlg, D::IDC_UPDATE);
    EXPECT_EQ(checkOf(*dlg, D::IDC_MARK_SELECT), 1);
  }
}

TEST_F(ContourMapWindows, SensorsFlipsTheDatasetsSwitchOfTheKind) {
  D* meg = open(0);
  D* eeg = open(1);
  testsupport::clickButton(*meg, D::IDC_SENSORS);
  EXPECT_EQ(display().sensors.showSensors, 0);
  EXPECT_EQ(display().electrodes.showElectrodes, 1);
  testsupport::clickButton(*eeg, D::IDC_SENSORS);
  EXPECT_EQ(display().electrodes.showElectrodes, 0);
  testsupport::clickButton(*meg, D::IDC_SENSORS);
  EXPECT_EQ(display().sensors.showSensors, 1);
}

TEST_F(ContourMapWindows, UpdatesBeforeAnyShowDoNothing) {
  EXPECT_EQ(face.update3DCntmapWaveMeg(data.data), 0);
  EXPECT_EQ(face.update3DCntmapWaveEeg(data.data), 0);
  EXPECT_EQ(face.setCbfGetMEGData(&data.list), 1);
}

TEST_F(ContourMapWindows, ResizingKeepsTheMapTenPixelsFromTheBottomRight) {
  D* dlg = open(0);
  testsupport::resizeClient(*dlg, 800, 600);
  CRect map;
  dlg->m_map.GetWindowRect(&map);
  dlg->ScreenToClient(&map);
  EXPECT_EQ(map.right, 790);
  EXPECT_EQ(map.bottom, 590);
}

}  // namespace
