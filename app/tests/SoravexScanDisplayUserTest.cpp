// A source scan of the CTF recording run from the Source menu of the real program, then seen in
// the workspace that opens when it is done: its image drawn over the three slices and in the 3D
// view, the readout at the current point, Play stepping the frames, and Mark Peaks finding the
// image's own peak; the peak's distance to MNE's beamformer peak on the same samples and grid.
// The system's headers go before Qt's, whose keywords (signals, slots) are macros.
#include "anatomy/analysis_data/AnaData9File.h"
#include "app/SoravexDoc.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/slice_renderer/AtmDta2DRnd.h"
#include "render3d/meg_source_scan/DlgMEGSourceScan.h"
#include "render3d/meg_source_scan/MEGSourceScanFace.h"
#include "source/meg_volumetric_localize/DlgVolumLocalizeTime.h"
#include "source/meg_volumetric_localize/MEGVolumetricLocalizeFace.h"
#include "source/volume_source_image/DlgSrcImagSettings.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/SrcImagDlgCommon.h"
#include "source/volume_source_image/VolumSourcImag.h"
#include "testsupport/Json.h"
#include "testsupport/TestSupport.h"
#include "CtfUserRecording.h"
#include "UserSession.h"
#include "afxui/detail/WindowImpl.h"

#include <QColor>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace megsrcscn;

// The program's MEG forward models the recording's sensors as MNE does (the sign of the coil
// normals, the reference compensation) and the scan reads the samples in femtotesla less their
// pre-trigger offsets, so its peak lies within one grid step of MNE's.
constexpr bool kForwardAgreesWithMne = true;

// The scan as the test runs it: the samples and the region of the golden of MNE's scans
// (scripts/make_scan_display_goldens.py).
constexpr int kFirst = 103, kLast = 110;
constexpr double kStep = 10;
// The sixth value of the default pattern match is the goodness of fit of the normalised fields
// (per cent); the first one is 0 wherever a voxel explains less than half of the field.
constexpr int kGoodnessOfFit = 5;

// Types `text` into the edit `id` of a dialog as a user does: the old text selected and replaced.
void typeIntoEdit(usertest::Session& session, CDialog& dialog, int id, const QString& text) {
  CWnd* item = dialog.GetDlgItem(id);
  ASSERT_NE(item, nullptr) << id;
  auto* edit = qobject_cast<QLineEdit*>(afxui::detail::widgetOf(item->m_hWnd));
  ASSERT_NE(edit, nullptr) << id;
  edit->setFocus();
  edit->selectAll();
  session.keys(edit, text);
}

QWidget* widgetOf(CWnd& w) { return afxui::detail::widgetOf(w.m_hWnd); }

QRgb screenColour(unsigned colour) { return qRgb(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF)); }

// The colours the image gives its voxels in the current frame.
std::set<QRgb> imageColours(CVolumSourcImagqv& image) {
  std::set<QRgb> colours;
  for (int64_t i = 0; i < image.dimX; ++i)
    for (int64_t j = 0; j < image.dimY; ++j)
      for (int64_t k = 0; k < image.dimZ; ++k)
        if (const unsigned c = image.getRGB4Voxel(i, j, k)) colours.insert(screenColour(c));
  return colours;
}

int countColours(const QImage& shot, const std::set<QRgb>& colours) {
  int n = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) n += colours.count(shot.pixel(x, y) | 0xFF000000u) ? 1 : 0;
  return n;
}

// The voxel of the largest value of a component over every frame.
void peakVoxel(const CVolumSourcImagqv& image, int component, int64_t voxel[3]) {
  double best = -1e300;
  for (int64_t t = 0; t < image.getTimeSliceTotal(); ++t) {
    const double* slice = image.getTimeSliceData(t);
    for (int64_t v = 0; v < image.getSizeWHD(); ++v) {
      const double value = slice[v * image.ptsPerVoxel + component];
      if (value < best) continue;
      best = value;
      voxel[0] = v / (image.dimY * image.dimZ);
      voxel[1] = (v / image.dimZ) % image.dimY;
      voxel[2] = v % image.dimZ;
    }
  }
}

// "Hot" pixels of a lit 3D picture: red well above blue.
int hotPixels(const QImage& shot) {
  int n = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) {
      const QColor c = shot.pixelColor(x, y);
      n += c.red() > 120 && c.red() > 2 * c.blue() + 40 ? 1 : 0;
    }
  return n;
}

}  // namespace

USER_SCENARIO(AScanOfTheRecordingIsDrawnInTheWorkspace) {
  CSoravexDocqv* doc = usertest::openCtfRecording(session, "scan-display");
  if (!doc && testsupport::testDataDir().empty()) GTEST_SKIP() << "SORAVEX_TESTDATA is not set";
  ASSERT_NE(doc, nullptr);
  testsupport::json::Value golden;
  {
    const std::vector<unsigned char> bytes =
        testsupport::readFileBytes(std::string(SORAVEX_SOURCE_DIR) + "/app/tests/data/scan_display_lcmv.json");
    ASSERT_TRUE(testsupport::json::parse(std::string(bytes.begin(), bytes.end()), golden));
    ASSERT_EQ(golden["first_sample"].number, kFirst);
    ASSERT_EQ(golden["last_sample"].number, kLast);
    ASSERT_EQ(golden["region"]["step"].number, kStep);
  }

  // Source > "Wave Amp Source Imaging...": the active window and the grid step typed, Start.
  ASSERT_TRUE(session.choose(195));
  ASSERT_NE(doc->getLocalizeFace(false), nullptr);
  CDlgVolumLocalizeTimeqv* scan = doc->getLocalizeFace(false)->getDialog();
  ASSERT_NE(scan, nullptr);
  QWidget* scanWindow = widgetOf(*scan);
  ASSERT_NE(scanWindow, nullptr);
  typeIntoEdit(session, *scan, 1133, QString::number(kFirst));
  typeIntoEdit(session, *scan, 1136, QString::number(kLast));
  typeIntoEdit(session, *scan, 1153, QString::number(kStep));
  // The region is the window's default, the one the golden scanned.
  const int regionIds[2][3] = {{1147, 1149, 1151}, {1148, 1150, 1152}};
  for (int m = 0; m < 2; ++m)
    for (int a = 0; a < 3; ++a)
      ASSERT_EQ(std::stod(testsupport::textOf(*scan, regionIds[m][a]).toUtf8()),
                golden["region"][m == 0 ? "min" : "max"][a].number)
          << regionIds[m][a];
  ASSERT_TRUE(session.click(scanWindow, "Start..."));
  ASSERT_TRUE(session.waitFor([&] { return scanWindow->windowTitle() == "Time Data: Volumetrical  estimation is done!"; },
                              100))
      << scanWindow->windowTitle().toStdString();

  // The workspace opens on the new image.
  QWidget* workspace = session.window("Pelmira");
  ASSERT_NE(workspace, nullptr);
  CDlgMEGSourceScanqv* w = doc->getSourceScanFace()->window;
  ASSERT_NE(w, nullptr);
  CFaceVolumSourceImageqv* images = doc->getCurrentData()->getCurrentTrialPt()->getVolumeSrcFaceqv(false);
  ASSERT_NE(images, nullptr);
  ASSERT_EQ(images->getTotalSamFiles(), 1);
  CVolumSourcImagqv* image = images->getCurrentSam3Dqv();
  ASSERT_NE(image, nullptr);
  ASSERT_EQ(image->getTimeSliceTotal(), kLast - kFirst + 1);
  ASSERT_EQ(image->ptsPerVoxel, 21);
  EXPECT_EQ(testsupport::textOf(*w, IDC_SLICE_COUNT), CString("8"));
  session.idle(1.0);
  session.keep(session.grabScreen(), "scan-display-opened");

  // Source > "Source Setting....": the goodness of fit shown, fitted to every frame, applied.
  ASSERT_TRUE(session.chooseIn(workspace, 2170));
  QWidget* settings = session.window("Source Imaging settings");
  ASSERT_NE(settings, nullptr);
  auto* component = qobject_cast<QComboBox*>(widgetOf(*images->dlgSettings->GetDlgItem(srcimgdlg::IDC_COMPONENT)));
  ASSERT_NE(component, nullptr);
  component->setFocus();
  session.keys(component, QString::number(kGoodnessOfFit));
  ASSERT_EQ(component->currentIndex(), kGoodnessOfFit);
  ASSERT_TRUE(session.click(settings, "All Slice Data"));
  ASSERT_TRUE(session.click(settings, "Apply"));
  ASSERT_EQ(image->showComp[0], kGoodnessOfFit);
  ASSERT_GT(image->compMax[0], 0) << "the goodness of fit is 0 everywhere";
  settings->hide();
  session.idle(1.0);

  // The image's colours over each slice, in the 3D view more hot pixels than without sources.
  CStaticMEGSrcScn2Dqv* slices[3] = {&w->m_viewCoronal, &w->m_viewSagittal, &w->m_viewAxial};
  const std::set<QRgb> colours = imageColours(*image);
  ASSERT_FALSE(colours.empty());
  QImage shown[3];
  for (int p = 0; p < 3; ++p) {
    shown[p] = session.grab(widgetOf(*slices[p]));
    EXPECT_GT(countColours(shown[p], colours), 40) << "plane " << slices[p]->m_iPlane << " shows no source";
  }
  const QImage withSources = session.grab(widgetOf(w->m_view3D));
  session.keep(session.grabScreen(), "scan-display-goodness-of-fit");
  ASSERT_TRUE(session.click(workspace, "SRC"));
  session.idle(1.0);
  const QImage withoutSources = session.grab(widgetOf(w->m_view3D));
  // The slices' own marks share colours of the scale (with SRC off the sensors are filled by
  // their field), so what is checked is that the source's cells give way to the background.
  const QImage off = session.grab(widgetOf(w->m_viewAxial));
  ASSERT_EQ(off.size(), shown[2].size());
  int cleared = 0;
  for (int y = 0; y < off.height(); ++y)
    for (int x = 0; x < off.width(); ++x)
      if (colours.count(shown[2].pixel(x, y) | 0xFF000000u) && (off.pixel(x, y) | 0xFF000000u) == 0xFF000000u) ++cleared;
  EXPECT_GT(cleared, 40) << "SRC off still draws";
  ASSERT_TRUE(session.click(workspace, "SRC"));
  session.idle(1.0);
  EXPECT_GT(hotPixels(withSources), hotPixels(withoutSources) + 30) << "the 3D view draws no source";

  // Source > "Source Peak Compute...", "Mark Peaks": the strongest peak the search finds lies in
  // the cell of the image's own largest goodness of fit.
  int64_t peak[3] = {0, 0, 0};
  peakVoxel(*image, kGoodnessOfFit, peak);
  ASSERT_TRUE(session.chooseIn(workspace, 2355));
  QWidget* marking = session.window("Mark peaks");
  ASSERT_NE(marking, nullptr);
  ASSERT_TRUE(session.click(marking, "Mark Peaks"));
  marking->hide();
  session.idle(1.0);
  session.keep(session.grabScreen(), "scan-display-peaks");
  CAtmDta2DRndqv* renderer = w->m_pRnd;
  ASSERT_NE(renderer, nullptr);
  // Where the scan put the peak's cell: the region's corner (the scan's default, which the
  // golden names) plus whole steps.
  const testsupport::json::Value& corner = golden["region"]["min"];
  const auto cellOf = [&](const double mm[3], int64_t cell[3]) {
    for (int a = 0; a < 3; ++a) cell[a] = int64_t(std::floor((mm[a] - corner[a].number) / kStep));
  };
  double centre[3];
  for (int a = 0; a < 3; ++a) centre[a] = corner[a].number + (double(peak[a]) + 0.5) * kStep;
  {
    ASSERT_TRUE(image->peaks.hasSrcPeaks());
    double found[3] = {0, 0, 0};
    ASSERT_EQ(image->peaks.getPeakID2Location(image->showComp[0], 0, found[0], found[1], found[2]), 1);
    // A peak's position is its cell's grid point.
    for (int a = 0; a < 3; ++a) found[a] += kStep / 2;
    int64_t cell[3] = {-1, -1, -1};
    cellOf(found, cell);
    for (int a = 0; a < 3; ++a) EXPECT_EQ(cell[a], peak[a]) << "axis " << a;
  }

  // A press on the ring in the axial view moves the current point there: the readout gives the
  // image's value at that voxel.
  {
    int px = 0, py = 0, slice = 0;
    renderer->fidCntPtMm2ImgPixelZoom(msi2d::kPlaneAxial, centre[0], centre[1], centre[2], px, py, slice);
    QWidget* axial = widgetOf(w->m_viewAxial);
    QTest::mouseClick(axial, Qt::LeftButton, {}, QPoint(px, py));
    session.idle(0.7);
    double value = 0;
    double at[3] = {0, 0, 0};
    const CAnaDataqv& v = *w->m_pAnaData;
    renderer->imgVoxel2fidCntPtMm(v.planeX, v.planeY, v.planeZ, at[0], at[1], at[2]);
    const double voxelCentre[3] = {at[0] + v.spaceX / 2, at[1] + v.spaceY / 2, at[2] + v.spaceZ / 2};
    int64_t cell[3] = {-1, -1, -1};
    cellOf(voxelCentre, cell);
    EXPECT_EQ(cell[0], peak[0]);
    EXPECT_EQ(cell[2], peak[2]);
    image->getSamPtVoxelD(voxelCentre, value);
    CString expected;
    expected.Format(" Src: %.4g", value);
    const CString text = w->m_viewAxial.selectInfoText();
    EXPECT_GE(text.Find(expected), 0) << text.toUtf8();
  }

  // "Play" steps the frames and the slices keep drawing the image; "Stop" ends it.
  ASSERT_TRUE(session.click(workspace, "Play"));
  ASSERT_TRUE(session.waitFor([&] { return image->getTimeSliceID() >= 3; }, 20));
  ASSERT_TRUE(session.click(workspace, "Stop"));
  session.idle(0.5);
  const int64_t frame = image->getTimeSliceID();
  session.idle(0.5);
  EXPECT_EQ(image->getTimeSliceID(), frame) << "still playing";
  EXPECT_EQ(testsupport::textOf(*w, IDC_SLICE_INDEX), CString(std::to_string(frame).c_str()));
  EXPECT_GT(countColours(session.grab(widgetOf(w->m_viewCoronal)), imageColours(*image)), 40);
  session.keep(session.grabScreen(), "scan-display-played");

  // A second scan while the workspace is open: the workspace takes the new image.
  ASSERT_TRUE(session.choose(195));
  typeIntoEdit(session, *scan, 1133, "95");
  typeIntoEdit(session, *scan, 1136, "98");
  ASSERT_TRUE(session.click(scanWindow, "Start..."));
  ASSERT_TRUE(session.waitFor([&] { return images->getTotalSamFiles() == 2 && !scan->isScanning(); }, 100));
  session.idle(1.0);
  CVolumSourcImagqv* second = images->getCurrentSam3Dqv();
  ASSERT_NE(second, image);
  EXPECT_EQ(second->getTimeSliceTotal(), 4);
  for (CStaticMEGSrcScn2Dqv* v : slices) EXPECT_EQ(v->m_pSrcImg, second);
  EXPECT_EQ(testsupport::textOf(*w, IDC_SLICE_COUNT), CString("4"));
  EXPECT_EQ(testsupport::itemsOf(*w, IDC_SRC_LIST).size(), 2u);

  // Beside MNE's scans of the same samples and grid: its least-squares scan (the goodness of fit
  // of a dipole at each grid point, which the time-domain scan images) and its beamformer.
  auto apart = [&](const testsupport::json::Value& mne) {
    double distance = 0;
    for (int a = 0; a < 3; ++a) distance += std::pow((peak[a] - mne[a].number) * kStep, 2);
    return std::sqrt(distance);
  };
  const testsupport::json::Value& mne = golden["peaks"]["least_squares"]["voxel"];
  ASSERT_EQ(mne.size(), 3u);
  const double distance = apart(mne);
  std::cout << "scan peak voxel " << peak[0] << " " << peak[1] << " " << peak[2] << ", MNE's least-squares peak voxel "
            << mne[0].number << " " << mne[1].number << " " << mne[2].number << ": " << distance
            << " mm apart; MNE's LCMV peak " << apart(golden["peaks"]["lcmv"]["voxel"]) << " mm\n";
  if (kForwardAgreesWithMne) EXPECT_LE(distance, kStep) << "the scan's peak is not within one grid step of MNE's";

  EXPECT_TRUE(session.messages.empty()) << session.messages.front().toStdString();
  EXPECT_TRUE(session.unexpected.empty()) << session.unexpected.front().toStdString();
}
