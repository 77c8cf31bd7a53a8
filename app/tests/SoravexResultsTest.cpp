// Every computed result ends in a window that shows it, driven through the program's commands
// offscreen: the spectra of a Fourier analysis in the frequency results viewer, the waveforms of
// an averaged document, the ICA components over the whole trial, the measurement results, the
// waveforms of a print preview and of a printed page, and the channel Good Channel takes out.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <complex>
#include <string>
#include <vector>

#include "afx/ProfileSettings.h"
#include "afxui/CmdUI.h"
#include "afxui/DC.h"
#include "afxui/Gdi.h"
#include "afxui/Ui.h"
#include "analysis/data_process/DlgAverager.h"
#include "analysis/data_process/MEGDataProcFace.h"
#include "analysis/data_process/tests/ProcessFixtures.h"
#include "analysis/ica_process/DlgIcaSettings.h"
#include "analysis/ica_process/FaceIcaProcess.h"
#include "analysis/ica_process_bin/DlgIcaBinSettings.h"
#include "analysis/ica_process_bin/FaceIcaBin.h"
#include "analysis/ica_process_bin/MeIcaBin.h"
#include "analysis/time_frequency/DlgFourierTransform.h"
#include "analysis/time_frequency/MEGFourierTransform.h"
#include "analysis/time_frequency/MEGTimeFreqAnalyzFace.h"
#include "analysis/wave_result/ChnlWaveAnalyzedResult.h"
#include "analysis/wave_result/WaveAnalyzDataxFrq.h"
#include "analysis/wave_result/ica_show/DrawIcaWave.h"
#include "analysis/wave_result/ica_show/FaceShowIca2D.h"
#include "analysis/wave_result/show/FaceShowCommonWaveAnalyzeResult.h"
#include "afxui/RichEdit.h"
#include "app/DlgMEGDataImporter.h"
#include "app/MainFrm.h"
#include "app/SoravexApp.h"
#include "app/SoravexDoc.h"
#include "app/SoravexView.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "outside/me_ica_data/FaceIca.h"
#include "outside/me_ica_data/TrialIcaData.h"
#include "testsupport/PrintSupport.h"
#include "app/tests/ProgramFixture.h"
#include "testsupport/TestSupport.h"

namespace {


// Pixels of the bitmap's rectangle that are neither white nor the dialog grey: what was drawn.
int drawnPixels(CBitmap& image, const CRect& r) {
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) {
      const COLORREF c = image.pixel(x, y);
      if (GetRValue(c) < 128 && GetGValue(c) < 128 && GetBValue(c) < 128) ++n;
    }
  return n;
}

// The smallest rectangle that holds every pixel darker than light grey in the w x h picture.
CRect inkedBox(CBitmap& image, int w, int h) {
  CRect box(w, h, -1, -1);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const COLORREF c = image.pixel(x, y);
      if (std::min({GetRValue(c), GetGValue(c), GetBValue(c)}) >= 200) continue;
      box.left = std::min<LONG>(box.left, x);
      box.top = std::min<LONG>(box.top, y);
      box.right = std::max<LONG>(box.right, x + 1);
      box.bottom = std::max<LONG>(box.bottom, y + 1);
    }
  return box;
}

class ResultsTest : public programtest::ProgramFixture {
 protected:
  // A shared recording opened as the user opens it; null when it cannot be.
  CSoravexDocqv* openRecording(const std::string& relative) {
    return openTestFile(relative, "doc" + std::to_string(++opened) + ".meg");
  }

  int opened = 0;
};

// Analysis > Fourier Transform on the CTF recording: the run names its method, "Show Frequency
// Data" is then on, and its viewer draws each channel's amplitude spectrum, whose bins are the
// transform of the analysed window (checked against a direct sum).
TEST_F(ResultsTest, AFourierAnalysisIsShownByShowFrequencyData) {
  if (testsupport::testDataDir().empty()) GTEST_SKIP() << "SORAVEX_TESTDATA is not set";
  CSoravexDocqv* doc = openRecording("ctf/somMDYO-18av.ds");
  ASSERT_TRUE(doc && doc->getCurrentData());
  EXPECT_FALSE(enabled(33068));
  ASSERT_TRUE(command(33063));
  CDlgFourierTransform* dlg = doc->getTimeFreqFace()->dlgFt;
  ASSERT_TRUE(dlg && dlg->IsWindowVisible());
  testsupport::clickButton(*dlg, CDlgFourierTransform::IDC_START);
  ASSERT_TRUE(testsupport::pumpUntil([&] { return !dlg->isRunning(); }, 60000));
  CMDTrialqv* trial = doc->getCurrentData()->getCurrentTrialPt();
  ASSERT_TRUE(trial);
  CString caption;
  dlg->GetWindowText(caption);
  EXPECT_EQ(caption, CString("Current ") + trial->getTrialName() + CString(" has been analyzed with FFT  successfully!"));

  ASSERT_TRUE(enabled(33068));
  ASSERT_TRUE(command(33068));
  CDlgWaveAnalyzResultViewer* viewer = doc->getWaveResultShowFace()->getViewer();
  ASSERT_TRUE(viewer && viewer->IsWindowVisible());
  CBitmap shot;
  ASSERT_TRUE(afxui::renderWindow(&viewer->view, shot));
  CRect client;
  viewer->view.GetClientRect(&client);
  // Below the line a status text would take.
  EXPECT_GT(drawnPixels(shot, CRect(0, 20, client.right, client.bottom)), 5000);

  // The spectrum of a MEG channel: the Standard FFT of the zero-padded window, divided by N.
  const CMEGFourierTransformqv* analyser = dlg->analyser;
  const INT64 a = analyser->activeStart, b = analyser->activeEnd;
  INT64 n = 1;
  while (n < b - a + 1) n *= 2;
  int checked = 0;
  for (int c = 0; c < trial->getTotalChannel() && checked < 3; ++c) {
    CMDChannelqv* ch = trial->getChannel(c);
    CChnlWaveAnalyzedResultqv* results = ch ? ch->getWaveAnalyzeResultA(0) : nullptr;
    const CWaveAnalyzDataxFrqqv* w = results ? results->getFrqAnalyData(0) : nullptr;
    if (!w) continue;
    ASSERT_EQ(w->sampleCount, n / 2 + 1);
    const double* x = ch->getDataWave();
    double peak = 0;
    for (INT64 k = 0; k <= n / 2; ++k) peak = std::max(peak, w->amplitude[k]);
    for (INT64 k : {INT64(1), INT64(7), n / 4}) {
      std::complex<long double> sum = 0;
      for (INT64 j = a; j <= b; ++j)
        sum += static_cast<long double>(x[j]) *
               std::polar(1.0L, -2.0L * 3.14159265358979323846L * static_cast<long double>((j - a) * k) / n);
      EXPECT_NEAR(w->amplitude[k], static_cast<double>(std::abs(sum) / n), 1e-9 * peak) << c << " bin " << k;
    }
    ++checked;
  }
  EXPECT_EQ(checked, 3);
}

// The spectra stay viewable with their trial: after a Fourier analysis of trial 0, opening
// trial 1 and trial 0 again keeps "Show Frequency Data" on, and the viewer draws them.
TEST_F(ResultsTest, FrequencyResultsStayViewableWhenTheirTrialIsOpenedAgain) {
  CSoravexDocqv* doc = activeDoc();
  ASSERT_TRUE(doc);
  const proctest::Wave wave = [](int t, int c, INT64 i) {
    return 100.0 * std::sin(2 * M_PI * (10.0 * (c + 1) + t) * static_cast<double>(i) / 500.0);
  };
  auto made = proctest::makeDataset(2, {proctest::kMeg, proctest::kMeg, proctest::kMeg}, 256, 500.0, 0, wave);
  ASSERT_TRUE(made);
  proctest::giveFiles(*made, tmp.path(), "tones");
  CMEGDataqv* data = made.get();
  doc->addNewDataset(made.release());
  doc->autoFitViews();
  ASSERT_TRUE(command(33063));
  CDlgFourierTransform* dlg = doc->getTimeFreqFace()->dlgFt;
  ASSERT_TRUE(dlg);
  testsupport::clickButton(*dlg, CDlgFourierTransform::IDC_START);
  ASSERT_TRUE(testsupport::pumpUntil([&] { return !dlg->isRunning(); }, 60000));
  ASSERT_TRUE(enabled(33068));
  ASSERT_TRUE(data->openTrial(1));
  EXPECT_FALSE(enabled(33068));
  ASSERT_TRUE(data->openTrial(0));
  ASSERT_TRUE(enabled(33068));
  ASSERT_TRUE(command(33068));
  CDlgWaveAnalyzResultViewer* viewer = doc->getWaveResultShowFace()->getViewer();
  ASSERT_TRUE(viewer && viewer->IsWindowVisible());
  CBitmap shot;
  ASSERT_TRUE(afxui::renderWindow(&viewer->view, shot));
  CRect client;
  viewer->view.GetClientRect(&client);
  EXPECT_GT(drawnPixels(shot, CRect(0, 20, client.right, client.bottom)), 300);
}

// Waveform > Average Trials into a new document: the new document holds the average of the
// trials, its view draws it at once, fitted to the window, without any further event.
TEST_F(ResultsTest, AnAveragedDocumentDrawsTheAverage) {
  CSoravexDocqv* doc = activeDoc();
  ASSERT_TRUE(doc);
  const proctest::Wave wave = [](int t, int c, INT64 i) {
    return 200.0 * std::sin(2 * M_PI * (c + 2) * static_cast<double>(i) / 500.0) + 40.0 * t;
  };
  auto made = proctest::makeDataset(3, {proctest::kMeg, proctest::kMeg, proctest::kMeg, proctest::kMeg}, 500, 500.0,
                                    100, wave);
  ASSERT_TRUE(made);
  proctest::giveFiles(*made, tmp.path(), "waves");
  made->setSessionName(CString("waves"));
  doc->addNewDataset(made.release());
  doc->autoFitViews();
  ASSERT_TRUE(enabled(160));
  ASSERT_TRUE(command(160));
  CDlgAverager* dlg = doc->getDataProcFace()->dlgAverager;
  ASSERT_TRUE(dlg && dlg->IsWindowVisible());
  testsupport::setChecked(*dlg, CDlgAverager::IDC_TO_VIRTUAL, 0);
  files.choose(tmp.file("average.meg"));
  testsupport::clickButton(*dlg, CDlgAverager::IDC_AVERAGE_TRIGGERS);
  ASSERT_TRUE(testsupport::pumpUntil([&] { return activeDoc() != doc; }, 20000));
  CSoravexDocqv* averaged = activeDoc();
  ASSERT_TRUE(averaged && averaged->getCurrentData()) << (boxes.count() ? boxes.last().toUtf8() : std::string());
  CString caption;
  dlg->GetWindowText(caption);
  EXPECT_EQ(caption, CString("New averaged dataset has been created successfully!"));
  CMDTrialqv* trial = averaged->getCurrentData()->getCurrentTrialPt();
  ASSERT_TRUE(trial && trial->getChannel(1));
  EXPECT_NEAR(trial->getChannel(1)->getDataWave()[10], wave(0, 1, 10) + 40.0, 1e-9);

  CSoravexViewqv* view = viewOf(averaged);
  ASSERT_TRUE(view);
  afxui::processEvents();
  EXPECT_GE(view->m_nDrawn, 1);
  CBitmap shot;
  ASSERT_TRUE(afxui::renderWindow(view, shot));
  CRect client;
  view->GetClientRect(&client);
  EXPECT_GT(drawnPixels(shot, CRect(0, 20, client.right, client.bottom)), 500);
  // The whole average fits the window's width.
  CMEGDrawqv* drawer = averaged->getShow2DFace()->getMegDrawqv();
  EXPECT_EQ(drawer->beginSample, 0);
  EXPECT_GE(drawer->endSample, trial->getTotalSample(-1) - 1);
}

// ICA > ICA Std over a whole trial, then ICA > Show ICA Data: the viewer opens on the whole
// trial, every component's last sample on the traces of its column, and draws the components.
TEST_F(ResultsTest, TheIcaViewerOpensOnTheWholeTrial) {
  CSoravexDocqv* doc = activeDoc();
  ASSERT_TRUE(doc);
  // Four MEG channels mixing a sine, a square wave, a saw and noise-like chirps.
  const proctest::Wave wave = [](int, int c, INT64 i) {
    const double t = static_cast<double>(i) / 500.0;
    const double s[4] = {std::sin(2 * M_PI * 7 * t), std::sin(2 * M_PI * 3 * t) > 0 ? 1.0 : -1.0,
                         std::fmod(5 * t, 1.0) - 0.5, std::sin(2 * M_PI * (20 + 15 * t) * t)};
    const double mix[4][4] = {{1, .5, .3, .2}, {.4, 1, .2, .6}, {.3, .2, 1, .5}, {.6, .3, .5, 1}};
    double v = 0;
    for (int k = 0; k < 4; ++k) v += 100 * mix[c][k] * s[k];
    return v;
  };
  auto made = proctest::makeDataset(1, {proctest::kMeg, proctest::kMeg, proctest::kMeg, proctest::kMeg}, 2000, 500.0,
                                    0, wave);
  ASSERT_TRUE(made);
  proctest::giveFiles(*made, tmp.path(), "mix");
  CMEGDataqv* data = made.get();
  doc->addNewDataset(made.release());
  doc->autoFitViews();
  EXPECT_FALSE(enabled(33021));
  ASSERT_TRUE(command(33018));
  CDlgIcaSettings* dlg = doc->getIcaProcessFace()->getDialog();
  ASSERT_TRUE(dlg && dlg->IsWindowVisible());
  testsupport::clickButton(*dlg, CDlgIcaSettingsBase::IDC_SELECT_ALL);
  testsupport::clickButton(*dlg, CDlgIcaSettingsBase::IDC_START);
  ASSERT_TRUE(testsupport::pumpUntil([&] { return !dlg->isRunning(); }, 60000));
  testsupport::pumpUntil([] { return false; }, 50);
  auto* ica = static_cast<CFaceIcaqv*>(data->getCurrentTrialPt()->getFaceIca(0));
  ASSERT_TRUE(ica && ica->getIcaData(-1)) << (boxes.count() ? boxes.last().toUtf8() : std::string());
  const INT64 n = ica->getIcaData(-1)->getTotalSample();
  EXPECT_EQ(n, 2000);

  ASSERT_TRUE(enabled(33021));
  ASSERT_TRUE(command(33021));
  CDlgIcaWaveViewer* viewer = doc->getShowIcaFace()->getViewer();
  CDrawIcaWaveqv* drawer = doc->getShowIcaFace()->getDrawer();
  ASSERT_TRUE(viewer && drawer && viewer->IsWindowVisible());
  CRect client;
  viewer->view.GetClientRect(&client);
  EXPECT_EQ(drawer->beginSample, 0);
  ASSERT_EQ(drawer->displayMode, 1);
  const INT64 trace = client.Width() / drawer->displayColumn - drawer->nameWidth - drawer->columnGap -
                      (drawer->showValues ? drawer->valueWidth : 0);
  const double last = static_cast<double>(n - 1) * drawer->pixelsPerSample;
  EXPECT_LE(last, static_cast<double>(trace));
  EXPECT_GE(last, 0.9 * static_cast<double>(trace));
  CBitmap shot;
  ASSERT_TRUE(afxui::renderWindow(&viewer->view, shot));
  EXPECT_GT(drawnPixels(shot, CRect(0, 20, client.right, client.bottom)), 300);
}

// File > Print Preview and Print of the CTF recording, the whole trial in the window: the page
// shows the window's picture, fitted to the page with its proportions; the window's picture and
// display settings are the same afterwards, and the print goes to a PDF.
// ICA > ICA Pro on the Neuroscan recording: Infomax makes as many components as channels, so
// an ICA number of 10 for its EEG channels is refused before anything runs; the channel count
// itself passes.
TEST_F(ResultsTest, IcaProRefusesAComponentCountOtherThanTheChannels) {
  if (testsupport::testDataDir().empty()) GTEST_SKIP() << "SORAVEX_TESTDATA is not set";
  CSoravexDocqv* doc = openRecording("neuroscan/scan41_short.cnt");
  ASSERT_TRUE(doc && doc->getCurrentData());
  ASSERT_TRUE(command(33057));
  CDlgIcaBinSettings* dlg = doc->getIcaBinFace()->getDialog();
  ASSERT_TRUE(dlg && dlg->IsWindowVisible());
  const CString channels = testsupport::textOf(*dlg, CDlgIcaSettingsBase::IDC_CHANNEL_NUMBER);
  EXPECT_GT(std::atoi(channels.toUtf8().c_str()), 100);
  EXPECT_EQ(testsupport::textOf(*dlg, CDlgIcaSettingsBase::IDC_ICA_NUMBER), channels);
  testsupport::clickButton(*dlg, CDlgIcaSettingsBase::IDC_SELECT_ALL);
  testsupport::typeInto(*dlg, CDlgIcaSettingsBase::IDC_ICA_NUMBER, CString("10"));
  boxes.clear();
  testsupport::clickButton(*dlg, CDlgIcaSettingsBase::IDC_START);
  EXPECT_FALSE(dlg->isRunning());
  EXPECT_EQ(boxes.texts(), (std::vector<CString>{CString("ICA Informax assumes ICs == channels"),
                                                 CString("Please check the parameters and try again!")}));
  auto* ica = static_cast<CFaceIcaqv*>(doc->getCurrentData()->getCurrentTrialPt()->getFaceIca(0));
  EXPECT_TRUE(!ica || ica->getTotalIca() == 0);

  // As many components as channels: after the advice on the sample count (answered Yes) the
  // settings pass.
  testsupport::typeInto(*dlg, CDlgIcaSettingsBase::IDC_ICA_NUMBER, channels);
  boxes.clear();
  boxes.answer(IDYES);
  testsupport::clickButton(*dlg, CDlgIcaSettingsBase::IDC_CHECK_KERNEL);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().Left(38), CString("It is recommended that sample size >= "));
  EXPECT_EQ(doc->getIcaBinFace()->getController()->settings.icaNumber, std::atoi(channels.toUtf8().c_str()));
}

TEST_F(ResultsTest, PreviewAndPrintDrawTheWaveformsOfTheView) {
  if (testsupport::testDataDir().empty()) GTEST_SKIP() << "SORAVEX_TESTDATA is not set";
  CSoravexDocqv* doc = openRecording("ctf/somMDYO-18av.ds");
  ASSERT_TRUE(doc && doc->getCurrentData());
  CSoravexViewqv* view = viewOf(doc);
  ASSERT_TRUE(view);
  // The whole trial across the window.
  ASSERT_TRUE(command(138));
  CBitmap before;
  ASSERT_TRUE(afxui::renderWindow(view, before));
  CMEGDrawqv* drawer = doc->getShow2DFace()->getMegDrawqv();
  const double scale = drawer->timeScale;
  const INT64 begin = drawer->beginSample, end = drawer->endSample, baseLine = drawer->baseLineY;
  const int rows = drawer->rowHeight;
  const CSize buffers = view->drawBufferSize();

  std::vector<int> inColumns;
  int pages = 0, width = 0, height = 0;
  CRect onPage;
  testsupport::PrintPreviewScript previews([&](PrintPreviewJob& job) {
    pages = job.pageCount();
    CBitmap page;
    ASSERT_TRUE(job.renderPage(1, page));
    BITMAP info;
    page.GetBitmap(&info);
    width = info.bmWidth;
    height = info.bmHeight;
    // Drawn pixels in each fifth of the page's width, below the top line.
    for (int k = 0; k < 5; ++k)
      inColumns.push_back(drawnPixels(page, CRect(k * width / 5, 20, (k + 1) * width / 5, height)));
    onPage = inkedBox(page, width, height);
  });
  ASSERT_TRUE(command(ID_FILE_PRINT_PREVIEW));
  EXPECT_EQ(previews.previews(), 1);
  EXPECT_EQ(pages, 1);
  EXPECT_GT(height, 7 * 96);
  ASSERT_EQ(inColumns.size(), 5u);
  for (int k = 0; k < 5; ++k) EXPECT_GT(inColumns[k], 200) << "fifth " << k;
  // The page shows the window's picture (its columns and rows), fitted to the page's width with
  // its proportions: both sides of what is drawn shrink alike.
  {
    CRect client;
    view->GetClientRect(&client);
    const CRect onScreen = inkedBox(before, client.Width(), client.Height());
    ASSERT_GT(onScreen.Width(), 0);
    ASSERT_GT(onScreen.Height(), 0);
    EXPECT_GT(onPage.right, width * 9 / 10);
    EXPECT_NEAR(static_cast<double>(onPage.Width()) / onScreen.Width(),
                static_cast<double>(onPage.Height()) / onScreen.Height(), 0.03);
  }

  // The window goes on as it was.
  EXPECT_EQ(drawer->timeScale, scale);
  EXPECT_EQ(drawer->beginSample, begin);
  EXPECT_EQ(drawer->endSample, end);
  EXPECT_EQ(drawer->baseLineY, baseLine);
  EXPECT_EQ(drawer->rowHeight, rows);
  EXPECT_EQ(view->drawBufferSize(), buffers);
  CBitmap after;
  ASSERT_TRUE(afxui::renderWindow(view, after));
  CRect client;
  view->GetClientRect(&client);
  int changed = 0;
  for (int y = 0; y < client.Height(); ++y)
    for (int x = 0; x < client.Width(); ++x) changed += before.pixel(x, y) != after.pixel(x, y);
  EXPECT_EQ(changed, 0);

  const CString pdf = tmp.file("printed.pdf");
  testsupport::PrintDialogScript dialogs;
  dialogs.printToFile(pdf);
  ASSERT_TRUE(command(ID_FILE_PRINT));
  EXPECT_EQ(testsupport::pdfPageCount(pdf.toUtf8()), 1);
  EXPECT_EQ(drawer->timeScale, scale);
}

// Edit > Good Channel... on the CTF recording as opened: it acts on the current channel, which is
// one of those the picture shows (not the trigger channel the recording begins with), so that
// channel's row leaves the picture at once; a second use brings it back.
TEST_F(ResultsTest, GoodChannelTakesAShownChannelOutOfThePicture) {
  if (testsupport::testDataDir().empty()) GTEST_SKIP() << "SORAVEX_TESTDATA is not set";
  CSoravexDocqv* doc = openRecording("ctf/somMDYO-18av.ds");
  ASSERT_TRUE(doc && doc->getCurrentData());
  CMEGDataqv* data = doc->getCurrentData();
  CMDTrialqv* trial = data->getCurrentTrialPt();
  ASSERT_TRUE(trial);
  const int c = trial->getCurntChnlIndx();
  ASSERT_GE(c, 0);
  EXPECT_TRUE(data->isShowChnl4Alltrials(c));
  EXPECT_TRUE(trial->getChannel(c)->isMEGMeasureChannel());
  CSoravexViewqv* view = viewOf(doc);
  CBitmap before, hidden, back;
  ASSERT_TRUE(afxui::renderWindow(view, before));
  ASSERT_TRUE(enabled(304));
  ASSERT_TRUE(command(304));
  EXPECT_FALSE(data->isGoodChnl4Alltrials(c));
  EXPECT_FALSE(data->isShowChnl4Alltrials(c));
  ASSERT_TRUE(afxui::renderWindow(view, hidden));
  CRect client;
  view->GetClientRect(&client);
  int changed = 0;
  for (int y = 0; y < client.Height(); ++y)
    for (int x = 0; x < client.Width(); ++x) changed += before.pixel(x, y) != hidden.pixel(x, y);
  EXPECT_GT(changed, 100);
  ASSERT_TRUE(command(304));
  EXPECT_TRUE(data->isGoodChnl4Alltrials(c));
  EXPECT_TRUE(data->isShowChnl4Alltrials(c));
  ASSERT_TRUE(afxui::renderWindow(view, back));
  changed = 0;
  for (int y = 0; y < client.Height(); ++y)
    for (int x = 0; x < client.Width(); ++x) changed += hidden.pixel(x, y) != back.pixel(x, y);
  EXPECT_GT(changed, 100);
}

// The measurement results window, reached through the document's "Measurement Results": every
// measurement appended to it stands in its text, and the newest one is in view.
TEST_F(ResultsTest, TheMeasurementResultsWindowShowsTheNewestMeasurement) {
  ASSERT_TRUE(command(289));
  CDlgMEGMeasureResults* results = CDlgMEGMeasureResults::instance();
  ASSERT_TRUE(results && results->IsWindowVisible());
  auto* edit = dynamic_cast<CRichEditCtrl*>(results->GetDlgItem(253));
  ASSERT_TRUE(edit);
  testsupport::clickButton(*results, 128);  // Reset: the window is the program's, used before
  EXPECT_EQ(edit->GetFirstVisibleLine(), 0);
  for (int i = 0; i < 80; ++i) {
    CString line;
    line.Format("run%d  1  %d  %d.0\n", i, 100 + i, 2 * i);
    results->appendText(line);
  }
  const CString shown = testsupport::textOf(*results, 253);
  EXPECT_GE(shown.Find(u"run0  1  100  0.0"), 0);
  EXPECT_GE(shown.Find(u"run79  1  179  158.0"), 0);
  afxui::processEvents();
  EXPECT_GT(edit->GetFirstVisibleLine(), 40);
  // Reached again, the same window with the same results.
  ASSERT_TRUE(command(289));
  EXPECT_EQ(CDlgMEGMeasureResults::instance(), results);
  EXPECT_GE(testsupport::textOf(*results, 253).Find(u"run0  1  100  0.0"), 0);
}

}  // namespace
