// The record window: a modal property sheet with a page for the personal data, one for the
// hospital record and one for the image record, each editing its record in place.
#pragma once

#include "afx/String.h"
#include "afxui/Dialog.h"
#include "afxui/MessageMap.h"

#include <vector>

class CPatientDataqv;
class CHospitalRecordqv;
class CMedicalImageRecordsqv;

// A page of the sheet: a child dialog that the sheet shows while its selector is chosen.
class CRecordPropertyPage : public CDialog {
  DECLARE_DYNAMIC(CRecordPropertyPage)
 public:
  CRecordPropertyPage(UINT templateId, const char* title)
      : CDialog(templateId, nullptr), m_strTitle(title), m_nTemplate(templateId) {}
  // Marks the page changed: the sheet's Apply button becomes active.
  void SetModified(BOOL changed = TRUE);
  BOOL IsModified() const { return m_bModified ? TRUE : FALSE; }
  // Writes the page into its record; FALSE keeps the sheet open on this page.
  virtual BOOL OnApply();
  // Leaving the page: its boxes must validate.
  virtual BOOL OnKillActive() { return UpdateData(TRUE); }
  const CString& title() const { return m_strTitle; }
  UINT templateId() const { return m_nTemplate; }

 protected:
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  CString m_strTitle;
  UINT m_nTemplate;
  bool m_bModified = false;
};

class CPagePatientRecords : public CRecordPropertyPage {
  DECLARE_DYNCREATE(CPagePatientRecords)
 public:
  enum {
    IDD = 12040,
    IDC_COUNTRY = 12011, IDC_EMAIL = 12012, IDC_NAME = 12013, IDC_ID = 12014, IDC_SEX = 12015, IDC_PHONE = 12016,
    IDC_FAX = 12017, IDC_OTHER = 12018, IDC_DAY = 12019, IDC_MONTH = 12020, IDC_YEAR = 12021, IDC_STREET = 12022,
    IDC_CITY = 12023,
  };
  CPagePatientRecords() : CRecordPropertyPage(IDD, "Patient Recordings") {}
  BOOL OnApply() override;

  CPatientDataqv* m_pPatientData = nullptr;
  UINT m_uID = 0;
  CString m_strName, m_strSex, m_strPhone, m_strFax, m_strEmail, m_strStreet, m_strCity, m_strCountry, m_strOther;
  int m_nDay = 0, m_nMonth = 0, m_nYear = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
};

class CPageHospitalRecords : public CRecordPropertyPage {
  DECLARE_DYNCREATE(CPageHospitalRecords)
 public:
  enum {
    IDD = 12041,
    IDC_DOCTOR = 12001, IDC_APPLY_DAY = 12002, IDC_DEPARTMENT = 12003, IDC_HOSPITAL = 12004, IDC_DIAGNOSIS = 12005,
    IDC_OPERATOR = 12006, IDC_PROTOCOL = 12008, IDC_CONTRAST = 12009, IDC_OTHERS = 12010, IDC_APPLY_MONTH = 12011,
    IDC_APPLY_YEAR = 12012, IDC_TEST_DAY = 12013, IDC_TEST_MONTH = 12014, IDC_TEST_YEAR = 12015,
  };
  CPageHospitalRecords() : CRecordPropertyPage(IDD, "Hospital Recordings") {}
  BOOL OnApply() override;

  CHospitalRecordqv* m_pHospitalRecord = nullptr;
  CString m_strDepartment, m_strDoctor, m_strHospital, m_strDiagnosis, m_strContrast, m_strOperator, m_strOthers,
      m_strProtocol;
  int m_nApplyDay = 0, m_nApplyMonth = 0, m_nApplyYear = 0, m_nTestDay = 0, m_nTestMonth = 0, m_nTestYear = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
};

// The image page: its boxes are bound to nothing; its three buttons edit the image record's
// texts 1 ("Clinical Data"), 2 ("Report") and 3 ("Other Tests") in the rich-text dialog.
class CPageMedicalImageRecord : public CRecordPropertyPage {
  DECLARE_DYNCREATE(CPageMedicalImageRecord)
 public:
  enum {
    IDD = 12042,
    IDC_CLINICAL_DATA = 12024, IDC_REPORT = 12025, IDC_OTHER_TESTS = 12026, IDC_TITLE = 12027, IDC_KEY_WORD = 12028,
    IDC_PURPOSE = 12029, IDC_PROCEDURE = 12030,
  };
  CPageMedicalImageRecord() : CRecordPropertyPage(IDD, "Scan Recordings") {}

  CMedicalImageRecordsqv* m_pImageRecord = nullptr;

 protected:
  afx_msg void OnClinicalData();
  afx_msg void OnReport();
  afx_msg void OnOtherTests();
  DECLARE_MESSAGE_MAP()

 private:
  void editText(CString CMedicalImageRecordsqv::*text);
};

// The sheet: a selector button per page above the page, and "OK", "Cancel" and "Apply".
class CPatientRecordSheet : public CDialog {
  DECLARE_DYNAMIC(CPatientRecordSheet)
 public:
  enum { IDD = 12044 };
  static constexpr UINT ID_APPLY_NOW = 0x3021;
  static constexpr UINT ID_PAGE_FIRST = 0x3100;  // the selectors, one id a page
  static constexpr int kMaxPages = 3;

  CPatientRecordSheet(const CString& caption, CWnd* parent);
  ~CPatientRecordSheet() override;
  void AddPage(CRecordPropertyPage* page) { m_pages.push_back(page); }
  int GetPageCount() const { return static_cast<int>(m_pages.size()); }
  CRecordPropertyPage* GetPage(int index) const { return m_pages.at(static_cast<size_t>(index)); }
  CRecordPropertyPage* GetActivePage() const { return m_active < 0 ? nullptr : GetPage(m_active); }
  // Shows the page (made on first use) after the active one validated; FALSE when it did not.
  BOOL SetActivePage(int index);
  // Called by a page that became modified.
  void onPageModified();

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()

 private:
  // Applies every page made so far; FALSE when one refused (it becomes the active page).
  BOOL applyAll();
  CString m_strCaption;
  std::vector<CRecordPropertyPage*> m_pages;
  int m_active = -1;
};
