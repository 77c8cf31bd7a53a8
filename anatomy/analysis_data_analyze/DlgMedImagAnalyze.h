// CDlgMedImagAnalyze, "Medical Imaging Analysis": the modeless result window of the volume
// analyser, a sizable rich-edit text that the measurements append to, with "Reset", "Save"
// (UTF-16LE text) and "Exit", and a context menu that copies or cuts the whole text.
#pragma once

#include "afxui/afxui.h"
#include "afxui/RichEdit.h"

#include "afx/String.h"

class CAnaDatAnalyze;

inline constexpr UINT IDD_MED_IMAG_ANALYZE = 2442;
inline constexpr UINT IDC_MIA_RESET = 2443;
inline constexpr UINT IDC_MIA_SAVE = 2445;
inline constexpr UINT IDI_MIA_ICON = 2456;
inline constexpr UINT IDR_MIA_MENU = 13002;
inline constexpr UINT ID_MIA_COPY = 13003;
inline constexpr UINT ID_MIA_CUT = 13004;
inline constexpr UINT IDC_MIA_RESULT = 13007;

class CDlgMedImagAnalyze : public CDialog {
  DECLARE_DYNAMIC(CDlgMedImagAnalyze)
 public:
  enum { IDD = IDD_MED_IMAG_ANALYZE };
  explicit CDlgMedImagAnalyze(CWnd* parent = nullptr);
  ~CDlgMedImagAnalyze() override;

  CString m_szResult = CString("No information available");
  CRichEditCtrl m_richEdit;
  CAnaDatAnalyze* m_pAnalyze = nullptr;  // not owned
  CString m_szCaption = CString("Information");

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;

  afx_msg void OnBtnReset();
  afx_msg void OnBtnSave();
  afx_msg void OnContextMenu(CWnd* window, CPoint point);
  afx_msg void OnCopy();
  afx_msg void OnCut();
  afx_msg void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()
};
