// CDlgColorSet256: the four-slider colour editor (red, green, blue, alpha in 0..255) that writes
// the colour live into up to two float colours, a packed colour and an on-flag while the user
// drags, and repaints the view each time.
#pragma once

#include "afx/Types.h"
#include "afxui/afxui.h"

inline constexpr UINT IDD_DLG_COLOR_SET256 = 101;
inline constexpr int IDC_COLOR256_RED = 107;
inline constexpr int IDC_COLOR256_GREEN = 108;
inline constexpr int IDC_COLOR256_BLUE = 109;
inline constexpr int IDC_COLOR256_ALPHA = 111;
inline constexpr int IDC_COLOR256_TURN_ON = 114;
inline constexpr int IDC_COLOR256_UPDATE = 3;

// A colour component (0..1) as a byte of 0..255, truncated; below 0 (or NaN) gives 0, 1 and
// above 255.
int colorComponent255(float component);

class CDlgColorSet256 : public CDialog {
  DECLARE_DYNAMIC(CDlgColorSet256)
 public:
  enum { IDD = IDD_DLG_COLOR_SET256 };
  explicit CDlgColorSet256(CWnd* parent = nullptr);
  ~CDlgColorSet256() override;

  // The targets, each optional: float colours are r, g, b, a in 0..1; the packed colour holds
  // alpha, red, green, blue from the high byte down.
  float* m_pfColor = nullptr;   // read first by resetControls
  float* m_pfColor2 = nullptr;  // read last
  DWORD* m_pD3DColor = nullptr;
  int* m_pnOnOff = nullptr;
  CWnd* m_pWndRedraw = nullptr;  // invalidated without erase after every change
  CString m_strTitle;

  // The controls' values.
  int m_nRed = 0, m_nGreen = 0, m_nBlue = 0, m_nAlpha = 0;
  int m_bTurnOn = 0;

  BOOL OnInitDialog() override;
  // The positions from the first float colour, else the packed colour, else the second float
  // colour, else zero; the check box from the on-flag.
  void resetControls();
  // The positions into every target (p / 255), the check box into the on-flag, then the redraw.
  void applyControls();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
  afx_msg void OnTurnOn();
  afx_msg void OnUpdate();
  DECLARE_MESSAGE_MAP()

 private:
  CSliderCtrl m_slider[4];
};
