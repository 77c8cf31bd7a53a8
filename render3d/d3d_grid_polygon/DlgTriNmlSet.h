// CDlgTriNmlSet: the modeless editor of a normals object's gradient and triangle-normal settings.
#pragma once

#include "afxui/Controls.h"
#include "afxui/Dialog.h"

#include <cstdint>

inline constexpr UINT IDD_DLG_TRI_NML_SET = 7000;

class CKSRNmlqv;

class CDlgTriNmlSet : public CDialog {
  DECLARE_DYNAMIC(CDlgTriNmlSet)
 public:
  enum { IDD = IDD_DLG_TRI_NML_SET };
  enum : int { IDC_GRADIENT = 7000, IDC_RATIO_TYPE = 7004, IDC_CUT = 7005, IDC_TRI_NML = 7006 };
  enum : int { IDC_GRD_NML = 7009, IDC_RATIO = 7003, IDC_APPLY = 7001, IDC_UPDATE = 7002 };

  explicit CDlgTriNmlSet(CWnd* parent = nullptr);

  // The owner's settings into the controls (only the controls without an owner). 1.
  int loadSettings();

  CKSRNmlqv* m_pOwner = nullptr;  // set on every show; not owned
  CWnd* m_pParent = nullptr;      // the view repainted after a change; not owned
  int m_bGrdNml = 0;
  double m_dRatio = 0.5;
  CComboBox m_cbGradient, m_cbRatioType, m_cbCut, m_cbTriNml;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnBnClickedApply();
  afx_msg void OnBnClickedUpdate();
  afx_msg void OnBnClickedGrdNml();
  afx_msg void OnEnChangeRatio();
  afx_msg void OnSelchangeGradient();
  afx_msg void OnSelchangeRatioType();
  afx_msg void OnSelchangeCut();
  afx_msg void OnSelchangeTriNml();
  DECLARE_MESSAGE_MAP()

 private:
  // The controls into the members and the gradient switch and ratio into the owner; false
  // when a field is refused (the owner then keeps its values).
  bool takeGradient();
  // Writes the selection of `box` into `field` of the owner and repaints, when there is an
  // owner, an item is selected and the box holds at least two items.
  void choose(CComboBox& box, int32_t CKSRNmlqv::*field);
  void repaint();
};
