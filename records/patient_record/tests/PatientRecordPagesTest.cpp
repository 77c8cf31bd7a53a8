// The record window driven through the dialog driver: what the pages show, Apply then Cancel,
// OK, validation, pages without records and the image page's rich-text editing.
#include "records/patient_record/PatientRecordPages.h"

#include "records/patient_record/PatientRecordFace.h"
#include "afxui/MouseInput.h"
#include "afxui/UserInput.h"
#include "testsupport/TestSupport.h"
#include "ui/DlgRichInfo.h"

#include <gtest/gtest.h>

using testsupport::clickButton;
using testsupport::DialogScript;
using testsupport::MessageBoxRecorder;
using testsupport::textOf;
using testsupport::typeInto;

namespace {

// The cast to a reference throws std::bad_cast when the dialog is another kind, so a step that
// runs on the wrong window fails at once instead of using a bad pointer.
CPatientRecordSheet& sheetOf(CDialog& d) { return dynamic_cast<CPatientRecordSheet&>(d); }
// Brings the page to the front and returns it as the active page, so typing and reading go to the
// page on screen. Each call moves the selection, and whichever page was asked for last stays
// active.
CWnd& page(CDialog& d, int index) {
  CPatientRecordSheet& sheet = sheetOf(d);
  // EXPECT rather than ASSERT, because googletest's fatal assertions need a function that returns
  // void.
  EXPECT_TRUE(sheet.SetActivePage(index));
  return *sheet.GetActivePage();
}

}  // namespace

TEST(PatientRecordWindow, NewFacadeShowsTheDefaults) {
  CPatientRecordFaceqv face;
  DialogScript script;
  // The step runs while showPatientRecordDlg below is still inside its modal loop, so it has to
  // close the dialog itself for that call to return.
  script.then([](CDialog& d) {
    CWnd& p = page(d, 0);
    struct Box {
      int id;
      const char* text;
    } patient[] = {
        {CPagePatientRecords::IDC_ID, "900009"},   {CPagePatientRecords::IDC_NAME, "Name"},
        {CPagePatientRecords::IDC_SEX, "Sex"},     {CPagePatientRecords::IDC_PHONE, "Phone"},
        {CPagePatientRecords::IDC_FAX, "Fax"},     {CPagePatientRecords::IDC_EMAIL, "E-mail"},
        {CPagePatientRecords::IDC_DAY, "1"},       {CPagePatientRecords::IDC_MONTH, "1"},
        {CPagePatientRecords::IDC_YEAR, "2002"},   {CPagePatientRecords::IDC_STREET, "Street"},
        {CPagePatientRecords::IDC_CITY, "City"},   {CPagePatientRecords::IDC_COUNTRY, "Country"},
        {CPagePatientRecords::IDC_OTHER, ""},
    };
    // The control id is streamed so that a failing row of the table can be told from the others.
    for (const Box& b : patient) EXPECT_EQ(textOf(p, b.id), CString(b.text)) << b.id;
    CWnd& h = page(d, 1);
    Box hospital[] = {
        {CPageHospitalRecords::IDC_DEPARTMENT, "Department"}, {CPageHospitalRecords::IDC_DOCTOR, "Physician"},
        {CPageHospitalRecords::IDC_HOSPITAL, "Hospital"},     {CPageHospitalRecords::IDC_DIAGNOSIS, "Diagnosis"},
        {CPageHospitalRecords::IDC_CONTRAST, "Contrast"},     {CPageHospitalRecords::IDC_OPERATOR, "Scanner"},
        {CPageHospitalRecords::IDC_OTHERS, "Others"},         {CPageHospitalRecords::IDC_PROTOCOL, "Protocol"},
        {CPageHospitalRecords::IDC_APPLY_DAY, "0"},           {CPageHospitalRecords::IDC_APPLY_MONTH, "0"},
        {CPageHospitalRecords::IDC_APPLY_YEAR, "2002"},       {CPageHospitalRecords::IDC_TEST_DAY, "2"},
        {CPageHospitalRecords::IDC_TEST_MONTH, "1"},          {CPageHospitalRecords::IDC_TEST_YEAR, "2002"},
    };
    for (const Box& b : hospital) EXPECT_EQ(textOf(h, b.id), CString(b.text)) << b.id;
    // The sheet's own controls.
    EXPECT_EQ(textOf(d, CPatientRecordSheet::ID_PAGE_FIRST), CString("Patient Recordings"));
    // The page buttons have consecutive ids: ID_PAGE_FIRST plus the page index, so index 1 is the
    // hospital page.
    EXPECT_EQ(textOf(d, CPatientRecordSheet::ID_PAGE_FIRST + 1), CString("Hospital Recordings"));
    EXPECT_EQ(textOf(d, CPatientRecordSheet::ID_PAGE_FIRST + 2), CString("Scan Recordings"));
    EXPECT_EQ(textOf(d, CPatientRecordSheet::ID_APPLY_NOW), CString("Apply"));
    clickButton(d, IDCANCEL);
  });
  // The result is 1 although the dialog was cancelled, so it does not tell OK from Cancel.
  EXPECT_EQ(face.showPatientRecordDlg(nullptr, "Patient 1"), 1);
  // Fatal, because the next line indexes the first caption.
  ASSERT_EQ(script.captions().size(), 1u);
  EXPECT_EQ(script.captions()[0], CString("Patient 1"));
}

// Three dialogs run on one record: Apply then Cancel, OK, and a last look at what a reopened
// window shows. Each showPatientRecordDlg call below uses up one step, in the order they were
// queued.
TEST(PatientRecordWindow, ApplyThenCancelRestoresOkKeeps) {
  CPatientRecordFaceqv face;
  // No box is filled from this field. It is checked at the end, after a rollback and an OK, to
  // show that neither disturbs it.
  face.m_patientData.m_strName2 = "unstored";
  DialogScript script;
  script.then([](CDialog& d) {
    typeInto(page(d, 0), CPagePatientRecords::IDC_NAME, "Changed");
    typeInto(page(d, 1), CPageHospitalRecords::IDC_TEST_DAY, "17");
    // Typing into the test day left page 1 active, so page 0 has to be hidden here.
    EXPECT_FALSE(sheetOf(d).GetPage(0)->IsWindowVisible());  // only the active page shows
    EXPECT_TRUE(afxui::input::isEnabled(d, CPatientRecordSheet::ID_APPLY_NOW));
    clickButton(d, CPatientRecordSheet::ID_APPLY_NOW);
    // Applied: Apply waits for the next change, which a mouse move over a page marks.
    EXPECT_FALSE(afxui::input::isEnabled(d, CPatientRecordSheet::ID_APPLY_NOW));
    sheetOf(d).GetPage(1)->SendMessage(WM_MOUSEMOVE, 0, 0);
    EXPECT_TRUE(afxui::input::isEnabled(d, CPatientRecordSheet::ID_APPLY_NOW));
    // Cancel takes back even what Apply has already written: the name returns to its default and
    // the test day goes from 17 back to 2.
    clickButton(d, IDCANCEL);
  });
  // Captures the facade by reference to look at the record itself while the second dialog is open,
  // before anything is typed.
  script.then([&](CDialog& d) {
    EXPECT_EQ(face.m_patientData.m_strName, CString("Name"));  // restored between the two runs
    typeInto(page(d, 0), CPagePatientRecords::IDC_NAME, "Wang");
    // This box has no field in the record behind it. The text is lost on OK, and the third dialog
    // shows the box empty again.
    typeInto(page(d, 0), CPagePatientRecords::IDC_OTHER, "page only");
    typeInto(page(d, 0), CPagePatientRecords::IDC_ID, "42");
    clickButton(d, IDOK);
  });
  script.then([](CDialog& d) {
    EXPECT_EQ(textOf(page(d, 0), CPagePatientRecords::IDC_OTHER), CString(""));
    EXPECT_EQ(textOf(page(d, 0), CPagePatientRecords::IDC_NAME), CString("Wang"));
    clickButton(d, IDCANCEL);
  });
  face.showPatientRecordDlg(nullptr, "A");
  EXPECT_EQ(face.m_hospitalRecord.m_nTestDay, 2);
  face.showPatientRecordDlg(nullptr, "A");
  EXPECT_EQ(face.m_patientData.m_strName, CString("Wang"));
  EXPECT_EQ(face.getHospitalID(), 42ul);
  // Still the value set before the first dialog.
  EXPECT_EQ(face.m_patientData.m_strName2, CString("unstored"));
  face.showPatientRecordDlg(nullptr, "A");
  // Proves that all three steps ran. The checks inside a step whose dialog never opened would
  // otherwise be skipped without a failure.
  EXPECT_EQ(script.unfinished(), 0);
}

// A rejected number keeps the window open and the record unchanged. The patient id wants a
// positive integer, while the date boxes ask for an integer.
TEST(PatientRecordWindow, NumberBoxesAreValidated) {
  struct Case {
    int page;
    int id;
    const char* text;
    const char* message;
  } cases[] = {
      {0, CPagePatientRecords::IDC_ID, "-5", "Please enter a positive integer."},
      {0, CPagePatientRecords::IDC_YEAR, "2002.5", "Please enter an integer."},
      {1, CPageHospitalRecords::IDC_APPLY_MONTH, "May", "Please enter an integer."},
  };
  for (const Case& c : cases) {
    CPatientRecordFaceqv face;
    MessageBoxRecorder boxes;
    DialogScript script;
    script.then([&](CDialog& d) {
      typeInto(page(d, c.page), c.id, c.text);
      clickButton(d, IDOK);
      // A modal result of -1 means no button has ended the dialog, so OK was refused.
      EXPECT_EQ(d.modalResult(), -1) << c.text;  // still open
      // Cancel is needed to leave the modal loop, since OK did not close the window.
      clickButton(d, IDCANCEL);
    });
    face.showPatientRecordDlg(nullptr, "V");
    EXPECT_EQ(boxes.last(), CString(c.message)) << c.text;
    // The id typed in the first case, -5, has not reached the record, which still holds the
    // default.
    EXPECT_EQ(face.getHospitalID(), 900009ul);
  }
}

// The pages are added without being given a record, so each must cope with having nothing to show
// or store.
TEST(PatientRecordWindow, PagesWithoutRecords) {
  MessageBoxRecorder boxes;
  CPatientRecordSheet sheet("S", nullptr);
  CPagePatientRecords patient;
  CPageHospitalRecords hospital;
  CPageMedicalImageRecord image;
  sheet.AddPage(&patient);
  sheet.AddPage(&hospital);
  sheet.AddPage(&image);
  DialogScript script;
  script.then([&](CDialog& d) {
    EXPECT_EQ(textOf(page(d, 0), CPagePatientRecords::IDC_NAME), CString(""));
    // The returned page is not needed; the call is made for the page switch itself.
    page(d, 1);
    clickButton(page(d, 2), CPageMedicalImageRecord::IDC_REPORT);
    clickButton(d, IDOK);
  });
  // Missing records raise messages but do not stop OK from closing the sheet, unlike a number that
  // fails validation.
  EXPECT_EQ(sheet.DoModal(), IDOK);
  const std::vector<CString> expected = {"No patient data?!", "No hospital information?!",
                                         "Medical imaging record is not initialized!", "No hospital information?!"};
  // Comparing the whole list also fixes the order and the repeats: the hospital message comes
  // twice, the patient one once.
  EXPECT_EQ(boxes.texts(), expected);
}

TEST(PatientRecordWindow, ImagePageButtonsEditTheRecordTexts) {
  CPatientRecordFaceqv face;
  DialogScript script;
  // Each click opens a nested dialog and returns when that one closes. The two steps queued below
  // therefore run in the middle of this one, in the order of the clicks.
  script.then([](CDialog& d) {
    CWnd& image = page(d, 2);
    clickButton(image, CPageMedicalImageRecord::IDC_CLINICAL_DATA);
    clickButton(image, CPageMedicalImageRecord::IDC_OTHER_TESTS);
    clickButton(d, IDOK);
  });
  script.then([](CDialog& info) {
    EXPECT_EQ(textOf(info, IDC_RICHEDIT_INFO), CString("No"));
    typeInto(info, IDC_RICHEDIT_INFO, "Left temporal spikes");
    clickButton(info, IDOK);
  });
  script.then([](CDialog& info) {
    // Escape discards the edit, so the third text keeps its default "Non" at the end of the test.
    typeInto(info, IDC_RICHEDIT_INFO, "dropped");
    testsupport::pressKey(info, 0, VK_ESCAPE);
  });
  face.showPatientRecordDlg(nullptr, "I");
  // Caption 0 belongs to the record window itself, and 1 to the first text dialog opened from it.
  EXPECT_EQ(script.captions()[1], CString("Clinical findings"));
  EXPECT_EQ(face.m_imageRecord.m_strImageText1, CString("Left temporal spikes"));
  EXPECT_EQ(face.m_imageRecord.m_strImageText3, CString("Non"));
}
