// The channel selection dialog: which channels (MEG, EEG, good only, visible only) a spectrum
// computation or a spectral peak search works on.
#pragma once

#include "afxui/afxui.h"

class CDlgChnlSelect : public CDialog {
  DECLARE_DYNAMIC(CDlgChnlSelect)
 public:
  enum { IDD = 16009 };
  enum : int { IDC_MEG_CHANNEL = 16034, IDC_GOOD_CHANNEL = 16035, IDC_VISIBLE = 16036, IDC_EEG_CHANNEL = 16037 };

  explicit CDlgChnlSelect(CWnd* parent = nullptr);
  ~CDlgChnlSelect() override = default;

  // The caller presets these before DoModal and reads them after IDOK.
  int m_nMEGChannel = 1;
  int m_nEEGChannel = 1;
  int m_nGoodChannel = 0;
  int m_nVisible = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  DECLARE_MESSAGE_MAP()
};
