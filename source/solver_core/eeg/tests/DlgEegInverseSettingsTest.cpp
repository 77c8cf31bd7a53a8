// The "EEG or ECoG Inverse Settings" dialog: defaults, and counts kept within the electrodes.
#include "source/solver_core/eeg/DlgEegInverseSettings.h"

#include "source/eeg_forward_leadfield/MeDataForward.h"
#include "source/solver_core/eeg/EDataTimeInverse.h"
#include "source/solver_core/eeg/EInverseqv.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

using D = CDlgEegInverseSettings;

TEST(DlgEegInverseSettings, ANewInverseOpensWithItsDirectTypeAndTheDefaults) {
  CEInverseqv inverse;
  ASSERT_EQ(inverse.showDlgInvSettings(nullptr, nullptr, nullptr), 1);
  CDialog& d = *inverse.getDlgInvSettings();
  EXPECT_EQ(testsupport::selectionOf(d, D::IDC_INVERSE_TYPE), 0) << "ILF";
  EXPECT_EQ(testsupport::checkOf(d, D::IDC_BEAM_LF_NORM_VEC), 1);
  EXPECT_EQ(testsupport::textOf(d, D::IDC_NORMAL_SNS), CString("19"));
  EXPECT_EQ(testsupport::textOf(d, D::IDC_KEY_SNS), CString("19"));
  EXPECT_EQ(testsupport::textOf(d, D::IDC_TOTAL_SNS), CString("19"));
  // Without forward data the count handler takes 3 lead fields.
  d.SetDlgItemText(D::IDC_VECTOR_SNS, CString("2"));  // a read-only edit: set, not typed
  EXPECT_EQ(testsupport::textOf(d, D::IDC_LEADFIELDS), CString("3"));
  EXPECT_EQ(testsupport::textOf(d, D::IDC_TOTAL_SNS), CString("25"));
  CDlgEegInverseSettings* first = inverse.getDlgInvSettings();
  ASSERT_EQ(inverse.showDlgInvSettings(nullptr, nullptr, nullptr), 1);
  EXPECT_EQ(inverse.getDlgInvSettings(), first);
}

TEST(DlgEegInverseSettings, LoadingAndStoringKeepTheCountsWithinTheElectrodes) {
  struct Case {
    int64_t electrodes;
    int normal, vector, key;
    const char *shownNormal, *shownVector, *shownTotal, *shownKey;
  } cases[] = {
      {21, 25, 5, 60, "21", "0", "21", "21"},
      {21, 10, 15, 60, "10", "11", "43", "43"},
      {0, 25, 0, 5, "19", "0", "19", "5"},  // no electrodes known: 19
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.normal * 100 + c.vector);
    CEInverseqv inverse;
    CEDataTimeInverseqv data;
    CMeDataForwardqv fwd;
    fwd.numSns = c.electrodes;
    fwd.numLf = 3;
    data.m_nNormalSns = c.normal;
    data.m_nVectorSns = c.vector;
    data.m_nKeySns = c.key;
    ASSERT_EQ(inverse.showDlgInvSettings(&data, &fwd, nullptr), 1);
    CDialog& d = *inverse.getDlgInvSettings();
    EXPECT_EQ(testsupport::textOf(d, D::IDC_NORMAL_SNS), CString(c.shownNormal));
    EXPECT_EQ(testsupport::textOf(d, D::IDC_VECTOR_SNS), CString(c.shownVector));
    EXPECT_EQ(testsupport::textOf(d, D::IDC_TOTAL_SNS), CString(c.shownTotal));
    EXPECT_EQ(testsupport::textOf(d, D::IDC_KEY_SNS), CString(c.shownKey));
    EXPECT_EQ(data.m_nNormalSns, c.normal) << "loading changes nothing stored";
    // Apply stores the kept counts; key electrodes typed above the total are lowered to it.
    testsupport::typeInto(d, D::IDC_KEY_SNS, CString("500"));
    testsupport::clickButton(d, D::IDC_APPLY);
    EXPECT_EQ(CString(std::to_string(data.m_nNormalSns).c_str()), CString(c.shownNormal));
    EXPECT_EQ(CString(std::to_string(data.m_nVectorSns).c_str()), CString(c.shownVector));
    EXPECT_EQ(CString(std::to_string(data.m_nTotalSns).c_str()), CString(c.shownTotal));
    EXPECT_EQ(data.m_nKeySns, data.m_nTotalSns);
  }
}

// The first exchange fills the edit boxes one by one: the count handler must not read the boxes
// still empty back as input (a number message on opening, the counts changed).
TEST(DlgEegInverseSettings, OpeningAsksNothingAndChangesNoCount) {
  testsupport::MessageBoxRecorder boxes;
  CEInverseqv inverse;
  CEDataTimeInverseqv data;
  CMeDataForwardqv fwd;
  fwd.numSns = 21;
  fwd.numLf = 3;
  data.m_nNormalSns = 10;
  data.m_nVectorSns = 2;
  data.m_nKeySns = 5;
  ASSERT_EQ(inverse.showDlgInvSettings(&data, &fwd, nullptr), 1);
  EXPECT_EQ(boxes.count(), 0u) << (boxes.count() != 0 ? boxes.last() : CString());
  CDialog& d = *inverse.getDlgInvSettings();
  EXPECT_EQ(testsupport::textOf(d, D::IDC_NORMAL_SNS), CString("10"));
  EXPECT_EQ(testsupport::textOf(d, D::IDC_VECTOR_SNS), CString("2"));
  EXPECT_EQ(testsupport::textOf(d, D::IDC_TOTAL_SNS), CString("16"));
  EXPECT_EQ(testsupport::textOf(d, D::IDC_KEY_SNS), CString("5"));
}
