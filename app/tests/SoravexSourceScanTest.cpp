// The scans of the "&Source" menu run as a user runs them: the CTF recording opened by the
// program, the scan command chosen, its window's region narrowed, Check and Start clicked and
// the messages pumped until the scan is done; the current trial then holds the new image, and
// "Source Manager..." lists it.
#include "app/MainFrm.h"
#include "app/SoravexApp.h"
#include "app/SoravexDoc.h"

#include "afx/ProfileSettings.h"
#include "afxui/CmdUI.h"
#include "afxui/Ui.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/meg_volumetric_localize/DlgVolumLocalizeTime.h"
#include "source/meg_volumetric_localize/MEGVolumetricLocalizeFace.h"
#include "source/meg_volumetric_localize_cxc/DlgVolumLocalizeTimeCxC.h"
#include "source/meg_volumetric_localize_cxc/MEGVolumetricLocalizeCxcFace.h"
#include "source/meg_volumetric_localize_source_wave/DlgWaveletBeamformerVlmSrcScn.h"
#include "source/meg_volumetric_localize_spectrum_mag_cxc/DlgVolumLocalizeSpctmMagCxC.h"
#include "source/meg_volumetric_localize_spectrum_mag_cxc/MEGVolumetricLocalizeSpctmMagCxCFace.h"
#include "source/meg_volumetric_localize_source_wave/MEGVolumetricLocalizeSrcWaveFace.h"
#include "source/meg_volumetric_localize_spectrum/DlgVolumLocalizeSpctm.h"
#include "source/meg_volumetric_localize_spectrum/MEGVolumetricLocalizeSpctmFace.h"
#include "source/meg_volumetric_localize_spectrum_cxc/DlgVolumLocalizeSpctmCxC.h"
#include "source/meg_volumetric_localize_spectrum_cxc/MEGVolumetricLocalizeSpctmCxCFace.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

class SourceScanTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (testsupport::testDataDir().empty()) GTEST_SKIP() << "SORAVEX_TESTDATA is not set";
    if (const char* cache = std::getenv("XDG_CACHE_HOME")) previousCache = cache;
    setenv("XDG_CACHE_HOME", (tmp.path() + "/cache").c_str(), 1);
    afx::profile::setFile(tmp.path() + "/settings.ini");
    app = std::make_unique<CSoravexApp>();
    app->m_bSplash = false;
    ASSERT_TRUE(app->InitInstance());
    afxui::processEvents();
    app->m_pCurDoc = nullptr;
    app->openFileByExtension(CString((testsupport::testDataDir() + "/ctf/somMDYO-18av.ds").c_str()));
    afxui::processEvents();
    doc = dynamic_cast<CSoravexDocqv*>(app->m_pCurDoc);
    ASSERT_TRUE(doc && doc->getCurrentData());
    boxes.clear();
  }
  void TearDown() override {
    for (int i = 0; i < 16; ++i) boxes.answer(IDNO);
    app.reset();
    afxui::processEvents();
    afx::profile::setFile("");
    if (previousCache.empty())
      unsetenv("XDG_CACHE_HOME");
    else
      setenv("XDG_CACHE_HOME", previousCache.c_str(), 1);
  }
  CMainFrame& main() { return *static_cast<CMainFrame*>(app->m_pMainWnd); }
  bool command(UINT id) { return main().OnCmdMsg(id, 0, nullptr, nullptr); }
  bool enabled(UINT id) {
    struct Probe : CCmdUI {
      bool on = false;
      void Enable(BOOL b) override { on = b != FALSE; }
    } probe;
    probe.m_nID = id;
    probe.DoUpdate(doc, TRUE);
    return probe.on;
  }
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

  testsupport::TempDir tmp;
  testsupport::MessageBoxRecorder boxes{IDNO};
  std::unique_ptr<CSoravexApp> app;
  CSoravexDocqv* doc = nullptr;
  std::string previousCache;
};

TEST_F(SourceScanTest, TheWaveAmpScanOfTheMenuMakesAnImageTheManagerLists) {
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
TEST_F(SourceScanTest, TheSpectralAndCrossChannelScansOpenTheirWindowsOnTheRecording) {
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

}  // namespace
