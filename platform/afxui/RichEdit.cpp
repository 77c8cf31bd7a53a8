// CRichEditCtrl on a QPlainTextEdit: selection, clipboard, scrolling and background colour.
#include "afxui/RichEdit.h"

#include "afxui/detail/WindowImpl.h"

#include <QPalette>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

using namespace afxui::detail;

// Puts the rich-edit calls onto a QPlainTextEdit that is looked up from the window handle on each
// use, so an unbound control does nothing and answers zero or empty. Text, selection and undo
// history live in the Qt document and the colour in the widget's palette; only the event mask is
// kept in the WindowImpl. DefWindowProc turns edit messages into calls of the same methods, so a
// message and a direct call have the same effect.
IMPLEMENT_DYNAMIC(CRichEditCtrl, CWnd)

namespace {

QColor toColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
COLORREF fromColor(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

// The Base colour of a fresh text edit: what "system colour" restores.
QColor systemBase() {
  // The temporary widget is built on the first call only, which therefore needs a running
  // QApplication; later palette changes do not alter the stored colour.
  static const QColor base = QPlainTextEdit().palette().color(QPalette::Base);
  return base;
}

}  // namespace

// With 5 characters, (0, -1) puts the anchor at 0 and the caret at 5, and (9, 9) ends as a caret
// at 5. A start above the end is kept: (3, 1) leaves the caret at 1, while GetSel reports 1 and 3.
void CRichEditCtrl::SetSel(long start, long end) {
  auto* p = widgetAs<QPlainTextEdit>(m_hWnd);
  if (!p) return;
  QTextCursor c = p->textCursor();
  long n = GetTextLength();
  if (start < 0) {
    c.clearSelection();
  } else {
    // QTextCursor refuses positions past the end of the document, so both ends are limited to the
    // text length first.
    if (end < 0 || end > n) end = n;
    start = std::min(start, n);
    // The first call moves anchor and caret together; KeepAnchor then moves the caret alone, which
    // makes the selection.
    c.setPosition(static_cast<int>(start));
    c.setPosition(static_cast<int>(end), QTextCursor::KeepAnchor);
  }
  // textCursor() gave a copy, so the widget sees nothing of the change until it is set back.
  p->setTextCursor(c);
}

void CRichEditCtrl::GetSel(long& start, long& end) const {
  start = end = 0;
  auto* p = widgetAs<QPlainTextEdit>(m_hWnd);
  if (!p) return;
  QTextCursor c = p->textCursor();
  start = c.selectionStart();
  end = c.selectionEnd();
}

// The swap is one character for one, so positions in the result still line up with those of
// GetSel.
CString CRichEditCtrl::GetSelText() const {
  auto* p = widgetAs<QPlainTextEdit>(m_hWnd);
  if (!p) return CString();
  // Qt marks paragraph ends with U+2029; the control reports them as "\r".
  return fromQ(p->textCursor().selectedText().replace(QChar(0x2029), QLatin1Char('\r')));
}

void CRichEditCtrl::ReplaceSel(const CString& text, BOOL) {
  auto* p = widgetAs<QPlainTextEdit>(m_hWnd);
  if (!p) return;
  QString q = toQ(text);
  // The pair must go first: "a\r\nb" would otherwise turn into two line ends.
  q.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
  p->insertPlainText(q);
}

void CRichEditCtrl::Clear() {
  // Removing text through a cursor bypasses the widget's read-only flag, so it is checked here;
  // cut() and paste() check it themselves.
  if (auto* p = widgetAs<QPlainTextEdit>(m_hWnd); p && !p->isReadOnly()) p->textCursor().removeSelectedText();
}

void CRichEditCtrl::Cut() {
  if (auto* p = widgetAs<QPlainTextEdit>(m_hWnd)) p->cut();
}

void CRichEditCtrl::Copy() const {
  if (auto* p = widgetAs<QPlainTextEdit>(m_hWnd)) p->copy();
}

void CRichEditCtrl::Paste() {
  if (auto* p = widgetAs<QPlainTextEdit>(m_hWnd)) p->paste();
}

BOOL CRichEditCtrl::Undo() {
  auto* p = widgetAs<QPlainTextEdit>(m_hWnd);
  // Qt's undo() returns nothing, so the answer comes from asking the document beforehand.
  if (!p || !p->document()->isUndoAvailable()) return FALSE;
  p->undo();
  return TRUE;
}

BOOL CRichEditCtrl::CanUndo() const {
  auto* p = widgetAs<QPlainTextEdit>(m_hWnd);
  return p && p->document()->isUndoAvailable();
}

void CRichEditCtrl::EmptyUndoBuffer() {
  if (auto* p = widgetAs<QPlainTextEdit>(m_hWnd)) p->document()->clearUndoRedoStacks();
}

BOOL CRichEditCtrl::SetReadOnly(BOOL readOnly) {
  if (!implOf(m_hWnd)) return FALSE;
  // The first argument holds the bits to remove, the second those to add; one of them is always 0.
  return ModifyStyle(readOnly ? 0 : ES_READONLY, readOnly ? ES_READONLY : 0);
}

long CRichEditCtrl::GetTextLength() const {
  auto* p = widgetAs<QPlainTextEdit>(m_hWnd);
  // Qt also counts the separator that ends the last paragraph: "ab\ncd" gives 6 - 1 = 5, an empty
  // text 0.
  return p ? p->document()->characterCount() - 1 : 0;
}

int CRichEditCtrl::GetLineCount() const {
  auto* p = widgetAs<QPlainTextEdit>(m_hWnd);
  // Counts paragraphs, not wrapped rows; an empty text has one.
  return p ? p->document()->blockCount() : 0;
}

int CRichEditCtrl::GetFirstVisibleLine() const {
  auto* p = widgetAs<QPlainTextEdit>(m_hWnd);
  return p ? p->verticalScrollBar()->value() : 0;  // a plain text edit scrolls by lines
}

BOOL CRichEditCtrl::LineScroll(int lines, int chars) {
  auto* p = widgetAs<QPlainTextEdit>(m_hWnd);
  if (!p) return FALSE;
  QScrollBar* v = p->verticalScrollBar();
  // setValue stops at the ends of the bar's range, so scrolling too far is harmless and still
  // returns TRUE.
  v->setValue(v->value() + lines);
  if (chars) {
    QScrollBar* h = p->horizontalScrollBar();
    // The horizontal bar counts pixels: 3 characters of average width 7 move it by 21.
    h->setValue(h->value() + chars * p->fontMetrics().averageCharWidth());
  }
  return TRUE;
}

void CRichEditCtrl::scrollToEnd() {
  auto* p = widgetAs<QPlainTextEdit>(m_hWnd);
  if (!p) return;
  p->moveCursor(QTextCursor::End);
  p->ensureCursorVisible();
}

void CRichEditCtrl::LimitText(long maxChars) {
  // Kept for callers; the plain text edit has no length limit to set.
  (void)maxChars;
}

COLORREF CRichEditCtrl::SetBackgroundColor(BOOL useSystemColor, COLORREF color) {
  auto* p = widgetAs<QPlainTextEdit>(m_hWnd);
  if (!p) return 0;
  // Must be read before the palette changes, as the palette is the only place the colour is kept.
  COLORREF previous = backgroundColor();
  QPalette pal = p->palette();
  pal.setColor(QPalette::Base, useSystemColor ? systemBase() : toColor(color));
  p->setPalette(pal);
  p->viewport()->update();
  return previous;
}

COLORREF CRichEditCtrl::backgroundColor() const {
  auto* p = widgetAs<QPlainTextEdit>(m_hWnd);
  return p ? fromColor(p->palette().color(QPalette::Base)) : 0;
}

DWORD CRichEditCtrl::SetEventMask(DWORD mask) {
  WindowImpl* impl = implOf(m_hWnd);
  if (!impl) return 0;
  const DWORD previous = impl->eventMask;
  impl->eventMask = mask;
  return previous;
}

DWORD CRichEditCtrl::GetEventMask() const {
  WindowImpl* impl = implOf(m_hWnd);
  return impl ? impl->eventMask : 0;
}

LRESULT CRichEditCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CUT: Cut(); return 0;
    case WM_COPY: Copy(); return 0;
    case WM_PASTE: Paste(); return 0;
    case WM_CLEAR: Clear(); return 0;
    case WM_UNDO: return Undo();
    // The casts keep the sign, so an lParam of -1 still means the end of the text.
    case EM_SETSEL: SetSel(static_cast<long>(wParam), static_cast<long>(lParam)); return 0;
    case EM_REPLACESEL:
      // lParam points to zero-terminated UTF-16 text; a null pointer leaves the selection alone.
      if (lParam) ReplaceSel(CString(reinterpret_cast<const char16_t*>(lParam)), static_cast<BOOL>(wParam));
      return 0;
    case EM_SETREADONLY: return SetReadOnly(static_cast<BOOL>(wParam));
    case EM_SETEVENTMASK: return static_cast<LRESULT>(SetEventMask(static_cast<DWORD>(lParam)));
    case EM_GETEVENTMASK: return static_cast<LRESULT>(GetEventMask());
    case EM_SETBKGNDCOLOR: return static_cast<LRESULT>(SetBackgroundColor(static_cast<BOOL>(wParam), static_cast<COLORREF>(lParam)));
    default: return CWnd::DefWindowProc(message, wParam, lParam);
  }
}
