// Report page layout: the text pages (title, footnote, information grid, sections, signature
// row, continued on further pages when they do not fit), the image pages, the preview and the
// viewer's archive.
#include "records/medimage_report/StatMedicalReportViewer.h"

#include "afx/Archive.h"
#include "afxui/DC.h"
#include "afxui/Print.h"
#include "display/bio_view/BioAnaDataView2Dface.h"
#include "records/medimage_report/ListBoxImageqv.h"
#include "records/medimage_report/ListBoxTextqv.h"
#include "records/medimage_report/ReportCanvas.h"
#include "records/medimage_report/ReportListParts.h"
#include "records/medimage_report/ReportTemplate.h"

#include <algorithm>

using medreport::ReportCanvas;

// What one drawing works with: the drawing rectangle, the scaled settings and the flow of the
// text over its pages. Only the page asked for is drawn; the others are laid out to know where
// the text goes.
struct CStatMedicalReportViewer::Layout {
  // prepare() fills a Layout for each drawing or page count, and layoutText() then moves `cursor`
  // and `page` along as it places items. drawPageOn() gives layoutText() a copy, so the text flow
  // does not disturb the layout an image page is drawn with.
  ReportCanvas* canvas = nullptr;
  int left = 0, top = 0, right = 0, bottom = 0;
  // Screen resolution divided by output resolution. Lengths in screen pixels are divided by it: at
  // four times the screen's resolution the scale is 0.25, and a margin of 50 becomes 200.
  float sx = 1.0f, sy = 1.0f;
  int lm = 0, rm = 0, tm = 0, bm = 0, gx = 0, gy = 0;
  LOGFONT title, label, value, note;
  // Height of the drawing rectangle, less a reserve at the foot on a printer; limit() is measured
  // from it.
  int paperHeight = 0;
  int cursor = 0;
  int target = 0;  // the page drawn (0: none)
  int page = 1;    // the text page the flow is on
  bool drawing() const { return page == target; }
  int limit() const { return paperHeight - bm; }
  // One screen pixel below the top margin line, at the output's resolution.
  int firstLine() const { return tm + static_cast<int>(1 / sy); }
  bool fresh = true;  // nothing placed on this text page yet
  void newPage() {
    ++page;
    cursor = firstLine();
    fresh = true;
  }
  // Moves to a new page when `height` more does not fit below the cursor (never on a page that
  // holds nothing yet, so that an item taller than a page still goes somewhere).
  void need(int height) {
    if (!fresh && cursor + height > limit()) newPage();
  }
};

namespace {

// Font sizes beyond any page are taken as the largest one a page can show.
constexpr LONG kLargestFont = 4096;

LOGFONT scaledFont(const LOGFONT& lf, float sx, float sy) {
  LOGFONT f = lf;
  // The height is bounded before the division, because a scale well below 1 enlarges it: a height
  // of 16 at scale 0.25 becomes 64. The sign is kept.
  f.lfHeight = static_cast<LONG>(std::clamp<LONG>(lf.lfHeight, -kLargestFont, kLargestFont) / sy);
  f.lfWidth = static_cast<LONG>(std::clamp<LONG>(lf.lfWidth, -kLargestFont, kLargestFont) / sx);
  return f;
}

std::vector<CString> wrapLines(ReportCanvas& canvas, const CString& text, int width) {
  return medreport::wrapText(canvas, text, width, false);
}

int shownCount(const CListBoxTextqv* list) {
  if (!list) return 0;
  int n = 0;
  // Stops at the shorter of the count and the flag array; an item beyond either counts as not
  // shown.
  for (int i = 0; i < list->m_nCount && i < static_cast<int>(list->m_shows.size()); ++i)
    if (list->m_shows[static_cast<size_t>(i)]) ++n;
  return n;
}

CString itemText(const std::vector<CString>& v, int i) {
  // An index outside the array gives an empty text, so a shown item without a name or value still
  // takes its place.
  return i >= 0 && i < static_cast<int>(v.size()) ? v[static_cast<size_t>(i)] : CString();
}

}  // namespace

IMPLEMENT_DYNAMIC(CStatMedicalReportViewer, CStatic)
IMPLEMENT_DYNAMIC(CStatMedicalReportViewerqv, CStatMedicalReportViewer)

BEGIN_MESSAGE_MAP(CStatMedicalReportViewer, CStatic)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CStatMedicalReportViewer::CStatMedicalReportViewer() : m_strAppendix("Appendix") {
  // CreatePointFont takes tenths of a point, so 160 is a 16 point font.
  m_titleFont.CreatePointFont(160, "Arial");
  m_labelFont.CreatePointFont(120, "Arial");
  m_valueFont.CreatePointFont(100, "Arial");
  m_noteFont.CreatePointFont(90, "Arial");
}

CStatMedicalReportViewer::~CStatMedicalReportViewer() = default;

LOGFONT CStatMedicalReportViewer::logFontOf(const CFont& font) const {
  LOGFONT lf;
  font.GetLogFont(&lf);
  return lf;
}

void CStatMedicalReportViewer::setFont(CFont& font, const LOGFONT& lf) {
  // A CFont holds one font at a time, so the old one is released before the new one is made.
  font.DeleteObject();
  font.CreateFontIndirect(&lf);
}

int CStatMedicalReportViewer::drawPage(CDC* dc, CPrintInfo* info) {
  if (!dc || !info) return 0;
  medreport::DCCanvas canvas(dc);
  return drawPageOn(canvas, info);
}

void CStatMedicalReportViewer::prepare(Layout& L, ReportCanvas& canvas, const CRect& r) {
  L.canvas = &canvas;
  L.left = r.left;
  L.top = r.top;
  L.right = r.right;
  L.bottom = r.bottom;
  // A canvas that reports a resolution of 0 is taken as 1, which avoids a division by zero.
  L.sx = static_cast<float>(kReportScreenDpi) / static_cast<float>(std::max(1, canvas.dpiX()));
  L.sy = static_cast<float>(kReportScreenDpi) / static_cast<float>(std::max(1, canvas.dpiY()));
  L.lm = static_cast<int>(m_nLeftMargin / L.sx);
  L.rm = static_cast<int>(m_nRightMargin / L.sx);
  L.tm = static_cast<int>(m_nTopMargin / L.sy);
  L.bm = static_cast<int>(m_nBottomMargin / L.sy);
  L.gx = static_cast<int>(m_nGapX / L.sx);
  L.gy = static_cast<int>(m_nGapY / L.sy);
  L.title = scaledFont(logFontOf(m_titleFont), L.sx, L.sy);
  L.label = scaledFont(logFontOf(m_labelFont), L.sx, L.sy);
  L.value = scaledFont(logFontOf(m_valueFont), L.sx, L.sy);
  L.note = scaledFont(logFontOf(m_noteFont), L.sx, L.sy);
  L.paperHeight = r.Height();
  // The reserve makes text pages shorter on a printer than in the preview, so the same report can
  // take more text pages there.
  if (canvas.isPrinter()) L.paperHeight -= static_cast<int>(kPrinterFootReserve / L.sy);
  // Must follow the top margin and the scale, since firstLine() is worked out from both.
  L.cursor = L.firstLine();
}

int CStatMedicalReportViewer::pageCountOn(ReportCanvas& canvas, const CRect& rect) {
  Layout L;
  prepare(L, canvas, rect);
  // layoutText() can raise the signature column count, so it is saved here and put back; counting
  // pages leaves the viewer unchanged.
  const INT32 signatureColumns = m_nSignatureColumns;
  const int textPages = std::max(1, layoutText(canvas, L, 0));
  m_nSignatureColumns = signatureColumns;
  // The image list's page count includes one text page, which is taken off: 2 text pages and a
  // list count of 4 give 2 + 3 = 5. Without a list, one image page is counted.
  return textPages + (m_pImageList ? m_pImageList->pageCount() - 1 : 1);
}

int CStatMedicalReportViewer::drawPageOn(ReportCanvas& canvas, CPrintInfo* info) {
  if (!info) return 0;
  Layout L;
  const CRect r = info->m_rectDraw;
  prepare(L, canvas, r);
  // The scale is held in the members only while this drawing runs; they go back to 1 before the
  // return.
  m_fScaleX = L.sx;
  m_fScaleY = L.sy;
  const int page = static_cast<int>(info->m_nCurPage);

  canvas.fillRect(r, RGB(255, 255, 255));
  // The margin lines; the pen's 2 screen pixels at the output's resolution.
  const int penWidth = std::max(1, static_cast<int>(2 / L.sy));
  canvas.line(L.left, L.top + L.tm, L.right, L.top + L.tm, penWidth, RGB(0, 0, 0));
  canvas.line(L.left, L.bottom - L.bm, L.right, L.bottom - L.bm, penWidth, RGB(0, 0, 0));
  // Title and footnote are drawn before the kind of page is known, so they appear on text and
  // image pages alike.
  if (m_pTitle && !m_pTitle->IsEmpty()) {
    canvas.selectFont(L.title);
    const CSize e = canvas.textExtent(*m_pTitle);
    // Centred between the edges, and raised by its own height so that it ends two screen pixels
    // above the margin line. A title 200 wide on a page 800 wide starts at 300.
    canvas.text((L.right - e.cx - L.left) / 2, L.tm - e.cy - static_cast<int>(2 / L.sy), *m_pTitle, m_titleColor,
                m_backgroundColor);
  }
  if (m_pFootnote) {
    canvas.selectFont(L.note);
    const CSize e = canvas.textExtent(*m_pFootnote);
    canvas.text((L.right - e.cx - L.left) / 2, L.bottom - L.bm + static_cast<int>(2 / L.sy), *m_pFootnote,
                m_footnoteColor, m_backgroundColor);
  }
  if (page >= 1) {
    Layout flow = L;
    // The whole text is laid out even for an image page, because the number of text pages decides
    // where the image pages begin.
    const int textPages = layoutText(canvas, flow, page);
    if (page > textPages) {
      L.cursor = L.firstLine();
      drawImagePage(canvas, L, page, textPages);
    }
    // For a text page this is where the flow ended on the last text page, which need not be the
    // page drawn.
    m_nCursor = page <= textPages ? flow.cursor : L.cursor;
  }
  m_fScaleX = 1.0f;
  m_fScaleY = 1.0f;
  return 1;
}

// Lays the text out over its pages, drawing page `target` (none for 0); the number of text
// pages it takes.
int CStatMedicalReportViewer::layoutText(ReportCanvas& canvas, Layout& L, int target) {
  L.target = target;
  L.page = 1;
  L.fresh = true;
  L.cursor = L.firstLine();
  // The hits of the page drawn; they replace the recorded ones when that page is a text page.
  std::vector<HIT_ENTRY> infoHits, sectionHits, signatureHits;
  // Records the page and position of an item just placed. It must be called after need(), which
  // may change the page, and does nothing for pages that are only laid out.
  auto hit = [&](std::vector<HIT_ENTRY>& hits, const CRect& rect, int index) {
    if (!L.drawing()) return;
    HIT_ENTRY e;
    e.rect = rect;
    e.nIndex = index;
    e.bValid = 1;
    e.nPage = L.page;
    hits.push_back(e);
  };
  // Items in rows of `columns`, as the grid and the signature row place them.
  auto placeRow = [&](CListBoxTextqv* list, int columns, std::vector<HIT_ENTRY>& hits, bool closingLine) {
    // A text width of 600 in 3 columns gives 200 each, so items start at 0, 200 and 400 from the
    // left margin.
    const int colWidth = (L.right - L.rm - L.left - L.lm) / std::max(1, columns);
    int k = 0;
    int labelHeight = 0;
    for (int i = 0; i < list->m_nCount && i < static_cast<int>(list->m_shows.size()); ++i) {
      // Hidden items are skipped before `k` advances, so they leave no gap in the row.
      if (!list->m_shows[static_cast<size_t>(i)]) continue;
      const CString name = itemText(list->m_names, i), value = itemText(list->m_texts, i);
      canvas.selectFont(L.label);
      const CSize le = canvas.textExtent(name);
      labelHeight = le.cy;
      canvas.selectFont(L.value);
      const CSize ve = canvas.textExtent(value);
      // Room is checked only at the first item of a row, so a row is not split between two pages.
      if (k == 0) L.need(le.cy + L.gy);
      const int x = L.lm + k * colWidth;
      if (L.drawing()) {
        canvas.selectFont(L.label);
        canvas.text(x, L.cursor, name, m_labelColor, m_backgroundColor);
        canvas.selectFont(L.value);
        // The value is centred on the height of its label: a label 20 high and a value 14 high put
        // the value 3 lower.
        canvas.text(x + le.cx + L.gx, L.cursor + (le.cy - ve.cy) / 2, value, m_valueColor, m_backgroundColor);
      }
      // The hit keeps the item's index in the list, not its place among the shown items;
      // selectTextItem() searches by that index.
      hit(hits, CRect(x, L.cursor, x + le.cx + ve.cx + L.gx, L.cursor + le.cy + L.gy), i);
      L.fresh = false;
      if (++k >= columns) {
        L.cursor += le.cy + L.gy;
        k = 0;
      }
    }
    // With a label height of 20, a gap of 5 and a part-filled row at 100, the line is drawn at 125
    // and the cursor moves to 130. A full last row has already moved the cursor, so its line lies
    // one row lower.
    if (closingLine) {
      if (L.drawing())
        canvas.line(L.left, L.cursor + labelHeight + L.gy, L.right, L.cursor + labelHeight + L.gy,
                    std::max(1, static_cast<int>(2 / L.sy)), RGB(0, 0, 0));
      L.cursor += labelHeight + 2 * L.gy;
    } else if (k != 0) {
      L.cursor += labelHeight + L.gy;
    }
  };

  // The information grid.
  if (shownCount(m_pInfoList) > 0) {
    L.cursor += static_cast<int>(12 / L.sy);
    placeRow(m_pInfoList, std::max<INT32>(1, m_nInfoColumns), infoHits, true);
  }
  // The sections: a heading, then its paragraph wrapped to the text width.
  if (shownCount(m_pSectionList) > 0) {
    int lastLine = 0;
    const int width = L.right - L.rm - L.left - L.lm;
    for (int i = 0; i < m_pSectionList->m_nCount && i < static_cast<int>(m_pSectionList->m_shows.size()); ++i) {
      if (!m_pSectionList->m_shows[static_cast<size_t>(i)]) continue;
      const CString name = itemText(m_pSectionList->m_names, i);
      canvas.selectFont(L.label);
      const CSize le = canvas.textExtent(name);
      L.need(le.cy);
      if (L.drawing()) canvas.text(L.lm, L.cursor, name, m_labelColor, m_backgroundColor);
      // The hit covers the heading line over the whole text width, not the paragraph below it.
      hit(sectionHits, CRect(L.lm, L.cursor, L.right - L.rm, L.cursor + le.cy), i);
      L.fresh = false;
      L.cursor += le.cy + L.gy;
      // wrapLines() measures with the font selected in the canvas, so the value font must be
      // chosen before it runs.
      canvas.selectFont(L.value);
      // Lines all take the height of "A", so an empty line in the paragraph takes as much room as
      // a written one.
      const int lineHeight = canvas.textExtent(CString("A")).cy;
      for (const CString& line : wrapLines(canvas, itemText(m_pSectionList->m_texts, i), width)) {
        // Room is checked line by line, so a long paragraph runs on over as many pages as it
        // needs.
        L.need(lineHeight);
        if (L.drawing() && !line.IsEmpty()) canvas.text(L.lm, L.cursor, line, m_valueColor, m_backgroundColor);
        L.fresh = false;
        L.cursor += lineHeight;
      }
      // Leaves one blank line and a gap after each paragraph. This may pass the page limit; the
      // next need() then starts a new page.
      L.cursor += L.gy + lineHeight;
      lastLine = lineHeight;
    }
    L.cursor += L.gy + lastLine;
  }
  // The signature row at the foot of the last text page.
  const int signatures = shownCount(m_pSignatureList);
  if (signatures > 0) {
    L.cursor += static_cast<int>(12 / L.sy);
    // Raised to the number of shown signatures so that they fit in one row. The value stays in the
    // member after a drawing and is not lowered when fewer are shown.
    m_nSignatureColumns = std::max<INT32>(m_nSignatureColumns, signatures);
    canvas.selectFont(L.label);
    const int labelHeight = canvas.textExtent(CString("A")).cy;
    // Room is checked at the end of the text, before the row is moved down, so a full page sends
    // the signatures to a new one.
    L.need(labelHeight + L.gy);
    // Only when the first signature is shown does the row go to the foot; otherwise it follows the
    // text. With a height of 1100, bottom margin 50, gap 5 and label 20 it goes to 1025 and ends
    // at 1050, exactly the limit, so placeRow() does not break the page. Taking the larger value
    // keeps it from moving up over the text.
    if (!m_pSignatureList->m_shows.empty() && m_pSignatureList->m_shows[0])
      L.cursor = std::max(L.cursor, L.paperHeight - L.gy - L.bm - labelHeight);
    placeRow(m_pSignatureList, m_nSignatureColumns, signatureHits, false);
  }
  // A page count (target 0) or an image page leaves the recorded text hits as they were.
  if (target >= 1 && target <= L.page) {
    m_infoHits = std::move(infoHits);
    m_sectionHits = std::move(sectionHits);
    m_signatureHits = std::move(signatureHits);
  }
  return L.page;
}

void CStatMedicalReportViewer::drawImagePage(ReportCanvas& canvas, Layout& L, int page, int textPages) {
  // Cleared before the early returns, so a page without images keeps no hits from the one drawn
  // before.
  m_imageHits.clear();
  if (!m_pImageList) return;
  const CListBoxImageqv& list = *m_pImageList;
  // Counts image pages from 0: page 4 after 2 text pages is image page 1.
  const int imagePage = page - textPages - 1;
  const int count = std::min<int>(list.m_nCount, static_cast<int>(list.m_images.size()));
  bool anyShown = false;
  for (int i = 0; i < count && i < static_cast<int>(list.m_shows.size()); ++i)
    if (list.m_shows[static_cast<size_t>(i)] && list.m_images[static_cast<size_t>(i)]) anyShown = true;
  // With no shown image in the whole list, not even the empty cells are painted.
  if (!anyShown) return;
  const IMAGE_PAGE_LAYOUT& layout = list.layoutOfPage(imagePage);
  const int b = static_cast<int>(std::clamp<INT32>(layout.nBorder, 0, kLargestPaper) / L.sy);
  const int y0 = L.cursor + b;
  // Counts outside 1 .. 125 (a damaged file) are taken as the nearest, as the page model does.
  const int c = std::clamp<int>(layout.nColumns, 1, 125), rows = std::clamp<int>(layout.nRows, 1, 125);
  // One border is taken off first, and each cell gives up another on its left. A width of 600,
  // border 2 and 2 columns give 299, so the cells span 2 to 299 and 301 to 598 from the margin.
  const int w = (L.right - L.rm - L.lm - L.left - b) / c;
  const int h = (L.bottom - L.bm - L.top - y0 - b) / rows;
  int next = list.firstImageOfPage(imagePage);
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < c; ++j) {
      const CRect cell(L.lm + j * w + b, y0 + b + i * h, L.lm + (j + 1) * w, y0 + (i + 1) * h);
      canvas.fillRect(cell, layout.background);
      // Passes over images that are hidden, null or without a show flag, so the shown ones fill
      // the cells without gaps.
      while (next < count && (next >= static_cast<int>(list.m_shows.size()) || !list.m_shows[static_cast<size_t>(next)] ||
                              !list.m_images[static_cast<size_t>(next)]))
        ++next;
      // Goes on instead of leaving the loop, so the cells after the last image still get their
      // background.
      if (next >= count) continue;
      CBioAnaDataView2Dfaceqv* view = list.m_images[static_cast<size_t>(next)];
      const int W = view->getWidth(), H = view->getHeight();
      if (W > 0 && H > 0) {
        // The smaller ratio fits the image both ways and keeps its proportions. Room of 295 by 195
        // for an image of 590 by 300 gives 0.5 and 0.65, so it is scaled by 0.5 to 295 by 150.
        const double s = std::min(static_cast<double>(w - 2 * b) / W, static_cast<double>(h - 2 * b) / H);
        const int DW = static_cast<int>(s * W), DH = static_cast<int>(s * H);
        const int x = L.lm + j * w + b + (w - 2 * b - DW) / 2, y = y0 + b + i * h + (h - 2 * b - DH) / 2;
        // The border is taken off the scaled size once more, and an image with nothing left after
        // that is not drawn.
        if (DW - b > 0 && DH - b > 0) canvas.image(view, x, y, DW - b, DH - b);
      }
      // The hit covers the whole cell and is recorded even when the image has no size to draw.
      HIT_ENTRY e;
      e.rect = cell;
      e.nIndex = next;
      e.bValid = 1;
      e.nPage = page;
      m_imageHits.push_back(e);
      ++next;
    }
  }
}

int CStatMedicalReportViewer::textPageCount() {
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  medreport::DCCanvas canvas(&dc);
  // Takes off the same image pages that pageCountOn() added, which leaves the text pages. The
  // layout is made on a memory DC, so a printer may need a different number.
  return pageCountOn(canvas, CRect(0, 0, m_nPaperWidth, m_nPaperHeight)) -
         (m_pImageList ? m_pImageList->pageCount() - 1 : 1);
}

int CStatMedicalReportViewer::pageCount() {
  const int imagePages = m_pImageList ? m_pImageList->pageCount() - 1 : 1;
  return textPageCount() + imagePages;
}

BOOL CStatMedicalReportViewer::renderPreview(CBitmap& bitmap) {
  // A page state set from elsewhere is used as it is; otherwise the viewer makes its own once, on
  // page 1, and keeps the pointer for later previews.
  if (!m_pPageState) {
    m_ownPageState = std::make_unique<CPrintInfo>();
    m_ownPageState->m_nCurPage = 1;
    m_pPageState = m_ownPageState.get();
  }
  const int textPages = textPageCount();
  m_pPageState->SetMinPage(1);
  m_pPageState->SetMaxPage(static_cast<UINT>(pageCount()));
  m_pPageState->m_bPreview = TRUE;
  m_pPageState->m_rectDraw = CRect(0, 0, m_nPaperWidth, m_nPaperHeight);
  // Paper sizes are brought into 1 to kLargestPaper for the bitmap only; the page itself is laid
  // out with the size as set.
  const int width = std::clamp<INT32>(m_nPaperWidth, 1, kLargestPaper);
  const int height = std::clamp<INT32>(m_nPaperHeight, 1, kLargestPaper);
  bitmap.DeleteObject();
  if (!bitmap.CreateBitmap(width, height, 1, 32, nullptr)) return FALSE;
  CDC mem;
  mem.CreateCompatibleDC(nullptr);
  CBitmap* old = mem.SelectObject(&bitmap);
  // Must come before the selection is marked, because the drawing refreshes the hit rectangles
  // used below.
  drawPage(&mem, m_pPageState);
  const int page = static_cast<int>(m_pPageState->m_nCurPage);
  if (page >= 1 && page <= textPages) {
    // The numbers 1 to 3 follow the order of the lists in selectTextItem().
    const std::vector<HIT_ENTRY>* hits = m_nSelectedTextList == 1   ? &m_infoHits
                                         : m_nSelectedTextList == 2 ? &m_sectionHits
                                         : m_nSelectedTextList == 3 ? &m_signatureHits
                                                                    : nullptr;
    // The stored position may come from an earlier drawing with more hits, so it is checked
    // against the present ones.
    if (hits && m_nSelectedTextHit >= 0 && m_nSelectedTextHit < static_cast<int>(hits->size()))
      mem.InvertRect(&(*hits)[static_cast<size_t>(m_nSelectedTextHit)].rect);
  } else if (page > textPages && m_nSelectedImageHit >= 0 && m_nSelectedImageHit < static_cast<int>(m_imageHits.size())) {
    CRect frame = m_imageHits[static_cast<size_t>(m_nSelectedImageHit)].rect;
    frame.InflateRect(1, 1);
    medreport::DCCanvas(&mem).frameRect(frame, 2, RGB(255, 0, 0));
  }
  // The bitmap is taken out of the DC before the return, since the caller goes on to use it in a
  // DC of its own.
  mem.SelectObject(old);
  return TRUE;
}

void CStatMedicalReportViewer::OnPaint() {
  // Made before anything can fail: creating the CPaintDC marks the window as painted, and without
  // it WM_PAINT would keep coming.
  CPaintDC dc(this);
  CBitmap page;
  if (!renderPreview(page)) return;
  CDC mem;
  mem.CreateCompatibleDC(&dc);
  CBitmap* old = mem.SelectObject(&page);
  CRect client;
  GetClientRect(&client);
  // The scroll position is the source corner, so scrolling by 100 shows the page from its pixel
  // 100 on.
  dc.BitBlt(0, 0, client.Width(), client.Height(), &mem, m_nScrollX, m_nScrollY, SRCCOPY);
  mem.SelectObject(old);
}

void CStatMedicalReportViewer::redraw() {
  // Without a window there is nothing to repaint. FALSE skips erasing the background.
  if (GetSafeHwnd()) Invalidate(FALSE);
}

bool CStatMedicalReportViewer::selectTextItem(const CListBoxTextqv* list, int index) {
  const std::pair<const CListBoxTextqv*, std::vector<HIT_ENTRY>*> lists[] = {
      {m_pInfoList, &m_infoHits}, {m_pSectionList, &m_sectionHits}, {m_pSignatureList, &m_signatureHits}};
  for (int l = 0; l < 3; ++l) {
    // A null list matches nothing, even though a list member may itself be null.
    if (!list || lists[l].first != list) continue;
    const std::vector<HIT_ENTRY>& hits = *lists[l].second;
    // The hits are those of the text page drawn last, so an item on another page is not found and
    // the earlier selection stays.
    for (size_t k = 0; k < hits.size(); ++k) {
      if (hits[k].bValid && hits[k].nIndex == index) {
        m_nSelectedTextList = l + 1;
        // The position among the hits is kept, not the item's index, because renderPreview() marks
        // by position.
        m_nSelectedTextHit = static_cast<int>(k);
        return true;
      }
    }
  }
  return false;
}

// The position is not checked here; renderPreview() marks nothing when it lies outside the image
// hits.
void CStatMedicalReportViewer::selectImageHit(int position) { m_nSelectedImageHit = position; }

int CStatMedicalReportViewer::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << kVersion;
    serialize_2003_03_20(ar);
    ar.Flush();
    return 1;
  }
  INT32 version = 0;
  // Three record layouts can be read, while storing writes only the current one.
  if (!medreport::readVersion(ar, version, {kVersion, 20030109, 20030320})) return 0;
  // Read into locals, set only once the whole record was read.
  INT32 bm = 0, tm = 0, rm = 0, lm = 0, paperH = m_nPaperHeight, paperW = m_nPaperWidth, sx = m_nScrollX,
        sy = m_nScrollY, reserved = 0, cursor = 0, page = 1, infoCols = m_nInfoColumns, sigCols = m_nSignatureColumns,
        gapX = m_nGapX, gapY = m_nGapY;
  // Values that the oldest layout lacks start from the members, so loading such a file leaves them
  // as they are.
  COLORREF bk = 0, foot = 0, value = m_valueColor, label = m_labelColor, title = m_titleColor;
  CString appendix = m_strAppendix;
  LOGFONT fv = logFontOf(m_valueFont), fl = logFontOf(m_labelFont), fn = logFontOf(m_noteFont),
          ft = logFontOf(m_titleFont);
  ar >> bm >> tm >> rm >> lm >> bk >> foot;
  auto onPage = [](INT32 v) { return v >= 0 && v <= kLargestPaper; };
  // The oldest layout ends after the page number, with no text colors, paper size, scroll position
  // or appendix.
  if (version == 20030109) {
    ar >> reserved >> cursor >> page;
  } else {
    ar >> value >> label;
    // The title color sits in the middle of the current layout, so it must be read before the
    // paper size and only for that version.
    if (version == kVersion) ar >> title;
    ar >> paperH >> paperW >> sx >> sy >> reserved >> cursor >> page >> appendix;
    if (version == kVersion) {
      ar >> infoCols >> sigCols >> gapX >> gapY;
      medreport::exchangeFont(ar, fv);
      medreport::exchangeFont(ar, fl);
      medreport::exchangeFont(ar, fn);
      medreport::exchangeFont(ar, ft);
    }
  }
  // Sizes no page has (a damaged file) are refused before anything is laid out with them.
  if (!onPage(bm) || !onPage(tm) || !onPage(rm) || !onPage(lm) || !onPage(paperH) || !onPage(paperW) ||
      !onPage(gapX) || !onPage(gapY)) {
    medreport::wrongFormat();
    return 0;
  }
  m_nBottomMargin = bm;
  m_nTopMargin = tm;
  m_nRightMargin = rm;
  m_nLeftMargin = lm;
  m_backgroundColor = bk;
  m_footnoteColor = foot;
  m_valueColor = value;
  m_labelColor = label;
  m_titleColor = title;
  m_nPaperHeight = paperH;
  m_nPaperWidth = paperW;
  m_nScrollX = sx;
  m_nScrollY = sy;
  m_nReserved = reserved;
  m_nCursor = cursor;
  // A negative page becomes 0 before the cast, which would otherwise give a huge number. Without a
  // page state the stored page is dropped.
  if (m_pPageState) m_pPageState->m_nCurPage = static_cast<UINT>(std::max<INT32>(0, page));
  m_strAppendix = appendix;
  m_nInfoColumns = infoCols;
  m_nSignatureColumns = sigCols;
  m_nGapX = gapX;
  m_nGapY = gapY;
  setFont(m_valueFont, fv);
  setFont(m_labelFont, fl);
  setFont(m_noteFont, fn);
  setFont(m_titleFont, ft);
  return 1;
}

// The storing half of serialize(): its fields must stay in the order that serialize() reads for
// kVersion. Page 1 is written when there is no page state.
int CStatMedicalReportViewer::serialize_2003_03_20(CArchive& ar) {
  ar << m_nBottomMargin << m_nTopMargin << m_nRightMargin << m_nLeftMargin << m_backgroundColor << m_footnoteColor
     << m_valueColor << m_labelColor << m_titleColor << m_nPaperHeight << m_nPaperWidth << m_nScrollX << m_nScrollY
     << m_nReserved << m_nCursor << static_cast<INT32>(m_pPageState ? m_pPageState->m_nCurPage : 1) << m_strAppendix
     << m_nInfoColumns << m_nSignatureColumns << m_nGapX << m_nGapY;
  // The fonts are exchanged through copies, since exchangeFont() takes a LOGFONT it may change;
  // their order is value, label, note, title, as in loading.
  LOGFONT fv = logFontOf(m_valueFont), fl = logFontOf(m_labelFont), fn = logFontOf(m_noteFont),
          ft = logFontOf(m_titleFont);
  medreport::exchangeFont(ar, fv);
  medreport::exchangeFont(ar, fl);
  medreport::exchangeFont(ar, fn);
  medreport::exchangeFont(ar, ft);
  return 1;
}
