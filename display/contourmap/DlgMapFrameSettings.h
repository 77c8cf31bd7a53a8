// CDlgMapFrameSettings: the small modal dialog of the map frame: the standard projection, the
// size of the fitted layout and the minimum interpolation range.
#pragma once

#include "afxui/DataExchange.h"
#include "afxui/Dialog.h"

class CDlgMapFrameSettings : public CDialogEx {
  DECLARE_DYNAMIC(CDlgMapFrameSettings)
 public:
  enum { IDD = 3162 };
  enum : int { IDC_AUTOFIT = 3172, IDC_SIZE = 3173, IDC_KEEP_MINIMUM = 3174, IDC_RANGE = 3175 };

  explicit CDlgMapFrameSettings(CWnd* parent = nullptr) : CDialogEx(IDD, parent) {}

  int autofit = 0;
  int size = 100;
  int keepMinimum = 0;
  double range = 0.0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  // Every change of a box or a field takes the controls into the members.
  afx_msg void OnChange();
  DECLARE_MESSAGE_MAP()

 private:
  bool m_initialised = false;
};
