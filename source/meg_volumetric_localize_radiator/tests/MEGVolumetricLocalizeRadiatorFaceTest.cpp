// The radiator front end driven by control id: the facade's objects, the dialog's first values,
// the checks' messages, a real scan of the CTF recording through the radiator pipeline and
// engine, Stop and the facade's end mid-scan, a second Start and the locks of a running scan.
#include "source/meg_volumetric_localize_radiator/MEGVolumetricLocalizeRadiatorFace.h"

#include "afx/Collections.h"
#include "afxui/Document.h"
#include "core/markers/MarkerData.h"
#include "core/markers/MarkerManager.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "readers/ctf/MEGReaderFace.h"
#include "source/cai_engines/meg_cell_assemble_image_radiator/MEGVlmScnRadiator.h"
#include "source/meg_volumetric_localize_radiator/DlgVolumLocalizeRadiator.h"
#include "source/scan_pipelines/meg_basic_process_radiator/MEGWaveRadiatorSrcPrcs.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"
#include "source/volumetric_localize_frame/tests/ScanDialogTestSupport.h"
#include "testsupport/TestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using scantest::allTexts;
using scantest::CReadyView;
using scantest::sendClick;
using scantest::titleOf;

}  // namespace

TEST(MEGVolumetricLocalizeRadiatorFace, ObjectsAreMadeOnceAndTheDialogShowsWithoutData) {
  testsupport::MessageBoxRecorder boxes;
  CMEGVolumetricLocalizeRadiatorFaceqv face;
  EXPECT_EQ(face.getMEGVolumLocTime(false), nullptr);
  EXPECT_EQ(face.getMEGSrcScnTime(false), nullptr);
  CArrayMEDataSetqv empty;
  ASSERT_EQ(face.showDlgVolumLocaSrcRad(&empty, nullptr, nullptr), 1);
  CMEGWaveRadiatorSrcPrcsqv* pipe = face.getMEGVolumLocTime(false);
  ASSERT_NE(pipe, nullptr);
  ASSERT_NE(face.getMEGSrcScnTime(false), nullptr);
  EXPECT_EQ(face.getMEGSrcScnTime(false)->m_pPipeline, pipe);
  CDlgVolumLocalizeRadiatorqv* d = face.getDialog();
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->IsWindowVisible());
  EXPECT_EQ(titleOf(*d), CString("Waveform Data - volumetric source estimation"));
  EXPECT_EQ(testsupport::itemsOf(*d, 1163), (std::vector<CString>{CString("Multipolar")}));
  EXPECT_EQ(testsupport::itemsOf(*d, 1164), (std::vector<CString>{CString("LfbAmpMatch"), CString("LfbGrdMatch")}));
  // The pipeline's polar number and beam are shown, not the dialog's own 6 and 30.
  EXPECT_EQ(testsupport::textOf(*d, 1169), CString(std::to_string(pipe->dirDivisions).c_str()));
  EXPECT_EQ(testsupport::textOf(*d, 1173), CString(std::to_string(pipe->beamSensors).c_str()));
  EXPECT_TRUE(d->GetDlgItem(1141)->IsWindowEnabled());
  EXPECT_FALSE(d->GetDlgItem(1174)->IsWindowEnabled());
  EXPECT_FALSE(d->GetDlgItem(1165)->IsWindowEnabled()) << "Real-time: the slices follow the window";
  // "Check Kernel" does nothing; Start without data fails with the frame's line.
  boxes.clear();
  testsupport::clickButton(*d, 1142);
  EXPECT_EQ(boxes.count(), 0u);
  testsupport::clickButton(*d, 1141);
  EXPECT_EQ(boxes.texts().back(), CString("Please check the parameters and try again!"));
  EXPECT_FALSE(d->isScanning());
  ASSERT_EQ(face.showDlgVolumLocaSrcRad(&empty, nullptr, nullptr), 1);
  EXPECT_EQ(face.getDialog(), d);
}

// A trigger marker whose trials match no virtual trial asks whether to search all trials; on No
// the last trial stores the result, as the time-domain front end chooses.
TEST(MEGVolumetricLocalizeRadiatorFace, AMarkerWithoutAMatchingVirtualTrialAsksAndStoresInTheLastTrial) {
  testsupport::MessageBoxRecorder boxes;
  auto* data = new CMEGDataqv;
  ASSERT_EQ(data->initMEGData(4, 2, 16), 1);
  CStringArray paths;
  for (const char* p : {"t0.trl", "t1.trl", "t2.trl", "t3.trl"}) paths.Add(CString(p));
  ASSERT_EQ(data->setTrialFilePaths(paths), 1);
  data->setTrialRecordVirtual(3, 1);
  data->setCurrentTrialIndx(1);
  auto* marker = new CMarkerDataqv;
  marker->m_strName = "A";
  marker->m_strSourceName = "NoSuchStimulus";
  marker->addClassifyTrial(1, 0, 2, 4, 1000, 0);
  data->getTrigManager()->addMarker(marker);
  CArrayMEDataSetqv list;
  list.addNewData(data);
  CMEGVolumetricLocalizeRadiatorFaceqv face;
  ASSERT_EQ(face.showDlgVolumLocaSrcRad(&list, nullptr, nullptr), 1);
  CDlgVolumLocalizeRadiatorqv& d = *face.getDialog();
  boxes.clear();
  boxes.answer(IDNO);
  testsupport::chooseItem(d, 1177, 2);
  EXPECT_EQ(boxes.texts(),
            (std::vector<CString>{CString("Would you like to search all trials for a trial with same trigger for storing result?")}));
  EXPECT_EQ(d.m_nTrialTriggerType, 2);
  EXPECT_EQ(d.m_nStoringTrial, 3);
}

struct RadiatorCtfSession : scantest::CtfRecording {
  // A small box keeps a scan short. The pipeline's trigger shift is on at first, which a scan
  // of the current trial refuses: it is switched off here.
  static void smallBox(CDlgVolumLocalizeRadiatorqv& d) {
    testsupport::setChecked(d, 1186, BST_UNCHECKED);
    scantest::typeSmallBox(d, "10");
  }
};

TEST_F(RadiatorCtfSession, ChecksRefuseResolutionsAndPolarNumbersOutOfRange) {
  CMEGVolumetricLocalizeRadiatorFaceqv face;
  data->setSelect(300, 304);
  ASSERT_EQ(face.showDlgVolumLocaSrcRad(&list, nullptr, &view), 1);
  CDlgVolumLocalizeRadiatorqv& d = *face.getDialog();
  smallBox(d);
  struct Case {
    const char* step;
    const char* polars;
    const char* message;  // null: the check passes
  } cases[] = {
      {"16", "6", nullptr},
      {"16.5", "6", "Resolution seems too large!"},
      {"0.001", "6", nullptr},
      {"0.0005", "6", "Resolution seems too small!"},
      {"10", "181", nullptr},
      {"10", "182", "Number of polars seems too large!"},
      {"10", "3", nullptr},
      {"10", "2", "Number of polars seems too small!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.step) + " / " + c.polars);
    // A box of six steps each way keeps every grid small.
    const double step = std::stod(c.step);
    for (UINT id = 1147; id <= 1152; ++id)
      testsupport::typeInto(d, id, std::to_string(id % 2 ? -3 * step : 3 * step).c_str());
    testsupport::typeInto(d, 1153, c.step);
    testsupport::typeInto(d, 1169, c.polars);
    boxes.clear();
    // Start runs the check; a passing check then meets the busy dataset, so nothing is scanned.
    data->setProcessing(1);
    testsupport::clickButton(d, 1141);
    data->setProcessing(0);
    const char* first = c.message != nullptr ? c.message : "Data Processing in progress...?!";
    EXPECT_EQ(boxes.texts(), (std::vector<CString>{CString(first), CString("Please check the parameters and try again!")}));
    EXPECT_FALSE(d.isScanning());
  }
  EXPECT_EQ(data->getProcessing(), 0);
}

// The pipeline starts with the trigger shift on; a scan of the current trial refuses it once and
// clears the box.
TEST_F(RadiatorCtfSession, TheTriggerShiftIsRefusedForTheCurrentTrial) {
  CMEGVolumetricLocalizeRadiatorFaceqv face;
  data->setSelect(300, 304);
  ASSERT_EQ(face.showDlgVolumLocaSrcRad(&list, nullptr, &view), 1);
  CDlgVolumLocalizeRadiatorqv& d = *face.getDialog();
  EXPECT_EQ(testsupport::checkOf(d, 1186), BST_CHECKED);
  testsupport::clickButton(d, 1141);
  EXPECT_EQ(boxes.texts(), (std::vector<CString>{CString("Source localization for current trial should not have trigger issue!"),
                                                 CString("Please check the parameters and try again!")}));
  EXPECT_EQ(testsupport::checkOf(d, 1186), BST_UNCHECKED);
  EXPECT_FALSE(d.isScanning());
}

TEST_F(RadiatorCtfSession, AWideWindowIsLimitedToAccumulationAndTheControlWindowRefused) {
  CMEGVolumetricLocalizeRadiatorFaceqv face;
  data->setSelect(300, 304);
  ASSERT_EQ(face.showDlgVolumLocaSrcRad(&list, nullptr, &view), 1);
  CDlgVolumLocalizeRadiatorqv& d = *face.getDialog();
  testsupport::setChecked(d, 1186, BST_UNCHECKED);
  testsupport::clickButton(d, 1161);  // Accumulation
  EXPECT_TRUE(d.GetDlgItem(1165)->IsWindowEnabled());
  testsupport::typeInto(d, 1165, "12001");
  testsupport::setChecked(d, 1166, BST_CHECKED);
  testsupport::typeInto(d, 1134, "0");
  testsupport::typeInto(d, 1143, "10");
  boxes.answer(IDYES);
  testsupport::clickButton(d, 1141);
  EXPECT_EQ(boxes.texts(), (std::vector<CString>{
                               CString("Active source time window is too wide, would you like to limit to 12000?"),
                               CString("Accumulation source scan does not support control-selection currently!"),
                               CString("Please check the parameters and try again!")}));
  EXPECT_EQ(testsupport::textOf(d, 1165), CString("12000"));
  EXPECT_EQ(testsupport::checkOf(d, 1166), BST_UNCHECKED);
  EXPECT_FALSE(d.isScanning());
  // Real-time: the slices follow the active window again.
  testsupport::clickButton(d, 1160);
  EXPECT_EQ(testsupport::textOf(d, 1165), CString("5"));
  EXPECT_FALSE(d.GetDlgItem(1165)->IsWindowEnabled());
}

// The first dialog puts the grid of a pipeline made before it back to its defaults. "Forward
// Settings" and "Inverse Settings" store the dialog's values and show nothing; "Source
// Modeling" stores them and says that no modelling dialog is set up; the File menu's Exit
// does nothing.
TEST_F(RadiatorCtfSession, TheSetupMenuStoresTheSettingsAndTheFirstDialogResetsTheGrid) {
  CMEGVolumetricLocalizeRadiatorFaceqv face;
  CMEGWaveRadiatorSrcPrcsqv* pipe = face.getMEGVolumLocTime(true);
  ASSERT_NE(pipe, nullptr);
  const double defaultStep = pipe->getSamSettings(false)->getSAMstep();
  pipe->getSamSettings(false)->setSAMstep(defaultStep * 3);
  data->setSelect(300, 304);
  ASSERT_EQ(face.showDlgVolumLocaSrcRad(&list, nullptr, &view), 1);
  EXPECT_EQ(pipe->getSamSettings(false)->getSAMstep(), defaultStep);
  CDlgVolumLocalizeRadiatorqv& d = *face.getDialog();
  struct Case {
    UINT command;
    const char* polars;
    const char* beam;
    INT64 storedPolars, storedBeam;
    std::vector<CString> messages;
  } cases[] = {
      {1192, "9", "20", 9, 20, {}},
      {1194, "11", "25", 11, 25, {}},
      {1193, "13", "28", 13, 28, {CString("Dialog for source modeling has not been initialized?!")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    testsupport::typeInto(d, 1169, c.polars);
    testsupport::typeInto(d, 1173, c.beam);
    boxes.clear();
    d.SendMessage(WM_COMMAND, MAKEWPARAM(c.command, 0), 0);
    EXPECT_EQ(pipe->dirDivisions, c.storedPolars);
    EXPECT_EQ(pipe->beamSensors, c.storedBeam);
    EXPECT_EQ(boxes.texts(), c.messages);
  }
  boxes.clear();
  d.SendMessage(WM_COMMAND, MAKEWPARAM(1188, 0), 0);
  EXPECT_TRUE(d.IsWindowVisible());
  EXPECT_EQ(boxes.count(), 0u);
}

// A whole scan through the radiator pipeline and engine: Start, pump until Done; the trial
// holds the images, the view heard 33666, the dataset is free again.
TEST_F(RadiatorCtfSession, AScanRunsToItsImagesAndTellsTheView) {
  CMEGVolumetricLocalizeRadiatorFaceqv face;
  data->setSelect(300, 304);
  ASSERT_EQ(face.showDlgVolumLocaSrcRad(&list, nullptr, &view), 1);
  CDlgVolumLocalizeRadiatorqv& d = *face.getDialog();
  smallBox(d);
  testsupport::typeInto(d, 1169, "3");
  testsupport::clickButton(d, 1141);
  ASSERT_TRUE(d.isScanning()) << allTexts(boxes);
  EXPECT_EQ(data->getProcessing(), 1);
  EXPECT_FALSE(d.GetDlgItem(1141)->IsWindowEnabled());
  EXPECT_FALSE(d.GetDlgItem(1153)->IsWindowEnabled()) << "settings are locked during the scan";
  EXPECT_FALSE(d.GetDlgItem(1158)->IsWindowEnabled()) << "Setup is locked during the scan";
  EXPECT_FALSE(d.GetDlgItem(IDOK)->IsWindowEnabled());
  EXPECT_TRUE(d.GetDlgItem(1174)->IsWindowEnabled());
  // A second Start sent anyway, Setup and a menu command are refused while the scan runs.
  boxes.clear();
  sendClick(d, 1141);
  sendClick(d, 1158);
  d.SendMessage(WM_COMMAND, MAKEWPARAM(1192, 0), 0);
  EXPECT_EQ(boxes.count(), 0u);
  // Showing the dialog again only brings it forward.
  data->setSelect(10, 20);
  ASSERT_EQ(face.showDlgVolumLocaSrcRad(&list, nullptr, &view), 1);
  EXPECT_EQ(testsupport::textOf(d, 1133), CString("300"));
  ASSERT_TRUE(testsupport::pumpUntil([&] { return !d.isScanning(); }, 300000));
  EXPECT_EQ(data->getProcessing(), 0);
  EXPECT_EQ(titleOf(d), CString("Time Data: Volumetrical  estimation is done!")) << titleOf(d).toUtf8();
  EXPECT_EQ(view.ready, 1);
  EXPECT_TRUE(d.GetDlgItem(1141)->IsWindowEnabled());
  EXPECT_FALSE(d.GetDlgItem(1174)->IsWindowEnabled());
  CFaceVolumSourceImageqv* images = data->getTrialqv(-1)->getVolumeSrcFaceqv(false);
  ASSERT_NE(images, nullptr);
  ASSERT_GE(images->getTotalSamFiles(), 1);
  const CVolumSourcImagqv* image = images->samFiles[0];
  EXPECT_EQ(image->getTimeSliceTotal(), 5);
  int64_t nx = 0, ny = 0, nz = 0;
  image->getSAMdimension(nx, ny, nz);
  EXPECT_EQ(nx, 6);
}

// A scan the engine refuses is not reported as done and tells the view nothing.
TEST_F(RadiatorCtfSession, AFailedScanIsNotReportedAsDone) {
  CMEGVolumetricLocalizeRadiatorFaceqv face;
  data->setSelect(300, 304);
  ASSERT_EQ(face.showDlgVolumLocaSrcRad(&list, nullptr, &view), 1);
  CDlgVolumLocalizeRadiatorqv& d = *face.getDialog();
  smallBox(d);
  face.getMEGVolumLocTime(false)->srcImagingType = 1;  // not a source kind the engine scans
  d.loadSettings();
  testsupport::setChecked(d, 1186, BST_UNCHECKED);
  testsupport::clickButton(d, 1141);
  ASSERT_TRUE(d.isScanning()) << allTexts(boxes);
  ASSERT_TRUE(testsupport::pumpUntil([&] { return !d.isScanning(); }, 60000));
  EXPECT_NE(titleOf(d), CString("Time Data: Volumetrical  estimation is done!"));
  EXPECT_EQ(view.ready, 0);
  EXPECT_EQ(data->getProcessing(), 0);
}

// Stop mid-scan and the facade's end mid-scan: the engine stops, nothing is attached, the
// dataset is free again.
TEST_F(RadiatorCtfSession, StopAndTheFacadesEndMidScanAttachNothing) {
  for (bool destroy : {false, true}) {
    SCOPED_TRACE(destroy ? "facade destroyed" : "Stop pressed");
    auto face = std::make_unique<CMEGVolumetricLocalizeRadiatorFaceqv>();
    data->setSelect(0, 299);
    ASSERT_EQ(face->showDlgVolumLocaSrcRad(&list, nullptr, &view), 1);
    CDlgVolumLocalizeRadiatorqv& d = *face->getDialog();
    testsupport::setChecked(d, 1186, BST_UNCHECKED);
    testsupport::clickButton(d, 1141);
    ASSERT_TRUE(d.isScanning()) << allTexts(boxes);
    endMidScan(face, d, destroy, 120000);
  }
}
