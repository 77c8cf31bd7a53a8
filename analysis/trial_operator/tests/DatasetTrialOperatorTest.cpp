// The two-trial operator through its facade and dialog: the three operations into a new virtual
// trial, copies that leave the datasets their trials, trials that do not match, result names,
// weights and the run on a worker.
#include "analysis/trial_operator/DatasetTrialOperator.h"

#include "analysis/data_process/tests/ProcessFixtures.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace proctest;
using D = CDlgDataTrialOperator;
using testsupport::chooseItem;
using testsupport::clickButton;
using testsupport::MessageBoxRecorder;
using testsupport::typeInto;

std::string u8(const CString& s) { return s.toUtf8(); }

// A counter at namespace scope, because the refresh callback is a plain function pointer that
// carries no context of its own; open() sets it back to 0 for each test.
int refreshes = 0;
int refresh(CPtrArray* datasets) {
  EXPECT_EQ(datasets, nullptr);
  ++refreshes;
  return 0;
}

class TrialOperator : public ::testing::Test {
 protected:
  // Each sample value tells where it came from: trial t, channel c, sample i holds (t + 1) * 100 +
  // c * 10 + i, so trial 2, channel 1, sample 7 is 317. An argument other than 3 takes the last
  // channel from trial 1.
  void open(int channelsOfTrial1 = 3) {
    data = makeDataset(3, {kMeg, kMeg, kEeg}, 40, 1000, 10,
                       [](int t, int c, INT64 i) { return (t + 1) * 100.0 + c * 10.0 + static_cast<double>(i); });
    for (int t = 0; t < 3; ++t) {
      // The blanks around the name are deliberate: the result name expected later is "T2_sub_T0",
      // without them.
      CString name;
      name.Format(" T%d ", t);
      data->getMDTrial(t)->setTrialName(name);
    }
    if (channelsOfTrial1 != 3) data->getMDTrial(1)->setChannelPt(2, nullptr);
    giveFiles(*data, dir.path(), "src");
    list.addNewData(data.get());
    list.setCurrentSession(0);
    refreshes = 0;
    ASSERT_EQ(face.operatorSettings(&list, &list, &list, &refresh, nullptr), 1);
  }
  // The list holds a plain pointer to the dataset that `data` owns, so the entry is taken out
  // before the members are destroyed.
  void TearDown() override { list.m_arrDataset.RemoveAll(); }
  // Pumps messages while it waits, since the dialog completes the run on this thread once the
  // worker has reported; a plain sleep would keep that message from being handled.
  bool finished(D& dlg) {
    return testsupport::pumpUntil([&] { return !dlg.isOperating(); });
  }
  CString caption(D& dlg) {
    CString t;
    dlg.GetWindowText(t);
    return t;
  }
  testsupport::TempDir dir;
  std::unique_ptr<CMEGDataqv> data;
  CArrayMEDataSetqv list;
  // Declared last and therefore destroyed first, while the list and the dataset given to its
  // dialog still exist.
  CMEGDatasetTrialOperatorFaceqv face;
};

TEST_F(TrialOperator, SubtractAddAndTimesIntoVirtualTrials) {
  open();
  D& dlg = *face.dialog;
  EXPECT_EQ(testsupport::itemsOf(dlg, D::IDC_OPERATOR), (std::vector<CString>{"Subtract", "Add", "Time"}));
  chooseItem(dlg, D::IDC_TRIAL_A, 2);
  chooseItem(dlg, D::IDC_TRIAL_B, 0);
  EXPECT_EQ(u8(testsupport::textOf(dlg, D::IDC_RESULT_NAME)), "T2_sub_T0");
  EXPECT_EQ(data->getTotalTrial(), 3) << "taking a trial leaves it in its dataset";
  // `code` serves as the index in the operator combo, and `f` computes the expected value
  // independently of the operator.
  struct Case {
    int code;
    double (*f)(double, double);
  } cases[] = {{0, [](double a, double b) { return a - b; }},
               {1, [](double a, double b) { return a + b; }},
               {2, [](double a, double b) { return a * b; }}};
  for (const Case& c : cases) {
    chooseItem(dlg, D::IDC_OPERATOR, c.code);
    clickButton(dlg, D::IDC_PROCESS);
    ASSERT_TRUE(finished(dlg));
    EXPECT_EQ(u8(caption(dlg)), "Two trial-operation has been done sucessfully!");
    // The new trial is appended, so the three rounds find it at index 3, 4 and 5.
    const int last = data->getTotalTrial() - 1;
    CMDTrialqv* made = data->getTrialqv(last);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->isVirtualTrial(), 1);
    // With trial 2 as A and trial 0 as B, sample 7 of channel 1 combines 317 and 117: 200 for
    // subtract, 434 for add and 37089 for times.
    for (int ch = 0; ch < 3; ++ch)
      EXPECT_DOUBLE_EQ(made->getChannel(ch)->getDataWave()[7], c.f(300 + 10 * ch + 7, 100 + 10 * ch + 7)) << c.code;
  }
  EXPECT_EQ(data->getTotalTrial(), 6);
  EXPECT_EQ(refreshes, 3);
  EXPECT_EQ(data->getProcessing(), 0);
  EXPECT_TRUE(dlg.GetDlgItem(D::IDC_PROCESS)->IsWindowEnabled());
}

TEST_F(TrialOperator, TheSameTrialTwiceGivesZeros) {
  open();
  D& dlg = *face.dialog;
  chooseItem(dlg, D::IDC_TRIAL_A, 1);
  chooseItem(dlg, D::IDC_TRIAL_B, 1);
  // Records message boxes so the test can prove that none appeared: the question about A and B
  // being one object compares objects, and choosing index 1 twice yields two separate copies.
  MessageBoxRecorder boxes;
  clickButton(dlg, D::IDC_PROCESS);
  ASSERT_TRUE(finished(dlg));
  EXPECT_EQ(boxes.count(), 0u) << "two copies are not one trial";
  const double* y = data->getTrialqv(data->getTotalTrial() - 1)->getChannel(0)->getDataWave();
  for (int i = 0; i < 40; ++i) EXPECT_EQ(y[i], 0);
}

TEST_F(TrialOperator, TrialsThatDoNotMatchAddNothing) {
  // Trial 1 loses its third channel, so it no longer matches trial 0.
  open(2);
  D& dlg = *face.dialog;
  chooseItem(dlg, D::IDC_TRIAL_A, 0);
  chooseItem(dlg, D::IDC_TRIAL_B, 1);
  clickButton(dlg, D::IDC_PROCESS);
  // Checked right after the click without pumping messages: the mismatch is found before a worker
  // starts, so there is nothing to wait for.
  EXPECT_FALSE(dlg.isOperating());
  EXPECT_EQ(u8(caption(dlg)), "Two trial-operation failed or had error...");
  EXPECT_EQ(data->getTotalTrial(), 3);
  EXPECT_TRUE(dlg.GetDlgItem(D::IDC_PROCESS)->IsWindowEnabled());
}

TEST_F(TrialOperator, NamesWeightsAndMissingTrials) {
  open();
  D& dlg = *face.dialog;
  EXPECT_EQ(u8(testsupport::textOf(dlg, D::IDC_RESULT_NAME)), "No Trial A and B");
  MessageBoxRecorder boxes;
  clickButton(dlg, D::IDC_PROCESS);
  EXPECT_EQ(u8(boxes.last()), "Please select and check trial A!");
  EXPECT_EQ(u8(caption(dlg)), "Two trial-operation failed or had error...");
  EXPECT_TRUE(dlg.GetDlgItem(IDOK)->IsWindowEnabled());

  // A blank name cannot form part of a result name. Trial 0 is chosen on both sides below, so both
  // halves fall back to "TrialA" and "TrialB".
  data->getMDTrial(0)->setTrialName("  ");
  chooseItem(dlg, D::IDC_TRIAL_A, 0);
  EXPECT_EQ(u8(testsupport::textOf(dlg, D::IDC_RESULT_NAME)), "No Trial B");
  chooseItem(dlg, D::IDC_TRIAL_B, 0);
  EXPECT_EQ(u8(testsupport::textOf(dlg, D::IDC_RESULT_NAME)), "TrialA_sub_TrialB");

  // Weight A is held between 1 and 200 and B shows the rest up to 200: 250 becomes 200 and 0, 0.5
  // becomes 1 and 199. For 1.05 the rest is 198.95, which is expected to show as 199.
  struct Case {
    const char* typed;
    const char* a;
    const char* b;
  } weights[] = {{"250", "200", "0"}, {"0.5", "1", "199"}, {"1.05", "1.05", "199"}};
  for (const Case& w : weights) {
    typeInto(dlg, D::IDC_WEIGHT_A, w.typed);
    EXPECT_EQ(u8(testsupport::textOf(dlg, D::IDC_WEIGHT_A)), w.a) << w.typed;
    EXPECT_EQ(u8(testsupport::textOf(dlg, D::IDC_WEIGHT_B)), w.b) << w.typed;
  }
}

}  // namespace
