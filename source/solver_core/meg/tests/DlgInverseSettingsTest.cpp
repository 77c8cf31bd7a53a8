// The modeless "Inverse Settings" dialog: what it shows, what it stores and when.
#include "source/solver_core/meg/DlgInverseSettings.h"

#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/solver_core/meg/MDataTimeInverse.h"
#include "source/solver_core/meg/MInverseqv.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using D = CDlgInverseSettings;

// Drives the dialog through the operator that owns it and compares its controls with the settings
// objects. Tests open it with showDlgInvSettings, change controls through testsupport and then
// read the data, the forward settings or m_nInvType. Edited numbers wait for Apply or OK, the type
// list stores at once, and a running scan blocks storing.
TEST(DlgInverseSettings, FirstOpeningShowsTheDefaults) {
  testsupport::MessageBoxRecorder boxes;
  CMInverseqv inverse;
  CMDataForwardqv fwd;
  fwd.numLf = 3;
  // With null data the dialog has no time-inverse settings to read, so the sensor counts checked
  // below are its defaults.
  ASSERT_EQ(inverse.showDlgInvSettings(nullptr, &fwd, nullptr), 1);
  CDialog& d = *inverse.getDlgInvSettings();
  EXPECT_EQ(testsupport::checkOf(d, D::IDC_BEAM_LF_NORM_VEC), 1);
  EXPECT_EQ(testsupport::textOf(d, D::IDC_NORMAL_SNS), CString("90"));
  EXPECT_EQ(testsupport::textOf(d, D::IDC_VECTOR_SNS), CString("0"));
  EXPECT_EQ(testsupport::textOf(d, D::IDC_KEY_SNS), CString("60"));
  EXPECT_EQ(testsupport::textOf(d, D::IDC_TOTAL_SNS), CString("90"));
  EXPECT_EQ(testsupport::textOf(d, D::IDC_LEADFIELDS), CString("3"));
  EXPECT_EQ(testsupport::itemsOf(d, D::IDC_INVERSE_TYPE).size(), 4u);
  EXPECT_EQ(testsupport::selectionOf(d, D::IDC_INVERSE_TYPE), 1) << "SVD";
  EXPECT_EQ(boxes.count(), 0u) << "opening asks nothing";
  // A second call reuses the window.
  CDlgInverseSettings* first = inverse.getDlgInvSettings();
  ASSERT_EQ(inverse.showDlgInvSettings(nullptr, &fwd, nullptr), 1);
  EXPECT_EQ(inverse.getDlgInvSettings(), first);
}

TEST(DlgInverseSettings, LoadsStoresAndClampsTheActiveLeadField) {
  CMInverseqv inverse;
  CMDataTimeInverseqv data;
  CMDataForwardqv fwd;
  fwd.numLf = 3;
  data.m_nNormalSns = 90;
  data.m_nVectorSns = 10;
  data.m_nBeamMode = 0;
  ASSERT_EQ(inverse.showDlgInvSettings(&data, &fwd, nullptr), 1);
  CDialog& d = *inverse.getDlgInvSettings();
  // A vector sensor counts three times: 90 + 3 * 10 = 120. The 60 key sensors do not enter the
  // total.
  EXPECT_EQ(testsupport::textOf(d, D::IDC_TOTAL_SNS), CString("120"));
  EXPECT_EQ(testsupport::checkOf(d, D::IDC_BEAM_ALL), 1);
  // With 3 lead fields the valid indices are 0 to 2, so 7 and 3 become 2 and -1 becomes 0. The
  // correction shows as soon as the text is set, with no Apply.
  const struct {
    const char* typed;
    const char* shown;
  } cases[] = {{"7", "2"}, {"-1", "0"}, {"3", "2"}, {"1", "1"}};
  for (const auto& c : cases) {
    d.SetDlgItemText(D::IDC_ACTIVE_LF, CString(c.typed));  // a read-only edit: set, not typed
    EXPECT_EQ(testsupport::textOf(d, D::IDC_ACTIVE_LF), CString(c.shown)) << c.typed;
  }
  // Edits are not stored until Apply; Update brings the settings back.
  testsupport::typeInto(d, D::IDC_NORMAL_SNS, CString("50"));
  // The total follows the edit at once: 50 + 3 * 10 = 80, while the stored count is still 90.
  EXPECT_EQ(testsupport::textOf(d, D::IDC_TOTAL_SNS), CString("80"));
  testsupport::typeInto(d, D::IDC_KEY_SNS, CString("20"));
  EXPECT_EQ(data.m_nNormalSns, 90);
  testsupport::clickButton(d, D::IDC_UPDATE);
  EXPECT_EQ(testsupport::textOf(d, D::IDC_NORMAL_SNS), CString("90"));
  EXPECT_EQ(testsupport::textOf(d, D::IDC_KEY_SNS), CString("60"));
  // Typed again because Update has discarded the first edits.
  testsupport::typeInto(d, D::IDC_NORMAL_SNS, CString("50"));
  testsupport::typeInto(d, D::IDC_KEY_SNS, CString("20"));
  testsupport::clickButton(d, D::IDC_BEAM_PROX);
  testsupport::setChecked(d, D::IDC_NORMALIZE, 1);
  testsupport::clickButton(d, D::IDC_APPLY);
  EXPECT_EQ(data.m_nNormalSns, 50);
  EXPECT_EQ(data.m_nTotalSns, 80);
  EXPECT_EQ(data.m_nKeySns, 20);
  EXPECT_EQ(data.m_nBeamMode, 5);
  EXPECT_EQ(fwd.rmsNormalised, 1);
  EXPECT_EQ(fwd.getNumLf(), 3) << "the number of lead fields is never stored";
  // The type list stores at once.
  testsupport::chooseItem(d, D::IDC_INVERSE_TYPE, 3);
  // No Apply comes between the choice and this check.
  EXPECT_EQ(inverse.m_nInvType, CMInverse::kQr);
  testsupport::typeInto(d, D::IDC_KEY_SNS, CString("33"));
  // OK stores as Apply does; the key count goes from 20 to 33.
  testsupport::clickButton(d, IDOK);
  EXPECT_EQ(data.m_nKeySns, 33);
}

TEST(DlgInverseSettings, NothingIsStoredWhileAScanRuns) {
  CMInverseqv inverse;
  CMDataTimeInverseqv data;
  ASSERT_EQ(inverse.showDlgInvSettings(&data, nullptr, nullptr), 1);
  CDlgInverseSettings& d = *inverse.getDlgInvSettings();
  d.setScanRunning(true);
  EXPECT_FALSE(d.GetDlgItem(D::IDC_APPLY)->IsWindowEnabled());
  EXPECT_FALSE(d.GetDlgItem(D::IDC_INVERSE_TYPE)->IsWindowEnabled());
  testsupport::typeInto(d, D::IDC_KEY_SNS, CString("12"));
  // Called directly to get past the disabled Apply button: the store itself has to refuse during a
  // scan, and so does OK on the next line.
  d.storeToSettings();
  testsupport::clickButton(d, IDOK);
  EXPECT_EQ(data.m_nKeySns, 60);
  EXPECT_EQ(inverse.m_nInvType, CMInverse::kSvd);
  // d is used again after this call, which relies on the window being reused rather than created
  // anew.
  ASSERT_EQ(inverse.showDlgInvSettings(&data, nullptr, nullptr), 1);
  d.setScanRunning(false);
  // Once the scan flag is cleared, the same edit goes through, so the refusal came from the flag
  // and not from the value.
  testsupport::typeInto(d, D::IDC_KEY_SNS, CString("12"));
  testsupport::clickButton(d, D::IDC_APPLY);
  EXPECT_EQ(data.m_nKeySns, 12);
}

TEST(DlgInverseSettings, ACopyOfTheOperatorHasNoDialogOfItsOwn) {
  CMInverseqv inverse;
  ASSERT_EQ(inverse.showDlgInvSettings(nullptr, nullptr, nullptr), 1);
  // Differs from the SVD setting that a fresh operator shows, so finding it in the copy proves the
  // type was copied and not just defaulted.
  inverse.m_nInvType = CMInverse::kLu;
  CMInverseqv copy(inverse);
  EXPECT_EQ(copy.getDlgInvSettings(), nullptr);
  EXPECT_EQ(copy.m_nInvType, CMInverse::kLu);
}
