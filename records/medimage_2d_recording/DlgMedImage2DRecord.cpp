// The "Image Recording" dialog's template, its data exchange with the bound record, the update
// of the record's row and the import of an image.
#include "records/medimage_2d_recording/DlgMedImage2DRecord.h"

#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/RichEdit.h"
#include "afxui/StringTable.h"
#include "records/medimage_2d_recording/DavAredar2DRecord.h"

namespace {

using afxui::Control;

// Registered during static initialization, so the text is there when the constructor loads it.
const afxui::StringTableRegistration registerStrings({{IDS_MEDIMAGE_2D_RECORD_CAPTION, "Image Recording"}});

constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_TABSTOP | WS_BORDER;
// ES_WANTRETURN makes Enter start a new line in these boxes; without it Enter would press the
// default OK button and end the dialog.
constexpr DWORD kBox = ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_TABSTOP | WS_BORDER;

// Positions are x, y, width and height in dialog units. The full-width rows end at 428, for
// example 316 + 112 or 399 + 29, which leaves a margin of 7 inside the width of 435. The buttons
// end at 424 + 14 = 438, again 7 short of the height. Labels have identifier 0 because no code
// addresses them.
const afxui::DialogTemplateRegistration registerRecordDialog({
    .id = IDD_DLG_MEDIMAGE_2D_RECORD,
    .caption = "Medical Image Record",
    .cx = 435,
    .cy = 445,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        // The patient's identifiers and personal fields.
        {0, Control::Text, "Health ID", 7, 10, 32, 8},
        {IDC_EDIT_MI2D_HEALTH_ID, Control::Edit, "", 40, 8, 55, 12, kEdit},
        {0, Control::Text, "Ensurance ID", 100, 10, 45, 8},
        {IDC_EDIT_MI2D_ENSURANCE_ID, Control::Edit, "", 146, 8, 55, 12, kEdit},
        {0, Control::Text, "Patient Name ", 206, 10, 45, 8},
        {IDC_EDIT_MI2D_PATIENT_NAME, Control::Edit, "", 252, 8, 80, 12, kEdit},
        {0, Control::Text, "Age", 337, 10, 15, 8},
        {IDC_EDIT_MI2D_AGE, Control::Edit, "", 353, 8, 25, 12, kEdit},
        {0, Control::Text, "Sex", 383, 10, 15, 8},
        {IDC_EDIT_MI2D_SEX, Control::Edit, "", 399, 8, 29, 12, kEdit},
        {0, Control::Text, "Telephone", 7, 28, 32, 8},
        {IDC_EDIT_MI2D_PHONE, Control::Edit, "", 40, 26, 90, 12, kEdit},
        {0, Control::Text, "E-mail", 135, 28, 25, 8},
        {IDC_EDIT_MI2D_EMAIL, Control::Edit, "", 161, 26, 120, 12, kEdit},
        // The address, title and keywords with the buttons.
        {0, Control::Text, "Address", 7, 46, 32, 8},
        {IDC_EDIT_MI2D_ADDRESS, Control::Edit, "", 40, 44, 120, 12, kEdit},
        {0, Control::Text, "Title", 165, 46, 18, 8},
        {IDC_EDIT_MI2D_TITLE, Control::Edit, "", 184, 44, 60, 12, kEdit},
        {0, Control::Text, "Keywords", 249, 46, 32, 8},
        {IDC_EDIT_MI2D_KEYWORDS, Control::Edit, "", 282, 44, 48, 12, kEdit},
        {0, Control::Text, "Medical Images", 336, 28, 90, 8},
        {IDC_BUTTON_MI2D_IMPORT, Control::PushButton, "Import...", 336, 42, 44, 14, WS_TABSTOP},
        {IDC_BUTTON_MI2D_UPDATE, Control::PushButton, "Update", 384, 42, 44, 14, WS_TABSTOP},
        // The request and its clinical information.
        {0, Control::Text, "Applicant", 7, 68, 32, 8},
        {IDC_EDIT_MI2D_APPLICANT, Control::Edit, "", 40, 66, 90, 12, kEdit},
        {0, Control::Text, "Department", 135, 68, 38, 8},
        {IDC_EDIT_MI2D_APPLY_DEPARTMENT, Control::Edit, "", 174, 66, 90, 12, kEdit},
        {0, Control::Text, "Diagnosis (C)", 269, 68, 46, 8},
        {IDC_EDIT_MI2D_APPLY_DIAGNOSIS, Control::Edit, "", 316, 66, 112, 12, kEdit},
        {IDC_RICHEDIT_MI2D_CLINICAL_INFO, Control::RichEdit, "", 7, 84, 421, 70, kBox},
        // The scan and its information.
        {0, Control::Text, "Scanner", 7, 164, 32, 8},
        {IDC_EDIT_MI2D_SCANNER, Control::Edit, "", 40, 162, 90, 12, kEdit},
        {0, Control::Text, "Protocol", 135, 164, 38, 8},
        {IDC_EDIT_MI2D_PROTOCOL, Control::Edit, "", 174, 162, 90, 12, kEdit},
        {0, Control::Text, "Contrast", 269, 164, 46, 8},
        {IDC_EDIT_MI2D_CONTRAST, Control::Edit, "", 316, 162, 112, 12, kEdit},
        {IDC_RICHEDIT_MI2D_SCAN_INFO, Control::RichEdit, "", 7, 180, 421, 70, kBox},
        // The report.
        {0, Control::Text, "Reporter", 7, 260, 32, 8},
        {IDC_EDIT_MI2D_REPORTER, Control::Edit, "", 40, 258, 90, 12, kEdit},
        {0, Control::Text, "Diagnosis I", 135, 260, 38, 8},
        {IDC_EDIT_MI2D_DIAGNOSIS_1, Control::Edit, "", 174, 258, 90, 12, kEdit},
        {0, Control::Text, "Diagnosis II", 269, 260, 46, 8},
        {IDC_EDIT_MI2D_DIAGNOSIS_2, Control::Edit, "", 316, 258, 112, 12, kEdit},
        {IDC_RICHEDIT_MI2D_REPORT, Control::RichEdit, "", 7, 276, 421, 140, kBox},
        {IDOK, Control::DefPushButton, "OK", 320, 424, 50, 14, WS_TABSTOP},
        {IDCANCEL, Control::PushButton, "Cancel", 378, 424, 50, 14, WS_TABSTOP},
    }});

}  // namespace

// The message map below names just the two buttons of this class. OK needs no entry, since CDialog
// already routes IDOK to the virtual OnOK.
IMPLEMENT_DYNAMIC(CDlgMedImage2DRecord, CDialog)

BEGIN_MESSAGE_MAP(CDlgMedImage2DRecord, CDialog)
  ON_BN_CLICKED(IDC_BUTTON_MI2D_IMPORT, &CDlgMedImage2DRecord::OnImport)
  ON_BN_CLICKED(IDC_BUTTON_MI2D_UPDATE, &CDlgMedImage2DRecord::OnUpdateRecord)
END_MESSAGE_MAP()

CDlgMedImage2DRecord::CDlgMedImage2DRecord(CWnd* parent) : CDialog(IDD, parent), m_strCaption("Medical Image Record") {
  // The template holds rich edit controls, and their window class has to be registered before the
  // dialog window is created, or the creation fails.
  AfxInitRichEdit2();
  AfxLoadString(IDS_MEDIMAGE_2D_RECORD_CAPTION, m_strCaption);
}

// m_pRecord is not deleted here: the caller keeps the record and must let it outlive the dialog.
CDlgMedImage2DRecord::~CDlgMedImage2DRecord() = default;

// Runs in both directions: UpdateData(FALSE) fills the controls from the members, UpdateData(TRUE)
// reads them back. The exchange goes in the order of the lines and stops at the first text that
// does not parse, so members above that line already hold new values while those below keep their
// old ones.
void CDlgMedImage2DRecord::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_EDIT_MI2D_HEALTH_ID, m_uMedImagePtntHlthID);
  DDX_Control(pDX, IDC_EDIT_MI2D_ENSURANCE_ID, m_editEnsuranceID);
  DDX_Text(pDX, IDC_EDIT_MI2D_PATIENT_NAME, m_cMedImagePtntName);
  // A float, so "35.5" is read as 35.5; text that is no number makes UpdateData(TRUE) return
  // FALSE.
  DDX_Text(pDX, IDC_EDIT_MI2D_AGE, m_fMedImagePtntAge);
  DDX_Text(pDX, IDC_EDIT_MI2D_SEX, m_cMedImagePtntSex);
  DDX_Text(pDX, IDC_EDIT_MI2D_PHONE, m_cMedImagePtntPhone);
  DDX_Text(pDX, IDC_EDIT_MI2D_EMAIL, m_cMedImagePtntEmail);
  DDX_Text(pDX, IDC_EDIT_MI2D_ADDRESS, m_cMedImagePtntAddress);
  DDX_Text(pDX, IDC_EDIT_MI2D_TITLE, m_cMedImageTitle);
  DDX_Text(pDX, IDC_EDIT_MI2D_KEYWORDS, m_cMedImageKeyWord);
  DDX_Text(pDX, IDC_EDIT_MI2D_APPLICANT, m_cMedImageApplicant);
  DDX_Text(pDX, IDC_EDIT_MI2D_APPLY_DEPARTMENT, m_cMedImageApplyDepartment);
  DDX_Text(pDX, IDC_EDIT_MI2D_APPLY_DIAGNOSIS, m_cMedImageApplyDiagnosis);
  DDX_Text(pDX, IDC_RICHEDIT_MI2D_CLINICAL_INFO, m_sMedImageApplyClinicalInfo);
  DDX_Text(pDX, IDC_EDIT_MI2D_SCANNER, m_cMedImageScanner);
  DDX_Text(pDX, IDC_EDIT_MI2D_PROTOCOL, m_cMedImageScanProtocol);
  DDX_Text(pDX, IDC_EDIT_MI2D_CONTRAST, m_cMedImageScanContrastAgent);
  DDX_Text(pDX, IDC_RICHEDIT_MI2D_SCAN_INFO, m_sMedImageScanInfo);
  DDX_Text(pDX, IDC_EDIT_MI2D_REPORTER, m_cMedImageReporter);
  DDX_Text(pDX, IDC_EDIT_MI2D_DIAGNOSIS_1, m_cMedImageReportDiagnos01);
  DDX_Text(pDX, IDC_EDIT_MI2D_DIAGNOSIS_2, m_cMedImageReportDiagnos02);
  DDX_Text(pDX, IDC_RICHEDIT_MI2D_REPORT, m_sMedImageReportInfo);
}

BOOL CDlgMedImage2DRecord::OnInitDialog() {
  // Has to come first: the base class runs the first data exchange, which binds the controls to
  // the members.
  CDialog::OnInitDialog();
  SetWindowText(m_strCaption);
  // Without a record the controls show the members as they stand: 0 and empty texts unless the
  // caller has set them.
  if (m_pRecord) loadFromRecord();
  return TRUE;
}

// The shown columns, record to dialog or dialog to record.
#define MI2D_SHOWN_COLUMNS(X)                                                                       \
  X(uMedImagePtntHlthID) X(cMedImagePtntName) X(fMedImagePtntAge) X(cMedImagePtntSex)             \
  X(cMedImagePtntPhone) X(cMedImagePtntEmail) X(cMedImagePtntAddress) X(cMedImageTitle)           \
  X(cMedImageKeyWord) X(cMedImageApplicant) X(cMedImageApplyDepartment) X(cMedImageApplyDiagnosis) \
  X(sMedImageApplyClinicalInfo) X(cMedImageScanner) X(cMedImageScanProtocol)                      \
  X(cMedImageScanContrastAgent) X(sMedImageScanInfo) X(cMedImageReporter) X(cMedImageReportDiagnos01) \
  X(cMedImageReportDiagnos02) X(sMedImageReportInfo)

// Before the window exists just the members are filled, so a caller can load, change a member and
// call updateRecordInDatabase without ever showing the dialog.
int CDlgMedImage2DRecord::loadFromRecord() {
  if (!m_pRecord) return 1;
// For cMedImageTitle this expands to m_cMedImageTitle = m_pRecord->cMedImageTitle. A further
// column needs its name in the list, a member with the m_ prefix and a line in DoDataExchange.
#define MI2D_LOAD(name) m_##name = m_pRecord->name;
  MI2D_SHOWN_COLUMNS(MI2D_LOAD)
#undef MI2D_LOAD
  if (GetSafeHwnd()) UpdateData(FALSE);
  return 1;
}

int CDlgMedImage2DRecord::storeToRecord() {
  // A control that does not parse ends the call before any column of the record is touched.
  // Without a window the members are taken as the caller left them.
  if (GetSafeHwnd() && !UpdateData(TRUE)) return 0;
  if (!m_pRecord) return 1;
#define MI2D_STORE(name) m_pRecord->name = m_##name;
  MI2D_SHOWN_COLUMNS(MI2D_STORE)
#undef MI2D_STORE
  return 1;
}

// Selects the row, starts the edit, copies the dialog's values in, writes and closes. Each return
// after the row is selected closes the record set first, so that the next update can open it
// again.
int CDlgMedImage2DRecord::updateRecordInDatabase() {
  if (!m_pRecord) return 0;
  CDavAredar2DRecordqv& record = *m_pRecord;
  // With no connection the edits stay in the record in memory, and the result is that of the copy
  // alone.
  if (!record.connected()) return storeToRecord();
  if (!record.selectKeptRow("Open database error!")) return 0;
  // The selection can succeed and still find nothing, for instance when the row has been deleted
  // in the meantime.
  if (!record.onRow()) {
    record.Close();
    AfxMessageBox("No data record!");
    return 0;
  }
  // A refused write is said, not returned as stored; a driver error left to the window's
  // message loop would end the program.
  try {
    // Selecting the row has put its stored values into the record's fields, so the dialog's values
    // may be copied only after that. They must also follow Edit, because Update writes the changes
    // made since Edit.
    record.Edit();
    if (!storeToRecord()) {
      // Drops the started edit, so nothing is written; the typed text stays in the controls to be
      // corrected.
      record.CancelUpdate();
      record.Close();
      return 0;
    }
    // The result is kept in a variable so that the record set is closed before a message box waits
    // for the user.
    const BOOL written = record.Update();
    record.Close();
    if (!written) {
      AfxMessageBox("Update failed");
      return 0;
    }
  } catch (const CDBException&) {
    record.Close();
    AfxMessageBox("Update failed");
    return 0;
  }
  // The row's other columns were read back with it; the dialog shows what is stored now.
  return 1;
}

void CDlgMedImage2DRecord::OnUpdateRecord() { updateRecordInDatabase(); }

void CDlgMedImage2DRecord::OnOK() {
  // Must run before the base class ends the dialog, because storeToRecord reads the values from
  // the live controls.
  if (m_pRecord) updateRecordInDatabase();
  CDialog::OnOK();
}

void CDlgMedImage2DRecord::OnImport() {
  if (!m_pRecord) return;
  // Shows the wait cursor until the method returns, on each of its paths.
  CWaitCursor wait;
  // On 0 nothing is stored or linked.
  if (!m_pRecord->importDavAredar2DBinaryData()) return;
  // Without an open connection the imported image is just held by the record in memory.
  if (m_pRecord->connected()) {
    // Puts the values typed so far into the record before the image is linked to it.
    storeToRecord();
    // If the record already has a linked image, this call asks whether to delete it; after No the
    // old image row stays.
    m_pRecord->addDavAredar2DBinaryData();
  }
}
