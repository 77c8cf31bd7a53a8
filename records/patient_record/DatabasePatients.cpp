// The patient list, the patient table's record set and the table's browse window.
#include "records/patient_record/DatabasePatients.h"

#include "afx/MessageBox.h"
#include "afx/ProfileSettings.h"
#include "afxui/Controls.h"
#include "afxui/DataExchange.h"
#include "records/patient_record/PatientFiles.h"
#include "records/patient_record/PatientRecordFace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

// ---- The list ----

CPatientRecordFaceqv* CDatabasePatients::findPatient(CString name, unsigned long patientID) {
  // The array holds untyped pointers, so an element is first cast back to the type it was stored
  // as, CPatientRecordFace*. The dynamic_cast then drops null entries and facades of another
  // class. The ID is compared first, so the name is fetched only for a matching ID.
  for (INT_PTR i = 0; i < m_arrPatients.GetSize(); ++i) {
    auto* face = dynamic_cast<CPatientRecordFaceqv*>(static_cast<CPatientRecordFace*>(m_arrPatients[i]));
    if (face && face->getHospitalID() == patientID && face->getPatientName() == name) return face;
  }
  return nullptr;
}

// ---- The record set ----

CPatientInfoRecord4Database::CPatientInfoRecord4Database(CDatabase* database) : CRecordset(database) {
  // Has to equal the number of RFX calls in DoFieldExchange, 19 now. A new column needs its RFX
  // call, this count and its place in createTable changed together.
  m_nFields = 19;
  m_strKeyColumn = "[PatntMang_ID]";
  // In key order, so that the last row holds the largest patient number.
  m_strSort = "[PatntMang_ID]";
}

CString CPatientInfoRecord4Database::defaultDatabasePath() {
  return CString((patient_record::dataFolder() + "/PatientManagerqv01.db").c_str());
}

// Open compares this result with the embedded database's connect string to decide whether it has
// to prepare the private file, so both must build that string the same way.
CString CPatientInfoRecord4Database::GetDefaultConnect() {
  const CString configured = afx::profile::getString("Patient Record", "Database Connection");
  return configured.IsEmpty() ? CDatabase::SQLiteConnectString(defaultDatabasePath()) : configured;
}

// Serves reading and writing alike, as pFX carries the direction. The column names have to match
// those that createTable gives the table.
void CPatientInfoRecord4Database::DoFieldExchange(CFieldExchange* pFX) {
  pFX->SetFieldType(CFieldExchange::outputColumn);
  RFX_BigInt(pFX, "[PatntMang_ID]", m_PatntMang_ID);
  RFX_BigInt(pFX, "[PatntHsptl_ID]", m_PatntHsptl_ID);
  RFX_Text(pFX, "[PatntNameFamily]", m_PatntNameFamily);
  RFX_Text(pFX, "[PatntNameGiven]", m_PatntNameGiven);
  RFX_Text(pFX, "[PatntSex]", m_PatntSex);
  RFX_Int(pFX, "[PatntAge]", m_PatntAge);
  RFX_Int(pFX, "[PatntBirthYear]", m_PatntBirthYear);
  RFX_Int(pFX, "[PatntBirthMonth]", m_PatntBirthMonth);
  RFX_Int(pFX, "[PatntBirthday]", m_PatntBirthday);
  RFX_Text(pFX, "[PatntAddress01]", m_PatntAddress01);
  RFX_Text(pFX, "[PatntAddressCity]", m_PatntAddressCity);
  RFX_Text(pFX, "[PatntAddressState]", m_PatntAddressState);
  RFX_Text(pFX, "[PatntAddressPostCode]", m_PatntAddressPostCode);
  RFX_Text(pFX, "[PatntEmail]", m_PatntEmail);
  RFX_Text(pFX, "[PatntTel]", m_PatntTel);
  RFX_Text(pFX, "[PatntFax]", m_PatntFax);
  RFX_BigInt(pFX, "[AtndDocID]", m_AtndDocID);
  RFX_BigInt(pFX, "[AtndDptID]", m_AtndDptID);
  RFX_BigInt(pFX, "[AtndHsptID]", m_AtndHsptID);
}

void CPatientInfoRecord4Database::createTable(CDatabase& db) {
  auto q = [&](const char* name) { return db.QuoteName(CString(name)); };
  // IF NOT EXISTS lets Open run this before an ordinary open. A table that is already there keeps
  // its columns, so a column added to this statement does not reach databases made earlier.
  CString sql = CString("CREATE TABLE IF NOT EXISTS ") + db.QualifiedTable(CString("PatientInfoRecord")) + " (" +
                q("PatntMang_ID") + " BIGINT NOT NULL PRIMARY KEY, " + q("PatntHsptl_ID") + " BIGINT";
  for (const char* text : {"PatntNameFamily", "PatntNameGiven", "PatntSex"}) sql += CString(", ") + q(text) + " VARCHAR(255)";
  for (const char* number : {"PatntAge", "PatntBirthYear", "PatntBirthMonth", "PatntBirthday"})
    sql += CString(", ") + q(number) + " INTEGER";
  for (const char* text : {"PatntAddress01", "PatntAddressCity", "PatntAddressState", "PatntAddressPostCode",
                           "PatntEmail", "PatntTel", "PatntFax"})
    sql += CString(", ") + q(text) + " VARCHAR(255)";
  for (const char* number : {"AtndDocID", "AtndDptID", "AtndHsptID"}) sql += CString(", ") + q(number) + " BIGINT";
  sql += ")";
  db.ExecuteSQL(sql);
}

// With a database attached, its connection is used, and the table is made on it when both the
// options and the connection allow writing. Without one, the connect string decides what to
// prepare, and that has to be done before CRecordset::Open selects from the table.
BOOL CPatientInfoRecord4Database::Open(UINT openType, const CString& table, DWORD options) {
  if (m_pDatabase) {
    if (!(options & readOnly) && m_pDatabase->CanUpdate()) createTable(*m_pDatabase);
  } else {
    const CString connect = GetDefaultConnect();
    if (connect == CDatabase::SQLiteConnectString(defaultDatabasePath())) {
      // The embedded database holds patient data: a 0600 file in a 0700 folder.
      int error = 0;
      patient_record::makePrivateFolders(patient_record::dataFolder(), &error);
      const std::string path = defaultDatabasePath().toUtf8();
      // The file is made before SQLite opens it, because SQLite would otherwise create it with its
      // own default mode. Without O_TRUNC an existing database keeps its contents, and its mode is
      // left as it was.
      const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
      if (fd >= 0) ::close(fd);
    }
    if (!(options & readOnly)) {
      // A short-lived connection makes the table and goes out of scope before the set opens its
      // own. A read-only open skips this, so it needs a table that exists already.
      CDatabase db;
      db.OpenEx(connect, CDatabase::noOdbcDialog);
      createTable(db);
    }
  }
  return CRecordset::Open(openType, table, options);
}

// ---- The browse window ----

namespace {

using afxui::Control;

// The numbers after a caption are x, y, width and height. The right edge is shared: the group box
// ends at 7 + 306 = 313 and the OK button at 263 + 50 = 313, which leaves 7 of the 320 as margin.
const afxui::DialogTemplateRegistration registerPatientTable({
    .id = CDlgPatientRecord01::IDD,
    .caption = "Patient Recordings",
    .cx = 320,
    .cy = 214,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {IDC_STATIC, Control::Text, " Helth Card ID", 10, 12, 60, 8},
        {CDlgPatientRecord01::IDC_HEALTH_ID, Control::Edit, "", 75, 10, 80, 13, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_STATIC, Control::Text, "Family Name", 10, 30, 60, 8},
        {CDlgPatientRecord01::IDC_FAMILY_NAME, Control::Edit, "", 75, 28, 80, 13, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_STATIC, Control::Text, "Given Name", 165, 30, 50, 8},
        {CDlgPatientRecord01::IDC_GIVEN_NAME, Control::Edit, "", 225, 28, 85, 13, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_STATIC, Control::Text, "Sex", 10, 48, 60, 8},
        {CDlgPatientRecord01::IDC_SEX, Control::Edit, "", 75, 46, 80, 13, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_STATIC, Control::Text, "Age", 165, 48, 50, 8},
        {CDlgPatientRecord01::IDC_AGE, Control::Edit, "", 225, 46, 85, 13, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_STATIC, Control::GroupBox, "Birth Day", 7, 64, 306, 30},
        {IDC_STATIC, Control::Text, "Day", 14, 77, 20, 8},
        {CDlgPatientRecord01::IDC_BIRTH_DAY, Control::Edit, "", 36, 75, 50, 13, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_STATIC, Control::Text, "Month", 104, 77, 25, 8},
        {CDlgPatientRecord01::IDC_BIRTH_MONTH, Control::Edit, "", 132, 75, 50, 13, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_STATIC, Control::Text, "Year", 200, 77, 20, 8},
        {CDlgPatientRecord01::IDC_BIRTH_YEAR, Control::Edit, "", 224, 75, 60, 13, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_STATIC, Control::Text, "Street and/or Department", 10, 102, 90, 8},
        {CDlgPatientRecord01::IDC_STREET, Control::Edit, "", 105, 100, 205, 13, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_STATIC, Control::Text, "City/Province", 10, 120, 60, 8},
        {CDlgPatientRecord01::IDC_CITY, Control::Edit, "", 75, 118, 80, 13, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_STATIC, Control::Text, "Country", 165, 120, 50, 8},
        {CDlgPatientRecord01::IDC_COUNTRY, Control::Edit, "", 225, 118, 85, 13, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_STATIC, Control::Text, "Postcode", 10, 138, 60, 8},
        {CDlgPatientRecord01::IDC_POSTCODE, Control::Edit, "", 75, 136, 80, 13, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_STATIC, Control::Text, "E-mail", 165, 138, 50, 8},
        {CDlgPatientRecord01::IDC_EMAIL, Control::Edit, "", 225, 136, 85, 13, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_STATIC, Control::Text, "Phone Number", 10, 156, 60, 8},
        {CDlgPatientRecord01::IDC_PHONE, Control::Edit, "", 75, 154, 80, 13, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_STATIC, Control::Text, "Fax  Number", 165, 156, 50, 8},
        {CDlgPatientRecord01::IDC_FAX, Control::Edit, "", 225, 154, 85, 13, ES_AUTOHSCROLL | WS_TABSTOP},
        {CDlgPatientRecord01::IDC_ADD, Control::PushButton, "Add", 7, 190, 45, 14, WS_TABSTOP},
        {CDlgPatientRecord01::IDC_DELETE, Control::PushButton, "Delete", 57, 190, 45, 14, WS_TABSTOP},
        {CDlgPatientRecord01::IDC_PREVIOUS, Control::PushButton, "Previous", 107, 190, 45, 14, WS_TABSTOP},
        {CDlgPatientRecord01::IDC_NEXT, Control::PushButton, "Next", 157, 190, 45, 14, WS_TABSTOP},
        {CDlgPatientRecord01::IDC_UPDATE, Control::PushButton, "Update", 207, 190, 45, 14, WS_TABSTOP},
        {IDOK, Control::DefPushButton, "OK", 263, 190, 50, 14, WS_TABSTOP},
    }});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgPatientRecord01, CDialog)

BEGIN_MESSAGE_MAP(CDlgPatientRecord01, CDialog)
  ON_BN_CLICKED(CDlgPatientRecord01::IDC_ADD, &CDlgPatientRecord01::OnAdd)
  ON_BN_CLICKED(CDlgPatientRecord01::IDC_DELETE, &CDlgPatientRecord01::OnDelete)
  ON_BN_CLICKED(CDlgPatientRecord01::IDC_PREVIOUS, &CDlgPatientRecord01::OnPrevious)
  ON_BN_CLICKED(CDlgPatientRecord01::IDC_NEXT, &CDlgPatientRecord01::OnNext)
  ON_BN_CLICKED(CDlgPatientRecord01::IDC_UPDATE, &CDlgPatientRecord01::OnUpdateRow)
  ON_COMMAND_RANGE(CDlgPatientRecord01::ID_RECORD_FIRST, CDlgPatientRecord01::ID_RECORD_LAST,
                   &CDlgPatientRecord01::OnRecordCommand)
END_MESSAGE_MAP()

CDlgPatientRecord01::CDlgPatientRecord01(CWnd* parent) : CDialog(IDD, parent) {}

// UpdateData(TRUE) runs this from the boxes to the variables, UpdateData(FALSE) the other way.
// Text that is no number in a numeric box makes the first of these fail, which storeIntoRow passes
// on to its callers.
void CDlgPatientRecord01::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_HEALTH_ID, m_llHealthID);
  DDX_Text(pDX, IDC_FAMILY_NAME, m_strFamilyName);
  DDX_Text(pDX, IDC_GIVEN_NAME, m_strGivenName);
  DDX_Text(pDX, IDC_SEX, m_strSex);
  DDX_Text(pDX, IDC_AGE, m_nAge);
  DDX_Text(pDX, IDC_BIRTH_DAY, m_nBirthDay);
  DDX_Text(pDX, IDC_BIRTH_MONTH, m_nBirthMonth);
  DDX_Text(pDX, IDC_BIRTH_YEAR, m_nBirthYear);
  DDX_Text(pDX, IDC_STREET, m_strStreet);
  DDX_Text(pDX, IDC_CITY, m_strCity);
  DDX_Text(pDX, IDC_COUNTRY, m_strCountry);
  DDX_Text(pDX, IDC_POSTCODE, m_strPostcode);
  DDX_Text(pDX, IDC_EMAIL, m_strEmail);
  DDX_Text(pDX, IDC_PHONE, m_strPhone);
  DDX_Text(pDX, IDC_FAX, m_strFax);
}

// addNewRow leaves the set closed, so the methods that work on rows call this first. Opening can
// create the table and can throw CDBException.
void CDlgPatientRecord01::openWhenClosed() {
  if (m_pSet && !m_pSet->IsOpen()) m_pSet->Open();
}

// The tests run from left to right: the pointer and the open state have to be settled before the
// set is asked for its position. A deleted row still holds the position until the set moves, hence
// the last test.
bool CDlgPatientRecord01::hasCurrentRow() const {
  return m_pSet && m_pSet->IsOpen() && !m_pSet->IsBOF() && !m_pSet->IsEOF() && !m_pSet->IsDeleted();
}

// Compares keys, not positions: after a requery the same position can hold another patient.
bool CDlgPatientRecord01::showsCurrentRow() const {
  return hasCurrentRow() && m_bShown && m_pSet->m_PatntMang_ID == m_llShownID;
}

// Without a current row the set's field values are still copied, but m_bShown turns false, which
// keeps the boxes from being written into a row later.
void CDlgPatientRecord01::showCurrentRow() {
  if (!m_pSet || !m_pSet->IsOpen()) return;
  CPatientInfoRecord4Databaseqv& s = *m_pSet;
  m_bShown = hasCurrentRow();
  m_llShownID = m_bShown ? s.m_PatntMang_ID : 0;
  m_llHealthID = s.m_PatntHsptl_ID;
  m_strFamilyName = s.m_PatntNameFamily;
  m_strGivenName = s.m_PatntNameGiven;
  m_strSex = s.m_PatntSex;
  m_nAge = s.m_PatntAge;
  m_nBirthYear = s.m_PatntBirthYear;
  m_nBirthMonth = s.m_PatntBirthMonth;
  m_nBirthDay = s.m_PatntBirthday;
  m_strStreet = s.m_PatntAddress01;
  m_strCity = s.m_PatntAddressCity;
  // The country box is kept in the table's state column; storeIntoRow maps it back the same way,
  // so the two must change together.
  m_strCountry = s.m_PatntAddressState;
  m_strPostcode = s.m_PatntAddressPostCode;
  m_strEmail = s.m_PatntEmail;
  m_strPhone = s.m_PatntTel;
  m_strFax = s.m_PatntFax;
  // Without a window the variables alone are filled, so the row methods also work on a dialog that
  // was not opened.
  if (GetSafeHwnd()) UpdateData(FALSE);
}

// The caller must have checked m_pSet and called Edit or AddNew, since Update stores the changes
// made after that call. The key and the three m_Atnd fields are not touched and keep the row's
// values.
bool CDlgPatientRecord01::storeIntoRow() {
  // Comes before the first assignment, so a box that fails validation leaves the record set's
  // fields as they were.
  if (GetSafeHwnd() && !UpdateData(TRUE)) return false;
  CPatientInfoRecord4Databaseqv& s = *m_pSet;
  s.m_PatntHsptl_ID = m_llHealthID;
  s.m_PatntNameFamily = m_strFamilyName;
  s.m_PatntNameGiven = m_strGivenName;
  s.m_PatntSex = m_strSex;
  s.m_PatntAge = m_nAge;
  s.m_PatntBirthYear = m_nBirthYear;
  s.m_PatntBirthMonth = m_nBirthMonth;
  s.m_PatntBirthday = m_nBirthDay;
  s.m_PatntAddress01 = m_strStreet;
  s.m_PatntAddressCity = m_strCity;
  s.m_PatntAddressState = m_strCountry;
  s.m_PatntAddressPostCode = m_strPostcode;
  s.m_PatntEmail = m_strEmail;
  s.m_PatntTel = m_strPhone;
  s.m_PatntFax = m_strFax;
  return true;
}

// addNewRow replaces the health card ID and the family name right after this call, so those two
// values do not reach the new row.
void CDlgPatientRecord01::setAddValues() {
  m_llHealthID = 10000;
  m_strFamilyName = "Family Name";
  m_strGivenName = "Given Name";
  m_strSex = "Male";
  m_strPhone = "416";
  m_strFax = "416";
  m_strEmail = "patient@example.com";
  m_nBirthDay = 10;
  m_nBirthMonth = 1;
  m_nBirthYear = 2003;
  m_strStreet = "Mail Address";
  m_strCity = "Province and/or city";
  m_strCountry = "Canada";
  m_nAge = 0;
  m_strPostcode = "M5G 1XX";
}

int CDlgPatientRecord01::addNewRow() {
  if (!m_pSet) return 0;
  openWhenClosed();
  int stored = 0;
  // The number is the largest key + 1; the key's uniqueness refuses a number that another
  // station took since the rows were read, and the next one is tried then.
  for (int attempt = 0; attempt < 5 && !stored; ++attempt) {
    // The set is sorted by the key, so its last row gives the largest number: keys 1, 2 and 7 lead
    // to 8, stored as "Patient8" with health card ID 8. Gaps are not filled.
    long long number = 1;
    if (m_pSet->GetRecordCount() > 0) {
      m_pSet->MoveLast();
      number = m_pSet->m_PatntMang_ID + 1;
    }
    // AddNew clears the set's fields, so the key has to be assigned after it.
    m_pSet->AddNew();
    m_pSet->m_PatntMang_ID = number;
    setAddValues();
    m_llHealthID = number;
    m_strFamilyName.Format("Patient%lld", number);
    // The boxes must take the new values before storeIntoRow, which reads them back; without this
    // step the text of the row shown before would be stored under the new number.
    if (GetSafeHwnd()) UpdateData(FALSE);
    storeIntoRow();
    try {
      stored = m_pSet->Update() ? 1 : 0;
      // An Update that returns false without an exception is not tried again.
      if (!stored) break;
    } catch (const CDBException&) {
      // Only a number that is taken by now is worth another try.
      m_pSet->CancelUpdate();
      // The requery brings in rows of other stations and tells the causes apart. If 8 was refused
      // and the largest key is now 8 or more, the number was taken and the next attempt goes one
      // past it. If the largest is still 7, the refusal had another cause and the loop ends.
      m_pSet->Requery();
      if (m_pSet->GetRecordCount() == 0) break;
      m_pSet->MoveLast();
      if (m_pSet->m_PatntMang_ID < number) break;
    }
  }
  if (!stored) AfxMessageBox("Update failed");
  if (m_pSet->CanRestart()) m_pSet->Requery();
  if (m_pSet->GetRecordCount() > 0) m_pSet->MoveLast();
  // The next button press opens the set again at its first row, not at the new one, which is why
  // OnMove has to find the added row by its number.
  m_pSet->Close();
  // The boxes hold the new row's values now, not those of a row of the set.
  m_bShown = false;
  m_bJustAdded = stored != 0;
  // The health card ID still equals the number of the attempt that succeeded, and that number is
  // out of scope here.
  if (stored) m_llAddedID = m_llHealthID;
  return stored;
}

// Returns FALSE without moving when no set is attached or a box fails validation. The first call
// after an add takes a path of its own: it saves the added row and shows the first row, whatever
// the command.
BOOL CDlgPatientRecord01::OnMove(UINT command) {
  if (!m_pSet) return FALSE;
  openWhenClosed();
  if (m_bJustAdded) {
    // Edits made to the row just added go into that row (found by its number), never into the
    // row that happens to be current after the record set opened again.
    m_bJustAdded = false;
    if (GetSafeHwnd() && !UpdateData(TRUE)) return FALSE;
    const long long added = m_llAddedID;
    if (m_pSet->CanUpdate() && m_pSet->GetRecordCount() > 0) {
      // The search starts at the end because the newest number sorts last; rows that other
      // stations added since then are stepped over.
      for (m_pSet->MoveLast(); !m_pSet->IsBOF(); m_pSet->MovePrev()) {
        if (m_pSet->m_PatntMang_ID != added) continue;
        m_pSet->Edit();
        storeIntoRow();
        m_pSet->Update();
        break;
      }
    }
    // A requery puts the set back on its first row, so the command is not carried out in this
    // call.
    m_pSet->Requery();
    showCurrentRow();
    if (GetSafeHwnd())
      if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(IDC_HEALTH_ID))) edit->SetReadOnly(TRUE);
    return TRUE;
  }
  // The boxes go into the row they show; a row they do not show keeps its values.
  if (m_pSet->CanUpdate() && showsCurrentRow()) {
    // Edit has to come before the fields change, because it keeps the old values that Update
    // compares with.
    m_pSet->Edit();
    if (!storeIntoRow()) {
      // The set leaves edit mode and stays on the row, while the boxes keep the user's text for
      // correction.
      m_pSet->CancelUpdate();
      return FALSE;
    }
    m_pSet->Update();
  }
  const long rows = m_pSet->GetRecordCount();
  switch (command) {
    case ID_RECORD_FIRST:
      if (rows > 0) m_pSet->MoveFirst();
      break;
    case ID_RECORD_LAST:
      if (rows > 0) m_pSet->MoveLast();
      break;
    case ID_RECORD_PREV:
      // Moving back from the first row reaches BOF, which is no row, so the next line returns to
      // the first one. A MovePrev from BOF itself would be an error, hence the test.
      if (rows > 0 && !m_pSet->IsBOF()) m_pSet->MovePrev();
      if (rows > 0 && m_pSet->IsBOF()) m_pSet->MoveFirst();
      break;
    default:
      // Takes ID_RECORD_NEXT and whatever the other cases leave. On the last of three rows
      // MoveNext reaches EOF and MoveLast returns to row 3, so the window stays there.
      if (rows > 0 && !m_pSet->IsEOF()) m_pSet->MoveNext();
      if (rows > 0 && m_pSet->IsEOF()) m_pSet->MoveLast();
      break;
  }
  showCurrentRow();
  return TRUE;
}

// A driver error of a button goes to the window's caller as the database exception.
void CDlgPatientRecord01::OnAdd() { addNewRow(); }

void CDlgPatientRecord01::OnDelete() { deleteRow(); }

// False also means that the row has just been brought into the boxes: the first press of Delete or
// Update then shows it, and a second press acts on it.
bool CDlgPatientRecord01::currentRowShown() {
  if (!m_pSet) return false;
  openWhenClosed();
  if (!hasCurrentRow()) return false;
  if (showsCurrentRow()) return true;
  showCurrentRow();
  return false;
}

void CDlgPatientRecord01::deleteRow() {
  // A row the user has not seen is shown first, not deleted.
  if (!currentRowShown()) return;
  // The deleted row stays current until the set moves, so the next two lines step to its follower
  // or, when it was the last row, to the one that is last now.
  m_pSet->Delete();
  if (!m_pSet->IsEOF()) m_pSet->MoveNext();  // the row that followed
  if (m_pSet->IsEOF() && m_pSet->GetRecordCount() > 0) m_pSet->MoveLast();
  // The only row gone: the record set's cleared fields are shown.
  showCurrentRow();
}

void CDlgPatientRecord01::OnPrevious() { OnMove(ID_RECORD_PREV); }

void CDlgPatientRecord01::OnNext() { OnMove(ID_RECORD_NEXT); }

// MFC's record navigation commands (first, previous, next, last) move as the buttons do.
void CDlgPatientRecord01::OnRecordCommand(UINT id) { OnMove(id); }

void CDlgPatientRecord01::OnUpdateRow() { updateRow(); }

void CDlgPatientRecord01::updateRow() {
  // With the boxes belonging to another row (or to none) the current row is shown instead.
  if (!currentRowShown()) return;
  // The set does not move in this method, so the boxes still match the row after Update and can be
  // edited and stored again.
  m_pSet->Edit();
  if (!storeIntoRow()) {
    m_pSet->CancelUpdate();
    return;
  }
  m_pSet->Update();
}

// EndDialog is called directly, without the base class's OnOK, so the boxes are neither validated
// nor stored here. The set is closed but not deleted, as the caller attached it.
void CDlgPatientRecord01::OnOK() {
  if (m_pSet && m_pSet->IsOpen()) m_pSet->Close();
  EndDialog(IDOK);
}
