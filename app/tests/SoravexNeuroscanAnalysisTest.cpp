// The Neuroscan recording cut into trials, averaged and transformed through the program's
// menus and windows offscreen, against MNE-Python's reading of the same file and NumPy
// (scripts/make_neuroscan_user_goldens.py): the cut trials keep their triggers, every
// average is that of the recorded trials only, and the Fourier amplitudes are NumPy's, written
// in their unit once a bin is picked in "Show Frequency Data".
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "afxui/DC.h"
#include "afxui/Gdi.h"
#include "afxui/MouseInput.h"
#include "afxui/Ui.h"
#include "analysis/data_process/DlgAverager.h"
#include "analysis/data_process/DlgCutData2Trials.h"
#include "analysis/data_process/MEGDataProcFace.h"
#include "analysis/time_frequency/DlgFourierTransform.h"
#include "analysis/time_frequency/MEGFourierTransform.h"
#include "analysis/time_frequency/MEGTimeFreqAnalyzFace.h"
#include "analysis/wave_result/ChnlWaveAnalyzedResult.h"
#include "analysis/wave_result/FaceWaveAnalyzedResult.h"
#include "analysis/wave_result/WaveAnalyzDataxFrq.h"
#include "analysis/wave_result/show/DrawCommonWaveAnalyzeResult.h"
#include "analysis/wave_result/show/FaceShowCommonWaveAnalyzeResult.h"
#include "analysis/wave_result/show/ResultViewFit.h"
#include "app/SoravexDoc.h"
#include "app/tests/ProgramFixture.h"
#include "core/markers/MarkerData.h"
#include "core/markers/MarkerManager.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "testsupport/TestSupport.h"

namespace {

#include "app/tests/data/neuroscan_user_goldens.inc"

class NeuroscanUserTest : public programtest::ProgramFixture {
 protected:
  CSoravexDocqv* openRecording() {
    return openTestFile("neuroscan/scan41_short.cnt", "scan" + std::to_string(++opened) + ".meg");
  }
  int opened = 0;
};

// The channel of the trial with the name, or null.
CMDChannelqv* channelNamed(CMDTrialqv* trial, const char* name) {
  for (int c = 0; trial && c < trial->getTotalChannel(); ++c)
    if (CMDChannelqv* ch = trial->getChannel(c); ch && ch->channelName == CString(name)) return ch;
  return nullptr;
}

// The trial's channels hold MNE's average of the epochs around trigger 7.
void expectEpochAverage(CMDTrialqv* trial, const std::string& what) {
  ASSERT_TRUE(trial) << what;
  for (const NeuroscanChannelGolden& g : kNeuroscanGoldens) {
    CMDChannelqv* ch = channelNamed(trial, g.name);
    ASSERT_TRUE(ch && ch->getDataWave()) << what << " " << g.name;
    ASSERT_EQ(ch->getTotalSample(), kEpochPre + kEpochPost) << what;
    for (int s = 0; s < kEpochPre + kEpochPost; ++s)
      ASSERT_NEAR(ch->getDataWave()[s], g.average[s], 1e-9) << what << " channel " << g.name << " sample " << s;
  }
}

// Waveform > Cut Data to Trials around trigger 7 with 40 points before and 160 after, then
// Waveform > Average Trials > Average Triggers, as a user does it. The cut dataset's triggers lie
// in its own trials (each at its epoch's mark), so the averager's window check is quiet; each
// average, to virtual trials or to a new dataset, of all trials or of trigger 7, whole or in
// the window, is MNE's average of the three epochs, and an average made before is not averaged
// again.
TEST_F(NeuroscanUserTest, CutTrialsKeepTheirTriggersAndAverageAsMneDoes) {
  if (testsupport::testDataDir().empty()) GTEST_SKIP() << "SORAVEX_TESTDATA is not set";
  CSoravexDocqv* doc = openRecording();
  ASSERT_TRUE(doc && doc->getCurrentData());
  ASSERT_TRUE(command(33024));
  CDlgCutData2Trials* cut = doc->getDataProcFace()->dlgCutData2Trials;
  ASSERT_TRUE(cut && cut->IsWindowVisible());
  ASSERT_EQ(testsupport::itemsOf(*cut, CDlgCutData2Trials::IDC_TRIGGERS).at(0), CString("7"));
  testsupport::chooseItem(*cut, CDlgCutData2Trials::IDC_TRIGGERS, 0);
  testsupport::typeInto(*cut, CDlgCutData2Trials::IDC_PRE, "40");
  testsupport::typeInto(*cut, CDlgCutData2Trials::IDC_POST, "160");
  files.choose(tmp.file("cut.meg"));
  testsupport::clickButton(*cut, CDlgCutData2Trials::IDC_CUT_TRIGGERS);
  ASSERT_TRUE(testsupport::pumpUntil([&] { return activeDoc() != doc; }, 20000));
  CSoravexDocqv* cutDoc = activeDoc();
  CMEGDataqv* data = cutDoc->getCurrentData();
  ASSERT_TRUE(data);
  ASSERT_EQ(data->getTotalTrial(), kEpochCount);
  ASSERT_EQ(data->getTotalSample(), kEpochPre + kEpochPost);

  // Trigger 7 marks each cut trial at its epoch's mark; the other triggers fall outside the cut.
  CMarkerManagerqv* triggers = data->getTrigManager();
  ASSERT_EQ(triggers->getTotalMarkqv(), 3);
  for (int k = 0; k < triggers->getTotalMarkqv(); ++k) {
    CMarkerDataqv* cls = triggers->getMarker(k, false);
    const bool seven = cls->getName() == CString("7");
    EXPECT_EQ(cls->getTotalTrgMrkPts(), seven ? kEpochCount : 0) << cls->getName().toUtf8();
    for (int p = 0; seven && p < std::min<INT64>(kEpochCount, cls->getTotalTrgMrkPts()); ++p) {
      EXPECT_EQ(cls->pointAt(p)->trial, p);
      EXPECT_EQ(cls->pointAt(p)->ptBegin, kEpochPre);
    }
  }

  ASSERT_TRUE(command(160));
  CDlgAverager* dlg = cutDoc->getDataProcFace()->dlgAverager;
  ASSERT_TRUE(dlg && dlg->IsWindowVisible());
  struct Run {
    const char* what;
    int selection;  // 0 all trials, 2 trigger 7
    int toVirtual, window;
  } runs[] = {
      {"all trials to a virtual trial", 0, 1, 0},
      {"all trials to a virtual trial again", 0, 1, 0},
      {"trigger 7 to a virtual trial", 2, 1, 0},
      {"trigger 7 in its window to a virtual trial", 2, 1, 1},
      {"trigger 7 to a new dataset", 2, 0, 0},
      {"trigger 7 in its window to a new dataset", 2, 0, 1},
      {"all trials to a new dataset", 0, 0, 0},
  };
  int made = 0;
  for (const Run& r : runs) {
    boxes.clear();
    testsupport::chooseItem(*dlg, CDlgAverager::IDC_TRIGGERS, r.selection);
    testsupport::setChecked(*dlg, CDlgAverager::IDC_TO_VIRTUAL, r.toVirtual);
    testsupport::setChecked(*dlg, CDlgAverager::IDC_PRE_POST, r.window);
    if (r.window) {
      testsupport::typeInto(*dlg, CDlgAverager::IDC_TRIG_PRE, "40");
      testsupport::typeInto(*dlg, CDlgAverager::IDC_TRIG_POST, "160");
    }
    if (!r.toVirtual) files.choose(tmp.file("average" + std::to_string(++made) + ".meg"));
    const int trials = data->getTotalTrial(), documents = documentCount();
    testsupport::clickButton(*dlg, CDlgAverager::IDC_AVERAGE_TRIGGERS);
    ASSERT_TRUE(testsupport::pumpUntil([&] { return !dlg->isAveraging(); }, 20000));
    for (const CString& text : boxes.texts())
      EXPECT_EQ(text, CString("No MEG measure channels, show EEG?")) << r.what;
    CMDTrialqv* average = nullptr;
    if (r.toVirtual) {
      ASSERT_EQ(data->getTotalTrial(), trials + 1) << r.what;
      average = data->getTrialqv(trials);
      ASSERT_TRUE(average && average->isVirtualTrial()) << r.what;
      // The number of trials averaged, in the match label of an all-trials average.
      if (r.selection == 0) EXPECT_EQ(average->getTrigMark().sourceName, CString("All Triggers3")) << r.what;
    } else {
      ASSERT_TRUE(testsupport::pumpUntil([&] { return documentCount() > documents; }, 20000)) << r.what;
      ASSERT_TRUE(activeDoc() != cutDoc && activeDoc()->getCurrentData()) << r.what;
      ASSERT_EQ(activeDoc()->getCurrentData()->getTotalTrial(), 1) << r.what;
      average = activeDoc()->getCurrentData()->getTrialqv(0);
    }
    expectEpochAverage(average, r.what);
  }
}

// Analysis > Fourier Transform > Start on the whole trial: every channel's amplitudes are
// NumPy's |fft| / N of MNE's samples. Analysis > Show Frequency Data then shows them; a click on
// a trace picks a bin, whose amplitude each row writes in its unit: an EEG amplitude below a
// microvolt in nanovolts with the digits it needs, not as 0uV.
TEST_F(NeuroscanUserTest, FourierAmplitudesAreNumpysAndShowInTheirUnit) {
  if (testsupport::testDataDir().empty()) GTEST_SKIP() << "SORAVEX_TESTDATA is not set";
  CSoravexDocqv* doc = openRecording();
  ASSERT_TRUE(doc && doc->getCurrentData());
  ASSERT_TRUE(command(33063));
  CDlgFourierTransform* dlg = doc->getTimeFreqFace()->dlgFt;
  ASSERT_TRUE(dlg && dlg->IsWindowVisible());
  testsupport::clickButton(*dlg, CDlgFourierTransform::IDC_START);
  ASSERT_TRUE(testsupport::pumpUntil([&] { return !dlg->isRunning(); }, 60000));
  CMDTrialqv* trial = doc->getCurrentData()->getCurrentTrialPt();
  ASSERT_TRUE(trial);
  ASSERT_EQ(dlg->analyser->activeStart, 0);
  ASSERT_EQ(dlg->analyser->activeEnd, trial->getTotalSample(-1) - 1);
  for (const NeuroscanChannelGolden& g : kNeuroscanGoldens) {
    CMDChannelqv* ch = channelNamed(trial, g.name);
    ASSERT_TRUE(ch) << g.name;
    CChnlWaveAnalyzedResultqv* results = ch->getWaveAnalyzeResultA(0);
    const CWaveAnalyzDataxFrqqv* w = results ? results->getFrqAnalyData(0) : nullptr;
    ASSERT_TRUE(w && w->amplitude) << g.name;
    ASSERT_EQ(w->sampleCount, kFourierSize / 2 + 1);
    // The samples are in microvolts: the channel's factor is 1.
    EXPECT_EQ(ch->getUnitShortName(), CString("uV"));
    EXPECT_EQ(ch->getUnitFactor(), 1.0);
    EXPECT_NEAR(*std::max_element(w->amplitude, w->amplitude + w->sampleCount), g.peak, 1e-9 * g.peak) << g.name;
    for (size_t i = 0; i < std::size(kFourierBins); ++i)
      EXPECT_NEAR(w->amplitude[kFourierBins[i]], g.amplitude[i], 1e-9 * g.peak) << g.name << " bin " << kFourierBins[i];
  }

  ASSERT_TRUE(command(33068));
  CDlgWaveAnalyzResultViewer* viewer = doc->getWaveResultShowFace()->getViewer();
  ASSERT_TRUE(viewer && viewer->IsWindowVisible());
  afxui::processEvents();
  CDrawCommonWaveAnalyzeResultqv* drawer = doc->getWaveResultShowFace()->getDrawer();
  ASSERT_TRUE(drawer);
  ASSERT_EQ(drawer->getDisplayMode(), 1);
  // A click on the first row's trace near its right end, where the amplitudes are small.
  const int x = static_cast<int>(drawer->nameWidth + drawer->columnWidth - drawer->valueWidth) - 20;
  INT64 top = 0, bottom = 0;
  waveview::rowBand(*drawer, 0, top, bottom);
  ASSERT_TRUE(afxui::input::mouseDown(viewer->view, CPoint(x, static_cast<int>((top + bottom) / 2))));
  ASSERT_TRUE(afxui::input::mouseUp(viewer->view, CPoint(x, static_cast<int>((top + bottom) / 2))));
  const long long bin = doc->getCurrentData()->getWaveResults()->selectStart;
  ASSERT_GT(bin, 100);
  CMDChannelqv* first = trial->getChannel(0);
  const double amplitude = first->getWaveAnalyzeResultA(0)->getFrqAnalyData(0)->amplitude[bin];
  ASSERT_GT(amplitude, 0.0005);
  ASSERT_LT(amplitude, 1.0);
  // In nanovolts, with three significant digits.
  const double nanovolts = amplitude * 1000.0;
  CString expected;
  expected.Format("%.*fnV", std::clamp(2 - static_cast<int>(std::floor(std::log10(nanovolts))), 0, 5), nanovolts);

  // The view as drawn without grid, baselines and names: the first row's value area holds the
  // text alone.
  drawer->showGrid = drawer->showBaseLines = drawer->showNames = 0;
  CRect client;
  viewer->view.GetClientRect(&client);
  CDC dc, want;
  CBitmap picture, wanted;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr) && picture.CreateCompatibleBitmap(&dc, client.Width(), client.Height()));
  dc.SelectObject(&picture);
  ASSERT_EQ(drawer->draw(&dc, client, doc->getDatasetList()), 1);
  ASSERT_TRUE(want.CreateCompatibleDC(nullptr) && wanted.CreateCompatibleBitmap(&want, client.Width(), client.Height()));
  want.SelectObject(&wanted);
  want.FillSolidRect(&client, RGB(255, 255, 255));
  want.SelectObject(drawer->font);
  want.SetBkColor(RGB(255, 255, 255));
  const int left = static_cast<int>(drawer->nameWidth + drawer->columnWidth - drawer->valueWidth + 6);
  const int right = static_cast<int>(drawer->nameWidth + drawer->columnWidth + drawer->columnGap);
  want.TextOut(left, static_cast<int>(waveview::rowTextTop(*drawer, 0)), expected);
  auto ink = [](COLORREF c) { return c != RGB(255, 255, 255); };
  int differ = 0, inked = 0;
  for (int yy = static_cast<int>(top); yy <= bottom; ++yy)
    for (int xx = left; xx < right; ++xx) {
      differ += ink(dc.GetPixel(xx, yy)) != ink(want.GetPixel(xx, yy));
      inked += ink(want.GetPixel(xx, yy));
    }
  EXPECT_GT(inked, 10);
  EXPECT_EQ(differ, 0) << expected.toUtf8();
}

}  // namespace
