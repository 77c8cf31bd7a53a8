// The MEG source localisation facade: the window made once and kept, shown, refreshed and
// hidden; the objects handed to it; the single-sample fit report.
#include "source/meg_source_process/MegSourceProcesFace.h"

#include "afxui/Document.h"
#include "afxui/FrameInput.h"
#include "afxui/UserInput.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "outside/meg_dipole_fit/MEGFwdInvDataqv.h"
#include "outside/meg_dipole_fit/MegFimaFaceqv.h"
#include "outside/meg_dipole_fit/MegFitDataset.h"
#include "outside/meg_dipole_fit/tests/FitRecording.h"
#include "readers/ctf/MEGReaderFace.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

namespace fit {
#include "outside/meg_dipole_fit/tests/data/MegDipoleFitGoldens.inc"
}
namespace mne {
#include "outside/meg_dipole_fit/tests/data/MegFitRecordingGoldens.inc"
}

namespace {

using namespace megsrclct;

CMEGDataqv* g_first = nullptr;
CMEGDataqv* g_second = nullptr;
CMEGDataqv* firstData(CPtrArray**) { return g_first; }
CMEGDataqv* secondData(CPtrArray**) { return g_second; }

struct Face : CMegSourceProcesFaceqv {
  CDlgMEGSourceLocalizationqv* dlg() const { return m_pWindow; }
};

class MegSourceFaceTest : public ::testing::Test {
 protected:
  void TearDown() override { g_first = g_second = nullptr; }
  testsupport::MessageBoxRecorder boxes;
};

TEST_F(MegSourceFaceTest, UpdateWithoutAShownWindowDoesNothing) {
  Face face;
  EXPECT_EQ(face.updateDipoleFitView(firstData, nullptr, nullptr), 0);
  EXPECT_EQ(face.dlg(), nullptr);
  EXPECT_FALSE(isWindowOpenCallback());

  CMEGDataqv data;
  g_first = &data;
  ASSERT_TRUE(face.magenticSourceLocalization(firstData, nullptr, nullptr, nullptr));
  EXPECT_EQ(face.updateDipoleFitView(nullptr, nullptr, nullptr), 1);
  // The user closes the window: it is hidden, and updating it does nothing.
  ASSERT_TRUE(afxui::input::chooseMenuCommand(*face.dlg(), kCmdExit));
  EXPECT_FALSE(face.dlg()->IsWindowVisible());
  CMEGDataqv other;
  g_second = &other;
  EXPECT_EQ(face.updateDipoleFitView(secondData, nullptr, nullptr), 0);
  EXPECT_EQ(face.dlg()->m_pData, &data);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(MegSourceFaceTest, TheFitFacadeBeforeTheOpeningMakesTheWindowHidden) {
  Face face;
  CMegFimaFaceqv fit;
  ASSERT_EQ(face.setMEGDipoleFitFaceqv(&fit), 1);
  ASSERT_TRUE(face.dlg());
  EXPECT_FALSE(face.dlg()->IsWindowVisible());
  EXPECT_EQ(face.dlg()->m_pFitFace, &fit);
  EXPECT_EQ(face.dlg()->m_view3D.m_pFitFace, &fit);
  EXPECT_EQ(face.dlg()->m_viewPlaneA.m_pFitFace, &fit);
  CDlgMEGSourceLocalizationqv* made = face.dlg();
  CDialog* shown = face.magenticSourceLocalization(firstData, nullptr, nullptr, nullptr);
  EXPECT_EQ(shown, made);
  EXPECT_TRUE(made->IsWindowVisible());
  EXPECT_EQ(made->m_pFitFace, &fit);
  // The volumetric facade reaches the window and its views too.
  auto* volumetric = reinterpret_cast<CMEGVolumetricLocalizeFaceqv*>(&fit);  // only stored
  ASSERT_EQ(face.setMEGVolumetricLocalizeFaceqv(volumetric), 1);
  EXPECT_EQ(made->m_pVolumetricFace, volumetric);
  EXPECT_EQ(made->m_viewPlaneC.m_pVolumetricFace, volumetric);
  EXPECT_EQ(made->m_view3D.m_pVolumetricFace, volumetric);
}

// A second opening, also after the user closed the window, shows the same window with the
// same settings; it takes the new getter, dataset and selector.
TEST_F(MegSourceFaceTest, ReopeningKeepsTheWindowAndItsSettings) {
  Face face;
  CMEGDataqv first, second;
  g_first = &first;
  g_second = &second;
  CWnd parent;
  auto* selector = reinterpret_cast<C3DSelectqv*>(&parent);  // only stored
  CDialog* window = face.magenticSourceLocalization(firstData, nullptr, selector, &parent);
  ASSERT_TRUE(window);
  CDlgMEGSourceLocalizationqv& dlg = *face.dlg();
  EXPECT_EQ(dlg.m_pDataGetter, &firstData);
  EXPECT_EQ(dlg.m_pData, &first);
  EXPECT_EQ(dlg.m_p3DSelect, selector);
  EXPECT_EQ(dlg.m_view3D.m_p3DSelect, selector);
  EXPECT_EQ(dlg.m_pParentWnd, &parent);
  // The window opens without the current channel marked in the 3D view.
  EXPECT_FALSE(dlg.m_view3D.m_bHighlightChannel);

  ASSERT_TRUE(afxui::input::chooseMenuCommand(dlg, kCmdOrientationSize));
  ASSERT_TRUE(afxui::input::chooseMenuCommand(dlg, kCmdShowSphere));
  ASSERT_TRUE(afxui::input::chooseMenuCommand(dlg, kCmdHideAllSources));
  ASSERT_TRUE(afxui::input::chooseMenuCommand(dlg, kCmdShowInformation));
  ASSERT_TRUE(afxui::input::closeBox(dlg));
  EXPECT_FALSE(dlg.IsWindowVisible());

  EXPECT_EQ(face.magenticSourceLocalization(secondData, nullptr, nullptr, nullptr), window);
  EXPECT_TRUE(dlg.IsWindowVisible());
  EXPECT_EQ(dlg.m_pDataGetter, &secondData);
  EXPECT_EQ(dlg.m_pData, &second);
  EXPECT_EQ(dlg.m_p3DSelect, nullptr);
  EXPECT_EQ(dlg.m_pParentWnd, &parent);  // a null parent keeps the one given before
  EXPECT_EQ(dlg.m_iSliceMode, 3);
  EXPECT_EQ(dlg.m_i3DMode, 3);
  EXPECT_TRUE(dlg.m_bShowSphere);
  EXPECT_TRUE(dlg.m_bHideAllSources);
  EXPECT_EQ(dlg.m_view3D.m_iShowInfo, 0);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(MegSourceFaceTest, TheModellingWindowKeepsTheDatasetAndGetter) {
  Face face;
  CMEGDataqv data;
  g_first = &data;
  ASSERT_TRUE(face.magenticSourceLocalization(firstData, nullptr, nullptr, nullptr));
  ASSERT_TRUE(afxui::input::chooseMenuCommand(*face.dlg(), kCmdExit));
  g_first = nullptr;
  auto* rendering = reinterpret_cast<C3DRendDlgFaceqv*>(&data);  // only stored
  EXPECT_EQ(face.showModelingWindow(rendering), 1);
  EXPECT_TRUE(face.dlg()->IsWindowVisible());
  EXPECT_EQ(face.dlg()->m_pRendFace, rendering);
  EXPECT_EQ(face.dlg()->m_pData, &data);
  EXPECT_EQ(face.dlg()->m_pDataGetter, &firstData);
  // Without any window first, it makes one.
  Face fresh;
  EXPECT_EQ(fresh.showModelingWindow(nullptr), 1);
  EXPECT_TRUE(fresh.dlg() && fresh.dlg()->IsWindowVisible());
}

TEST_F(MegSourceFaceTest, TheWindowGoesWithTheFacade) {
  {
    Face face;
    ASSERT_TRUE(face.magenticSourceLocalization(nullptr, nullptr, nullptr, nullptr));
    EXPECT_TRUE(isWindowOpenCallback());
    EXPECT_EQ(redrawViewsCallback(false), 1);
  }
  EXPECT_FALSE(isWindowOpenCallback());
  EXPECT_EQ(redrawViewsCallback(false), 0);
}

TEST_F(MegSourceFaceTest, TheSampleFitNeedsDataOfATrial) {
  Face face;
  CMEGDataqv empty;
  EXPECT_EQ(face.getCurntTrialCurntSampleDipole(&empty, nullptr, nullptr), 0);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), "Data error: sample0 channel:0!");
  EXPECT_EQ(face.getCurntTrialCurntSampleDipole(nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(boxes.last(), "Data error: sample0 channel:0!");
  // Channels without samples: the counts are those of the dataset.
  CMEGDataqv noSamples;
  ASSERT_EQ(noSamples.initMEGData(1, 2, 0), 1);
  EXPECT_EQ(face.getCurntTrialCurntSampleDipole(&noSamples, nullptr, nullptr), 0);
  EXPECT_EQ(boxes.last(), "Data error: sample0 channel:2!");
  EXPECT_EQ(face.dlg(), nullptr);
}

// The single-sample fit on the CTF test recording: a known dipole's field written into it, or
// the recording's own field against MNE's fits.
class SampleFitTest : public MegSourceFaceTest {
 protected:
  void SetUp() override {
    SORAVEX_REQUIRE_TESTDATA(folder);
    dataset = fitrec::readAverage(folder, dir, doc);
    ASSERT_NE(dataset, nullptr);
    start = static_cast<int>(dataset->getPreTrigPts());
  }
  // The golden dipole's field as the fit models it from the trigger on; zero before it, where
  // the fit takes its baseline. The default package's sphere.
  void writeField() {
    CMEGFwdInvDataqv package;
    const double centre[3] = {package.sphere[0] * 1e-3, package.sphere[1] * 1e-3, package.sphere[2] * 1e-3};
    ASSERT_EQ(fitrec::writeModelField(dataset.get(), centre, fit::kFitTruePos, fit::kFitTrueMoment, fit::kFitSamples,
                                      start),
              144);
  }
  // The location (m), moment (nAm) and goodness of fit of the report.
  bool reported(double pos[3], double moment[3], double* gof = nullptr) {
    if (boxes.count() == 0) return false;
    const std::string text = boxes.last().toUtf8();
    const bool read = std::sscanf(text.c_str(), "Dipole location:(%lf %lf %lf)->moment:(%lf %lf %lf)", &pos[0], &pos[1],
                                  &pos[2], &moment[0], &moment[1], &moment[2]) == 6;
    const size_t at = text.find("GOF ");
    if (gof && at != std::string::npos) *gof = std::atof(text.c_str() + at + 4) / 100.0;
    return read;
  }

  testsupport::TempDir dir;
  CDocument doc;
  std::unique_ptr<CMEGDataqv> dataset;
  int start = 0;  // the first sample of the written field
};

// The report gives the fitted dipole, not fixed start values, and what the fit used.
TEST_F(SampleFitTest, ReportsTheFittedDipoleOfTheCurrentSample) {
  writeField();
  for (int sample : {3, 11}) {
    SCOPED_TRACE(sample);
    ASSERT_EQ(dataset->setSelect(start + sample, start + sample + 2), 1);
    Face face;
    ASSERT_EQ(face.getCurntTrialCurntSampleDipole(dataset.get(), nullptr, nullptr), 1) << boxes.last().toUtf8();
    double pos[3], moment[3];
    ASSERT_TRUE(reported(pos, moment)) << boxes.last().toUtf8();
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(pos[k], fit::kFitTruePos[k], 2e-4) << k;
      EXPECT_NEAR(moment[k], fit::kFitTrueMoment[3 * sample + k] * 1e9, 0.5) << k;
    }
    EXPECT_NE(boxes.last().Find(CString("\n144 channels, gradient order 3, GOF 100.0%")), -1) << boxes.last().toUtf8();
  }
}

// With a fit facade the fit takes its package's channels; a choice of none is reported.
TEST_F(SampleFitTest, TakesTheFitFacadesChannels) {
  writeField();
  Face face;
  CMegFimaFaceqv fit;
  ASSERT_EQ(face.setMEGDipoleFitFaceqv(&fit), 1);
  fit.getMagFwdInvsPkgqv(true)->channels = CString("XX");
  ASSERT_EQ(dataset->setSelect(start, start), 1);
  EXPECT_EQ(face.getCurntTrialCurntSampleDipole(dataset.get(), nullptr, nullptr), 0);
  EXPECT_EQ(boxes.last(), "The dataset has no good MEG channels to fit.");
  fit.getMagFwdInvsPkgqv(true)->channels = CString();
  EXPECT_EQ(face.getCurntTrialCurntSampleDipole(dataset.get(), nullptr, nullptr), 1) << boxes.last().toUtf8();
  double pos[3], moment[3];
  ASSERT_TRUE(reported(pos, moment));
  EXPECT_NEAR(pos[1], fit::kFitTruePos[1], 2e-4);
}

// The recording's own field, sample by sample where MNE's dipole explains more than 60% of it:
// the median position within 2 mm of mne.fit_dipole's, each moment within 10%, each goodness of
// fit within 0.05 (and never more than 0.01 below MNE's).
TEST_F(SampleFitTest, RecordedSamplesFitAsFitDipoleFitsThem) {
  std::vector<double> distances;
  double worstMoment = 0.0, worstGof = 0.0;
  for (int s = 0; s < mne::kRecSamples; ++s) {
    if (mne::kRecMneGof[s] <= 0.6) continue;
    SCOPED_TRACE(mne::kRecFirst + s);
    ASSERT_EQ(dataset->setSelect(mne::kRecFirst + s, mne::kRecFirst + s), 1);
    Face face;
    ASSERT_EQ(face.getCurntTrialCurntSampleDipole(dataset.get(), nullptr, nullptr), 1) << boxes.last().toUtf8();
    double pos[3], moment[3], gof = -1.0;
    ASSERT_TRUE(reported(pos, moment, &gof)) << boxes.last().toUtf8();
    const double* p = mne::kRecMnePos + 3 * s;
    const double* q = mne::kRecMneMoment + 3 * s;
    distances.push_back(std::hypot(pos[0] - p[0], pos[1] - p[1], pos[2] - p[2]) * 1e3);
    const double dq = std::hypot(moment[0] - q[0] * 1e9, moment[1] - q[1] * 1e9, moment[2] - q[2] * 1e9);
    const double relative = dq / (std::hypot(q[0], q[1], q[2]) * 1e9);
    worstMoment = std::max(worstMoment, relative);
    // The report gives the goodness of fit to a tenth of a percent.
    worstGof = std::max(worstGof, std::fabs(gof - mne::kRecMneGof[s]));
    EXPECT_LT(relative, 0.10);
    EXPECT_LT(std::fabs(gof - mne::kRecMneGof[s]), 0.05);
    EXPECT_GE(gof, mne::kRecMneGof[s] - 0.01);
  }
  ASSERT_GT(distances.size(), 5u);
  std::sort(distances.begin(), distances.end());
  EXPECT_LT(distances[distances.size() / 2], 2.0);
  std::printf("source window fit, %zu samples: position %.2f mm (median), %.2f mm (largest) from MNE's; moment within "
              "%.3f, GOF within %.4f of MNE's\n",
              distances.size(), distances[distances.size() / 2], distances.back(), worstMoment, worstGof);
}

}  // namespace
