// The view's display commands and the spectrum commands, driven through the menus offscreen:
// which items are enabled with and without data, and that each opens its library's window on
// the active document's datasets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "afx/ProfileSettings.h"
#include "afxui/DocTemplate.h"
#include "afxui/FrameInput.h"
#include "afxui/Ui.h"
#include "analysis/time_frequency/DlgCWTsettings.h"
#include "analysis/time_frequency/DlgFourierTransform.h"
#include "analysis/time_frequency/DlgGaborSettings.h"
#include "app/MainFrm.h"
#include "display/multi_freq/DlgMultiFreqDataViewer.h"
#include "app/SoravexApp.h"
#include "app/SoravexDoc.h"
#include "app/SoravexView.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/contourmap/DlgContourMap.h"
#include "display/spectrum/DlgSpctm1C.h"
#include "display/spectrum/DlgSpctmMap.h"
#include "display/spectrum/DlgSpctmShowStdSet.h"
#include "display/wave2d/DlgGroupSelection.h"
#include "display/wave2d/DlgMegShowParameters.h"
#include "display/wave2d/DlgTopographicWave.h"
#include "app/tests/ProgramFixture.h"
#include "testsupport/TestSupport.h"

namespace {

// A dataset of one trial with `channels` MEG channels of 20 samples; channel c holds spectra of
// each class asked for on a 20 x 5 grid, parts c + 1, (c + 1) / 2, c + 1 and 0, whose
// window, band and rate the trial's spectra give.
CMEGDataqv* spectrumDataset(int channels, const std::vector<int>& classes) {
  CMEGDataqv* data = programtest::spectrumDataset(channels, classes);
  CMDTrialqv* t = data->getMDTrial(0);
  const INT64 nt = 20, nf = 5;
  for (int c = 0; c < channels; ++c)
    for (int cls : classes) {
      CSpctmChnlqv* s = t->getChannel(c)->getSpctmChnl(false, cls);
      for (INT64 k = 0; k < nt * nf; ++k) {
        s->m_pSpctm[1][k] = (c + 1.0) / 2;
        s->m_pSpctm[3][k] = 0;
      }
    }
  for (int cls : classes) {
    CSpctmTrialqv* s = t->getSpctmTrial(false, cls);
    s->m_winEnd = nt - 1;
    s->m_winLength = nt;
    s->m_freqLow = 1;
    s->m_freqHigh = static_cast<double>(nf);
    s->m_freqStep = 1;
    s->m_sampleRate = 1000;
  }
  return data;
}

class CommandTest : public programtest::ProgramFixture {
 protected:
  // The state of a command in the menu bar's popup `menu`, as the update handlers leave it.
  bool enabledIn(int menu, UINT id) {
    for (const auto& e : afxui::input::openMenu(main(), menu))
      if (e.id == id) return e.enabled;
    ADD_FAILURE() << "no item " << id << " in menu " << menu;
    return false;
  }
  CSoravexDocqv* openRecording() {
    return openTestFile("neuroscan/scan41_short.cnt", "scan" + std::to_string(++opened) + ".meg");
  }

  int opened = 0;
};

// The popups of the document menu bar: File, View, Display, Spectrum, Help.
constexpr int kDisplay = 2;
constexpr int kSpectrum = 3;

struct State {
  int menu;
  UINT id;
  bool enabled;
};

TEST_F(CommandTest, WithoutADatasetOnlyTheCommandsThatAskNothingAreOn) {
  CSoravexDocqv* doc = activeDoc();
  ASSERT_TRUE(doc);
  const State states[] = {// Display: the maps and the fit are always on and do nothing without a dataset.
                          {kDisplay, 138, true},
                          {kDisplay, 152, true},
                          {kDisplay, 33005, true},
                          {kDisplay, 32977, true},
                          {kDisplay, 33004, true},
                          // Spectrum: the wavelet analysis is always on; Gabor needs a trial; windows need spectra.
                          {kSpectrum, 147, true},
                          {kSpectrum, 330, false},
                          {kSpectrum, 208, false},
                          {kSpectrum, 217, false},
                          {kSpectrum, 292, false},
                          {kSpectrum, 293, false},
                          {kSpectrum, 295, false},
                          {kSpectrum, 296, false},
                          {kSpectrum, 218, false},
                          // The 3D windows and the processing commands need spectra.
                          {kSpectrum, 332, false},
                          {kSpectrum, 337, false},
                          {kSpectrum, 196, false},
                          {kSpectrum, 350, false},
                          {kSpectrum, 351, false}};
  for (const State& s : states) EXPECT_EQ(enabledIn(s.menu, s.id), s.enabled) << s.id;
  for (UINT id : {33116u, 32979u, 33051u, 33117u}) EXPECT_FALSE(afxui::input::chooseMenuCommand(main(), id)) << id;
  // The always-on items open nothing without data.
  for (UINT id : {138u, 152u, 33005u, 32977u, 33004u, 147u, 329u, 33049u}) afxui::input::chooseMenuCommand(main(), id);
  CMEGShow2DFaceqv* show = doc->getShow2DFace();
  EXPECT_EQ(show->contourMapDlgMeg, nullptr);
  EXPECT_EQ(show->contourMapDlgEeg, nullptr);
  EXPECT_EQ(show->topoWaveDlgMeg, nullptr);
  EXPECT_EQ(show->topoWaveDlgEeg, nullptr);
  EXPECT_EQ(doc->getTimeFreqFace()->dlgCwt, nullptr);
  EXPECT_TRUE(boxes.texts().empty());
}

TEST_F(CommandTest, DisplayAndAnalysisWindowsOpenOnTheActiveDocumentsDatasets) {
  if (testsupport::testDataDir().empty()) GTEST_SKIP() << "SORAVEX_TESTDATA is not set";
  CSoravexDocqv* first = openRecording();
  CSoravexDocqv* doc = openRecording();
  ASSERT_TRUE(first && doc && first != doc);
  ASSERT_EQ(activeDoc(), doc);
  CArrayMEDataSetqv* list = doc->getDatasetList();
  ASSERT_TRUE(list && doc->getCurrentData());
  for (const State& s : {State{kDisplay, 130, true}, State{kDisplay, 135, true}, State{kSpectrum, 330, true},
                         State{kSpectrum, 147, true}, State{kSpectrum, 208, false}, State{kSpectrum, 292, false},
                         State{kSpectrum, 295, false}})
    EXPECT_EQ(enabledIn(s.menu, s.id), s.enabled) << s.id;

  CMEGShow2DFaceqv* show = doc->getShow2DFace();
  ASSERT_TRUE(afxui::input::chooseMenuCommand(main(), 130));
  ASSERT_TRUE(show->displaySetDlg);
  EXPECT_TRUE(show->displaySetDlg->IsWindowVisible());
  EXPECT_EQ(show->displaySetDlg->dataSets, list);
  ASSERT_TRUE(afxui::input::chooseMenuCommand(main(), 135));
  ASSERT_TRUE(show->groupSelectDlg);
  EXPECT_TRUE(show->groupSelectDlg->IsWindowVisible());
  EXPECT_EQ(show->groupSelectDlg->dataSets, list);
  ASSERT_TRUE(afxui::input::chooseMenuCommand(main(), 152));
  ASSERT_TRUE(show->contourMapDlgMeg);
  EXPECT_TRUE(show->contourMapDlgMeg->IsWindowVisible());
  EXPECT_EQ(show->contourMapDlgMeg->map.dataSets, list);
  ASSERT_TRUE(afxui::input::chooseMenuCommand(main(), 33005));
  ASSERT_TRUE(show->contourMapDlgEeg);
  EXPECT_EQ(show->contourMapDlgEeg->map.dataSets, list);
  ASSERT_TRUE(afxui::input::chooseMenuCommand(main(), 32977));
  ASSERT_TRUE(show->topoWaveDlgMeg);
  EXPECT_TRUE(show->topoWaveDlgMeg->IsWindowVisible());
  EXPECT_EQ(show->topoWaveDlgMeg->map().megData(), doc->getCurrentData());
  ASSERT_TRUE(afxui::input::chooseMenuCommand(main(), 33004));
  ASSERT_TRUE(show->topoWaveDlgEeg);
  EXPECT_EQ(show->topoWaveDlgEeg->map().megData(), doc->getCurrentData());

  CMEGTimeFreqAnalyzFaceqv* tf = doc->getTimeFreqFace();
  ASSERT_TRUE(afxui::input::chooseMenuCommand(main(), 147));
  ASSERT_TRUE(tf->dlgCwt);
  EXPECT_TRUE(tf->dlgCwt->IsWindowVisible());
  EXPECT_EQ(tf->dlgCwt->datasetList, list);
  EXPECT_EQ(tf->dlgCwt->dataset, doc->getCurrentData());
  ASSERT_TRUE(afxui::input::chooseMenuCommand(main(), 330));
  ASSERT_TRUE(tf->dlgGbt);
  EXPECT_EQ(tf->dlgGbt->datasetList, list);
  ASSERT_TRUE(afxui::input::chooseMenuCommand(main(), 33116));
  ASSERT_TRUE(tf->dlgFt);
  EXPECT_TRUE(tf->dlgFt->IsWindowVisible());
  EXPECT_EQ(tf->dlgFt->datasetList, list);

  // "Show Whole Trial" scales the time axis so that the whole trial fills a column's wave area
  // (the view's width in one column, less the name and value bars and the row bar's strip).
  CMEGDrawqv* drawer = show->getMegDrawqv();
  drawer->timeScale = 5.0f;
  ASSERT_TRUE(afxui::input::chooseMenuCommand(main(), 138));
  const CRect client = activeView()->drawingRect();
  const int columns = drawer->displayColumns;
  const double wave = client.Width() / columns - drawer->nameBarWidth - drawer->columnGap - drawer->valueBarWidth;
  EXPECT_NEAR(drawer->timeScale * doc->getCurrentData()->getTotalSample(), wave, 1.0);

  // The other document's facades were not touched.
  EXPECT_EQ(first->getShow2DFace()->contourMapDlgMeg, nullptr);
  EXPECT_EQ(first->getShow2DFace()->displaySetDlg, nullptr);
  EXPECT_EQ(first->getTimeFreqFace()->dlgCwt, nullptr);
  EXPECT_EQ(first->getTimeFreqFace()->dlgFt, nullptr);
}

TEST_F(CommandTest, SpectrumWindowsFollowTheClassesTheTrialHolds) {
  CSoravexDocqv* doc = activeDoc();
  ASSERT_TRUE(doc);
  // Control spectra only: the control items are on, the active and difference items off.
  doc->addNewDataset(spectrumDataset(3, {1}));
  const State states[] = {{kSpectrum, 292, true},  {kSpectrum, 293, true},  {kSpectrum, 208, false},
                          {kSpectrum, 217, false}, {kSpectrum, 295, false}, {kSpectrum, 296, false},
                          {kSpectrum, 218, false}};
  for (const State& s : states) EXPECT_EQ(enabledIn(s.menu, s.id), s.enabled) << s.id;
  EXPECT_FALSE(afxui::input::chooseMenuCommand(main(), 32979));
  EXPECT_FALSE(afxui::input::chooseMenuCommand(main(), 32981));

  CMEGSpctmShow2DFaceqv* spectra = doc->getSpctmShow2DFace();
  ASSERT_TRUE(afxui::input::chooseMenuCommand(main(), 293));
  ASSERT_TRUE(spectra->m_dlgOneChnlCtl);
  EXPECT_TRUE(spectra->m_dlgOneChnlCtl->IsWindowVisible());
  EXPECT_EQ(spectra->m_dlgOneChnlCtl->m_dataSets, doc->getDatasetList());
  EXPECT_EQ(spectra->m_spctmCallback, &CSoravexDoc03Spectrum::cbNone);
  EXPECT_TRUE(boxes.texts().empty());

  // The control topography shows the range before it asks; Yes hands the range on.
  boxes.answer(IDOK);
  boxes.answer(IDYES);
  ASSERT_TRUE(afxui::input::chooseMenuCommand(main(), 292));
  ASSERT_EQ(boxes.count(), 2u);
  EXPECT_EQ(boxes.texts()[0], CString("Spectrum min:1.0000, max:3.0000"));
  EXPECT_EQ(boxes.texts()[1], CString("Would you  like to autofit data range?"));
  ASSERT_TRUE(spectra->m_dlgMegCntMapCtl);
  EXPECT_TRUE(spectra->m_dlgMegCntMapCtl->IsWindowVisible());
  EXPECT_EQ(spectra->m_dlgMegCntMapCtl->m_dataSets, doc->getDatasetList());
  // The standard settings have no menu item; the command opens them on the same list.
  ASSERT_TRUE(command(146));
  ASSERT_TRUE(spectra->m_dlgMegStdSet);
  EXPECT_TRUE(spectra->m_dlgMegStdSet->IsWindowVisible());
  EXPECT_EQ(spectra->m_dlgMegStdSet->m_dataSets, doc->getDatasetList());
  ASSERT_TRUE(afxui::input::chooseMenuCommand(main(), 32980));
  ASSERT_TRUE(spectra->m_dlgMegFieldLineCtl);
  EXPECT_EQ(spectra->m_dlgMegFieldLineCtl->m_dataSets, doc->getDatasetList());
}

TEST_F(CommandTest, ActiveTopographyAsksFirstAndTheTrialCheckReportsTheRange) {
  CSoravexDocqv* doc = activeDoc();
  ASSERT_TRUE(doc);
  doc->addNewDataset(spectrumDataset(3, {0}));
  ASSERT_TRUE(enabledIn(kSpectrum, 208));
  CMEGSpctmShow2DFaceqv* spectra = doc->getSpctmShow2DFace();
  // The multiple-channel spectrogram commands prepare the display for their own class only and
  // open no window.
  command(294);
  EXPECT_EQ(spectra->m_spctmCallback, nullptr);
  boxes.answer(IDYES);
  boxes.answer(IDOK);
  ASSERT_TRUE(command(145));
  EXPECT_EQ(boxes.texts(), (std::vector<CString>{CString("Would you  like to autofit data range?"),
                                                 CString("Spectrum min:1.0000, max:3.0000")}));
  EXPECT_EQ(spectra->m_spctmCallback, &CSoravexDoc03Spectrum::cbNone);
  EXPECT_EQ(spectra->m_dlgOneChnlAct, nullptr);
  EXPECT_EQ(spectra->m_dlgMegCntMapAct, nullptr);
  boxes.clear();
  // No: nothing read, nothing shown but the question; the window opens anyway.
  boxes.answer(IDNO);
  ASSERT_TRUE(afxui::input::chooseMenuCommand(main(), 208));
  EXPECT_EQ(boxes.texts(), (std::vector<CString>{CString("Would you  like to autofit data range?")}));
  ASSERT_TRUE(doc->getSpctmShow2DFace()->m_dlgMegCntMapAct);
  EXPECT_TRUE(doc->getSpctmShow2DFace()->m_dlgMegCntMapAct->IsWindowVisible());
  boxes.clear();
  ASSERT_TRUE(afxui::input::chooseMenuCommand(main(), 218));
  EXPECT_EQ(boxes.texts(),
            (std::vector<CString>{CString("3 channels have spectrum(min:1.0000 max:3.0000 mean:2.0000")}));
}

TEST_F(CommandTest, SpectrumCommandsRefuseWhileADatasetIsProcessing) {
  CSoravexDocqv* doc = activeDoc();
  ASSERT_TRUE(doc);
  CMEGDataqv* data = spectrumDataset(2, {0});
  doc->addNewDataset(data);
  data->setProcessing(1);
  for (UINT id : {217u, 208u, 218u, 147u, 33116u, 146u}) {
    boxes.clear();
    command(id);
    EXPECT_EQ(boxes.texts(), (std::vector<CString>{CString("MEG data processing in progress...")})) << id;
  }
  CMEGSpctmShow2DFaceqv* spectra = doc->getSpctmShow2DFace();
  EXPECT_EQ(spectra->m_dlgOneChnlAct, nullptr);
  EXPECT_EQ(spectra->m_dlgMegCntMapAct, nullptr);
  EXPECT_EQ(spectra->m_dlgMegStdSet, nullptr);
  EXPECT_EQ(doc->getTimeFreqFace()->dlgCwt, nullptr);
  EXPECT_EQ(doc->getTimeFreqFace()->dlgFt, nullptr);
  // Once the worker is done the same command opens its window.
  data->setProcessing(0);
  boxes.clear();
  ASSERT_TRUE(afxui::input::chooseMenuCommand(main(), 217));
  ASSERT_TRUE(spectra->m_dlgOneChnlAct);
  EXPECT_TRUE(spectra->m_dlgOneChnlAct->IsWindowVisible());
}

}  // namespace

namespace {

// The view's commands are reached from the document's menu bar: each item below is found in its
// popup, and on for a loaded recording ("Launche Acq" too, which has no action); items without a
// handler are greyed.
TEST_F(CommandTest, TheViewsCommandsStandInTheMenuBarOfALoadedDocument) {
  if (testsupport::testDataDir().empty()) GTEST_SKIP() << "SORAVEX_TESTDATA is not set";
  ASSERT_TRUE(openRecording());
  struct Item {
    const char* menu;
    UINT id;
    bool enabled;
  } items[] = {{"&Edit", 287, true},       {"&Edit", 305, true},       {"&Edit", 307, true},
               {"&Edit", 379, true},       {"F&ilter", 283, true},     {"F&ilter", 299, true},
               {"Group", 32976, true},     {"Group", 33077, true},     {"&Tool", 193, true},
               {"&Tool", 32969, true},     {"&Tool", 33126, true},     {"Analysis", 33063, true},
               {"Analysis", 33066, true},  {"Analysis", 33068, false}, {"AI", 33041, true},     {"AI", 33045, false},
               {"&Display", 291, true}};
  const afxui::MenuTemplate* menu = afxui::findMenuTemplate(IDR_SORAVEXTYPE);
  ASSERT_TRUE(menu);
  const auto& bar = menu->items;
  for (const Item& it : items) {
    int index = -1;
    for (size_t k = 0; k < bar.size(); ++k)
      if (std::string(bar[k].text) == it.menu) index = static_cast<int>(k);
    ASSERT_GE(index, 0) << it.menu;
    EXPECT_EQ(enabledIn(index, it.id), it.enabled) << it.menu << " " << it.id;
  }
}

}  // namespace

namespace {

// The frame's frequency viewer shows the active document's datasets and lets go of them when
// that document closes.
TEST_F(CommandTest, TheFramesFrequencyViewerForgetsTheDatasetsOfAClosedDocument) {
  if (testsupport::testDataDir().empty()) GTEST_SKIP() << "SORAVEX_TESTDATA is not set";
  CSoravexDocqv* doc = openRecording();
  ASSERT_TRUE(doc && doc->getDatasetList());
  ASSERT_TRUE(afxui::input::chooseMenuCommand(main(), 33120));
  CDlgMultiFreqDataViewer* viewer = main().m_multiFreqShow.multiFreqViewer;
  ASSERT_TRUE(viewer);
  EXPECT_EQ(viewer->waveDisplay.drawer.datasets, doc->getDatasetList());
  EXPECT_TRUE(viewer->IsWindowVisible());
  doc->OnCloseDocument();
  afxui::processEvents();
  EXPECT_EQ(viewer->waveDisplay.drawer.datasets, nullptr);
  EXPECT_FALSE(viewer->IsWindowVisible());
  ASSERT_TRUE(afxui::input::chooseMenuCommand(main(), 367));
  EXPECT_TRUE(main().m_multiWaveShow.viewer);
}

}  // namespace

namespace {

// The FTP window starts in the folder of the first recent file, or in "C:\" (which the window
// replaces by a folder that exists) when there is none.
TEST_F(CommandTest, TheFtpWindowStartsInTheFolderOfTheFirstRecentFile) {
  ASSERT_TRUE(app->m_pRecentFileList);
  while (app->m_pRecentFileList->GetCount() > 0) app->m_pRecentFileList->Remove(0);
  EXPECT_EQ(app->ftpStartFolder(), CString(u"C:\\"));
  app->m_pRecentFileList->Add(CString(tmp.file("older/exam.meg")));
  app->m_pRecentFileList->Add(CString(tmp.file("newer/run.meg")));
  EXPECT_EQ(app->ftpStartFolder(), CString(tmp.file("newer")));
  EXPECT_TRUE(enabledIn(0, 182));
}

}  // namespace
