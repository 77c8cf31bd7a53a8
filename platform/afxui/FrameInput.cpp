// Driving menus, control bars and drops through their Qt objects.
#include "afxui/FrameInput.h"

#include "afxui/ControlBar.h"
#include "afxui/UserInput.h"
#include "afxui/Frame.h"
#include "afxui/View.h"
#include "afxui/detail/FrameImpl.h"
#include "afxui/detail/WindowImpl.h"

#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QMenu>
#include <QMimeData>
#include <QToolButton>
#include <QUrl>

using namespace afxui::detail;

namespace {

// The action of a command in a Qt menu and its sub-menus, each opened on the way.
QAction* findAction(QMenu* menu, UINT id) {
  // Emitted before the actions are read, so that handlers which fill or update the menu on opening
  // have run by the time its entries are compared.
  emit menu->aboutToShow();
  for (QAction* a : menu->actions()) {
    if (a->menu()) {
      // The search goes depth first and ends at the first match, so an id present twice yields the
      // earlier entry, and menus after it are not opened.
      if (QAction* found = findAction(a->menu(), id)) return found;
    } else if (!a->isSeparator() && a->data().toUInt() == id) {
      return a;
    }
  }
  return nullptr;
}

// The menu bar of a window (a frame's top-level frame's).
QMenuBar* menuBarOf(CWnd& window) {
  CWnd* owner = &window;
  // A child frame is replaced by its top-level frame, whose bar is the one searched; any other
  // window, such as a dialog, is asked for its own.
  if (auto* frame = dynamic_cast<CFrameWnd*>(&window)) owner = frame->GetTopLevelFrame();
  WindowImpl* impl = owner ? implOf(owner->GetSafeHwnd()) : nullptr;
  return impl ? impl->menuBar.data() : nullptr;
}

QAction* findMenuCommand(CWnd& window, UINT id) {
  QMenuBar* bar = menuBarOf(window);
  // An action without a number in its data reads as 0, so looking for id 0 would match the wrong
  // entries.
  if (!bar || id == 0) return nullptr;
  for (QAction* top : bar->actions()) {
    if (top->menu()) {
      if (QAction* a = findAction(top->menu(), id)) return a;
    } else if (top->data().toUInt() == id) {
      return top;
    }
  }
  return nullptr;
}

QToolButton* buttonOf(CToolBar& bar, UINT id) {
  // The cast is unchecked and relies on the widget at a command's index being a QToolButton;
  // callers test the result for null.
  return static_cast<QToolButton*>(bar.buttonWidget(bar.CommandToIndex(id)));
}

}  // namespace

namespace afxui::input {

std::vector<PopupMenuEntry> openMenuPath(CWnd& window, const std::vector<int>& path) {
  std::vector<PopupMenuEntry> out;
  QMenuBar* bar = menuBarOf(window);
  if (!bar || path.empty()) return out;
  std::vector<QMenu*> opened;
  QList<QAction*> actions = bar->actions();
  for (const int index : path) {
    // Leaving the loop early makes opened shorter than path, which the size test below turns into
    // an empty result. With {0, 9} and nine entries in the first menu, only that menu opens and
    // nothing is returned.
    if (index < 0 || index >= actions.size()) break;
    QMenu* menu = actions[index]->menu();
    if (!menu) break;
    emit menu->aboutToShow();  // fills the menu after its update handlers ran
    opened.push_back(menu);
    // Read only after aboutToShow, since the handlers may have replaced the entries that the next
    // index counts.
    actions = menu->actions();
  }
  if (opened.size() == path.size()) {
    for (QAction* a : opened.back()->actions()) {
      PopupMenuEntry e;
      e.separator = a->isSeparator();
      e.id = a->menu() ? 0 : a->data().toUInt();
      e.text = fromQ(a->text());
      e.enabled = a->isEnabled();
      e.checked = a->isChecked();
      out.push_back(e);
    }
  }
  // Closes what was opened, innermost first, also when the path broke off halfway.
  for (auto it = opened.rbegin(); it != opened.rend(); ++it) emit (*it)->aboutToHide();
  return out;
}

std::vector<PopupMenuEntry> openMenu(CWnd& window, int index) { return openMenuPath(window, {index}); }

bool chooseMenuCommand(CWnd& window, UINT id) {
  QAction* a = findMenuCommand(window, id);
  // The enabled state is current here, because the search has just run the update handlers of the
  // menu holding the command.
  if (!a || !a->isEnabled()) return false;
  a->trigger();
  return true;
}

bool hoverMenuCommand(CFrameWnd& frame, UINT id) {
  QAction* a = findMenuCommand(frame, id);
  if (!a) return false;
  // Unlike choosing, hovering also works on a disabled item.
  a->hover();
  return true;
}

bool clickToolBarButton(CToolBar& bar, UINT id) {
  QToolButton* b = buttonOf(bar, id);
  // isHidden tells the button's own state, whereas isVisible would also be false whenever a parent
  // window is not shown, as in a run without a screen.
  if (!b || !b->isEnabled() || b->isHidden()) return false;
  b->click();
  return true;
}

bool hoverToolBarButton(CToolBar& bar, UINT id, bool enter) {
  QToolButton* b = buttonOf(bar, id);
  if (!b) return false;
  if (enter) {
    QEnterEvent e(QPointF(1, 1), QPointF(1, 1), QPointF(b->mapToGlobal(QPoint(1, 1))));
    QApplication::sendEvent(b, &e);
  } else {
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(b, &e);
  }
  return true;
}

bool toolBarButtonEnabled(CToolBar& bar, UINT id) {
  QToolButton* b = buttonOf(bar, id);
  return b && b->isEnabled();
}

bool toolBarButtonChecked(CToolBar& bar, UINT id) {
  QToolButton* b = buttonOf(bar, id);
  return b && b->isChecked();
}

CString toolBarToolTip(CToolBar& bar, UINT id) {
  QToolButton* b = buttonOf(bar, id);
  return b ? fromQ(b->toolTip()) : CString();
}

BOOL toolBarButtonImage(CToolBar& bar, UINT id, CBitmap& image) {
  QToolButton* b = buttonOf(bar, id);
  if (!b) return FALSE;
  // RGB32 gives four bytes per pixel whatever format the icon has, which the row copy below counts
  // on.
  const QImage picture = b->icon().pixmap(b->iconSize()).toImage().convertToFormat(QImage::Format_RGB32);
  // From here on the caller's bitmap is emptied even if the icon has no picture; without a button
  // it was left untouched.
  image.DeleteObject();
  if (picture.isNull()) return FALSE;
  // Row by row: CreateBitmap takes rows without padding at 32 bits per pixel.
  std::vector<unsigned char> bits;
  for (int y = 0; y < picture.height(); ++y) {
    const auto* row = picture.constScanLine(y);
    // Only the pixel bytes of each row are taken: 16 pixels give 64 bytes.
    bits.insert(bits.end(), row, row + picture.width() * 4);
  }
  return image.CreateBitmap(picture.width(), picture.height(), 1, 32, bits.data());
}

CString controlToolTip(CWnd& window, int id) {
  CWnd* control = window.GetDlgItem(id);
  QWidget* w = control ? widgetOf(control->GetSafeHwnd()) : nullptr;
  return w ? fromQ(w->toolTip()) : CString();
}

bool pressKeyInWindow(CWnd& window, UINT virtualKey, unsigned modifiers) {
  QWidget* w = widgetOf(window.GetSafeHwnd());
  const int key = qtKeyOfVirtualKey(virtualKey);
  // A key of 0 means that the virtual key has no Qt counterpart.
  if (!w || !key || !w->isEnabled() || w->focusPolicy() == Qt::NoFocus) return false;
  window.SetFocus();
  Qt::KeyboardModifiers mods;
  if (modifiers & kShift) mods |= Qt::ShiftModifier;
  if (modifiers & kControl) mods |= Qt::ControlModifier;
  if (modifiers & kAlt) mods |= Qt::AltModifier;
  QString text;
  // Only letters and digits carry text, and none with Control or Alt. 'A' (65) without Shift
  // becomes 'a' (97).
  if (!(modifiers & (kControl | kAlt)) && ((virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9')))
    text = QString(QChar(static_cast<char16_t>(virtualKey >= 'A' && virtualKey <= 'Z' && !(modifiers & kShift)
                                                   ? virtualKey - 'A' + 'a'
                                                   : virtualKey)));
  // Handling the press may destroy the widget, for instance when the key closes its window; the
  // QPointer then turns null and the release is not sent.
  QPointer<QWidget> target = w;
  QKeyEvent press(QEvent::KeyPress, key, mods, text);
  QApplication::sendEvent(target, &press);
  if (!target) return true;
  QKeyEvent release(QEvent::KeyRelease, key, mods, text);
  QApplication::sendEvent(target, &release);
  return true;
}

bool dropFiles(CWnd& window, const std::vector<CString>& paths, CPoint at) {
  QWidget* w = widgetOf(window.GetSafeHwnd());
  if (!w) return false;
  QWidget* target = w->childAt(QPoint(at.x, at.y));
  // No child lies at the point, so the window itself is tried. The loop then climbs from the
  // widget found to the nearest one accepting drops, going no higher than the window.
  if (!target) target = w;
  while (target && !target->acceptDrops()) target = target == w ? nullptr : target->parentWidget();
  if (!target) return false;
  // The events keep only a pointer to this object, so it has to outlive both of them.
  QMimeData mime;
  QList<QUrl> urls;
  for (const CString& p : paths) urls.push_back(QUrl::fromLocalFile(toQ(p)));
  mime.setUrls(urls);
  // mapFrom needs w to be the target itself or one of its ancestors, which the climb above
  // ensures.
  const QPointF local = target->mapFrom(w, QPoint(at.x, at.y));
  QDragEnterEvent enter(local.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  // As in a real drag, a target that refuses the enter event gets no drop.
  if (!enter.isAccepted()) return false;
  QDropEvent drop(local, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
  return drop.isAccepted();
}

CRect clientArea(CFrameWnd& frame) {
  CFrameWnd::Layout* layout = frame.frameLayout();
  QWidget* area = layout && layout->mdi ? static_cast<QWidget*>(layout->mdi) : nullptr;
  // The active view counts only when the frame has no MDI area.
  if (!area && frame.GetActiveView()) area = widgetOf(frame.GetActiveView()->GetSafeHwnd());
  if (!area) return CRect();
  const QPoint at = area->mapToGlobal(QPoint(0, 0));
  // Right and bottom are exclusive: an area of 300 x 200 at (10, 20) gives (10, 20, 310, 220).
  return CRect(at.x(), at.y(), at.x() + area->width(), at.y() + area->height());
}

void idle() { runIdle(); }

}  // namespace afxui::input
