// CDlgPenSetup: edits the style, width and colour of a waveform pen in place, repainting the
// window that draws with it after every change; CPenSetupqv runs it in one call.
#pragma once

#include "afxui/afxui.h"
#include "ui/ButtonColor.h"

inline constexpr UINT IDD_DLG_PEN_SETUP = 3144;
inline constexpr int IDC_PEN_COLOR = 3012;
inline constexpr int IDC_PEN_APPLY = 3015;
inline constexpr int IDC_PEN_STYLE = 3016;
inline constexpr int IDC_PEN_WIDTH = 3017;

class CDlgPenSetup : public CDialog {
  DECLARE_DYNAMIC(CDlgPenSetup)
 public:
  enum { IDD = IDD_DLG_PEN_SETUP };
  explicit CDlgPenSetup(CWnd* parent = nullptr);
  ~CDlgPenSetup() override;

  CWnd* m_pWnd = nullptr;  // repainted after every change
  int m_nPenWidth = 1;
  int m_nPenStyle = PS_SOLID;
  COLORREF m_penColor = 0;
  CButtonColor m_btnColor;
  CComboBox m_cbPenWidth;
  CComboBox m_cbPenStyle;
  CPen* m_pPen = nullptr;  // edited in place, not owned

  // The colours a user keeps in the colour chooser, shared by every pen dialog of the process.
  static COLORREF s_customColors[16];

  BOOL OnInitDialog() override;
  void initPenStyle();
  void initPenWidth();
  void updatePenStyle();
  void updatePenWidth();
  // Replaces the pen's GDI pen by a cosmetic one of the dialog's style, width and colour.
  int getNewPen();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  afx_msg void OnSelchangeCbPsDrawline();
  afx_msg void OnSelchangeCbPwDrawline();
  afx_msg void OnBtnColor();
  afx_msg void OnBtnUpdate();
  DECLARE_MESSAGE_MAP()

 private:
  void applyAndRepaint();
};

class CPenSetupqv {
 public:
  // Runs the pen dialog on the pen; 1 when it ended with OK or "Apply". The pen may have changed
  // while the dialog was open also when 0 is returned.
  int setupPen(CPen* pen, CWnd* window);
};
