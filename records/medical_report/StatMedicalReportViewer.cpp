// The older page viewer's layout (text pages with their continuations, appendix pages, image
// pages), its screen paint, font choices and archive.
#include "records/medical_report/StatMedicalReportViewer.h"

#include "afx/Archive.h"
#include "afxui/CommonDialogs.h"
#include "afxui/DC.h"
#include "afxui/MouseInput.h"
#include "afxui/Print.h"
#include "records/medical_report/ListBoxImageqv.h"
#include "records/medical_report/ListBoxTextqv.h"
#include "records/medimage_report/ReportCanvas.h"
#include "records/medimage_report/ReportListParts.h"
#include "records/medimage_report/ReportTemplate.h"
#include "records/medimage_report/StatMedicalReportViewer.h"

#include <algorithm>
#include <cmath>
#include <vector>

using medreport::ReportCanvas;

namespace older_report {

// One layout pass: the drawing rectangle, the settings scaled to the target and where the
// flow of rows stands. Only the rows of the target page are drawn; a row that does not fit
// above the bottom margin line starts the next page.
struct CStatMedicalReportViewer::Flow {
  // The page in target pixels. The margins below are distances inward from its edges, not
  // coordinates.
  CRect R;
  // Pages count from 1, so 0 matches none: nothing is drawn and done() stays false, which lets
  // such a pass run through the rows and count the pages.
  int target = 0;  // the page of this flow to draw (0: none)
  int page = 1;
  int pos = 0;
  int top = 0, bottom = 0, left = 0, right = 0, gx = 0, gy = 0;
  LOGFONT head{}, body{};
  // Without this, a row taller than the page would turn a page that is still empty; with it the
  // row is placed at the top and runs over the limit.
  bool fresh = true;  // nothing placed on this page yet
  // One pixel below the top margin line, which is drawn at R.top + top.
  int firstLine() const { return R.top + top + 1; }
  int limit() const { return R.bottom - bottom; }
  bool drawing() const { return page == target; }
  bool done() const { return target > 0 && page > target; }
  // Called with a row's height before the row is placed. A paper 1056 high with a bottom margin of
  // 41 has its limit at 1015: a row of 20 at 995 still fits, one at 996 moves to the next page.
  void need(int height) {
    if (!fresh && pos + height > limit()) {
      ++page;
      pos = firstLine();
      fresh = true;
    }
  }
  void placed() { fresh = false; }
};

namespace {

constexpr int kScreenDpi = kReportScreenDpi;

LOGFONT logFontOf(const CFont& font) {
  LOGFONT lf{};
  font.GetLogFont(&lf);
  return lf;
}

// The scales are screen dpi over target dpi, so dividing enlarges for a finer target: a height of
// -12 at scale 0.5 becomes -24. The sign is kept, as a negative height means character height to
// GDI, and a width of 0 stays 0, the font's own width.
LOGFONT scaledFont(const LOGFONT& lf, float sx, float sy) {
  LOGFONT f = lf;
  f.lfHeight = static_cast<LONG>(static_cast<float>(lf.lfHeight) / sy);
  f.lfWidth = static_cast<LONG>(static_cast<float>(lf.lfWidth) / sx);
  return f;
}

// The value is bounded before the division, because an unbounded one over a small scale could
// leave the int range, where the cast is undefined. A margin of 30 at scale 0.5 gives 60.
int scaled(INT32 value, float scale) {
  const INT32 v = std::clamp<INT32>(value, -CStatMedicalReportViewer::kMaxPaperSide, CStatMedicalReportViewer::kMaxPaperSide);
  return static_cast<int>(static_cast<float>(v) / scale);
}

// No lines for an empty text; a space ending a paragraph stays on its line.
std::vector<CString> wrapLines(ReportCanvas& canvas, const CString& text, int width) {
  if (text.IsEmpty()) return {};
  return medreport::wrapText(canvas, text, width, true);
}

// The one-line height of the selected font.
int lineHeight(ReportCanvas& canvas) { return canvas.textExtent(CString(" ")).cy; }

// The show flags may be fewer than the items; an item without a flag counts as hidden. Only the
// upper end is checked, so i must be 0 or more.
bool shownAt(const CListBoxTextqv* list, int i) {
  return i < static_cast<int>(list->m_shows.size()) && list->m_shows[static_cast<size_t>(i)] != 0;
}

// A name or text list shorter than m_nCount gives empty strings here instead of a read past its
// end.
CString at(const std::vector<CString>& v, int i) {
  return i >= 0 && i < static_cast<int>(v.size()) ? v[static_cast<size_t>(i)] : CString();
}

// Also the null check for both lists: the layout code uses a list only after this returned true.
bool anyShown(const CListBoxTextqv* list) {
  if (!list) return false;
  for (int i = 0; i < list->m_nCount; ++i)
    if (shownAt(list, i)) return true;
  return false;
}

// A dashed line of the margin pen, as GDI's dashes: 18 on, 6 off at screen resolution.
void dashedLine(ReportCanvas& canvas, int x0, int y0, int x1, int y1, const LOGPEN& pen, float scale) {
  // A scale of 0.5 doubles the pattern to 36 on and 12 off. The minimum of 1 keeps the step below
  // above zero, so the loop ends at a coarse scale too.
  const int on = std::max(1, static_cast<int>(std::lround(18.0f / scale)));
  const int off = std::max(1, static_cast<int>(std::lround(6.0f / scale)));
  const int width = std::max<int>(1, pen.lopnWidth.x);
  // Handles lines along an axis only: when the y values differ the line is taken as vertical at
  // x0, and x1 is not used.
  const bool horizontal = y0 == y1;
  const int from = horizontal ? std::min(x0, x1) : std::min(y0, y1);
  const int to = horizontal ? std::max(x0, x1) : std::max(y0, y1);
  for (int s = from; s < to; s += on + off) {
    // The last dash is cut at the line's end: from 0 to 50 at scale 1 the dashes are 0 to 18, 24
    // to 42 and 48 to 50.
    const int e = std::min(to, s + on);
    if (horizontal)
      canvas.line(s, y0, e, y0, width, pen.lopnColor);
    else
      canvas.line(x0, s, x0, e, width, pen.lopnColor);
  }
}

}  // namespace

IMPLEMENT_DYNAMIC(CStatMedicalReportViewer, CStatic)
IMPLEMENT_DYNAMIC(CStatMedicalReportViewerqv, CStatMedicalReportViewer)

BEGIN_MESSAGE_MAP(CStatMedicalReportViewer, CStatic)
  ON_WM_PAINT()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

CStatMedicalReportViewer::CStatMedicalReportViewer() {
  const LOGFONT note = medreport::plainFont(-12, FW_NORMAL, "Arial");  // 9 pt at 96 dpi
  const LOGFONT head = medreport::plainFont(-16, FW_NORMAL, "Arial");  // 12 pt
  m_noteFont.CreateFontIndirect(&note);
  m_headFont.CreateFontIndirect(&head);
  // Body text starts in the same font as the title and footer notes, but as a separate object, so
  // choosing one leaves the other alone.
  m_bodyFont.CreateFontIndirect(&note);
  // dashedLine() takes the width and colour from this pen; the dash lengths are its own.
  m_marginPen.CreatePen(PS_DASH, 1, RGB(0, 0, 0));
  m_strAppendix = "Appendix";
}

CStatMedicalReportViewer::~CStatMedicalReportViewer() = default;

// Measuring and drawing go through the same steps, so both break the pages at the same rows; only
// the text calls depend on flow.drawing(). The result is the page the pass ended on, which is the
// page count when the target is 0. Trailing gaps add no page, since a page turns only when another
// row asks for room.
int CStatMedicalReportViewer::layoutText(ReportCanvas& canvas, Flow& flow) {
  // Information block: the shown items in pairs, the name with its text beside it.
  if (anyShown(m_pInfoList)) {
    const int half = (flow.R.right - flow.right - flow.left - flow.R.left) / 2;
    int k = 0, lastHeight = 0;
    for (int i = 0; i < m_pInfoList->m_nCount; ++i) {
      if (!shownAt(m_pInfoList, i)) continue;
      // Selected again for each item: the previous one left the body font in place, and textExtent
      // measures with the selected font.
      canvas.selectFont(flow.head);
      const CString name = at(m_pInfoList->m_names, i);
      const CSize ns = canvas.textExtent(name);
      // A pair shares one row, so only its first item may turn the page; a turn at the second
      // would tear the pair apart.
      if (k % 2 == 0) flow.need(ns.cy);
      if (flow.done()) return flow.page;
      const int x = flow.R.left + (k % 2 == 0 ? flow.left : half);
      const int y = flow.pos;
      if (flow.drawing()) canvas.text(x, y, name, m_headColor, m_backgroundColor);
      canvas.selectFont(flow.body);
      const CString text = at(m_pInfoList->m_texts, i);
      const CSize ts = canvas.textExtent(text);
      // Centres the text on its name's line: a name 20 high and a text 16 high put the text 2
      // lower. The text stays on one line and is not wrapped.
      if (flow.drawing()) canvas.text(x + ns.cx + flow.gx, y + (ns.cy - ts.cy) / 2, text, m_bodyColor, m_backgroundColor);
      flow.placed();
      if (k % 2 == 1) flow.pos += flow.gy + ns.cy;
      lastHeight = ns.cy;
      ++k;
    }
    // Steps past a last row that holds one item; after a full row it leaves an empty one. With
    // rows of 20 and a gap of 10, three items advance 30 in the loop and 30 here, four items 60
    // and 30.
    flow.pos += flow.gy + lastHeight;
  }
  // Section block: each shown item's name, then its text wrapped to the margins, line by line.
  if (anyShown(m_pSectionList)) {
    const int width = flow.R.right - flow.right - flow.R.left - flow.left;
    int lastLine = 0;
    for (int i = 0; i < m_pSectionList->m_nCount; ++i) {
      if (!shownAt(m_pSectionList, i)) continue;
      canvas.selectFont(flow.head);
      const CString name = at(m_pSectionList->m_names, i);
      const CSize ns = canvas.textExtent(name);
      // Asks for room for the name alone; the first line of its text asks for itself and may start
      // on the next page.
      flow.need(ns.cy);
      if (flow.done()) return flow.page;
      if (flow.drawing()) canvas.text(flow.R.left + flow.left, flow.pos, name, m_headColor, m_backgroundColor);
      flow.placed();
      flow.pos += flow.gy + ns.cy;
      canvas.selectFont(flow.body);
      // Measured once the body font is selected. It is needed even for an empty text, which has no
      // lines but still leaves h + gy of space below its name.
      const int h = lineHeight(canvas);
      for (const CString& line : wrapLines(canvas, at(m_pSectionList->m_texts, i), width)) {
        // Checked for each line, so a long text goes on over as many pages as it needs.
        flow.need(h);
        if (flow.done()) return flow.page;
        if (flow.drawing()) canvas.text(flow.R.left + flow.left, flow.pos, line, m_bodyColor, m_backgroundColor);
        flow.placed();
        flow.pos += h;
      }
      flow.pos += h + flow.gy;
      lastLine = h;
    }
    flow.pos += flow.gy + lastLine;
  }
  return flow.page;
}

int CStatMedicalReportViewer::layoutAppendix(ReportCanvas& canvas, Flow& flow) {
  // With no information item shown the appendix text is not laid out and the page stays 1, so the
  // appendix still counts as one page. An empty m_strAppendix ends the same way.
  if (!anyShown(m_pInfoList)) return flow.page;
  canvas.selectFont(flow.body);
  const int h = lineHeight(canvas);
  const int width = flow.R.right - flow.right - flow.R.left - flow.left;
  for (const CString& line : wrapLines(canvas, m_strAppendix, width)) {
    flow.need(h);
    if (flow.done()) break;
    if (flow.drawing()) canvas.text(flow.R.left + flow.left, flow.pos, line, m_bodyColor, m_backgroundColor);
    flow.placed();
    flow.pos += h;
  }
  return flow.page;
}

int CStatMedicalReportViewer::renderOn(ReportCanvas& canvas, CPrintInfo* info) {
  if (!info) return 0;
  const CRect R = info->m_rectDraw;
  const int P = static_cast<int>(info->m_nCurPage);
  // A canvas of twice the screen's resolution gives 0.5. The minimum of 1 guards the division
  // against a canvas that reports 0 dpi.
  m_fScaleX = static_cast<float>(kScreenDpi) / static_cast<float>(std::max(1, canvas.dpiX()));
  m_fScaleY = static_cast<float>(kScreenDpi) / static_cast<float>(std::max(1, canvas.dpiY()));
  const float sx = m_fScaleX, sy = m_fScaleY;
  Flow flow;
  flow.R = R;
  flow.top = scaled(m_nTopMargin, sy);
  flow.bottom = scaled(m_nBottomMargin, sy);
  flow.left = scaled(m_nLeftMargin, sx);
  flow.right = scaled(m_nRightMargin, sx);
  flow.gx = scaled(m_nGapX, sx);
  flow.gy = scaled(m_nGapY, sy);
  flow.head = scaledFont(logFontOf(m_headFont), sx, sy);
  flow.body = scaledFont(logFontOf(m_bodyFont), sx, sy);
  const LOGFONT note = scaledFont(logFontOf(m_noteFont), sx, sy);
  flow.pos = flow.firstLine();

  // Comes first, because the margin lines, notes and rows are drawn over it.
  canvas.fillRect(R, RGB(255, 255, 255));
  const LOGPEN& pen = m_marginPen.logPen();
  dashedLine(canvas, R.left, R.top + flow.top, R.right, R.top + flow.top, pen, sy);
  dashedLine(canvas, R.left, R.bottom - flow.bottom, R.right, R.bottom - flow.bottom, pen, sy);
  dashedLine(canvas, R.left + flow.left, R.top, R.left + flow.left, R.bottom, pen, sx);
  dashedLine(canvas, R.right - flow.right, R.top, R.right - flow.right, R.bottom, pen, sx);

  // Must be selected before the title and footer are measured, or their extents would belong to
  // another font.
  canvas.selectFont(note);
  if (m_pTitle && !m_pTitle->IsEmpty()) {
    const CSize ts = canvas.textExtent(*m_pTitle);
    // The title's lower edge lies on the top margin line; the footer starts one pixel under the
    // bottom one.
    canvas.text((R.right - flow.left - flow.right - R.left - ts.cx) / 2, R.top + flow.top - ts.cy, *m_pTitle,
                m_noteColor, m_backgroundColor);
  }
  if (m_pFootnote && !m_pFootnote->IsEmpty()) {
    CString footer;
    // P numbers the page within the whole report, not within the text or appendix block.
    footer.Format("%s Page:%d", m_pFootnote->GetString(), P);
    const CSize fs = canvas.textExtent(footer);
    canvas.text((R.right - flow.left - flow.right - R.left - fs.cx) / 2, R.bottom - flow.bottom + 1, footer,
                m_noteColor, m_backgroundColor);
  }

  // The text pages first, then the appendix pages, then the image pages.
  Flow measureFlow = flow;
  // Works on a copy, since the drawing pass must start again from page 1 and the first line. The
  // count is needed before any row is drawn, because it decides to which block page P belongs.
  const int textPages = layoutText(canvas, measureFlow);
  if (P >= 1 && P <= textPages) {
    flow.target = P;
    layoutText(canvas, flow);
  } else {
    // flow has not moved yet and its target is still 0, so this copy only counts.
    Flow appendixMeasure = flow;
    const int appendixPages = layoutAppendix(canvas, appendixMeasure);
    if (P > textPages && P <= textPages + appendixPages) {
      // The appendix flow numbers its own pages from 1: with 2 text pages, report page 3 is
      // appendix page 1.
      flow.target = P - textPages;
      layoutAppendix(canvas, flow);
    }
  }
  // What the last screen layout reached (stored with the viewer).
  if (sx == 1.0f && sy == 1.0f) {
    // This is the state after the drawing pass, which stops at the next page's first line when
    // more rows follow: drawing page 1 of 2 text pages stores page 2. Canvases of another
    // resolution leave both fields alone.
    m_nLayoutPage = flow.page;
    m_nLayoutPosition = flow.pos;
  }
  return 1;
}

int CStatMedicalReportViewer::Render(CDC* dc, CPrintInfo* info) {
  if (!dc || !info) return 0;
  medreport::DCCanvas canvas(dc);
  return renderOn(canvas, info);
}

// Counts without drawing, as the flow's target stays 0. Scale 1 and the same paper bounds as in
// OnPaint() make the page breaks fall where the painted page has them.
int CStatMedicalReportViewer::measure(bool appendix) {
  CDC mem;
  mem.CreateCompatibleDC(nullptr);
  medreport::DCCanvas canvas(&mem);
  Flow flow;
  flow.R = CRect(0, 0, std::clamp<INT32>(m_nPaperWidth, 1, kMaxPaperSide), std::clamp<INT32>(m_nPaperHeight, 1, kMaxPaperSide));
  flow.top = scaled(m_nTopMargin, 1.0f);
  flow.bottom = scaled(m_nBottomMargin, 1.0f);
  flow.left = scaled(m_nLeftMargin, 1.0f);
  flow.right = scaled(m_nRightMargin, 1.0f);
  flow.gx = scaled(m_nGapX, 1.0f);
  flow.gy = scaled(m_nGapY, 1.0f);
  flow.head = logFontOf(m_headFont);
  flow.body = logFontOf(m_bodyFont);
  flow.pos = flow.firstLine();
  return std::max(1, appendix ? layoutAppendix(canvas, flow) : layoutText(canvas, flow));
}

int CStatMedicalReportViewer::textPageCount() { return measure(false); }
int CStatMedicalReportViewer::appendixPageCount() { return measure(true); }

void CStatMedicalReportViewer::OnPaint() {
  // Made before the early return below: it validates the update region, and without that Windows
  // would keep sending WM_PAINT when the bitmap cannot be created.
  CPaintDC dc(this);
  GetClientRect(&m_clientRect);
  const int w = std::clamp<INT32>(m_nPaperWidth, 1, kMaxPaperSide);
  const int h = std::clamp<INT32>(m_nPaperHeight, 1, kMaxPaperSide);
  CBitmap page;
  if (!page.CreateBitmap(w, h, 1, 32, nullptr)) return;
  CDC mem;
  mem.CreateCompatibleDC(&dc);
  CBitmap* old = mem.SelectObject(&page);
  mem.FillSolidRect(0, 0, w, h, RGB(255, 255, 255));
  CPrintInfo own;
  CPrintInfo* info = m_pPageState ? m_pPageState : &own;
  // When a page state is attached this writes into the setup window's own print information, at
  // each paint.
  info->m_rectDraw = CRect(0, 0, w, h);
  Render(&mem, info);
  // The whole paper is drawn at full size and the offsets choose the part that shows, so scrolling
  // changes no layout.
  dc.BitBlt(0, 0, m_clientRect.Width(), m_clientRect.Height(), &mem, m_nOffsetX, m_nOffsetY, SRCCOPY);
  // GDI does not delete a bitmap that is still selected into a context, so the old one goes back
  // before page is destroyed.
  mem.SelectObject(old);
}

// The page is transparent to the mouse, as a static control is: the setup window, which drags
// the margin lines, gets the mouse over it in its own coordinates.
void CStatMedicalReportViewer::takeMouseForParent() { afxui::routeMouseMessages(this, false); }

void CStatMedicalReportViewer::forwardToParent(UINT message, UINT flags, CPoint point) {
  CWnd* parent = GetParent();
  if (!parent) return;
  // Goes through screen coordinates because the parent expects the point in its own client area.
  ClientToScreen(&point);
  parent->ScreenToClient(&point);
  parent->SendMessage(message, flags, makePointLParam(point.x, point.y));
}

void CStatMedicalReportViewer::OnLButtonDown(UINT flags, CPoint point) {
  CStatic::OnLButtonDown(flags, point);
  forwardToParent(WM_LBUTTONDOWN, flags, point);
}

void CStatMedicalReportViewer::OnLButtonUp(UINT flags, CPoint point) { forwardToParent(WM_LBUTTONUP, flags, point); }

void CStatMedicalReportViewer::OnMouseMove(UINT flags, CPoint point) { forwardToParent(WM_MOUSEMOVE, flags, point); }

void CStatMedicalReportViewer::redraw(bool erase) {
  // Does nothing until the control has a window, so the fields can be changed and this called
  // before then.
  if (GetSafeHwnd()) Invalidate(erase ? TRUE : FALSE);
}

int CStatMedicalReportViewer::chooseFont(CFont& font, COLORREF& colour) { return afxui::chooseFontAndColour(font, colour); }
int CStatMedicalReportViewer::chooseBodyFont() { return chooseFont(m_bodyFont, m_bodyColor); }
int CStatMedicalReportViewer::chooseHeadFont() { return chooseFont(m_headFont, m_headColor); }
int CStatMedicalReportViewer::chooseNoteFont() { return chooseFont(m_noteFont, m_noteColor); }

int CStatMedicalReportViewer::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    // This order is the file format: the loading branch below reads the same fields in the same
    // order. The colours are cast to give them a fixed width of four bytes. The gaps are not
    // stored.
    ar << kVersion << m_nBottomMargin << m_nTopMargin << m_nRightMargin << m_nLeftMargin
       << static_cast<UINT32>(m_backgroundColor) << static_cast<UINT32>(m_noteColor) << static_cast<UINT32>(m_bodyColor)
       << static_cast<UINT32>(m_headColor) << m_nPaperHeight << m_nPaperWidth << m_nOffsetX << m_nOffsetY << m_nSpare
       << m_nLayoutPosition << m_nLayoutPage << m_strAppendix;
    // The fonts and the margin pen store nothing.
    return 1;
  }
  INT32 version = 0;
  if (!medreport::readVersion(ar, version, {kVersion, kOlderVersion})) return 0;
  // Fields that the older version lacks start from the viewer's current values, so assigning them
  // at the end changes nothing. The margins, present in both versions, need no such start.
  INT32 bottom = 0, top = 0, right = 0, left = 0, paperH = m_nPaperHeight, paperW = m_nPaperWidth, ox = m_nOffsetX,
        oy = m_nOffsetY, spare = 0, position = 0, page = 0;
  UINT32 background = 0, note = 0, body = static_cast<UINT32>(m_bodyColor), head = static_cast<UINT32>(m_headColor);
  CString appendix = m_strAppendix;
  // A read past the end throws here, while the data is still in locals and the viewer is
  // untouched.
  ar >> bottom >> top >> right >> left >> background >> note;
  if (version == kVersion) ar >> body >> head >> paperH >> paperW >> ox >> oy;
  ar >> spare >> position >> page;
  if (version == kVersion) ar >> appendix;
  // A paper size out of range refuses the record, as the page bitmap is made from it; margins and
  // offsets are bounded below instead, so a margin of -5 loads as 0.
  if (paperH < 1 || paperH > kMaxPaperSide || paperW < 1 || paperW > kMaxPaperSide) {
    medreport::wrongFormat();
    return 0;
  }
  auto side = [](INT32 v) { return std::clamp<INT32>(v, 0, kMaxPaperSide); };
  m_nBottomMargin = side(bottom);
  m_nTopMargin = side(top);
  m_nRightMargin = side(right);
  m_nLeftMargin = side(left);
  m_backgroundColor = background;
  m_noteColor = note;
  m_bodyColor = body;
  m_headColor = head;
  m_nPaperHeight = paperH;
  m_nPaperWidth = paperW;
  m_nOffsetX = side(ox);
  m_nOffsetY = side(oy);
  m_nSpare = spare;
  m_nLayoutPosition = position;
  m_nLayoutPage = page;
  m_strAppendix = appendix;
  return 1;
}

}  // namespace older_report
