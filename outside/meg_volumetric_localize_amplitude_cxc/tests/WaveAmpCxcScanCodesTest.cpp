// The amplitude CxC scan window reaches each operator code its lists offer: every "Wave Cxc"
// method and every "Wave Mix" method, chosen in the window and scanned over the shared CTF
// recording, builds the slots with that code's operator and attaches the scan's image.
#include "outside/meg_volumetric_localize_amplitude_cxc/MEGVolumetricLocalizeAmpCxcFace.h"

#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "outside/meg_volumetric_localize_amplitude_cxc/DlgVolumLocalizeWaveAmpCxc.h"
#include "source/scan_pipelines/meg_basic_process_amplitude_cxc/MEGAmpCxcSrcPrcs.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"
#include "source/volumetric_localize_frame/tests/ScanDialogTestSupport.h"
#include "testsupport/TestSupport.h"

#include <iterator>

using WaveAmpCxcSession = scantest::CtfRecording;

TEST_F(WaveAmpCxcSession, EachMethodOfTheWindowScansWithItsOperatorCode) {
  struct Case {
    int kind;
    const char* method;
    int codes[2];  // slot 0 and slot 1 (-1 unused)
    int kinds[2];  // the kind of every pair of the slot
  };
  const Case cases[] = {
      {1, "Sub", {3, -1}, {0, -1}},       {1, "Add", {5, -1}, {1, -1}},     {1, "Tim", {6, -1}, {2, -1}},
      {1, "Cov", {8, -1}, {3, -1}},       {2, "AmpSubAdd", {3, 5}, {0, 1}}, {2, "AmpSubtim", {3, 6}, {0, 2}},
  };
  CMEGVolumetricLocalizeAmpCxcFaceqv face;
  data->setSelect(300, 319);
  ASSERT_EQ(face.showVolumLocalizeWavAmpCxcDlg(&list, &view, nullptr), 1);
  CDlgVolumLocalizeWaveAmpCxc& d = *face.getDialog();
  d.getPipeline()->ampMatch.m_bPickSns = 0;  // every picked sensor scored
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    scantest::typeSmallBox(d);
    testsupport::chooseItem(d, 1163, c.kind);
    testsupport::chooseItem(d, 1164, CString(c.method));
    boxes.clear();
    ASSERT_NO_FATAL_FAILURE(scantest::runScanToItsEnd(d, 1141, boxes, 300000));
    EXPECT_EQ(scantest::titleOf(d), CString("Wave CxC Data: Volumetrical  estimation is done!"))
        << scantest::allTexts(boxes);
    const CMEGAmpCxcSrcPrcsqv& p = *d.getPipeline();
    EXPECT_EQ(p.scanMode, c.kind);
    for (int s = 0; s < 2; ++s) {
      EXPECT_EQ(p.slotCode[s], c.codes[s]) << s;
      EXPECT_EQ(p.shared()->slotOperator[s], c.codes[s]) << s;
      if (c.codes[s] < 0) {
        EXPECT_TRUE(p.shared()->slot[s].empty()) << s;
        continue;
      }
      ASSERT_FALSE(p.shared()->slot[s].empty()) << s;
      for (const auto& pair : p.shared()->slot[s][0].picks) ASSERT_EQ(pair.kind, c.kinds[s]) << s;
    }
    EXPECT_EQ(p.shared()->amp.empty(), c.kind == 1) << "the mixed scan picks sensors too";
  }
  CFaceVolumSourceImageqv* images = data->getTrialqv(-1)->getVolumeSrcFaceqv(false);
  ASSERT_NE(images, nullptr);
  EXPECT_EQ(images->getTotalSamFiles(), static_cast<int>(std::size(cases))) << "one image per scan";
}
