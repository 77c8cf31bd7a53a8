// Tests of the class operator dialog through the facade: runs over the current or all trials of
// a small dataset, weights, polarity, result trial spectra and the refusal while processing.
#include "analysis/spectral_post/data_process/DlgSelectClassOperator.h"

#include "analysis/spectral_post/data_process/MEGSpctmPrcsFace.h"
#include "analysis/spectral_post/data_process/tests/SpctmDatasetFixture.h"
#include "dataset/megdata/tests/HeldTrial.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "dataset/trial/MDTrialqv.h"
#include "afxui/Document.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using testsupport::chooseItem;
using testsupport::clickButton;
using testsupport::setChecked;
using testsupport::typeInto;
using namespace spctmprcs;

// The expected values lie row by row, time first and frequency within it, so elements 0 and 2
// share the first frequency's control mean and elements 1 and 3 the second's. No weight, operator
// or check box is touched before the click, which makes this the test of the dialog's initial
// settings.
TEST(DlgSelectClassOperator, DefaultsSubtractTheControlsTimeMeanOnTheCurrentTrial) {
  Dataset d;
  CMEGSpctmPrcsFaceqv face;
  ASSERT_EQ(face.showDlgSpctmSelectClassOperator(&d.list), 1);
  CDlgSelectClassOperator* dlg = face.m_pDlgClassOperator;
  // The pointer is used right after, so a dialog that was not made has to end the test here.
  ASSERT_NE(dlg, nullptr);
  clickButton(*dlg, CDlgSelectClassOperator::IDC_GO);
  // Control time means per frequency: (1 + 3) / 2 = 2 and (2 + 4) / 2 = 3.
  EXPECT_EQ(real(d.result(0, 0)), (Values{10 - 2, 11 - 3, 12 - 2, 13 - 3}));
  EXPECT_EQ(real(d.result(0, 1)), (Values{20 - 2, 21 - 3, 22 - 2, 23 - 3}));
  // The second trial gets no result because the all-trials box was left alone.
  EXPECT_EQ(d.result(1, 0), nullptr) << "only the current trial";
  CSpctmTrialqv* r = d.data->getTrialqv(0)->getSpctmTrialR(false);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->m_freqLow, 3) << "the result trial spectrum takes the active one's axis";
  const double* mean = r->getSumChnlSpctmData(0)->m_pPlane[CSumChnlSpctmData::kMean];
  ASSERT_NE(mean, nullptr) << "summed result spectra recomputed";
  // Element 0 of the results is 10 - 2 = 8 in channel 0 and 20 - 2 = 18 in channel 1, so their
  // mean over channels is 13. A sum kept from before the run would not give this.
  EXPECT_DOUBLE_EQ(mean[0], (8 + 18) / 2.0);
  CString caption;
  dlg->GetWindowText(caption);
  EXPECT_EQ(caption, CString("Spectral operation done!"));

  // A second show re-shows the same window.
  ASSERT_EQ(face.showDlgSpctmSelectClassOperator(&d.list), 1);
  // Comparing the pointer with the one from the first show proves that no second dialog took its
  // place.
  EXPECT_EQ(face.m_pDlgClassOperator, dlg);
}

TEST(DlgSelectClassOperator, AllTrialsWithWeightsOperatorAndPolarity) {
  struct Case {
    const char* name;
    // Position in the operator list; the expected values show 0 adding, 1 subtracting and 3
    // dividing.
    int op;
    bool polarity;
    const char* weightC;
    // Expected result of the second trial's channel 0. For "add", element 0 is the active 11 times
    // 2, plus the control mean 2 times 1, all times 0.5: (22 + 2) * 0.5 = 12.
    Values trial1channel0;
  } cases[] = {
      // Active 11..14, control 1..4 with means 2 and 3; wA 2, wR 0.5.
      {"add", 0, false, "1", {(22 + 2) * 0.5, (24 + 3) * 0.5, (26 + 2) * 0.5, (28 + 3) * 0.5}},
      {"divide", 3, false, "1", {22 / 2.0 * 0.5, 24 / 3.0 * 0.5, 26 / 2.0 * 0.5, 28 / 3.0 * 0.5}},
      // A control weight of 0 is taken as 1e-5.
      {"zero control weight", 1, false, "0",
       {(22 - 2e-5) * 0.5, (24 - 3e-5) * 0.5, (26 - 2e-5) * 0.5, (28 - 3e-5) * 0.5}},
      // All control values positive: each sign-split mean is the plain mean.
      {"polarity", 1, true, "1", {(22 - 2) * 0.5, (24 - 3) * 0.5, (26 - 2) * 0.5, (28 - 3) * 0.5}},
  };
  // Each case gets its own dataset and facade, because a run writes result spectra and moves the
  // current trial, and the dialog keeps what was typed into it.
  for (const Case& k : cases) {
    Dataset d;
    CMEGSpctmPrcsFaceqv face;
    face.showDlgSpctmSelectClassOperator(&d.list);
    CDlgSelectClassOperator& dlg = *face.m_pDlgClassOperator;
    typeInto(dlg, CDlgSelectClassOperator::IDC_WEIGHT_A, "2");
    typeInto(dlg, CDlgSelectClassOperator::IDC_WEIGHT_C, k.weightC);
    typeInto(dlg, CDlgSelectClassOperator::IDC_WEIGHT_R, "0.5");
    chooseItem(dlg, CDlgSelectClassOperator::IDC_OPERATOR, k.op);
    setChecked(dlg, CDlgSelectClassOperator::IDC_ALL_TRIALS, 1);
    setChecked(dlg, CDlgSelectClassOperator::IDC_POLARITY, k.polarity ? 1 : 0);
    clickButton(dlg, CDlgSelectClassOperator::IDC_GO);
    // This stands before the case's first result is read, so it sees the trial just as the run
    // left it.
    EXPECT_TRUE(heldtrial::isCurrentTrial(*d.data, dlg.m_pTrial, 1)) << k.name;
    const Values got = real(d.result(1, 0));
    // The loop below indexes four elements, so a missing or short result must stop the test first.
    ASSERT_EQ(got.size(), 4u) << k.name;
    // A tolerance is needed because the weights and means may be applied in another order than in
    // the table, which can change the last bits.
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(got[i], k.trial1channel0[i], 1e-12) << k.name << " " << i;
    EXPECT_EQ(d.result(1, 1), nullptr) << k.name << ": a channel without control is skipped";
    EXPECT_EQ(d.data->getCurrentTrialIndx(), 1) << k.name << ": the last trial is current";
  }
}

TEST(DlgSelectClassOperator, RefusedWhileTheDatasetIsProcessing) {
  testsupport::MessageBoxRecorder boxes;
  Dataset d;
  CMEGSpctmPrcsFaceqv face;
  face.showDlgSpctmSelectClassOperator(&d.list);
  d.data->setProcessing(1);
  clickButton(*face.m_pDlgClassOperator, CDlgSelectClassOperator::IDC_GO);
  // A refused command must leave no result behind, besides showing its message.
  EXPECT_EQ(d.result(0, 0), nullptr);
  ASSERT_EQ(boxes.texts().size(), 1u);
  EXPECT_EQ(boxes.texts()[0], CString("The dataset is being processed: try again when it has finished!"));
  // The same click succeeds once the flag is cleared, so the flag alone caused the refusal and the
  // dialog stays usable after it.
  d.data->setProcessing(0);
  clickButton(*face.m_pDlgClassOperator, CDlgSelectClassOperator::IDC_GO);
  EXPECT_NE(d.result(0, 0), nullptr);
}

// No dialog is shown, so the facade's destructor runs at the end of the test with its dialog
// pointer still null. The values checked are those a facade holds before any dialog could change
// them.
TEST(DlgSelectClassOperator, FacadeWithoutDialogsDestroysCleanly) {
  CMEGSpctmPrcsFaceqv face;
  EXPECT_EQ(face.m_pDlgClassOperator, nullptr);
  EXPECT_EQ(face.m_weightA, 1.0);
  EXPECT_EQ(face.m_meanDivisor, 2.0);
}

}  // namespace
