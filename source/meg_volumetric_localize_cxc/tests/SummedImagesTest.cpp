// A scan over "All Trials" with "Multi-trial Sum" on, run from the waveform CxC front end: the
// storing trial (the dataset's last, a virtual trial) is left out of the scan and receives the
// mean of the scanned trials' images.
#include "source/meg_volumetric_localize_cxc/MEGVolumetricLocalizeCxcFace.h"

#include "analysis/channel_coherence/SnsCohData.h"
#include "analysis/channel_coherence/SnsCohFace.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/meg_volumetric_localize_cxc/DlgVolumLocalizeTimeCxC.h"
#include "source/volumetric_localize_frame/tests/ScanDialogTestSupport.h"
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

// The recording's trials and two virtual trials, each with difference pair data of the first 12
// MEG channels over 10 samples.
struct SummedCxcSession : scantest::CtfRecording {
  void addTrials() {
    summedtest::addVirtualTrials(*data, [&](CMDTrialqv* trial) { addPairData(trial, 12, 300, 10); });
    boxes.clear();
  }

  void addPairData(CMDTrialqv* trial, int channels, INT64 first, INT64 rows) {
    std::vector<int> meg;
    for (int c = 0; c < trial->getTotalChannel() && static_cast<int>(meg.size()) < channels; ++c)
      if (trial->getChannel(c)->isMEGMeasureChannel()) meg.push_back(c);
    ASSERT_EQ(static_cast<int>(meg.size()), channels);
    CSnsCohDataqv* d = trial->getCoherenceFaceqvTime(true)->checkInitSnsCoh4Class(channels, rows, 0, true);
    ASSERT_NE(d, nullptr);
    d->name = CString("Diff");
    d->operatorIndex = 3;
    d->chnlTypeID = 1;
    d->sampleRate = data->getSampleRate();
    for (int a = 0; a < channels; ++a)
      for (int b = 0; b < channels; ++b) {
        CWavChnlChnlDataqv& cell = d->matrices[a][b];
        cell.rowChannel = meg[a];
        cell.colChannel = meg[b];
        const double* xa = trial->getChannel(meg[a])->getDataWave();
        const double* xb = trial->getChannel(meg[b])->getDataWave();
        for (INT64 r = 0; r < rows; ++r) cell.data[r] = xa[first + r] - xb[first + r];
      }
    d->setSelect(0, rows - 1);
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
  testsupport::chooseItem(d, 1177, 1);  // "All Trials"
  EXPECT_EQ(testsupport::checkOf(d, 1176), 1) << "multi-trial sum";
  EXPECT_EQ(testsupport::selectionOf(d, 1179), data->getTotalTrial() - 1) << "the last trial stores the sums";
  EXPECT_EQ(testsupport::checkOf(d, 1171), 1) << "recorded trials only";
  boxes.clear();
  testsupport::clickButton(d, 1142);
  EXPECT_EQ(boxes.texts(), std::vector<CString>{});
  testsupport::clickButton(d, 1141);
  ASSERT_TRUE(d.isScanning()) << (boxes.count() ? boxes.last().toUtf8() : std::string());
  ASSERT_TRUE(testsupport::pumpUntil([&] { return !d.isScanning(); }, 300000));
  EXPECT_EQ(scantest::titleOf(d), CString("Time Data: Volumetrical  estimation is done!")) << scantest::titleOf(d).toUtf8();
  EXPECT_EQ(data->getProcessing(), 0);
  EXPECT_EQ(d.getPipeline()->sumTrial, nullptr) << "handed back";
  // On this small box the recording's pair data fit no source, so the images are alike; where
  // the sum goes and what it holds is checked all the same.
  summedtest::expectMeanOnStoringTrial(*data, false);
  for (int t = 0; t < data->getTotalTrial() - 2; ++t) {
    const std::vector<CVolumSourcImagqv*> images = summedtest::imagesOf(data->getTrialqv(t));
    ASSERT_FALSE(images.empty()) << t;
    EXPECT_NE(images[0]->getSamName().Find(CString("CxcSI Act")), -1) << t;
  }
}
