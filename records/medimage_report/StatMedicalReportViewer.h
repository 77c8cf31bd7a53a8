// CStatMedicalReportViewer to CStatMedicalReportViewerqv: the static control that shows one
// report page at screen resolution and draws the same pages for printing. Page 1 (and, when
// the text does not fit, the continuation pages after it) holds the title, the information
// grid, the sections and the signature row; the image pages follow. While drawing, the viewer
// records a hit rectangle for every item and image it places.
#pragma once

#include "afxui/Controls.h"
#include "afxui/Gdi.h"
#include "afxui/afxui.h"

#include <memory>
#include <vector>

class CArchive;
class CDC;
class CPrintInfo;
class CListBoxTextqv;
class CListBoxImageqv;

namespace medreport {
class ReportCanvas;
}

struct HIT_ENTRY {
  CRect rect;
  INT32 nIndex = 0;  // item or image index in its list
  BYTE bValid = 0;
  INT32 nPage = 1;
  BYTE bSecond = 0;
};

// The pixels per inch the report counts its page settings in (paper, margins, gaps, fonts), so
// that stored pixel values mean the same on every screen.
inline constexpr int kReportScreenDpi = 96;
// The largest paper side, margin or gap in screen pixels (50 inches; A0 is 46.8 inches long).
inline constexpr int kLargestPaper = 4800;
// Screen pixels kept free at the bottom of a printer's page.
inline constexpr int kPrinterFootReserve = 60;

class CStatMedicalReportViewer : public CStatic {
  DECLARE_DYNAMIC(CStatMedicalReportViewer)
 public:
  CStatMedicalReportViewer();
  ~CStatMedicalReportViewer() override;

  // Draws the page named by the print information's current page inside its drawing rectangle;
  // 0 when either is null.
  int drawPage(CDC* dc, CPrintInfo* info);
  // The same on any canvas (a printer or PDF page, a measuring canvas).
  int drawPageOn(medreport::ReportCanvas& canvas, CPrintInfo* info);
  // Text pages the current content takes on a page of the viewer's paper at screen resolution
  // (at least 1), and all pages with the image pages after them.
  int textPageCount();
  int pageCount();
  // All pages on a canvas whose page is `rect` (a printer keeps a strip free at its foot, so it
  // may need a text page more than the screen).
  int pageCountOn(medreport::ReportCanvas& canvas, const CRect& rect);
  // The whole page at screen resolution into a bitmap of paper size, with the selection marks
  // of the preview; the bitmap the control shows.
  BOOL renderPreview(CBitmap& bitmap);

  int serialize(CArchive& ar);
  int serialize_2003_03_20(CArchive& ar);
  static constexpr INT32 kVersion = 20040110;

  // The setup window redraws the control after changing what it shows.
  void redraw();
  // Makes the hit of the list's item (recorded at the last drawing) the selected text item;
  // false when no hit was recorded for it.
  bool selectTextItem(const CListBoxTextqv* list, int index);
  // Makes the image hit at this position of the last image page drawn the selected image.
  void selectImageHit(int position);

  INT32 m_nCursor = 60;  // layout cursor
  INT32 m_nReserved = 2;
  CPrintInfo* m_pPageState = nullptr;  // not owned
  CListBoxTextqv* m_pInfoList = nullptr;
  std::vector<HIT_ENTRY> m_infoHits;
  CListBoxTextqv* m_pSectionList = nullptr;
  std::vector<HIT_ENTRY> m_sectionHits;
  CListBoxTextqv* m_pSignatureList = nullptr;
  std::vector<HIT_ENTRY> m_signatureHits;
  CListBoxImageqv* m_pImageList = nullptr;
  std::vector<HIT_ENTRY> m_imageHits;
  INT32 m_nInfoColumns = 3;
  INT32 m_nSignatureColumns = 2;
  CFont m_titleFont;
  CFont m_labelFont;
  CFont m_valueFont;
  CFont m_noteFont;
  COLORREF m_titleColor = 0x010101;
  COLORREF m_labelColor = 0x010101;
  COLORREF m_valueColor = 0x010101;
  COLORREF m_footnoteColor = 0x010101;
  COLORREF m_backgroundColor = 0xFFFFFF;
  const CString* m_pFootnote = nullptr;  // the setup window's texts
  const CString* m_pTitle = nullptr;
  INT32 m_nRightMargin = 40;
  INT32 m_nLeftMargin = 40;
  INT32 m_nBottomMargin = 60;
  INT32 m_nTopMargin = 60;
  INT32 m_nPaperHeight = 0;
  INT32 m_nPaperWidth = 0;
  float m_fScaleX = 1.0f;
  float m_fScaleY = 1.0f;
  INT32 m_nScrollX = 0;
  INT32 m_nScrollY = 0;
  INT32 m_nGapX = 10;
  INT32 m_nGapY = 10;
  CString m_strAppendix;
  // The selected text item (list 1 information, 2 sections, 3 signatures, 0 none, with the
  // entry of that list's hits) and the selected image hit (-1 none).
  int m_nSelectedTextList = 0;
  int m_nSelectedTextHit = -1;
  int m_nSelectedImageHit = -1;

  LOGFONT logFontOf(const CFont& font) const;
  void setFont(CFont& font, const LOGFONT& lf);

 protected:
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  struct Layout;
  void prepare(Layout& layout, medreport::ReportCanvas& canvas, const CRect& rect);
  int layoutText(medreport::ReportCanvas& canvas, Layout& layout, int page);
  void drawImagePage(medreport::ReportCanvas& canvas, Layout& layout, int page, int textPages);
  std::unique_ptr<CPrintInfo> m_ownPageState;
};

class CStatMedicalReportViewerqv : public CStatMedicalReportViewer {
  DECLARE_DYNAMIC(CStatMedicalReportViewerqv)
 public:
  CStatMedicalReportViewerqv() = default;
};
