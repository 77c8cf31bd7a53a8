// CDlgSndDataPtSet: the waveform display settings of a sound: zoom factors, base lines,
// channel colours and the automatic vertical fit. The caller fills the members before DoModal
// and reads them back after IDOK.
#pragma once

#include "afxui/afxui.h"

inline constexpr UINT IDD_DLG_SNDDATAPTSET = 8504;
inline constexpr UINT IDC_EDIT_SNDPT_ZOOMY = 8505;
inline constexpr UINT IDC_EDIT_SNDPT_ZOOMX = 8506;
inline constexpr UINT IDC_EDIT_SNDPT_BASEX = 8509;
inline constexpr UINT IDC_EDIT_SNDPT_BASEYL = 8512;
inline constexpr UINT IDC_EDIT_SNDPT_BASEYR = 8514;
inline constexpr UINT IDC_BUTTON_SNDPT_COLORL = 8536;
inline constexpr UINT IDC_BUTTON_SNDPT_COLORR = 8537;
inline constexpr UINT IDC_CHECK_SNDPT_AUTOFITY = 8543;

class CDlgSndDataPtSet : public CDialog {
  DECLARE_DYNAMIC(CDlgSndDataPtSet)
 public:
  enum { IDD = IDD_DLG_SNDDATAPTSET };
  explicit CDlgSndDataPtSet(CWnd* parent = nullptr);
  ~CDlgSndDataPtSet() override;

  int m_autofitY = 0;
  int m_baseLineX = 0;
  int m_baseLineYR = 0;
  int m_baseLineYL = 0;
  double m_zoomX = 1.0;
  double m_zoomY = 1.0;
  COLORREF m_colorLeft = 0;
  COLORREF m_colorRight = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnColorLeft();
  afx_msg void OnColorRight();
  DECLARE_MESSAGE_MAP()

 private:
  // Opens the colour chooser preset to colour; a confirmed colour replaces it at once.
  void chooseColor(COLORREF& colour);
};
