// Tests of the power/phase dialog through the facade against NumPy's magnitude, phase and signed
// magnitudes (SpctmProcessGoldens.inc), with and without the imaginary part.
#include "analysis/spectral_post/data_process/DlgSpctmPowerPhaseCmpt.h"

#include "analysis/spectral_post/data_process/MEGSpctmPrcsFace.h"
#include "analysis/spectral_post/data_process/tests/SpctmDatasetFixture.h"
#include "dataset/megdata/tests/HeldTrial.h"

#include <gtest/gtest.h>
#include <cmath>
#include <string>

namespace {

namespace golden {
#include "analysis/spectral_post/data_process/tests/SpctmProcessGoldens.inc"
}

using namespace spctmprcs;
using testsupport::clickButton;
using testsupport::setChecked;
using D = CDlgSpctmPowerPhaseCmpt;
// Elements in one golden table and in every plane the tests compare with it: with the 4 x 3 grid
// this is 12.
constexpr size_t kN = golden::kT * golden::kF;

// Every spectrum of every trial becomes a 4 x 3 grid with the golden real and (optionally)
// imaginary tables.
void setTables(Dataset& d, bool withImaginary) {
  for (int t = 0; t < 2; ++t) {
    // getTrialqv also makes trial t the current one, so the loop leaves trial 1 open.
    CMDTrialqv* trial = d.data->getTrialqv(t);
    for (int c = 0; c < 2; ++c)
      for (int layer : {0, 1}) {
        CSpctmChnlqv* s = trial->getChannel(c)->getSpctmChnl(false, layer);
        // The fixture gives channel 1 of trial 1 no control spectrum, so a missing layer is
        // skipped here rather than counted as a failure.
        if (!s) continue;
        // The fixture's 2 x 2 planes are too small for the golden tables, so the space is set up
        // anew before the copies. A failed ASSERT leaves only setTables; the calling test goes on.
        ASSERT_EQ(s->initSpctmSpace(golden::kT, golden::kF, 1, withImaginary ? 1 : 0, 0), 1);
        std::copy(golden::kActive, golden::kActive + kN, s->getSpctmDataPtr(0));
        if (withImaginary) std::copy(golden::kControl, golden::kControl + kN, s->getSpctmDataPtr(1));
      }
  }
  // Goes back to trial 0, so that finding trial 1 current after a command shows that the command
  // itself walked through the trials.
  d.data->getTrialqv(0);
}

TEST(DlgSpctmPowerPhaseCmpt, CommandsMatchNumpy) {
  struct Case {
    const char* name;
    int button;
    bool withImaginary;
    // Plane the command writes and the test reads back: 2 for the three magnitude commands, 3 for
    // the phase.
    int part;
    const double* expected;
    const char* label;
  } cases[] = {
      {"power", D::IDC_POWER, true, 2, golden::kMagnitude, "Power"},
      {"magnitude RS", D::IDC_MAGNITUDE_RS, true, 2, golden::kMagnitudeRs, "PowerRs"},
      {"magnitude IS", D::IDC_MAGNITUDE_IS, true, 2, golden::kMagnitudeIs, "PowerIs"},
      {"phase", D::IDC_PHASE, true, 3, golden::kPhase, "Phase"},
      {"power of real only", D::IDC_POWER, false, 2, golden::kMagnitudeRealOnly, "Power"},
      {"phase of real only", D::IDC_PHASE, false, 3, golden::kPhaseRealOnly, "Phase"},
  };
  for (const Case& k : cases) {
    // A command writes into the spectra, so each case starts from a dataset of its own.
    Dataset d;
    setTables(d, k.withImaginary);
    CMEGSpctmPrcsFaceqv face;
    face.showDlgSpctmPowerPhaseCmpt(&d.list);
    D& dlg = *face.m_pDlgPowerPhase;
    setChecked(dlg, D::IDC_ALL_TRIALS, 1);
    clickButton(dlg, k.button);
    // This check and the label check have to come before the loop below, whose getTrialqv calls
    // change the current trial themselves.
    EXPECT_TRUE(heldtrial::isCurrentTrial(*d.data, dlg.m_pTrial, 1)) << k.name << ": the last trial, current";
    // The label on the trial that stays open (a stored trial keeps the names of parts 0 to 2 only).
    EXPECT_EQ(d.data->getCurrentTrialPt()->getSpctmTrialA(false)->m_planeName[k.part], CString(k.label)) << k.name;
    for (int t = 0; t < 2; ++t) {
      CMDTrialqv* trial = d.data->getTrialqv(t);
      for (int layer : {0, 1}) {
        CSpctmChnlqv* s = trial->getChannel(0)->getSpctmChnl(false, layer);
        const double* p = s->getSpctmDataPtr(k.part);
        // The assertion ends the test here, since the element loop would otherwise read through a
        // null plane.
        ASSERT_NE(p, nullptr) << k.name;
        for (size_t i = 0; i < kN; ++i)
          EXPECT_NEAR(p[i], k.expected[i], 1e-12) << k.name << " trial " << t << " layer " << layer << " " << i;
      }
    }
    EXPECT_EQ(d.data->getCurrentTrialIndx(), 1) << k.name;
    EXPECT_EQ(d.data->getProcessing(), 0) << k.name;
  }
}

TEST(DlgSpctmPowerPhaseCmpt, RefusedWhileTheDatasetIsProcessing) {
  testsupport::MessageBoxRecorder boxes;
  Dataset d;
  setTables(d, true);
  CMEGSpctmPrcsFaceqv face;
  face.showDlgSpctmPowerPhaseCmpt(&d.list);
  // The flag is raised only after the dialog is open, so it is the button's command that has to
  // refuse, not the opening.
  d.data->setProcessing(1);
  clickButton(*face.m_pDlgPowerPhase, D::IDC_PHASE);
  CSpctmChnlqv* s = d.data->getTrialqv(0)->getChannel(0)->getSpctmChnlA(false);
  // setTables asks for no phase, so a null part 3 shows that the refused command allocated
  // nothing; the user gets exactly one message.
  EXPECT_EQ(s->getSpctmDataPtr(3), nullptr);
  EXPECT_EQ(boxes.texts().size(), 1u);
}

}  // namespace
