// Slider controls on QSlider: the user's drags, channel clicks, keys and wheel turned into the
// trackbar's WM_HSCROLL / WM_VSCROLL messages to the parent; positions the program sets are
// not reported.
#include "afxui/Slider.h"

#include "afxui/detail/WindowImpl.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QWheelEvent>

#include <algorithm>

using namespace afxui::detail;
using afxui::Control;

namespace {

// Each input event goes to QSlider first, except the keys handled here, and the position before
// and after it decides which trackbar code the parent gets. Messages come from the event handlers,
// not from a value signal, so a position set by the program passes without one. Three flags
// remember an unfinished key move, drag or channel press, so that the matching release can end it.
// The parent's handler runs inside notify and may destroy the slider, so flags change before that
// call and a QPointer is tested before later use. The input functions below feed synthetic Qt
// events through this same path.
class Trackbar : public QSlider {
 public:
  Trackbar(Qt::Orientation orientation, QWidget* parent) : QSlider(orientation, parent) {
    // A trackbar's minimum is at its left or its top.
    setInvertedAppearance(orientation == Qt::Vertical);
    // Qt's own default maximum is 99; this gives positions 0 to 100.
    setRange(0, 100);
  }

  // The widget point of the thumb's centre when it shows `pos`.
  QPoint placeOf(int pos) const {
    // The style is asked for the groove and thumb, so the point fits whatever style draws the
    // slider. The thumb's leading edge travels over the groove's length less its own: with a
    // groove of 200 pixels from 0 and a thumb of 20, span is 180, and position 50 of 0 to 100
    // gives 90 + 10 = 100 for the centre.
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, this);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, this);
    const bool across = orientation() == Qt::Horizontal;
    const int length = across ? handle.width() : handle.height();
    const int start = across ? groove.x() : groove.y();
    const int span = (across ? groove.right() : groove.bottom()) - length + 1 - start;
    const int along = start + QStyle::sliderPositionFromValue(minimum(), maximum(), std::clamp(pos, minimum(), maximum()),
                                                              span, opt.upsideDown) +
                      length / 2;
    return across ? QPoint(along, handle.center().y()) : QPoint(handle.center().x(), along);
  }

 protected:
  // Handled keys bypass QSlider, so that Up moves toward the minimum on both orientations.
  // Auto-repeat sends a code for each step that moves the thumb.
  void keyPressEvent(QKeyEvent* e) override {
    const int code = keyCode(e->key());
    if (code < 0) {
      QSlider::keyPressEvent(e);
      return;
    }
    e->accept();
    if (isSliderDown()) return;  // the thumb is held by the mouse
    // The wider type keeps a large step near the ends of int from overflowing before the clamp.
    // From 95 with a page of 10 and a maximum of 100, the target 105 becomes 100; another Page
    // Down then changes nothing and returns without a message.
    long long target = value();
    switch (code) {
      case TB_LINEUP: target -= singleStep(); break;
      case TB_LINEDOWN: target += singleStep(); break;
      case TB_PAGEUP: target -= pageStep(); break;
      case TB_PAGEDOWN: target += pageStep(); break;
      case TB_TOP: target = minimum(); break;
      default: target = maximum(); break;
    }
    const int to = static_cast<int>(std::clamp<long long>(target, minimum(), maximum()));
    if (to == value()) return;
    // The position is set before the message because the parent reads it with GetPos.
    setValue(to);
    m_keyMoved = true;
    notify(static_cast<UINT>(code), 0);
  }

  void keyReleaseEvent(QKeyEvent* e) override {
    if (keyCode(e->key()) < 0) {
      QSlider::keyReleaseEvent(e);
      return;
    }
    e->accept();
    // Held keys also produce auto-repeat releases; skipping them leaves one TB_ENDTRACK for the
    // real release, and none when no key moved the thumb.
    if (e->isAutoRepeat() || !m_keyMoved) return;
    m_keyMoved = false;
    notify(TB_ENDTRACK, 0);
  }

  // QSlider decides whether the press took the thumb or the channel, and the state it leaves is
  // read afterwards. A second button pressed while the thumb is held starts nothing new.
  void mousePressEvent(QMouseEvent* e) override {
    const int before = value();
    const bool wasDown = isSliderDown();
    QPointer<Trackbar> self(this);
    QSlider::mousePressEvent(e);
    if (!self || wasDown) return;
    if (isSliderDown()) {
      // The thumb is held: its release reports the position even when it did not move.
      m_dragging = true;
      // A style may make the thumb jump to the pointer and hold it there, in which case the press
      // itself is already a tracking step.
      if (value() != before) notify(TB_THUMBTRACK, value());
    } else if (repeatAction() != SliderNoAction || value() != before) {
      m_paging = true;
      if (value() != before) notify(value() > before ? TB_PAGEDOWN : TB_PAGEUP, 0);
    }
  }

  void mouseMoveEvent(QMouseEvent* e) override {
    const int before = value();
    QPointer<Trackbar> self(this);
    QSlider::mouseMoveEvent(e);
    if (self && m_dragging && value() != before) notify(TB_THUMBTRACK, value());
  }

  void mouseReleaseEvent(QMouseEvent* e) override {
    QPointer<Trackbar> self(this);
    QSlider::mouseReleaseEvent(e);
    // buttons() holds what is still pressed after this release, so the move goes on until both the
    // left and the middle button are up.
    if (!self || (e->buttons() & (Qt::LeftButton | Qt::MiddleButton))) return;
    if (m_dragging) {
      m_dragging = false;
      notify(TB_THUMBPOSITION, value());
      // The handler of TB_THUMBPOSITION may have destroyed the slider, hence the second test.
      if (self) notify(TB_ENDTRACK, 0);
    } else if (m_paging) {
      m_paging = false;
      notify(TB_ENDTRACK, 0);
    }
  }

  // The page clicks repeated while the button is held on the channel.
  void timerEvent(QTimerEvent* e) override {
    const int before = value();
    QPointer<Trackbar> self(this);
    QSlider::timerEvent(e);
    // Other timers of the widget also arrive here; the flag and the changed position single out
    // page steps.
    if (self && m_paging && value() != before) notify(value() > before ? TB_PAGEDOWN : TB_PAGEUP, 0);
  }

  void wheelEvent(QWheelEvent* e) override {
    const int before = value();
    QPointer<Trackbar> self(this);
    QSlider::wheelEvent(e);
    if (!self || isSliderDown() || value() == before) return;
    // One wheel event gives one code, however many positions it moved the thumb; the code tells
    // just the direction.
    notify(value() > before ? TB_LINEDOWN : TB_LINEUP, 0);
    if (self) notify(TB_ENDTRACK, 0);
  }

 private:
  // The result is -1 for keys left to QSlider. Callers must test for below zero, since TB_LINEUP
  // is 0.
  static int keyCode(int key) {
    switch (key) {
      case Qt::Key_Left:
      case Qt::Key_Up: return TB_LINEUP;
      case Qt::Key_Right:
      case Qt::Key_Down: return TB_LINEDOWN;
      case Qt::Key_PageUp: return TB_PAGEUP;
      case Qt::Key_PageDown: return TB_PAGEDOWN;
      case Qt::Key_Home: return TB_TOP;
      case Qt::Key_End: return TB_BOTTOM;
      default: return -1;
    }
  }

  // WM_HSCROLL / WM_VSCROLL to the parent; the slider may be gone afterwards.
  void notify(UINT code, int pos) {
    WindowImpl* s = implOfWidget(this);
    if (!s || s->widget != this || s->kind != Control::Slider || s->quiet || !s->parent) return;
    const UINT message = (s->style & TBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
    // The high word has 16 bits: position 70000 arrives as 4464, so GetPos is the way to read
    // large positions.
    deliver(s->parent->handle, message, MAKEWPARAM(code, static_cast<WORD>(pos)), reinterpret_cast<LPARAM>(s->handle));
  }

  bool m_keyMoved = false;  // a key moved the thumb: its release ends the move
  bool m_dragging = false;  // the thumb is held by the mouse
  bool m_paging = false;    // the button is held on the channel
};

// Looks through the window's direct children and stops at the first slider with the id. A disabled
// one gives null, as a user could not operate it either.
Trackbar* usableSlider(CWnd& window, int id) {
  WindowImpl* w = implOf(window.m_hWnd);
  if (!w) return nullptr;
  for (WindowImpl* c : w->children) {
    if (c->id != id || c->kind != Control::Slider) continue;
    auto* t = dynamic_cast<Trackbar*>(c->widget.data());
    return t && t->isEnabled() ? t : nullptr;
  }
  return nullptr;
}

}  // namespace

// Without TBS_AUTOTICKS, or with TBS_NOTICKS, the tick settings stay at Qt's defaults. TBS_BOTH is
// tested before TBS_TOP and wins when both are set.
QWidget* afxui::detail::makeSlider(DWORD style, QWidget* parent) {
  auto* t = new Trackbar((style & TBS_VERT) ? Qt::Vertical : Qt::Horizontal, parent);
  // TBS_AUTOTICKS: a tick at every position of the range, on the side the style names.
  if ((style & TBS_AUTOTICKS) && !(style & TBS_NOTICKS)) {
    t->setTickPosition((style & TBS_BOTH)  ? QSlider::TicksBothSides
                       : (style & TBS_TOP) ? QSlider::TicksAbove
                                           : QSlider::TicksBelow);
    t->setTickInterval(1);
  }
  return t;
}

namespace afxui::input {

// Does its own search instead of using usableSlider, so a disabled slider still reports its ticks.
int sliderTicks(CWnd& window, int id) {
  WindowImpl* w = implOf(window.m_hWnd);
  if (!w) return -1;
  for (WindowImpl* c : w->children) {
    if (c->id != id || c->kind != Control::Slider) continue;
    auto* t = dynamic_cast<Trackbar*>(c->widget.data());
    if (!t) return -1;
    switch (t->tickPosition()) {
      case QSlider::TicksBelow: return 1;
      case QSlider::TicksAbove: return 2;
      case QSlider::TicksBothSides: return 3;
      default: return 0;
    }
  }
  return -1;
}

bool sliderMouse(CWnd& window, int id, SliderMouse what, int pos) {
  Trackbar* t = usableSlider(window, id);
  if (!t) return false;
  const QPointF at(t->placeOf(pos));
  const QEvent::Type type = what == SliderMouse::Press     ? QEvent::MouseButtonPress
                            : what == SliderMouse::Move    ? QEvent::MouseMove
                                                           : QEvent::MouseButtonRelease;
  // Qt separates the button that caused an event from those held after it: a move has no causing
  // button, and a release no longer lists the left one. mouseReleaseEvent relies on the latter to
  // end the drag.
  const Qt::MouseButton button = what == SliderMouse::Move ? Qt::NoButton : Qt::LeftButton;
  const Qt::MouseButtons held = what == SliderMouse::Release ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent event(type, at, t->mapToGlobal(at), button, held, Qt::NoModifier);
  // sendEvent runs the handlers before it returns, so the parent has had its messages by then and
  // the slider may be gone.
  QCoreApplication::sendEvent(t, &event);
  return true;
}

// Pressing at the current position puts the pointer on the thumb. Each step looks the slider up
// again, and the QPointer ends the drag early if a handler destroyed it; that still counts as true
// because the drag had begun. An empty list presses and releases in place.
bool sliderDrag(CWnd& window, int id, const std::vector<int>& positions) {
  Trackbar* t = usableSlider(window, id);
  if (!t) return false;
  QPointer<Trackbar> alive(t);
  int last = t->value();
  sliderMouse(window, id, SliderMouse::Press, last);
  for (int p : positions) {
    if (!alive) return true;
    sliderMouse(window, id, SliderMouse::Move, p);
    last = p;
  }
  if (alive) sliderMouse(window, id, SliderMouse::Release, last);
  return true;
}

bool sliderClick(CWnd& window, int id, int pos) {
  if (!sliderMouse(window, id, SliderMouse::Press, pos)) return false;
  // The result is ignored, since the press may have led the parent to disable or destroy the
  // slider.
  sliderMouse(window, id, SliderMouse::Release, pos);
  return true;
}

bool sliderWheel(CWnd& window, int id, int notches) {
  Trackbar* t = usableSlider(window, id);
  if (!t) return false;
  const QPointF at(t->rect().center());
  // Qt counts 120 units to a wheel notch; several notches go in one event, so they yield at most
  // one line code.
  QWheelEvent event(at, t->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(t, &event);
  return true;
}

}  // namespace afxui::input
