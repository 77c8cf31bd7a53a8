// CStatMedicalReportViewer to CStatMedicalReportViewerqv of the older report build: the static
// control that lays out one report page, on the screen through a bitmap of the paper size and
// on a printer's or PDF file's page. Page 1 holds the information items in two columns and the
// sections, the next page the appendix, the pages after it the image grids; text that does not
// fit goes on to continuation pages, so that the appendix and image pages come after them.
#pragma once

#include "afxui/Controls.h"
#include "afxui/Gdi.h"
#include "afxui/afxui.h"

class CArchive;
class CDC;
class CPrintInfo;

namespace medreport {
class ReportCanvas;
}

namespace older_report {

class CListBoxTextqv;
class CListBoxImageqv;

class CStatMedicalReportViewer : public CStatic {
  DECLARE_DYNAMIC(CStatMedicalReportViewer)
 public:
  CStatMedicalReportViewer();
  ~CStatMedicalReportViewer() override;

  // Lays out the page numbered by the print information's current page inside its drawing
  // rectangle; 0 without a context or print information, else 1.
  int Render(CDC* dc, CPrintInfo* info);
  // The same on any canvas (a PDF or printer page, a measuring canvas).
  int renderOn(medreport::ReportCanvas& canvas, CPrintInfo* info);
  // Pages the information and sections take, and pages the appendix takes, on the viewer's
  // paper at screen resolution; each at least 1.
  int textPageCount();
  int appendixPageCount();
  // Pages before the first image page beyond the one text page and one appendix page.
  int extraPageCount() { return textPageCount() + appendixPageCount() - 2; }

  // The system font dialog for one of the fonts; after OK the font and its colour are
  // replaced. 1 when OK was pressed.
  int chooseBodyFont();
  int chooseHeadFont();
  int chooseNoteFont();

  // The viewer archive: version 20030320 written, 20030109 read as well. Loading reads into
  // locals and sets the fields only when the whole record was read and is sound.
  int serialize(CArchive& ar);
  static constexpr INT32 kVersion = 20030320;
  static constexpr INT32 kOlderVersion = 20030109;

  void redraw(bool erase);
  // Passes the mouse over the page on to the parent window (made once the control exists).
  void takeMouseForParent();

  CPrintInfo* m_pPageState = nullptr;  // the setup window's, not owned
  INT32 m_nLayoutPage = 1;
  INT32 m_nLayoutPosition = 30;
  INT32 m_nSpare = 2;
  CListBoxTextqv* m_pInfoList = nullptr;     // not owned
  CListBoxTextqv* m_pSectionList = nullptr;  // not owned
  CListBoxImageqv* m_pImageList = nullptr;   // not owned
  CFont m_noteFont;
  CFont m_headFont;
  CFont m_bodyFont;
  COLORREF m_backgroundColor = 0xFFFFFF;
  COLORREF m_noteColor = 0x010101;
  COLORREF m_headColor = 0x010101;
  COLORREF m_bodyColor = 0x010101;
  const CString* m_pFootnote = nullptr;  // the setup window's texts
  const CString* m_pTitle = nullptr;
  CRect m_clientRect;  // at the last paint
  CPoint m_lastPoint;
  CPen m_marginPen;
  INT32 m_nRightMargin = 30;
  INT32 m_nLeftMargin = 30;
  INT32 m_nBottomMargin = 30;
  INT32 m_nTopMargin = 30;
  INT32 m_nPaperHeight = 2794;
  INT32 m_nPaperWidth = 2159;
  float m_fScaleX = 1.0f;
  float m_fScaleY = 1.0f;
  INT32 m_nOffsetX = 0;
  INT32 m_nOffsetY = 0;
  INT32 m_nGapX = 10;
  INT32 m_nGapY = 10;
  CString m_strAppendix;

  // Largest paper side (pixels, 85 inches) a file may name: the page bitmap stays within 256 MB.
  static constexpr INT32 kMaxPaperSide = 8192;

 protected:
  afx_msg void OnPaint();
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  struct Flow;
  // Lays out the text (information and sections) or the appendix, drawing the rows of page
  // `target` (0: none); the number of pages taken.
  int layoutText(medreport::ReportCanvas& canvas, Flow& flow);
  int layoutAppendix(medreport::ReportCanvas& canvas, Flow& flow);
  int measure(bool appendix);
  int chooseFont(CFont& font, COLORREF& colour);
  void forwardToParent(UINT message, UINT flags, CPoint point);
};

class CStatMedicalReportViewerqv : public CStatMedicalReportViewer {
  DECLARE_DYNAMIC(CStatMedicalReportViewerqv)
 public:
  CStatMedicalReportViewerqv() = default;
};

}  // namespace older_report
