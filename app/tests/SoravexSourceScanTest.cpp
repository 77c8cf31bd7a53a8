// The scans of the "&Source" menu run as a user runs them: the CTF recording opened by the
// program, the scan command chosen, its window's region narrowed, Check and Start clicked and
// the messages pumped until the scan is done; the current trial then holds the new image, and
// "Source Manager..." lists it. The spectral scan first has the wavelet transform of the menu make
// its spectrograms; the cross-channel scan is given pair data of the recording's MEG channels.
#include "app/MainFrm.h"
#include "app/SoravexApp.h"
#include "app/SoravexDoc.h"

#include "afx/ProfileSettings.h"
#include "afxui/CmdUI.h"
#include "afxui/Ui.h"
#include "analysis/time_frequency/DlgCWTsettings.h"
#include "analysis/time_frequency/MEGTimeFreqAnalyzFace.h"
#include "analysis/channel_coherence/SnsCohData.h"
#include "analysis/channel_coherence/SnsCohFace.h"
#include "analysis/coherence_process/DlgCoherenceSettings.h"
#include "analysis/coherence_process/MEGDataProcesCoherenceFace.h"
#include "analysis/spectrum_cc_process/DlgSpctmCohSet.h"
#include "analysis/spectrum_cc_process/SpctmCCDataPrcsFace.h"
#include "core/markers/MarkerData.h"
#include "core/markers/MarkerManager.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/meg_volumetric_localize/DlgVolumLocalizeTime.h"
#include "source/meg_volumetric_localize/MEGVolumetricLocalizeFace.h"
#include "source/scan_pipelines/meg_basic_process_spectrum/MEGSpctmSrcPrcs.h"
#include "source/meg_volumetric_localize_cxc/DlgVolumLocalizeTimeCxC.h"
#include "source/meg_volumetric_localize_cxc/MEGVolumetricLocalizeCxcFace.h"
#include "source/meg_volumetric_localize_cxc/tests/CxcPairData.h"
#include "source/meg_volumetric_localize_radiator/DlgVolumLocalizeRadiator.h"
#include "source/meg_volumetric_localize_radiator/MEGVolumetricLocalizeRadiatorFace.h"
#include "source/meg_volumetric_localize_source_wave/DlgWaveletBeamformerVlmSrcScn.h"
#include "source/meg_volumetric_localize_spectrum_mag_cxc/DlgVolumLocalizeSpctmMagCxC.h"
#include "source/meg_volumetric_localize_spectrum_mag_cxc/MEGVolumetricLocalizeSpctmMagCxCFace.h"
#include "source/meg_volumetric_localize_source_wave/MEGVolumetricLocalizeSrcWaveFace.h"
#include "source/meg_volumetric_localize_spectrum/DlgVolumLocalizeSpctm.h"
#include "source/meg_volumetric_localize_spectrum/MEGVolumetricLocalizeSpctmFace.h"
#include "source/meg_volumetric_localize_spectrum_cxc/DlgVolumLocalizeSpctmCxC.h"
#include "source/meg_volumetric_localize_spectrum_cxc/MEGVolumetricLocalizeSpctmCxCFace.h"
#include "source/meg_volumetric_localize_trigger_class_markers/DlgVolumLocalizeTimeTrgClsMkx.h"
#include "source/meg_volumetric_localize_trigger_class_markers/MEGVolumetricLocalizeTrgClsMkxFace.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"
#include "app/tests/ProgramFixture.h"
#include "source/meg_volumetric_localize_cxc/tests/CxcPairData.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

class SoravexSourceScanTest : public programtest::ProgramFixture {
 protected:
  void SetUp() override {
    if (testsupport::testDataDir().empty()) GTEST_SKIP() << "SORAVEX_TESTDATA is not set";
    useOwnCache();
    start();
    if (HasFatalFailure()) return;
    doc = openTestFile("ctf/somMDYO-18av.ds", "ctf.meg");
    ASSERT_TRUE(doc && doc->getCurrentData());
    boxes.clear();
  }
  bool enabled(UINT id) { return programtest::enabledThrough(doc, id); }
  CFaceVolumSourceImageqv* images() { return doc->getCurrentData()->getCurrentTrialPt()->getVolumeSrcFaceqv(false); }
  // Narrows the scan region of a time-domain scan window, clicks Check and Start, and pumps
  // until the scan has ended; its title then.
  CString runTimeDomainScan(CDialog& d, const std::function<bool()>& scanning) {
    testsupport::typeInto(d, 1147, "-30");
    testsupport::typeInto(d, 1148, "30");
    testsupport::typeInto(d, 1149, "30");
    testsupport::typeInto(d, 1150, "90");
    testsupport::typeInto(d, 1151, "-30");
    testsupport::typeInto(d, 1152, "30");
    testsupport::typeInto(d, 1153, "10");
    testsupport::clickButton(d, 1142);
    EXPECT_EQ(boxes.texts(), std::vector<CString>{});
    testsupport::clickButton(d, 1141);
    EXPECT_TRUE(scanning()) << (boxes.count() ? boxes.last().toUtf8() : std::string());
    EXPECT_TRUE(testsupport::pumpUntil([&] { return !scanning(); }, 300000));
    CString title;
    d.GetWindowText(title);
    return title;
  }

  // "Wave CxC Source Imaging..." on the current trial's pair data of ten points: the window names
  // them `named`; every point selected when `selectAll`, a 3 x 3 x 3 box typed, Check and Start
  // clicked and the scan run to its end; the trial then holds the active image of ten slices.
  void scanTenPointsOfPairData(const CString& named, bool selectAll) {
    CMEGDataqv* data = doc->getCurrentData();
    boxes.clear();
    ASSERT_TRUE(command(363));
    CMEGVolumetricLocalizeCxcFaceqv* face = doc->getLocalizeCxcFace(false);
    ASSERT_NE(face, nullptr);
    CDlgVolumLocalizeTimeCxC* d = face->getDialog();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->IsWindowVisible());
    EXPECT_EQ(testsupport::textOf(*d, 15000), named);
    if (selectAll) testsupport::clickButton(*d, 1184);
    const std::pair<int, const char*> box[] = {{1147, "-30"}, {1148, "30"}, {1149, "30"}, {1150, "90"},
                                               {1151, "-30"}, {1152, "30"}, {1153, "20"}};
    for (const auto& [id, text] : box) testsupport::typeInto(*d, id, text);
    testsupport::clickButton(*d, 1142);
    EXPECT_EQ(boxes.texts(), std::vector<CString>{});
    testsupport::clickButton(*d, 1141);
    ASSERT_TRUE(d->isScanning()) << (boxes.count() ? boxes.last().toUtf8() : std::string());
    ASSERT_TRUE(testsupport::pumpUntil([&] { return !d->isScanning(); }, 300000));
    CString title;
    d->GetWindowText(title);
    EXPECT_EQ(title, CString("Time Data: Volumetrical  estimation is done!"));
    EXPECT_EQ(data->getProcessing(), 0);
    ASSERT_NE(images(), nullptr);
    ASSERT_EQ(images()->getTotalSamFiles(), 1);
    const CVolumSourcImagqv* image = images()->samFiles[0];
    EXPECT_EQ(image->getTimeSliceTotal(), 10);
    EXPECT_NE(image->getSamName().Find(CString("CxcSI Act")), -1) << image->getSamName().toUtf8();
    EXPECT_EQ(image->getSizeWHD(), 3 * 3 * 3) << "the box typed into the window";
  }

  CSoravexDocqv* doc = nullptr;
};

TEST_F(SoravexSourceScanTest, TheWaveAmpScanOfTheMenuMakesAnImageTheManagerLists) {
  doc->getCurrentData()->setSelect(300, 304);
  ASSERT_TRUE(command(195));
  CMEGVolumetricLocalizeFaceqv* face = doc->getLocalizeFace(false);
  ASSERT_NE(face, nullptr);
  CDlgVolumLocalizeTimeqv* d = face->getDialog();
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->IsWindowVisible());
  EXPECT_EQ(runTimeDomainScan(*d, [&] { return d->isScanning(); }),
            CString("Time Data: Volumetrical  estimation is done!"));
  ASSERT_NE(images(), nullptr);
  ASSERT_EQ(images()->getTotalSamFiles(), 1);
  const CVolumSourcImagqv* image = images()->samFiles[0];
  EXPECT_EQ(image->actPoints[0], 300);
  EXPECT_EQ(image->actPoints[1], 304);
  EXPECT_EQ(image->getTimeSliceTotal(), 5);

  EXPECT_TRUE(enabled(32966));
  ASSERT_TRUE(command(32966));
  CDialog* manager = images()->getSamManager();
  ASSERT_NE(manager, nullptr);
  EXPECT_TRUE(manager->IsWindowVisible());
}

// The spectral and cross-channel scans open their windows on the recording; before any
// spectrogram or cross-channel data is computed they say what is missing instead of scanning.
TEST_F(SoravexSourceScanTest, TheSpectralAndCrossChannelScansOpenTheirWindowsOnTheRecording) {
  const struct {
    UINT id;
    std::function<CDialog*()> window;
  } scans[] = {
      {362, [&]() -> CDialog* { auto* f = doc->getLocalizeSpectrumFace(false); return f ? f->getDialog() : nullptr; }},
      {210, [&]() -> CDialog* { auto* f = doc->getLocalizeSpectrumCxcFace(false); return f ? f->getDialog() : nullptr; }},
      {331, [&]() -> CDialog* { auto* f = doc->getLocalizeSourceWaveFace(false); return f ? f->getDialog() : nullptr; }},
      {363, [&]() -> CDialog* { auto* f = doc->getLocalizeCxcFace(false); return f ? f->getDialog() : nullptr; }},
      {369, [&]() -> CDialog* { auto* f = doc->getLocalizeSpectrumMagCxcFace(false); return f ? f->getDialog() : nullptr; }},
  };
  for (const auto& scan : scans) {
    SCOPED_TRACE(scan.id);
    boxes.clear();
    ASSERT_TRUE(command(scan.id));
    CDialog* d = scan.window();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->IsWindowVisible());
    // Only the spectral cross-channel scan has something to say: the recording holds no CxC
    // spectra.
    for (const CString& t : boxes.texts()) EXPECT_EQ(t, CString("No data for storing!?"));
    EXPECT_EQ(boxes.count(), scan.id == 210 ? 1u : 0u);
  }
}

// The spectral cross-channel scan reads the cross-channel spectra of the current trial, which the
// recording does not hold: once "Compute Spectral CxC..." has made them from the trial's wavelet
// spectrograms (every time point kept), its window opens without a message and a scan of the whole
// spectral window attaches its image to the trial.
TEST_F(SoravexSourceScanTest, TheSpectralCxcScanRunsOnceTheCrossChannelSpectraAreComputed) {
  CMEGDataqv* data = doc->getCurrentData();
  data->setSelect(100, 163);
  ASSERT_TRUE(command(147));
  CDlgCWTsettings* cwt = doc->getTimeFreqFace()->dlgCwt;
  ASSERT_NE(cwt, nullptr);
  testsupport::clickButton(*cwt, CDlgCWTsettings::IDC_START);
  ASSERT_TRUE(testsupport::pumpUntil([&] { return !cwt->isRunning(); }, 300000));
  boxes.clear();
  ASSERT_TRUE(command(272));
  CDlgSpctmCohSet* pairs = doc->getSpctmCxcProcessing()->settingsDialog();
  ASSERT_NE(pairs, nullptr);
  testsupport::typeInto(*pairs, CDlgSpctmCohSet::IDC_WINDOW, "10");  // the correlation's window
  testsupport::chooseItem(*pairs, CDlgSpctmCohSet::IDC_ZIP, 0);  // "Original": every time point
  testsupport::clickButton(*pairs, CDlgSpctmCohSet::IDC_START);
  ASSERT_TRUE(testsupport::pumpUntil([&] { return !pairs->isRunning(); }, 300000));
  testsupport::pumpUntil([] { return false; }, 50);
  EXPECT_EQ(boxes.texts(), std::vector<CString>{});

  boxes.clear();
  ASSERT_TRUE(command(210));
  EXPECT_EQ(boxes.texts(), std::vector<CString>{}) << "the trial now holds cross-channel spectra";
  CDlgVolumLocalizeSpctmCxCqv* d = doc->getLocalizeSpectrumCxcFace(false)->getDialog();
  ASSERT_NE(d, nullptr);
  const std::pair<int, const char*> region[] = {{1030, "-18"}, {1031, "18"}, {1033, "27"}, {1034, "63"},
                                                {1035, "-21"}, {1036, "15"}, {1037, "18"}};
  for (const auto& [id, text] : region) testsupport::typeInto(*d, id, text);
  testsupport::clickButton(*d, 1044);  // Select All
  testsupport::clickButton(*d, 1090);
  EXPECT_EQ(boxes.texts(), std::vector<CString>{});
  testsupport::clickButton(*d, 1082);
  ASSERT_TRUE(d->isScanning()) << (boxes.count() ? boxes.last().toUtf8() : std::string());
  ASSERT_TRUE(testsupport::pumpUntil([&] { return !d->isScanning(); }, 300000));
  CString title;
  d->GetWindowText(title);
  EXPECT_EQ(title, CString("Spectral Data: Volumetrical  estimation is done!"));
  ASSERT_NE(images(), nullptr);
  ASSERT_EQ(images()->getTotalSamFiles(), 1);
  EXPECT_EQ(images()->samFiles[0]->getSizeWHD(), 8);
  // The image names the reference compensation its forward models and the channels it used.
  const CString& notes = images()->samFiles[0]->notes;
  EXPECT_NE(notes.Find(CString("Compensation grade:3")), -1) << notes.toUtf8();
  EXPECT_NE(notes.Find(CString("Channels used:144")), -1) << notes.toUtf8();
}

// A spectral scan as a user runs it: a short window selected, "Continuous Wavelet Transform..."
// run to its spectrograms, then "Spectral Mag Source Imaging..." checked and started on a small
// region; the trial holds the image of the whole spectral window.
TEST_F(SoravexSourceScanTest, TheSpectralMagScanRunsOnTheWaveletSpectrogramsOfTheRecording) {
  CMEGDataqv* data = doc->getCurrentData();
  data->setSelect(100, 163);  // 64 samples: long enough for the default lowest band
  ASSERT_TRUE(command(147));
  ASSERT_NE(doc->getTimeFreqFace(), nullptr);
  CDlgCWTsettings* cwt = doc->getTimeFreqFace()->dlgCwt;
  ASSERT_NE(cwt, nullptr);
  boxes.clear();
  testsupport::clickButton(*cwt, CDlgCWTsettings::IDC_CHECK);
  EXPECT_EQ(boxes.texts(), std::vector<CString>{});
  boxes.clear();
  testsupport::clickButton(*cwt, CDlgCWTsettings::IDC_START);
  ASSERT_TRUE(testsupport::pumpUntil([&] { return !cwt->isRunning(); }, 300000));
  CMDTrialqv* trial = data->getTrialqv(-1);
  EXPECT_EQ(boxes.texts(), std::vector<CString>{});
  ASSERT_TRUE(data->hasSpectmData2Draw(0, 0));
  const CSpctmTrialqv* spectra = trial->getSpctmTrial(false, 0);
  ASSERT_NE(spectra, nullptr);
  const int64_t times = spectra->m_timePt, freqs = spectra->m_freqPt;
  ASSERT_GE(times, 3);
  ASSERT_GE(freqs, 3);

  boxes.clear();
  ASSERT_TRUE(command(362));
  CMEGVolumetricLocalizeSpctmFaceqv* face = doc->getLocalizeSpectrumFace(false);
  ASSERT_NE(face, nullptr);
  CDlgVolumLocalizeSpctmqv* d = face->getDialog();
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->IsWindowVisible());
  // Region -18..18 x 27..63 x -21..15 at 18 mm: 2 x 2 x 2 voxels.
  const std::pair<int, const char*> region[] = {{1030, "-18"}, {1031, "18"}, {1033, "27"}, {1034, "63"},
                                                {1035, "-21"}, {1036, "15"}, {1037, "18"}};
  for (const auto& [id, text] : region) testsupport::typeInto(*d, id, text);
  testsupport::clickButton(*d, 1044);  // Select All: the whole spectrogram
  testsupport::clickButton(*d, 1090);
  EXPECT_EQ(boxes.texts(), std::vector<CString>{});
  boxes.clear();
  testsupport::clickButton(*d, 1082);
  ASSERT_TRUE(d->isScanning()) << (boxes.count() ? boxes.last().toUtf8() : std::string());
  ASSERT_TRUE(testsupport::pumpUntil([&] { return !d->isScanning(); }, 300000));
  CString title;
  d->GetWindowText(title);
  EXPECT_EQ(title, CString("Spectral Data: volumetrical estimation is done!"));
  EXPECT_EQ(data->getProcessing(), 0);
  ASSERT_NE(images(), nullptr);
  ASSERT_EQ(images()->getTotalSamFiles(), 1);
  const CVolumSourcImagqv* image = images()->samFiles[0];
  EXPECT_EQ(image->getSizeWHD(), 8);
  EXPECT_EQ(image->getTimeSliceTotal(), d->getPipeline()->srcTimeSlices);
  EXPECT_EQ(image->getTimeSliceTotal(), times) << "real time: one slice a spectral time point";
  EXPECT_FALSE(image->getSamName().IsEmpty());
}

// A cross-channel scan as a user runs it: pair data of every MEG channel of the recording on the
// current trial, "Wave CxC Source Imaging..." on a small box, Check and Start; the trial holds
// the active image with one slice a point of the pair data.
TEST_F(SoravexSourceScanTest, TheWaveCxcScanRunsOnPairDataOfTheRecording) {
  CMEGDataqv* data = doc->getCurrentData();
  CMDTrialqv* trial = data->getTrialqv(-1);
  ASSERT_NO_FATAL_FAILURE(cxcpairs::addPairData(trial, data->getSampleRate(), cxcpairs::kAllMeg, 300, 10));
  const int n = cxcpairs::megChannelCount(trial);
  CString type;
  type.Format("Diff: T10 Sns(%dx%d)", n, n);
  scanTenPointsOfPairData(type, false);
}

// The multipolar scan as a user runs it: a five-sample window, "Wave Multipolar Source Imaging",
// the trigger shift switched off for the current trial, a small box, polar number 3, Start; the
// trial holds an image of one slice a sample.
TEST_F(SoravexSourceScanTest, TheMultipolarScanOfTheMenuMakesAnImage) {
  CMEGDataqv* data = doc->getCurrentData();
  data->setSelect(300, 304);
  ASSERT_TRUE(command(365));
  CDlgVolumLocalizeRadiatorqv* d = doc->getLocalizeRadiatorFace()->getDialog();
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->IsWindowVisible());
  testsupport::setChecked(*d, 1186, BST_UNCHECKED);
  testsupport::typeInto(*d, 1169, "3");
  EXPECT_EQ(runTimeDomainScan(*d, [&] { return d->isScanning(); }),
            CString("Time Data: Volumetrical  estimation is done!"));
  EXPECT_EQ(data->getProcessing(), 0);
  ASSERT_NE(images(), nullptr);
  ASSERT_GE(images()->getTotalSamFiles(), 1);
  EXPECT_EQ(images()->samFiles[0]->getTimeSliceTotal(), 5);
}

// The marker scan as a user runs it: a user marker "Spike" of two marks on the recording,
// "Mark/Classify/Trigger Source Imaging" chosen, the marker kind picked, one point before and
// after each mark, a small box, Start; the trial holds one image a mark, of three slices each,
// and "Source Manager..." is on.
TEST_F(SoravexSourceScanTest, TheMarkerScanOfTheMenuMakesAnImageAMark) {
  CMEGDataqv* data = doc->getCurrentData();
  auto* spikes = new CMarkerDataqv;
  spikes->m_strName = CString("Spike");
  spikes->m_nColour = static_cast<int>(RGB(255, 0, 0));
  spikes->addClassifyTrial(0, 0, 150, 152, 0.0, 0.0);
  spikes->addClassifyTrial(0, 0, 200, 204, 0.0, 0.0);
  data->getMarkerManager()->addMarker(spikes);
  EXPECT_FALSE(enabled(32966));

  ASSERT_TRUE(enabled(33055));
  ASSERT_TRUE(command(33055));
  CMEGVolumetricLocalizeTrgClsMkxFaceqv* face = doc->getLocalizeTrgClsMkFace(false);
  ASSERT_NE(face, nullptr);
  CDlgVolumLocalizeTimeTrgClsMkxqv* d = face->getDialog();
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->IsWindowVisible());
  boxes.clear();
  testsupport::chooseItem(*d, 1187, 1);  // "Marker"
  EXPECT_EQ(testsupport::itemsOf(*d, 1177), std::vector<CString>{CString("Spike")});
  EXPECT_EQ(testsupport::itemsOf(*d, 14000),
            (std::vector<CString>{CString("0 Trial:0 (150->152=3)"), CString("1 Trial:0 (200->204=5)")}));
  testsupport::clickButton(*d, 1186);  // points around each mark
  testsupport::typeInto(*d, 1157, "1");
  testsupport::typeInto(*d, 1159, "1");
  testsupport::setChecked(*d, 1184, BST_UNCHECKED);
  EXPECT_EQ(runTimeDomainScan(*d, [&] { return d->isScanning(); }),
            CString("Time Data: Volumetrical  estimation is done!"));
  EXPECT_EQ(boxes.texts(), std::vector<CString>{});
  EXPECT_EQ(data->getProcessing(), 0);
  ASSERT_NE(images(), nullptr);
  ASSERT_EQ(images()->getTotalSamFiles(), 2);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const CVolumSourcImagqv* image = images()->samFiles[i];
    EXPECT_EQ(image->getTimeSliceTotal(), 3);
    int64_t nx = 0, ny = 0, nz = 0;
    image->getSAMdimension(nx, ny, nz);
    EXPECT_EQ(nx, 6) << "the box typed into the window";
  }
  EXPECT_TRUE(enabled(32966));
}

// A cross-channel scan on pair data the program makes itself: "Compute Wave CxC..." on a
// ten-sample selection, its window's difference operator on the MEG channels started and run to
// its end, then "Wave CxC Source Imaging..." on a small box; the window names those pairs and the
// trial holds their image, one slice a point of the pair data.
TEST_F(SoravexSourceScanTest, TheWaveCxcScanRunsOnPairDataTheMenuComputes) {
  CMEGDataqv* data = doc->getCurrentData();
  data->setSelect(300, 309);
  ASSERT_TRUE(enabled(270));
  ASSERT_TRUE(command(270));
  CDlgCoherenceSettings* pairsWindow = doc->getWaveCxcProcessing()->settingsDialog();
  ASSERT_NE(pairsWindow, nullptr);
  EXPECT_TRUE(pairsWindow->IsWindowVisible());
  testsupport::chooseItem(*pairsWindow, CDlgCoherenceSettings::IDC_OPERATOR, 3);  // "Sub All0D"
  testsupport::chooseItem(*pairsWindow, CDlgCoherenceSettings::IDC_CHANNEL_TYPE, 1);  // "MEG"
  testsupport::clickButton(*pairsWindow, CDlgCoherenceSettings::IDC_START);
  ASSERT_TRUE(testsupport::pumpUntil([&] { return !pairsWindow->isRunning(); }, 300000));
  testsupport::pumpUntil([] { return false; }, 50);
  EXPECT_EQ(boxes.texts(), std::vector<CString>{});
  CMDTrialqv* trial = data->getTrialqv(-1);
  ASSERT_NE(trial->getCoherenceFaceqvTime(false), nullptr);
  const CSnsCohDataqv* pairs = trial->getCoherenceFaceqvTime(false)->getCoherenceData(0);
  ASSERT_NE(pairs, nullptr);
  EXPECT_EQ(pairs->timeTotal, 10);
  EXPECT_EQ(pairs->operatorIndex, 3);
  ASSERT_GT(pairs->rowTotal, 1);

  CString named;
  named.Format("%s: T10 Sns(%I64dx%I64d)", pairs->name, pairs->rowTotal, pairs->columnTotal);
  // The computed pairs come with one point selected: "Select All" takes every point.
  scanTenPointsOfPairData(named, true);
}

}  // namespace
