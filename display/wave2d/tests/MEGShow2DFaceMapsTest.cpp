// Tests of the facade's contour maps and topographic waves on the library's own map control: a
// window opened through the facade shows the map of the dataset's current selection for its
// channel type, follows the selection when the host refreshes it, the topographic waves draw
// the dataset's waves and take clicks, and the map frame settings are written back on OK only.
#include "display/wave2d/MEGShow2DFace.h"

#include "afxui/MouseInput.h"
#include "display/contourmap/DlgContourMap.h"
#include "display/contourmap/DlgMapFrameSettings.h"
#include "display/contourmap/tests/Goldens.h"
#include "display/contourmap/tests/MapFixture.h"
#include "display/wave2d/DlgTopographicWave.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace g = maptest::golden;
using maptest::Sensor;

namespace {

constexpr int kElectrodes = 36;  // a 6 x 6 EEG grid after the MEG sensors

// The 306 MEG sensors of the NumPy reference and a grid of EEG electrodes, 200 samples at
// 1000 Hz; every channel's value grows by 1 % a sample, so the map at sample k is the map at
// sample 0 times 1 + k / 100.
std::vector<Sensor> mixedLayout() {
  std::vector<Sensor> s = maptest::goldenLayout();
  for (int i = 0; i < kElectrodes; ++i) {
    const double x = 10.0 * (i % 6), y = 10.0 * (i / 6);
    CString name;
    name.Format("E%02d", i);
    s.push_back(Sensor{x, y, x - 2 * y, 302, name});
  }
  return s;
}

struct MixedData : maptest::MapData {
  MixedData()
      : maptest::MapData(mixedLayout(), 200, [](int i, INT64 k) {
          const double growth = 1.0 + 0.01 * static_cast<double>(k);
          if (i < g::kGoldenSensors) return g::kGoldenValue[i] * growth;
          const int e = i - g::kGoldenSensors;
          return (10.0 * (e % 6) - 20.0 * (e / 6)) * growth;
        }) {}
};

// The grid against the reference cells times a factor (every other cell, as the reference
// holds them).
void expectGoldenGrid(const CStaticContourMapqv& map, double factor) {
  ASSERT_EQ(map.grid.columns, g::kGoldenColumns);
  ASSERT_EQ(map.grid.rows, g::kGoldenRows);
  const double tolerance = 1e-9 * factor * std::max(std::fabs(g::kGoldenGridMin), std::fabs(g::kGoldenGridMax));
  int k = 0;
  for (int c = 0; c < g::kGoldenColumns; c += 2)
    for (int r = 0; r < g::kGoldenRows; r += 2, ++k)
      ASSERT_NEAR(map.grid.values[c][r], factor * g::kGoldenCellValue[k], tolerance) << c << "," << r;
}

CString mapCaption(const CStaticContourMapqv& map) {
  CString s;
  s.Format("Map Size:(%d~%d) Value:(%.3f~%0.3f)", map.grid.columns, map.grid.rows, map.grid.gridMin, map.grid.gridMax);
  return s;
}

CString captionOf(CWnd& w) {
  CString s;
  w.GetWindowText(s);
  return s;
}

int countColour(CDC& dc, int x0, int y0, int x1, int y1, COLORREF c) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += dc.GetPixel(x, y) == c;
  return n;
}

TEST(MEGShow2DFaceMaps, AMapWindowShowsTheMapOfItsChannelType) {
  testsupport::MessageBoxRecorder boxes;
  CMEGShow2DFaceqv face;
  MixedData data;
  EXPECT_EQ(face.updateContourMapMeg(), 0);  // never shown
  EXPECT_EQ(face.updateContourMapEeg(), 0);

  ASSERT_EQ(face.showContourMapDlgMeg(nullptr, &data.list), 1);
  CDlgContourMapMeg* meg = face.contourMapDlgMeg;
  ASSERT_TRUE(meg);
  EXPECT_TRUE(meg->IsWindowVisible());
  EXPECT_EQ(meg->drawer, face.getMegDrawqv());
  EXPECT_EQ(meg->map.channelType, 0);
  EXPECT_EQ(meg->map.waveMode, 0);
  EXPECT_EQ(meg->map.megData, data.data);
  // The MEG sensors only, interpolated as the reference does it.
  ASSERT_EQ(meg->map.grid.sensorCount, g::kGoldenSensors);
  expectGoldenGrid(meg->map, 1.0);
  EXPECT_EQ(captionOf(*meg), mapCaption(meg->map));
  EXPECT_EQ(testsupport::textOf(*meg, contourdlg::IDC_SELECT_BEGIN), CString("0"));
  // The map control paints at its own window's size.
  maptest::Screen screen;
  ASSERT_EQ(meg->map.renderMap(&screen.dc), 1);
  CRect client;
  meg->map.GetClientRect(&client);
  EXPECT_EQ(CRect(meg->map.clientRect), client);
  EXPECT_GT(client.Width(), 100);

  ASSERT_EQ(face.showContourMapDlgEeg(nullptr, &data.list), 1);
  CDlgContourMapEeg* eeg = face.contourMapDlgEeg;
  ASSERT_TRUE(eeg);
  EXPECT_EQ(eeg->map.channelType, 1);
  ASSERT_EQ(eeg->map.grid.sensorCount, kElectrodes);
  for (int k = 0; k < kElectrodes; ++k) EXPECT_GE(eeg->map.grid.sensors[k].channel, g::kGoldenSensors);
  EXPECT_DOUBLE_EQ(eeg->map.grid.sensorMin, -100.0);  // x - 2 y over the grid
  EXPECT_DOUBLE_EQ(eeg->map.grid.sensorMax, 50.0);

  // Shown again: the same window, bound to the list passed now.
  MixedData other;
  ASSERT_EQ(face.showContourMapDlgMeg(nullptr, &other.list), 1);
  EXPECT_EQ(face.contourMapDlgMeg, meg);
  EXPECT_EQ(meg->map.megData, other.data);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(MEGShow2DFaceMaps, ARefreshFollowsTheSelectionOfTheMainDisplay) {
  testsupport::MessageBoxRecorder boxes;
  CMEGShow2DFaceqv face;
  MixedData data;
  ASSERT_EQ(face.showContourMapDlgMeg(nullptr, &data.list), 1);
  CDlgContourMapMeg* dlg = face.contourMapDlgMeg;
  maptest::Screen screen;
  for (int mapType : {0, 1, 2}) {
    SCOPED_TRACE(mapType);
    dlg->map.mapType = mapType;
    ASSERT_EQ(dlg->map.renderMap(&screen.dc), 1);
    ASSERT_TRUE(dlg->map.memDC);
    const INT64 sample = 50 * (mapType + 1);
    data.data->setSelect(sample, sample);
    ASSERT_EQ(face.updateContourMapMeg(), 1);
    EXPECT_EQ(dlg->map.memDC, nullptr);  // made anew at the next paint
    expectGoldenGrid(dlg->map, 1.0 + 0.01 * static_cast<double>(sample));
    CString latency;
    latency.Format("%0.3fms", static_cast<double>(sample));
    EXPECT_EQ(testsupport::textOf(*dlg, contourdlg::IDC_SELECT_BEGIN), CString(std::to_string(sample).c_str()));
    EXPECT_EQ(testsupport::textOf(*dlg, contourdlg::IDC_BEGIN_LATENCY), latency);
    EXPECT_EQ(captionOf(*dlg), mapCaption(dlg->map));
  }
  // Hidden, it is left as it is.
  dlg->ShowWindow(SW_HIDE);
  data.data->setSelect(0, 0);
  EXPECT_EQ(face.updateContourMapMeg(), 0);
  expectGoldenGrid(dlg->map, 2.5);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(MEGShow2DFaceMaps, TopographicWavesDrawTheDatasetsWavesAndTakeClicks) {
  testsupport::MessageBoxRecorder boxes;
  CMEGShow2DFaceqv face;
  MixedData data;
  data.trial()->setCurrentChannel(0);
  ASSERT_EQ(face.showTopographicWaveDlgMeg(nullptr, &data.list), 1);
  CDlgTopographicWaveMeg* dlg = face.topoWaveDlgMeg;
  ASSERT_TRUE(dlg);
  auto* control = dynamic_cast<CTopographicWaveMapOf<CStaticContourMapqv>*>(&dlg->map());
  ASSERT_TRUE(control);
  CStaticContourMapqv& map = control->map;
  EXPECT_EQ(map.waveMode, 1);
  EXPECT_EQ(map.colourMode, 0);
  ASSERT_EQ(map.grid.sensorCount, g::kGoldenSensors);
  EXPECT_EQ(captionOf(*dlg), CString("Wave Size:(0~200) Main Select:(0~0)"));

  // Flat waves (no amplitude) from 10 pixels left of each sensor, in the wave pen on white; the
  // current channel's in red, and once more in the band below.
  map.showSensors = 0;
  map.showSensorNames = 0;
  map.waveAmplitudeZoom = 0.0;
  const COLORREF blue = RGB(0, 0, 255);
  map.wavePen.DeleteObject();
  map.wavePen.CreatePen(PS_SOLID, 1, blue);
  maptest::Screen screen;
  ASSERT_EQ(map.renderMap(&screen.dc), 1);
  const int w = map.clientRect.right, h = map.clientRect.bottom;
  for (int k : {50, 150, 250}) {
    const SnsrLocIndx& s = map.grid.sensors[k];
    const int x = static_cast<int>(map.scaleX * s.x + 60) - 10;
    const int y = h - static_cast<int>(h - (map.scaleY * s.y + 60));
    EXPECT_EQ(map.memDC->GetPixel(x + 5, y), blue) << k;
    EXPECT_EQ(map.memDC->GetPixel(x + 5, y - 3), RGB(255, 255, 255)) << k;
  }
  EXPECT_GT(countColour(*map.memDC, 0, 0, w, h - 120, RGB(255, 0, 0)), 10);
  // The band: a red mark over the middle of the 20 samples, the wave itself in the wave pen.
  const int yb = h - 60;
  EXPECT_EQ(map.memDC->GetPixel(11, yb - 30), RGB(255, 0, 0));
  EXPECT_EQ(map.memDC->GetPixel(5, yb), blue);

  // A click on a sensor, through the dialog as the mouse gives it, makes its channel current.
  map.showSensors = 1;
  ASSERT_EQ(map.renderMap(&screen.dc), 1);
  const SnsrLocIndx& s = map.grid.sensors[100];
  const CPoint at(static_cast<int>(map.scaleX * s.x + 60), h - static_cast<int>(h - (map.scaleY * s.y + 60)));
  ASSERT_TRUE(afxui::input::mouseDown(map, at));
  EXPECT_EQ(data.trial()->getCurntChnlIndx(), s.channel);

  // The refresh follows the selection.
  data.data->setSelect(100, 100);
  ASSERT_EQ(face.updateTopographicWaveDlgMeg(), 1);
  expectGoldenGrid(map, 2.0);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(MEGShow2DFaceMaps, TheMapFrameSettingsAreWrittenBackOnOkOnly) {
  CMEGShow2DFaceqv face;
  testsupport::DialogScript script;
  int autofit = 0, size = 100;
  script.then([](CDialog& d) {
    EXPECT_EQ(testsupport::checkOf(d, CDlgMapFrameSettings::IDC_AUTOFIT), BST_UNCHECKED);
    EXPECT_EQ(testsupport::textOf(d, CDlgMapFrameSettings::IDC_SIZE), CString("100"));
    testsupport::setChecked(d, CDlgMapFrameSettings::IDC_AUTOFIT, BST_CHECKED);
    testsupport::typeInto(d, CDlgMapFrameSettings::IDC_SIZE, "240");
    testsupport::clickButton(d, IDOK);
  });
  EXPECT_EQ(face.showDlgMapFramSiz(autofit, size), 1);
  EXPECT_EQ(autofit, 1);
  EXPECT_EQ(size, 240);

  script.then([](CDialog& d) {
    EXPECT_EQ(testsupport::textOf(d, CDlgMapFrameSettings::IDC_SIZE), CString("240"));
    testsupport::typeInto(d, CDlgMapFrameSettings::IDC_SIZE, "50");
    testsupport::setChecked(d, CDlgMapFrameSettings::IDC_AUTOFIT, BST_UNCHECKED);
    testsupport::clickButton(d, IDCANCEL);
  });
  EXPECT_EQ(face.showDlgMapFramSiz(autofit, size), 0);
  EXPECT_EQ(autofit, 1);
  EXPECT_EQ(size, 240);
  EXPECT_EQ(script.runs(), 2);
}

}  // namespace
