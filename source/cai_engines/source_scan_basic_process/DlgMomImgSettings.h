// "Settings for Moment Imaging": the modeless dialog of a moment-direction processor (the
// moment image type and the match correction).
#pragma once

#include "afxui/afxui.h"

class CSrcMomentDirPrcsqv;

class CDlgMomImgSettings : public CDialogEx {
  DECLARE_DYNAMIC(CDlgMomImgSettings)
 public:
  enum { IDD = 3122 };
  enum { IDC_MOM_TYPE = 2074, IDC_MATCH_CORRECT = 2075 };

  explicit CDlgMomImgSettings(CWnd* parent = nullptr);
  ~CDlgMomImgSettings() override = default;

  void loadFrom(CSrcMomentDirPrcsqv* owner);

  CSrcMomentDirPrcsqv* m_pOwner = nullptr;  // not owned
  BOOL m_bMatchCorrect = TRUE;
  CComboBox m_typeList;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnTypeChanged();
  DECLARE_MESSAGE_MAP()
};
