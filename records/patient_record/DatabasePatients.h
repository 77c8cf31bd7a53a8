// Many patients: an in-memory list of record facades with a lookup by name and patient ID, the
// ODBC record set over the patient table, and the window that walks and edits that table.
#pragma once

#include "afx/Collections.h"
#include "afx/String.h"
#include "afxui/Dialog.h"
#include "afxui/MessageMap.h"
#include "odbc/Recordset.h"

class CPatientRecordFaceqv;

// The list holds facades (CPatientRecordFace*) it does not own.
class CDatabasePatients {
 public:
  CDatabasePatients() = default;
  virtual ~CDatabasePatients() = default;

  // The first facade in list order with this patient ID and exactly this name; null when none.
  CPatientRecordFaceqv* findPatient(CString name, unsigned long patientID);
  int getTotalPatient() const { return static_cast<int>(m_arrPatients.GetSize()); }

  int m_nCurrent = -1;
  CPtrArray m_arrPatients;
};

class CDatabasePatientsqv : public CDatabasePatients {};

// The patient table, one row a patient, keyed by "PatntMang_ID" (the table's primary key, so a
// number is never given to two rows) and read in the order of that key.
class CPatientInfoRecord4Database : public CRecordset {
 public:
  explicit CPatientInfoRecord4Database(CDatabase* database = nullptr);

  // The profile's "Patient Record"/"Database Connection"; when empty, the embedded database
  // DRIVER=SQLite3;Database=<data folder>/PatientManagerqv01.db. No password is ever part of
  // it: a server authenticates the user by other means (peer, Kerberos, a password file).
  CString GetDefaultConnect() override;
  CString GetDefaultSQL() override { return CString("[dbo].[PatientInfoRecord]"); }
  void DoFieldExchange(CFieldExchange* pFX) override;
  // Makes the table first when the database lacks it (and, for the embedded database, its
  // private folder and file).
  BOOL Open(UINT openType = AFX_DB_USE_DEFAULT_TYPE, const CString& table = CString(), DWORD options = none) override;

  static CString defaultDatabasePath();
  // CREATE TABLE IF NOT EXISTS of the patient table in the database's schema.
  static void createTable(CDatabase& database);

  long long m_PatntMang_ID = 0;
  long long m_PatntHsptl_ID = 0;
  CString m_PatntNameFamily;
  CString m_PatntNameGiven;
  CString m_PatntSex;
  int m_PatntAge = 0;
  int m_PatntBirthYear = 0;
  int m_PatntBirthMonth = 0;
  int m_PatntBirthday = 0;
  CString m_PatntAddress01;
  CString m_PatntAddressCity;
  CString m_PatntAddressState;
  CString m_PatntAddressPostCode;
  CString m_PatntEmail;
  CString m_PatntTel;
  CString m_PatntFax;
  long long m_AtndDocID = 0;
  long long m_AtndDptID = 0;
  long long m_AtndHsptID = 0;
};

class CPatientInfoRecord4Databaseqv : public CPatientInfoRecord4Database {
 public:
  explicit CPatientInfoRecord4Databaseqv(CDatabase* database = nullptr) : CPatientInfoRecord4Database(database) {}
};

// The browse-and-edit window of the patient table: Add, Delete, Previous, Next and Update. The
// caller attaches the record set (m_pSet) before it opens the window.
class CDlgPatientRecord01 : public CDialog {
  DECLARE_DYNAMIC(CDlgPatientRecord01)
 public:
  enum {
    IDD = 12043,
    IDC_ADD = 3, IDC_DELETE = 4, IDC_PREVIOUS = 5, IDC_NEXT = 6, IDC_UPDATE = 7,
    IDC_COUNTRY = 12011, IDC_EMAIL = 12012, IDC_HEALTH_ID = 12014, IDC_SEX = 12015, IDC_PHONE = 12016,
    IDC_FAX = 12017, IDC_BIRTH_DAY = 12019, IDC_BIRTH_MONTH = 12020, IDC_BIRTH_YEAR = 12021, IDC_STREET = 12022,
    IDC_CITY = 12023, IDC_GIVEN_NAME = 12024, IDC_AGE = 12025, IDC_FAMILY_NAME = 12032, IDC_POSTCODE = 12034,
  };
  // MFC's record navigation commands.
  static constexpr UINT ID_RECORD_FIRST = 0xE900, ID_RECORD_PREV = 0xE901, ID_RECORD_NEXT = 0xE902,
                        ID_RECORD_LAST = 0xE903;

  explicit CDlgPatientRecord01(CWnd* parent = nullptr);

  // Adds a row with the next patient number (1 on an empty table): "Patient<n>" with health
  // card ID n. 0 after "Update failed" when the row cannot be stored.
  int addNewRow();
  // The navigation: stores the boxes into the current row, moves and shows the row there.
  // Driver errors of these two throw CDBException; the window's buttons show their message.
  BOOL OnMove(UINT command);

  CPatientInfoRecord4Databaseqv* m_pSet = nullptr;
  bool m_bJustAdded = false;
  long long m_llAddedID = 0;  // the number of the row just added
  bool m_bShown = false;      // the boxes hold the row numbered m_llShownID
  long long m_llShownID = 0;

  long long m_llHealthID = 100;
  CString m_strFamilyName = CString("Family Name");
  CString m_strGivenName = CString("Given Name");
  CString m_strSex = CString("Male");
  CString m_strPhone = CString("416");
  CString m_strFax = CString("416");
  CString m_strEmail = CString("patient@example.com");
  int m_nBirthDay = 10;
  int m_nBirthMonth = 1;
  int m_nBirthYear = 2003;
  CString m_strStreet = CString("Mail Address");
  CString m_strCity = CString("Province and/or city");
  CString m_strCountry = CString("Canada");
  int m_nAge = 1;
  CString m_strPostcode = CString("POST");

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  afx_msg void OnAdd();
  afx_msg void OnDelete();
  afx_msg void OnPrevious();
  afx_msg void OnNext();
  afx_msg void OnUpdateRow();
  afx_msg void OnRecordCommand(UINT id);
  DECLARE_MESSAGE_MAP()

 private:
  void openWhenClosed();
  bool hasCurrentRow() const;
  // The boxes show the record set's current row: the buttons that write or delete act only on
  // the row the user sees, never on one the set moved to by itself (it was queried again with
  // another filter, opened again, or nothing was shown yet).
  bool showsCurrentRow() const;
  // The current row into the box variables (and the boxes, when the window is up).
  void showCurrentRow();
  // The boxes (validated, when the window is up) into the current row; false when a box fails.
  bool storeIntoRow();
  void setAddValues();
  // The current row when the boxes show it; a row not shown yet is shown instead (false).
  bool currentRowShown();
  void deleteRow();
  void updateRow();
};
