// The time-domain front end: the facade's objects, the dialog's defaults, lists and checks
// driven by control id, and scans with the fake engine and with the cell-assembly engine.
#include "source/meg_volumetric_localize/MEGVolumetricLocalizeFace.h"

#include "source/cai_engines/meg_cell_assemble_image/MEGVolumScanCAI.h"
#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/meg_volumetric_localize/DlgVolumLocalizeTime.h"
#include "source/scan_pipelines/meg_basic_process/MEGVolumLocalqvTimeqv.h"
#include "source/volume_source_image/VolumSourcImag.h"
#include "testsupport/TestSupport.h"

TEST(MEGVolumetricLocalizeFace, EngineAndPipelineAreMadeOnceOnRequest) {
  CMEGVolumetricLocalizeFaceqv face;
  EXPECT_EQ(face.getMEGVolumLocTime(false), nullptr);
  EXPECT_EQ(face.getMEGSrcScnTime(false), nullptr);
  CMEGVolumLocalqvTimeqv* pipe = face.getMEGVolumLocTime(true);
  ASSERT_NE(pipe, nullptr);
  EXPECT_EQ(face.getMEGVolumLocTime(true), pipe);
  ASSERT_NE(pipe->getSamSettings(false), nullptr) << "initialised with its settings image";
  CMEGVolumScanCAIqv* engine = face.getMEGSrcScnTime(true);
  ASSERT_NE(engine, nullptr);
  EXPECT_EQ(face.getMEGSrcScnTime(true), engine);
}

#include "afxui/Document.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data/FaceAnaData9File.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "readers/ctf/MEGReaderFace.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volumetric_localize_frame/tests/ScanDialogTestSupport.h"

#include <memory>
#include <string>

namespace {

using scantest::CReadyView;
using scantest::titleOf;

}  // namespace

TEST(MEGVolumetricLocalizeFace, ShowingWithoutDataSaysSoAndStillShows) {
  testsupport::MessageBoxRecorder boxes;
  CMEGVolumetricLocalizeFaceqv face;
  CArrayMEDataSetqv empty;
  ASSERT_EQ(face.showVolumLocalizeTimeDlg(&empty, nullptr, nullptr, nullptr), 1);
  CDlgVolumLocalizeTimeqv* d = face.getDialog();
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->IsWindowVisible());
  EXPECT_EQ(boxes.texts(), (std::vector<CString>{CString("No data for storing!?"), CString("No data for average!?")}));
  EXPECT_EQ(titleOf(*d), CString("Waveform Data - volumetric source estimation"));
  EXPECT_EQ(testsupport::itemsOf(*d, 1164),
            (std::vector<CString>{CString("Default Match"), CString("LfdAmpMatch"), CString("LfdGrdMatch"),
                                  CString("BcmAmpMatch"), CString("BcmGrdMatch")}));
  EXPECT_EQ(testsupport::itemsOf(*d, 1163), (std::vector<CString>{CString("CAI Wave")}));
  EXPECT_EQ(testsupport::textOf(*d, 1154), CString("26"));
  EXPECT_EQ(testsupport::textOf(*d, 1155), CString("16"));
  EXPECT_EQ(testsupport::textOf(*d, 1156), CString("33"));
  EXPECT_TRUE(d->GetDlgItem(1141)->IsWindowEnabled());
  EXPECT_FALSE(d->GetDlgItem(1174)->IsWindowEnabled());
  // Check without data fails without a message; Start adds its own line.
  boxes.clear();
  testsupport::clickButton(*d, 1142);
  EXPECT_EQ(boxes.count(), 0u);
  testsupport::clickButton(*d, 1141);
  EXPECT_EQ(boxes.texts(), (std::vector<CString>{CString("Please check the parameters and try again!")}));
  EXPECT_FALSE(d->isScanning());
  // A second show keeps the same dialog.
  ASSERT_EQ(face.showVolumLocalizeTimeDlg(&empty, nullptr, nullptr, nullptr), 1);
  EXPECT_EQ(face.getDialog(), d);
}

// The Option menu's anatomical-data command reaches the pipeline with the anatomy list the
// front end was shown with.
TEST(MEGVolumetricLocalizeFace, SetAnatomicalDataCommandUsesTheShownAnatomy) {
  testsupport::MessageBoxRecorder boxes;
  CMEGVolumetricLocalizeFaceqv face;
  CArrayMEDataSetqv empty;
  ASSERT_EQ(face.showVolumLocalizeTimeDlg(&empty, nullptr, nullptr, nullptr), 1);
  CDlgVolumLocalizeTimeqv* d = face.getDialog();
  ASSERT_NE(d, nullptr);
  boxes.clear();
  d->SendMessage(WM_COMMAND, WPARAM(32783), 0);
  EXPECT_EQ(boxes.last(), CString("No anatomical data (MRI/CT) for source scan!"));
  CFaceAnaDataqv anatomy;
  ASSERT_EQ(anatomy.addAnaData(-1, new CAnaDataqv()), 1);
  ASSERT_EQ(face.showVolumLocalizeTimeDlg(&empty, nullptr, &anatomy, nullptr), 1);
  boxes.clear();
  d->SendMessage(WM_COMMAND, WPARAM(32783), 0);
  EXPECT_EQ(boxes.last(), CString("Active anatomical dataset (MRI/CT) is empty!"));
}

// The Option menu's anatomical scan switch is the real pipeline's, checked as the menu opens.
TEST(MEGVolumetricLocalizeFace, AnatomicalScanMenuTogglesTheForwardSwitch) {
  testsupport::MessageBoxRecorder boxes;
  CMEGVolumetricLocalizeFaceqv face;
  CArrayMEDataSetqv empty;
  ASSERT_EQ(face.showVolumLocalizeTimeDlg(&empty, nullptr, nullptr, nullptr), 1);
  CMDataForwardqv* forward = face.getMEGVolumLocTime(false)->getFwd(false);
  ASSERT_NE(forward, nullptr);
  scantest::expectAnatomicalScanMenu(*face.getDialog(), *forward);
}

// The recording of the test data, read by this system's CTF reader, in a dataset list.
struct CtfSession : scantest::CtfRecording {};

TEST_F(CtfSession, ChecksRefuseShortWindowsAndAControlWindowInAccumulation) {
  CMEGVolumetricLocalizeFaceqv face;
  data->setSelect(300, 301);
  ASSERT_EQ(face.showVolumLocalizeTimeDlg(&list, nullptr, nullptr, &view), 1);
  CDlgVolumLocalizeTimeqv& d = *face.getDialog();
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(testsupport::textOf(d, 1133), CString("300"));
  EXPECT_EQ(testsupport::textOf(d, 1138), CString("2"));
  EXPECT_EQ(testsupport::itemsOf(d, 1177).size(), 2u + static_cast<size_t>(data->getTrigManager()->getTotalMarkqv()));
  EXPECT_EQ(testsupport::itemsOf(d, 1177)[1], CString("All Trials"));
  EXPECT_EQ(testsupport::rowsOf(d, 1179), data->getTotalTrial());
  testsupport::clickButton(d, 1142);
  EXPECT_EQ(boxes.texts(), (std::vector<CString>{CString("Please select at least 3 data points for active time-windows")}));
  boxes.clear();
  testsupport::typeInto(d, 1136, "310");
  EXPECT_EQ(testsupport::textOf(d, 1138), CString("11"));
  testsupport::clickButton(d, 1161);  // Accumulation
  testsupport::setChecked(d, 1166, BST_CHECKED);
  testsupport::typeInto(d, 1134, "0");
  testsupport::typeInto(d, 1143, "10");
  testsupport::clickButton(d, 1142);
  EXPECT_EQ(boxes.texts(),
            (std::vector<CString>{CString("Accumulation source scan does not support control-selection currently!")}));
  EXPECT_EQ(testsupport::checkOf(d, 1166), BST_UNCHECKED);
}

// A whole scan: the windows typed, Check, Start, and the messages pumped until Done; the
// trial then holds the scan's images and the view heard 33666.
TEST_F(CtfSession, AScanRunsToItsImagesAndTellsTheView) {
  CMEGVolumetricLocalizeFaceqv face;
  data->setSelect(300, 304);
  ASSERT_EQ(face.showVolumLocalizeTimeDlg(&list, nullptr, nullptr, &view), 1);
  CDlgVolumLocalizeTimeqv& d = *face.getDialog();
  // A small box keeps the scan short.
  testsupport::typeInto(d, 1147, "-30");
  testsupport::typeInto(d, 1148, "30");
  testsupport::typeInto(d, 1149, "30");
  testsupport::typeInto(d, 1150, "90");
  testsupport::typeInto(d, 1151, "-30");
  testsupport::typeInto(d, 1152, "30");
  testsupport::typeInto(d, 1153, "10");
  EXPECT_EQ(testsupport::textOf(d, 1154), CString("6"));
  testsupport::clickButton(d, 1142);
  EXPECT_EQ(boxes.texts(), std::vector<CString>{});
  testsupport::clickButton(d, 1141);
  ASSERT_TRUE(d.isScanning()) << (boxes.count() ? boxes.last().toUtf8() : std::string());
  EXPECT_FALSE(d.GetDlgItem(1141)->IsWindowEnabled());
  EXPECT_FALSE(d.GetDlgItem(1153)->IsWindowEnabled()) << "settings are locked during the scan";
  EXPECT_EQ(data->getProcessing(), 1);
  ASSERT_TRUE(testsupport::pumpUntil([&] { return !d.isScanning(); }, 120000));
  EXPECT_EQ(data->getProcessing(), 0);
  EXPECT_EQ(titleOf(d), CString("Time Data: Volumetrical  estimation is done!")) << titleOf(d).toUtf8();
  EXPECT_EQ(view.ready, 1);
  EXPECT_TRUE(d.GetDlgItem(1141)->IsWindowEnabled());
  EXPECT_FALSE(d.GetDlgItem(1174)->IsWindowEnabled());
  CFaceVolumSourceImageqv* images = data->getTrialqv(-1)->getVolumeSrcFaceqv(false);
  ASSERT_NE(images, nullptr);
  ASSERT_GE(images->getTotalSamFiles(), 1);
  CVolumSourcImagqv* image = images->samFiles[0];
  EXPECT_EQ(image->actPoints[0], 300);
  EXPECT_EQ(image->actPoints[1], 304);
  EXPECT_EQ(image->getTimeSliceTotal(), 5);
  EXPECT_EQ(image->dimX, 6);
  EXPECT_EQ(image->getSamName(), CString("Session_trail_0"));
}

#include "source/common_forward_leadfield/ForwardSrc.h"
#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/solver_core/meg/MDataTimeInverse.h"
#include "dataset/channel/MDChannelqv.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

namespace {

// scripts/make_volumetric_dipole_fixture.py: MNE's field of one dipole at the recording's
// sensors (femtotesla per channel and sample), the dipole's place and MNE's LCMV peak.
struct DipoleFixture {
  double dipole[3] = {0, 0, 0}, lcmv[3] = {0, 0, 0};
  int first = 0, samples = 0;
  std::map<std::string, std::vector<double>> fields;
  bool read() {
    std::ifstream in(SORAVEX_VOLUMETRIC_FIXTURE);
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#') continue;
      std::istringstream s(line);
      std::string key;
      s >> key;
      if (key == "dipole_mm") s >> dipole[0] >> dipole[1] >> dipole[2];
      else if (key == "lcmv_peak_mm") s >> lcmv[0] >> lcmv[1] >> lcmv[2];
      else if (key == "first_sample") s >> first;
      else if (key == "samples") s >> samples;
      else if (key == "sphere_origin_mm" || key == "channels") continue;
      else {
        std::vector<double> row(static_cast<size_t>(samples));
        for (double& v : row) s >> v;
        if (!s) return false;
        fields[key] = row;
      }
    }
    return samples > 0 && !fields.empty();
  }
};

std::string baseName(const std::string& name) { return name.substr(0, name.find('-')); }

}  // namespace

// The time-domain front end driven by control id over the recording whose MEG channels carry
// MNE's field of one dipole (plus noise) in samples 100 to 149, on the default 26 x 16 x 33 grid:
// the dialog's state, its done title, 33666, the trial's image with its name and windows. With
// `peak` the goodness-of-fit image must peak within one grid step of the dipole and of MNE's
// LCMV peak on the same data and grid.
void scanSimulatedDipole(CtfSession& t, bool peak) {
  auto& data = t.data;
  auto& list = t.list;
  auto& view = t.view;
  auto& boxes = t.boxes;
  DipoleFixture fixture;
  ASSERT_TRUE(fixture.read());
  CMDTrialqv* trial = data->getTrialqv(-1);
  ASSERT_NE(trial, nullptr);
  size_t written = 0;
  for (int c = 0; c < trial->getTotalChannel(); ++c) {
    CMDChannelqv* ch = trial->getChannel(c);
    auto it = fixture.fields.find(baseName(ch->getSensorTypeName().toUtf8()));
    if (it == fixture.fields.end()) {
      for (auto& [name, row] : fixture.fields)
        if (baseName(name) == baseName(ch->getSensorTypeName().toUtf8())) it = fixture.fields.find(name);
    }
    if (it == fixture.fields.end()) continue;
    double* x = ch->getDataWave();
    ASSERT_GE(ch->getTotalSample(), fixture.first + fixture.samples);
    // Written as the stored samples that read as the field (a CTF channel keeps counts) over the
    // channel's mean before the trigger, which the scan takes off.
    const int64_t pre = std::min<int64_t>(data->getPreTrigPts(), fixture.first);
    double offset = 0.0;
    for (int64_t t = 0; t < pre; ++t) offset += x[t];
    if (pre > 0) offset /= static_cast<double>(pre);
    for (int t = 0; t < fixture.samples; ++t)
      x[fixture.first + t] = offset + it->second[static_cast<size_t>(t)] / ch->getUnitFactor();
    ++written;
  }
  ASSERT_EQ(written, fixture.fields.size()) << "every simulated channel is a channel of the recording";

  CMEGVolumetricLocalizeFaceqv face;
  ASSERT_EQ(face.showVolumLocalizeTimeDlg(&list, nullptr, nullptr, &view), 1);
  CDlgVolumLocalizeTimeqv& d = *face.getDialog();
  // What the Forward, Inverse and Source Match settings dialogs would set: MNE's sphere at the
  // origin, free orientation, metres, the lead fields signed by the sensor gains as the read
  // samples are (a channel of negative gain measures minus its coils' flux); all sensors, the
  // SVD operator, the goodness of fit.
  CMEGVolumLocalqvTimeqv* pipe = face.getMEGVolumLocTime(false);
  pipe->fwdData->sphereModel = 1;
  pipe->fwdData->userSphere.setSphere(0.0, 0.0, 0.0, 90.0);
  pipe->fwdData->constrained = 0;
  pipe->fwdData->toMetre = 1;
  pipe->fwdData->unitFactor = 0.001;
  pipe->fwdData->applySnsGain = 1;
  pipe->forwardModel.useReferenceSensors = 0;
  pipe->timInvData->m_nBeamMode = 0;
  pipe->inverse.m_nInvType = CMInverse::kSvd;
  pipe->ampMatch.m_bPickSns = 0;
  pipe->ampMatch.ccgCmpSelect(4);
  pipe->momDirPrcs.m_bMatchCorrect = 0;

  testsupport::typeInto(d, 1133, std::to_string(fixture.first).c_str());
  testsupport::typeInto(d, 1136, std::to_string(fixture.first + fixture.samples - 1).c_str());
  testsupport::chooseItem(d, 1164, 1);  // "LfdAmpMatch"
  EXPECT_EQ(testsupport::textOf(d, 1138), CString("50"));
  testsupport::clickButton(d, 1160);  // Real-time: one slice per point
  EXPECT_EQ(testsupport::textOf(d, 1165), CString("50"));
  testsupport::clickButton(d, 1142);
  EXPECT_EQ(boxes.count(), 0u) << boxes.last().toUtf8();
  testsupport::clickButton(d, 1141);
  ASSERT_TRUE(d.isScanning());
  ASSERT_TRUE(testsupport::pumpUntil([&] { return !d.isScanning(); }, 600000));
  EXPECT_EQ(titleOf(d), CString("Time Data: Volumetrical  estimation is done!")) << titleOf(d).toUtf8();
  EXPECT_EQ(view.ready, 1);

  CFaceVolumSourceImageqv* images = data->getTrialqv(-1)->getVolumeSrcFaceqv(false);
  ASSERT_NE(images, nullptr);
  ASSERT_EQ(images->getTotalSamFiles(), 1);
  const CVolumSourcImagqv* image = images->samFiles[0];
  EXPECT_EQ(image->getSamName(), CString("Session_trail_0"));
  EXPECT_EQ(image->actPoints[0], fixture.first);
  EXPECT_EQ(image->actPoints[1], fixture.first + fixture.samples - 1);
  EXPECT_DOUBLE_EQ(image->actLatencyMs[0], data->getLatency4ptSecond(fixture.first) * 1000.0);
  ASSERT_EQ(image->getTimeSliceTotal(), 50);
  int64_t nx = 0, ny = 0, nz = 0;
  image->getSAMdimension(nx, ny, nz);
  EXPECT_EQ(nx * 1000000 + ny * 1000 + nz, 26 * 1000000 + 16 * 1000 + 33);
  // The peak of the goodness of fit (value 2) summed over the slices.
  const int64_t p = image->getDataPts4Voxel(), voxels = image->getSizeWHD();
  ASSERT_GT(p, 2);
  int64_t best = 0;
  std::vector<double> sum(static_cast<size_t>(voxels), 0.0);
  for (int64_t s = 0; s < image->getTimeSliceTotal(); ++s)
    for (int64_t v = 0; v < voxels; ++v) sum[static_cast<size_t>(v)] += image->getTimeVoxelPt()[(s * voxels + v) * p + 2];
  for (int64_t v = 1; v < voxels; ++v)
    if (sum[static_cast<size_t>(v)] > sum[static_cast<size_t>(best)]) best = v;
  if (!peak) return;
  // The dipole's own voxel: its lead fields explain the field but for the noise (88 % on
  // average over the slices, whose time course crosses zero where noise is all there is).
  const CForwardSrcqv* grid = pipe->fwdData->getFwPos(false);
  int64_t own = -1;
  for (int64_t v = 0; v < voxels && own < 0; ++v)
    if (std::fabs(grid->pos[v][0] - fixture.dipole[0]) + std::fabs(grid->pos[v][1] - fixture.dipole[1]) +
            std::fabs(grid->pos[v][2] - fixture.dipole[2]) < 1e-9)
      own = v;
  ASSERT_GE(own, 0) << "the dipole sits on a voxel of the grid";
  EXPECT_GT(sum[static_cast<size_t>(own)] / static_cast<double>(image->getTimeSliceTotal()), 80.0);
  const double* at = grid->pos[best];
  for (int k = 0; k < 3; ++k) {
    EXPECT_LE(std::fabs(at[k] - fixture.dipole[k]), 6.0 + 1e-9) << "axis " << k << " peak " << at[k];
    EXPECT_LE(std::fabs(at[k] - fixture.lcmv[k]), 6.0 + 1e-9) << "axis " << k << " LCMV " << fixture.lcmv[k];
  }
}

TEST_F(CtfSession, ASimulatedDipoleIsScannedOnTheDefaultGrid) { scanSimulatedDipole(*this, false); }

// The goodness of fit peaks on the dipole and on MNE's LCMV
// peak. The fixture's field is MNE's in the CTF head frame, the frame of the recording's sensors
// as this system reads them (MNE's own head frame is turned by about 90 degrees about the
// vertical against it), and the lead fields carry the signs of the sensor gains.
TEST_F(CtfSession, TheGoodnessOfFitPeaksOnMnesDipole) { scanSimulatedDipole(*this, true); }

// Closing the document mid-scan: the facade stops the engine, waits for it (answering its
// messages) and goes; the stopped scan attaches nothing and the dataset is free again. Stop
// from the dialog ends a scan the same way, with the engine's report as the title.
TEST_F(CtfSession, StopAndTheFacadesEndMidScanAttachNothing) {
  for (bool destroy : {false, true}) {
    SCOPED_TRACE(destroy ? "facade destroyed" : "Stop pressed");
    auto face = std::make_unique<CMEGVolumetricLocalizeFaceqv>();
    data->setSelect(0, 299);
    ASSERT_EQ(face->showVolumLocalizeTimeDlg(&list, nullptr, nullptr, &view), 1);
    CDlgVolumLocalizeTimeqv& d = *face->getDialog();
    testsupport::clickButton(d, 1160);
    testsupport::clickButton(d, 1141);
    ASSERT_TRUE(d.isScanning()) << (boxes.count() ? boxes.last().toUtf8() : std::string());
    endMidScan(face, d, destroy, 60000);
  }
}

// Showing the dialog again while a scan runs asks before it reloads; No keeps the controls.
// "All Trials" on the recording's two trials: both counted, summed into the last one.
TEST_F(CtfSession, ShowingDuringAScanAsksAndAllTrialsSumIntoTheLast) {
  ASSERT_EQ(data->getTotalTrial(), 2);
  CMEGVolumetricLocalizeFaceqv face;
  data->setSelect(0, 299);
  ASSERT_EQ(face.showVolumLocalizeTimeDlg(&list, nullptr, nullptr, &view), 1);
  CDlgVolumLocalizeTimeqv& d = *face.getDialog();
  testsupport::chooseItem(d, 1177, 1);  // "All Trials"
  EXPECT_EQ(d.m_nTrialTriggerType, 1);
  EXPECT_EQ(testsupport::textOf(d, 1178), CString("2"));
  EXPECT_EQ(testsupport::checkOf(d, 1176), BST_CHECKED);
  EXPECT_EQ(testsupport::selectionOf(d, 1179), 1);
  testsupport::chooseItem(d, 1177, 0);  // "Current"
  EXPECT_EQ(d.m_nTrialTriggerType, 0);
  EXPECT_EQ(testsupport::checkOf(d, 1176), BST_UNCHECKED);
  testsupport::clickButton(d, 1160);
  testsupport::clickButton(d, 1141);
  ASSERT_TRUE(d.isScanning()) << (boxes.count() ? boxes.last().toUtf8() : std::string());
  data->setSelect(10, 20);
  boxes.clear();
  boxes.answer(IDNO);
  ASSERT_EQ(face.showVolumLocalizeTimeDlg(&list, nullptr, nullptr, &view), 1);
  EXPECT_EQ(boxes.texts(), (std::vector<CString>{CString("Source scanning in progress..., update settings?!")}));
  EXPECT_EQ(testsupport::textOf(d, 1133), CString("0")) << "No keeps the controls";
  // Yes takes the dataset's selection but leaves the settings of the pipeline the scan reads
  // unread: a setting the dialog holds stays.
  const int held = face.getMEGVolumLocTime(false)->matchType + 1;
  d.m_nMatchMethod = held;
  boxes.clear();
  boxes.answer(IDYES);
  ASSERT_EQ(face.showVolumLocalizeTimeDlg(&list, nullptr, nullptr, &view), 1);
  EXPECT_EQ(boxes.texts(), (std::vector<CString>{CString("Source scanning in progress..., update settings?!")}));
  ASSERT_TRUE(d.isScanning());
  EXPECT_EQ(testsupport::textOf(d, 1133), CString("10")) << "Yes takes the dataset's selection";
  EXPECT_EQ(d.m_nMatchMethod, held);
  face.cancelScans();
  EXPECT_FALSE(d.isScanning());
  EXPECT_EQ(data->getProcessing(), 0);
}
