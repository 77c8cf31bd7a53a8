// The multi-frequency data maker over a small dataset: its lists and the name, adding one
// channel's data or the two combined, and channels looked up when used (a dataset closed after
// the lists were filled adds nothing), the first datasets list, the icon, and a failure while a
// wave is made.
#include "display/multi_freq/DlgMultiFreqDataMaker.h"
#include "display/multi_freq/DlgMultiFreqDataViewer.h"

#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/multi_freq/DrawFreqMC.h"
#include "display/multi_freq/tests/ThrowingAllocation.h"
#include "dsp/math/frequency_data/FreqDataChnl.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

namespace {

struct Doc {
  explicit Doc(int channels) {
    data = new CMEGDataqv();
    EXPECT_EQ(data->initMEGData(1, channels, 1), 1);
    for (int c = 0; c < channels; ++c) {
      CMDChannelqv* ch = data->getMDTrial(0)->getChannel(c);
      CString name;
      name.Format("C%d", c);
      ch->setChannelName(name, false);
      auto* f = static_cast<CFreqDataChnlqv*>(ch->getFreqChnl(true, 0));
      const INT64 n = 20 + c;
      std::vector<double> re(static_cast<size_t>(n), 1.0 + c), im(static_cast<size_t>(n), 0.5);
      f->setRealImag(re.data(), im.data(), n, 0, 0);
      f->backupData();
    }
    list.addNewData(data);
    list.setCurrentSession(0);
    drawer.datasets = &list;
  }
  CArrayMEDataSetqv list;
  CMEGDataqv* data = nullptr;
  CDrawFreqMC drawer;
};

}  // namespace

TEST(MultiFreqMaker, FillsAddsAndCombines) {
  Doc doc(6);
  doc.data->getTrialqv(-1)->setCurrentChannel(5);
  CDlgMultiFreqDataMaker m;
  m.drawer = &doc.drawer;
  m.datasets = &doc.list;
  ASSERT_TRUE(m.Create(CDlgMultiFreqDataMaker::IDD, nullptr));
  EXPECT_EQ(testsupport::itemsOf(m, CDlgMultiFreqDataMaker::IDC_CHANNELS_A).size(), 6u);
  CString expected;
  expected.Format("%s%s_Chnl5", doc.data->getSessionName(), doc.data->getTrialqv(-1)->getTrialName());
  EXPECT_EQ(m.name, expected);
  EXPECT_EQ(m.channelA(), doc.data->getTrialqv(-1)->getChannel(5));

  testsupport::chooseItem(m, CDlgMultiFreqDataMaker::IDC_CHANNELS_B, 2);
  EXPECT_EQ(m.channelB(), doc.data->getTrialqv(-1)->getChannel(2));
  testsupport::chooseItem(m, CDlgMultiFreqDataMaker::IDC_OPERATOR, 1);
  EXPECT_EQ(doc.drawer.operatorID, 1);
  m.viewer = nullptr;
  testsupport::clickButton(m, CDlgMultiFreqDataMaker::IDC_ADD_A);
  ASSERT_EQ(doc.drawer.GetSize(), 1);
  EXPECT_EQ(doc.drawer.entries[0]->freqData->m_nFreq, 25);
  testsupport::clickButton(m, IDOK);
  ASSERT_EQ(doc.drawer.GetSize(), 2);
  const CFreqDataChnlqv* z = doc.drawer.entries[1]->freqData;
  EXPECT_EQ(z->m_nFreq, 22);
  EXPECT_EQ(z->m_real[0], 6.0 + 3.0);
  EXPECT_EQ(doc.drawer.currentIndex, 1);

  // A class without data: nothing is added.
  testsupport::MessageBoxRecorder boxes;
  testsupport::chooseItem(m, CDlgMultiFreqDataMaker::IDC_CLASS_A, 1);
  testsupport::clickButton(m, CDlgMultiFreqDataMaker::IDC_ADD_A);
  EXPECT_EQ(boxes.last(), CString("No frequency data?!"));
  EXPECT_EQ(doc.drawer.GetSize(), 2);
}

TEST(MultiFreqMaker, EmptyDocumentAndAClosedDataset) {
  CArrayMEDataSetqv empty;
  CDrawFreqMC drawer;
  CDlgMultiFreqDataMaker m;
  m.drawer = &drawer;
  m.datasets = &empty;
  ASSERT_TRUE(m.Create(CDlgMultiFreqDataMaker::IDD, nullptr));
  EXPECT_TRUE(testsupport::itemsOf(m, CDlgMultiFreqDataMaker::IDC_CHANNELS_A).empty());
  EXPECT_EQ(m.name, CString("No Data"));
  EXPECT_EQ(m.channelA(), nullptr);

  // Filled from a dataset that has three channels; then the document holds one with one
  // channel: the chosen third channel is not there any more and nothing is combined.
  auto doc = std::make_unique<Doc>(3);
  m.datasets = &doc->list;
  m.updateData1();
  testsupport::chooseItem(m, CDlgMultiFreqDataMaker::IDC_CHANNELS_A, 2);
  doc = std::make_unique<Doc>(1);
  m.datasets = &doc->list;
  m.drawer = &doc->drawer;
  EXPECT_EQ(m.channelA(), nullptr);
  testsupport::clickButton(m, IDOK);
  EXPECT_EQ(doc->drawer.GetSize(), 0);
}

TEST(MultiFreqMaker, ViewerAddFreqRunsTheMakerAndShowsTheNewWave) {
  Doc doc(3);
  CDlgMultiFreqDataViewer viewer;
  ASSERT_TRUE(viewer.Create(CDlgMultiFreqDataViewer::IDD, nullptr));
  viewer.waveDisplay.drawer.datasets = &doc.list;
  testsupport::DialogScript script;
  script.then([](CDialog& dlg) {
    testsupport::chooseItem(dlg, CDlgMultiFreqDataMaker::IDC_CHANNELS_A, 1);
    testsupport::clickButton(dlg, CDlgMultiFreqDataMaker::IDC_ADD_A);
  });
  testsupport::clickButton(viewer, CDlgMultiFreqDataViewer::IDC_ADD_WAVE);
  ASSERT_EQ(viewer.waveDisplay.drawer.GetSize(), 1);
  EXPECT_EQ(viewer.waveDisplay.drawer.entries[0]->freqData->m_nFreq, 21);
  EXPECT_EQ(testsupport::itemsOf(viewer, CDlgMultiFreqDataViewer::IDC_WAVE_LIST).size(), 1u);
}

TEST(MultiFreqMaker, BigIconAndTheFirstDatasetsList) {
  Doc doc(6);
  CMDTrialqv* trial = doc.data->getTrialqv(-1);
  trial->setCurrentChannel(5);
  CDlgMultiFreqDataMaker m;
  m.drawer = &doc.drawer;
  m.datasets = &doc.list;
  ASSERT_TRUE(m.Create(CDlgMultiFreqDataMaker::IDD, nullptr));
  EXPECT_EQ(afxui::iconResourceId(m.GetIcon(TRUE)), 11000u);

  // A choice in the first "Datasets" list makes the value of the second source's chosen
  // dataset entry the current channel and names the wave after it; a value outside the
  // channels keeps the current channel, and without a chosen entry nothing changes.
  auto nameFor = [&](int channel) {
    CString s;
    s.Format("%s%s_Chnl%d", doc.data->getSessionName(), trial->getTrialName(), channel);
    return s;
  };
  struct Case {
    int entryValue;  // -1: no entry chosen in the second list
    int current;
  } cases[] = {{3, 3}, {0, 0}, {99, 0}, {-1, 0}};
  trial->setCurrentChannel(5);
  m.name = "kept";
  m.UpdateData(FALSE);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.entryValue);
    const CString before = testsupport::textOf(m, CDlgMultiFreqDataMaker::IDC_NAME);
    if (k.entryValue >= 0) {
      m.datasetsB.SetCurSel(0);
      m.datasetsB.SetItemData(0, static_cast<DWORD_PTR>(k.entryValue));
    } else {
      m.datasetsB.SetCurSel(-1);
    }
    testsupport::chooseItem(m, CDlgMultiFreqDataMaker::IDC_DATASETS_A, 0);
    EXPECT_EQ(trial->getCurntChnlIndx(), k.current);
    EXPECT_EQ(testsupport::textOf(m, CDlgMultiFreqDataMaker::IDC_NAME), k.entryValue >= 0 ? nameFor(k.current) : before);
  }
}

// Memory running out while the combined wave is made: the maker says so, adds nothing, keeps
// the program running and still closes.
TEST(MultiFreqMaker, MakeWaveReportsAFailureOnTheWay) {
  Doc doc(3);
  CDlgMultiFreqDataMaker m;
  m.drawer = &doc.drawer;
  m.datasets = &doc.list;
  testsupport::MessageBoxRecorder boxes;
  testsupport::DialogScript script;
  bool thrown = false;
  script.then([&](CDialog& dlg) {
    testsupport::chooseItem(dlg, CDlgMultiFreqDataMaker::IDC_CHANNELS_B, 2);
    throwing_allocation::FailAllocationOfSize failure(sizeof(CFreqDataChnlqv));
    testsupport::clickButton(dlg, IDOK);
    thrown = failure.happened();
  });
  EXPECT_EQ(m.DoModal(), IDOK);
  EXPECT_TRUE(thrown);
  EXPECT_EQ(boxes.last(), CString("Channel data may be lost!?"));
  EXPECT_EQ(doc.drawer.GetSize(), 0);
}
