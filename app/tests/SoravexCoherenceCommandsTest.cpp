// The document's coherence commands: which are answered and when they are enabled, and that
// each opens its processor's settings on the active document's datasets.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "afx/ProfileSettings.h"
#include "afxui/CmdUI.h"
#include "afxui/FrameInput.h"
#include "afxui/Ui.h"
#include "analysis/channel_coherence/SnsCohFace.h"
#include "analysis/spectrum_cc/MEGSpctmCCDataFace.h"
#include "analysis/coherence_process/DlgCoherenceSettings.h"
#include "analysis/spectrum_cc/DlgSpctmCCDataManager.h"
#include "analysis/spectrum_cc/MEGSpctmCCDataFace.h"
#include "analysis/spectrum_cc_process/DlgSpctmCohSet.h"
#include "analysis/time_frequency/DlgCWTsettings.h"
#include "app/MainFrm.h"
#include "app/SoravexApp.h"
#include "app/SoravexDoc.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "dataset/trial/MDTrialqv.h"
#include "render3d/meg_data_show_channel_coherence_3d_d3d/DlgWaveCxcCntmap.h"
#include "render3d/meg_data_show_channel_coherence_3d_d3d/MEGDataShowChnlCohFace.h"
#include "render3d/meg_spectrum_show_3d_cc_d3d/DlgRnd3DSpctmCxCOneChnl.h"
#include "render3d/meg_spectrum_show_3d_cc_d3d/DlgRnd3DSpctmCxcTopoLink.h"
#include "render3d/meg_spectrum_show_3d_cc_d3d/DlgRnd3DSpctmCxcTopoPatch.h"
#include "render3d/meg_spectrum_show_3d_cc_d3d/MEGSpctmCxC3DRnd.h"
#include "render3d/meg_spectrum_show_3d_cc_d3d/MEGSpctmShow3DcxcFace.h"
#include "app/tests/ProgramFixture.h"
#include "testsupport/TestSupport.h"

namespace {

// One trial of 3 MEG channels of 40 samples, with active spectra on a 20 x 4 grid when asked.
CMEGDataqv* dataset(bool spectra) {
  auto* data = new CMEGDataqv();
  EXPECT_EQ(data->initMEGData(1, 3, 1), 1);
  CMDTrialqv* t = data->getMDTrial(0);
  for (int c = 0; c < 3; ++c) {
    std::vector<double> samples(40);
    for (int s = 0; s < 40; ++s) samples[static_cast<size_t>(s)] = c + 0.1 * s;
    programtest::makeMegChannel(t, c, samples);
    CMDChannelqv* ch = t->getChannel(c);
    if (!spectra) continue;
    CSpctmChnlqv* s = ch->getSpctmChnl(true, 0);
    EXPECT_EQ(s->initSpctmSpace(20, 4, 1, 1, 1), 1);
    for (INT64 k = 0; k < 80; ++k) {
      s->m_pSpctm[0][k] = c + 1.0;
      s->m_pSpctm[1][k] = 0.5 * k;
      s->m_pSpctm[2][k] = c + 1.0;
    }
  }
  EXPECT_EQ(data->checkInitChnlParam(t), 1);
  data->getMEGRecordInfoqv()->sampleRate = 1000.0;
  if (spectra) {
    CSpctmTrialqv* s = t->getSpctmTrial(true, 0);
    s->m_timePt = 20;
    s->m_freqPt = 4;
    s->m_chnlCount = 3;
    s->m_selTimeEnd = 19;
    s->m_selFreqEnd = 3;
  }
  return data;
}

class CoherenceCommandTest : public programtest::ProgramFixture {
 protected:
  bool enabled(CSoravexDocqv* doc, UINT id) { return programtest::enabledThrough(doc, id); }
  bool run(CSoravexDocqv* doc, UINT id) { return doc->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr) != FALSE; }
};

struct State {
  UINT id;
  bool enabled;
};

// The managers and every show, link and field-line command of both menus wait for their
// windows and displays: they are not answered, so they show disabled.
// The 2D windows of waveform cross-channel data: on only for the classes the trial holds.
const UINT kWaveCxcShows[3][5] = {{322, 33007, 321, 390, 32982}, {325, 33008, 324, 391, 32983}, {327, 33009, 326, 392, 32985}};

// The 2D and 3D windows of cross-channel spectra: on only for the classes the trial holds.
const UINT kSpectralCxcShows[3][7] = {{315, 316, 387, 32986, 323, 354, 32961},
                                      {317, 318, 388, 32987, 347, 355, 32962},
                                      {319, 320, 389, 32988, 348, 356, 32963}};

// The 3D link windows of waveform cross-channel data: on only for the classes the trial holds.
const UINT kWaveCxc3D[] = {271, 345, 346};

}  // namespace

TEST_F(CoherenceCommandTest, EnabledByWhatTheCurrentDatasetHolds) {
  CSoravexDocqv* doc = activeDoc();
  ASSERT_TRUE(doc);
  ASSERT_TRUE(doc->IsKindOf(RUNTIME_CLASS(CSoravexDoc04SpectralCxC)));
  ASSERT_TRUE(doc->IsKindOf(RUNTIME_CLASS(CSoravexDoc04Coherence)));
  ASSERT_TRUE(doc->IsKindOf(RUNTIME_CLASS(CSoravexDoc03Spectrum)));
  for (const State& s : {State{270, false}, State{272, false}, State{343, true}, State{344, true}})
    EXPECT_EQ(enabled(doc, s.id), s.enabled) << s.id;
  for (UINT id : kWaveCxc3D) EXPECT_FALSE(enabled(doc, id)) << id;
  // The settings of the time-frequency runs open nothing without a dataset.
  EXPECT_TRUE(run(doc, 343));
  EXPECT_EQ(doc->getTimeFreqFace()->dlgCwtCCD, nullptr);

  // Samples without spectra: the waveform computation only.
  doc->addNewDataset(dataset(false));
  for (const State& s : {State{270, true}, State{272, false}, State{343, true}})
    EXPECT_EQ(enabled(doc, s.id), s.enabled) << s.id;
  CSoravexDocqv* other = doc;
  other->addNewDataset(dataset(true));
  EXPECT_TRUE(enabled(doc, 272));
  for (UINT id : kWaveCxc3D) EXPECT_FALSE(enabled(doc, id)) << id;
  EXPECT_TRUE(boxes.texts().empty());
}

TEST_F(CoherenceCommandTest, TheComputationsOpenTheirSettingsOnTheDocumentsDatasets) {
  CSoravexDocqv* doc = activeDoc();
  ASSERT_TRUE(doc);
  doc->addNewDataset(dataset(true));
  CArrayMEDataSetqv* list = doc->getDatasetList();

  ASSERT_TRUE(run(doc, 272));
  CDlgSpctmCohSet* spectral = doc->getSpctmCxcProcessing()->settingsDialog();
  ASSERT_TRUE(spectral);
  EXPECT_TRUE(spectral->IsWindowVisible());
  EXPECT_EQ(spectral->m_pList, list);
  EXPECT_EQ(testsupport::textOf(*spectral, CDlgSpctmCohSet::IDC_TIME_COUNT), CString("20"));

  ASSERT_TRUE(run(doc, 270));
  CDlgCoherenceSettings* wave = doc->getWaveCxcProcessing()->settingsDialog();
  ASSERT_TRUE(wave);
  EXPECT_TRUE(wave->IsWindowVisible());
  EXPECT_EQ(wave->m_pList, list);

  // The CWT settings of the spectral runs reach the document's spectral processor.
  ASSERT_TRUE(run(doc, 343));
  ASSERT_TRUE(doc->getTimeFreqFace()->dlgCwtCCD);
  EXPECT_EQ(doc->getTimeFreqFace()->cwtAnalyzCCD.ccdPrcs, doc->getSpctmCxcProcessing()->timeFrequencyLink());

  // While a worker holds the dataset the spectral settings are not opened.
  doc->getCurrentData()->setProcessing(1);
  spectral->ShowWindow(SW_HIDE);
  ASSERT_TRUE(run(doc, 344));
  EXPECT_EQ(boxes.last(), CString("MEG data processing in progress..."));
  doc->getCurrentData()->setProcessing(0);
}

namespace {

TEST_F(CoherenceCommandTest, WaveCxcWindowsOpenForTheClassesTheTrialHolds) {
  CSoravexDocqv* doc = activeDoc();
  ASSERT_TRUE(doc);
  for (const auto& cls : kWaveCxcShows)
    for (UINT id : cls) EXPECT_FALSE(enabled(doc, id)) << id;
  doc->addNewDataset(dataset(false));
  CMDTrialqv* trial = doc->getCurrentData()->getCurrentTrialPt();
  ASSERT_TRUE(trial);
  CSnsCohFaceqv* coherence = trial->getCoherenceFaceqvTime(true);
  ASSERT_TRUE(coherence);
  ASSERT_TRUE(coherence->checkInitSnsCoh4Class(3, 4, 0, true));
  for (int k = 0; k < 3; ++k)
    for (UINT id : kWaveCxcShows[k]) EXPECT_EQ(enabled(doc, id), k == 0) << id;
  // A class the trial does not hold opens nothing.
  ASSERT_TRUE(run(doc, 33008));
  CMEGShowCCData2DFaceqv* show = doc->getShowCCData2DFace();
  EXPECT_EQ(show->matrixDlgs[1], nullptr);
  ASSERT_TRUE(run(doc, 33007));
  ASSERT_TRUE(show->matrixDlgs[0]);
  ASSERT_TRUE(run(doc, 321));
  EXPECT_TRUE(show->rowColumnDlgs[0]);
  ASSERT_TRUE(run(doc, 322));
  EXPECT_TRUE(show->megMapDlgs[0]);
  EXPECT_TRUE(boxes.texts().empty());
}

// The menu as the user opens it: with control data only, the control items are the only show
// items on, and the 2D items ask the trial's facade for their classes in menu order, which
// leaves the last one asked (the Act-Ctl class) current.
TEST_F(CoherenceCommandTest, OpeningTheWaveCxcMenuLeavesTheActCtlClassCurrent) {
  CSoravexDocqv* doc = activeDoc();
  ASSERT_TRUE(doc);
  doc->addNewDataset(dataset(false));
  CMDTrialqv* trial = doc->getCurrentData()->getCurrentTrialPt();
  ASSERT_TRUE(trial);
  CSnsCohFaceqv* coherence = trial->getCoherenceFaceqvTime(true);
  ASSERT_TRUE(coherence && coherence->checkInitSnsCoh4Class(3, 4, 1, true));
  coherence->currentKind = 1;
  std::vector<afxui::PopupMenuEntry> entries;
  for (int index = 0; entries.empty(); ++index) {
    const auto popup = afxui::input::openMenu(main(), index);
    ASSERT_FALSE(popup.empty()) << "no menu holds 270";
    for (const auto& e : popup)
      if (e.id == 270) entries = popup;
  }
  const std::vector<UINT> controlItems = {325, 345, 33008, 324, 391, 32983};
  for (const auto& e : entries) {
    if (e.separator || e.id == 0 || e.id == 270 || e.id == 281) continue;
    const bool control = std::find(controlItems.begin(), controlItems.end(), e.id) != controlItems.end();
    EXPECT_EQ(e.enabled, control) << e.id;
  }
  EXPECT_EQ(coherence->currentKind, 2);
}

TEST_F(CoherenceCommandTest, WaveCxc3DLinkWindowsOpenOnTheDocumentsDatasetsByClass) {
  CSoravexDocqv* doc = activeDoc();
  ASSERT_TRUE(doc);
  CMEGDataShowChnlCohFaceqv* face = doc->getShowChnlCoh3DFace();
  // Without a current dataset nothing is made.
  for (UINT id : kWaveCxc3D) EXPECT_TRUE(run(doc, id)) << id;
  for (int k = 0; k < 3; ++k) EXPECT_EQ(face->megWindow(k), nullptr) << k;

  doc->addNewDataset(dataset(false));
  CMDTrialqv* trial = doc->getCurrentData()->getCurrentTrialPt();
  ASSERT_TRUE(trial);
  CSnsCohFaceqv* coherence = trial->getCoherenceFaceqvTime(true);
  ASSERT_TRUE(coherence);
  // Active and control data; pair (r, c) holds 0.1 (r + c + 1) off the diagonal.
  for (int cls : {0, 1}) {
    CSnsCohDataqv* data = coherence->checkInitSnsCoh4Class(3, 4, cls, true);
    ASSERT_TRUE(data);
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) {
        CWavChnlChnlDataqv& cell = data->matrices[r][c];
        cell.rowChannel = r;
        cell.colChannel = c;
        for (int t = 0; t < 4; ++t) cell.data[t] = r == c ? 1.0 : 0.1 * (r + c + 1);
      }
  }
  for (int k = 0; k < 3; ++k) EXPECT_EQ(enabled(doc, kWaveCxc3D[k]), k < 2) << kWaveCxc3D[k];
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(kWaveCxc3D[k]);
    ASSERT_TRUE(run(doc, kWaveCxc3D[k]));
    CDlgMEGWaveCxcCntmap* window = face->megWindow(k);
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->IsWindowVisible());
    EXPECT_EQ(window->m_view.cohClass, k);
    EXPECT_EQ(window->m_view.m_pArrayMEData, doc->getDatasetList());
    EXPECT_EQ(window->m_view.m_cbfNotify, doc->m_cbSetCurrentChannels);
    // The classes with data fit the view to their largest value (0.4) and list the channels.
    const bool held = k < 2;
    EXPECT_EQ(testsupport::rowsOf(*window, CDlgWaveCxcCntmap::IDC_SEEDS), held ? 3 : 0);
    EXPECT_DOUBLE_EQ(window->m_view.highLimit, held ? 0.4 : 1.0);
    EXPECT_EQ(testsupport::textOf(*window, CDlgWaveCxcCntmap::IDC_TIME_SLICES), CString(held ? "TC Coh:4" : ""));
    for (int other = 0; other < k; ++other) EXPECT_NE(face->megWindow(other), window);
  }
  // Shown again, the window is the same one.
  CDlgMEGWaveCxcCntmap* active = face->megWindow(0);
  active->ShowWindow(SW_HIDE);
  ASSERT_TRUE(run(doc, 271));
  EXPECT_EQ(face->megWindow(0), active);
  EXPECT_TRUE(active->IsWindowVisible());
  EXPECT_TRUE(boxes.texts().empty());
}

}  // namespace

namespace {

TEST_F(CoherenceCommandTest, SpectralCxcWindowsOpenForTheClassesTheTrialHolds) {
  CSoravexDocqv* doc = activeDoc();
  ASSERT_TRUE(doc);
  for (const auto& cls : kSpectralCxcShows)
    for (UINT id : cls) EXPECT_FALSE(enabled(doc, id)) << id;
  doc->addNewDataset(dataset(true));
  CMDTrialqv* trial = doc->getCurrentData()->getCurrentTrialPt();
  ASSERT_TRUE(trial);
  CMEGSpctmCCDataFaceqv* cxc = trial->getTrlSpctmCCDataFace(1);
  ASSERT_TRUE(cxc);
  ASSERT_TRUE(cxc->getCCSpctmTrlData4Class(true, 1));
  for (int k = 0; k < 3; ++k)
    for (UINT id : kSpectralCxcShows[k]) EXPECT_EQ(enabled(doc, id), k == 1) << id;
  CMEGSpctmShow2DCCFaceqv* show = doc->getSpctmShow2DCCFace();
  ASSERT_TRUE(run(doc, 315));
  EXPECT_EQ(show->classWnds[0].dlgTopoPatch, nullptr);
  ASSERT_TRUE(run(doc, 317));
  EXPECT_TRUE(show->classWnds[1].dlgTopoPatch);
  ASSERT_TRUE(run(doc, 318));
  EXPECT_TRUE(show->classWnds[1].dlgOneChnl);
  ASSERT_TRUE(run(doc, 388));
  EXPECT_TRUE(show->classWnds[1].dlgLinkMap);
  ASSERT_TRUE(run(doc, 32987));
  EXPECT_TRUE(show->classWnds[1].dlgCntFieldLine);
}

TEST_F(CoherenceCommandTest, SpectralCxc3DWindowsOpenOnTheDocumentsDatasetsWithACurrentDataset) {
  CSoravexDocqv* doc = activeDoc();
  ASSERT_TRUE(doc);
  // Without a current dataset nothing is made.
  for (UINT id : {323u, 354u, 32961u}) EXPECT_TRUE(run(doc, id)) << id;
  EXPECT_EQ(doc->spctmShow3DcxcFace(), nullptr);

  doc->addNewDataset(dataset(true));
  CMDTrialqv* trial = doc->getCurrentData()->getCurrentTrialPt();
  ASSERT_TRUE(trial);
  CMEGSpctmCCDataFaceqv* cxc = trial->getTrlSpctmCCDataFace(1);
  for (int k = 0; k < 3; ++k) {
    CSpctmTrlCCDataqv* data = cxc->getCCSpctmTrlData4Class(true, k);
    ASSERT_TRUE(data);
    ASSERT_EQ(data->checkInitSpctmCCData(3, 3, 4, 3, true, true, true, nullptr, nullptr), 1);
  }
  // TopoPatch (323, 347, 348) and TopoLink (32961 .. 32963) windows by time window.
  const struct {
    UINT id;
    int window;
    bool patch;
  } maps[] = {{323, 0, true},     {347, 1, true},     {348, 2, true},
              {32961, 0, false}, {32962, 1, false}, {32963, 2, false}};
  for (const auto& m : maps) {
    ASSERT_TRUE(run(doc, m.id)) << m.id;
    CMEGSpctmShow3DcxcFaceqv* face = doc->spctmShow3DcxcFace();
    ASSERT_TRUE(face);
    CDialog* window = nullptr;
    CStatTopoMapSpctmCxC3Dqv* control = nullptr;
    if (m.patch) {
      window = face->getTopoPatchWnd(m.window);
      control = window ? &face->getTopoPatchWnd(m.window)->m_ctrl3D : nullptr;
    } else {
      window = face->getTopoLinkWnd(m.window);
      control = window ? &face->getTopoLinkWnd(m.window)->m_ctrl3D : nullptr;
    }
    ASSERT_TRUE(window) << m.id;
    EXPECT_TRUE(window->IsWindowVisible()) << m.id;
    EXPECT_EQ(control->timeWindow, m.window) << m.id;
    EXPECT_EQ(control->m_pArrayMEData, doc->getDatasetList()) << m.id;
    EXPECT_EQ(control->m_cbfNotify, doc->m_cbSetCurrentChannels) << m.id;
    EXPECT_EQ(control->renderer, face->getRenderer()) << m.id;
  }
  EXPECT_EQ(doc->spctmShow3DcxcFace()->getRenderer()->m_pList, doc->getDatasetList());
  // The one-channel windows by time window, on the same facade.
  const UINT oneChannel[] = {354, 355, 356};
  for (int k = 0; k < 3; ++k) {
    ASSERT_TRUE(run(doc, oneChannel[k])) << oneChannel[k];
    CDlgRnd3DSpctmCxCOneChnl* one = doc->spctmShow3DcxcFace()->getOneChnlWnd(k);
    ASSERT_TRUE(one) << oneChannel[k];
    EXPECT_TRUE(one->IsWindowVisible());
    EXPECT_EQ(one->timeWindow, k);
    EXPECT_EQ(one->m_pList, doc->getDatasetList());
    EXPECT_EQ(one->control().m_cbfNotify, doc->m_cbSetCurrentChannels);
  }
}

TEST_F(CoherenceCommandTest, SpectralCxcManagerOpensOnTheTrialsFacade) {
  CSoravexDocqv* doc = activeDoc();
  ASSERT_TRUE(doc);
  EXPECT_FALSE(enabled(doc, 282));
  doc->addNewDataset(dataset(true));
  CMDTrialqv* trial = doc->getCurrentData()->getCurrentTrialPt();
  ASSERT_TRUE(trial);
  // A trial without the facade: off, and asking for it does not make one.
  EXPECT_FALSE(enabled(doc, 282));
  EXPECT_EQ(trial->getTrlSpctmCCDataFace(0), nullptr);
  CMEGSpctmCCDataFaceqv* face = trial->getTrlSpctmCCDataFace(1);
  ASSERT_TRUE(face);
  EXPECT_TRUE(enabled(doc, 282));
  // While a worker holds the dataset the manager is not opened.
  doc->getCurrentData()->setProcessing(1);
  ASSERT_TRUE(run(doc, 282));
  EXPECT_EQ(boxes.last(), CString("MEG data processing in progress..."));
  EXPECT_EQ(face->managerDlg, nullptr);
  doc->getCurrentData()->setProcessing(0);

  CSpctmTrlCCDataqv* active = face->getCCSpctmTrlData4Class(true, 0);
  ASSERT_TRUE(active);
  ASSERT_EQ(active->checkInitSpctmCCData(3, 3, 2, 2, true, 0, 0, nullptr, nullptr), 1);
  face->currentClass = 0;
  ASSERT_TRUE(run(doc, 282));
  CDlgSpctmCCDataManager* dlg = face->managerDlg;
  ASSERT_TRUE(dlg);
  EXPECT_TRUE(dlg->IsWindowVisible());
  ASSERT_NE(AfxGetMainWnd(), nullptr);
  EXPECT_EQ(dlg->GetParent(), AfxGetMainWnd());  // the main window is its parent
  EXPECT_EQ(testsupport::rowsOf(*dlg, CDlgSpctmCCDataManager::IDC_CLASSES), 1);
  EXPECT_EQ(testsupport::rowsOf(*dlg, CDlgSpctmCCDataManager::IDC_RECORDS), 3);
  dlg->ShowWindow(SW_HIDE);
  ASSERT_TRUE(run(doc, 282));
  EXPECT_EQ(face->managerDlg, dlg);
  EXPECT_TRUE(dlg->IsWindowVisible());
  // A run started while the window is open: its commands leave the datasets alone.
  doc->getCurrentData()->setProcessing(1);
  testsupport::clickButton(*dlg, CDlgSpctmCCDataManager::IDC_DELETE);
  EXPECT_EQ(boxes.last(), CString("MEG data processing in progress..."));
  EXPECT_EQ(face->trialData[0], active);
  doc->getCurrentData()->setProcessing(0);
  testsupport::clickButton(*dlg, CDlgSpctmCCDataManager::IDC_DELETE);
  EXPECT_EQ(face->trialData[0], nullptr);
}

}  // namespace

namespace {

TEST_F(CoherenceCommandTest, TheWaveCxcManagerOpensOnAnyTrialAndMakesItsFacade) {
  CSoravexDocqv* doc = activeDoc();
  ASSERT_TRUE(doc);
  EXPECT_FALSE(enabled(doc, 281));
  doc->addNewDataset(dataset(false));
  CMDTrialqv* trial = doc->getCurrentData()->getCurrentTrialPt();
  ASSERT_TRUE(trial);
  EXPECT_EQ(trial->getCoherenceFaceqvTime(false), nullptr);
  EXPECT_TRUE(enabled(doc, 281));
  ASSERT_TRUE(run(doc, 281));
  CSnsCohFaceqv* face = trial->getCoherenceFaceqvTime(false);
  ASSERT_TRUE(face);
  EXPECT_FALSE(face->busy());
  doc->getCurrentData()->setProcessing(1);
  EXPECT_TRUE(face->busy());
  doc->getCurrentData()->setProcessing(0);
}

}  // namespace
