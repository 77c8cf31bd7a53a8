// A scan over "All Trials" with "Multi-trial Sum" on, run from the waveform CxC front end: the
// storing trial (the dataset's last, a virtual trial) is left out of the scan and receives the
// mean of the scanned trials' images.
#include "source/meg_volumetric_localize_cxc/MEGVolumetricLocalizeCxcFace.h"

#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/meg_volumetric_localize_cxc/DlgVolumLocalizeTimeCxC.h"
#include "source/volumetric_localize_frame/tests/ScanDialogTestSupport.h"
#include "source/meg_volumetric_localize_cxc/tests/CxcPairData.h"
#include "source/meg_volumetric_localize_cxc/tests/SummedTrialsSupport.h"
#include "source/scan_pipelines/meg_basic_process_cxc/MEGCxcSrcPrcs.h"
#include "source/solver_core/meg/MDataTimeInverse.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"
#include "testsupport/TestSupport.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// The recording's trials and two virtual trials, each with difference pair data of every MEG
// channel over 10 samples.
struct SummedCxcSession : scantest::CtfRecording {
  void addTrials() {
    summedtest::addVirtualTrials(*data, [&](CMDTrialqv* trial) {
      cxcpairs::addPairData(trial, data->getSampleRate(), cxcpairs::kAllMeg, 300, 10);
    });
    boxes.clear();
  }
};

}  // namespace

TEST_F(SummedCxcSession, AllTrialsWithTheSumStoreTheMeanImageOnTheStoringTrial) {
  addTrials();
  CMEGVolumetricLocalizeCxcFaceqv face;
  ASSERT_EQ(face.showVolumLocalizeTimeCxcDlg(&list, &view, nullptr), 1);
  CDlgVolumLocalizeTimeCxC& d = *face.getDialog();
  CMDataTimeInverseqv* inverse = d.getPipeline()->getInvData(1);
  inverse->m_nNormalSns = 8;
  inverse->m_nVectorSns = 0;
  scantest::typeSmallBox(d);
  ASSERT_NO_FATAL_FAILURE(summedtest::scanAllTrialsWithTheSum(d, *data, boxes));
  EXPECT_EQ(scantest::titleOf(d), CString("Time Data: Volumetrical  estimation is done!")) << scantest::titleOf(d).toUtf8();
  EXPECT_EQ(data->getProcessing(), 0);
  EXPECT_EQ(d.getPipeline()->sumTrial, nullptr) << "handed back";
  summedtest::expectMeanOnStoringTrial(*data);
  for (int t = 0; t < data->getTotalTrial() - 2; ++t) {
    const std::vector<CVolumSourcImagqv*> images = summedtest::imagesOf(data->getTrialqv(t));
    ASSERT_FALSE(images.empty()) << t;
    EXPECT_NE(images[0]->getSamName().Find(CString("CxcSI Act")), -1) << t;
  }
}
