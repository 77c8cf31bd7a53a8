// CDialog/CDialogEx: building the Qt dialog and its controls from a template, the modal loop
// (or the test driver that replaces it) and the default OK/Cancel/close handling.
#include "afxui/Dialog.h"
#include "afxui/ResourceModule.h"

#include "afxui/Controls.h"
#include "afxui/Menu.h"
#include "afxui/MouseInput.h"
#include "afxui/RichEdit.h"
#include "afxui/Ui.h"
#include "afxui/WinApp.h"
#include "afxui/detail/WindowImpl.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QEventLoop>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QToolButton>
#include <QTreeWidget>
#include <QBoxLayout>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionSlider>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <array>
#include <optional>
#include <cstdio>

using namespace afxui::detail;
using afxui::Control;

namespace {

// The scroll bar of a list. A list that grows below its view changes the bar's range on every
// append, and its scroll area then lays its bars out again, which puts each bar above the other
// and so repaints both. The bar repaints for a range change only when that changes what it
// shows (the parts' places or the ends reached), and a repaint that would draw what the last one
// drew copies that picture instead of drawing it again through the style.
class ListScrollBar : public QScrollBar {
 public:
  using QScrollBar::QScrollBar;

 protected:
  void sliderChange(SliderChange change) override {
    if (change == SliderValueChange || !m_drawn || !(keyOf() == m_drawn->key)) QScrollBar::sliderChange(change);
  }
  void paintEvent(QPaintEvent* event) override {
    // Under the pointer or while pressed the style draws parts hovered or sunken, which the
    // bar's public state does not tell: those pictures are drawn each time and not kept.
    if (underMouse() || isSliderDown() || QWidget::mouseGrabber() == this) {
      m_drawn.reset();
      QScrollBar::paintEvent(event);
      return;
    }
    const Key key = keyOf();
    if (!m_drawn || !(m_drawn->key == key)) {
      QPixmap picture(size() * key.ratio);
      picture.setDevicePixelRatio(key.ratio);
      picture.fill(Qt::transparent);
      {
        QPainter painter(&picture);
        QStyleOptionSlider option;
        initStyleOption(&option);
        option.subControls = QStyle::SC_All;
        style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, this);
      }
      m_drawn = Drawn{key, std::move(picture)};
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_drawn->picture);
  }

 private:
  // What the style draws the bar from: the parts' places, which ends are reached, and the bar's
  // rectangle, state, direction, palette, style and pixel ratio.
  struct Key {
    std::array<QRect, 7> parts;
    bool empty = false, atMinimum = false, atMaximum = false, upsideDown = false;
    QRect rect;
    int state = 0, direction = 0;
    qint64 palette = 0;
    const QStyle* style = nullptr;
    qreal ratio = 1;
    bool operator==(const Key&) const = default;
  };
  struct Drawn {
    Key key;
    QPixmap picture;
  };
  Key keyOf() const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    Key k;
    const QStyle::SubControl parts[] = {QStyle::SC_ScrollBarSlider,  QStyle::SC_ScrollBarGroove,
                                        QStyle::SC_ScrollBarAddLine, QStyle::SC_ScrollBarSubLine,
                                        QStyle::SC_ScrollBarAddPage, QStyle::SC_ScrollBarSubPage,
                                        QStyle::SC_ScrollBarFirst};
    for (size_t i = 0; i < k.parts.size(); ++i)
      k.parts[i] = style()->subControlRect(QStyle::CC_ScrollBar, &option, parts[i], this);
    k.empty = option.minimum == option.maximum;
    k.atMinimum = option.sliderValue == option.minimum;
    k.atMaximum = option.sliderValue == option.maximum;
    k.upsideDown = option.upsideDown;
    k.rect = option.rect;
    k.state = int(option.state);
    k.direction = int(option.direction);
    k.palette = option.palette.cacheKey();
    k.style = style();
    k.ratio = devicePixelRatio();
    return k;
  }
  std::optional<Drawn> m_drawn;  // the last picture drawn away from the pointer
};

afxui::ModalDriver& modalDriver() {
  static afxui::ModalDriver d;
  return d;
}

// Whether the mouse reaches the control itself: group boxes, and statics without SS_NOTIFY,
// let it through to their dialog, as their hit test does on Windows.
bool takesMouse(const WindowImpl& control) {
  switch (control.kind) {
    case Control::GroupBox: return false;
    case Control::Text:
    case Control::CenteredText:
    case Control::RightText:
    case Control::Icon: return (control.style & SS_NOTIFY) != 0;
    default: return true;
  }
}

// The dialog window: turns the close box and resizing into the dialog's messages.
class DialogWidget : public QDialog {
 public:
  DialogWidget(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags) {}
  HWND handle = nullptr;

 protected:
  void closeEvent(QCloseEvent* e) override {
    e->ignore();
    if (implOf(handle)) deliver(handle, WM_CLOSE, 0, 0);
  }
  void reject() override {
    if (implOf(handle)) deliver(handle, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  }
  void accept() override {}
  void showEvent(QShowEvent* e) override {
    QDialog::showEvent(e);
    // Windows activates a dialog that is shown; on X11 nothing does unless a window manager
    // steps in, and the keys (Escape, Enter) would go on to the window that had them. A
    // dialog that an open modal one blocks stays behind it.
    QWidget* modal = QApplication::activeModalWidget();
    if (!e->spontaneous() && isWindow() && (!modal || modal == this)) activateWindow();
  }
  void setVisible(bool visible) override {
    // As on Windows, the owner becomes active again when the active dialog goes away. Asked
    // before the window is unmapped: X11 would otherwise move the keyboard to the root window
    // first and ignore the older request.
    if (!visible && isWindow() && isVisible() && QApplication::activeWindow() == this) {
      QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
      if (owner && owner->isVisible() && owner->isEnabled()) owner->activateWindow();
    }
    QDialog::setVisible(visible);
  }
  void keyPressEvent(QKeyEvent* e) override {
    // Enter and Escape were offered to PreTranslateMessage, where CDialog's handles them; when
    // a dialog lets them through, its controls did not want them either.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Escape) {
      e->accept();
      return;
    }
    QDialog::keyPressEvent(e);
  }
  void resizeEvent(QResizeEvent* e) override {
    QDialog::resizeEvent(e);
    layoutClientArea(implOf(handle));
    sendSizeIfChanged(implOf(handle));
  }
  // Right clicks on the dialog and on controls without a menu of their own: WM_CONTEXTMENU.
  // As Windows hands a control's WM_CONTEXTMENU on to its dialog, the window it names is the
  // enabled control clicked (the one with the focus for the menu key), else the dialog.
  void contextMenuEvent(QContextMenuEvent* e) override {
    WindowImpl* self = implOf(handle);
    if (!self) return;
    const bool keyboard = e->reason() == QContextMenuEvent::Keyboard;
    QPoint p = keyboard ? QPoint(-1, -1) : e->globalPos();
    QWidget* at = keyboard ? QApplication::focusWidget() : childAt(mapFromGlobal(e->globalPos()));
    HWND window = handle;
    for (WindowImpl* c = at ? implOfWidget(at) : nullptr; c; c = c->parent) {
      if (c->parent != self) continue;
      if (c->widget && c->widget->isEnabled() && takesMouse(*c)) window = c->handle;
      break;
    }
    deliver(handle, 0x007B /* WM_CONTEXTMENU */, reinterpret_cast<WPARAM>(window), MAKELPARAM(p.x(), p.y()));
  }
};

// Focus notifications of edits and combo boxes.
class FocusNotifier : public QObject {
 public:
  explicit FocusNotifier(QObject* parent) : QObject(parent) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
      WindowImpl* impl = implOfWidget(qobject_cast<QWidget*>(watched));
      if (impl && !impl->topLevel) {
        bool in = event->type() == QEvent::FocusIn;
        if (in && impl->parent) impl->parent->focusId = impl->id;
        notifyFocus(impl, in);
      }
    }
    return QObject::eventFilter(watched, event);
  }
};

bool takesFocus(Control kind) {
  switch (kind) {
    case Control::Text:
    case Control::CenteredText:
    case Control::RightText:
    case Control::GroupBox:
    case Control::Progress:
    case Control::Icon:
    case Control::ScrollBar:
    case Control::Spin: return false;
    default: return true;
  }
}

Qt::Alignment textAlignment(Control kind, DWORD style) {
  Qt::Alignment h = Qt::AlignLeft;
  if (kind == Control::CenteredText || (style & 0x3) == SS_CENTER) h = Qt::AlignHCenter;
  if (kind == Control::RightText || (style & 0x3) == SS_RIGHT) h = Qt::AlignRight;
  return h | ((style & SS_CENTERIMAGE) ? Qt::AlignVCenter : Qt::AlignTop);
}

// Makes the widget of one template row and connects its notifications.
QWidget* makeControl(const afxui::DialogControl& row, QWidget* parent, DWORD& style) {
  QString text = QString::fromUtf8(row.text ? row.text : "");
  style = row.style;
  switch (row.kind) {
    case Control::PushButton:
    case Control::DefPushButton: {
      auto* b = new QPushButton(text, parent);
      if (row.kind == Control::DefPushButton) {
        b->setDefault(true);
        style |= BS_DEFPUSHBUTTON;
      }
      return b;
    }
    case Control::CheckBox: {
      auto* c = new QCheckBox(text, parent);
      if ((style & BS_TYPEMASK) == BS_3STATE || (style & BS_TYPEMASK) == BS_AUTO3STATE) c->setTristate(true);
      return c;
    }
    case Control::RadioButton: {
      auto* r = new QRadioButton(text, parent);
      r->setAutoExclusive(false);  // groups follow WS_GROUP, handled by the layer
      return r;
    }
    case Control::GroupBox: return new QGroupBox(text, parent);
    case Control::Text:
    case Control::CenteredText:
    case Control::RightText: {
      auto* l = new QLabel(text, parent);
      l->setWordWrap(true);
      l->setAlignment(textAlignment(row.kind, style));
      l->setTextFormat(Qt::PlainText);
      return l;
    }
    case Control::Icon: {
      auto* l = new QLabel(parent);
      UINT id = static_cast<UINT>(text.toUInt());
      if (id) l->setPixmap(iconPixmap(afxui::loadIcon(id), 32));
      return l;
    }
    case Control::Edit: {
      if (style & ES_MULTILINE) {
        auto* e = new QPlainTextEdit(parent);
        e->setPlainText(text);
        e->setReadOnly(style & ES_READONLY);
        return e;
      }
      auto* e = new QLineEdit(text, parent);
      e->setReadOnly(style & ES_READONLY);
      if (style & ES_PASSWORD) e->setEchoMode(QLineEdit::Password);
      if (style & ES_CENTER) e->setAlignment(Qt::AlignHCenter);
      else if (style & ES_RIGHT) e->setAlignment(Qt::AlignRight);
      return e;
    }
    case Control::RichEdit: {
      auto* e = new QPlainTextEdit(parent);
      e->setPlainText(text);
      e->setReadOnly(style & ES_READONLY);
      // Without ES_MULTILINE, or with horizontal auto-scroll, lines are not wrapped.
      if (!(style & ES_MULTILINE) || (style & ES_AUTOHSCROLL)) e->setLineWrapMode(QPlainTextEdit::NoWrap);
      e->setContextMenuPolicy(Qt::CustomContextMenu);  // the dialog's WM_CONTEXTMENU decides
      return e;
    }
    case Control::DropDown:
    case Control::DropDownList: {
      auto* c = new QComboBox(parent);
      bool editable = row.kind == Control::DropDown;
      style = (style & ~0x3u) | (editable ? CBS_DROPDOWN : CBS_DROPDOWNLIST);
      c->setEditable(editable);
      c->setInsertPolicy(QComboBox::NoInsert);
      if (editable) c->lineEdit()->setText(text);
      return c;
    }
    case Control::ListBox: {
      auto* l = new QListWidget(parent);
      if (style & LBS_EXTENDEDSEL) l->setSelectionMode(QAbstractItemView::ExtendedSelection);
      else if (style & LBS_MULTIPLESEL) l->setSelectionMode(QAbstractItemView::MultiSelection);
      return l;
    }
    case Control::ListView: {
      auto* t = new QTreeWidget(parent);
      t->setRootIsDecorated(false);
      t->setUniformRowHeights(true);
      t->setItemsExpandable(false);
      t->setAllColumnsShowFocus(true);
      t->setSelectionBehavior(QAbstractItemView::SelectRows);
      t->setSelectionMode((style & LVS_SINGLESEL) ? QAbstractItemView::SingleSelection
                                                  : QAbstractItemView::ExtendedSelection);
      t->setColumnCount(1);
      t->setHeaderLabels({QString()});
      t->header()->setStretchLastSection(false);
      if (style & LVS_NOCOLUMNHEADER) t->setHeaderHidden(true);
      t->setIconSize(QSize(16, 16));
      t->setVerticalScrollBar(new ListScrollBar(Qt::Vertical, t));
      t->setHorizontalScrollBar(new ListScrollBar(Qt::Horizontal, t));
      return t;
    }
    case Control::Slider: return makeSlider(style, parent);
    case Control::Spin: {
      // Two arrow buttons side by side (UDS_HORZ) or one above the other.
      auto* box = new QWidget(parent);
      const bool horizontal = (style & UDS_HORZ) != 0;
      QBoxLayout* layout = horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout(box)) : new QVBoxLayout(box);
      layout->setContentsMargins(0, 0, 0, 0);
      layout->setSpacing(0);
      auto* down = new QToolButton(box);
      auto* up = new QToolButton(box);
      down->setObjectName(QStringLiteral("down"));
      up->setObjectName(QStringLiteral("up"));
      down->setArrowType(horizontal ? Qt::LeftArrow : Qt::DownArrow);
      up->setArrowType(horizontal ? Qt::RightArrow : Qt::UpArrow);
      for (QToolButton* b : {up, down}) {
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        b->setFocusPolicy(Qt::NoFocus);
      }
      if (horizontal) {
        layout->addWidget(down);
        layout->addWidget(up);
      } else {
        layout->addWidget(up);
        layout->addWidget(down);
      }
      return box;
    }
    case Control::Link: return makeLink(text, parent);
    case Control::IPAddress: return makeAddressControl(parent);
    case Control::ScrollBar: {
      auto* b = new QScrollBar((style & SBS_VERT) ? Qt::Vertical : Qt::Horizontal, parent);
      b->setRange(0, 0);
      b->setPageStep(1);
      return b;
    }
    case Control::Progress: {
      auto* p = new QProgressBar(parent);
      p->setOrientation((style & PBS_VERTICAL) ? Qt::Vertical : Qt::Horizontal);
      p->setRange(0, 100);
      p->setValue(0);
      p->setTextVisible(false);
      return p;
    }
  }
  return new QWidget(parent);
}

void connectNotifications(WindowImpl* impl, FocusNotifier* focus) {
  HWND h = impl->handle;
  QWidget* w = impl->widget;
  auto command = [h](UINT code) { notifyCommand(implOf(h), code); };
  switch (impl->kind) {
    case Control::PushButton:
    case Control::DefPushButton:
    case Control::CheckBox:
      QObject::connect(static_cast<QAbstractButton*>(w), &QAbstractButton::clicked, [command] { command(BN_CLICKED); });
      break;
    case Control::RadioButton:
      QObject::connect(static_cast<QAbstractButton*>(w), &QAbstractButton::clicked, [h, command] {
        // An automatic radio button stays checked when clicked and clears the rest of its group.
        WindowImpl* self = implOf(h);
        if (!self) return;
        {
          Quiet quiet(self);
          static_cast<QAbstractButton*>(self->widget.data())->setChecked(true);
          for (WindowImpl* other : radioGroupOf(self))
            if (other != self && other->widget) static_cast<QAbstractButton*>(other->widget.data())->setChecked(false);
        }
        command(BN_CLICKED);
      });
      break;
    case Control::Edit:
      if (auto* e = qobject_cast<QLineEdit*>(w)) QObject::connect(e, &QLineEdit::textChanged, [command] { command(EN_CHANGE); });
      if (auto* e = qobject_cast<QPlainTextEdit*>(w))
        QObject::connect(e, &QPlainTextEdit::textChanged, [command] { command(EN_CHANGE); });
      w->installEventFilter(focus);
      break;
    case Control::RichEdit: {
      // Rich edits send EN_CHANGE only when asked for (event mask); a right click sends
      // WM_CONTEXTMENU to the dialog with the control as the window.
      auto* e = static_cast<QPlainTextEdit*>(w);
      QObject::connect(e, &QPlainTextEdit::textChanged, [h, command] {
        WindowImpl* self = implOf(h);
        if (self && (self->eventMask & ENM_CHANGE)) command(EN_CHANGE);
      });
      QObject::connect(e, &QWidget::customContextMenuRequested, [h](const QPoint& at) {
        WindowImpl* self = implOf(h);
        if (!self || !self->parent || !self->widget) return;
        QPoint g = self->widget->mapToGlobal(at);
        deliver(self->parent->handle, 0x007B /* WM_CONTEXTMENU */, reinterpret_cast<WPARAM>(h), MAKELPARAM(g.x(), g.y()));
      });
      w->installEventFilter(focus);
      break;
    }
    case Control::DropDown:
    case Control::DropDownList: {
      auto* c = static_cast<QComboBox*>(w);
      QObject::connect(c, qOverload<int>(&QComboBox::activated), [command] { command(CBN_SELCHANGE); });
      if (c->lineEdit()) {
        QObject::connect(c->lineEdit(), &QLineEdit::textEdited, [command] { command(CBN_EDITCHANGE); });
        c->lineEdit()->installEventFilter(focus);
      }
      c->installEventFilter(focus);
      break;
    }
    case Control::ListBox: {
      auto* l = static_cast<QListWidget*>(w);
      QObject::connect(l, &QListWidget::itemSelectionChanged, [command] { command(LBN_SELCHANGE); });
      QObject::connect(l, &QListWidget::itemDoubleClicked, [command] { command(LBN_DBLCLK); });
      if (impl->style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) installListOwnerDraw(impl);
      w->installEventFilter(focus);
      break;
    }
    case Control::ScrollBar: connectScrollBar(impl); break;
    case Control::Link: connectLink(impl); break;
    case Control::IPAddress: connectAddressControl(impl); break;
    case Control::Spin:
      for (const char* name : {"up", "down"}) {
        auto* b = w->findChild<QToolButton*>(QString::fromLatin1(name));
        const bool up = name[0] == 'u';
        QObject::connect(b, &QToolButton::clicked, [h, up] { spinArrow(implOf(h), up); });
      }
      break;
    case Control::ListView: {
      auto* t = static_cast<QTreeWidget*>(w);
      QObject::connect(t, &QTreeWidget::itemSelectionChanged, [h] {
        // Changes the layer makes quietly are synchronised (and notified) by the layer itself.
        if (WindowImpl* self = implOf(h); self && !self->quiet) syncListStates(self, true);
      });
      QObject::connect(t, &QTreeWidget::currentItemChanged, [h] {
        // Changes the layer makes quietly are synchronised (and notified) by the layer itself.
        if (WindowImpl* self = implOf(h); self && !self->quiet) syncListStates(self, true);
      });
      auto activate = [h](QTreeWidgetItem* item, int column, UINT code) {
        WindowImpl* self = implOf(h);
        if (!self || self->quiet) return;
        auto* tree = static_cast<QTreeWidget*>(self->widget.data());
        NMITEMACTIVATE nm;
        nm.iItem = tree->indexOfTopLevelItem(item);
        nm.iSubItem = column;
        notifyParent(self, &nm.hdr, code);
      };
      QObject::connect(t, &QTreeWidget::itemClicked, [activate](QTreeWidgetItem* i, int c) { activate(i, c, NM_CLICK); });
      QObject::connect(t, &QTreeWidget::itemDoubleClicked,
                       [activate](QTreeWidgetItem* i, int c) { activate(i, c, NM_DBLCLK); });
      break;
    }
    default: break;
  }
}

}  // namespace

namespace afxui {
ModalDriver setModalDriver(ModalDriver driver) {
  ModalDriver old = std::move(modalDriver());
  modalDriver() = std::move(driver);
  return old;
}
}  // namespace afxui

void afxui::detail::spinArrow(WindowImpl* spin, bool up) {
  if (!spin || spin->kind != Control::Spin || !spin->widget || !spin->widget->isEnabled()) return;
  const HWND h = spin->handle;
  NMUPDOWN nm;
  nm.iPos = spin->spinPos;
  nm.iDelta = (spin->spinUpper >= spin->spinLower) == up ? 1 : -1;
  if (notifyParent(spin, &nm.hdr, UDN_DELTAPOS)) return;
  spin = implOf(h);
  if (!spin) return;
  const int lo = std::min(spin->spinLower, spin->spinUpper), hi = std::max(spin->spinLower, spin->spinUpper);
  spin->spinPos = std::clamp(spin->spinPos + nm.iDelta, lo, hi);
}

void afxui::detail::notifyFocus(WindowImpl* control, bool in) {
  if (!control) return;
  switch (control->kind) {
    case Control::Edit: notifyCommand(control, in ? EN_SETFOCUS : EN_KILLFOCUS); break;
    case Control::DropDown:
    case Control::DropDownList: notifyCommand(control, in ? CBN_SETFOCUS : CBN_KILLFOCUS); break;
    case Control::ListBox: notifyCommand(control, in ? LBN_SETFOCUS : LBN_KILLFOCUS); break;
    default: break;
  }
}

std::vector<WindowImpl*> afxui::detail::radioGroupOf(WindowImpl* radio) {
  std::vector<WindowImpl*> out;
  if (!radio || !radio->parent) return out;
  for (WindowImpl* c : radio->parent->children)
    if (c->kind == Control::RadioButton && c->radioGroup == radio->radioGroup) out.push_back(c);
  return out;
}

namespace {

// Shared by every window with controls: it keeps no state of its own.
FocusNotifier* focusNotifier() {
  static FocusNotifier* notifier = new FocusNotifier(nullptr);
  return notifier;
}

// The owner of a pop-up dialog made without a parent, as MFC picks it: the main window (a
// modal dialog: the window that is active now). It keeps the dialog above its owner, and the
// owner is active again when the dialog goes.
QWidget* defaultOwner(bool modal) {
  if (modal) {
    if (QWidget* active = QApplication::activeWindow(); active && active->isVisible() && implOfWidget(active))
      return active;
  }
  CWnd* main = AfxGetMainWnd();
  return main ? widgetOf(main->GetSafeHwnd()) : nullptr;
}

int pixelsOf(const afxui::DialogBaseUnits& bu, int v, bool horizontal) {
  CRect r = afxui::dialogUnitsToPixels(CRect(v, v, v, v), bu);
  return horizontal ? static_cast<int>(r.left) : static_cast<int>(r.top);
}

// Places a new control widget and registers it as the last child of its window.
WindowImpl* registerControl(WindowImpl* parent, QWidget* w, Control kind, int id, DWORD style, QRect rect) {
  WindowImpl* c = createWindowImpl(w);
  c->kind = kind;
  c->id = id;
  c->style = style & ~WS_VISIBLE;
  c->parent = parent;
  if (auto* combo = qobject_cast<QComboBox*>(w)) {
    // The height of a combo box's rectangle includes its drop-down list.
    int closed = combo->sizeHint().height();
    combo->setMaxVisibleItems(std::max(1, (rect.height() - closed) / std::max(1, closed - 6)));
    rect.setHeight(closed);
  }
  w->setGeometry(rect);
  if (style & WS_DISABLED) w->setEnabled(false);
  if (!takesFocus(kind)) w->setFocusPolicy(Qt::NoFocus);
  if (kind == Control::GroupBox) w->lower();
  installCursorRouting(w);
  parent->children.push_back(c);
  return c;
}

// The width a control needs to show its text on one line, 0 for controls whose text is not a
// one-line caption (multi-line labels, empty texts, other kinds).
int neededTextWidth(const WindowImpl* c) {
  QWidget* w = c->widget;
  if (!w) return 0;
  QString text;
  int extra = 0;
  if (auto* label = qobject_cast<QLabel*>(w)) {
    if (!label->pixmap().isNull()) return 0;
    text = label->text();
    // A label two lines high or more may wrap as it was drawn to.
    if (w->height() >= 2 * w->fontMetrics().height()) return 0;
  } else if (auto* box = qobject_cast<QCheckBox*>(w)) {
    text = box->text();
    QStyleOptionButton option;
    option.initFrom(box);
    extra = box->style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, box) +
            box->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, box) + 2;
  } else if (auto* radio = qobject_cast<QRadioButton*>(w)) {
    text = radio->text();
    QStyleOptionButton option;
    option.initFrom(radio);
    extra = radio->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, &option, radio) +
            radio->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, &option, radio) + 2;
  } else if (auto* button = qobject_cast<QPushButton*>(w)) {
    text = button->text();
    extra = 8;  // the button's frame and margins
  } else {
    return 0;
  }
  if (text.isEmpty() || text.contains(QLatin1Char('\n'))) return 0;
  // A single '&' marks the mnemonic and is not drawn on buttons.
  if (!qobject_cast<QLabel*>(w)) text.replace(QRegularExpression(QStringLiteral("&(.)")), QStringLiteral("\\1"));
  return w->fontMetrics().horizontalAdvance(text) + extra + 1;
}

// A template's sizes were laid out for a narrower dialog font than the one we draw with: a
// caption that no longer fits its control is cut ("Good Channe"). Such a control takes the free room
// beside it (never a neighbour's), and where that is not enough its font is made smaller, so
// that every caption shows whole.
void fitCaption(WindowImpl* parent, WindowImpl* c, int clientWidth) {
  QWidget* w = c->widget;
  const int needed = neededTextWidth(c);
  if (!w || needed <= w->width()) return;
  const bool button = qobject_cast<QPushButton*>(w) != nullptr;
  QRect r = w->geometry();
  if (!button) {
    const Qt::Alignment align = qobject_cast<QLabel*>(w) ? static_cast<QLabel*>(w)->alignment() : Qt::AlignLeft;
    // The room to either side: up to the nearest control that shares the row, inside the
    // group box that holds the control, and inside the window.
    int leftLimit = 0, rightLimit = clientWidth;
    for (WindowImpl* other : parent->children) {
      QWidget* o = other->widget;
      if (other == c || !o) continue;
      const QRect g = o->geometry();
      if (other->kind == Control::GroupBox) {
        if (g.contains(r)) {
          leftLimit = std::max(leftLimit, g.left() + 4);
          rightLimit = std::min(rightLimit, g.right() - 3);
        }
        continue;
      }
      if (g.bottom() < r.top() || g.top() > r.bottom()) continue;
      if (g.left() >= r.right()) rightLimit = std::min(rightLimit, g.left() - 1);
      else if (g.right() <= r.left()) leftLimit = std::max(leftLimit, g.right() + 1);
    }
    const int missing = needed - r.width();
    if (align & Qt::AlignRight) {
      r.setLeft(std::max(leftLimit, r.left() - missing));
    } else if (align & Qt::AlignHCenter) {
      r.setLeft(std::max(leftLimit, r.left() - (missing + 1) / 2));
      r.setRight(std::min(rightLimit, r.right() + (missing + 1) / 2));
    } else {
      r.setRight(std::max(r.right(), std::min(rightLimit, r.left() + needed - 1)));
    }
    w->setGeometry(r);
  }
  // Smaller type, down to four fifths of the dialog's, for what still does not fit.
  QFont font = w->font();
  const int original = font.pixelSize();
  for (int size = original - 1; original > 0 && size * 5 >= original * 4 && neededTextWidth(c) > w->width(); --size) {
    font.setPixelSize(size);
    w->setFont(font);
  }
}

// Whether the class chain answers a mouse message: such a dialog gets the mouse, as every
// window does on Windows, without asking for it in its initialisation.
bool answersMouse(const afxui::MessageMap* map) {
  for (; map; map = map->base)
    for (const afxui::MessageMapEntry& e : map->entries)
      if (e.message == WM_LBUTTONDOWN || e.message == WM_LBUTTONUP || e.message == WM_MOUSEMOVE ||
          e.message == WM_LBUTTONDBLCLK)
        return true;
  return false;
}

}  // namespace

QSize afxui::detail::applyTemplateFont(WindowImpl* impl, const afxui::DialogTemplate& tmpl) {
  QFont font(toQ(afxui::mapFontFamily(CString(tmpl.fontName))));
  font.setPixelSize(std::max(1, (std::max(tmpl.fontSize, 1) * 96 + 36) / 72));
  impl->widget->setFont(font);
  impl->baseUnits = afxui::dialogBaseUnits(tmpl.fontName, tmpl.fontSize);
  return QSize(pixelsOf(impl->baseUnits, tmpl.cx, true), pixelsOf(impl->baseUnits, tmpl.cy, false));
}

void afxui::detail::addTemplateControls(WindowImpl* impl, const afxui::DialogTemplate& tmpl) {
  const afxui::DialogBaseUnits& bu = impl->baseUnits;
  int group = 0;
  bool first = true;
  const size_t firstNew = impl->children.size();
  for (const afxui::DialogControl& row : tmpl.controls) {
    DWORD style = 0;
    QWidget* w = makeControl(row, clientWidgetOf(impl), style);
    const QRect rect(pixelsOf(bu, row.x, true), pixelsOf(bu, row.y, false), pixelsOf(bu, row.cx, true),
                     pixelsOf(bu, row.cy, false));
    WindowImpl* c = registerControl(impl, w, row.kind, row.id, style, rect);
    if ((style & WS_GROUP) && !first) ++group;
    first = false;
    c->radioGroup = group;
    if (row.hidden) w->hide();
  }
  const int clientWidth = clientWidgetOf(impl) ? clientWidgetOf(impl)->width() : 0;
  for (size_t i = firstNew; i < impl->children.size(); ++i) fitCaption(impl, impl->children[i], clientWidth);
  for (size_t i = firstNew; i < impl->children.size(); ++i) connectNotifications(impl->children[i], focusNotifier());
}

WindowImpl* afxui::detail::createChildControl(WindowImpl* parent, Control kind, const CString& text, DWORD style,
                                              const RECT& rect, int id) {
  if (!parent || !parent->widget) return nullptr;
  afxui::DialogControl row;
  const std::string utf8 = text.toUtf8();
  row.kind = kind;
  row.id = id;
  row.text = utf8.c_str();
  row.style = style;
  DWORD madeStyle = 0;
  QWidget* w = makeControl(row, clientWidgetOf(parent), madeStyle);
  WindowImpl* c = registerControl(parent, w, kind, id, madeStyle,
                                  QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top));
  c->radioGroup = 0;
  connectNotifications(c, focusNotifier());
  w->setVisible((style & WS_VISIBLE) != 0);
  return c;
}

// ---- CDialog --------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CDialog, CWnd)
IMPLEMENT_DYNAMIC(CDialogEx, CDialog)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
  ON_COMMAND(IDOK, &CDialog::OnOK)
  ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CDialogEx, CDialog)
END_MESSAGE_MAP()

struct CDialog::ModalLoop {
  QEventLoop loop;
};

CDialog::CDialog() = default;

CDialog::CDialog(UINT templateId, CWnd* parent) : m_nIDTemplate(templateId), m_pParentWnd(parent) {}

CDialog::CDialog(const afxui::DialogTemplate& dialogTemplate, CWnd* parent)
    : m_nIDTemplate(dialogTemplate.id),
      m_ownTemplate(std::make_unique<afxui::DialogTemplate>(dialogTemplate)),
      m_pParentWnd(parent) {}

CDialog::~CDialog() {
  if (m_hWnd) DestroyWindow();
}

const afxui::DialogTemplate* CDialog::dialogTemplate() const {
  return m_ownTemplate ? m_ownTemplate.get() : afxui::findDialogTemplate(m_nIDTemplate, afxui::moduleOfObject(this));
}

bool CDialog::createWindow(CWnd* parent, bool modal) {
  if (m_hWnd) return false;
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
    std::fprintf(stderr, "[afxui] dialog %u: no application object\n", m_nIDTemplate);
    return false;
  }
  const afxui::DialogTemplate* tmpl = dialogTemplate();
  if (!tmpl) {
    std::fprintf(stderr, "[afxui] dialog template %u is not registered\n", m_nIDTemplate);
    return false;
  }
  QWidget* parentWidget = parent ? widgetOf(parent->m_hWnd) : nullptr;
  if (!parentWidget && !(tmpl->style & WS_CHILD)) parentWidget = defaultOwner(modal);
  bool child = (tmpl->style & WS_CHILD) && parentWidget;
  Qt::WindowFlags flags = child ? Qt::Widget : Qt::Dialog;
  if (!child) {
    flags |= Qt::CustomizeWindowHint;
    if (tmpl->style & WS_CAPTION) flags |= Qt::WindowTitleHint;
    if (tmpl->style & WS_SYSMENU) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (tmpl->style & WS_MINIMIZEBOX) flags |= Qt::WindowMinimizeButtonHint;
    if (tmpl->style & WS_MAXIMIZEBOX) flags |= Qt::WindowMaximizeButtonHint;
    if (!(tmpl->style & WS_THICKFRAME)) flags |= Qt::MSWindowsFixedSizeDialogHint;
    if (tmpl->exStyle & WS_EX_TOPMOST) flags |= Qt::WindowStaysOnTopHint;
    if (tmpl->exStyle & WS_EX_TOOLWINDOW) flags = (flags & ~Qt::WindowType_Mask) | Qt::Tool;
  }
  installKeyRouting();
  // An inner dialog is a part of its parent's client area; QDialog makes itself a window
  // whatever the flags, so it is told again.
  if (child) parentWidget = clientWidgetOf(implOf(parent->m_hWnd));
  auto* widget = new DialogWidget(parentWidget, flags);
  if (child) widget->setWindowFlags(Qt::Widget);
  widget->setSizeGripEnabled(false);
  WindowImpl* impl = createWindowImpl(widget);
  widget->handle = impl->handle;
  impl->topLevel = true;
  impl->id = static_cast<int>(tmpl->id);
  impl->style = tmpl->style & ~WS_VISIBLE;
  impl->exStyle = tmpl->exStyle;
  impl->permanent = this;
  m_hWnd = impl->handle;

  const QSize size = applyTemplateFont(impl, *tmpl);
  widget->setWindowTitle(QString::fromUtf8(tmpl->caption ? tmpl->caption : ""));
  // A menu bar takes the top of the window; the controls live in the client area below it,
  // which keeps the template's size.
  int barHeight = 0;
  if (tmpl->menu && !child) {
    auto menu = std::make_shared<CMenu>();
    if (menu->loadMenuOf(tmpl->menu, afxui::moduleOfObject(this))) {
      impl->ownMenu = menu;
      showMenuOnBar(impl, new QMenuBar(widget), menu.get());
      impl->client = new QWidget(widget);
      barHeight = impl->menuBar->sizeHint().height();
    } else {
      std::fprintf(stderr, "[afxui] menu %u of dialog %u is not registered\n", tmpl->menu, m_nIDTemplate);
    }
  }
  widget->resize(size.width(), size.height() + barHeight);
  layoutClientArea(impl);
  installCursorRouting(widget);
  addTemplateControls(impl, *tmpl);
  if (answersMouse(GetMessageMap())) afxui::routeMouseMessages(this, false);
  const HWND handle = m_hWnd;
  releaseWhenDestroyed(widget, handle);

  m_modal = modal;
  m_ended = false;
  m_nModalResult = -1;
  BOOL defaultFocus = FALSE;
  try {
    defaultFocus = OnInitDialog();
  } catch (...) {
    afxui::detail::reportCaughtException(WM_INITDIALOG, handle);
  }
  impl = implOf(handle);
  if (!impl) return false;  // destroyed during initialisation
  impl->initialised = true;
  impl->lastSize = clientWidgetOf(impl)->size();
  if (defaultFocus) {
    for (WindowImpl* c : impl->children) {
      if (takesFocus(c->kind) && c->widget && c->widget->isEnabled() && !c->widget->isHidden()) {
        wrapperOf(c)->SetFocus();
        break;
      }
    }
  }
  if (!modal && (tmpl->style & WS_VISIBLE) && !m_ended) ShowWindow(SW_SHOW);
  return true;
}

INT_PTR CDialog::DoModal() {
  if (!createWindow(m_pParentWnd, true)) {
    m_modal = false;
    return -1;
  }
  HWND handle = m_hWnd;
  if (!m_ended) {
    if (QWidget* w = widgetOf(handle)) w->setWindowModality(Qt::ApplicationModal);
    ShowWindow(SW_SHOW);
    if (modalDriver()) {
      afxui::ModalDriver driver = modalDriver();
      driver(*this);
      if (!m_ended && IsWindow(handle)) EndDialog(IDCANCEL);
    } else {
      ModalLoop loop;
      m_loop = &loop;
      if (!m_ended && IsWindow(handle)) loop.loop.exec();
      m_loop = nullptr;
    }
  }
  if (IsWindow(handle)) {
    ShowWindow(SW_HIDE);
    DestroyWindow();
  }
  m_modal = false;
  return m_nModalResult;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
  // Windows belong to the user-interface thread; a worker (a background read showing its
  // progress) goes on without the window.
  if (!afxui::isUiThread()) return FALSE;
  if (!m_ownTemplate || m_ownTemplate->id != templateId) {
    m_ownTemplate.reset();
    m_nIDTemplate = templateId;
  }
  m_pParentWnd = parent;
  return createWindow(parent, false) ? TRUE : FALSE;
}

BOOL CDialog::Create(const CString& templateName, CWnd* parent) {
  unsigned long long id = 0;
  if (!afx::parseUInt64(templateName, id) || id > 0xFFFF) return FALSE;
  return Create(static_cast<UINT>(id), parent);
}

void CDialog::EndDialog(int result) {
  m_nModalResult = result;
  m_ended = true;
  if (m_loop) m_loop->loop.quit();
  if (!m_modal) ShowWindow(SW_HIDE);
}

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

namespace {

// The registered parent of a window (a control's dialog, a dialog's parent window), or null.
WindowImpl* parentImplOf(WindowImpl* impl) {
  if (impl->parent) return impl->parent;
  return impl->widget && impl->widget->parentWidget() ? implOfWidget(impl->widget->parentWidget()) : nullptr;
}

bool isPushButton(const WindowImpl* c) {
  return c && !c->topLevel && (c->kind == Control::PushButton || c->kind == Control::DefPushButton);
}

// The dialogs inside a dialog's window (WS_CHILD dialogs, at any depth), in creation order.
std::vector<WindowImpl*> innerDialogsOf(WindowImpl* dialog) {
  std::vector<WindowImpl*> out;
  if (!dialog || !dialog->widget) return out;
  for (DialogWidget* w : dialog->widget->findChildren<DialogWidget*>()) {
    if (w->isWindow() || w->window() != dialog->widget->window()) continue;
    if (WindowImpl* inner = implOf(w->handle)) out.push_back(inner);
  }
  return out;
}

// A control with this id among the dialog's own controls, then those of its inner dialogs.
WindowImpl* findControl(WindowImpl* dialog, int id) {
  if (!dialog) return nullptr;
  for (WindowImpl* c : dialog->children)
    if (c->id == id) return c;
  for (WindowImpl* inner : innerDialogsOf(dialog))
    for (WindowImpl* c : inner->children)
      if (c->id == id) return c;
  return nullptr;
}

// The default push button (DEFPUSHBUTTON style), searched as findControl searches.
WindowImpl* findDefaultButton(WindowImpl* dialog) {
  if (!dialog) return nullptr;
  for (WindowImpl* c : dialog->children)
    if (c->kind == Control::DefPushButton) return c;
  for (WindowImpl* inner : innerDialogsOf(dialog))
    for (WindowImpl* c : inner->children)
      if (c->kind == Control::DefPushButton) return c;
  return nullptr;
}

// A push button takes or loses the default style (BM_SETSTYLE with BS_DEFPUSHBUTTON or
// BS_PUSHBUTTON); Qt draws the default one with its own frame.
void setDefaultStyle(WindowImpl* button, bool isDefault) {
  if (!isPushButton(button)) return;
  button->kind = isDefault ? Control::DefPushButton : Control::PushButton;
  button->style = isDefault ? (button->style | BS_DEFPUSHBUTTON) : (button->style & ~BS_DEFPUSHBUTTON);
  if (auto* b = qobject_cast<QPushButton*>(button->widget.data())) b->setDefault(isDefault);
}

bool usable(const WindowImpl* c) { return c && c->widget && c->widget->isEnabled(); }

// What a button sends when it is pressed, to its own dialog.
void pressButton(WindowImpl* button) {
  if (auto* b = qobject_cast<QAbstractButton*>(button->widget.data())) b->click();
}

}  // namespace

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CLOSE) {
    CWnd* cancel = GetDlgItem(IDCANCEL);
    SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel ? cancel->m_hWnd : nullptr));
    return 0;
  }
  if (message == DM_GETDEFID) {
    if (m_nDefID) return MAKELONG(m_nDefID, DC_HASDEFID);
    WindowImpl* button = findDefaultButton(implOf(m_hWnd));
    return button ? MAKELONG(button->id, DC_HASDEFID) : 0;
  }
  if (message == DM_SETDEFID) {
    WindowImpl* self = implOf(m_hWnd);
    const int id = static_cast<int>(LOWORD(wParam));
    WindowImpl* next = findControl(self, id);
    m_nDefID = static_cast<UINT>(id);
    if (next && !isPushButton(next)) return FALSE;  // only a push button becomes the default
    WindowImpl* previous = findDefaultButton(self);
    if (previous && previous != next) setDefaultStyle(previous, false);
    setDefaultStyle(next, true);
    return TRUE;
  }
  return CWnd::DefWindowProc(message, wParam, lParam);
}

void CDialog::SetDefID(UINT id) { SendMessage(DM_SETDEFID, id, 0); }

DWORD CDialog::GetDefID() const {
  return static_cast<DWORD>(const_cast<CDialog*>(this)->SendMessage(DM_GETDEFID, 0, 0));
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
  if (CWnd::PreTranslateMessage(pMsg)) return TRUE;
  if (!pMsg || pMsg->message != WM_KEYDOWN || (pMsg->wParam != VK_RETURN && pMsg->wParam != VK_ESCAPE)) return FALSE;
  WindowImpl* self = implOf(m_hWnd);
  WindowImpl* from = implOf(pMsg->hwnd);
  // A dialog inside another one leaves its keys to the outer dialog.
  if (!self || !from || !self->widget || !self->widget->isWindow()) return FALSE;
  // Only keys of this dialog and of its controls (also those of its inner dialogs): a window
  // it owns is a dialog of its own.
  WindowImpl* up = from;
  while (up && up != self && !(up->topLevel && up->widget && up->widget->isWindow())) up = parentImplOf(up);
  if (up != self) return FALSE;
  const HWND handle = m_hWnd;
  if (pMsg->wParam == VK_ESCAPE) {
    // IDCANCEL through the message map (an OnCancel of the dialog's own runs); nothing while
    // the Cancel button is disabled.
    WindowImpl* cancel = nullptr;
    for (WindowImpl* c : self->children)
      if (c->id == IDCANCEL) cancel = c;
    if (cancel && !usable(cancel)) return TRUE;
    SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel ? cancel->handle : nullptr));
    return TRUE;
  }
  if ((from->kind == Control::Edit || from->kind == Control::RichEdit) && !from->topLevel &&
      (from->style & ES_MULTILINE) && (from->style & ES_WANTRETURN)) {
    return FALSE;  // a new line in the edit
  }
  // The focused push button takes Enter, wherever it is inside the dialog.
  if (isPushButton(from)) {
    if (from->parent) from->parent->focusId = from->id;
    if (usable(from)) pressButton(from);
    return TRUE;
  }
  const DWORD defId = GetDefID();
  if (!IsWindow(handle)) return TRUE;
  if (HIWORD(defId) == DC_HASDEFID) {
    // The default button, hidden or not; a disabled one does nothing. An id without a control
    // still reaches the dialog's map.
    WindowImpl* button = findControl(implOf(handle), LOWORD(defId));
    if (!button) SendMessage(WM_COMMAND, MAKEWPARAM(LOWORD(defId), BN_CLICKED), 0);
    else if (usable(button)) pressButton(button);
    return TRUE;
  }
  WindowImpl* ok = nullptr;
  for (WindowImpl* c : self->children)
    if (c->id == IDOK) ok = c;
  if (ok && !usable(ok)) return TRUE;
  SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(ok ? ok->handle : nullptr));
  return TRUE;
}

void CDialog::MapDialogRect(LPRECT rect) const {
  if (!rect) return;
  WindowImpl* impl = implOf(m_hWnd);
  afxui::DialogBaseUnits bu;
  if (impl) bu = impl->baseUnits;
  else if (const afxui::DialogTemplate* t = dialogTemplate()) bu = afxui::dialogBaseUnits(t->fontName, t->fontSize);
  else bu = afxui::dialogBaseUnits("MS Shell Dlg", 8);
  *rect = afxui::dialogUnitsToPixels(CRect(*rect), bu);
}

void CDialog::GotoDlgCtrl(CWnd* control) {
  if (control) control->SetFocus();
}

void CDialogEx::SetBackgroundColor(COLORREF color, BOOL) {
  m_backgroundColor = color;
  if (QWidget* w = widgetOf(m_hWnd)) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, QColor(GetRValue(color), GetGValue(color), GetBValue(color)));
    w->setPalette(p);
    w->setAutoFillBackground(true);
  }
}
