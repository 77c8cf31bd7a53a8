// CDlgSetupDisease: the modeless dialog of a disease's class, diagnosis and type texts and its
// symptom list.
#pragma once

#include "ListSymptom.h"
#include "afxui/afxui.h"

class CDiseaseqv;

// Sent to the dialogs registered with a disease when the user confirms a change.
inline constexpr UINT WM_DISEASE_CHANGED = WM_APP + 100;

class CDlgSetupDisease : public CDialogEx {
  DECLARE_DYNAMIC(CDlgSetupDisease)
 public:
  enum {
    IDD = 29000,
    IDI_DISEASE = 29002,
    IDC_CLASS = 29000,
    IDC_DIAGNOSIS = 29001,
    IDC_TYPE = 29002,
    IDC_SYMPTOMS = 29008,
    IDC_ADD = 29009,
    IDC_DELETE = 29010,
    IDC_EDIT_SYMPTOM = 29011,
    IDC_REFRESH = 29012,
  };
  CDlgSetupDisease();
  ~CDlgSetupDisease() override;

  void attach(CDiseaseqv* d);
  // The hot row of the symptom list: its symptom becomes current; the list is refilled when that
  // changed the current symptom.
  void onHotRow(int row);

  CListSymptomqv symptomList;
  CString className;
  CString diagnosis;
  CString typeName;
  CDiseaseqv* disease = nullptr;  // not owned
  CWnd* parentWnd = nullptr;
  CString name;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  afx_msg void OnAdd();
  afx_msg void OnDelete();
  afx_msg void OnEditSymptom();
  afx_msg void OnRefresh();
  afx_msg void OnHotTrack(NMHDR* header, LRESULT* result);
  afx_msg void OnDblclkSymptoms(NMHDR* header, LRESULT* result);
  afx_msg void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()
};
