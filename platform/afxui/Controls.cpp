// The control classes on their Qt widgets: Win32's item indexing, selection and notification
// rules kept where Qt's differ (no selection after filling a combo box, no notification for
// programmatic changes except list-control item states).
#include "afxui/Controls.h"

#include "afxui/BitmapResource.h"
#include "afxui/Gdi.h"
#include "afxui/detail/WindowImpl.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QBrush>
#include <QColor>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QImage>
#include <QPixmap>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QTreeWidget>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <mutex>
#include <new>
#include <unordered_map>
#include <vector>

using namespace afxui::detail;
using afxui::Control;

// Carries out the MFC control calls on Qt widgets. A method finds its window's record (WindowImpl)
// or widget through m_hWnd at each call and returns an error value, zero or nothing when there is
// no such window. Changes made by the program run inside a Quiet guard, so they are not taken for
// the user's. State that Qt has no place for, such as the column count, selection mark, spin range
// and image-list handles, lives in the WindowImpl, and per-item values sit in item roles. List
// controls also store each row's last known state, which syncListStates compares with the live one
// to find the changes to report.
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CListCtrl, CWnd)
IMPLEMENT_DYNAMIC(CMFCListCtrl, CListCtrl)
IMPLEMENT_DYNAMIC(CSliderCtrl, CWnd)
IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)
IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)

namespace {

// Copies the text and a closing zero without any bound, so the buffer must hold q.size() + 1
// characters. The count returned leaves out the zero, as GetLBText and GetText promise; a null
// buffer gives 0.
int copyText(const QString& q, LPTSTR buffer) {
  if (!buffer) return 0;
  for (int i = 0; i < q.size(); ++i) buffer[i] = static_cast<char16_t>(q.at(i).unicode());
  buffer[q.size()] = 0;
  return static_cast<int>(q.size());
}

// Win32's list search: after `startAfter`, wrapping, case-insensitive, whole text or prefix.
template <class TextAt>
int findItem(int count, int startAfter, const QString& text, bool exact, TextAt textAt) {
  // An empty list returns here, before the modulo below could divide by zero.
  if (count <= 0) return -1;
  // The item at startAfter itself is tried last. With 5 items, startAfter 3 looks at 4, 0, 1, 2,
  // 3; startAfter 4 makes first 5, which the modulo turns into 0. A startAfter below -1 or past
  // the end searches from the top.
  int first = (startAfter < -1 || startAfter >= count) ? 0 : startAfter + 1;
  for (int n = 0; n < count; ++n) {
    int i = (first + n) % count;
    QString t = textAt(i);
    bool match = exact ? t.compare(text, Qt::CaseInsensitive) == 0 : t.startsWith(text, Qt::CaseInsensitive);
    if (match) return i;
  }
  return -1;
}

// Finds the place of a new text by a walk from the top to the first greater entry, so the entries
// must already be in order. Because the test is <=, an equal text goes after those present: "pear"
// into "Apple", "Pear", "Plum" gets index 2.
template <class TextAt>
int sortedPosition(int count, const QString& text, TextAt textAt) {
  int i = 0;
  while (i < count && textAt(i).compare(text, Qt::CaseInsensitive) <= 0) ++i;
  return i;
}

}  // namespace

// ---- CButton --------------------------------------------------------------------------------

int CButton::GetCheck() const {
  QWidget* w = widgetOf(m_hWnd);
  if (auto* c = qobject_cast<QCheckBox*>(w)) {
    switch (c->checkState()) {
      case Qt::Checked: return BST_CHECKED;
      case Qt::PartiallyChecked: return BST_INDETERMINATE;
      default: return BST_UNCHECKED;
    }
  }
  if (auto* r = qobject_cast<QRadioButton*>(w)) return r->isChecked() ? BST_CHECKED : BST_UNCHECKED;
  return BST_UNCHECKED;
}

// The two widget kinds read the value differently. A check box without a third state shows
// BST_INDETERMINATE as checked, since any nonzero value checks it, while a radio button is on for
// BST_CHECKED alone.
void CButton::SetCheck(int check) {
  WindowImpl* impl = implOf(m_hWnd);
  if (!impl) return;
  Quiet quiet(impl);
  if (auto* c = qobject_cast<QCheckBox*>(impl->widget.data())) {
    if (check == BST_INDETERMINATE && c->isTristate()) c->setCheckState(Qt::PartiallyChecked);
    else c->setCheckState(check ? Qt::Checked : Qt::Unchecked);
  } else if (auto* r = qobject_cast<QRadioButton*>(impl->widget.data())) {
    r->setChecked(check == BST_CHECKED);
  }
}

// The handle is recorded whatever the widget is, so GetIcon and the returned previous icon agree
// even on a control that can't show one.
HICON CButton::SetIcon(HICON icon) {
  WindowImpl* impl = implOf(m_hWnd);
  if (!impl) return nullptr;
  HICON previous = impl->buttonIcon;
  impl->buttonIcon = icon;
  if (auto* b = qobject_cast<QAbstractButton*>(impl->widget.data())) {
    const QPixmap p = icon ? iconPixmap(icon, 16) : QPixmap();
    b->setIcon(p.isNull() ? QIcon() : QIcon(p));
    // A BS_ICON button shows its icon in place of its text; the caption stays the window's text.
    if ((impl->style & BS_ICON) && !p.isNull()) {
      // The caption is saved once only. On a second SetIcon the button's text is already empty,
      // and saving again would replace the real caption with nothing.
      if (!b->property(kHiddenCaption).isValid()) b->setProperty(kHiddenCaption, b->text());
      b->setText(QString());
    }
  }
  return previous;
}

HICON CButton::GetIcon() const {
  WindowImpl* impl = implOf(m_hWnd);
  return impl ? impl->buttonIcon : nullptr;
}

namespace {
// The pixels of a bitmap as an image; a null image for a bitmap without pixels.
QImage imageOf(const CBitmap& picture) {
  BITMAP info{};
  if (!picture.GetBitmap(&info) || info.bmWidth < 1 || info.bmHeight < 1) return QImage();
  // Four bytes for each pixel, matching the bmWidth * 4 row length and the 32-bit format given to
  // QImage below. A 16 x 15 picture takes 960 bytes.
  std::vector<unsigned char> bits(static_cast<size_t>(info.bmWidth) * static_cast<size_t>(info.bmHeight) * 4);
  picture.GetBitmapBits(static_cast<DWORD>(bits.size()), bits.data());
  // QImage only refers to the memory it is given, and bits goes away on return, so the deep copy
  // is what keeps the pixels alive. The format ignores the fourth byte, so the picture is opaque.
  return QImage(bits.data(), info.bmWidth, info.bmHeight, info.bmWidth * 4, QImage::Format_RGB32).copy();
}
}  // namespace

// Fails without touching the button when it has no window or the bitmap has no pixels. The size is
// kept in the WindowImpl for buttonBitmapSize, and the icon size is set to it because Qt would
// otherwise shrink a larger picture to its default icon size.
BOOL afxui::setButtonBitmap(CButton& button, const CBitmap& picture) {
  WindowImpl* impl = implOf(button.m_hWnd);
  const QImage image = imageOf(picture);
  if (!impl || image.isNull()) return FALSE;
  BITMAP info{};
  picture.GetBitmap(&info);
  impl->buttonBitmapSize = CSize(info.bmWidth, info.bmHeight);
  if (auto* b = qobject_cast<QAbstractButton*>(impl->widget.data())) {
    // The picture stands in place of the text, as on a BS_BITMAP button; the caption stays the
    // window's text.
    if (!b->property(kHiddenCaption).isValid()) b->setProperty(kHiddenCaption, b->text());
    b->setText(QString());
    b->setIconSize(QSize(info.bmWidth, info.bmHeight));
    b->setIcon(QIcon(QPixmap::fromImage(image)));
  }
  return TRUE;
}

BOOL afxui::setStaticBitmap(CWnd& control, const CBitmap& picture) {
  WindowImpl* impl = implOf(control.m_hWnd);
  auto* label = impl ? qobject_cast<QLabel*>(impl->widget.data()) : nullptr;
  const QImage image = imageOf(picture);
  if (!label || image.isNull()) return FALSE;
  // As an SS_BITMAP static, the picture at the control's top-left corner in place of the text.
  label->setText(QString());
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // This has to follow setText: a QLabel shows either text or a pixmap, and setting the text
  // afterwards would drop the picture.
  label->setPixmap(QPixmap::fromImage(image));
  return TRUE;
}

// Reads the size back from the label's own pixmap, so it is 0 x 0 for a label showing text as well
// as for a control that is no label.
CSize afxui::staticBitmapSize(const CWnd& control) {
  WindowImpl* impl = implOf(control.m_hWnd);
  auto* label = impl ? qobject_cast<QLabel*>(impl->widget.data()) : nullptr;
  if (!label) return CSize(0, 0);
  const QPixmap shown = label->pixmap();
  return shown.isNull() ? CSize(0, 0) : CSize(shown.width(), shown.height());
}

CSize afxui::buttonBitmapSize(const CButton& button) {
  WindowImpl* impl = implOf(button.m_hWnd);
  return impl ? impl->buttonBitmapSize : CSize(0, 0);
}

// The answer comes from the kind of control, not from its style bits; only a check box looks at
// them, to tell three states from two. A check box or radio button is thus reported as the
// automatic type whichever one it was created with.
UINT CButton::GetButtonStyle() const {
  WindowImpl* impl = implOf(m_hWnd);
  if (!impl) return 0;
  switch (impl->kind) {
    case Control::DefPushButton: return BS_DEFPUSHBUTTON;
    case Control::CheckBox: return (impl->style & BS_TYPEMASK) == BS_AUTO3STATE ? BS_AUTO3STATE : BS_AUTOCHECKBOX;
    case Control::RadioButton: return BS_AUTORADIOBUTTON;
    case Control::GroupBox: return BS_GROUPBOX;
    default: return BS_PUSHBUTTON;
  }
}

// ---- CEdit ----------------------------------------------------------------------------------

void CEdit::SetSel(int start, int end, BOOL) {
  if (auto* e = widgetAs<QLineEdit>(m_hWnd)) {
    int n = static_cast<int>(e->text().size());
    if (start < 0) {
      e->deselect();
      return;
    }
    // With 10 characters, SetSel(3, -1) becomes 3 to 10, and SetSel(8, 2) is swapped to 2 to 8,
    // because the length passed to setSelection must not be negative here.
    if (end < 0 || end > n) end = n;
    start = std::min(start, n);
    if (end < start) std::swap(start, end);
    e->setSelection(start, end - start);
  } else if (auto* p = widgetAs<QPlainTextEdit>(m_hWnd)) {
    // textCursor returns a copy, so nothing changes on screen until setTextCursor at the end. The
    // first setPosition places the anchor and the second drags the selection from it, which is why
    // a start beyond the end needs no swap here. A line break counts as one position.
    QTextCursor c = p->textCursor();
    int n = static_cast<int>(p->toPlainText().size());
    if (start < 0) {
      c.clearSelection();
    } else {
      if (end < 0 || end > n) end = n;
      c.setPosition(std::min(start, n));
      c.setPosition(end, QTextCursor::KeepAnchor);
    }
    p->setTextCursor(c);
  }
}

// Without a selection both ends are the caret position. The text cursor of a multi-line edit
// already answers that way; a QLineEdit has no selection start then, so its cursor position is
// asked for instead.
void CEdit::GetSel(int& start, int& end) const {
  start = end = 0;
  if (auto* e = widgetAs<QLineEdit>(m_hWnd)) {
    if (e->hasSelectedText()) {
      start = e->selectionStart();
      end = e->selectionEnd();
    } else {
      start = end = e->cursorPosition();
    }
  } else if (auto* p = widgetAs<QPlainTextEdit>(m_hWnd)) {
    QTextCursor c = p->textCursor();
    start = c.selectionStart();
    end = c.selectionEnd();
  }
}

// Both insert calls replace the current selection, or insert at the caret when there is none. The
// BOOL argument has no effect. For a multi-line edit the Win32 line ends are first reduced to the
// single newline the document uses.
void CEdit::ReplaceSel(const CString& text, BOOL) {
  if (auto* e = widgetAs<QLineEdit>(m_hWnd)) e->insert(toQ(text));
  else if (auto* p = widgetAs<QPlainTextEdit>(m_hWnd)) p->insertPlainText(toQ(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

// Zero means no particular limit and, like anything above 32767, becomes 32767, QLineEdit's own
// default. Only a single-line edit stores a limit; GetLimitText gives 0 for other widgets.
void CEdit::SetLimitText(UINT maxChars) {
  if (auto* e = widgetAs<QLineEdit>(m_hWnd)) e->setMaxLength(maxChars == 0 || maxChars > 32767 ? 32767 : static_cast<int>(maxChars));
}

UINT CEdit::GetLimitText() const {
  auto* e = widgetAs<QLineEdit>(m_hWnd);
  return e ? static_cast<UINT>(e->maxLength()) : 0;
}

// Works by exchanging the ES_READONLY style bit through ModifyStyle and passes on that call's
// result, so the window's style stays the record of the read-only state.
BOOL CEdit::SetReadOnly(BOOL readOnly) {
  WindowImpl* impl = implOf(m_hWnd);
  if (!impl) return FALSE;
  return ModifyStyle(readOnly ? 0 : ES_READONLY, readOnly ? ES_READONLY : 0);
}

// Blocks are the paragraphs between hard line breaks, so a long line that wraps counts once, and
// an empty multi-line edit has one line.
int CEdit::GetLineCount() const {
  if (widgetAs<QLineEdit>(m_hWnd)) return 1;
  auto* p = widgetAs<QPlainTextEdit>(m_hWnd);
  return p ? p->document()->blockCount() : 0;
}

// ---- CComboBox ------------------------------------------------------------------------------

namespace {

// Shared by AddString and InsertString. Sorting needs both the caller's wish and CBS_SORT, so
// InsertString keeps the position it was given even in a sorted box. An index outside 0 to count
// appends, which is how AddString's -1 works.
int comboInsert(HWND h, int index, const CString& text, bool sorted) {
  WindowImpl* impl = implOf(h);
  auto* c = widgetAs<QComboBox>(h);
  if (!impl || !c) return CB_ERR;
  QString q = toQ(text);
  int count = c->count();
  if (sorted && (impl->style & CBS_SORT)) index = sortedPosition(count, q, [c](int i) { return c->itemText(i); });
  if (index < 0 || index > count) index = count;
  Quiet quiet(impl);
  int before = c->currentIndex();
  // What the user typed is saved before the insertion, because Qt's selection of the first entry,
  // and taking that selection back, both overwrite the edit line.
  QString editText = c->isEditable() ? c->lineEdit()->text() : QString();
  c->insertItem(index, q);
  // Qt selects the first entry of a box that was empty; Win32 selects nothing.
  if (before < 0) {
    c->setCurrentIndex(-1);
    if (c->isEditable()) c->lineEdit()->setText(editText);
  }
  return index;
}

}  // namespace

int CComboBox::AddString(const CString& text) { return comboInsert(m_hWnd, -1, text, true); }

int CComboBox::InsertString(int index, const CString& text) {
  auto* c = widgetAs<QComboBox>(m_hWnd);
  if (!c) return CB_ERR;
  // A negative index is let through, since comboInsert turns it into an append; only a position
  // past the end is an error.
  if (index > c->count()) return CB_ERR;
  return comboInsert(m_hWnd, index, text, false);
}

int CComboBox::DeleteString(UINT index) {
  WindowImpl* impl = implOf(m_hWnd);
  auto* c = widgetAs<QComboBox>(m_hWnd);
  if (!c || static_cast<int>(index) >= c->count()) return CB_ERR;
  Quiet quiet(impl);
  // Has to be noted before the removal: Qt then makes a neighbour current, where Win32 leaves
  // nothing selected and the typed text in place. When another entry goes, Qt itself keeps the
  // selection on the same entry.
  bool wasCurrent = c->currentIndex() == static_cast<int>(index);
  QString editText = c->isEditable() ? c->lineEdit()->text() : QString();
  c->removeItem(static_cast<int>(index));
  if (wasCurrent) {
    c->setCurrentIndex(-1);
    if (c->isEditable()) c->lineEdit()->setText(editText);
  }
  return c->count();
}

void CComboBox::ResetContent() {
  WindowImpl* impl = implOf(m_hWnd);
  auto* c = widgetAs<QComboBox>(m_hWnd);
  if (!c) return;
  Quiet quiet(impl);
  c->clear();
  if (c->isEditable()) c->lineEdit()->clear();
}

int CComboBox::GetCount() const {
  auto* c = widgetAs<QComboBox>(m_hWnd);
  return c ? c->count() : CB_ERR;
}

int CComboBox::GetCurSel() const {
  auto* c = widgetAs<QComboBox>(m_hWnd);
  return c ? c->currentIndex() : CB_ERR;
}

// An index outside the list, including a deliberate -1, clears the selection and the edit line and
// still returns CB_ERR, so that result doesn't mean that nothing changed.
int CComboBox::SetCurSel(int select) {
  WindowImpl* impl = implOf(m_hWnd);
  auto* c = widgetAs<QComboBox>(m_hWnd);
  if (!c) return CB_ERR;
  Quiet quiet(impl);
  if (select < 0 || select >= c->count()) {
    c->setCurrentIndex(-1);
    if (c->isEditable()) c->lineEdit()->clear();
    return CB_ERR;
  }
  c->setCurrentIndex(select);
  // Makes an editable box show the entry's text even when that entry was already current and the
  // user had typed over it.
  if (c->isEditable()) c->lineEdit()->setText(c->itemText(select));
  return select;
}

// The buffer must have room for GetLBTextLen(index) + 1 characters, as copyText checks no size. On
// a bad index the buffer is left as it was; the CString overload empties its text instead.
int CComboBox::GetLBText(int index, LPTSTR buffer) const {
  auto* c = widgetAs<QComboBox>(m_hWnd);
  if (!c || index < 0 || index >= c->count()) return CB_ERR;
  return copyText(c->itemText(index), buffer);
}

void CComboBox::GetLBText(int index, CString& text) const {
  text.Empty();
  auto* c = widgetAs<QComboBox>(m_hWnd);
  if (c && index >= 0 && index < c->count()) text = fromQ(c->itemText(index));
}

int CComboBox::GetLBTextLen(int index) const {
  auto* c = widgetAs<QComboBox>(m_hWnd);
  if (!c || index < 0 || index >= c->count()) return CB_ERR;
  return static_cast<int>(c->itemText(index).size());
}

int CComboBox::FindString(int startAfter, const CString& prefix) const {
  auto* c = widgetAs<QComboBox>(m_hWnd);
  if (!c) return CB_ERR;
  return findItem(c->count(), startAfter, toQ(prefix), false, [c](int i) { return c->itemText(i); });
}

int CComboBox::FindStringExact(int startAfter, const CString& text) const {
  auto* c = widgetAs<QComboBox>(m_hWnd);
  if (!c) return CB_ERR;
  return findItem(c->count(), startAfter, toQ(text), true, [c](int i) { return c->itemText(i); });
}

// SetCurSel is reached only with a match. Calling it with a failed search's -1 would clear the
// present selection, which must survive a miss.
int CComboBox::SelectString(int startAfter, const CString& prefix) {
  int i = FindString(startAfter, prefix);
  if (i < 0) return CB_ERR;
  return SetCurSel(i);
}

int CComboBox::SetItemData(int index, DWORD_PTR data) {
  auto* c = widgetAs<QComboBox>(m_hWnd);
  if (!c || index < 0 || index >= c->count()) return CB_ERR;
  c->setItemData(index, QVariant::fromValue<qulonglong>(data), kItemDataRole);
  return CB_OKAY;
}

// An entry whose data was never set gives 0, because an invalid QVariant converts to it. A bad
// index gives CB_ERR widened to DWORD_PTR, which a caller can't tell from a stored value with all
// bits set.
DWORD_PTR CComboBox::GetItemData(int index) const {
  auto* c = widgetAs<QComboBox>(m_hWnd);
  if (!c || index < 0 || index >= c->count()) return static_cast<DWORD_PTR>(CB_ERR);
  return static_cast<DWORD_PTR>(c->itemData(index, kItemDataRole).toULongLong());
}

// A drop-down list without an edit line has nothing to limit but still returns TRUE. Zero or a
// negative count selects 32767, as CEdit::SetLimitText does for zero.
BOOL CComboBox::LimitText(int maxChars) {
  auto* c = widgetAs<QComboBox>(m_hWnd);
  if (!c) return FALSE;
  if (c->lineEdit()) c->lineEdit()->setMaxLength(maxChars <= 0 ? 32767 : maxChars);
  return TRUE;
}

// The width asked for is stored separately from the width shown, which is at least that of the
// box. Asking for 80 on a box 120 wide returns 120 but stores 80; if the box later shrinks to 60,
// GetDroppedWidth answers 80. The clamp keeps a huge UINT from turning negative in the int.
int CComboBox::SetDroppedWidth(UINT width) {
  auto* c = widgetAs<QComboBox>(m_hWnd);
  if (!c) return CB_ERR;
  c->setProperty("afxDroppedWidth", static_cast<int>(std::min<UINT>(width, 0x7FFFFFFF)));
  const int shown = std::max(c->width(), static_cast<int>(std::min<UINT>(width, 0x7FFFFFFF)));
  c->view()->setMinimumWidth(shown);
  return shown;
}

int CComboBox::GetDroppedWidth() const {
  auto* c = widgetAs<QComboBox>(m_hWnd);
  if (!c) return CB_ERR;
  return std::max(c->width(), c->property("afxDroppedWidth").toInt());
}

void CComboBox::SetHorizontalExtent(UINT extent) {
  if (auto* c = widgetAs<QComboBox>(m_hWnd)) c->setProperty("afxHorizontalExtent", static_cast<int>(extent));
}

UINT CComboBox::GetHorizontalExtent() const {
  auto* c = widgetAs<QComboBox>(m_hWnd);
  return c ? static_cast<UINT>(c->property("afxHorizontalExtent").toInt()) : 0;
}

// ---- CListBox -------------------------------------------------------------------------------

int CListBox::AddString(const CString& text) {
  WindowImpl* impl = implOf(m_hWnd);
  auto* l = widgetAs<QListWidget>(m_hWnd);
  if (!l) return LB_ERR;
  QString q = toQ(text);
  int index = l->count();
  if (impl->style & LBS_SORT) index = sortedPosition(l->count(), q, [l](int i) { return l->item(i)->text(); });
  Quiet quiet(impl);
  l->insertItem(index, q);
  return index;
}

int CListBox::InsertString(int index, const CString& text) {
  WindowImpl* impl = implOf(m_hWnd);
  auto* l = widgetAs<QListWidget>(m_hWnd);
  if (!l || index > l->count()) return LB_ERR;
  if (index < 0) index = l->count();
  Quiet quiet(impl);
  l->insertItem(index, toQ(text));
  return index;
}

int CListBox::DeleteString(UINT index) {
  WindowImpl* impl = implOf(m_hWnd);
  auto* l = widgetAs<QListWidget>(m_hWnd);
  if (!l || static_cast<int>(index) >= l->count()) return LB_ERR;
  Quiet quiet(impl);
  // takeItem hands the item over to the caller, so it has to be deleted here or it would leak.
  delete l->takeItem(static_cast<int>(index));
  return l->count();
}

void CListBox::ResetContent() {
  WindowImpl* impl = implOf(m_hWnd);
  auto* l = widgetAs<QListWidget>(m_hWnd);
  if (!l) return;
  Quiet quiet(impl);
  l->clear();
}

int CListBox::GetCount() const {
  auto* l = widgetAs<QListWidget>(m_hWnd);
  return l ? l->count() : LB_ERR;
}

// In single-selection mode Qt can have a current item that isn't selected, which Win32 would call
// no selection, so both are required. In the other modes the answer is the row with the focus,
// selected or not.
int CListBox::GetCurSel() const {
  auto* l = widgetAs<QListWidget>(m_hWnd);
  if (!l) return LB_ERR;
  QListWidgetItem* item = l->currentItem();
  if (l->selectionMode() == QAbstractItemView::SingleSelection) return item && item->isSelected() ? l->row(item) : LB_ERR;
  return item ? l->row(item) : LB_ERR;
}

int CListBox::SetCurSel(int select) {
  WindowImpl* impl = implOf(m_hWnd);
  auto* l = widgetAs<QListWidget>(m_hWnd);
  if (!l) return LB_ERR;
  Quiet quiet(impl);
  // Both the selection and the current row are dropped, since GetCurSel looks at both. As for the
  // combo box, -1 clears and returns LB_ERR.
  if (select < 0 || select >= l->count()) {
    l->clearSelection();
    l->setCurrentRow(-1, QItemSelectionModel::Clear);
    return LB_ERR;
  }
  l->setCurrentRow(select, QItemSelectionModel::ClearAndSelect);
  return select;
}

int CListBox::GetText(int index, LPTSTR buffer) const {
  auto* l = widgetAs<QListWidget>(m_hWnd);
  if (!l || index < 0 || index >= l->count()) return LB_ERR;
  return copyText(l->item(index)->text(), buffer);
}

void CListBox::GetText(int index, CString& text) const {
  text.Empty();
  auto* l = widgetAs<QListWidget>(m_hWnd);
  if (l && index >= 0 && index < l->count()) text = fromQ(l->item(index)->text());
}

int CListBox::GetTextLen(int index) const {
  auto* l = widgetAs<QListWidget>(m_hWnd);
  if (!l || index < 0 || index >= l->count()) return LB_ERR;
  return static_cast<int>(l->item(index)->text().size());
}

int CListBox::FindString(int startAfter, const CString& prefix) const {
  auto* l = widgetAs<QListWidget>(m_hWnd);
  if (!l) return LB_ERR;
  return findItem(l->count(), startAfter, toQ(prefix), false, [l](int i) { return l->item(i)->text(); });
}

int CListBox::FindStringExact(int startAfter, const CString& text) const {
  auto* l = widgetAs<QListWidget>(m_hWnd);
  if (!l) return LB_ERR;
  return findItem(l->count(), startAfter, toQ(text), true, [l](int i) { return l->item(i)->text(); });
}

int CListBox::SelectString(int startAfter, const CString& prefix) {
  int i = FindString(startAfter, prefix);
  return i < 0 ? LB_ERR : SetCurSel(i);
}

int CListBox::SetItemData(int index, DWORD_PTR data) {
  auto* l = widgetAs<QListWidget>(m_hWnd);
  if (!l || index < 0 || index >= l->count()) return LB_ERR;
  l->item(index)->setData(kItemDataRole, QVariant::fromValue<qulonglong>(data));
  return LB_OKAY;
}

DWORD_PTR CListBox::GetItemData(int index) const {
  auto* l = widgetAs<QListWidget>(m_hWnd);
  if (!l || index < 0 || index >= l->count()) return static_cast<DWORD_PTR>(LB_ERR);
  return static_cast<DWORD_PTR>(l->item(index)->data(kItemDataRole).toULongLong());
}

int CListBox::GetSel(int index) const {
  auto* l = widgetAs<QListWidget>(m_hWnd);
  if (!l || index < 0 || index >= l->count()) return LB_ERR;
  return l->item(index)->isSelected() ? 1 : 0;
}

// A negative index applies the state to all the rows; an index past the end is an error.
int CListBox::SetSel(int index, BOOL select) {
  WindowImpl* impl = implOf(m_hWnd);
  auto* l = widgetAs<QListWidget>(m_hWnd);
  if (!l || index >= l->count()) return LB_ERR;
  Quiet quiet(impl);
  if (index < 0) {
    for (int i = 0; i < l->count(); ++i) l->item(i)->setSelected(select);
  } else {
    l->item(index)->setSelected(select);
  }
  return LB_OKAY;
}

int CListBox::GetSelCount() const {
  auto* l = widgetAs<QListWidget>(m_hWnd);
  return l ? static_cast<int>(l->selectedItems().size()) : LB_ERR;
}

// Fills the array with row numbers in ascending order and stops after maxItems. The result is the
// number written, which can be smaller than GetSelCount.
int CListBox::GetSelItems(int maxItems, LPINT items) const {
  auto* l = widgetAs<QListWidget>(m_hWnd);
  if (!l || !items) return LB_ERR;
  int n = 0;
  for (int i = 0; i < l->count() && n < maxItems; ++i)
    if (l->item(i)->isSelected()) items[n++] = i;
  return n;
}

// ---- CImageList -----------------------------------------------------------------------------

namespace {

// The data behind one image list. It holds the icon handles alone; removing an entry or the list
// destroys no icon, so the icons must outlive their use here.
struct ImageListData {
  int cx = 0, cy = 0;
  std::vector<HICON> icons;
};

// Maps handle numbers to their lists. An HIMAGELIST is a key and not a real address, so it must go
// through imageListOf and never be dereferenced. Being a static inside a function, the map exists
// at first use, even from the initialisation of another global.
std::unordered_map<uintptr_t, std::unique_ptr<ImageListData>>& imageLists() {
  static std::unordered_map<uintptr_t, std::unique_ptr<ImageListData>> m;
  return m;
}

ImageListData* imageListOf(HIMAGELIST h) {
  auto it = imageLists().find(reinterpret_cast<uintptr_t>(h));
  return it == imageLists().end() ? nullptr : it->second.get();
}

}  // namespace

// Makes the picture at the list's height, cy; cx plays no part. A deleted list or an index outside
// it gives a null pixmap, so a control still holding the handle of a destroyed list shows no icon.
QPixmap afxui::detail::imageListPixmap(HIMAGELIST__* list, int index) {
  ImageListData* d = imageListOf(list);
  if (!d || index < 0 || index >= static_cast<int>(d->icons.size())) return QPixmap();
  return iconPixmap(d->icons[static_cast<size_t>(index)], d->cy);
}

CImageList::CImageList() = default;
CImageList::~CImageList() { DeleteImageList(); }

// Fails when this object already has a list, so DeleteImageList must come first. The counter goes
// up before use and numbers aren't given out again: the first handle is 0x20001, and one left over
// from a deleted list finds nothing, not a newer list.
BOOL CImageList::Create(int cx, int cy, UINT, int, int) {
  if (m_hImageList || cx <= 0 || cy <= 0) return FALSE;
  static uintptr_t next = 0x20000;
  auto d = std::make_unique<ImageListData>();
  d->cx = cx;
  d->cy = cy;
  m_hImageList = reinterpret_cast<HIMAGELIST>(++next);
  imageLists().emplace(reinterpret_cast<uintptr_t>(m_hImageList), std::move(d));
  return TRUE;
}

BOOL CImageList::DeleteImageList() {
  if (!m_hImageList) return FALSE;
  imageLists().erase(reinterpret_cast<uintptr_t>(m_hImageList));
  m_hImageList = nullptr;
  return TRUE;
}

int CImageList::Add(HICON icon) {
  ImageListData* d = imageListOf(m_hImageList);
  if (!d || !icon) return -1;
  d->icons.push_back(icon);
  return static_cast<int>(d->icons.size()) - 1;
}

// Index -1 empties the list but keeps it usable. Removing one icon moves the later ones down by
// one, so image numbers stored in list rows then name different icons.
BOOL CImageList::Remove(int index) {
  ImageListData* d = imageListOf(m_hImageList);
  if (!d) return FALSE;
  if (index == -1) {
    d->icons.clear();
    return TRUE;
  }
  if (index < 0 || index >= static_cast<int>(d->icons.size())) return FALSE;
  d->icons.erase(d->icons.begin() + index);
  return TRUE;
}

// Index -1 adds the icon at the end, and the result is then its new index.
int CImageList::Replace(int index, HICON icon) {
  ImageListData* d = imageListOf(m_hImageList);
  if (!d || !icon) return -1;
  if (index == -1) return Add(icon);
  if (index < 0 || index >= static_cast<int>(d->icons.size())) return -1;
  d->icons[static_cast<size_t>(index)] = icon;
  return index;
}

int CImageList::GetImageCount() const {
  ImageListData* d = imageListOf(m_hImageList);
  return d ? static_cast<int>(d->icons.size()) : 0;
}

UINT CImageList::iconIdAt(int index) const {
  ImageListData* d = imageListOf(m_hImageList);
  if (!d || index < 0 || index >= static_cast<int>(d->icons.size())) return 0;
  return afxui::iconResourceId(d->icons[static_cast<size_t>(index)]);
}

// ---- CListCtrl ------------------------------------------------------------------------------

COLORREF CMFCListCtrl::OnGetCellTextColor(int, int) { return CLR_DEFAULT; }
// CLR_DEFAULT means that the cell has no colour of its own. ListRow::data then falls back to what
// Qt has for the cell, so a derived class needs to answer only for the cells it colours.
COLORREF CMFCListCtrl::OnGetCellBkColor(int, int) { return CLR_DEFAULT; }

namespace {

// A list control's row. Rows are kept side by side in blocks of their own: the view's layout of
// a list reads every row, and rows scattered over the heap among their texts made that walk a
// cache miss per row. Freed places are reused by later rows; the blocks stay for the process.
class ListRow : public QTreeWidgetItem {
 public:
  using QTreeWidgetItem::QTreeWidgetItem;
  // The text and background colours of a cell: those its list's cell hooks give, when the
  // list has them and answers a colour of its own.
  QVariant data(int column, int role) const override {
    // Only the two colour roles look for hooks; other roles go straight to the base. A row not yet
    // in a tree, or one whose window object isn't a CMFCListCtrl, takes the base colour too. The
    // hooks run whenever the view asks for a colour, so they should be quick.
    if (role == Qt::BackgroundRole || role == Qt::ForegroundRole)
      if (QTreeWidget* tree = treeWidget())
        if (afxui::detail::WindowImpl* impl = afxui::detail::implOfWidget(tree))
          if (auto* list = impl->widget == tree ? dynamic_cast<CMFCListCtrl*>(impl->permanent) : nullptr) {
            const int row = tree->indexOfTopLevelItem(const_cast<ListRow*>(this));
            const COLORREF c = role == Qt::BackgroundRole ? list->OnGetCellBkColor(row, column)
                                                          : list->OnGetCellTextColor(row, column);
            if (c != CLR_DEFAULT) return QBrush(QColor(GetRValue(c), GetGValue(c), GetBValue(c)));
          }
    return QTreeWidgetItem::data(column, role);
  }
  static void* operator new(size_t size) {
    // A class derived from ListRow with members of its own wouldn't fit a place and takes the
    // ordinary heap. operator delete must make the same test. Its size is that of the real object
    // even when the tree deletes through a QTreeWidgetItem pointer, because that destructor is
    // virtual.
    if (size != sizeof(ListRow)) return ::operator new(size);
    return places().take();
  }
  static void operator delete(void* p, size_t size) {
    if (size != sizeof(ListRow)) return ::operator delete(p);
    places().give(p);
  }

 private:
  // An allocator of fixed-size places: a chain of freed places first, then the unused rest of the
  // newest block. The mutex covers both, so rows may be made and freed on different threads.
  class Places {
   public:
    void* take() {
      std::lock_guard lock(m_mutex);
      if (m_free) {
        Free* f = m_free;
        m_free = f->next;
        return f;
      }
      // The test for no blocks at all is needed because m_used starts at 0, not at kPerBlock. The
      // 257th row living at once opens the second block and takes its place 0.
      if (m_used == kPerBlock || m_blocks.empty()) {
        m_blocks.push_back(std::make_unique<Place[]>(kPerBlock));
        m_used = 0;
      }
      return &m_blocks.back()[m_used++];
    }
    void give(void* p) {
      std::lock_guard lock(m_mutex);
      // The link of the chain is written into the freed place itself, so the free list needs no
      // memory of its own. The row's destructor has already run by now. The place given back last
      // is the first one reused.
      m_free = new (p) Free{m_free};
    }

   private:
    static constexpr size_t kPerBlock = 256;
    struct alignas(alignof(std::max_align_t)) Place {
      std::byte bytes[sizeof(QTreeWidgetItem)];
    };
    struct Free {
      Free* next;
    };
    std::mutex m_mutex;
    std::vector<std::unique_ptr<Place[]>> m_blocks;
    size_t m_used = 0;
    Free* m_free = nullptr;
  };
  // Never destroyed: rows of windows torn down at exit still give their places back.
  static Places& places() {
    static Places* p = new Places;
    return *p;
  }
};
// Place is sized from QTreeWidgetItem because ListRow is still incomplete where Places is defined.
// A data member added to ListRow would run over into the next place, so the build stops here
// instead.
static_assert(sizeof(ListRow) == sizeof(QTreeWidgetItem), "a row's place holds the item alone");

// A list control's record and tree together. Test it before calling item, which uses tree
// unchecked. item returns null for a row outside the list, and the callers rely on that as their
// range check.
struct ListRef {
  WindowImpl* impl = nullptr;
  QTreeWidget* tree = nullptr;
  explicit operator bool() const { return impl && tree; }
  QTreeWidgetItem* item(int i) const {
    return (i >= 0 && i < tree->topLevelItemCount()) ? tree->topLevelItem(i) : nullptr;
  }
};

ListRef listOf(HWND h) {
  ListRef r;
  r.impl = implOf(h);
  if (r.impl) r.tree = qobject_cast<QTreeWidget*>(r.impl->widget.data());
  return r;
}

// Works out selection and focus from Qt at this moment, while kItemStateRole holds what was last
// recorded. Check boxes are not part of it; GetItemState adds them.
UINT liveState(QTreeWidget* tree, QTreeWidgetItem* item) {
  UINT s = 0;
  if (item->isSelected()) s |= LVIS_SELECTED;
  if (tree->currentItem() == item && tree->selectionModel()->currentIndex().isValid()) s |= LVIS_FOCUSED;
  return s;
}

// The pixmap is made now and stays with the row, so a later change inside the image list shows
// only when this runs again, through SetItemImage or SetImageList. A missing list or image number
// clears the icon.
void applyIcon(const ListRef& l, QTreeWidgetItem* item) {
  int image = item->data(0, kItemImageRole).toInt();
  QPixmap p = imageListPixmap(l.impl->imageLists[LVSIL_SMALL], image);
  item->setIcon(0, p.isNull() ? QIcon() : QIcon(p));
}

// The format was stored in the header by InsertColumn, and its low two bits hold the alignment.
// Column 0 is left-aligned whatever its format says.
Qt::Alignment columnAlignment(const ListRef& l, int column) {
  QTreeWidgetItem* header = l.tree->headerItem();
  int fmt = header ? header->data(column, kItemDataRole).toInt() : 0;
  if (column == 0) return Qt::AlignLeft | Qt::AlignVCenter;
  if ((fmt & 0x3) == LVCFMT_RIGHT) return Qt::AlignRight | Qt::AlignVCenter;
  if ((fmt & 0x3) == LVCFMT_CENTER) return Qt::AlignHCenter | Qt::AlignVCenter;
  return Qt::AlignLeft | Qt::AlignVCenter;
}

// wanted is the item that was current before the change, or null when there was none or it was
// deleted. NoUpdate takes the focus away without touching the selection.
void clearStrayCurrent(const ListRef& l, QTreeWidgetItem* wanted) {
  // Qt moves the current item to a neighbour when the current one goes; Win32 does not.
  if (l.tree->currentItem() && l.tree->currentItem() != wanted)
    l.tree->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}

}  // namespace

// Compares each row's live state with its stored one, stores the new state and, if asked, sends
// LVN_ITEMCHANGED for the differences. With notify false it only brings the stored states up to
// date, so that a change made by the program isn't reported later as a user's.
void afxui::detail::syncListStates(WindowImpl* list, bool notify) {
  auto* tree = list ? qobject_cast<QTreeWidget*>(list->widget.data()) : nullptr;
  if (!tree) return;
  struct Change {
    int row;
    UINT oldState, newState;
    LPARAM data;
  };
  // Changes are collected first and sent after the scan, since a handler may insert or delete
  // rows. Losses go out before gains: when the selection moves from row 5 to row 2, the scan meets
  // row 2 first, but the parent hears of row 5 losing it first.
  std::vector<Change> lost, gained;
  for (int i = 0; i < tree->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = tree->topLevelItem(i);
    UINT before = item->data(0, kItemStateRole).toUInt();
    UINT now = liveState(tree, item);
    if (before == now) continue;
    item->setData(0, kItemStateRole, now);
    Change c{i, before, now, static_cast<LPARAM>(item->data(0, kItemDataRole).toULongLong())};
    ((now & ~before) ? gained : lost).push_back(c);
    if ((now & LVIS_SELECTED) && (now & LVIS_FOCUSED)) list->selectionMark = i;
  }
  if (!notify) return;
  HWND h = list->handle;
  lost.insert(lost.end(), gained.begin(), gained.end());
  for (const Change& c : lost) {
    // Looked up again for each message because the previous handler may have destroyed the list;
    // the remaining changes are then dropped. The Change entries hold copies, so deleted rows do
    // no harm either.
    WindowImpl* self = implOf(h);
    if (!self) return;
    NMLISTVIEW nm;
    nm.iItem = c.row;
    nm.uOldState = c.oldState;
    nm.uNewState = c.newState;
    nm.uChanged = LVIF_STATE;
    nm.lParam = c.data;
    notifyParent(self, &nm.hdr, LVN_ITEMCHANGED);
  }
}

int CListCtrl::InsertColumn(int column, const CString& heading, int format, int width, int) {
  ListRef l = listOf(m_hWnd);
  if (!l || column < 0) return -1;
  Quiet quiet(l.impl);
  column = std::min(column, l.impl->columns);
  // A QTreeWidget already has one column before any is inserted, so the first InsertColumn only
  // fills that one in. impl->columns therefore counts the list's columns, 0 at first, and not the
  // tree's.
  if (l.impl->columns > 0) l.tree->model()->insertColumn(column);
  ++l.impl->columns;
  QTreeWidgetItem* header = l.tree->headerItem();
  header->setText(column, toQ(heading));
  header->setData(column, kItemDataRole, format);
  header->setTextAlignment(column, column == 0 ? Qt::AlignLeft | Qt::AlignVCenter : columnAlignment(l, column));
  // A negative width, which the LVCOLUMN overload passes when LVCF_WIDTH is absent, keeps the
  // tree's own width.
  if (width >= 0) l.tree->setColumnWidth(column, width);
  return column;
}

int CListCtrl::InsertColumn(int column, const LVCOLUMN* description) {
  if (!description) return -1;
  CString heading = (description->mask & LVCF_TEXT) && description->pszText ? CString(description->pszText) : CString();
  int fmt = (description->mask & LVCF_FMT) ? description->fmt : LVCFMT_LEFT;
  int width = (description->mask & LVCF_WIDTH) ? description->cx : -1;
  return InsertColumn(column, heading, fmt, width);
}

BOOL CListCtrl::DeleteColumn(int column) {
  ListRef l = listOf(m_hWnd);
  if (!l || column < 0 || column >= l.impl->columns) return FALSE;
  Quiet quiet(l.impl);
  // The last column stays in the tree with its texts blanked, while the count goes to 0. The next
  // InsertColumn then fills it in again, just as on a new list.
  if (l.impl->columns > 1) {
    l.tree->model()->removeColumn(column);
  } else {
    l.tree->headerItem()->setText(0, QString());
    for (int i = 0; i < l.tree->topLevelItemCount(); ++i) l.tree->topLevelItem(i)->setText(0, QString());
  }
  --l.impl->columns;
  return TRUE;
}

int CListCtrl::GetColumnWidth(int column) const {
  ListRef l = listOf(m_hWnd);
  if (!l || column < 0 || column >= l.impl->columns) return 0;
  return l.tree->columnWidth(column);
}

BOOL CListCtrl::SetColumnWidth(int column, int width) {
  ListRef l = listOf(m_hWnd);
  if (!l || column < 0 || column >= l.impl->columns) return FALSE;
  if (width < 0) l.tree->resizeColumnToContents(column);  // LVSCW_AUTOSIZE(_USEHEADER)
  else l.tree->setColumnWidth(column, width);
  return TRUE;
}

int CListCtrl::InsertItem(int item, const CString& text) { return InsertItem(item, text, 0); }

int CListCtrl::InsertItem(int item, const CString& text, int image) {
  LVITEM lv;
  lv.mask = LVIF_TEXT | LVIF_IMAGE;
  lv.iItem = item;
  // LVITEM wants a pointer to writable text, so a copy supplies the buffer. It must live until the
  // other overload has returned, which reads the text at once.
  CString copy = text;
  lv.pszText = copy.GetBuffer();
  lv.iImage = image;
  int r = InsertItem(&lv);
  copy.ReleaseBuffer();
  return r;
}

// Inserts the row described by the fields that the mask names; the others become empty text, image
// 0 and data 0. The position is limited to the end, so inserting at 1000 into 3 rows returns 3.
// Cells beyond the first are filled afterwards with SetItemText.
int CListCtrl::InsertItem(const LVITEM* lv) {
  ListRef l = listOf(m_hWnd);
  if (!l || !lv || lv->iItem < 0 || lv->iSubItem != 0) return -1;
  int index = std::min(lv->iItem, l.tree->topLevelItemCount());
  {
    Quiet quiet(l.impl);
    QTreeWidgetItem* current = l.tree->currentItem();
    auto* item = new ListRow();
    bool checkBoxes = l.impl->listExStyle & LVS_EX_CHECKBOXES;
    // A list's rows never have rows below them; saying so spares the view's layout of every row
    // its look-ups for children and expansion, which made each append cost the list's length.
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren |
                   (checkBoxes ? Qt::ItemIsUserCheckable : Qt::NoItemFlags));
    if (checkBoxes) item->setCheckState(0, Qt::Unchecked);
    if ((lv->mask & LVIF_TEXT) && lv->pszText) item->setText(0, toQ(CString(lv->pszText)));
    item->setData(0, kItemImageRole, (lv->mask & LVIF_IMAGE) ? lv->iImage : 0);
    qulonglong data = (lv->mask & LVIF_PARAM) ? static_cast<qulonglong>(lv->lParam) : 0;
    item->setData(0, kItemDataRole, QVariant::fromValue<qulonglong>(data));
    // The starting point for syncListStates: an unselected row without focus. Any state from Qt or
    // from the caller is then seen as a difference from 0.
    item->setData(0, kItemStateRole, 0u);
    l.tree->insertTopLevelItem(index, item);
    if (l.impl->listRedrawHeld) l.impl->listLayoutPending = true;
    applyIcon(l, item);
    clearStrayCurrent(l, current);
    // The mark follows its row: with the mark on 3, an insertion at 1 moves it to 4.
    if (l.impl->selectionMark >= index) ++l.impl->selectionMark;
    // An insertion moves no selection and (with the stray current cleared) no focus, so only
    // the new row could differ from its stored state; the scan of every row, which made
    // appending to a long list cost the list's length, runs only when it does.
    if (liveState(l.tree, item) != 0) syncListStates(l.impl, false);
  }
  // Done after the Quiet block has closed, because SetItemState reports its changes to the parent,
  // which an insertion by itself doesn't do.
  if ((lv->mask & LVIF_STATE) && lv->stateMask) SetItemState(index, lv->state, lv->stateMask);
  return index;
}

BOOL CListCtrl::DeleteItem(int item) {
  ListRef l = listOf(m_hWnd);
  if (!l) return FALSE;
  QTreeWidgetItem* it = l.item(item);
  if (!it) return FALSE;
  Quiet quiet(l.impl);
  QTreeWidgetItem* current = l.tree->currentItem();
  delete l.tree->takeTopLevelItem(item);
  if (l.impl->listRedrawHeld) l.impl->listLayoutPending = true;
  clearStrayCurrent(l, current == it ? nullptr : current);
  // The mark goes with its row or moves up with it: with the mark on 4, deleting row 4 gives -1
  // and deleting row 2 gives 3.
  if (l.impl->selectionMark == item) l.impl->selectionMark = -1;
  else if (l.impl->selectionMark > item) --l.impl->selectionMark;
  // Runs after the stray focus is cleared, so the stored states match what remains and no later
  // comparison reports the effects of this deletion.
  syncListStates(l.impl, false);
  return TRUE;
}

BOOL CListCtrl::DeleteAllItems() {
  ListRef l = listOf(m_hWnd);
  if (!l) return FALSE;
  Quiet quiet(l.impl);
  l.tree->clear();
  if (l.impl->listRedrawHeld) l.impl->listLayoutPending = true;
  // The stored states vanished with their rows, so the mark is all that is left to reset and no
  // comparison is needed.
  l.impl->selectionMark = -1;
  return TRUE;
}

int CListCtrl::GetItemCount() const {
  ListRef l = listOf(m_hWnd);
  return l ? l.tree->topLevelItemCount() : 0;
}

BOOL CListCtrl::SetItemText(int item, int subItem, const CString& text) {
  ListRef l = listOf(m_hWnd);
  if (!l) return FALSE;
  QTreeWidgetItem* it = l.item(item);
  // Cell 0 can be written even before the first column exists; any other cell needs its column to
  // be there.
  if (!it || subItem < 0 || (subItem > 0 && subItem >= l.impl->columns)) return FALSE;
  Quiet quiet(l.impl);
  it->setText(subItem, toQ(text));
  // Alignment belongs to each cell in Qt, so the column's format is applied whenever a text is
  // set.
  it->setTextAlignment(subItem, columnAlignment(l, subItem));
  return TRUE;
}

CString CListCtrl::GetItemText(int item, int subItem) const {
  ListRef l = listOf(m_hWnd);
  if (!l) return CString();
  QTreeWidgetItem* it = l.item(item);
  if (!it || subItem < 0) return CString();
  return fromQ(it->text(subItem));
}

int CListCtrl::GetItemText(int item, int subItem, LPTSTR buffer, int maxCount) const {
  if (!buffer || maxCount <= 0) return 0;
  CString s = GetItemText(item, subItem);
  // Leaves room for the closing zero: "Hello" into a buffer of 4 stores "Hel" and returns 3.
  int n = std::min(s.GetLength(), maxCount - 1);
  for (int i = 0; i < n; ++i) buffer[i] = s[i];
  buffer[n] = 0;
  return n;
}

BOOL CListCtrl::SetItemData(int item, DWORD_PTR data) {
  ListRef l = listOf(m_hWnd);
  QTreeWidgetItem* it = l ? l.item(item) : nullptr;
  if (!it) return FALSE;
  it->setData(0, kItemDataRole, QVariant::fromValue<qulonglong>(data));
  return TRUE;
}

DWORD_PTR CListCtrl::GetItemData(int item) const {
  ListRef l = listOf(m_hWnd);
  QTreeWidgetItem* it = l ? l.item(item) : nullptr;
  return it ? static_cast<DWORD_PTR>(it->data(0, kItemDataRole).toULongLong()) : 0;
}

BOOL CListCtrl::SetItemImage(int item, int image) {
  ListRef l = listOf(m_hWnd);
  QTreeWidgetItem* it = l ? l.item(item) : nullptr;
  if (!it) return FALSE;
  it->setData(0, kItemImageRole, image);
  applyIcon(l, it);
  return TRUE;
}

int CListCtrl::GetItemImage(int item) const {
  ListRef l = listOf(m_hWnd);
  QTreeWidgetItem* it = l ? l.item(item) : nullptr;
  return it ? it->data(0, kItemImageRole).toInt() : -1;
}

UINT CListCtrl::GetItemState(int item, UINT mask) const {
  ListRef l = listOf(m_hWnd);
  QTreeWidgetItem* it = l ? l.item(item) : nullptr;
  if (!it) return 0;
  UINT s = liveState(l.tree, it);
  // Win32 keeps the check in the state-image number, bits 12 and up: 1 is unchecked and 2 is
  // checked, so a checked row adds 0x2000 and an unchecked one 0x1000.
  if (l.impl->listExStyle & LVS_EX_CHECKBOXES) s |= (it->checkState(0) == Qt::Checked ? 2u : 1u) << 12;
  return s & mask;
}

// Changes the states that mask names, in one row or, for -1, in all of them. On an empty list, -1
// succeeds without doing anything.
BOOL CListCtrl::SetItemState(int item, UINT state, UINT mask) {
  ListRef l = listOf(m_hWnd);
  if (!l) return FALSE;
  int first = item, last = item;
  if (item == -1) {
    first = 0;
    last = l.tree->topLevelItemCount() - 1;
  } else if (!l.item(item)) {
    return FALSE;
  }
  {
    Quiet quiet(l.impl);
    bool single = l.tree->selectionMode() == QAbstractItemView::SingleSelection;
    for (int i = first; i <= last; ++i) {
      QTreeWidgetItem* it = l.item(i);
      if (mask & LVIS_SELECTED) {
        bool select = state & LVIS_SELECTED;
        // The other selected rows are cleared here, so a single-selection list never holds two
        // through this path.
        if (select && single) {
          for (QTreeWidgetItem* other : l.tree->selectedItems())
            if (other != it) other->setSelected(false);
        }
        it->setSelected(select);
      }
      if (mask & LVIS_FOCUSED) {
        // NoUpdate moves the focus without selecting the row, as the two states are independent in
        // Win32.
        QModelIndex index = l.tree->model()->index(i, 0);
        if (state & LVIS_FOCUSED) l.tree->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        else if (l.tree->currentItem() == it)
          l.tree->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
      }
      if ((mask & LVIS_STATEIMAGEMASK) && (l.impl->listExStyle & LVS_EX_CHECKBOXES))
        it->setCheckState(0, ((state & LVIS_STATEIMAGEMASK) >> 12) == 2 ? Qt::Checked : Qt::Unchecked);
    }
  }
  // The guard has ended with the block above, so the changes are now compared and reported; Win32
  // sends LVN_ITEMCHANGED for state changes made by the program too.
  syncListStates(l.impl, true);
  return TRUE;
}

// Looks at the rows after start, so -1 begins at the top. A row must have all the states asked
// for; with neither selected nor focused requested, the very next row matches. Other flags have no
// effect.
int CListCtrl::GetNextItem(int start, int flags) const {
  ListRef l = listOf(m_hWnd);
  if (!l) return -1;
  UINT want = 0;
  if (flags & LVNI_SELECTED) want |= LVIS_SELECTED;
  if (flags & LVNI_FOCUSED) want |= LVIS_FOCUSED;
  for (int i = std::max(start + 1, 0); i < l.tree->topLevelItemCount(); ++i)
    if ((liveState(l.tree, l.tree->topLevelItem(i)) & want) == want) return i;
  return -1;
}

// A POSITION here is the row number plus one, so that row 0 differs from the null that ends the
// walk.
POSITION CListCtrl::GetFirstSelectedItemPosition() const {
  int i = GetNextItem(-1, LVNI_SELECTED);
  return i < 0 ? nullptr : reinterpret_cast<POSITION>(static_cast<uintptr_t>(i + 1));
}

// Returns the row in pos and finds the following one right away. With rows 0 and 3 selected, pos
// goes 1, 4, null and the results are 0 and 3. Deselecting the returned row is fine during the
// walk, but inserting or deleting rows shifts the number held in pos.
int CListCtrl::GetNextSelectedItem(POSITION& pos) const {
  if (!pos) return -1;
  int i = static_cast<int>(reinterpret_cast<uintptr_t>(pos)) - 1;
  int next = GetNextItem(i, LVNI_SELECTED);
  pos = next < 0 ? nullptr : reinterpret_cast<POSITION>(static_cast<uintptr_t>(next + 1));
  return i;
}

UINT CListCtrl::GetSelectedCount() const {
  ListRef l = listOf(m_hWnd);
  return l ? static_cast<UINT>(l.tree->selectedItems().size()) : 0;
}

int CListCtrl::GetSelectionMark() const {
  ListRef l = listOf(m_hWnd);
  return l ? l.impl->selectionMark : -1;
}

int CListCtrl::SetSelectionMark(int item) {
  ListRef l = listOf(m_hWnd);
  if (!l) return -1;
  int old = l.impl->selectionMark;
  l.impl->selectionMark = item;
  return old;
}

BOOL CListCtrl::EnsureVisible(int item, BOOL) {
  ListRef l = listOf(m_hWnd);
  QTreeWidgetItem* it = l ? l.item(item) : nullptr;
  if (!it) return FALSE;
  l.tree->scrollToItem(it);
  return TRUE;
}

namespace {

// Answers whether this call stopped the repaints. SetRedraw keeps the answer and releases only
// what it stopped itself, so a widget that was already held stays held.
bool holdRepaints(QWidget* w) {
  if (!w || w->testAttribute(Qt::WA_UpdatesDisabled)) return false;
  w->setAttribute(Qt::WA_UpdatesDisabled, true);
  return true;
}

}  // namespace

// Calls don't nest: a second FALSE is ignored and a single TRUE ends the hold. Ending it repaints
// nothing by itself; callers follow it with RedrawItems for the rows they changed.
void CListCtrl::SetRedraw(BOOL redraw) {
  ListRef l = listOf(m_hWnd);
  if (!l) return;
  WindowImpl& w = *l.impl;
  if (!redraw) {
    if (w.listRedrawHeld) return;
    w.listRedrawHeld = true;
    // Set directly rather than through setUpdatesEnabled, whose re-enabling repaints the whole
    // widget: a list that appends a few rows many times a second repaints only those.
    w.listViewportHeld = holdRepaints(l.tree->viewport());
    w.listHeaderHeld = holdRepaints(l.tree->header()->viewport());
    w.listLayoutPending = false;
    w.listScrolledWhileHeld = false;
    w.listHeldScroll[0] = l.tree->verticalScrollBar()->value();
    w.listHeldScroll[1] = l.tree->horizontalScrollBar()->value();
    return;
  }
  if (!w.listRedrawHeld) return;
  w.listRedrawHeld = false;
  // Rows that came or went are laid out now, while nothing repaints (else on the view's timer).
  if (w.listLayoutPending) l.tree->doItemsLayout();
  w.listLayoutPending = false;
  if (w.listHeaderHeld) l.tree->header()->viewport()->setAttribute(Qt::WA_UpdatesDisabled, false);
  if (w.listViewportHeld) l.tree->viewport()->setAttribute(Qt::WA_UpdatesDisabled, false);
  // Compared only after the layout above, which can change the scroll position by itself. The
  // result tells RedrawItems that a band of rows won't do.
  w.listScrolledWhileHeld = l.tree->verticalScrollBar()->value() != w.listHeldScroll[0] ||
                            l.tree->horizontalScrollBar()->value() != w.listHeldScroll[1];
}

// Repaints the band from row first to row last, cut to the visible area.
BOOL CListCtrl::RedrawItems(int first, int last) {
  ListRef l = listOf(m_hWnd);
  if (!l || first < 0 || last < first) return FALSE;
  QWidget* viewport = l.tree->viewport();
  if (l.impl->listScrolledWhileHeld) {
    l.impl->listScrolledWhileHeld = false;
    viewport->update();  // the rows moved
    return TRUE;
  }
  const QRect area = viewport->rect();
  int top = area.top(), bottom = area.bottom();
  // The band starts right below the row before first and, when last is the final row, runs to the
  // bottom so that space left by removed rows is cleared too. With rows 20 pixels high, an
  // unscrolled viewport of 200 and 6 rows, rows 2 to 3 give 40 to 79, and rows 2 to 5 give 40 to
  // 199.
  if (QTreeWidgetItem* above = l.item(first - 1)) top = l.tree->visualItemRect(above).bottom() + 1;
  if (last < l.tree->topLevelItemCount() - 1)
    if (QTreeWidgetItem* end = l.item(last)) bottom = l.tree->visualItemRect(end).bottom();
  const QRect band = QRect(QPoint(area.left(), top), QPoint(area.right(), bottom)).intersected(area);
  if (!band.isEmpty()) viewport->update(band);
  return TRUE;
}

BOOL CListCtrl::GetCheck(int item) const {
  ListRef l = listOf(m_hWnd);
  QTreeWidgetItem* it = l ? l.item(item) : nullptr;
  return it && it->checkState(0) == Qt::Checked;
}

// Goes through the state-image bits, 0x2000 for checked and 0x1000 for not, which SetItemState
// applies only while LVS_EX_CHECKBOXES is on. An item of -1 sets all the rows.
BOOL CListCtrl::SetCheck(int item, BOOL check) {
  return SetItemState(item, (check ? 2u : 1u) << 12, LVIS_STATEIMAGEMASK);
}

// Replaces the whole extended style. Rows are touched only when the check-box bit really changes,
// so setting the same style again keeps their checks.
DWORD CListCtrl::SetExtendedStyle(DWORD exStyle) {
  ListRef l = listOf(m_hWnd);
  if (!l) return 0;
  DWORD old = l.impl->listExStyle;
  l.impl->listExStyle = exStyle;
  if ((old ^ exStyle) & LVS_EX_CHECKBOXES) {
    Quiet quiet(l.impl);
    for (int i = 0; i < l.tree->topLevelItemCount(); ++i) {
      QTreeWidgetItem* it = l.tree->topLevelItem(i);
      if (exStyle & LVS_EX_CHECKBOXES) {
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(0, Qt::Unchecked);
      } else {
        it->setFlags(it->flags() & ~Qt::ItemIsUserCheckable);
        // Clearing the flag alone would leave the box drawn: Qt shows one as long as the item has
        // check-state data.
        it->setData(0, Qt::CheckStateRole, QVariant());
      }
    }
  }
  return old;
}

DWORD CListCtrl::GetExtendedStyle() const {
  ListRef l = listOf(m_hWnd);
  return l ? l.impl->listExStyle : 0;
}

// The pointer is remembered even without a window, but the handle reaches the rows only through
// the WindowImpl and is read here once. The image list must therefore have been created before
// this call, and it has to be set again if it is recreated. The control doesn't own it.
CImageList* CListCtrl::SetImageList(CImageList* imageList, int imageListType) {
  if (imageListType < 0 || imageListType > 2) return nullptr;
  CImageList* previous = m_imageLists[imageListType];
  m_imageLists[imageListType] = imageList;
  ListRef l = listOf(m_hWnd);
  if (!l) return previous;
  l.impl->imageLists[imageListType] = imageList ? imageList->m_hImageList : nullptr;
  if (imageListType == LVSIL_SMALL) {
    Quiet quiet(l.impl);
    for (int i = 0; i < l.tree->topLevelItemCount(); ++i) applyIcon(l, l.tree->topLevelItem(i));
  }
  return previous;
}

CImageList* CListCtrl::GetImageList(int imageListType) const {
  return imageListType >= 0 && imageListType <= 2 ? m_imageLists[imageListType] : nullptr;
}

// ---- CSliderCtrl and CProgressCtrl ----------------------------------------------------------

void CSliderCtrl::SetRange(int minimum, int maximum, BOOL) {
  WindowImpl* impl = implOf(m_hWnd);
  if (auto* s = widgetAs<QSlider>(m_hWnd)) {
    Quiet quiet(impl);
    s->setRange(minimum, maximum);
  }
}

// Keeps the other end of the range. QSlider won't take a maximum below the minimum: raising the
// minimum to 20 on a range of 0 to 10 makes it 20 to 20.
void CSliderCtrl::SetRangeMin(int minimum, BOOL redraw) { SetRange(minimum, GetRangeMax(), redraw); }
void CSliderCtrl::SetRangeMax(int maximum, BOOL redraw) { SetRange(GetRangeMin(), maximum, redraw); }

int CSliderCtrl::GetRangeMin() const {
  auto* s = widgetAs<QSlider>(m_hWnd);
  return s ? s->minimum() : 0;
}

int CSliderCtrl::GetRangeMax() const {
  auto* s = widgetAs<QSlider>(m_hWnd);
  return s ? s->maximum() : 0;
}

void CSliderCtrl::SetPos(int pos) {
  WindowImpl* impl = implOf(m_hWnd);
  if (auto* s = widgetAs<QSlider>(m_hWnd)) {
    Quiet quiet(impl);
    s->setValue(pos);
  }
}

int CSliderCtrl::GetPos() const {
  auto* s = widgetAs<QSlider>(m_hWnd);
  return s ? s->value() : 0;
}

int CSliderCtrl::SetPageSize(int size) {
  auto* s = widgetAs<QSlider>(m_hWnd);
  if (!s) return 0;
  int old = s->pageStep();
  s->setPageStep(size);
  return old;
}

int CSliderCtrl::SetLineSize(int size) {
  auto* s = widgetAs<QSlider>(m_hWnd);
  if (!s) return 0;
  int old = s->singleStep();
  s->setSingleStep(size);
  return old;
}

void CProgressCtrl::SetRange32(int lower, int upper) {
  if (auto* p = widgetAs<QProgressBar>(m_hWnd)) p->setRange(lower, upper);
}

void CProgressCtrl::GetRange(int& lower, int& upper) const {
  auto* p = widgetAs<QProgressBar>(m_hWnd);
  lower = p ? p->minimum() : 0;
  upper = p ? p->maximum() : 0;
}

int CProgressCtrl::SetPos(int pos) {
  auto* p = widgetAs<QProgressBar>(m_hWnd);
  if (!p) return 0;
  // Until it has been given a value, a QProgressBar reports one below its minimum; the max turns
  // that into the start of the range.
  int old = std::max(p->value(), p->minimum());
  // setValue ignores a value outside the range, so without the clamp a position past the end would
  // leave the bar where it was.
  p->setValue(std::clamp(pos, p->minimum(), p->maximum()));
  return old;
}

int CProgressCtrl::GetPos() const {
  auto* p = widgetAs<QProgressBar>(m_hWnd);
  return p ? std::max(p->value(), p->minimum()) : 0;
}

// Stops at the ends because SetPos clamps, unlike StepIt: from 95 in 0 to 100, an offset of 10
// gives 100.
int CProgressCtrl::OffsetPos(int delta) { return SetPos(GetPos() + delta); }

// The step lives in this object and not in the widget, so it can be set before the window exists.
int CProgressCtrl::SetStep(int step) {
  int old = m_step;
  m_step = step;
  return old;
}

int CProgressCtrl::StepIt() {
  // Win32 wraps to the start when the step passes the end.
  auto* p = widgetAs<QProgressBar>(m_hWnd);
  if (!p) return 0;
  int old = GetPos();
  int next = old + m_step;
  // The excess past the end counts from the start: in 0 to 100, position 95 with a step of 10
  // gives 105 and so ends at 5.
  if (next > p->maximum()) next = p->minimum() + (next - p->maximum());
  SetPos(next);
  return old;
}

// ---- CSpinButtonCtrl ------------------------------------------------------------------------

void CSpinButtonCtrl::SetRange32(int lower, int upper) {
  WindowImpl* impl = implOf(m_hWnd);
  if (!impl) return;
  impl->spinLower = lower;
  impl->spinUpper = upper;
  // Win32 allows a lower end above the upper one, which reverses the arrows, while std::clamp
  // needs its bounds in order. The stored ends keep the caller's order for GetRange32.
  impl->spinPos = std::clamp(impl->spinPos, std::min(lower, upper), std::max(lower, upper));
}

void CSpinButtonCtrl::GetRange32(int& lower, int& upper) const {
  WindowImpl* impl = implOf(m_hWnd);
  lower = impl ? impl->spinLower : 0;
  upper = impl ? impl->spinUpper : 0;
}

// The position is clamped into the range in either order, so 120 in a range of 100 to 0 becomes
// 100. The result is the position before the call.
int CSpinButtonCtrl::SetPos(int pos) {
  WindowImpl* impl = implOf(m_hWnd);
  if (!impl) return 0;
  const int previous = impl->spinPos;
  impl->spinPos = std::clamp(pos, std::min(impl->spinLower, impl->spinUpper), std::max(impl->spinLower, impl->spinUpper));
  return previous;
}

int CSpinButtonCtrl::GetPos() const {
  WindowImpl* impl = implOf(m_hWnd);
  return impl ? impl->spinPos : 0;
}
