// The marker front end driven by control id: the lists of kinds, markers and marks, the points
// counted around the marks, the checks' messages, a real scan of the CTF recording around its
// marks, Stop and the facade's end mid-scan, a second Start and the locks of a running scan.
#include "source/meg_volumetric_localize_trigger_class_markers/MEGVolumetricLocalizeTrgClsMkxFace.h"

#include "afxui/Document.h"
#include "core/markers/MarkerData.h"
#include "core/markers/MarkerManager.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "readers/ctf/MEGReaderFace.h"
#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/cai_engines/meg_cell_assemble_image_trigger_class_markers/MEGVolumScanCaiTrgClsMks.h"
#include "source/meg_volumetric_localize_trigger_class_markers/DlgVolumLocalizeTimeTrgClsMkx.h"
#include "source/scan_pipelines/meg_basic_process_trigger_class_markers/MEGVolumLocalTrgClsMks.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"
#include "source/volumetric_localize_frame/tests/ScanDialogTestSupport.h"
#include "testsupport/TestSupport.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using scantest::allTexts;
using scantest::CReadyView;
using scantest::sendClick;
using scantest::titleOf;
using scantest::texts;

// A marker of the manager with marks (trial, first sample, last sample).
CMarkerDataqv* addMarker(CMarkerManagerqv* manager, const char* name, COLORREF colour,
                         const std::vector<std::pair<INT64, INT64>>& marks) {
  auto* m = new CMarkerDataqv;
  m->m_strName = CString(name);
  m->m_nColour = static_cast<int>(colour);
  for (const auto& [first, last] : marks) m->addClassifyTrial(0, 0, first, last, 0.0, 0.0);
  manager->addMarker(m);
  return m;
}

}  // namespace

TEST(MEGVolumetricLocalizeTrgClsMkxFace, ObjectsAreMadeOnceAndTheDialogShowsItsListsWithoutData) {
  testsupport::MessageBoxRecorder boxes;
  CMEGVolumetricLocalizeTrgClsMkxFaceqv face;
  EXPECT_EQ(face.getMEGVolumLocTime(false), nullptr);
  EXPECT_EQ(face.getMEGSrcScnTime(false), nullptr);
  CArrayMEDataSetqv empty;
  ASSERT_EQ(face.showVolumLocalizeTimeTrgClsMkxDlg(&empty, nullptr, nullptr, nullptr), 1);
  CMEGVolumLocalTrgClsMksqvTimeqv* pipe = face.getMEGVolumLocTime(false);
  ASSERT_NE(pipe, nullptr);
  ASSERT_NE(face.getMEGSrcScnTime(false), nullptr);
  EXPECT_EQ(face.getMEGSrcScnTime(false)->m_pPipeline, pipe);
  CDlgVolumLocalizeTimeTrgClsMkxqv* d = face.getDialog();
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->IsWindowVisible());
  EXPECT_EQ(boxes.texts(), texts({"No data for storing!?"}));
  EXPECT_EQ(testsupport::itemsOf(*d, 1187), texts({"Trigger", "Marker", "Segment", "Classifier", "Threathold Peak",
                                                   "Pattern Match", "AI Component"}));
  EXPECT_EQ(testsupport::itemsOf(*d, 1177), texts({"No"}));
  EXPECT_EQ(testsupport::itemsOf(*d, 1188), texts({"Current Trial", "All Trial"}));
  EXPECT_EQ(testsupport::itemsOf(*d, 1163), texts({"CAI Wave"}));
  EXPECT_EQ(testsupport::itemsOf(*d, 1164),
            texts({"Default Match", "LfdAmpMatch", "LfdGrdMatch", "BcmAmpMatch", "BcmGrdMatch"}));
  EXPECT_TRUE(d->GetDlgItem(1141)->IsWindowEnabled());
  EXPECT_FALSE(d->GetDlgItem(1174)->IsWindowEnabled());
  // The kind list without data, Check and Start without data.
  boxes.clear();
  testsupport::chooseItem(*d, 1187, 1);
  EXPECT_EQ(boxes.texts(), texts({"No data for checking Trigger/Markers/Classifier!?"}));
  boxes.clear();
  testsupport::clickButton(*d, 1142);
  EXPECT_EQ(boxes.count(), 0u);
  testsupport::clickButton(*d, 1141);
  EXPECT_EQ(boxes.texts(), texts({"Please check the parameters and try again!"}));
  EXPECT_FALSE(d->isScanning());
  ASSERT_EQ(face.showVolumLocalizeTimeTrgClsMkxDlg(&empty, nullptr, nullptr, nullptr), 1);
  EXPECT_EQ(face.getDialog(), d);
}

// The Option menu's anatomical scan switch is the real pipeline's, checked as the menu opens.
TEST(MEGVolumetricLocalizeTrgClsMkxFace, AnatomicalScanMenuTogglesTheForwardSwitch) {
  testsupport::MessageBoxRecorder boxes;
  CMEGVolumetricLocalizeTrgClsMkxFaceqv face;
  CArrayMEDataSetqv empty;
  ASSERT_EQ(face.showVolumLocalizeTimeTrgClsMkxDlg(&empty, nullptr, nullptr, nullptr), 1);
  CMDataForwardqv* forward = face.getMEGVolumLocTime(false)->getFwd(false);
  ASSERT_NE(forward, nullptr);
  scantest::expectAnatomicalScanMenu(*face.getDialog(), *forward);
}

struct MarkerCtfSession : scantest::CtfRecording {
  CMarkerDataqv* spikes = nullptr;
  CMarkerDataqv* waves = nullptr;

  void SetUp() override {
    CtfRecording::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    // Two user markers; the second has a mark whose end lies before its start.
    spikes = addMarker(data->getMarkerManager(), "Spike", RGB(255, 0, 0), {{150, 152}, {200, 204}});
    waves = addMarker(data->getMarkerManager(), "Wave", RGB(0, 0, 255), {{120, 110}, {250, 251}});
    // One threshold peak marker with one mark.
    addMarker(data->getThreshodMkManager(), "Peak A", RGB(0, 128, 0), {{100, 100}});
    boxes.clear();
  }

  // The dialog on the user markers.
  CDlgVolumLocalizeTimeTrgClsMkxqv& open(CMEGVolumetricLocalizeTrgClsMkxFaceqv& face) {
    EXPECT_EQ(face.showVolumLocalizeTimeTrgClsMkxDlg(&list, nullptr, nullptr, &view), 1);
    CDlgVolumLocalizeTimeTrgClsMkxqv& d = *face.getDialog();
    testsupport::chooseItem(d, 1187, 1);
    return d;
  }

  // A small box keeps a scan short.
  static void smallBox(CDlgVolumLocalizeTimeTrgClsMkxqv& d) {
    scantest::typeSmallBox(d, "10");
  }
};

TEST_F(MarkerCtfSession, TheListsFollowTheKindAndTheMarker) {
  CMEGVolumetricLocalizeTrgClsMkxFaceqv face;
  CDlgVolumLocalizeTimeTrgClsMkxqv& d = open(face);
  EXPECT_EQ(testsupport::itemsOf(d, 1177), texts({"Spike", "Wave"}));
  EXPECT_EQ(testsupport::selectionOf(d, 1177), 0);
  EXPECT_EQ(testsupport::itemsOf(d, 14000), texts({"0 Trial:0 (150->152=3)", "1 Trial:0 (200->204=5)"}));
  auto* marks = static_cast<CListBox*>(d.GetDlgItem(14000));
  EXPECT_EQ(marks->GetItemData(1), static_cast<DWORD_PTR>(RGB(255, 0, 0)));
  EXPECT_EQ(spikes->getMarkPt(1)->listId, 1);
  EXPECT_EQ(face.getMEGVolumLocTime(false)->markerData, spikes);

  // The second marker: its inverted mark asks for a correction, "Correct Select" makes it one
  // sample long.
  testsupport::chooseItem(d, 1177, 1);
  EXPECT_EQ(testsupport::itemsOf(d, 14000),
            texts({"0 Trial:0 (120->110 = -9), Need Select Correct?!", "1 Trial:0 (250->251=2)"}));
  EXPECT_EQ(face.getMEGVolumLocTime(false)->markerData, waves);
  testsupport::clickButton(d, 14001);
  EXPECT_EQ(waves->getMarkPt(0)->ptEnd, 121);
  EXPECT_EQ(testsupport::itemsOf(d, 14000), texts({"0 Trial:0 (120->121=2)", "1 Trial:0 (250->251=2)"}));

  // A kind without markers: "None", no marks, no data points, and the marker chosen before is
  // not used: Check, Start and Setup refuse.
  testsupport::chooseItem(d, 1187, 2);
  EXPECT_EQ(testsupport::itemsOf(d, 1177), texts({"None"}));
  EXPECT_TRUE(testsupport::itemsOf(d, 14000).empty());
  EXPECT_EQ(testsupport::textOf(d, 1165), CString("0"));
  EXPECT_EQ(face.getMEGVolumLocTime(false)->markerData, nullptr);
  boxes.clear();
  testsupport::clickButton(d, 1142);
  EXPECT_EQ(boxes.count(), 0u);
  testsupport::clickButton(d, 1141);
  testsupport::clickButton(d, 1158);
  EXPECT_EQ(boxes.texts(), texts({"Please check the parameters and try again!", "Data selection error!"}));
  EXPECT_FALSE(d.isScanning());

  // A one-entry Sub-Type list cannot change the index; a kind with fewer markers than the
  // index selects none.
  testsupport::chooseItem(d, 1187, 1);
  testsupport::chooseItem(d, 1177, 1);
  testsupport::chooseItem(d, 1187, 4);
  EXPECT_EQ(testsupport::itemsOf(d, 1177), texts({"Peak A"}));
  EXPECT_TRUE(testsupport::itemsOf(d, 14000).empty());
  EXPECT_EQ(face.getMEGVolumLocTime(false)->markerData, nullptr);
  testsupport::chooseItem(d, 1177, 0);
  EXPECT_TRUE(testsupport::itemsOf(d, 14000).empty());
}

TEST_F(MarkerCtfSession, DataPointsCountThePointsAroundEachMark) {
  CMEGVolumetricLocalizeTrgClsMkxFaceqv face;
  CDlgVolumLocalizeTimeTrgClsMkxqv& d = open(face);
  struct Case {
    int radio;
    const char* pre;
    const char* post;
    const char* points;
  } cases[] = {
      {1186, "0", "0", "2"},   // one point a mark
      {1186, "2", "3", "12"},  // pre + post + 1 a mark
      {1185, "2", "3", "8"},   // the marked ranges: 3 + 5
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pre) + "/" + c.post + " radio " + std::to_string(c.radio));
    testsupport::clickButton(d, c.radio);
    testsupport::typeInto(d, 1157, c.pre);
    testsupport::typeInto(d, 1159, c.post);
    EXPECT_EQ(testsupport::textOf(d, 1165), CString(c.points));
  }
}

TEST_F(MarkerCtfSession, StartRefusesABusyDataset) {
  CMEGVolumetricLocalizeTrgClsMkxFaceqv face;
  CDlgVolumLocalizeTimeTrgClsMkxqv& d = open(face);
  smallBox(d);
  data->setProcessing(1);
  testsupport::clickButton(d, 1141);
  data->setProcessing(0);
  EXPECT_EQ(boxes.texts(), texts({"Data Processing in progress...?!", "Please check the parameters and try again!"}));
  EXPECT_FALSE(d.isScanning());
  EXPECT_TRUE(d.GetDlgItem(1141)->IsWindowEnabled());
}

// A whole scan around the marks of "Spike": one image per mark of three slices (one point
// before and after it), the view told, the dataset free again.
TEST_F(MarkerCtfSession, AScanRunsToItsImagesAndTellsTheView) {
  CMEGVolumetricLocalizeTrgClsMkxFaceqv face;
  CDlgVolumLocalizeTimeTrgClsMkxqv& d = open(face);
  smallBox(d);
  testsupport::clickButton(d, 1186);
  testsupport::typeInto(d, 1157, "1");
  testsupport::typeInto(d, 1159, "1");
  testsupport::setChecked(d, 1184, BST_UNCHECKED);
  testsupport::clickButton(d, 1141);
  ASSERT_TRUE(d.isScanning()) << allTexts(boxes);
  EXPECT_EQ(data->getProcessing(), 1);
  for (UINT id : {1141u, 1187u, 1177u, 1188u, 1153u, 1158u, 1142u, 14001u, static_cast<UINT>(IDOK)})
    EXPECT_FALSE(d.GetDlgItem(id)->IsWindowEnabled()) << id;
  EXPECT_TRUE(d.GetDlgItem(1174)->IsWindowEnabled());
  // A second Start sent anyway, Setup and a menu command are refused while the scan runs.
  boxes.clear();
  sendClick(d, 1141);
  sendClick(d, 1158);
  d.SendMessage(WM_COMMAND, MAKEWPARAM(1192, 0), 0);
  EXPECT_EQ(boxes.count(), 0u);
  // Showing the dialog again asks before it reloads; No and Yes both leave the pipeline the
  // scan reads as it was, with its marker.
  for (const int answer : {IDNO, IDYES}) {
    SCOPED_TRACE(answer);
    boxes.clear();
    boxes.answer(answer);
    ASSERT_EQ(face.showVolumLocalizeTimeTrgClsMkxDlg(&list, nullptr, nullptr, &view), 1);
    EXPECT_EQ(boxes.texts(), texts({"Source scanning in progress..., update settings?!"}));
    EXPECT_EQ(face.getMEGVolumLocTime(false)->markerData, spikes);
    EXPECT_TRUE(d.isScanning());
  }
  ASSERT_TRUE(testsupport::pumpUntil([&] { return !d.isScanning(); }, 300000));
  EXPECT_EQ(data->getProcessing(), 0);
  EXPECT_EQ(titleOf(d), CString("Time Data: Volumetrical  estimation is done!")) << titleOf(d).toUtf8();
  EXPECT_EQ(view.ready, 1);
  for (UINT id : {1141u, 1187u, 1177u, 1188u, static_cast<UINT>(IDOK)}) EXPECT_TRUE(d.GetDlgItem(id)->IsWindowEnabled()) << id;
  EXPECT_FALSE(d.GetDlgItem(1174)->IsWindowEnabled());
  CFaceVolumSourceImageqv* images = data->getTrialqv(-1)->getVolumeSrcFaceqv(false);
  ASSERT_NE(images, nullptr);
  ASSERT_EQ(images->getTotalSamFiles(), 2);
  for (int i = 0; i < 2; ++i) {
    const CVolumSourcImagqv* image = images->samFiles[i];
    EXPECT_EQ(image->getTimeSliceTotal(), 3);
    int64_t nx = 0, ny = 0, nz = 0;
    image->getSAMdimension(nx, ny, nz);
    EXPECT_EQ(nx, 6);
  }
}

// Stop mid-scan and the facade's end mid-scan: the engine stops, nothing is attached, the
// dataset is free again.
TEST_F(MarkerCtfSession, StopAndTheFacadesEndMidScanAttachNothing) {
  std::vector<std::pair<INT64, INT64>> many;
  for (INT64 s = 20; s < 280; s += 4) many.emplace_back(s, s);
  addMarker(data->getSegmentManager(), "Many", RGB(0, 0, 0), many);
  for (bool destroy : {false, true}) {
    SCOPED_TRACE(destroy ? "facade destroyed" : "Stop pressed");
    auto face = std::make_unique<CMEGVolumetricLocalizeTrgClsMkxFaceqv>();
    ASSERT_EQ(face->showVolumLocalizeTimeTrgClsMkxDlg(&list, nullptr, nullptr, &view), 1);
    CDlgVolumLocalizeTimeTrgClsMkxqv& d = *face->getDialog();
    testsupport::chooseItem(d, 1187, 2);
    testsupport::clickButton(d, 1186);
    testsupport::typeInto(d, 1157, "20");
    testsupport::typeInto(d, 1159, "20");
    testsupport::clickButton(d, 1141);
    ASSERT_TRUE(d.isScanning()) << allTexts(boxes);
    CMEGVolumScanCaiTrgClsMksqv* engine = face->getMEGSrcScnTime(false);
    endMidScan(face, d, destroy, 120000);
    if (!destroy) {
      EXPECT_TRUE(engine->m_bStopped) << "the engine stopped, it did not fail";
    }
  }
}

// Marks beyond the trial's samples pass the marker check but leave the engine nothing to scan:
// the scan is not reported as done and tells the view nothing.
TEST_F(MarkerCtfSession, AFailedScanIsNotReportedAsDone) {
  addMarker(data->getSegmentManager(), "Late", RGB(0, 0, 0), {{1000000, 1000002}});
  CMEGVolumetricLocalizeTrgClsMkxFaceqv face;
  ASSERT_EQ(face.showVolumLocalizeTimeTrgClsMkxDlg(&list, nullptr, nullptr, &view), 1);
  CDlgVolumLocalizeTimeTrgClsMkxqv& d = *face.getDialog();
  testsupport::chooseItem(d, 1187, 2);
  smallBox(d);
  testsupport::clickButton(d, 1141);
  ASSERT_TRUE(d.isScanning()) << allTexts(boxes);
  ASSERT_TRUE(testsupport::pumpUntil([&] { return !d.isScanning(); }, 60000));
  EXPECT_NE(titleOf(d), CString("Time Data: Volumetrical  estimation is done!"));
  EXPECT_EQ(view.ready, 0);
  EXPECT_EQ(data->getProcessing(), 0);
  EXPECT_TRUE(d.GetDlgItem(1141)->IsWindowEnabled());
}

// Two facades of the library, each with its own dialog, scan at once: each Done reaches its own
// dialog.
TEST_F(MarkerCtfSession, TwoDialogsOfTheLibraryEachEndTheirOwnScan) {
  CPtrArray datasets;
  CMEGReaderFaceqv reader;
  const std::string ds = std::string(std::getenv("SORAVEX_TESTDATA")) + "/ctf/somMDYO-18av.ds";
  ASSERT_EQ(reader.readCTFMEGData2HdPa(CString(ds + "/somMDYO-18av.meg4"), &datasets, &doc, nullptr), 1);
  ASSERT_EQ(datasets.GetSize(), 1);
  auto* other = static_cast<CMEGDataqv*>(datasets[0]);
  addMarker(other->getMarkerManager(), "Spike", RGB(255, 0, 0), {{150, 152}});
  CArrayMEDataSetqv otherList;
  otherList.addNewData(other);
  CMEGVolumetricLocalizeTrgClsMkxFaceqv first, second;
  CDlgVolumLocalizeTimeTrgClsMkxqv& a = open(first);
  ASSERT_EQ(second.showVolumLocalizeTimeTrgClsMkxDlg(&otherList, nullptr, nullptr, &view), 1);
  CDlgVolumLocalizeTimeTrgClsMkxqv& b = *second.getDialog();
  testsupport::chooseItem(b, 1187, 1);
  ASSERT_NE(&a, &b);
  smallBox(a);
  smallBox(b);
  testsupport::clickButton(a, 1141);
  testsupport::clickButton(b, 1141);
  ASSERT_TRUE(a.isScanning()) << allTexts(boxes);
  ASSERT_TRUE(b.isScanning()) << allTexts(boxes);
  ASSERT_TRUE(testsupport::pumpUntil([&] { return !a.isScanning() && !b.isScanning(); }, 300000));
  EXPECT_EQ(titleOf(a), CString("Time Data: Volumetrical  estimation is done!"));
  EXPECT_EQ(titleOf(b), CString("Time Data: Volumetrical  estimation is done!"));
  EXPECT_EQ(view.ready, 2);
  EXPECT_EQ(data->getProcessing(), 0);
  EXPECT_EQ(other->getProcessing(), 0);
  CFaceVolumSourceImageqv* images = other->getTrialqv(-1)->getVolumeSrcFaceqv(false);
  ASSERT_NE(images, nullptr);
  EXPECT_EQ(images->getTotalSamFiles(), 1);
}
