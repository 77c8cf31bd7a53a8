// Scans of the recording's pair data from the waveform CxC front end: "Recorded Trials" decides
// whether virtual trials are scanned and keeps the state the user gave it through Check, a scan
// of every MEG channel's pair data gives values, and a scan whose every voxel is put out by the
// dewar stencil is refused instead of ending with images of zeros.
#include "source/meg_volumetric_localize_cxc/MEGVolumetricLocalizeCxcFace.h"

#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/meg_volumetric_localize_cxc/DlgVolumLocalizeTimeCxC.h"
#include "source/meg_volumetric_localize_cxc/tests/CxcPairData.h"
#include "source/meg_volumetric_localize_cxc/tests/SummedTrialsSupport.h"
#include "source/scan_pipelines/meg_basic_process_cxc/MEGCxcSrcPrcs.h"
#include "source/solver_core/meg/MDataTimeInverse.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"
#include "source/volumetric_localize_frame/tests/ScanDialogTestSupport.h"
#include "testsupport/TestSupport.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using cxcpairs::kAllMeg;

// The recording of the test data, with the dialog of its scans.
struct PairDataSession : scantest::CtfRecording {
  void addPairData(CMDTrialqv* trial, int channels, INT64 first, INT64 rows) {
    cxcpairs::addPairData(trial, data->getSampleRate(), channels, first, rows);
  }

  static void dropImages(CMDTrialqv* trial) {
    CFaceVolumSourceImageqv* f = trial->getVolumeSrcFaceqv(false);
    while (f != nullptr && f->getTotalSamFiles() > 0) {
      const int before = f->getTotalSamFiles();
      ASSERT_EQ(f->deleteCtfSamFile(0), before - 1);
    }
  }

  // The facade's dialog shown on the data, with the inverse settings and the small box of the
  // other real scans.
  CDlgVolumLocalizeTimeCxC& showDialog(CMEGVolumetricLocalizeCxcFaceqv& face) {
    EXPECT_EQ(face.showVolumLocalizeTimeCxcDlg(&list, &view, nullptr), 1);
    CDlgVolumLocalizeTimeCxC& d = *face.getDialog();
    CMDataTimeInverseqv* inverse = d.getPipeline()->getInvData(1);
    inverse->m_nNormalSns = 8;
    inverse->m_nVectorSns = 0;
    scantest::typeSmallBox(d);
    boxes.clear();
    return d;
  }
};

}  // namespace

// "All Trials" with the switch on leaves the first virtual trial out; with it off that trial is
// scanned too. Either way the box and the pipeline keep the user's state after the scan.
TEST_F(PairDataSession, RecordedTrialsDecidesWhetherVirtualTrialsAreScanned) {
  summedtest::addVirtualTrials(*data, [&](CMDTrialqv* trial) { addPairData(trial, kAllMeg, 300, 6); });
  const int firstVirtual = data->getTotalTrial() - 2;
  for (int recordedOnly : {0, 1}) {
    SCOPED_TRACE(recordedOnly);
    for (int t = 0; t < data->getTotalTrial(); ++t) dropImages(data->getTrialqv(t));
    CMEGVolumetricLocalizeCxcFaceqv face;
    CDlgVolumLocalizeTimeCxC& d = showDialog(face);
    testsupport::chooseItem(d, 1177, 1);  // "All Trials"
    testsupport::setChecked(d, 1171, recordedOnly);
    testsupport::clickButton(d, 1142);
    EXPECT_EQ(boxes.texts(), std::vector<CString>{});
    EXPECT_EQ(d.getPipeline()->recordedTrialsOnly, recordedOnly) << "stored by Check";
    ASSERT_NO_FATAL_FAILURE(scantest::runScanToItsEnd(d, 1141, boxes, 300000));
    EXPECT_EQ(scantest::titleOf(d), CString("Time Data: Volumetrical  estimation is done!")) << scantest::titleOf(d).toUtf8();
    EXPECT_EQ(testsupport::checkOf(d, 1171), recordedOnly) << "read back after the scan";
    EXPECT_EQ(d.getPipeline()->recordedTrialsOnly, recordedOnly);
    for (int t = 0; t < firstVirtual; ++t) EXPECT_EQ(summedtest::imagesOf(data->getTrialqv(t)).size(), 1u) << t;
    EXPECT_EQ(summedtest::imagesOf(data->getTrialqv(firstVirtual)).empty(), recordedOnly != 0);
  }
}

// Pair data of every MEG channel give an image of finite values that are not all alike. (Pair
// data of a few neighbouring channels put the dewar's centre, the centroid of the forward's
// sensors, among them, and every voxel of the box is then stencilled out.)
TEST_F(PairDataSession, AScanOfEveryMegChannelsPairDataGivesValues) {
  CMDTrialqv* trial = data->getTrialqv(-1);
  ASSERT_NO_FATAL_FAILURE(addPairData(trial, kAllMeg, 300, 10));
  CMEGVolumetricLocalizeCxcFaceqv face;
  CDlgVolumLocalizeTimeCxC& d = showDialog(face);
  testsupport::clickButton(d, 1142);
  EXPECT_EQ(boxes.texts(), std::vector<CString>{});
  ASSERT_NO_FATAL_FAILURE(scantest::runScanToItsEnd(d, 1141, boxes, 300000));
  EXPECT_EQ(data->getProcessing(), 0);
  EXPECT_EQ(scantest::titleOf(d), CString("Time Data: Volumetrical  estimation is done!")) << scantest::titleOf(d).toUtf8();
  const std::vector<CVolumSourcImagqv*> images = summedtest::imagesOf(trial);
  ASSERT_EQ(images.size(), 1u);
  const CVolumSourcImagqv* image = images[0];
  ASSERT_EQ(image->getSizeWHD(), 27);
  // The first value of each voxel's record in the first slice: finite, and not all alike.
  const int64_t P = image->getDataPts4Voxel();
  std::vector<double> first;
  for (int64_t v = 0; v < 27; ++v) first.push_back(image->getTimeVoxelPt()[v * P]);
  for (double x : first) ASSERT_TRUE(std::isfinite(x));
  EXPECT_GT(*std::max_element(first.begin(), first.end()), *std::min_element(first.begin(), first.end()));
  const std::vector<double> all = summedtest::samplesOf(image);
  EXPECT_TRUE(std::any_of(all.begin(), all.end(), [](double x) { return x != 0.0; }));
}

// Pair data of 12 neighbouring channels: the dewar's centre lies among their sensors and every
// voxel of the box is too near the dewar. The scan is refused with the message, not reported
// done with images of zeros.
TEST_F(PairDataSession, AScanWithNoVoxelLeftIsRefused) {
  CMDTrialqv* trial = data->getTrialqv(-1);
  ASSERT_NO_FATAL_FAILURE(addPairData(trial, 12, 300, 10));
  CMEGVolumetricLocalizeCxcFaceqv face;
  CDlgVolumLocalizeTimeCxC& d = showDialog(face);
  testsupport::clickButton(d, 1142);
  EXPECT_EQ(boxes.texts(), std::vector<CString>{});
  ASSERT_NO_FATAL_FAILURE(scantest::runScanToItsEnd(d, 1141, boxes, 300000));
  EXPECT_EQ(data->getProcessing(), 0);
  EXPECT_EQ(scantest::titleOf(d), CString("No qualified source cube!?"));
  EXPECT_TRUE(summedtest::imagesOf(trial).empty());
  EXPECT_EQ(view.ready, 0);
}
