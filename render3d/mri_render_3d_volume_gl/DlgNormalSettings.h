// CDlgNormalSettings: the modeless "Normal Settings" dialog that edits a volume's raw-normal
// settings and repaints its view.
#pragma once

#include "afxui/afxui.h"

class CAnaDataqv;

inline constexpr UINT IDD_NORMAL_SETTINGS = 27208;

class CDlgNormalSettings : public CDialog {
  DECLARE_DYNAMIC(CDlgNormalSettings)
 public:
  enum { IDD = IDD_NORMAL_SETTINGS };
  enum : int {
    IDC_NORMAL_X = 27200, IDC_NORMAL_Y = 27201, IDC_NORMAL_Z = 27202,
    IDC_SPIN_X = 27203, IDC_SPIN_Y = 27204, IDC_SPIN_Z = 27209,
    IDC_NORMAL_RATIO = 27205, IDC_AUTOFIT = 27206, IDC_APPLY = 27207,
  };
  explicit CDlgNormalSettings(CWnd* parent = nullptr);
  ~CDlgNormalSettings() override;

  // The dialog made from its template, not shown.
  BOOL Create(CWnd* parent = nullptr);
  using CDialog::Create;

  // The controls from the volume's record; the six value controls are enabled exactly when
  // autofit is off. 1.
  int loadSettings();
  // The volume's record from the controls (nothing written when they do not validate), then the
  // view repainted. 1.
  int applySettings();

  CSpinButtonCtrl spinZ, spinY, spinX;
  CEdit editZ, editY, editX;
  CAnaDataqv* volume = nullptr;  // not owned
  CWnd* view = nullptr;          // not owned
  double normalRatio = 0.0;
  double normalX = 0.0, normalY = 0.0, normalZ = 0.0;
  int autoFit = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnApply();
  afx_msg void OnChangeValue();
  afx_msg void OnStepX(NMHDR* header, LRESULT* result);
  afx_msg void OnStepY(NMHDR* header, LRESULT* result);
  afx_msg void OnStepZ(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  void step(double& value, NMHDR* header, LRESULT* result);
  void showValues();
};
