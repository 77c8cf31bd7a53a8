// CDlgMedImage2DRecord: the modal dialog that shows and edits the patient, request, scan and
// report fields of one 2D image record, imports an image into it and writes it to the database.
#pragma once

#include "afxui/afxui.h"

class CDavAredar2DRecordqv;

inline constexpr UINT IDD_DLG_MEDIMAGE_2D_RECORD = 4990;
inline constexpr UINT IDS_MEDIMAGE_2D_RECORD_CAPTION = 5002;
inline constexpr UINT IDC_EDIT_MI2D_HEALTH_ID = 5000;
inline constexpr UINT IDC_EDIT_MI2D_PATIENT_NAME = 5001;
inline constexpr UINT IDC_BUTTON_MI2D_IMPORT = 5003;
inline constexpr UINT IDC_EDIT_MI2D_TITLE = 5006;
inline constexpr UINT IDC_EDIT_MI2D_KEYWORDS = 5007;
inline constexpr UINT IDC_RICHEDIT_MI2D_CLINICAL_INFO = 5008;
inline constexpr UINT IDC_RICHEDIT_MI2D_SCAN_INFO = 5009;
inline constexpr UINT IDC_EDIT_MI2D_APPLICANT = 5011;
inline constexpr UINT IDC_EDIT_MI2D_AGE = 5012;
inline constexpr UINT IDC_RICHEDIT_MI2D_REPORT = 5013;
inline constexpr UINT IDC_EDIT_MI2D_SEX = 5014;
inline constexpr UINT IDC_BUTTON_MI2D_UPDATE = 5015;
inline constexpr UINT IDC_EDIT_MI2D_APPLY_DIAGNOSIS = 5016;
inline constexpr UINT IDC_EDIT_MI2D_APPLY_DEPARTMENT = 5017;
inline constexpr UINT IDC_EDIT_MI2D_SCANNER = 5018;
inline constexpr UINT IDC_EDIT_MI2D_CONTRAST = 5019;
inline constexpr UINT IDC_EDIT_MI2D_PROTOCOL = 5020;
inline constexpr UINT IDC_EDIT_MI2D_REPORTER = 5021;
inline constexpr UINT IDC_EDIT_MI2D_DIAGNOSIS_2 = 5022;
inline constexpr UINT IDC_EDIT_MI2D_DIAGNOSIS_1 = 5023;
inline constexpr UINT IDC_EDIT_MI2D_ENSURANCE_ID = 5024;
inline constexpr UINT IDC_EDIT_MI2D_ADDRESS = 5025;
inline constexpr UINT IDC_EDIT_MI2D_PHONE = 5027;
inline constexpr UINT IDC_EDIT_MI2D_EMAIL = 5028;

class CDlgMedImage2DRecord : public CDialog {
  DECLARE_DYNAMIC(CDlgMedImage2DRecord)
 public:
  enum { IDD = IDD_DLG_MEDIMAGE_2D_RECORD };
  explicit CDlgMedImage2DRecord(CWnd* parent = nullptr);
  ~CDlgMedImage2DRecord() override;

  // Copies the shown columns of the bound record into the dialog and its controls; 1.
  int loadFromRecord();
  // Reads the controls into the bound record's columns; 1 (0 when a control does not parse).
  int storeToRecord();
  // Writes the edits to the record's row when it has an open connection, else to the record.
  int updateRecordInDatabase();

  CDavAredar2DRecordqv* m_pRecord = nullptr;  // not owned
  CString m_strCaption;

  long long m_uMedImagePtntHlthID = 0;
  CString m_cMedImagePtntName;
  float m_fMedImagePtntAge = 0;
  CString m_cMedImagePtntSex;
  CString m_cMedImagePtntPhone;
  CString m_cMedImagePtntEmail;
  CString m_cMedImagePtntAddress;
  CString m_cMedImageTitle;
  CString m_cMedImageKeyWord;
  CString m_cMedImageApplicant;
  CString m_cMedImageApplyDepartment;
  CString m_cMedImageApplyDiagnosis;
  CString m_sMedImageApplyClinicalInfo;
  CString m_cMedImageScanner;
  CString m_cMedImageScanProtocol;
  CString m_cMedImageScanContrastAgent;
  CString m_sMedImageScanInfo;
  CString m_cMedImageReporter;
  CString m_cMedImageReportDiagnos01;
  CString m_cMedImageReportDiagnos02;
  CString m_sMedImageReportInfo;
  CEdit m_editEnsuranceID;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnImport();
  afx_msg void OnUpdateRecord();
  DECLARE_MESSAGE_MAP()
};
