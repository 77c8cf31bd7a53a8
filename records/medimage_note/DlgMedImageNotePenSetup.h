// CDlgMedImageNotePenSetup: the pen of new notes: a line style, a width of 1 to 40 and a colour.
#pragma once

#include "records/medimage_note/MedImageNoteResources.h"

#include "afxui/afxui.h"

class CDlgMedImageNotePenSetup : public CDialog {
  DECLARE_DYNAMIC(CDlgMedImageNotePenSetup)
 public:
  enum { IDD = IDD_DLG_MEDIMAGE_NOTE_PEN };
  explicit CDlgMedImageNotePenSetup(CWnd* parent = nullptr);
  ~CDlgMedImageNotePenSetup() override;

  int m_nPenStyle = 1;
  int m_nPenWidth = 2;
  COLORREF m_crPenColor = RGB(255, 0, 0);
  CComboBox m_cbPenStyle;
  CComboBox m_cbPenWidth;
  // The colour chooser's custom colours, kept for every pen dialog of the process.
  static COLORREF s_customColors[16];

  // The five style names, the fourth selected; the widths "1" to "39", the first selected.
  void fillPenStyles();
  void fillPenWidths();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  // Takes the typed style and width; stays open for a width outside 1 to 40.
  void OnOK() override;
  afx_msg void OnBtnColor();
  DECLARE_MESSAGE_MAP()
};
