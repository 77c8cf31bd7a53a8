// Scroll bar controls on QScrollBar: the program's range, page and position kept as Win32
// keeps them, the user's actions turned into WM_HSCROLL / WM_VSCROLL.
#include "afxui/ScrollBar.h"

#include "afxui/detail/WindowImpl.h"

#include <QScrollBar>

#include <algorithm>

using namespace afxui::detail;
using afxui::Control;

namespace {

// Keeps range, page and position in the WindowImpl and uses the QScrollBar to show them and to
// pick up the user's actions. Setters store values, clamp them and then show them. In the other
// direction a Qt signal becomes a scroll message to the parent, whose handler may call those
// setters, and the thumb is then put where the stored values say. The input helpers drive the same
// Qt signals. The parent's handler may destroy the bar, so it is looked up again by handle after a
// message.
WindowImpl* barOf(HWND handle) {
  WindowImpl* impl = implOf(handle);
  return impl && impl->kind == Control::ScrollBar ? impl : nullptr;
}

// Range 0 to 99 with page 10 gives 99 - 9 = 90; a page of 0 or 1 gives 99. The result is never
// below scrollMin, which clampPos relies on.
int limitOf(const WindowImpl* b) {
  const int span = b->scrollPage > 0 ? static_cast<int>(b->scrollPage) - 1 : 0;
  return std::max(b->scrollMin, b->scrollMax - span);
}

// Shows the program's values (or the dragged thumb).
void show(WindowImpl* b) {
  auto* q = qobject_cast<QScrollBar*>(b->widget.data());
  if (!q) return;
  Quiet quiet(b);
  // Setting range and position would otherwise emit signals that look like actions of the user.
  const QSignalBlocker block(q);
  q->setRange(b->scrollMin, limitOf(b));
  // Brings an unsigned page into int range; a page of 0 still gets a step of 1.
  q->setPageStep(std::max<int>(1, static_cast<int>(std::min<UINT>(b->scrollPage, 0x7FFFFFFF))));
  // During a drag the tracked position wins, so an update by the program does not pull the thumb
  // from under the mouse.
  q->setSliderPosition(b->scrollTracking ? b->scrollTrack : b->scrollPos);
}

void clampPos(WindowImpl* b) {
  // The difference of two ints can exceed int, hence long long. Range 0 to 99 counts 100
  // positions.
  const UINT whole = static_cast<UINT>(static_cast<long long>(b->scrollMax) - b->scrollMin + 1);
  if (b->scrollMax < b->scrollMin) b->scrollPage = 0;
  else b->scrollPage = std::min(b->scrollPage, whole);
  // The page is settled first because the limit depends on it. With range 0 to 99 and page 10,
  // position 95 becomes 90; a reversed range ends at scrollMin.
  b->scrollPos = std::clamp(b->scrollPos, b->scrollMin, limitOf(b));
}

// WM_HSCROLL / WM_VSCROLL to the parent; the bar may be gone afterwards.
void notify(HWND handle, UINT code, int pos) {
  WindowImpl* b = barOf(handle);
  if (!b || b->quiet || !b->parent) return;
  const UINT message = (b->style & SBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
  // Only 16 bits of the position fit: 70000 arrives as 4464, and GetScrollInfo has the full value.
  deliver(b->parent->handle, message, MAKEWPARAM(code, static_cast<WORD>(pos)), reinterpret_cast<LPARAM>(handle));
}

}  // namespace

void afxui::detail::connectScrollBar(WindowImpl* bar) {
  auto* q = qobject_cast<QScrollBar*>(bar->widget.data());
  if (!q) return;
  // The slots capture the handle and not the pointer, so each can find out whether the bar still
  // exists.
  const HWND h = bar->handle;
  q->setTracking(true);
  // Qt emits this after moving the slider position but before taking it over as the value, so
  // resetting the position in the slot cancels the move.
  QObject::connect(q, &QAbstractSlider::actionTriggered, q, [h](int action) {
    WindowImpl* b = barOf(h);
    if (!b || b->quiet) return;
    auto* self = qobject_cast<QScrollBar*>(b->widget.data());
    UINT code = SB_ENDSCROLL;
    switch (action) {
      case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
      case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
      case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
      case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
      case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
      case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
      case QAbstractSlider::SliderMove:
        if (!self->isSliderDown()) {  // the wheel: not the bar's to move
          // Resetting the position triggers another SliderMove; the quiet check above drops it.
          Quiet quiet(b);
          self->setSliderPosition(b->scrollPos);
          return;
        }
        // Set before the message so that a handler asking for SIF_TRACKPOS gets the dragged
        // position.
        b->scrollTracking = true;
        b->scrollTrack = self->sliderPosition();
        notify(h, SB_THUMBTRACK, b->scrollTrack);
        return;
      default: return;
    }
    // The click only asks; the thumb stays where the program has it.
    {
      // The block ends the quiet state before the messages below, which notify would otherwise
      // drop.
      Quiet quiet(b);
      self->setSliderPosition(b->scrollPos);
    }
    notify(h, code, 0);
    // The handler may have set a new position, which is shown before the end of the action is
    // reported.
    if (WindowImpl* still = barOf(h)) show(still);
    notify(h, SB_ENDSCROLL, 0);
  });
  // Pressing the thumb starts a drag even before it moves, so that letting it go in place still
  // reports SB_THUMBPOSITION.
  QObject::connect(q, &QAbstractSlider::sliderPressed, q, [h] {
    WindowImpl* b = barOf(h);
    if (!b || b->quiet) return;
    b->scrollTracking = true;
    // A release without movement then reports the current position.
    b->scrollTrack = b->scrollPos;
  });
  QObject::connect(q, &QAbstractSlider::sliderReleased, q, [h] {
    WindowImpl* b = barOf(h);
    if (!b || !b->scrollTracking) return;
    // Copied now, because the bar may be gone after the first message.
    const int at = b->scrollTrack;
    notify(h, SB_THUMBPOSITION, at);
    notify(h, SB_ENDSCROLL, 0);
    if (WindowImpl* still = barOf(h)) {
      // Tracking lasts through both messages, so handlers can still read the final drag position.
      // After that show() uses scrollPos: a drag from 20 to 50 that the program ignored returns to
      // 20.
      still->scrollTracking = false;
      show(still);
    }
  });
}

IMPLEMENT_DYNAMIC(CScrollBar, CWnd)

BOOL CScrollBar::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  // An object already attached to a window is refused, so one CScrollBar never takes over a second
  // bar.
  if (m_hWnd || !parent) return FALSE;
  WindowImpl* parentImpl = implOf(parent->m_hWnd);
  if (!parentImpl) return FALSE;
  WindowImpl* c = createChildControl(parentImpl, Control::ScrollBar, CString(), style, rect, static_cast<int>(id & 0xFFFF));
  return c && Attach(c->handle);
}

int CScrollBar::GetScrollPos() const {
  WindowImpl* b = barOf(m_hWnd);
  return b ? b->scrollPos : 0;
}

int CScrollBar::SetScrollPos(int pos, BOOL) {
  WindowImpl* b = barOf(m_hWnd);
  if (!b) return 0;
  // Returns the old position, not the clamped new one: setting 200 with range 0 to 99 and page 10
  // stores 90.
  const int previous = b->scrollPos;
  b->scrollPos = pos;
  clampPos(b);
  show(b);
  return previous;
}

void CScrollBar::GetScrollRange(LPINT minPos, LPINT maxPos) const {
  WindowImpl* b = barOf(m_hWnd);
  if (minPos) *minPos = b ? b->scrollMin : 0;
  if (maxPos) *maxPos = b ? b->scrollMax : 0;
}

void CScrollBar::SetScrollRange(int minPos, int maxPos, BOOL) {
  WindowImpl* b = barOf(m_hWnd);
  if (!b) return;
  b->scrollMin = minPos;
  b->scrollMax = maxPos;
  // A narrower range can move the position: 80 with page 10 becomes 40 when the range shrinks to 0
  // to 49.
  clampPos(b);
  show(b);
}

BOOL CScrollBar::GetScrollInfo(LPSCROLLINFO info, UINT mask) const {
  WindowImpl* b = barOf(m_hWnd);
  if (!b || !info) return FALSE;
  // The caller's fMask is overwritten; the mask argument alone picks the fields that are filled.
  info->fMask = mask;
  if (mask & SIF_RANGE) {
    info->nMin = b->scrollMin;
    info->nMax = b->scrollMax;
  }
  if (mask & SIF_PAGE) info->nPage = b->scrollPage;
  if (mask & SIF_POS) info->nPos = b->scrollPos;
  if (mask & SIF_TRACKPOS) info->nTrackPos = b->scrollTracking ? b->scrollTrack : b->scrollPos;
  return TRUE;
}

BOOL CScrollBar::SetScrollInfo(LPSCROLLINFO info, BOOL) {
  WindowImpl* b = barOf(m_hWnd);
  if (!b || !info) return FALSE;
  if (info->fMask & SIF_RANGE) {
    b->scrollMin = info->nMin;
    b->scrollMax = info->nMax;
  }
  if (info->fMask & SIF_PAGE) b->scrollPage = info->nPage;
  if (info->fMask & SIF_POS) b->scrollPos = info->nPos;
  // Clamps once, after all fields are in. Going from range 0 to 10 to range 0 to 100 with position
  // 50 would otherwise cut the position to 10.
  clampPos(b);
  show(b);
  return TRUE;
}

int CScrollBar::GetScrollLimit() const {
  WindowImpl* b = barOf(m_hWnd);
  return b ? limitOf(b) : 0;
}

void CWnd::OnHScroll(UINT, UINT, CScrollBar*) {}
void CWnd::OnVScroll(UINT, UINT, CScrollBar*) {}

namespace afxui::input {

namespace {
QScrollBar* usableBar(CWnd& window, int id) {
  WindowImpl* w = implOf(window.m_hWnd);
  if (!w) return nullptr;
  for (WindowImpl* c : w->children) {
    if (c->id != id || c->kind != Control::ScrollBar) continue;
    auto* q = qobject_cast<QScrollBar*>(c->widget.data());
    // A disabled bar counts as unusable, since the user could not operate it either.
    return q && q->isEnabled() ? q : nullptr;
  }
  return nullptr;
}
}  // namespace

bool scrollClick(CWnd& window, int id, UINT code) {
  QScrollBar* q = usableBar(window, id);
  if (!q) return false;
  QAbstractSlider::SliderAction action = QAbstractSlider::SliderNoAction;
  switch (code) {
    case SB_LINEUP: action = QAbstractSlider::SliderSingleStepSub; break;
    case SB_LINEDOWN: action = QAbstractSlider::SliderSingleStepAdd; break;
    case SB_PAGEUP: action = QAbstractSlider::SliderPageStepSub; break;
    case SB_PAGEDOWN: action = QAbstractSlider::SliderPageStepAdd; break;
    case SB_TOP: action = QAbstractSlider::SliderToMinimum; break;
    case SB_BOTTOM: action = QAbstractSlider::SliderToMaximum; break;
    default: return false;
  }
  q->triggerAction(action);
  return true;
}

bool scrollDrag(CWnd& window, int id, const std::vector<int>& positions) {
  // A handler may destroy the bar in mid-drag; the QPointer then turns null and the drag still
  // counts as done.
  QPointer<QScrollBar> q = usableBar(window, id);
  if (!q) return false;
  // Pressing, moving and releasing emit the signals connectScrollBar listens to. Qt limits
  // positions to the bar's range and ignores an unchanged one, so dragging to the current place
  // sends no SB_THUMBTRACK but still SB_THUMBPOSITION.
  q->setSliderDown(true);
  for (int p : positions) {
    if (!q) return true;
    q->setSliderPosition(p);
  }
  if (q) q->setSliderDown(false);
  return true;
}

bool scroll(CWnd& window, int id, UINT code, int pos) {
  if (code == SB_THUMBTRACK || code == SB_THUMBPOSITION) return scrollDrag(window, id, {pos});
  return scrollClick(window, id, code);
}

int scrollThumb(CWnd& window, int id) {
  WindowImpl* w = implOf(window.m_hWnd);
  if (!w) return 0;
  for (WindowImpl* c : w->children)
    if (c->id == id && c->kind == Control::ScrollBar)
      if (auto* q = qobject_cast<QScrollBar*>(c->widget.data())) return q->sliderPosition();
  return 0;
}

}  // namespace afxui::input
