// The record window's sheet, its three pages and their templates, and the facade's call that
// opens it.
#include "records/patient_record/PatientRecordPages.h"

#include "afx/MessageBox.h"
#include "afxui/Controls.h"
#include "afxui/DataExchange.h"
#include "afxui/MouseInput.h"
#include "records/patient_record/PatientRecordFace.h"
#include "ui/DlgRichInfo.h"

namespace {

using afxui::Control;
// One-line edits: the text scrolls sideways past the box width, and Tab stops at each.
constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_TABSTOP;
// Pages are child windows of the sheet, which lets a page find the sheet through GetParent. They
// carry no WS_VISIBLE; SetActivePage shows and hides them.
constexpr DWORD kPageStyle = WS_CHILD | DS_SETFONT;

// Defined at namespace scope, so the template is set up with the program's statics, before any
// page is created by its ID. Positions and sizes are in dialog units. The 280 by 170 size is
// repeated in SetActivePage, so change both together. Each edit here has its DDX_Text line in
// DoDataExchange; a new edit needs one too.
const afxui::DialogTemplateRegistration registerPatientPage({
    .id = CPagePatientRecords::IDD,
    .caption = "Patient Recordings",
    .cx = 280,
    .cy = 170,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .style = kPageStyle,
    .controls = {
        {IDC_STATIC, Control::Text, " ID", 10, 10, 40, 8},
        {CPagePatientRecords::IDC_ID, Control::Edit, "", 55, 8, 80, 13, kEdit},
        {IDC_STATIC, Control::Text, "Name", 145, 10, 40, 8},
        {CPagePatientRecords::IDC_NAME, Control::Edit, "", 190, 8, 80, 13, kEdit},
        {IDC_STATIC, Control::Text, "Sex", 10, 28, 40, 8},
        {CPagePatientRecords::IDC_SEX, Control::Edit, "", 55, 26, 80, 13, kEdit},
        {IDC_STATIC, Control::Text, "E-mail", 145, 28, 40, 8},
        {CPagePatientRecords::IDC_EMAIL, Control::Edit, "", 190, 26, 80, 13, kEdit},
        {IDC_STATIC, Control::Text, "Phone Number", 10, 46, 45, 8},
        {CPagePatientRecords::IDC_PHONE, Control::Edit, "", 55, 44, 80, 13, kEdit},
        {IDC_STATIC, Control::Text, "Fax  Number", 145, 46, 45, 8},
        {CPagePatientRecords::IDC_FAX, Control::Edit, "", 190, 44, 80, 13, kEdit},
        {IDC_STATIC, Control::GroupBox, "Birth Day", 7, 62, 266, 30},
        {IDC_STATIC, Control::Text, "Day", 14, 75, 20, 8},
        {CPagePatientRecords::IDC_DAY, Control::Edit, "", 36, 73, 45, 13, kEdit},
        {IDC_STATIC, Control::Text, "Month", 95, 75, 25, 8},
        {CPagePatientRecords::IDC_MONTH, Control::Edit, "", 122, 73, 45, 13, kEdit},
        {IDC_STATIC, Control::Text, "Year", 181, 75, 20, 8},
        {CPagePatientRecords::IDC_YEAR, Control::Edit, "", 205, 73, 55, 13, kEdit},
        {IDC_STATIC, Control::GroupBox, "Address", 7, 96, 266, 48},
        {IDC_STATIC, Control::Text, "Street and/or Department", 14, 109, 85, 8},
        {CPagePatientRecords::IDC_STREET, Control::Edit, "", 102, 107, 164, 13, kEdit},
        {IDC_STATIC, Control::Text, "City/Province", 14, 127, 45, 8},
        {CPagePatientRecords::IDC_CITY, Control::Edit, "", 62, 125, 75, 13, kEdit},
        {IDC_STATIC, Control::Text, "Country", 145, 127, 30, 8},
        {CPagePatientRecords::IDC_COUNTRY, Control::Edit, "", 180, 125, 86, 13, kEdit},
        {IDC_STATIC, Control::Text, "Other", 10, 152, 40, 8},
        {CPagePatientRecords::IDC_OTHER, Control::Edit, "", 55, 150, 215, 13, kEdit},
    }});

// Same size and font as the patient page, since both fill the same area of the sheet. The apply
// and test dates are three separate number fields each, exchanged one by one.
const afxui::DialogTemplateRegistration registerHospitalPage({
    .id = CPageHospitalRecords::IDD,
    .caption = "Hospital Recordings",
    .cx = 280,
    .cy = 170,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .style = kPageStyle,
    .controls = {
        {IDC_STATIC, Control::Text, "Apply Department", 10, 10, 60, 8},
        {CPageHospitalRecords::IDC_DEPARTMENT, Control::Edit, "", 75, 8, 195, 13, kEdit},
        {IDC_STATIC, Control::Text, "Apply Doctor", 10, 26, 60, 8},
        {CPageHospitalRecords::IDC_DOCTOR, Control::Edit, "", 75, 24, 70, 13, kEdit},
        {IDC_STATIC, Control::Text, "Apply Hospital", 150, 26, 50, 8},
        {CPageHospitalRecords::IDC_HOSPITAL, Control::Edit, "", 200, 24, 70, 13, kEdit},
        {IDC_STATIC, Control::Text, "Clinical Diagnosis", 10, 42, 60, 8},
        {CPageHospitalRecords::IDC_DIAGNOSIS, Control::Edit, "", 75, 40, 195, 13, kEdit},
        {IDC_STATIC, Control::Text, "Contrast Agent", 10, 58, 60, 8},
        {CPageHospitalRecords::IDC_CONTRAST, Control::Edit, "", 75, 56, 70, 13, kEdit},
        {IDC_STATIC, Control::Text, "Operator", 150, 58, 50, 8},
        {CPageHospitalRecords::IDC_OPERATOR, Control::Edit, "", 200, 56, 70, 13, kEdit},
        {IDC_STATIC, Control::Text, " Protocol", 10, 74, 60, 8},
        {CPageHospitalRecords::IDC_PROTOCOL, Control::Edit, "", 75, 72, 195, 13, kEdit},
        {IDC_STATIC, Control::Text, "Other Information", 10, 90, 60, 8},
        {CPageHospitalRecords::IDC_OTHERS, Control::Edit, "", 75, 88, 195, 13, kEdit},
        {IDC_STATIC, Control::GroupBox, "Apply Time", 7, 106, 266, 28},
        {IDC_STATIC, Control::Text, "Day", 14, 118, 20, 8},
        {CPageHospitalRecords::IDC_APPLY_DAY, Control::Edit, "", 36, 116, 45, 13, kEdit},
        {IDC_STATIC, Control::Text, "Month", 95, 118, 25, 8},
        {CPageHospitalRecords::IDC_APPLY_MONTH, Control::Edit, "", 122, 116, 45, 13, kEdit},
        {IDC_STATIC, Control::Text, "Year", 181, 118, 20, 8},
        {CPageHospitalRecords::IDC_APPLY_YEAR, Control::Edit, "", 205, 116, 55, 13, kEdit},
        {IDC_STATIC, Control::GroupBox, "Test  Time", 7, 138, 266, 28},
        {IDC_STATIC, Control::Text, "Day", 14, 150, 20, 8},
        {CPageHospitalRecords::IDC_TEST_DAY, Control::Edit, "", 36, 148, 45, 13, kEdit},
        {IDC_STATIC, Control::Text, "Month", 95, 150, 25, 8},
        {CPageHospitalRecords::IDC_TEST_MONTH, Control::Edit, "", 122, 148, 45, 13, kEdit},
        {IDC_STATIC, Control::Text, "Year", 181, 150, 20, 8},
        {CPageHospitalRecords::IDC_TEST_YEAR, Control::Edit, "", 205, 148, 55, 13, kEdit},
    }});

// The two rich edits can only be created after AfxInitRichEdit2 has run, which the
// CPatientRecordFace constructor sees to. ES_WANTRETURN makes Enter start a new line there instead
// of pressing the sheet's default button, OK.
const afxui::DialogTemplateRegistration registerImagePage({
    .id = CPageMedicalImageRecord::IDD,
    .caption = "Scan Recordings",
    .cx = 280,
    .cy = 170,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .style = kPageStyle,
    .controls = {
        {IDC_STATIC, Control::Text, "Title", 10, 10, 40, 8},
        {CPageMedicalImageRecord::IDC_TITLE, Control::Edit, "", 55, 8, 215, 13, kEdit},
        {IDC_STATIC, Control::Text, "Key Word", 10, 27, 40, 8},
        {CPageMedicalImageRecord::IDC_KEY_WORD, Control::Edit, "", 55, 25, 215, 13, kEdit},
        {IDC_STATIC, Control::Text, "Purpose", 10, 44, 40, 8},
        {CPageMedicalImageRecord::IDC_PURPOSE, Control::RichEdit, "", 55, 42, 215, 34,
         ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_TABSTOP},
        {IDC_STATIC, Control::Text, "Procdure", 10, 82, 40, 8},
        {CPageMedicalImageRecord::IDC_PROCEDURE, Control::RichEdit, "", 55, 80, 215, 34,
         ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_TABSTOP},
        {IDC_STATIC, Control::GroupBox, "Medical Documents", 7, 122, 266, 36},
        {CPageMedicalImageRecord::IDC_CLINICAL_DATA, Control::PushButton, "Clinical Data", 20, 136, 70, 14, WS_TABSTOP},
        {CPageMedicalImageRecord::IDC_REPORT, Control::PushButton, "Report", 105, 136, 70, 14, WS_TABSTOP},
        {CPageMedicalImageRecord::IDC_OTHER_TESTS, Control::PushButton, "Other Tests", 190, 136, 70, 14, WS_TABSTOP},
    }});

// The sheet: the page selectors above the page area at (4, 22), the buttons below it. The
// caption is the caller's, set when the sheet opens.
constexpr int kPageX = 4, kPageY = 22, kPageCy = 170, kSheetCx = 288, kButtonsY = kPageY + kPageCy + 5;

// The heights add up from the constants: the buttons start at 22 + 170 + 5 = 197 and the sheet is
// 197 + 19 = 216 high. Across, OK starts at 288 - 166 = 122, Cancel at 177 and Apply at 232. The
// selector IDs must stay consecutive from ID_PAGE_FIRST, because OnInitDialog and OnCommand turn
// an ID into a page index by subtraction or addition.
const afxui::DialogTemplateRegistration registerSheet({
    .id = CPatientRecordSheet::IDD,
    .caption = "",
    .cx = kSheetCx,
    .cy = kButtonsY + 19,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {CPatientRecordSheet::ID_PAGE_FIRST, Control::PushButton, "Patient Recordings", 4, 4, 80, 14, WS_TABSTOP},
        {CPatientRecordSheet::ID_PAGE_FIRST + 1, Control::PushButton, "Hospital Recordings", 86, 4, 80, 14, WS_TABSTOP},
        {CPatientRecordSheet::ID_PAGE_FIRST + 2, Control::PushButton, "Scan Recordings", 168, 4, 80, 14, WS_TABSTOP},
        {IDOK, Control::DefPushButton, "OK", kSheetCx - 166, kButtonsY, 50, 14, WS_TABSTOP},
        {IDCANCEL, Control::PushButton, "Cancel", kSheetCx - 111, kButtonsY, 50, 14, WS_TABSTOP},
        {CPatientRecordSheet::ID_APPLY_NOW, Control::PushButton, "Apply", kSheetCx - 56, kButtonsY, 50, 14, WS_TABSTOP},
    }});

}  // namespace

// ---- Page base ----

IMPLEMENT_DYNAMIC(CRecordPropertyPage, CDialog)

BEGIN_MESSAGE_MAP(CRecordPropertyPage, CDialog)
  ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

void CRecordPropertyPage::SetModified(BOOL changed) {
  m_bModified = changed != FALSE;
  // Only setting the mark reaches the sheet, to enable Apply. Clearing it does not disable the
  // button, as other pages may still be marked; applyAll does that after the last page. Under a
  // parent of another type the cast gives null and nothing is told.
  if (m_bModified)
    if (auto* sheet = dynamic_cast<CPatientRecordSheet*>(GetParent())) sheet->onPageModified();
}

// The derived pages call this last, once their values are in the record. A page that fails earlier
// therefore stays marked, and the next applyAll tries it again.
BOOL CRecordPropertyPage::OnApply() {
  SetModified(FALSE);
  return TRUE;
}

// Moving the mouse over the page counts as a change, so the mark means that the page may have been
// edited, not that a value differs. Applying an unedited page writes the same values back.
void CRecordPropertyPage::OnMouseMove(UINT, CPoint) { SetModified(TRUE); }

// ---- Patient page ----

IMPLEMENT_DYNCREATE(CPagePatientRecords, CRecordPropertyPage)

void CPagePatientRecords::DoDataExchange(CDataExchange* pDX) {
  // Runs in both directions: UpdateData(FALSE) fills the controls from the members,
  // UpdateData(TRUE) reads the controls into them. Text that is no number in a numeric field makes
  // the exchange fail, and UpdateData returns FALSE.
  CRecordPropertyPage::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_ID, m_uID);
  DDX_Text(pDX, IDC_NAME, m_strName);
  DDX_Text(pDX, IDC_SEX, m_strSex);
  DDX_Text(pDX, IDC_PHONE, m_strPhone);
  DDX_Text(pDX, IDC_FAX, m_strFax);
  DDX_Text(pDX, IDC_EMAIL, m_strEmail);
  DDX_Text(pDX, IDC_DAY, m_nDay);
  DDX_Text(pDX, IDC_MONTH, m_nMonth);
  DDX_Text(pDX, IDC_YEAR, m_nYear);
  DDX_Text(pDX, IDC_STREET, m_strStreet);
  DDX_Text(pDX, IDC_CITY, m_strCity);
  DDX_Text(pDX, IDC_COUNTRY, m_strCountry);
  DDX_Text(pDX, IDC_OTHER, m_strOther);
}

// Runs when the sheet first selects the page, not when the window opens, so the values are those
// the record has at that time. Without a record the page still opens, after a message, with its
// members' initial values.
BOOL CPagePatientRecords::OnInitDialog() {
  CRecordPropertyPage::OnInitDialog();
  if (!m_pPatientData) {
    AfxMessageBox("No patient data?!");
  } else {
    const CPatientDataqv& p = *m_pPatientData;
    m_uID = p.m_uPatientID;
    m_strName = p.m_strName;
    m_strSex = p.m_strSex;
    m_strPhone = p.m_strPhone;
    m_strFax = p.m_strFax;
    m_strEmail = p.m_strEmail;
    m_nDay = p.m_nBirthDay;
    m_nMonth = p.m_nBirthMonth;
    m_nYear = p.m_nBirthYear;
    m_strStreet = p.m_strStreet;
    m_strCity = p.m_strCity;
    m_strCountry = p.m_strCountry;
    // The base call above has already run one exchange with the members' initial values; this
    // second one puts the record's values into the controls.
    UpdateData(FALSE);
  }
  // Marks the page from the start, so applyAll includes every page that was opened, even if the
  // mouse never moved over it.
  SetModified(TRUE);
  return TRUE;
}

BOOL CPagePatientRecords::OnApply() {
  if (m_pPatientData) {
    // Comes before the first write to the record: if one field cannot be read, none of the page's
    // values are stored.
    if (!UpdateData(TRUE)) return FALSE;
    CPatientDataqv& p = *m_pPatientData;
    // A later setImageData call names the image file with this ID.
    p.m_uPatientID = m_uID;
    // The page edits the first name part only; the second and third keep their values.
    p.m_strName = m_strName;
    p.m_strSex = m_strSex;
    p.m_strPhone = m_strPhone;
    p.m_strFax = m_strFax;
    p.m_strEmail = m_strEmail;
    p.m_nBirthDay = m_nDay;
    p.m_nBirthMonth = m_nMonth;
    p.m_nBirthYear = m_nYear;
    p.m_strStreet = m_strStreet;
    p.m_strCity = m_strCity;
    p.m_strCountry = m_strCountry;
  }
  return CRecordPropertyPage::OnApply();
}

// ---- Hospital page ----

IMPLEMENT_DYNCREATE(CPageHospitalRecords, CRecordPropertyPage)

void CPageHospitalRecords::DoDataExchange(CDataExchange* pDX) {
  // The same two-way exchange as on the patient page; here the six date fields are the numeric
  // ones that can fail.
  CRecordPropertyPage::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_DEPARTMENT, m_strDepartment);
  DDX_Text(pDX, IDC_DOCTOR, m_strDoctor);
  DDX_Text(pDX, IDC_HOSPITAL, m_strHospital);
  DDX_Text(pDX, IDC_DIAGNOSIS, m_strDiagnosis);
  DDX_Text(pDX, IDC_CONTRAST, m_strContrast);
  DDX_Text(pDX, IDC_OPERATOR, m_strOperator);
  DDX_Text(pDX, IDC_OTHERS, m_strOthers);
  DDX_Text(pDX, IDC_PROTOCOL, m_strProtocol);
  DDX_Text(pDX, IDC_APPLY_DAY, m_nApplyDay);
  DDX_Text(pDX, IDC_APPLY_MONTH, m_nApplyMonth);
  DDX_Text(pDX, IDC_APPLY_YEAR, m_nApplyYear);
  DDX_Text(pDX, IDC_TEST_DAY, m_nTestDay);
  DDX_Text(pDX, IDC_TEST_MONTH, m_nTestMonth);
  DDX_Text(pDX, IDC_TEST_YEAR, m_nTestYear);
}

// Follows the patient page: copy the record into the members, push them to the controls, then mark
// the page so that it is applied.
BOOL CPageHospitalRecords::OnInitDialog() {
  CRecordPropertyPage::OnInitDialog();
  if (!m_pHospitalRecord) {
    AfxMessageBox("No hospital information?!");
  } else {
    const CHospitalRecordqv& h = *m_pHospitalRecord;
    m_strDepartment = h.m_strApplyDepartment;
    m_strDoctor = h.m_strApplyPhysician;
    m_strHospital = h.m_strApplyHospital;
    m_strDiagnosis = h.m_strDiagnosis;
    m_strContrast = h.m_strContrast;
    // The Operator text is kept in the record's m_strScanner; OnApply must write it back to the
    // same field.
    m_strOperator = h.m_strScanner;
    m_strOthers = h.m_strOthers;
    m_strProtocol = h.m_strProtocol;
    m_nApplyDay = h.m_nApplyDay;
    m_nApplyMonth = h.m_nApplyMonth;
    m_nApplyYear = h.m_nApplyYear;
    m_nTestDay = h.m_nTestDay;
    m_nTestMonth = h.m_nTestMonth;
    m_nTestYear = h.m_nTestYear;
    UpdateData(FALSE);
  }
  SetModified(TRUE);
  return TRUE;
}

BOOL CPageHospitalRecords::OnApply() {
  // Unlike the patient page, this one repeats its message when there is no record; the apply still
  // succeeds, so the sheet can close.
  if (!m_pHospitalRecord) {
    AfxMessageBox("No hospital information?!");
  } else {
    // As on the patient page, the record is left untouched when a field cannot be read.
    if (!UpdateData(TRUE)) return FALSE;
    CHospitalRecordqv& h = *m_pHospitalRecord;
    h.m_strApplyDepartment = m_strDepartment;
    h.m_strApplyPhysician = m_strDoctor;
    h.m_strApplyHospital = m_strHospital;
    h.m_strDiagnosis = m_strDiagnosis;
    h.m_strContrast = m_strContrast;
    h.m_strScanner = m_strOperator;
    h.m_strOthers = m_strOthers;
    h.m_strProtocol = m_strProtocol;
    h.m_nApplyDay = m_nApplyDay;
    h.m_nApplyMonth = m_nApplyMonth;
    h.m_nApplyYear = m_nApplyYear;
    h.m_nTestDay = m_nTestDay;
    h.m_nTestMonth = m_nTestMonth;
    h.m_nTestYear = m_nTestYear;
  }
  return CRecordPropertyPage::OnApply();
}

// ---- Image page ----

IMPLEMENT_DYNCREATE(CPageMedicalImageRecord, CRecordPropertyPage)

BEGIN_MESSAGE_MAP(CPageMedicalImageRecord, CRecordPropertyPage)
  ON_BN_CLICKED(CPageMedicalImageRecord::IDC_CLINICAL_DATA, &CPageMedicalImageRecord::OnClinicalData)
  ON_BN_CLICKED(CPageMedicalImageRecord::IDC_REPORT, &CPageMedicalImageRecord::OnReport)
  ON_BN_CLICKED(CPageMedicalImageRecord::IDC_OTHER_TESTS, &CPageMedicalImageRecord::OnOtherTests)
END_MESSAGE_MAP()

void CPageMedicalImageRecord::editText(CString CMedicalImageRecordsqv::*text) {
  // The argument is a pointer to member, so one routine serves the three buttons: OnReport, for
  // instance, passes the second image text, and the same field is read and written back.
  if (!m_pImageRecord) {
    AfxMessageBox("Medical imaging record is not initialized!");
    return;
  }
  CDlgRichInfoqv dlg(this);
  dlg.m_szTitle = "Clinical findings";
  dlg.m_szInfo = m_pImageRecord->*text;
  // The dialog works on its own copy of the text, and only OK stores it. It goes straight into the
  // record without waiting for Apply, but cancelling the sheet still undoes it, because
  // showPatientRecordDlg restores the image texts.
  if (dlg.DoModal() == IDOK) m_pImageRecord->*text = dlg.m_szInfo;
}

void CPageMedicalImageRecord::OnClinicalData() { editText(&CMedicalImageRecordsqv::m_strImageText1); }
void CPageMedicalImageRecord::OnReport() { editText(&CMedicalImageRecordsqv::m_strImageText2); }
void CPageMedicalImageRecord::OnOtherTests() { editText(&CMedicalImageRecordsqv::m_strImageText3); }

// ---- Sheet ----

IMPLEMENT_DYNAMIC(CPatientRecordSheet, CDialog)

BEGIN_MESSAGE_MAP(CPatientRecordSheet, CDialog)
END_MESSAGE_MAP()

CPatientRecordSheet::CPatientRecordSheet(const CString& caption, CWnd* parent)
    : CDialog(IDD, parent), m_strCaption(caption) {}

// The pages belong to the caller and must not be deleted or used here: in showPatientRecordDlg
// they are locals declared after the sheet, so they are destroyed before it.
CPatientRecordSheet::~CPatientRecordSheet() = default;

BOOL CPatientRecordSheet::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(m_strCaption);
  // Selector i belongs to page i. With two pages, the first two buttons would take the pages'
  // titles and the third would be hidden. An index without a button in the template gives null and
  // is skipped.
  for (int i = 0; i < kMaxPages; ++i)
    if (CWnd* selector = GetDlgItem(static_cast<int>(ID_PAGE_FIRST) + i)) {
      if (i < GetPageCount()) selector->SetWindowText(GetPage(i)->title());
      else selector->ShowWindow(SW_HIDE);
    }
  // Must come before the first page is opened: creating a page marks it as modified, which enables
  // Apply again through onPageModified. In the opposite order the button would end up grey
  // although a page is marked.
  if (CWnd* apply = GetDlgItem(static_cast<int>(ID_APPLY_NOW))) apply->EnableWindow(FALSE);
  if (GetPageCount() > 0) SetActivePage(0);
  return TRUE;
}

BOOL CPatientRecordSheet::SetActivePage(int index) {
  // OnCommand accepts any ID up to kMaxPages, so an index without a page is turned away here.
  if (index < 0 || index >= GetPageCount()) return FALSE;
  if (index == m_active) return TRUE;
  CRecordPropertyPage* current = GetActivePage();
  // The page being left can refuse, and then it stays in front and the selection does not change.
  if (current && !current->OnKillActive()) return FALSE;
  CRecordPropertyPage* page = GetPage(index);
  // A page gets its window on first selection and keeps it afterwards, so text typed there
  // survives switching pages. Pages never opened have no window, which applyAll relies on to skip
  // them.
  if (!page->GetSafeHwnd()) {
    if (!page->Create(page->templateId(), this)) return FALSE;
    // In dialog units the area runs from (4, 22) to (284, 192), the 280 by 170 of the page
    // templates. MapDialogRect turns it into pixels using the sheet's font, so the sheet and its
    // pages should keep the same font.
    CRect area(kPageX, kPageY, kPageX + 280, kPageY + kPageCy);
    MapDialogRect(&area);
    page->MoveWindow(&area);
  }
  // The old page is hidden only once the new one exists; if Create failed above, the old page is
  // still visible and m_active still names it.
  if (current) current->ShowWindow(SW_HIDE);
  page->ShowWindow(SW_SHOW);
  m_active = index;
  return TRUE;
}

void CPatientRecordSheet::onPageModified() {
  // A page may report a change while the sheet has no window; there is no button to enable then.
  if (!GetSafeHwnd()) return;
  if (CWnd* apply = GetDlgItem(static_cast<int>(ID_APPLY_NOW))) apply->EnableWindow(TRUE);
}

BOOL CPatientRecordSheet::applyAll() {
  CRecordPropertyPage* current = GetActivePage();
  // Asks only the page in front, because every other opened page had to pass the same check when
  // it was left.
  if (current && !current->OnKillActive()) return FALSE;
  for (int i = 0; i < GetPageCount(); ++i) {
    CRecordPropertyPage* page = GetPage(i);
    // A page without a window was never opened, so its members hold no values from the record;
    // applying it would overwrite the record with their initial values.
    if (!page->GetSafeHwnd() || !page->IsModified()) continue;
    if (!page->OnApply()) {
      // Brings the failing page to the front so that the user sees the field to correct. Pages
      // before it have already written their values: if page 1 fails, page 0 is stored. The Apply
      // button stays enabled.
      SetActivePage(i);
      return FALSE;
    }
  }
  if (CWnd* apply = GetDlgItem(static_cast<int>(ID_APPLY_NOW))) apply->EnableWindow(FALSE);
  return TRUE;
}

void CPatientRecordSheet::OnOK() {
  // If a page fails, the window stays open on it; the caller sees IDOK only when every marked page
  // was stored.
  if (applyAll()) EndDialog(IDOK);
}

BOOL CPatientRecordSheet::OnCommand(WPARAM wParam, LPARAM lParam) {
  // For a control's WM_COMMAND the low word is the control ID and the high word the notification
  // code. Buttons on a page report to the page, their parent, and do not arrive here.
  const UINT id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED) {
    if (id == ID_APPLY_NOW) {
      // The result can be dropped, as applyAll has already shown the failing page.
      applyAll();
      return TRUE;
    }
    if (id >= ID_PAGE_FIRST && id < ID_PAGE_FIRST + kMaxPages) {
      // For example, ID_PAGE_FIRST + 2 selects page 2, the image page.
      SetActivePage(static_cast<int>(id - ID_PAGE_FIRST));
      return TRUE;
    }
  }
  // OK and Cancel take this way, and CDialog passes OK on to OnOK.
  return CDialog::OnCommand(wParam, lParam);
}

// ---- The facade's window ----

int CPatientRecordFaceqv::showPatientRecordDlg(CWnd* parent, CString caption) {
  CPatientRecordSheet sheet(caption, parent);
  CPagePatientRecords patientPage;
  CPageHospitalRecords hospitalPage;
  CPageMedicalImageRecord imagePage;
  // The pages get pointers to the live sub-records, not copies, so each apply changes this record
  // at once. The pointers must be set before DoModal, since the pages read them when they are
  // created.
  patientPage.m_pPatientData = &m_patientData;
  hospitalPage.m_pHospitalRecord = &m_hospitalRecord;
  imagePage.m_pImageRecord = &m_imageRecord;
  // The order of adding fixes the page indexes, and so which selector opens which page.
  sheet.AddPage(&patientPage);
  sheet.AddPage(&hospitalPage);
  sheet.AddPage(&imagePage);
  // The copies are taken before the window opens, so Cancel also undoes what an earlier press of
  // Apply stored. Copying the image record only adds a holder of the volume; the volume itself is
  // not duplicated.
  const CPatientDataqv patientBefore(m_patientData);
  const CHospitalRecordqv hospitalBefore(m_hospitalRecord);
  const CMedicalImageRecordsqv imageBefore(m_imageRecord);
  // Anything but OK ends here, including a window that could not be created.
  if (sheet.DoModal() != IDOK) {
    m_patientData = patientBefore;
    m_hospitalRecord = hospitalBefore;
    // The assignment restores the stored fields only; the volume held, the in-file flag, the extra
    // text and the update flag stay as they are now.
    m_imageRecord = imageBefore;
  }
  // The result is 1 after Cancel too, so callers cannot tell from it whether the record changed.
  return 1;
}
