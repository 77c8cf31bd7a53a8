// CDlgMedicalReportSetup of the older report build: the modeless setup window that holds the
// report (title, footnote, information, section and image lists, the page viewer and the page
// state), with its page buttons, scroll bars, margin dragging, menu and the .MRT file.
#pragma once

#include "afxui/Dialog.h"
#include "afxui/Print.h"
#include "afxui/ScrollBar.h"
#include "records/medical_report/ListBoxImageqv.h"
#include "records/medical_report/ListBoxTextqv.h"
#include "records/medical_report/StatMedicalReportViewer.h"

namespace older_report {

inline constexpr UINT IDD_DLG_MEDICAL_REPORT_SETUP = 1000;
inline constexpr UINT IDC_LIST_INFO = 1001;
inline constexpr UINT IDC_LIST_IMAGE = 1003;
inline constexpr UINT IDC_LIST_SECTION = 1004;
inline constexpr UINT IDC_EDIT_TITLE = 1006;
inline constexpr UINT IDC_EDIT_FOOTNOTE = 1009;
inline constexpr UINT IDC_STATIC_VIEWER = 1011;
inline constexpr UINT IDC_SCROLL_HORIZONTAL = 1013;
inline constexpr UINT IDC_SCROLL_VERTICAL = 1015;
inline constexpr UINT IDC_BUTTON_PREV_PAGE = 1026;
inline constexpr UINT IDC_BUTTON_NEXT_PAGE = 1027;
inline constexpr UINT IDR_MENU_REPORT_SETUP = 1012;
inline constexpr UINT ID_FILES_OPEN = 1014;
inline constexpr UINT ID_FILES_SAVE = 1016;
inline constexpr UINT ID_FILES_EXIT = 1018;
inline constexpr UINT ID_VIEW_BODY_FONT = 1012;
inline constexpr UINT ID_VIEW_HEAD_FONT = 1011;
inline constexpr UINT ID_VIEW_NOTE_FONT = 1010;

// The drag states: idle, or dragging the top, bottom, left or right margin line.
enum : INT32 { kDragIdle = 1, kDragTop = 2, kDragBottom = 3, kDragLeft = 4, kDragRight = 5 };

class CDlgMedicalReportSetup : public CDialog {
  DECLARE_DYNAMIC(CDlgMedicalReportSetup)
 public:
  enum { IDD = IDD_DLG_MEDICAL_REPORT_SETUP };
  CDlgMedicalReportSetup();
  ~CDlgMedicalReportSetup() override;

  CListBoxImageqv m_imageList;
  CListBoxTextqv m_sectionList;
  CListBoxTextqv m_infoList;
  CEdit m_titleBox;
  CScrollBar m_verticalBar;
  CScrollBar m_horizontalBar;
  CStatMedicalReportViewerqv m_viewer;
  CEdit m_footnoteBox;
  CString m_strFootnote;
  CString m_strTitle;
  INT32 m_nDragState = kDragIdle;
  CPrintInfo m_pageState;

  // The window's own sample items of both text lists.
  void putSampleContent();
  // The drag state the viewer's last point gives (1 when it is near no margin line shown).
  INT32 hitTest() const;

  // The setup window archive (the .MRT file). Loading reads into a new report and takes it
  // over only when the whole archive was read; 1 on success, 0 (after the message) otherwise.
  int serializeReport(CArchive& ar);
  static constexpr INT32 kVersion = 20030320;

  // The .MRT file: written through a temporary file renamed over the target, readable by the
  // owner only; read whole or not at all. 1 on success, 0 after the message.
  int saveReportFile(const CString& path);
  int loadReportFile(const CString& path);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnTextChange();
  afx_msg void OnPrevPage();
  afx_msg void OnNextPage();
  afx_msg void OnExit();
  afx_msg void OnOpen();
  afx_msg void OnSave();
  afx_msg void OnBodyFont();
  afx_msg void OnHeadFont();
  afx_msg void OnNoteFont();
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
  afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
  afx_msg void OnInfoSelChange() { m_infoList.OnSelChange(); }
  afx_msg void OnInfoDoubleClick() { m_infoList.OnDoubleClick(); }
  afx_msg void OnInfoFocus() { m_infoList.OnGainFocus(); }
  afx_msg void OnSectionSelChange() { m_sectionList.OnSelChange(); }
  afx_msg void OnSectionDoubleClick() { m_sectionList.OnDoubleClick(); }
  afx_msg void OnSectionFocus() { m_sectionList.OnGainFocus(); }
  afx_msg void OnImageSelChange() { m_imageList.OnSelChange(); }
  afx_msg void OnImageFocus() { m_imageList.OnGainFocus(); }
  DECLARE_MESSAGE_MAP()

 private:
  void connect();
  bool viewerRect(CRect& rect) const;
  // Moves what a loaded report holds into this one; the viewer's fonts stay.
  void takeContentFrom(CDlgMedicalReportSetup& loaded);
  // A scroll bar's new offset from its event, clamped to 1 .. max, shown in the bar.
  static int scrollTo(CScrollBar& bar, UINT code, UINT pos, int max);
  bool m_bExchanging = false;
};

}  // namespace older_report
