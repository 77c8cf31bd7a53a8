// Control bars on Qt widgets: the bar window in its frame, the routing of the bars' own
// commands, toolbars with their buttons, tips and prompts, status-bar panes and dialog bars.
#include "afxui/ControlBar.h"
#include "afxui/ResourceModule.h"

#include "afxui/BitmapResource.h"
#include "afxui/CmdUI.h"
#include "afxui/Controls.h"
#include "afxui/DC.h"
#include "afxui/StringTable.h"
#include "afxui/Ui.h"
#include "afxui/WinApp.h"
#include "afxui/detail/FrameImpl.h"
#include "afxui/detail/WindowImpl.h"

#include <QEvent>
#include <QResizeEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QApplication>
#include <QIcon>
#include <QIconEngine>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

using namespace afxui::detail;

namespace {

// Templates live behind `unique_ptr`, and no code here erases or replaces an entry, so a pointer
// given out by `findToolBarTemplate` stays good after the lock is released and while other
// toolbars are being registered.
struct ToolBarRegistry {
  std::mutex mutex;
  std::map<UINT, std::unique_ptr<afxui::ToolBarTemplate>> templates;
};

// The registry is a function-local static, so it is built on first use. Registration objects that
// run during static initialisation therefore find it ready, whatever order the source files are
// initialised in.
ToolBarRegistry& toolBarRegistry() {
  static ToolBarRegistry r;
  return r;
}

// The window of a bar: it paints the bar's background and lays its items out when resized.
class BarWidget : public QWidget {
 public:
  explicit BarWidget(QWidget* parent) : QWidget(parent) { setAutoFillBackground(true); }
  // Empty unless a bar sets it. The status bar does, because its stretching panes depend on the
  // window's width; toolbar buttons keep fixed positions and need no call.
  std::function<void()> onResize;

 protected:
  void resizeEvent(QResizeEvent* e) override {
    QWidget::resizeEvent(e);
    if (onResize) onResize();
  }
};

// Prompts of toolbar buttons in the status bar while the mouse is over them (fly-by).
class FlyByFilter : public QObject {
 public:
  // The filter is a child of the button it watches, so it goes away with the button when the
  // toolbar is rebuilt. It keeps the bar's handle rather than a pointer and looks the bar up again
  // at each event.
  FlyByFilter(QObject* parent, HWND bar, UINT id) : QObject(parent), m_bar(bar), m_id(id) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
      auto* bar = dynamic_cast<CControlBar*>(CWnd::FromHandlePermanent(m_bar));
      CFrameWnd* frame = bar ? bar->GetTopLevelFrame() : nullptr;
      // Entering shows the prompt of the button's command and leaving puts the idle message back.
      // Without CBRS_FLYBY the status bar is left alone.
      if (frame && (bar->GetBarStyle() & CBRS_FLYBY))
        frame->SetMessageText(event->type() == QEvent::Enter ? m_id : AFX_IDS_IDLEMESSAGE);
    }
    // The base filter returns false, so the button still gets its own enter and leave events and
    // can draw its raised look.
    return QObject::eventFilter(watched, event);
  }

 private:
  HWND m_bar;
  UINT m_id;
};

// Pictures by command id. Unlike toolbar templates, a later registration replaces an earlier one.
struct PictureRegistry {
  std::mutex mutex;
  std::map<UINT, afxui::ToolButtonPicture> pictures;
};

PictureRegistry& pictureRegistry() {
  static PictureRegistry r;
  return r;
}

// The background colour a glyph is drawn on; pixels still exactly this colour afterwards become
// transparent. A glyph therefore can't show pure magenta of its own.
constexpr COLORREF kTransparentKey = RGB(255, 0, 255);

// A registered glyph at any size: drawn with a DC on a square of the size asked for (the
// smaller side), so it is crisp at 15, 16 or 24 pixels alike.
class GlyphEngine : public QIconEngine {
 public:
  explicit GlyphEngine(std::function<void(CDC&, int)> draw) : m_draw(std::move(draw)) {}
  // Glyphs are square, so a request for 24 x 16 is answered with 16 x 16, and a negative size with
  // 0 x 0.
  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
    const int side = std::max(0, std::min(size.width(), size.height()));
    return QSize(side, side);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
    const int side = std::min(size.width(), size.height());
    if (side <= 0) return QPixmap();
    QPixmap picture = QPixmap::fromImage(glyph(side));
    // Disabled and selected looks are derived from the normal picture by the widget style. That
    // needs a full QApplication; under a plainer application object the normal picture is returned
    // for each mode.
    if (mode == QIcon::Normal || !qobject_cast<QApplication*>(QCoreApplication::instance())) return picture;
    QStyleOption option;
    option.palette = QApplication::palette();
    return QApplication::style()->generatedIconPixmap(mode, picture, &option);
  }
  // The square picture is centred in the rectangle: in one of 24 x 16 the 16-pixel glyph starts 4
  // pixels from the left and 0 from the top.
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    const QPixmap picture = pixmap(rect.size(), mode, state);
    painter->drawPixmap(rect.x() + (rect.width() - picture.width()) / 2, rect.y() + (rect.height() - picture.height()) / 2,
                        picture);
  }
  // A clone shares the drawing function but starts with an empty cache, so it draws its sizes
  // again when asked.
  QIconEngine* clone() const override { return new GlyphEngine(m_draw); }
  QString key() const override { return QStringLiteral("afxui-glyph"); }

 private:
  // Draws the glyph once for each side length and keeps the result in `m_drawn`. The DC has no
  // alpha channel to offer, so the drawing is made on the key colour and then copied pixel by
  // pixel into a transparent image. If the bitmap or the DC can't be made, the image stays fully
  // transparent and is cached like that.
  QImage glyph(int side) {
    auto it = m_drawn.find(side);
    if (it != m_drawn.end()) return it->second;
    QImage out(side, side, QImage::Format_ARGB32);
    out.fill(Qt::transparent);
    CBitmap canvas;
    CDC dc;
    if (canvas.CreateBitmap(side, side, 1, 32, nullptr) && dc.CreateCompatibleDC(nullptr)) {
      CBitmap* old = dc.SelectObject(&canvas);
      dc.FillSolidRect(0, 0, side, side, kTransparentKey);
      m_draw(dc, side);
      dc.SelectObject(old);
      std::vector<unsigned char> bits(static_cast<size_t>(side) * static_cast<size_t>(side) * 4);
      canvas.GetBitmapBits(static_cast<DWORD>(bits.size()), bits.data());
      for (int y = 0; y < side; ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < side; ++x) {
          // Pixels are 4 bytes in the order blue, green, red, unused, with no padding between
          // rows: at side 16 the pixel x = 3, y = 2 starts at byte (2 * 16 + 3) * 4 = 140. The
          // fourth byte is ignored, and qRgb makes each copied pixel fully opaque.
          const unsigned char* p = &bits[(static_cast<size_t>(y) * side + x) * 4];
          if (RGB(p[2], p[1], p[0]) != kTransparentKey) row[x] = qRgb(p[2], p[1], p[0]);
        }
      }
    }
    m_drawn[side] = out;
    return out;
  }

  std::function<void(CDC&, int)> m_draw;
  std::map<int, QImage> m_drawn;
};

// The registered picture of a command: the theme's icon when the theme has it, else the glyph.
QIcon registeredIcon(UINT id) {
  // The entry is copied out under the lock, and the lock is released before any icon theme or
  // drawing code runs, so that code may use the registry itself without a deadlock.
  afxui::ToolButtonPicture picture;
  {
    PictureRegistry& r = pictureRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.pictures.find(id);
    if (it == r.pictures.end()) return QIcon();
    picture = it->second;
  }
  afxui::useIconTheme();
  if (picture.themeIcon && *picture.themeIcon) {
    const QString name = QString::fromUtf8(picture.themeIcon);
    if (QIcon::hasThemeIcon(name)) return QIcon::fromTheme(name);
  }
  // A null icon tells `buttonIcon` that nothing usable is registered, and it goes on to its
  // coloured square.
  return picture.glyph ? QIcon(new GlyphEngine(picture.glyph)) : QIcon();
}

// A button picture: the image of the bitmap strip, else the command's registered picture, else a
// square with the command's colour.
QIcon buttonIcon(UINT bitmapId, int image, CSize size, UINT id) {
  // The sources are tried in turn, and a strip that loads but is too narrow counts as a miss. With
  // images 16 wide, image 3 begins at x = 48 and needs a strip at least 64 wide; otherwise the
  // command's registered picture is tried.
  CBitmap strip;
  if (bitmapId && afxui::loadBitmapResource(strip, bitmapId)) {
    BITMAP info;
    strip.GetBitmap(&info);
    const int x = image * size.cx;
    if (info.bmWidth >= x + size.cx && info.bmHeight > 0) {
      std::vector<unsigned char> bits(static_cast<size_t>(info.bmWidth) * static_cast<size_t>(info.bmHeight) * 4);
      strip.GetBitmapBits(static_cast<DWORD>(bits.size()), bits.data());
      // This QImage only wraps `bits` without owning them. The `copy` below takes the pixels out,
      // so the icon doesn't depend on the vector, which ends with this block. RGB32 ignores the
      // fourth byte, so strip images have no transparent parts.
      const QImage all(bits.data(), info.bmWidth, info.bmHeight, info.bmWidth * 4, QImage::Format_RGB32);
      return QIcon(QPixmap::fromImage(all.copy(x, 0, size.cx, std::min<int>(size.cy, info.bmHeight))));
    }
  }
  if (QIcon registered = registeredIcon(id); !registered.isNull()) return registered;
  // The size is raised to at least 1 x 1 because a painter can't be opened on an empty image.
  QImage picture(std::max<int>(1, size.cx), std::max<int>(1, size.cy), QImage::Format_ARGB32);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  // The colour is worked out from the id alone, so a command keeps the same square in each run.
  // The product wraps at 32 bits and each channel falls in 64 to 223, neither black nor white. For
  // id 1, h is 2654435761 and the colour is (64 + 89, 64 + 23, 64 + 158) = (153, 87, 222).
  const uint32_t h = id * 2654435761u;
  const QColor colour(64 + (h >> 8) % 160, 64 + (h >> 16) % 160, 64 + (h >> 24) % 160);
  p.setPen(colour.darker(160));
  p.setBrush(colour);
  // The pen adds one pixel to the right and bottom of the rectangle. A picture of 16 x 16 gets a
  // rectangle of 13 x 13 that covers pixels 1 to 14, which leaves a clear margin of one pixel all
  // round.
  p.drawRect(QRect(1, 1, picture.width() - 3, picture.height() - 3));
  p.end();
  return QIcon(QPixmap::fromImage(picture));
}

}  // namespace

namespace afxui {

// The first template of an id wins: a second one is reported on stderr, dropped, and answered with
// false. Pointers already handed out for that id therefore keep their meaning.
bool registerToolBarTemplate(ToolBarTemplate toolBarTemplate) {
  ToolBarRegistry& r = toolBarRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  if (r.templates.count(toolBarTemplate.id)) {
    std::fprintf(stderr, "[afxui] toolbar %u is registered twice; the first stays\n", toolBarTemplate.id);
    return false;
  }
  // Read before the template is moved from in the next statement.
  const UINT id = toolBarTemplate.id;
  r.templates.emplace(id, std::make_unique<ToolBarTemplate>(std::move(toolBarTemplate)));
  return true;
}

// Meant for objects whose construction does the registering. The result is dropped, so a duplicate
// id shows up only as the message on stderr.
ToolBarTemplateRegistration::ToolBarTemplateRegistration(ToolBarTemplate toolBarTemplate) {
  registerToolBarTemplate(std::move(toolBarTemplate));
}

const ToolBarTemplate* findToolBarTemplate(UINT id) {
  ToolBarRegistry& r = toolBarRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  auto it = r.templates.find(id);
  return it == r.templates.end() ? nullptr : it->second.get();
}

// Buttons already built keep the icon they have; the new picture appears when their toolbar next
// rebuilds its buttons.
void registerToolButtonPicture(UINT commandId, ToolButtonPicture picture) {
  PictureRegistry& r = pictureRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.pictures[commandId] = std::move(picture);
}

}  // namespace afxui

// ---- CControlBar ----------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CControlBar, CWnd)

CControlBar::~CControlBar() {
  // Auto-delete is switched off first, because destroying the window can lead to `PostNcDestroy`,
  // which would otherwise delete an object that is already being destroyed.
  m_bAutoDelete = FALSE;
  if (m_hWnd) CControlBar::DestroyWindow();
}

// Gives the bar its window, and fails if it has one already or if there is no parent. In a frame
// with a layout the window goes into the frame's body widget, otherwise straight into the parent's
// widget. Derived classes call this first and then add their items.
bool CControlBar::createBar(CWnd* parent, DWORD style, UINT id) {
  if (m_hWnd || !parent) return false;
  auto* frame = dynamic_cast<CFrameWnd*>(parent);
  QWidget* host = frame && frame->frameLayout() ? frame->frameLayout()->body.data() : widgetOf(parent->m_hWnd);
  if (!host) return false;
  auto* widget = new BarWidget(host);
  WindowImpl* impl = createWindowImpl(widget);
  impl->id = static_cast<int>(id & 0xFFFF);
  impl->style = style & ~WS_VISIBLE;
  // This ties the handle to the C++ object. The button, fly-by and resize callbacks hold only the
  // handle and get back to the bar through `FromHandlePermanent`.
  impl->permanent = this;
  m_hWnd = impl->handle;
  const HWND handle = m_hWnd;
  releaseWhenDestroyed(widget, handle);
  // Only the low 16 bits and the gripper flag are kept as bar style, so window styles such as
  // WS_VISIBLE don't show up in `GetBarStyle`.
  m_dwStyle = style & (0xFFFF | CBRS_GRIPPER);
  // Null when the parent is not a frame. `relayout` then does nothing, and `DestroyWindow` has no
  // frame to leave.
  m_pDockSite = frame;
  if (frame) frame->addControlBar(this);
  // Shown last, once the handle, the styles and the frame's list of bars are in place.
  widget->setVisible((style & WS_VISIBLE) != 0);
  impl->initialised = true;
  return true;
}

void CControlBar::SetBarStyle(DWORD style) {
  m_dwStyle = style & (0xFFFF | CBRS_GRIPPER);
  relayout();
}

BOOL CControlBar::IsVisible() const {
  QWidget* w = widgetOf(m_hWnd);
  // `isHidden` tells whether the bar itself was hidden. `isVisible` would also be false while the
  // frame around it is not on screen yet, and a bar that is due to appear would count as switched
  // off.
  return w && !w->isHidden();
}

// The base class has nothing to measure; each kind of bar below gives its own size.
CSize CControlBar::CalcFixedLayout(BOOL, BOOL) { return CSize(0, 0); }

void CControlBar::relayout() {
  if (m_pDockSite) m_pDockSite->RecalcLayout();
}

LRESULT CControlBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND || message == WM_NOTIFY) {
    // The bar's own map first (its own buttons and controls), then its owner.
    LRESULT result = 0;
    // A command handler may destroy the bar and, with auto-delete, this object too. The handle is
    // copied beforehand so that the check after the call doesn't read a member of a deleted
    // object.
    const HWND handle = m_hWnd;
    if (message == WM_COMMAND ? OnCommand(wParam, lParam) : OnNotify(wParam, lParam, &result)) return result;
    if (!IsWindow(handle)) return 0;
    CWnd* owner = GetOwner();
    return owner && owner->GetSafeHwnd() ? owner->SendMessage(message, wParam, lParam) : 0;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

BOOL CControlBar::DestroyWindow() {
  if (!m_hWnd) return FALSE;
  if (CFrameWnd* frame = m_pDockSite) {
    // The link to the frame is cut before anything else, so a `relayout` during the teardown finds
    // no frame. The bar then leaves the frame's list before the layout is recalculated, or the
    // frame would still reserve room for it.
    m_pDockSite = nullptr;
    frame->removeControlBar(this);
    if (frame->GetSafeHwnd()) frame->RecalcLayout();
  }
  return CWnd::DestroyWindow();
}

void CControlBar::PostNcDestroy() {
  // Nothing may touch the object after this call.
  if (m_bAutoDelete) delete this;
}

namespace {

// Each control of a bar: the bar's own update handler, else the target's; only push buttons
// are disabled for want of a handler.
void updateBarControls(CControlBar& bar, CFrameWnd* target, BOOL disableIfNoHandler) {
  WindowImpl* impl = implOf(bar.GetSafeHwnd());
  if (!impl) return;
  const HWND handle = bar.GetSafeHwnd();
  // The handles are collected first because an update handler may create or destroy controls,
  // which would upset a walk over the live child list. Each handle is resolved again before use,
  // and once the bar's own window is gone the rest are skipped.
  std::vector<HWND> controls;
  for (WindowImpl* c : impl->children) controls.push_back(c->handle);
  for (HWND h : controls) {
    WindowImpl* c = implOf(h);
    if (!c || !IsWindow(handle)) continue;
    CCmdUI state;
    state.m_pOther = wrapperOf(c);
    state.m_nID = static_cast<UINT>(c->id) & 0xFFFF;
    // Controls without a command of their own are passed over: id 0, and 0xFFFF, which is what the
    // usual static-text id of -1 becomes after masking.
    if (state.m_nID == 0 || state.m_nID == 0xFFFF) continue;
    // The qualified call skips any override of `OnCmdMsg`, so only the bar's own message map is
    // asked here. The wider routing is left to `DoUpdate`.
    if (bar.CCmdTarget::OnCmdMsg(state.m_nID, CN_UPDATE_COMMAND_UI, &state, nullptr)) continue;
    const bool pushButton = c->kind == afxui::Control::PushButton || c->kind == afxui::Control::DefPushButton;
    state.DoUpdate(target, disableIfNoHandler && pushButton);
  }
}

}  // namespace

// ---- CToolBar -------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

// The state of one toolbar button.
class ToolCmdUI : public CCmdUI {
 public:
  explicit ToolCmdUI(CToolBar& bar) : m_bar(bar) {}
  void Enable(BOOL on) override {
    // Records that a handler has decided the state, so that `DoUpdate` doesn't disable the button
    // for want of one.
    m_bEnableChanged = TRUE;
    UINT style = m_bar.GetButtonStyle(static_cast<int>(m_nIndex)) & ~TBBS_DISABLED;
    if (!on) style = (style | TBBS_DISABLED) & ~TBBS_PRESSED;
    m_bar.SetButtonStyle(static_cast<int>(m_nIndex), style);
  }
  void SetCheck(int check) override {
    UINT style = m_bar.GetButtonStyle(static_cast<int>(m_nIndex)) & ~(TBBS_CHECKED | TBBS_INDETERMINATE);
    if (check == 1) style |= TBBS_CHECKED;
    else if (check == 2) style |= TBBS_INDETERMINATE;
    // TBBS_CHECKBOX is added whatever the value. Once an update handler has called SetCheck, even
    // with 0, the button is checkable and a click changes its check before the command is sent.
    m_bar.SetButtonStyle(static_cast<int>(m_nIndex), style | TBBS_CHECKBOX);
  }
  // Update handlers often set menu text; a toolbar button ignores it and keeps the text given by
  // `SetButtonText`.
  void SetText(LPCTSTR) override {}

 private:
  CToolBar& m_bar;
};

namespace {
constexpr int kInsetTop = 2, kInsetBottom = 2, kInsetRight = 2;
// Where the first item starts: at 2, or at 9 when the gripper needs its 7 pixels.
int leftInset(DWORD barStyle) { return 2 + ((barStyle & CBRS_GRIPPER) ? 7 : 0); }
}  // namespace

CToolBar::CToolBar() = default;
CToolBar::~CToolBar() = default;

BOOL CToolBar::Create(CWnd* parent, DWORD style, UINT id) { return CreateEx(parent, 0, style, CRect(0, 0, 0, 0), id); }

BOOL CToolBar::CreateEx(CWnd* parent, DWORD controlStyle, DWORD style, CRect, UINT id) {
  // Kept for `SetButtons`, which makes separators 6 pixels wide on a flat toolbar and 8 on others.
  // `Create` passes 0 and so gets 8.
  m_controlStyle = controlStyle;
  if (!createBar(parent, style, id)) return FALSE;
  relayout();
  return TRUE;
}

BOOL CToolBar::LoadToolBar(UINT resourceId) {
  const afxui::ToolBarTemplate* t = afxui::findToolBarTemplate(resourceId);
  if (!t || !m_hWnd) return FALSE;
  // The button images come from the bitmap with the toolbar's own id. It is set before the sizes
  // and buttons, since both calls below rebuild the icons from it.
  m_bitmapId = resourceId;
  // A button is 7 pixels larger than its image each way: images of 16 x 15 give buttons of 23 x
  // 22.
  SetSizes(CSize(t->imageWidth + 7, t->imageHeight + 7), CSize(t->imageWidth, t->imageHeight));
  return SetButtons(t->items.data(), static_cast<int>(t->items.size()));
}

BOOL CToolBar::LoadBitmap(UINT resourceId) {
  // Loaded only to see whether it exists, so that an unknown id leaves the present images in
  // place. `buttonIcon` loads the strip again when it cuts out an image.
  CBitmap probe;
  if (!afxui::loadBitmapResource(probe, resourceId)) return FALSE;
  m_bitmapId = resourceId;
  rebuildButtons();
  return TRUE;
}

BOOL CToolBar::SetButtons(const UINT* ids, int count) {
  if (!m_hWnd || count < 0) return FALSE;
  m_buttons.clear();
  // Only real buttons use up an image, while for a separator the `image` field holds its width in
  // pixels. The ids {10, 0, 11} on a toolbar that is not flat give image 0, width 8 and image 1. A
  // null `ids` makes `count` separators.
  int image = 0;
  const int separatorWidth = (m_controlStyle & TBSTYLE_FLAT) ? 6 : 8;
  for (int i = 0; i < count; ++i) {
    Button b;
    b.id = ids ? ids[i] : 0;
    if (b.id == 0) {
      b.style = TBBS_SEPARATOR;
      b.image = separatorWidth;
    } else {
      b.style = TBBS_BUTTON;
      b.image = image++;
    }
    m_buttons.push_back(b);
  }
  rebuildButtons();
  return TRUE;
}

void CToolBar::SetSizes(SIZE button, SIZE image) {
  m_sizeButton = CSize(button.cx, button.cy);
  m_sizeImage = CSize(image.cx, image.cy);
  rebuildButtons();
}

void CToolBar::SetHeight(int height) {
  // The height given is that of the whole bar: 30 leaves 26 for the buttons after the insets. The
  // widgets stay as they are, so moving them is enough.
  m_sizeButton.cy = std::max(1, height - kInsetTop - kInsetBottom);
  layoutButtons();
}

// The first match wins. Separators made by `SetButtons` have id 0, so asking for 0 finds the first
// of them.
int CToolBar::CommandToIndex(UINT id) const {
  for (size_t i = 0; i < m_buttons.size(); ++i)
    if (m_buttons[i].id == id) return static_cast<int>(i);
  return -1;
}

UINT CToolBar::GetItemID(int index) const {
  return index >= 0 && index < GetCount() ? m_buttons[static_cast<size_t>(index)].id : 0;
}

void CToolBar::GetItemRect(int index, LPRECT rect) const {
  if (!rect) return;
  *rect = RECT{};
  if (index < 0 || index >= GetCount()) return;
  // Positions are not stored but added up from the left each time, with hidden items taking no
  // room. Without a gripper and with buttons 23 wide, the item after one button and a separator of
  // 8 starts at 2 + 23 + 8 = 33 and ends at 56.
  int x = leftInset(m_dwStyle);
  for (int i = 0; i < index; ++i) {
    const Button& b = m_buttons[static_cast<size_t>(i)];
    if (b.style & TBBS_HIDDEN) continue;
    x += (b.style & TBBS_SEPARATOR) ? b.image : m_sizeButton.cx;
  }
  const Button& b = m_buttons[static_cast<size_t>(index)];
  const int width = (b.style & TBBS_SEPARATOR) ? b.image : m_sizeButton.cx;
  *rect = RECT{x, kInsetTop, x + width, kInsetTop + m_sizeButton.cy};
}

UINT CToolBar::GetButtonStyle(int index) const {
  return index >= 0 && index < GetCount() ? m_buttons[static_cast<size_t>(index)].style : 0;
}

void CToolBar::SetButtonStyle(int index, UINT style) {
  if (index < 0 || index >= GetCount()) return;
  Button& b = m_buttons[static_cast<size_t>(index)];
  // Separators and hidden items have no widget, so a change of either flag needs a rebuild. Other
  // changes only update the existing widget, which matters because the click handler and the
  // update handlers come through here: a change of check or enabled state must not delete the
  // button that is being clicked.
  const bool shapeChanged = ((b.style ^ style) & (TBBS_SEPARATOR | TBBS_HIDDEN)) != 0;
  b.style = style;
  if (shapeChanged) rebuildButtons();
  else applyState(index);
}

void CToolBar::GetButtonInfo(int index, UINT& id, UINT& style, int& image) const {
  id = GetItemID(index);
  style = GetButtonStyle(index);
  image = index >= 0 && index < GetCount() ? m_buttons[static_cast<size_t>(index)].image : 0;
}

void CToolBar::SetButtonInfo(int index, UINT id, UINT style, int image) {
  if (index < 0 || index >= GetCount()) return;
  Button& b = m_buttons[static_cast<size_t>(index)];
  b.id = id;
  b.style = style;
  b.image = image;
  // The icon, the tip and the id captured by the click handler are all fixed when the widget is
  // made, so new values need a new widget.
  rebuildButtons();
}

BOOL CToolBar::SetButtonText(int index, LPCTSTR text) {
  if (index < 0 || index >= GetCount()) return FALSE;
  m_buttons[static_cast<size_t>(index)].text = CString(text ? text : u"");
  rebuildButtons();
  return TRUE;
}

CString CToolBar::GetButtonText(int index) const {
  return index >= 0 && index < GetCount() ? m_buttons[static_cast<size_t>(index)].text : CString();
}

void* CToolBar::buttonWidget(int index) const {
  return index >= 0 && index < GetCount() ? m_buttons[static_cast<size_t>(index)].widget : nullptr;
}

// Returns the icon as size * size * 4 bytes, row by row without padding, in the byte order of a
// QImage in ARGB32. The result is empty for separators, hidden buttons and sizes below 1.
std::vector<BYTE> CToolBar::buttonPicture(int index, int size) const {
  auto* button = static_cast<QToolButton*>(buttonWidget(index));
  if (!button || size <= 0) return {};
  QImage square(size, size, QImage::Format_ARGB32);
  square.fill(Qt::transparent);
  {
    QPainter p(&square);
    button->icon().paint(&p, QRect(0, 0, size, size));
  }
  const auto* first = square.constBits();
  return std::vector<BYTE>(first, first + static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
}

// Gives a name only when the icon was taken from the theme; strip images, glyphs and coloured
// squares have none.
CString CToolBar::buttonThemeIcon(int index) const {
  auto* button = static_cast<QToolButton*>(buttonWidget(index));
  return button ? fromQ(button->icon().name()) : CString();
}

CSize CToolBar::CalcFixedLayout(BOOL stretch, BOOL horizontal) {
  RECT last{};
  if (!m_buttons.empty()) GetItemRect(GetCount() - 1, &last);
  const int width = m_buttons.empty() ? leftInset(m_dwStyle) + kInsetRight : static_cast<int>(last.right) + kInsetRight;
  const int height = kInsetTop + static_cast<int>(m_sizeButton.cy) + kInsetBottom;
  // 32767 asks for all the width the frame can give. Otherwise the bar ends 2 pixels after its
  // last item, so an item that ends at 56 gives a width of 58.
  if (stretch && horizontal) return CSize(32767, height);
  return CSize(width, height);
}

// Deletes the button widgets and makes new ones from `m_buttons`, so the list must be complete
// before this is called. Only tool buttons that are direct children of the bar are swept up; other
// controls placed on the bar stay. Without a window it does nothing.
void CToolBar::rebuildButtons() {
  QWidget* bar = widgetOf(m_hWnd);
  if (!bar) return;
  for (Button& b : m_buttons) {
    delete static_cast<QToolButton*>(b.widget);
    b.widget = nullptr;
  }
  // Stale widgets of buttons that are gone (the list was replaced).
  for (QToolButton* stale : bar->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly)) delete stale;
  const HWND handle = m_hWnd;
  for (size_t i = 0; i < m_buttons.size(); ++i) {
    Button& b = m_buttons[i];
    if (b.style & (TBBS_SEPARATOR | TBBS_HIDDEN)) continue;
    auto* button = new QToolButton(bar);
    button->setAutoRaise(true);
    // Clicking a button must not take the keyboard focus from the view or field the command is to
    // act on.
    button->setFocusPolicy(Qt::NoFocus);
    button->setIconSize(QSize(m_sizeImage.cx, m_sizeImage.cy));
    if (!b.text.IsEmpty()) {
      button->setText(toQ(b.text));
      button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    button->setIcon(buttonIcon(m_bitmapId, b.image, m_sizeImage, b.id));
    if (m_dwStyle & CBRS_TOOLTIPS) button->setToolTip(toQ(afxui::tooltipOf(b.id)));
    button->installEventFilter(new FlyByFilter(button, handle, b.id));
    const UINT id = b.id;
    // The handler captures the handle and the command id, not the object or an index, because the
    // list may have changed by the time of the click. The index is looked up afresh.
    QObject::connect(button, &QToolButton::clicked, [handle, id] {
      auto* self = dynamic_cast<CToolBar*>(CWnd::FromHandlePermanent(handle));
      if (!self) return;
      // An automatic check button changes its check before the command runs.
      const int index = self->CommandToIndex(id);
      // Qt has already toggled a checkable button when `clicked` arrives. Changing the stored
      // style as well keeps the two in step, and `applyState` then sets the widget from the style.
      if (index >= 0 && (self->GetButtonStyle(index) & TBBS_CHECKBOX) && !(self->GetButtonStyle(index) & TBBS_CHECKED))
        self->SetButtonStyle(index, self->GetButtonStyle(index) | TBBS_CHECKED);
      else if (index >= 0 && (self->GetButtonStyle(index) & TBBS_CHECKBOX))
        self->SetButtonStyle(index, self->GetButtonStyle(index) & ~TBBS_CHECKED);
      deliver(handle, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(handle));
    });
    b.widget = button;
    applyState(static_cast<int>(i));
  }
  layoutButtons();
}

void CToolBar::layoutButtons() {
  for (int i = 0; i < GetCount(); ++i) {
    auto* w = static_cast<QToolButton*>(m_buttons[static_cast<size_t>(i)].widget);
    if (!w) continue;
    RECT r;
    GetItemRect(i, &r);
    w->setGeometry(r.left, r.top, r.right - r.left, r.bottom - r.top);
    // Qt doesn't show a child created after its parent became visible, so new buttons have to be
    // shown explicitly.
    w->show();
  }
  relayout();
}

void CToolBar::applyState(int index) {
  Button& b = m_buttons[static_cast<size_t>(index)];
  auto* w = static_cast<QToolButton*>(b.widget);
  if (!w) return;
  w->setEnabled(!(b.style & TBBS_DISABLED));
  // Set before the check, since Qt ignores `setChecked` on a button that is not checkable. A style
  // with TBBS_CHECKED alone is made checkable too, or its check would not appear.
  w->setCheckable((b.style & (TBBS_CHECKBOX | TBBS_CHECKED)) != 0);
  w->setChecked((b.style & TBBS_CHECKED) != 0);
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) {
  const HWND handle = m_hWnd;
  ToolCmdUI state(*this);
  state.m_pOther = this;
  state.m_nIndexMax = static_cast<UINT>(GetCount());
  // An update handler may destroy the bar or shorten the list. The window is therefore tested
  // before each step, and the limit is lowered after `DoUpdate`. `m_nIndex` also tells `ToolCmdUI`
  // which button its calls change.
  for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax && IsWindow(handle); state.m_nIndex++) {
    const Button& b = m_buttons[state.m_nIndex];
    if (b.style & TBBS_SEPARATOR) continue;
    state.m_nID = b.id;
    // The toolbar's own update handler, else the target's.
    if (CCmdTarget::OnCmdMsg(state.m_nID, CN_UPDATE_COMMAND_UI, &state, nullptr)) continue;
    state.DoUpdate(target, disableIfNoHandler);
    state.m_nIndexMax = std::min(state.m_nIndexMax, static_cast<UINT>(GetCount()));
  }
  // Controls placed on the toolbar (combo boxes over separators).
  if (IsWindow(handle)) updateBarControls(*this, target, disableIfNoHandler);
}

// ---- CStatusBar -----------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

// The state of one status-bar pane: disabled panes show no text.
class StatusCmdUI : public CCmdUI {
 public:
  explicit StatusCmdUI(CStatusBar& bar) : m_bar(bar) {}
  void Enable(BOOL on) override {
    m_bEnableChanged = TRUE;
    // Disabling hides the pane's text without losing it: the stored text comes back when the pane
    // is enabled again.
    UINT style = m_bar.GetPaneStyle(static_cast<int>(m_nIndex)) & ~SBPS_DISABLED;
    if (!on) style |= SBPS_DISABLED;
    m_bar.SetPaneStyle(static_cast<int>(m_nIndex), style);
  }
  void SetCheck(int check) override {
    UINT style = m_bar.GetPaneStyle(static_cast<int>(m_nIndex)) & ~SBPS_POPOUT;
    if (check) style |= SBPS_POPOUT;
    m_bar.SetPaneStyle(static_cast<int>(m_nIndex), style);
  }
  void SetText(LPCTSTR text) override { m_bar.SetPaneText(static_cast<int>(m_nIndex), text); }

 private:
  CStatusBar& m_bar;
};

CStatusBar::CStatusBar() = default;
CStatusBar::~CStatusBar() = default;

BOOL CStatusBar::Create(CWnd* parent, DWORD style, UINT id) {
  if (!createBar(parent, style, id)) return FALSE;
  if (auto* bar = dynamic_cast<BarWidget*>(widgetOf(m_hWnd))) {
    // The callback holds the handle, so a resize that arrives when the bar object is gone finds
    // nothing to lay out.
    bar->onResize = [handle = m_hWnd] {
      if (auto* self = dynamic_cast<CStatusBar*>(CWnd::FromHandlePermanent(handle))) self->layoutPanes();
    };
  }
  relayout();
  return TRUE;
}

BOOL CStatusBar::SetIndicators(const UINT* ids, int count) {
  QWidget* bar = widgetOf(m_hWnd);
  if (!bar || count < 0) return FALSE;
  // The panes hold plain pointers to their labels, so the labels are deleted before the list is
  // cleared.
  for (Pane& p : m_panes) delete static_cast<QLabel*>(p.label);
  m_panes.clear();
  const QFontMetrics metrics(bar->font());
  for (int i = 0; i < count; ++i) {
    Pane p;
    p.id = ids ? ids[i] : 0;
    if (p.id == ID_SEPARATOR) {
      p.style = SBPS_NOBORDERS | SBPS_STRETCH;
    } else {
      p.text = afxui::loadString(p.id);
      // The width comes from the text in the string table and stays so when `SetPaneText` changes
      // the text. That string should be as long as the longest text the pane will show.
      p.width = metrics.horizontalAdvance(toQ(p.text));
    }
    auto* label = new QLabel(bar);
    // Without this, Qt would guess the format, and a message that looks like markup would be
    // rendered instead of shown as written.
    label->setTextFormat(Qt::PlainText);
    label->setContentsMargins(3, 0, 3, 0);
    p.label = label;
    m_panes.push_back(p);
  }
  for (int i = 0; i < GetCount(); ++i) showPane(i);
  layoutPanes();
  return TRUE;
}

int CStatusBar::CommandToIndex(UINT id) const {
  for (size_t i = 0; i < m_panes.size(); ++i)
    if (m_panes[i].id == id) return static_cast<int>(i);
  return -1;
}

UINT CStatusBar::GetItemID(int index) const {
  return index >= 0 && index < GetCount() ? m_panes[static_cast<size_t>(index)].id : 0;
}

void CStatusBar::GetItemRect(int index, LPRECT rect) const {
  if (!rect) return;
  *rect = RECT{};
  if (index < 0 || index >= GetCount()) return;
  if (auto* label = static_cast<QLabel*>(m_panes[static_cast<size_t>(index)].label)) {
    const QRect g = label->geometry();
    *rect = RECT{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
  }
}

CString CStatusBar::GetPaneText(int index) const {
  return index >= 0 && index < GetCount() ? m_panes[static_cast<size_t>(index)].text : CString();
}

BOOL CStatusBar::SetPaneText(int index, LPCTSTR text, BOOL) {
  if (index < 0 || index >= GetCount()) return FALSE;
  const CString value(text ? text : u"");
  Pane& p = m_panes[static_cast<size_t>(index)];
  // Update handlers set the same text again and again; returning here spares the label the work.
  if (p.text == value) return TRUE;
  p.text = value;
  showPane(index);
  return TRUE;
}

void CStatusBar::GetPaneInfo(int index, UINT& id, UINT& style, int& width) const {
  id = GetItemID(index);
  style = GetPaneStyle(index);
  width = index >= 0 && index < GetCount() ? m_panes[static_cast<size_t>(index)].width : 0;
}

void CStatusBar::SetPaneInfo(int index, UINT id, UINT style, int width) {
  if (index < 0 || index >= GetCount()) return;
  Pane& p = m_panes[static_cast<size_t>(index)];
  p.id = id;
  p.style = style;
  p.width = width;
  showPane(index);
  layoutPanes();
}

UINT CStatusBar::GetPaneStyle(int index) const {
  return index >= 0 && index < GetCount() ? m_panes[static_cast<size_t>(index)].style : 0;
}

void CStatusBar::SetPaneStyle(int index, UINT style) {
  if (index < 0 || index >= GetCount()) return;
  Pane& p = m_panes[static_cast<size_t>(index)];
  if (p.style == style) return;
  // Only the stretch flag affects the widths of the panes; borders and the disabled state are
  // handled by `showPane`.
  const bool widthChanged = ((p.style ^ style) & SBPS_STRETCH) != 0;
  p.style = style;
  showPane(index);
  if (widthChanged) layoutPanes();
}

CString CStatusBar::shownPaneText(int index) const {
  if (index < 0 || index >= GetCount()) return CString();
  const Pane& p = m_panes[static_cast<size_t>(index)];
  return (p.style & SBPS_DISABLED) ? CString() : p.text;
}

void CStatusBar::showPane(int index) {
  Pane& p = m_panes[static_cast<size_t>(index)];
  if (auto* label = static_cast<QLabel*>(p.label)) {
    const QString text = (p.style & SBPS_DISABLED) ? QString() : toQ(p.text);
    if (label->text() != text) label->setText(text);
    label->setFrameStyle((p.style & SBPS_NOBORDERS) ? QFrame::NoFrame : (QFrame::Panel | QFrame::Sunken));
  }
}

void CStatusBar::layoutPanes() {
  QWidget* bar = widgetOf(m_hWnd);
  if (!bar) return;
  // One pixel is left free above and below the panes.
  const int height = std::max(1, bar->height() - 2);
  int fixed = 0, stretching = 0;
  for (const Pane& p : m_panes) {
    if (p.style & SBPS_STRETCH) ++stretching;
    else fixed += p.width + 8;
  }
  // The stretching panes share what the others leave, and each fixed pane takes its width plus 8.
  // In a bar 400 wide, two panes of 30 take 76, so one stretching pane gets 324 and two get 162
  // each. In a bar that is too narrow the stretching panes shrink to 0.
  const int extra = stretching ? std::max(0, bar->width() - fixed) / stretching : 0;
  int x = 0;
  for (Pane& p : m_panes) {
    const int w = (p.style & SBPS_STRETCH) ? extra : p.width + 8;
    if (auto* label = static_cast<QLabel*>(p.label)) {
      label->setGeometry(x, 1, w, height);
      label->show();
    }
    x += w;
  }
}

CSize CStatusBar::CalcFixedLayout(BOOL stretch, BOOL horizontal) {
  QWidget* bar = widgetOf(m_hWnd);
  // Follows the font of the bar; 20 stands in while there is no window to ask.
  const int height = bar ? QFontMetrics(bar->font()).height() + 8 : 20;
  return CSize(stretch && horizontal ? 32767 : 200, height);
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) {
  const HWND handle = m_hWnd;
  StatusCmdUI state(*this);
  state.m_pOther = this;
  state.m_nIndexMax = static_cast<UINT>(GetCount());
  for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax && IsWindow(handle); state.m_nIndex++) {
    state.m_nID = m_panes[state.m_nIndex].id;
    // Separator panes have no command to ask about, so their text is changed only by direct calls.
    if (state.m_nID == ID_SEPARATOR) continue;
    if (CCmdTarget::OnCmdMsg(state.m_nID, CN_UPDATE_COMMAND_UI, &state, nullptr)) continue;
    // Panes are never disabled for want of a handler.
    state.DoUpdate(target, FALSE);
    state.m_nIndexMax = std::min(state.m_nIndexMax, static_cast<UINT>(GetCount()));
  }
  if (IsWindow(handle)) updateBarControls(*this, target, disableIfNoHandler);
}

// ---- CDialogBar -----------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CDialogBar, CControlBar)

BEGIN_MESSAGE_MAP(CDialogBar, CControlBar)
  ON_MESSAGE(WM_INITDIALOG, &CDialogBar::HandleInitDialog)
END_MESSAGE_MAP()

CDialogBar::CDialogBar() = default;
CDialogBar::~CDialogBar() = default;

BOOL CDialogBar::Create(CWnd* parent, UINT templateId, UINT style, UINT id) {
  // Looked up before the window is made, so that a missing template leaves the bar without a
  // window.
  const afxui::DialogTemplate* t = afxui::findDialogTemplate(templateId, afxui::moduleOfObject(this));
  if (!t) {
    std::fprintf(stderr, "[afxui] dialog template %u is not registered\n", templateId);
    return FALSE;
  }
  // A dialog bar is shown whatever its style says, as in MFC.
  if (!createBar(parent, style | WS_VISIBLE, id)) return FALSE;
  WindowImpl* impl = implOf(m_hWnd);
  // The order matters from here on: the font and size first, then the controls, and only then
  // WM_INITDIALOG, whose handler expects to find the controls.
  const QSize size = applyTemplateFont(impl, *t);
  m_sizeDefault = CSize(size.width(), size.height());
  impl->widget->resize(size);
  addTemplateControls(impl, *t);
  const HWND handle = m_hWnd;
  callWindowProc(this, WM_INITDIALOG, 0, 0);
  // The handler of WM_INITDIALOG may have destroyed the window; creation then counts as failed.
  if (!IsWindow(handle)) return FALSE;
  relayout();
  return TRUE;
}

BOOL CDialogBar::Create(CWnd* parent, LPCTSTR templateName, UINT style, UINT id) {
  unsigned long long value = 0;
  // The name has to be a number that fits in 16 bits: "120" opens template 120, while "70000" and
  // a null name fail.
  if (!templateName || !afx::parseUInt64(CString(templateName), value) || value > 0xFFFF) return FALSE;
  return Create(parent, static_cast<UINT>(value), style, id);
}

LRESULT CDialogBar::HandleInitDialog(WPARAM, LPARAM) {
  // Moves the values of the bar's members into its controls, which exist by the time this message
  // is sent.
  UpdateData(FALSE);
  return TRUE;
}

CSize CDialogBar::CalcFixedLayout(BOOL stretch, BOOL horizontal) {
  // Stretches along one side only: a horizontal bar keeps the template's height, a vertical one
  // its width.
  if (stretch) return horizontal ? CSize(32767, m_sizeDefault.cy) : CSize(m_sizeDefault.cx, 32767);
  return m_sizeDefault;
}

void CDialogBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) {
  // A dialog bar has no items besides its controls, so the shared walk over the child windows is
  // all it needs.
  updateBarControls(*this, target, disableIfNoHandler);
}
