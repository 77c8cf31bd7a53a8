// The Spectrum menu's processing commands, driven through the menus offscreen: which are enabled
// with which spectra, that each opens its dialog on the document's datasets, that each refuses
// while a dataset is processing, and that the trial spectrum's update check asks nothing.
#include <gtest/gtest.h>

#include <vector>

#include "afx/ProfileSettings.h"
#include "afx/MessageBox.h"
#include "afxui/Cursor.h"
#include "afxui/FrameInput.h"
#include "afxui/Ui.h"
#include "analysis/data_process/MEGDataProcFace.h"
#include "analysis/spectral_post/data_process/DlgSelectClassOperator.h"
#include "analysis/spectral_post/data_process/DlgSpctmDataPrcs.h"
#include "analysis/spectral_post/data_process/DlgSpctmFreqJustify.h"
#include "analysis/spectral_post/data_process/DlgSpctmMultiTrlPrcs.h"
#include "analysis/spectral_post/data_process/DlgSpctmPowerPhaseCmpt.h"
#include "analysis/spectral_post/data_process/MEGSpctmPrcsFace.h"
#include "analysis/spectral_post/oscillation/DlgOscillationProcessTimFreqSpctm.h"
#include "analysis/spectral_post/oscillation/FaceOscillationProcessTimFreqSpctm.h"
#include "analysis/spectral_post/post_process/DlgMEGSpctmFilterButterworthSet.h"
#include "analysis/spectral_post/post_process/DlgMEGSpctmFilterMovAvrgSet.h"
#include "analysis/spectral_post/post_process/MEGSpctmFilter.h"
#include "analysis/spectral_post/post_process/MEGSpctmPostPrcsFace.h"
#include "app/MainFrm.h"
#include "app/SoravexApp.h"
#include "app/SoravexDoc.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "dataset/trial/MDTrialqv.h"
#include "app/tests/ProgramFixture.h"
#include "testsupport/TestSupport.h"

namespace {

using programtest::spectrumDataset;

class SpectrumCommandTest : public programtest::DocumentFixture {
 protected:
  // The state of an item of the Spectrum menu as its update handler leaves it; an item of a
  // sub-menu is tried by choosing it (which runs it when it is enabled).
  bool enabled(UINT id) {
    for (const auto& e : afxui::input::openMenu(main(), kSpectrum))
      if (e.id == id) return e.enabled;
    return afxui::input::chooseMenuCommand(main(), id);
  }

  static constexpr int kSpectrum = 3;
};

// The window a command opened, null when none.
CWnd* windowOf(CSoravexDocqv* doc, UINT id) {
  CMEGSpctmPrcsFaceqv* p = doc->getSpctmPrcsFace();
  CMEGSpctmPostPrcsFaceqv* f = doc->getSpctmPostPrcsFace();
  switch (id) {
    case 350: return p->m_pDlgPowerPhase;
    case 349: return p->m_pDlgClassOperator;
    case 298: return p->m_pDlgDataPrcs;
    case 351: return p->m_pDlgFreqJustify;
    case 329: return p->m_pDlgMultiTrl;
    case 352: return f->m_pFilter ? f->m_pFilter->m_pDlgBasic : nullptr;
    case 353: return f->m_pFilter ? f->m_pFilter->m_pDlgButterworth : nullptr;
    case 32968: return doc->getOscillationFace()->m_pDlg;
    default: return nullptr;
  }
}

constexpr UINT kProcessing[] = {350, 32968, 349, 298, 352, 353, 351, 329};

TEST_F(SpectrumCommandTest, ProcessingCommandsOpenTheirDialogsOnTheDatasets) {
  // Control spectra only: "any spectrum" holds.
  doc->addNewDataset(spectrumDataset(3, {1}));
  for (UINT id : kProcessing) {
    boxes.clear();
    command(id);
    CWnd* w = windowOf(doc, id);
    ASSERT_TRUE(w) << id;
    EXPECT_TRUE(w->IsWindowVisible()) << id;
  }
  EXPECT_EQ(doc->getOscillationFace()->m_pDlg->m_pDataSetList, doc->getDatasetList());
  EXPECT_EQ(doc->getOscillationFace()->m_pDlg->m_pTimeFreq, doc->getTimeFreqFace());
  EXPECT_EQ(doc->getOscillationFace()->m_pDlg->m_pDataProc, doc->getDataProcFace());
  EXPECT_EQ(doc->getOscillationFace()->m_pDlg->m_pSpctmCC, doc->getSpctmCxcProcessing());
  EXPECT_EQ(doc->getSpctmPostPrcsFace()->m_pFilter->m_pDlgBasic->m_pDataSetList, doc->getDatasetList());
  EXPECT_EQ(doc->getSpctmPrcsFace()->m_pDlgPowerPhase->m_pDataSetList, doc->getDatasetList());
}

TEST_F(SpectrumCommandTest, EnabledWithAnySpectrum) {
  const struct {
    const char* name;
    std::vector<int> classes;
    bool on;
  } cases[] = {{"no spectra", {}, false}, {"active", {0}, true}, {"control", {1}, true}, {"result", {2}, true}};
  for (const auto& k : cases) {
    doc->addNewDataset(spectrumDataset(2, k.classes));
    doc->getDatasetList()->setCurrentSession(doc->getDatasetList()->getTotalDataset() - 1);
    for (UINT id : {350u, 32968u, 349u, 298u, 352u, 353u, 351u}) EXPECT_EQ(enabled(id), k.on) << k.name << " " << id;
    EXPECT_TRUE(enabled(329)) << k.name;
  }
}

TEST_F(SpectrumCommandTest, EveryCommandRefusesWhileTheDatasetIsProcessing) {
  CMEGDataqv* data = spectrumDataset(2, {0});
  doc->addNewDataset(data);
  data->setProcessing(1);
  for (UINT id : {350u, 32968u, 349u, 298u, 352u, 353u, 351u, 329u, 196u}) {
    boxes.clear();
    command(id);
    EXPECT_EQ(boxes.texts(), std::vector<CString>{"MEG data processing in progress..."}) << id;
    EXPECT_EQ(windowOf(doc, id), nullptr) << id;
  }
}

TEST_F(SpectrumCommandTest, TrialSpectrumCommandsCountChannelsQuietly) {
  const struct {
    const char* name;
    int channels;
    std::vector<int> classes;
    int odd;
    bool on;
  } cases[] = {{"two channels", 2, {0}, -1, true},
               {"one channel", 1, {0}, -1, false},
               {"control spectra only", 3, {1}, -1, false},
               {"channels of different sizes", 3, {0}, 1, true}};
  for (const auto& k : cases) {
    doc->addNewDataset(spectrumDataset(k.channels, k.classes, k.odd));
    doc->getDatasetList()->setCurrentSession(doc->getDatasetList()->getTotalDataset() - 1);
    boxes.clear();
    EXPECT_EQ(enabled(196), k.on) << k.name;
    EXPECT_TRUE(boxes.texts().empty()) << k.name << ": a menu update asks nothing";
  }
  // The command asks for the channels first; cancelled, it computes nothing.
  testsupport::DialogScript script;
  script.then([](CDialog& d) { testsupport::clickButton(d, IDCANCEL); });
  boxes.clear();
  command(216);
  EXPECT_EQ(script.runs(), 1);
  EXPECT_TRUE(boxes.texts().empty());
}

// The commands that only check (accumulations, short-time Fourier) keep the wait cursor up
// while they run, also over the message of a single trial; the short-time Fourier command
// makes the dataset filter ready when the current channel has samples.
TEST_F(SpectrumCommandTest, CheckOnlyCommandsWaitAndTheShortTimeFourierMakesTheFilter) {
  doc->addNewDataset(spectrumDataset(2, {0}));
  std::vector<std::pair<CString, bool>> seen;
  AfxMessageBoxHandler previous = AfxSetMessageBoxHandler([&](const CString& text, UINT) {
    seen.emplace_back(text, afxui::waitCursorShown());
    return IDOK;
  });
  command(176);
  AfxSetMessageBoxHandler(previous);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].first, CString("Only one trial available!"));
  EXPECT_TRUE(seen[0].second) << "the wait cursor is up while the message shows";
  EXPECT_FALSE(afxui::waitCursorShown());

  CMEGDataProcFaceqv* proc = doc->getDataProcFace();
  delete proc->megFilter;
  proc->megFilter = nullptr;
  command(197);
  EXPECT_NE(proc->megFilter, nullptr);
}

}  // namespace
