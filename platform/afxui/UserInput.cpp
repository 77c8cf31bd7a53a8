// Simulated user input on a window's controls, with the notifications real input sends.
#include "afxui/UserInput.h"

#include "afxui/Controls.h"
#include "afxui/detail/WindowImpl.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBrush>
#include <QColor>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTreeWidget>

using namespace afxui::detail;
using afxui::Control;

namespace afxui::input {
namespace {

// Searches the window's direct children in their stored order, so with duplicate ids the first one
// wins. It gives null when the window has no live implementation. The pointer is good only until a
// handler destroys the control, which is why callers keep the HWND and call implOf again after
// sending a notification.
WindowImpl* controlOf(CWnd& window, int id) {
  WindowImpl* w = implOf(window.m_hWnd);
  if (!w) return nullptr;
  for (WindowImpl* c : w->children)
    if (c->id == id) return c;
  return nullptr;
}

// QWidget::isEnabled is also false when an ancestor is disabled, so a control inside a disabled
// dialog refuses input as well. Null is accepted, so controlOf's result can be passed straight in.
bool usable(WindowImpl* c) { return c && c->widget && c->widget->isEnabled(); }

bool isButton(Control k) {
  return k == Control::PushButton || k == Control::DefPushButton || k == Control::CheckBox || k == Control::RadioButton;
}

// The kind test comes before the static_cast, which has no check of its own. click() runs the
// handlers before it returns and they may close the window, so c is not touched afterwards; true
// means that the click was made, whatever the handlers did.
bool clickWidget(WindowImpl* c) {
  if (!usable(c) || !isButton(c->kind)) return false;
  // Records the focus directly, without focus notifications; pressEnter and focusedId read this
  // field rather than Qt's focus.
  if (c->parent) c->parent->focusId = c->id;
  static_cast<QAbstractButton*>(c->widget.data())->click();
  return true;
}

}  // namespace

// After the address control, which is told by its kind, the branch is chosen by the widget's real
// class: single-line edit, multi-line edit, then combo box. A widget of another class, a read-only
// edit or a combo box without an edit field gives false.
bool typeText(CWnd& window, int id, const CString& text) {
  WindowImpl* c = controlOf(window, id);
  if (!usable(c)) return false;
  if (c->parent) c->parent->focusId = c->id;
  QWidget* w = c->widget;
  if (c->kind == Control::IPAddress) {
    setAddressText(c, text);  // the dotted text typed across the four fields
    return true;
  }
  if (auto* e = qobject_cast<QLineEdit*>(w)) {
    if (e->isReadOnly()) return false;
    e->setText(toQ(text));
    return true;
  }
  if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
    if (p->isReadOnly()) return false;
    // The window text separates lines with CR LF while Qt uses a bare LF: "a\r\nb" reaches the
    // widget as "a\nb".
    p->setPlainText(toQ(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    return true;
  }
  if (auto* combo = qobject_cast<QComboBox*>(w)) {
    if (!combo->isEditable()) return false;
    // The handle is taken before the text changes, and CBN_EDITCHANGE is sent by hand once the
    // Quiet scope has closed, so the handler runs outside it.
    HWND h = c->handle;
    {
      Quiet quiet(c);
      combo->lineEdit()->setText(toQ(text));
    }
    notifyCommand(implOf(h), CBN_EDITCHANGE);
    return true;
  }
  return false;
}

bool click(CWnd& window, int id) { return clickWidget(controlOf(window, id)); }

// Clicks until the state matches, so the handlers run for each step on the way. Three tries cover
// a box that cycles through three states, where two clicks reach the farthest one; a state that
// clicking cannot reach ends in false. When the state already matches, nothing is clicked and no
// notification is sent.
bool setCheck(CWnd& window, int id, int state) {
  WindowImpl* c = controlOf(window, id);
  if (!usable(c) || (c->kind != Control::CheckBox && c->kind != Control::RadioButton)) return false;
  for (int tries = 0; tries < 3; ++tries) {
    if (checkState(window, id) == state) return true;
    // The control is looked up again for each click because the previous click's handler may have
    // destroyed it.
    if (!clickWidget(controlOf(window, id))) return false;
  }
  return checkState(window, id) == state;
}

// Indexes run from 0 to count - 1, and anything else is refused without a notification. Choosing
// the entry that is already current still notifies.
bool chooseItem(CWnd& window, int id, int index) {
  WindowImpl* c = controlOf(window, id);
  if (!usable(c)) return false;
  if (c->parent) c->parent->focusId = c->id;
  HWND h = c->handle;
  if (c->kind == Control::DropDown || c->kind == Control::DropDownList) {
    auto* combo = static_cast<CComboBox*>(wrapperOf(c));
    if (index < 0 || index >= combo->GetCount()) return false;
    // Setting the selection from code sends no CBN_SELCHANGE in the Windows API, so the
    // notification a user's choice would cause follows separately.
    combo->SetCurSel(index);
    notifyCommand(implOf(h), CBN_SELCHANGE);
    return true;
  }
  if (c->kind == Control::ListBox) {
    auto* list = static_cast<QListWidget*>(c->widget.data());
    if (index < 0 || index >= list->count()) return false;
    {
      Quiet quiet(c);
      // ClearAndSelect drops the other selected entries, also in a list box that allows several.
      list->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    }
    notifyCommand(implOf(h), LBN_SELCHANGE);
    return true;
  }
  return false;
}

// With duplicate texts the first entry is chosen. When no entry matches, i stays -1 and the result
// is false without touching the control.
bool chooseItem(CWnd& window, int id, const CString& text) {
  int i = -1;
  std::vector<CString> all = items(window, id);
  for (size_t k = 0; k < all.size(); ++k)
    if (all[k] == text) {
      i = static_cast<int>(k);
      break;
    }
  return i >= 0 && chooseItem(window, id, i);
}

// Changes the selection inside the Quiet scope, lets syncListStates bring the control's item
// states up to date, then sends NM_CLICK. The order matters: a click handler that asks for the
// selected row must already find the new one.
bool clickRow(CWnd& window, int id, int row) {
  WindowImpl* c = controlOf(window, id);
  if (!usable(c) || c->kind != Control::ListView) return false;
  auto* tree = static_cast<QTreeWidget*>(c->widget.data());
  if (row < 0 || row >= tree->topLevelItemCount()) return false;
  if (c->parent) c->parent->focusId = c->id;
  HWND h = c->handle;
  {
    Quiet quiet(c);
    // The Rows flag extends the selection from the cell in column 0 to the whole row.
    tree->selectionModel()->setCurrentIndex(tree->model()->index(row, 0),
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  }
  syncListStates(c, true);
  // Handlers may have destroyed the control by now. The click itself has happened, so a vanished
  // control still counts as success.
  c = implOf(h);
  if (!c) return true;
  NMITEMACTIVATE nm;
  nm.iItem = row;
  notifyParent(c, &nm.hdr, NM_CLICK);
  return true;
}

// A list box is handled here; any other id goes through clickRow, which makes the remaining checks
// and refuses whatever is not a list control.
bool doubleClickRow(CWnd& window, int id, int row) {
  if (WindowImpl* box = controlOf(window, id); box && box->kind == Control::ListBox) {
    if (!usable(box)) return false;
    auto* list = static_cast<QListWidget*>(box->widget.data());
    if (row < 0 || row >= list->count()) return false;
    if (box->parent) box->parent->focusId = box->id;
    const HWND h = box->handle;
    {
      Quiet quiet(box);
      list->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    }
    // The selection change is reported before the double click. The handle is resolved anew for
    // the second notification because the first one's handler may destroy the list box.
    notifyCommand(implOf(h), LBN_SELCHANGE);
    notifyCommand(implOf(h), LBN_DBLCLK);
    return true;
  }
  // The full click comes first, so the double-click handler finds the row selected.
  if (!clickRow(window, id, row)) return false;
  WindowImpl* c = controlOf(window, id);
  if (!c) return true;
  NMITEMACTIVATE nm;
  nm.iItem = row;
  notifyParent(c, &nm.hdr, NM_DBLCLK);
  return true;
}

// An empty vector clears the selection and still notifies. A list box without multiple selection
// accepts at most one row.
bool selectRows(CWnd& window, int id, const std::vector<int>& rows) {
  WindowImpl* c = controlOf(window, id);
  if (!usable(c) || c->kind != Control::ListBox) return false;
  auto* list = static_cast<QListWidget*>(c->widget.data());
  if (list->selectionMode() != QAbstractItemView::ExtendedSelection &&
      list->selectionMode() != QAbstractItemView::MultiSelection && rows.size() > 1)
    return false;
  // All rows are checked before anything changes, so one bad index leaves the old selection as it
  // was.
  for (int r : rows)
    if (r < 0 || r >= list->count()) return false;
  if (c->parent) c->parent->focusId = c->id;
  const HWND h = c->handle;
  {
    Quiet quiet(c);
    list->clearSelection();
    for (int r : rows) list->item(r)->setSelected(true);
    // The caret goes to the last row as given, not to the highest: {4, 1} puts it on 1. The Select
    // flag adds to the selection, so the rows chosen just above stay selected.
    if (!rows.empty()) list->setCurrentRow(rows.back(), QItemSelectionModel::Select);
  }
  notifyCommand(implOf(h), LBN_SELCHANGE);
  return true;
}

// The arrows are child buttons found by their object names, "up" and "down"; renaming them where
// the control is built would make this return false.
bool spin(CWnd& window, int id, bool up) {
  WindowImpl* c = controlOf(window, id);
  if (!usable(c) || c->kind != Control::Spin) return false;
  auto* arrow = c->widget->findChild<QAbstractButton*>(up ? QStringLiteral("up") : QStringLiteral("down"));
  if (!arrow) return false;
  arrow->click();
  return true;
}

// Asks for the real focus first and sends the notifications by hand only if the widget had no Qt
// focus before and has none afterwards. When Qt does move the focus, its own events do that work
// and a second set would be wrong.
bool focus(CWnd& window, int id) {
  WindowImpl* d = implOf(window.m_hWnd);
  WindowImpl* c = controlOf(window, id);
  if (!d || !usable(c) || c->widget->focusPolicy() == Qt::NoFocus) return false;
  const HWND h = c->handle;
  // The previous control is read before SetFocus, which may change focusId. It stays null when the
  // same control is focused again, so no kill-focus notification is made up for it.
  WindowImpl* before = d->focusId && d->focusId != id ? controlOf(window, d->focusId) : nullptr;
  const bool had = c->widget->hasFocus();
  wrapperOf(c)->SetFocus();
  c = implOf(h);
  // An offscreen window that is not active gets no focus events: tell the controls here.
  if (c && c->widget && !c->widget->hasFocus() && !had) {
    if (before) notifyFocus(before, false);
    notifyFocus(implOf(h), true);
  }
  return true;
}

// Uses the recorded focusId, so it works in a window that is not active. The first button that
// qualifies decides the result: a disabled focused button gives false and the default button is
// not tried. A hidden default button is passed over, and without any other one IDOK is sent with
// no control handle.
bool pressEnter(CWnd& dialog) {
  WindowImpl* d = implOf(dialog.m_hWnd);
  if (!d || !d->widget || !d->widget->isEnabled()) return false;
  for (WindowImpl* c : d->children)
    if (c->id == d->focusId && (c->kind == Control::PushButton || c->kind == Control::DefPushButton)) return clickWidget(c);
  for (WindowImpl* c : d->children)
    if (c->kind == Control::DefPushButton && c->widget && !c->widget->isHidden()) return clickWidget(c);
  deliver(d->handle, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  return true;
}

// The command goes to the dialog directly, without clicking the button. A dialog without a Cancel
// button still gets IDCANCEL, with a null handle, while a disabled Cancel button blocks the key.
bool pressEscape(CWnd& dialog) {
  WindowImpl* d = implOf(dialog.m_hWnd);
  if (!d || !d->widget || !d->widget->isEnabled()) return false;
  WindowImpl* cancel = controlOf(dialog, IDCANCEL);
  if (cancel && !usable(cancel)) return false;
  deliver(d->handle, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel ? cancel->handle : nullptr));
  return true;
}

bool closeBox(CWnd& dialog) {
  WindowImpl* d = implOf(dialog.m_hWnd);
  if (!d || !d->topLevel) return false;
  deliver(d->handle, WM_CLOSE, 0, 0);
  return true;
}

namespace {

// The text a key types, as the X11 keyboard gives it to Qt; nothing with Alt (a menu key).
QString keyText(UINT vk, unsigned modifiers) {
  if (modifiers & kAlt) return QString();
  if (vk >= 'A' && vk <= 'Z') {
    // Control with a letter types the matching control character: 'C' is 67, and 67 - 65 + 1 gives
    // 3.
    if (modifiers & kControl) return QString(QChar(static_cast<char16_t>(vk - 'A' + 1)));
    // Virtual-key codes of letters are the capitals, so 'A' stays "A" with Shift and becomes "a"
    // without it.
    return QString(QChar(static_cast<char16_t>((modifiers & kShift) ? vk : vk - 'A' + 'a')));
  }
  if ((vk >= '0' && vk <= '9') || vk == VK_SPACE) return QString(QChar(static_cast<char16_t>(vk)));
  switch (vk) {
    case VK_RETURN: return QStringLiteral("\r");
    case VK_TAB: return QStringLiteral("\t");
    case VK_BACK: return QStringLiteral("\b");
    case VK_ESCAPE: return QStringLiteral("\x1b");
    default: return QString();
  }
}

}  // namespace

// Settles the focus, finds the widget that receives the keys, then sends the modifier presses, the
// key's press and release, and the modifier releases in reverse order. The events go straight to
// the widget, so the window need not be active.
bool pressKey(CWnd& window, int id, UINT virtualKey, unsigned modifiers) {
  WindowImpl* d = implOf(window.m_hWnd);
  if (!d || !d->widget || !d->widget->isEnabled()) return false;
  const bool keypad = virtualKey >= VK_NUMPAD0 && virtualKey <= VK_NUMPAD9;
  // Keypad digits are mapped by their distance from VK_NUMPAD0: VK_NUMPAD7 becomes Qt::Key_7. The
  // KeypadModifier set further down tells them from the main row.
  int key = keypad ? Qt::Key_0 + static_cast<int>(virtualKey - VK_NUMPAD0) : qtKeyOfVirtualKey(virtualKey);
  if (!key) return false;
  // Qt reports Shift+Tab as a key of its own, Key_Backtab.
  if (key == Qt::Key_Tab && (modifiers & kShift)) key = Qt::Key_Backtab;
  QWidget* top = d->widget->window();
  if (id != 0) {
    WindowImpl* c = controlOf(window, id);
    if (!usable(c) || c->widget->focusPolicy() == Qt::NoFocus) return false;
    wrapperOf(c)->SetFocus();
  } else if (QWidget* f = top->focusWidget()) {
    // With id 0 the key is meant for the window itself, so the child holding the focus gives it
    // up; otherwise that child would be chosen as the target below.
    f->clearFocus();
    d->focusId = 0;
  }
  // A handler may destroy the target in the middle of the sequence. The QPointer then turns null
  // and the remaining events are dropped.
  QPointer<QWidget> target = top->focusWidget() ? top->focusWidget() : top;
  auto send = [&target](QEvent::Type type, int k, Qt::KeyboardModifiers m, const QString& text) {
    if (!target) return;
    QKeyEvent e(type, k, m, text);
    QApplication::sendEvent(target, &e);
  };
  // The modifier keys go down before the key and up after it, as the user presses them, so the
  // application's idea of the modifier state is right again afterwards.
  const struct {
    unsigned flag;
    int key;
    Qt::KeyboardModifier modifier;
  } held[] = {{kShift, Qt::Key_Shift, Qt::ShiftModifier},
              {kControl, Qt::Key_Control, Qt::ControlModifier},
              {kAlt, Qt::Key_Alt, Qt::AltModifier}};
  // A modifier key's own event carries the state before it (QKeyEvent gives the state after).
  Qt::KeyboardModifiers mods;
  // With Shift and Control held, Shift goes down with no modifiers set, Control goes down with
  // Shift set, and the key itself carries both.
  for (const auto& h : held) {
    if (!(modifiers & h.flag)) continue;
    send(QEvent::KeyPress, h.key, mods, QString());
    mods |= h.modifier;
  }
  // keyText does not know the keypad codes, so their digit is made here: VK_NUMPAD5 types "5".
  const QString text = keypad ? QString(QChar(static_cast<char16_t>('0' + (virtualKey - VK_NUMPAD0))))
                              : keyText(virtualKey, modifiers);
  const Qt::KeyboardModifiers keyMods = keypad ? mods | Qt::KeypadModifier : mods;
  send(QEvent::KeyPress, key, keyMods, text);
  send(QEvent::KeyRelease, key, keyMods, text);
  // Released in the opposite order to the presses. The flag is cleared after the event is sent, so
  // a release still carries its own modifier.
  for (int i = 2; i >= 0; --i) {
    if (!(modifiers & held[i].flag)) continue;
    send(QEvent::KeyRelease, held[i].key, mods, QString());
    mods &= ~Qt::KeyboardModifiers(held[i].modifier);
  }
  return true;
}

bool resize(CWnd& window, int clientWidth, int clientHeight) {
  WindowImpl* d = implOf(window.m_hWnd);
  if (!d || !d->widget || !d->topLevel) return false;
  // The window is the client area and the menu bar above it.
  const int bar = d->client ? d->client->y() : 0;
  d->widget->resize(std::max(0, clientWidth), std::max(0, clientHeight) + bar);
  // Qt holds back the resize event of a widget that is not shown yet, so the size message is asked
  // for here. The implementation is looked up again because handlers may have run during the
  // resize.
  sendSizeIfChanged(implOf(window.m_hWnd));
  return true;
}

bool exists(CWnd& window, int id) { return controlOf(window, id) != nullptr; }

// A missing control reads as empty text, the same as a control without text; exists tells the two
// apart.
CString text(CWnd& window, int id) {
  CString s;
  if (WindowImpl* c = controlOf(window, id)) wrapperOf(c)->GetWindowText(s);
  return s;
}

bool isEnabled(CWnd& window, int id) {
  WindowImpl* c = controlOf(window, id);
  // WA_ForceDisabled is set when the widget itself was disabled. A control in a disabled dialog
  // therefore still reads as enabled here, although usable refuses to act on it.
  return c && c->widget && !c->widget->testAttribute(Qt::WA_ForceDisabled);
}

bool isShown(CWnd& window, int id) {
  WindowImpl* c = controlOf(window, id);
  return c && c->widget && !c->widget->isHidden();
}

int checkState(CWnd& window, int id) {
  WindowImpl* c = controlOf(window, id);
  return c ? static_cast<CButton*>(wrapperOf(c))->GetCheck() : BST_UNCHECKED;
}

int selectedIndex(CWnd& window, int id) {
  WindowImpl* c = controlOf(window, id);
  if (!c) return -1;
  switch (c->kind) {
    case Control::DropDown:
    case Control::DropDownList: return static_cast<CComboBox*>(wrapperOf(c))->GetCurSel();
    case Control::ListBox: return static_cast<CListBox*>(wrapperOf(c))->GetCurSel();
    // The search starts before row 0, so with several rows selected this gives the topmost one.
    case Control::ListView: return static_cast<CListCtrl*>(wrapperOf(c))->GetNextItem(-1, LVNI_SELECTED);
    default: return -1;
  }
}

// The positions match the indexes that chooseItem takes, which its text overload relies on.
// Controls other than combo and list boxes give an empty list.
std::vector<CString> items(CWnd& window, int id) {
  std::vector<CString> out;
  WindowImpl* c = controlOf(window, id);
  if (!c || !c->widget) return out;
  if (auto* combo = qobject_cast<QComboBox*>(c->widget.data())) {
    for (int i = 0; i < combo->count(); ++i) out.push_back(fromQ(combo->itemText(i)));
  } else if (auto* list = qobject_cast<QListWidget*>(c->widget.data())) {
    for (int i = 0; i < list->count(); ++i) out.push_back(fromQ(list->item(i)->text()));
  }
  return out;
}

std::vector<CString> columnHeadings(CWnd& window, int id) {
  std::vector<CString> out;
  WindowImpl* c = controlOf(window, id);
  auto* tree = c ? qobject_cast<QTreeWidget*>(c->widget.data()) : nullptr;
  if (!tree) return out;
  // Counts the control's own columns, because a QTreeWidget has one column from the start, even
  // before a heading was added.
  for (int i = 0; i < c->columns; ++i) out.push_back(fromQ(tree->headerItem()->text(i)));
  return out;
}

CString cellText(CWnd& window, int id, int row, int column) {
  WindowImpl* c = controlOf(window, id);
  return c && c->kind == Control::ListView ? static_cast<CListCtrl*>(wrapperOf(c))->GetItemText(row, column) : CString();
}

namespace {

// The role selects text or background. A missing row, column or brush gives 0xFF000000; RGB leaves
// the top byte 0, so a cell that is really black (0x00000000) remains distinct from one without a
// colour.
COLORREF cellColour(CWnd& window, int id, int row, int column, int role) {
  WindowImpl* c = controlOf(window, id);
  auto* tree = c && c->kind == Control::ListView ? qobject_cast<QTreeWidget*>(c->widget.data()) : nullptr;
  QTreeWidgetItem* item = tree && row >= 0 && row < tree->topLevelItemCount() ? tree->topLevelItem(row) : nullptr;
  if (!item || column < 0 || column >= tree->columnCount()) return 0xFF000000;
  const QVariant v = item->data(column, role);
  if (!v.canConvert<QBrush>()) return 0xFF000000;
  const QColor q = v.value<QBrush>().color();
  return RGB(q.red(), q.green(), q.blue());
}

}  // namespace

COLORREF cellTextColour(CWnd& window, int id, int row, int column) {
  return cellColour(window, id, row, column, Qt::ForegroundRole);
}
COLORREF cellBackground(CWnd& window, int id, int row, int column) {
  return cellColour(window, id, row, column, Qt::BackgroundRole);
}

int rowCount(CWnd& window, int id) {
  WindowImpl* c = controlOf(window, id);
  if (!c) return 0;
  if (c->kind == Control::ListView) return static_cast<CListCtrl*>(wrapperOf(c))->GetItemCount();
  return static_cast<int>(items(window, id).size());
}

int focusedId(CWnd& window) {
  WindowImpl* d = implOf(window.m_hWnd);
  return d ? d->focusId : 0;
}

}  // namespace afxui::input
