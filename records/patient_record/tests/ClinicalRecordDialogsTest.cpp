// The further record forms and the second record sheet: their captions and boxes, and the sheet
// opening centred with both pages changed, so that OK writes both records and Cancel neither.
#include "records/patient_record/ClinicalRecordDialogs.h"

#include "afxui/WndClass.h"
#include "records/patient_record/PatientRecord.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

using testsupport::clickButton;
using testsupport::DialogScript;
using testsupport::textOf;
using testsupport::typeInto;

// Each case opens its form modally with a script step queued beforehand, because DoModal returns
// only once that step has pressed a button.
TEST(ClinicalRecordForms, EachFormShowsItsBoxesAndClosesWithOk) {
  struct Case {
    const char* caption;
    // The form is a temporary built inside the call, so it is constructed only when its case runs
    // and lives until DoModal returns.
    std::function<INT_PTR()> run;
    std::vector<int> boxes;
  };
  const Case cases[] = {
      {"Clinical History", [] { return CDlgClinicalHistory().DoModal(); },
       {CDlgClinicalHistory::IDC_PATIENT, CDlgClinicalHistory::IDC_DOCTOR, CDlgClinicalHistory::IDC_ADMISSION,
        CDlgClinicalHistory::IDC_COMPLAINTS, CDlgClinicalHistory::IDC_PRESENT_HISTORY,
        CDlgClinicalHistory::IDC_PAST_HISTORY, CDlgClinicalHistory::IDC_FAMILY_HISTORY,
        CDlgClinicalHistory::IDC_EXAMINATIONS, CDlgClinicalHistory::IDC_TESTS, CDlgClinicalHistory::IDC_DIAGNOSIS}},
      {"Physical Examination", [] { return CDlgClinicalPhysicalExam().DoModal(); },
       {CDlgClinicalPhysicalExam::IDC_FIRST_CHOICE, CDlgClinicalPhysicalExam::IDC_FIRST_CHOICE + 7}},
      {"Test Recordings", [] { return CDlgMegEegRecord().DoModal(); },
       {CDlgMegEegRecord::IDC_REQUEST, CDlgMegEegRecord::IDC_REQUEST_DATE, CDlgMegEegRecord::IDC_TEST,
        CDlgMegEegRecord::IDC_TEST_DATE, CDlgMegEegRecord::IDC_FINDINGS, CDlgMegEegRecord::IDC_REPORT,
        CDlgMegEegRecord::IDC_REPORT_DATE}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    // A fresh script per case keeps the captions apart, so a count of 1 below means that this case
    // opened exactly one dialog.
    DialogScript script;
    script.then([&](CDialog& d) {
      // A missing box is recorded without leaving the step, so the OK click that ends the modal
      // loop is still reached.
      for (int id : c.boxes) EXPECT_NE(d.GetDlgItem(id), nullptr) << id;
      clickButton(d, IDOK);
    });
    EXPECT_EQ(c.run(), IDOK);
    // Must stop the test on a mismatch, since the next line indexes the first caption.
    ASSERT_EQ(script.captions().size(), 1u);
    EXPECT_EQ(script.captions()[0], CString(c.caption));
  }
  // The test record's check boxes.
  DialogScript script;
  script.then([](CDialog& d) {
    const std::pair<int, const char*> checks[] = {{CDlgMegEegRecord::IDC_SPONTANEOUS, "Spontaneous"},
                                                  {CDlgMegEegRecord::IDC_SEF, "SEF"},
                                                  {CDlgMegEegRecord::IDC_AEF, "AEF"},
                                                  {CDlgMegEegRecord::IDC_VEF, "VEF"},
                                                  {CDlgMegEegRecord::IDC_LANGUAGE, "Language"}};
    for (const auto& [id, text] : checks) EXPECT_EQ(textOf(d, id), CString(text));
    clickButton(d, IDCANCEL);
  });
  // Closed with Cancel, unlike the cases above, so the result is seen to follow the button
  // pressed.
  EXPECT_EQ(CDlgMegEegRecord().DoModal(), IDCANCEL);
  EXPECT_EQ(CString(CDlgClinicalPhysicalExam::choiceLabel(0)), CString("Alertness"));
}

TEST(ScanRecordsSheet, OpensCentredWithBothPagesChangedAndOkWritesBoth) {
  for (const bool ok : {true, false}) {
    SCOPED_TRACE(ok);
    CPatientDataqv patient;
    CHospitalRecordqv hospital;
    // Copies taken before the sheet runs; the Cancel round compares the records with them.
    const CString name = patient.m_strName, department = hospital.m_strApplyDepartment;
    CPSheetScanRecords sheet(CString("Scan Records"), nullptr);
    // The pages keep plain pointers to the records, which are declared before the sheet and
    // therefore outlive it.
    sheet.m_pagePatient.m_pPatientData = &patient;
    sheet.m_pageHospital.m_pHospitalRecord = &hospital;
    DialogScript script;
    script.then([&](CDialog& d) {
      // Two page selectors; Apply is on at once, both pages marked changed.
      EXPECT_TRUE(d.GetDlgItem(CPatientRecordSheet::ID_PAGE_FIRST)->IsWindowVisible());
      EXPECT_TRUE(d.GetDlgItem(CPatientRecordSheet::ID_PAGE_FIRST + 1)->IsWindowVisible());
      // The third selector (0x3100 + 2 = 0x3102) must exist, as it is dereferenced here, but stays
      // hidden because the sheet has two pages.
      EXPECT_FALSE(d.GetDlgItem(CPatientRecordSheet::ID_PAGE_FIRST + 2)->IsWindowVisible());
      EXPECT_TRUE(d.GetDlgItem(CPatientRecordSheet::ID_APPLY_NOW)->IsWindowEnabled());
      EXPECT_TRUE(sheet.m_pagePatient.IsModified());
      EXPECT_TRUE(sheet.m_pageHospital.IsModified());
      // Centred on the screen.
      CRect window;
      d.GetWindowRect(&window);
      // Only the horizontal centre is checked, and only when a screen width is reported. The 2
      // pixels absorb integer halving: a width of 1365 gives 682.
      if (const int cx = GetSystemMetrics(SM_CXSCREEN); cx > 0) EXPECT_LE(std::abs(window.CenterPoint().x - cx / 2), 2);
      typeInto(*sheet.GetPage(0), CPagePatientRecords::IDC_NAME, CString("Ada"));
      // Page 1 is made on first use, so it must be activated before its box can be typed into;
      // page 0 has to validate first.
      ASSERT_TRUE(sheet.SetActivePage(1));
      typeInto(*sheet.GetPage(1), CPageHospitalRecords::IDC_DEPARTMENT, CString("Neurology"));
      clickButton(d, ok ? IDOK : IDCANCEL);
    });
    EXPECT_EQ(sheet.DoModal(), ok ? IDOK : IDCANCEL);
    // The name was typed on a page no longer active at the click, so OK must apply both pages.
    // With Cancel, "Ada" has passed page 0's validation but must not reach the record.
    EXPECT_EQ(patient.m_strName, ok ? CString("Ada") : name);
    EXPECT_EQ(hospital.m_strApplyDepartment, ok ? CString("Neurology") : department);
  }
}
