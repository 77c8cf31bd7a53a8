/*
 * Lays out three record dialogs (clinical history, physical examination, test recordings) and sets
 * up a property sheet with a patient and a hospital page. The layouts are built in code and
 * registered under their dialog IDs during static initialization, so they are in place before any
 * dialog is opened and no function has to be called for it. Two layouts are plain tables; the
 * examination one is computed from the list of labels that choiceLabel also reads. The sheet adds
 * its pages on construction and brings both to life when it opens.
 */
#include "records/patient_record/ClinicalRecordDialogs.h"

#include "afxui/DialogTemplate.h"

namespace {

using afxui::Control;
constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_TABSTOP;
// ES_WANTRETURN makes Enter start a new line in these fields; without it the key would press the
// default OK button.
constexpr DWORD kText = ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_TABSTOP;

// Positions and sizes are in dialog units. Paired fields are 140 wide at x 7 and 153, so the right
// one ends at 293 and leaves the same margin of 7 in the width of 300.
const afxui::DialogTemplateRegistration registerClinicalHistory({
    .id = CDlgClinicalHistory::IDD,
    .caption = "Clinical History",
    .cx = 300,
    .cy = 262,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .controls = {
        {IDC_STATIC, Control::Text, "Patient", 7, 9, 40, 8},
        {CDlgClinicalHistory::IDC_PATIENT, Control::Edit, "", 50, 7, 95, 13, kEdit},
        {IDC_STATIC, Control::Text, "Doctor", 155, 9, 40, 8},
        {CDlgClinicalHistory::IDC_DOCTOR, Control::Edit, "", 198, 7, 95, 13, kEdit},
        {IDC_STATIC, Control::Text, "Admission", 7, 27, 40, 8},
        {CDlgClinicalHistory::IDC_ADMISSION, Control::Edit, "", 50, 25, 95, 13, kEdit},
        {IDC_STATIC, Control::Text, "Chief Complaints", 7, 44, 80, 8},
        {CDlgClinicalHistory::IDC_COMPLAINTS, Control::Edit, "", 7, 54, 286, 24, kText},
        {IDC_STATIC, Control::Text, "Present History", 7, 82, 80, 8},
        {CDlgClinicalHistory::IDC_PRESENT_HISTORY, Control::Edit, "", 7, 92, 140, 30, kText},
        {IDC_STATIC, Control::Text, "Past History", 153, 82, 80, 8},
        {CDlgClinicalHistory::IDC_PAST_HISTORY, Control::Edit, "", 153, 92, 140, 30, kText},
        {IDC_STATIC, Control::Text, "Family History", 7, 126, 80, 8},
        {CDlgClinicalHistory::IDC_FAMILY_HISTORY, Control::Edit, "", 7, 136, 140, 30, kText},
        {IDC_STATIC, Control::Text, "Examinations", 153, 126, 80, 8},
        {CDlgClinicalHistory::IDC_EXAMINATIONS, Control::Edit, "", 153, 136, 140, 30, kText},
        {IDC_STATIC, Control::Text, "Tests", 7, 170, 80, 8},
        {CDlgClinicalHistory::IDC_TESTS, Control::Edit, "", 7, 180, 286, 24, kText},
        {IDC_STATIC, Control::Text, "Diagnosis", 7, 208, 80, 8},
        {CDlgClinicalHistory::IDC_DIAGNOSIS, Control::Edit, "", 7, 218, 286, 20, kText},
        {IDOK, Control::DefPushButton, "OK", 186, 242, 50, 14, WS_TABSTOP},
        {IDCANCEL, Control::PushButton, "Cancel", 243, 242, 50, 14, WS_TABSTOP},
    }});

// The index ties each label to the control IDC_FIRST_CHOICE + k, so reordering the strings moves
// the meaning of each list. Too many strings do not compile; too few leave null entries.
const char* const kExamLabels[CDlgClinicalPhysicalExam::kChoices] = {
    "Alertness", "Orientation", "Attention", "Memory", "Language", "Speech", "Motor", "Sensation"};

afxui::DialogTemplate physicalExamTemplate() {
  afxui::DialogTemplate t;
  t.id = CDlgClinicalPhysicalExam::IDD;
  t.caption = "Physical Examination";
  t.cx = 200;
  // Four rows of 20 plus 30 for the margins and buttons: 110, which puts the buttons at y 90,
  // below the last row at 69.
  t.cy = 4 * 20 + 30;
  t.fontName = "MS Sans Serif";
  t.fontSize = 8;
  // Two columns of four: a label and a drop-down list each.
  for (int k = 0; k < CDlgClinicalPhysicalExam::kChoices; ++k) {
    // Fills the left column downwards, then the right: k = 5 gives x = 7 + 97 = 104 and y = 9 + 20
    // = 29.
    const int x = 7 + (k / 4) * 97, y = 9 + (k % 4) * 20;
    t.controls.push_back({IDC_STATIC, Control::Text, kExamLabels[k], x, y + 2, 38, 8});
    // The IDs run on from IDC_FIRST_CHOICE, so kChoices consecutive values must stay free for
    // them. The height of 60 includes the opened list, not just the closed box.
    t.controls.push_back({CDlgClinicalPhysicalExam::IDC_FIRST_CHOICE + k, Control::DropDownList, "", x + 40, y, 50,
                          60, WS_VSCROLL | WS_TABSTOP});
  }
  t.controls.push_back({IDOK, Control::DefPushButton, "OK", 86, t.cy - 20, 50, 14, WS_TABSTOP});
  t.controls.push_back({IDCANCEL, Control::PushButton, "Cancel", 143, t.cy - 20, 50, 14, WS_TABSTOP});
  return t;
}

const afxui::DialogTemplateRegistration registerPhysicalExam(physicalExamTemplate());

const afxui::DialogTemplateRegistration registerMegEegRecord({
    .id = CDlgMegEegRecord::IDD,
    .caption = "Test Recordings",
    .cx = 300,
    .cy = 230,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .controls = {
        {IDC_STATIC, Control::Text, "Request", 7, 7, 60, 8},
        {IDC_STATIC, Control::Text, "Date", 200, 7, 20, 8},
        {CDlgMegEegRecord::IDC_REQUEST_DATE, Control::Edit, "", 223, 5, 70, 13, kEdit},
        {CDlgMegEegRecord::IDC_REQUEST, Control::Edit, "", 7, 20, 286, 24, kText},
        {IDC_STATIC, Control::Text, "Test", 7, 49, 60, 8},
        {IDC_STATIC, Control::Text, "Date", 200, 49, 20, 8},
        {CDlgMegEegRecord::IDC_TEST_DATE, Control::Edit, "", 223, 47, 70, 13, kEdit},
        {CDlgMegEegRecord::IDC_SPONTANEOUS, Control::CheckBox, "Spontaneous", 7, 63, 55, 10, WS_TABSTOP},
        {CDlgMegEegRecord::IDC_SEF, Control::CheckBox, "SEF", 65, 63, 30, 10, WS_TABSTOP},
        {CDlgMegEegRecord::IDC_AEF, Control::CheckBox, "AEF", 100, 63, 30, 10, WS_TABSTOP},
        {CDlgMegEegRecord::IDC_VEF, Control::CheckBox, "VEF", 135, 63, 30, 10, WS_TABSTOP},
        {CDlgMegEegRecord::IDC_LANGUAGE, Control::CheckBox, "Language", 170, 63, 45, 10, WS_TABSTOP},
        {CDlgMegEegRecord::IDC_TEST, Control::Edit, "", 7, 76, 286, 24, kText},
        {IDC_STATIC, Control::Text, "Findings", 7, 105, 60, 8},
        {CDlgMegEegRecord::IDC_FINDINGS, Control::Edit, "", 7, 115, 286, 36, kText},
        {IDC_STATIC, Control::Text, "Report", 7, 156, 60, 8},
        {IDC_STATIC, Control::Text, "Date", 200, 156, 20, 8},
        {CDlgMegEegRecord::IDC_REPORT_DATE, Control::Edit, "", 223, 154, 70, 13, kEdit},
        {CDlgMegEegRecord::IDC_REPORT, Control::Edit, "", 7, 169, 286, 36, kText},
        {IDOK, Control::DefPushButton, "OK", 186, 210, 50, 14, WS_TABSTOP},
        {IDCANCEL, Control::PushButton, "Cancel", 243, 210, 50, 14, WS_TABSTOP},
    }});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgClinicalHistory, CDialog)
IMPLEMENT_DYNAMIC(CDlgClinicalPhysicalExam, CDialog)
IMPLEMENT_DYNAMIC(CDlgMegEegRecord, CDialog)
IMPLEMENT_DYNAMIC(CPSheetScanRecords, CPatientRecordSheet)

const char* CDlgClinicalPhysicalExam::choiceLabel(int k) { return k >= 0 && k < kChoices ? kExamLabels[k] : ""; }

// The pages are members, already constructed when this body runs, and the sheet keeps pointers to
// them. The order of the calls sets the indices used in OnInitDialog: 0 patient, 1 hospital.
CPSheetScanRecords::CPSheetScanRecords(const CString& caption, CWnd* parent) : CPatientRecordSheet(caption, parent) {
  AddPage(&m_pagePatient);
  AddPage(&m_pageHospital);
}

BOOL CPSheetScanRecords::OnInitDialog() {
  CPatientRecordSheet::OnInitDialog();
  CenterWindow();
  // Both pages exist from the start, marked changed: OK writes both into their records.
  SetActivePage(1);
  // A page's window is made when the page is first activated. The visit to page 1 creates that
  // page, and going back leaves the patient page in front.
  SetActivePage(0);
  // Must come after the activations, since SetModified has no effect on a page without a window.
  m_pagePatient.SetModified(TRUE);
  m_pageHospital.SetModified(TRUE);
  return TRUE;
}
