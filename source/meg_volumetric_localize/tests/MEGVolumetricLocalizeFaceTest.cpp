// The time-domain front end: the facade's objects, the dialog's defaults, lists and checks
// driven by control id, and scans with the fake engine and with the cell-assembly engine.
#include "source/meg_volumetric_localize/MEGVolumetricLocalizeFace.h"

#include "source/cai_engines/meg_cell_assemble_image/MEGVolumScanCAI.h"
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
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "readers/ctf/MEGReaderFace.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"

#include <memory>
#include <string>

namespace {

// A view that counts the images-ready message 33666.
class CReadyView : public CWnd {
 public:
  int ready = 0;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == 33666) ++ready;
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

CString titleOf(CWnd& w) {
  CString t;
  w.GetWindowText(t);
  return t;
}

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

// The recording of the test data, read by this system's CTF reader, in a dataset list.
struct CtfSession : ::testing::Test {
  testsupport::TempDir dir;
  testsupport::MessageBoxRecorder boxes;
  CDocument doc;
  CArrayMEDataSetqv list;
  CMEGDataqv* data = nullptr;
  CReadyView view;

  void SetUp() override {
    SORAVEX_REQUIRE_TESTDATA(folder);
    doc.SetPathName(dir.file("Session.meg"), false);
    CPtrArray datasets;
    CMEGReaderFaceqv reader;
    const std::string ds = folder + "/ctf/somMDYO-18av.ds";
    ASSERT_EQ(reader.readCTFMEGData2HdPa(CString(ds + "/somMDYO-18av.meg4"), &datasets, &doc, nullptr), 1);
    ASSERT_EQ(datasets.GetSize(), 1);
    data = static_cast<CMEGDataqv*>(datasets[0]);
    list.addNewData(data);
    ASSERT_TRUE(view.CreateEx(0, nullptr, _T("view"), WS_POPUP, 0, 0, 10, 10, nullptr, 0));
    boxes.clear();
  }
};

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
  std::printf("image name: %s\n", image->getSamName().toUtf8().c_str());
}
