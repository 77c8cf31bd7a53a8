// The MEG wave-amplitude CxC front end: its window without data, and a scan of the test
// recording through the real pipeline and engine that attaches its image to the trial.
#include "outside/meg_volumetric_localize_amplitude_cxc/MEGVolumetricLocalizeAmpCxcFace.h"

#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "outside/meg_volumetric_localize_amplitude_cxc/DlgVolumLocalizeWaveAmpCxc.h"
#include "source/scan_pipelines/meg_basic_process_amplitude_cxc/MEGAmpCxcSrcPrcs.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"
#include "source/volumetric_localize_frame/tests/ScanDialogTestSupport.h"
#include "source/volumetric_localize_frame/tests/SetupMenuDialogs.h"
#include "testsupport/TestSupport.h"

using scantest::texts;
using scantest::titleOf;

TEST(MEGVolumetricLocalizeAmpCxcFace, ShownWithoutDataListsItsChoicesAndRefusesToScan) {
  testsupport::MessageBoxRecorder boxes;
  CMEGVolumetricLocalizeAmpCxcFaceqv face;
  CArrayMEDataSetqv empty;
  ASSERT_EQ(face.showVolumLocalizeWavAmpCxcDlg(&empty, nullptr, nullptr), 1);
  CDlgVolumLocalizeWaveAmpCxc* d = face.getDialog();
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->IsWindowVisible());
  EXPECT_EQ(titleOf(*d), CString("Volumetric Localization -- Waveform AmpCxc Data"));
  EXPECT_EQ(testsupport::itemsOf(*d, 1163), texts({"Wave Amp", "Wave Cxc", "Wave Mix"}));
  EXPECT_EQ(testsupport::itemsOf(*d, 1164), texts({"Amp"}));
  EXPECT_NE(d->getEngine(), nullptr) << "the pipeline was made and initialised";
  boxes.clear();
  testsupport::clickButton(*d, 1141);
  EXPECT_EQ(boxes.texts(), texts({"Please select at least 3 data points for active time-windows",
                                  "Please check the parameters and try again!"}));
  EXPECT_FALSE(d->isScanning());
  // A second show brings back the same window.
  ASSERT_EQ(face.showVolumLocalizeWavAmpCxcDlg(&empty, nullptr, nullptr), 1);
  EXPECT_EQ(face.getDialog(), d);
}

using CtfAmpCxcSession = scantest::CtfRecording;

// Amplitude mode and CxC mode (pair differences) on a 3 x 3 x 3 box: each scan of the current
// trial attaches one image, one slice per point of the window, with the MEG fiducials of the
// recording.
TEST_F(CtfAmpCxcSession, AScanAttachesItsImageToTheTrial) {
  CMEGVolumetricLocalizeAmpCxcFaceqv face;
  data->setSelect(300, 309);
  ASSERT_EQ(face.showVolumLocalizeWavAmpCxcDlg(&list, &view, nullptr), 1);
  CDlgVolumLocalizeWaveAmpCxc& d = *face.getDialog();
  d.getPipeline()->ampMatch.m_bPickSns = 0;  // every picked sensor scored
  scantest::typeSmallBox(d);
  EXPECT_EQ(testsupport::textOf(d, 1154), CString("3"));
  const INT64 points = d.m_act.length;
  ASSERT_EQ(points, 10);
  for (int kind : {0, 1}) {
    SCOPED_TRACE(kind);
    testsupport::chooseItem(d, 1163, kind);
    boxes.clear();
    ASSERT_NO_FATAL_FAILURE(scantest::runScanToItsEnd(d, 1141, boxes, 300000));
    EXPECT_EQ(titleOf(d), CString("Wave CxC Data: Volumetrical  estimation is done!")) << titleOf(d).toUtf8();
    EXPECT_EQ(d.getPipeline()->scanMode, kind);
    EXPECT_EQ(view.ready, 0) << "the end tells no view";
    CFaceVolumSourceImageqv* images = data->getTrialqv(-1)->getVolumeSrcFaceqv(false);
    ASSERT_NE(images, nullptr);
    ASSERT_EQ(images->getTotalSamFiles(), kind + 1);
    const CVolumSourcImagqv* image = images->samFiles[kind];
    EXPECT_EQ(image->getTimeSliceTotal(), points) << "real time: one slice per point";
    EXPECT_EQ(image->getSizeWHD(), 3 * 3 * 3) << "the box typed into the window";
    EXPECT_EQ(data->getProcessing(), 0);
  }
}

// "Moment Mode" and "Voxel Acum Mode" of the Setup menu open the settings of the pipeline's own
// moment-direction processor and voxel store.
TEST(MEGVolumetricLocalizeAmpCxcFace, MomentAndVoxelAcumModeOpenThePipelinesSettings) {
  testsupport::MessageBoxRecorder boxes;
  CMEGVolumetricLocalizeAmpCxcFaceqv face;
  CArrayMEDataSetqv empty;
  ASSERT_EQ(face.showVolumLocalizeWavAmpCxcDlg(&empty, nullptr, nullptr), 1);
  CDlgVolumLocalizeWaveAmpCxc* d = face.getDialog();
  ASSERT_NE(d->getPipeline(), nullptr);
  scantest::expectMomentAndVoxelStoreSettings(*d, *d->getPipeline());
}
