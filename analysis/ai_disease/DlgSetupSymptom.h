// CDlgSetupSymptom: the modeless dialog that edits the current symptom of a disease.
#pragma once

#include "afxui/afxui.h"

class CDiseaseqv;

class CDlgSetupSymptom : public CDialogEx {
  DECLARE_DYNAMIC(CDlgSetupSymptom)
 public:
  enum {
    IDD = 29001,
    IDC_UID = 29001,
    IDC_NAME = 29002,
    IDC_DESCRIPTION = 29004,
    IDC_AWARE = 29005,
    IDC_ODDS_RATIO = 29006,
    IDC_STANDARD = 29007,
    IDC_INCLUSIVE = 29008,
    IDC_EXCLUSIVE = 29009,
    IDC_BOLD = 29013,
    IDC_BULLET = 29014,
  };
  CDlgSetupSymptom();
  ~CDlgSetupSymptom() override;

  // Loads the current symptom into the fields and controls; 0 without one.
  int updateDlg();

  CDiseaseqv* disease = nullptr;  // not owned
  CWnd* parentWnd = nullptr;
  CListCtrl* listToRefresh = nullptr;  // not owned
  CString titleSuffix;
  const CString titlePrefix = CString("Setup Symptom-");
  CRichEditCtrl descriptionEdit;

  int standard = 1;
  double oddsRatio = 1.0;
  int aware = 10;
  long long uid = -1;
  CString symptomName;
  double inclusiveWeight = 0.0;
  double exclusiveWeight = 0.0;
  CString description;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnBold();
  afx_msg void OnBullet();
  afx_msg void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()
};
