// A scan over "All Trials" with "Multi-trial Sum" on, run from the spectral-magnitude CxC front
// end: the storing trial (the dataset's last, a virtual trial) is left out of the scan and
// receives the mean of the scanned trials' images.
#include "source/meg_volumetric_localize_spectrum_mag_cxc/MEGVolumetricLocalizeSpctmMagCxCFace.h"

#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/volumetric_localize_frame/tests/ScanDialogTestSupport.h"
#include "source/meg_volumetric_localize_cxc/tests/SummedTrialsSupport.h"
#include "source/meg_volumetric_localize_spectrum_mag_cxc/DlgVolumLocalizeSpctmMagCxC.h"
#include "source/scan_pipelines/meg_basic_process_spectrum_mag_cxc/MEGSpctmMagCxCSrcPrcs.h"
#include "source/scan_pipelines/meg_basic_process_spectrum_mag_cxc/tests/TimeFreqSetup.h"
#include "testsupport/TestSupport.h"

#include <string>
#include <vector>

using SummedSpectralSession = scantest::CtfRecording;

TEST_F(SummedSpectralSession, AllTrialsWithTheSumStoreTheMeanImageOnTheStoringTrial) {
  // The engine scans the trials in memory: the recorded trials other than the current one are
  // changed (scaled by 1.25) so that they stay there.
  summedtest::addVirtualTrials(*data, [](CMDTrialqv* trial) {
    if (trial->isVirtualTrial() || trial->getTrialIdentity().index == 0) return;
    for (int c = 0; c < trial->getTotalChannel(); ++c)
      for (INT64 i = 0; i < trial->getTotalSample(-1); ++i) trial->getChannel(c)->getDataWave()[i] *= 1.25;
  });
  boxes.clear();
  CMEGVolumetricLocalizeSpctmMagCxCFaceqv face;
  data->setSelect(300, 319);
  ASSERT_EQ(face.showDlgSpctmMagCxCVlmSrcScan(&list, nullptr, nullptr, nullptr, &view), 1);
  CDlgVolumLocalizeSpctmMagCxCqv& d = *face.getDialog();
  d.storeSettings();
  ASSERT_EQ(tfsetup::setupMorlet(*d.getPipeline(), data->getSampleRate(), tfsetup::shortWavelets(data->getSampleRate())), 1);
  d.getPipeline()->ampMatch.m_bPickSns = 0;  // every picked sensor scored
  scantest::typeSmallBox(d);
  ASSERT_NO_FATAL_FAILURE(summedtest::scanAllTrialsWithTheSum(d, *data, boxes));
  EXPECT_EQ(scantest::titleOf(d), CString("Spectral Mag Cxc source scan has been done!")) << scantest::titleOf(d).toUtf8();
  EXPECT_EQ(data->getProcessing(), 0);
  EXPECT_EQ(d.getPipeline()->resultTrial, nullptr) << "handed back";
  summedtest::expectMeanOnStoringTrial(*data);
}
