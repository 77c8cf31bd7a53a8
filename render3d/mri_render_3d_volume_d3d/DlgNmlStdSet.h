// CDlgNmlStdSet: the modeless "Normal Settings" dialog of the Direct3D volume renderer; it
// writes straight into the volume's raw-normal settings and repaints the view.
#pragma once

#include "afxui/afxui.h"

class CAnaDataqv;

class CDlgNmlStdSet : public CDialog {
  DECLARE_DYNAMIC(CDlgNmlStdSet)
 public:
  enum { IDD = 27208 };
  enum : int {
    IDC_NML_X = 27200, IDC_NML_Y = 27201, IDC_NML_Z = 27202,
    IDC_SPIN_X = 27203, IDC_SPIN_Y = 27204, IDC_SPIN_Z = 27209,
    IDC_NML_RATIO = 27205, IDC_AUTOFIT = 27206, IDC_APPLY = 27207,
  };
  explicit CDlgNmlStdSet(CWnd* parent = nullptr);
  ~CDlgNmlStdSet() override;

  // The five values from the volume's record (kept as they are without a volume). 1.
  int loadFromVolume();
  // The controls into the five values, those into the volume's record, then the view window
  // repainted with erase. 1; 0 when the controls do not read (nothing written then).
  int applySettings();

  double m_X = 1.0;
  double m_Y = 1.0;
  double m_Z = -1.0;
  int m_autofit = 0;
  double m_normalRatio = 1.0;
  CAnaDataqv* m_pAnaData = nullptr;  // not owned
  CWnd* m_pViewWnd = nullptr;        // not owned

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnApply();
  afx_msg void OnDeltaposSpinX(NMHDR* header, LRESULT* result);
  afx_msg void OnDeltaposSpinY(NMHDR* header, LRESULT* result);
  afx_msg void OnDeltaposSpinZ(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  void step(double& value, NMHDR* header, LRESULT* result);
};
