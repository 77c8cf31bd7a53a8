// "Check Source..." of the spectral-magnitude CxC front end starts from what the controls show:
// a check that writes its values back into the controls (the width question) keeps an unchecked
// "Recorded Trials", and that state is what reaches the pipeline.
#include "source/meg_volumetric_localize_spectrum_mag_cxc/MEGVolumetricLocalizeSpctmMagCxCFace.h"

#include "source/meg_volumetric_localize_spectrum_mag_cxc/DlgVolumLocalizeSpctmMagCxC.h"
#include "source/scan_pipelines/meg_basic_process_spectrum_mag_cxc/MEGSpctmMagCxCSrcPrcs.h"
#include "source/scan_pipelines/meg_basic_process_spectrum_mag_cxc/tests/TimeFreqSetup.h"
#include "source/volumetric_localize_frame/tests/ScanDialogTestSupport.h"
#include "testsupport/TestSupport.h"

namespace {
struct SwitchSession : scantest::SmallDataset {};
}  // namespace

TEST_F(SwitchSession, CheckSourceKeepsAnUncheckedRecordedTrials) {
  struct Case {
    const char* name;
    INT64 sourceSlice;  // above 12000 the width question is asked and answered Yes
  };
  for (const Case c : {Case{"window that fits", 0}, Case{"too wide, limited", 12001}}) {
    SCOPED_TRACE(c.name);
    CMEGVolumetricLocalizeSpctmMagCxCFaceqv face;
    ASSERT_EQ(face.showDlgSpctmMagCxCVlmSrcScan(&list, nullptr, nullptr, nullptr, &view), 1);
    CDlgVolumLocalizeSpctmMagCxCqv& d = *face.getDialog();
    d.storeSettings();
    ASSERT_EQ(tfsetup::setupMorlet(*d.getPipeline(), data->getSampleRate(), tfsetup::shortWavelets(data->getSampleRate())), 1);
    ASSERT_EQ(testsupport::checkOf(d, 1171), 1) << "the pipeline's default, read back when shown";
    if (c.sourceSlice > 0) {
      d.m_slices.sourceSlice = c.sourceSlice;
      d.UpdateData(FALSE);
      boxes.answer(IDYES);
    }
    testsupport::setChecked(d, 1171, 0);
    testsupport::clickButton(d, 1142);
    EXPECT_EQ(testsupport::checkOf(d, 1171), 0) << scantest::allTexts(boxes);
    EXPECT_EQ(d.getPipeline()->recordedTrialsOnly, 0);
    boxes.clear();
  }
}
