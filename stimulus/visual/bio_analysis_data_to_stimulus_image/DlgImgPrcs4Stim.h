// CDlgImgPrcs4Stim: the "Image process" dialog; each button turns, mirrors or recolours the
// stimulus picture at once (no undo) and refreshes the preview window.
#pragma once

#include "afxui/afxui.h"

class CBioAnaDataBmPrcoessqv;
class CBioAnaDataProcessqv;

inline constexpr UINT IDD_DLG_IMG_PRCS_4_STIM = 2030;
inline constexpr UINT IDC_BTN_IMG_ROTATE_90 = 2030;
inline constexpr UINT IDC_BTN_IMG_ROTATE_180 = 2031;
inline constexpr UINT IDC_BTN_IMG_ROTATE_270 = 2032;
inline constexpr UINT IDC_BTN_IMG_VERTICAL = 2033;
inline constexpr UINT IDC_BTN_IMG_HORIZONTAL = 2034;
inline constexpr UINT IDC_BTN_IMG_GRAY = 2035;
inline constexpr UINT IDC_BTN_IMG_COLOR = 2036;
inline constexpr UINT IDC_BTN_IMG_REVERSE = 2037;
inline constexpr UINT IDC_BTN_IMG_EDGE = 2038;
inline constexpr UINT IDC_BTN_IMG_MEDIAN = 2039;
inline constexpr UINT IDC_BTN_IMG_SCRAMBLE = 2040;
inline constexpr UINT IDC_CHECK_IMG_HIGH_QUALITY = 2062;

class CDlgImgPrcs4Stim : public CDialog {
  DECLARE_DYNAMIC(CDlgImgPrcs4Stim)
 public:
  enum { IDD = IDD_DLG_IMG_PRCS_4_STIM };
  explicit CDlgImgPrcs4Stim(CWnd* parent = nullptr);
  ~CDlgImgPrcs4Stim() override;

  CWnd* m_pPreview = nullptr;                      // not owned
  CBioAnaDataBmPrcoessqv* m_pColourPrcs = nullptr;  // not owned
  CBioAnaDataProcessqv* m_pDataPrcs = nullptr;      // not owned
  int m_opened = 0;                                 // set by the opener

 protected:
  afx_msg void OnRotate90();
  afx_msg void OnRotate180();
  afx_msg void OnRotate270();
  afx_msg void OnVertical();
  afx_msg void OnHorizontal();
  afx_msg void OnGray();
  afx_msg void OnColor();
  afx_msg void OnReverse();
  afx_msg void OnEdge();
  afx_msg void OnMedian();
  afx_msg void OnScramble();
  afx_msg void OnHighQuality();
  DECLARE_MESSAGE_MAP()

 private:
  // Both processors rebuild their show data; a visible preview is repainted.
  void refresh();
};
