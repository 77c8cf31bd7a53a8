// The static splitter on a plain widget: panes placed by their rows' and columns' sizes, bars
// between them dragged with the left button.
#include "afxui/Splitter.h"

#include "afxui/DocTemplate.h"
#include "afxui/Frame.h"
#include "afxui/View.h"
#include "afxui/detail/FrameImpl.h"
#include "afxui/detail/WindowImpl.h"

#include <QMouseEvent>
#include <QResizeEvent>

#include <algorithm>

using namespace afxui::detail;

namespace {

// The splitter's window: size changes as WM_SIZE; the bars are dragged here.
class SplitterWidget : public QWidget {
 public:
  // Tracking delivers moves with no button held too, which is why mouseMoveEvent tests dragging_.
  explicit SplitterWidget(QWidget* parent) : QWidget(parent) { setMouseTracking(true); }
  HWND handle = nullptr;
  CSplitterWnd* owner = nullptr;

 protected:
  void resizeEvent(QResizeEvent* e) override {
    QWidget::resizeEvent(e);
    sendSizeIfChanged(implOf(handle));
  }
  // A press anywhere in the splitter's own area arms the drag; dragBar finds out on the first move
  // whether a bar lies under the point.
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() != Qt::LeftButton || !implOf(handle)) return;
    dragging_ = true;
    from_ = e->position().toPoint();
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    const QPoint p = e->position().toPoint();
    if (!dragging_) return;
    // The start point advances after each successful step because dragBar adds the distance to the
    // current size. Measuring from the original press each time would count earlier movement
    // again.
    if (owner && implOf(handle) && owner->dragBar(CPoint(from_.x(), from_.y()), CPoint(p.x(), p.y()))) from_ = p;
  }
  void mouseReleaseEvent(QMouseEvent*) override { dragging_ = false; }

 private:
  bool dragging_ = false;
  QPoint from_;
};

// Pane ids advance by 16 per row, so a 17th column would share its id with the first column of the
// next row.
constexpr int kMaxTracks = 16;

}  // namespace

IMPLEMENT_DYNAMIC(CSplitterWnd, CWnd)

BEGIN_MESSAGE_MAP(CSplitterWnd, CWnd)
  ON_WM_SIZE()
END_MESSAGE_MAP()

CSplitterWnd::~CSplitterWnd() {
  // Done here while m_panes still exists, so the override can destroy the panes before the
  // splitter's own window.
  if (m_hWnd) DestroyWindow();
}

BOOL CSplitterWnd::CreateStatic(CWnd* parent, int rows, int cols, DWORD style, UINT id) {
  if (m_hWnd || !parent || !parent->GetSafeHwnd() || rows < 1 || cols < 1 || rows > kMaxTracks ||
      cols > kMaxTracks)
    return FALSE;
  auto* outer = dynamic_cast<CSplitterWnd*>(parent);
  auto* frame = dynamic_cast<CFrameWnd*>(parent);
  // In a frame with a layout the splitter sits in the layout's body widget, not in the frame's own
  // widget.
  QWidget* host = frame && frame->frameLayout() ? frame->frameLayout()->body.data() : widgetOf(parent->m_hWnd);
  if (!host) return FALSE;
  m_rows.assign(static_cast<size_t>(rows), Track{});
  m_cols.assign(static_cast<size_t>(cols), Track{});
  m_panes.assign(static_cast<size_t>(rows * cols), nullptr);
  auto* widget = new SplitterWidget(host);
  WindowImpl* impl = createWindowImpl(widget);
  widget->handle = impl->handle;
  widget->owner = this;
  impl->id = static_cast<int>(id);
  impl->style = style & ~WS_VISIBLE;
  impl->permanent = this;
  // The handle must be set before adoptPane below, which stores the one it reads from this object.
  m_hWnd = impl->handle;
  const HWND handle = m_hWnd;
  releaseWhenDestroyed(widget, handle);
  // The id may name no pane of the outer splitter, or one already taken. The new widget is then
  // deleted and the handle cleared, so that the object no longer counts as having a window.
  if (outer && !outer->adoptPane(this, id)) {
    delete widget;
    m_hWnd = nullptr;
    return FALSE;
  }
  // Recorded before the RecalcLayout below, so the frame's layout pass already knows its pane.
  if (frame && frame->frameLayout() && id == AFX_IDW_PANE_FIRST) frame->frameLayout()->pane = widget;
  impl->initialised = true;
  widget->setVisible((style & WS_VISIBLE) != 0);
  if (frame) frame->RecalcLayout();
  else if (outer) outer->RecalcLayout();
  return TRUE;
}

// Row 1, column 2 gives AFX_IDW_PANE_FIRST + 18; adoptPane reverses this with division and
// remainder by 16.
int CSplitterWnd::IdFromRowCol(int row, int col) const {
  return static_cast<int>(AFX_IDW_PANE_FIRST) + 16 * row + col;
}

CWnd* CSplitterWnd::GetPane(int row, int col) const {
  if (row < 0 || col < 0 || row >= GetRowCount() || col >= GetColumnCount()) return nullptr;
  const HWND pane = m_panes[static_cast<size_t>(row * GetColumnCount() + col)];
  // The stored handle is looked up again, so a pane whose window has been destroyed counts as
  // empty.
  WindowImpl* impl = implOf(pane);
  return impl ? wrapperOf(impl) : nullptr;
}

BOOL CSplitterWnd::adoptPane(CWnd* pane, UINT id) {
  const int offset = static_cast<int>(id) - static_cast<int>(AFX_IDW_PANE_FIRST);
  // An id below AFX_IDW_PANE_FIRST makes both values -1, so the row test alone rejects it. An
  // offset of 18 gives row 1, column 2.
  const int row = offset >= 0 ? offset / 16 : -1, col = offset >= 0 ? offset % 16 : -1;
  if (!pane || row < 0 || row >= GetRowCount() || col >= GetColumnCount()) return FALSE;
  HWND& slot = m_panes[static_cast<size_t>(row * GetColumnCount() + col)];
  // A slot is taken while its handle still names a window; a leftover handle of a destroyed pane
  // does not block a new one.
  if (implOf(slot)) return FALSE;
  slot = pane->GetSafeHwnd();
  return TRUE;
}

BOOL CSplitterWnd::CreateView(int row, int col, const CRuntimeClass* viewClass, SIZE initialSize,
                              CCreateContext* context) {
  if (!m_hWnd || row < 0 || col < 0 || row >= GetRowCount() || col >= GetColumnCount() || !viewClass) return FALSE;
  if (implOf(m_panes[static_cast<size_t>(row * GetColumnCount() + col)])) return FALSE;
  CObject* object = viewClass->CreateObject();
  auto* view = dynamic_cast<CView*>(object);
  // The cast is null both for a failed creation and for a class that is no view; deleting a null
  // object is harmless.
  if (!view) {
    delete object;
    return FALSE;
  }
  Track& r = m_rows[static_cast<size_t>(row)];
  Track& c = m_cols[static_cast<size_t>(col)];
  // Zero means not set yet, so sizes from SetRowInfo or an earlier view in the same track win. If
  // the first view in column 0 asks for 200 and the next for 300, the column stays at 200.
  if (r.ideal == 0) r.ideal = initialSize.cy;
  if (c.ideal == 0) c.ideal = initialSize.cx;
  const UINT id = static_cast<UINT>(IdFromRowCol(row, col));
  if (!view->Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW, CRect(0, 0, initialSize.cx, initialSize.cy), this, id,
                    context)) {
    delete view;
    return FALSE;
  }
  m_panes[static_cast<size_t>(row * GetColumnCount() + col)] = view->GetSafeHwnd();
  // The rectangle given to Create is provisional; this pass puts the view in its real place.
  RecalcLayout();
  return TRUE;
}

// Negative sizes become 0. The panes do not move until the next RecalcLayout.
void CSplitterWnd::SetRowInfo(int row, int ideal, int minimum) {
  if (row < 0 || row >= GetRowCount()) return;
  m_rows[static_cast<size_t>(row)].ideal = std::max(0, ideal);
  m_rows[static_cast<size_t>(row)].minimum = std::max(0, minimum);
}

void CSplitterWnd::SetColumnInfo(int col, int ideal, int minimum) {
  if (col < 0 || col >= GetColumnCount()) return;
  m_cols[static_cast<size_t>(col)].ideal = std::max(0, ideal);
  m_cols[static_cast<size_t>(col)].minimum = std::max(0, minimum);
}

// The current size is the result of the last layout, not the ideal; it is 0 before the first one.
void CSplitterWnd::GetRowInfo(int row, int& current, int& minimum) const {
  current = minimum = 0;
  if (row < 0 || row >= GetRowCount()) return;
  current = m_rows[static_cast<size_t>(row)].current;
  minimum = m_rows[static_cast<size_t>(row)].minimum;
}

void CSplitterWnd::GetColumnInfo(int col, int& current, int& minimum) const {
  current = minimum = 0;
  if (col < 0 || col >= GetColumnCount()) return;
  current = m_cols[static_cast<size_t>(col)].current;
  minimum = m_cols[static_cast<size_t>(col)].minimum;
}

// Every track but the last gets its ideal size while room is left, the last the rest; a track
// that would get less than its minimum is hidden (size 0) and its room passes on.
void CSplitterWnd::lay(std::vector<Track>& tracks, int total) {
  // The bars' room comes off first: three tracks in 312 pixels leave 300. Ideals of 100 and 250
  // then give 100, 200 and 0; if the second has a minimum of 220, it is hidden and the last gets
  // 200.
  int left = std::max(0, total - kBarSize * (static_cast<int>(tracks.size()) - 1));
  for (size_t i = 0; i < tracks.size(); ++i) {
    Track& t = tracks[i];
    int size = i + 1 == tracks.size() ? left : std::min(t.ideal, left);
    // The last track is exempt from its minimum, as no later track could take the room.
    if (size < t.minimum && i + 1 != tracks.size()) size = 0;
    t.current = size;
    left -= size;
  }
}

// Sizes both directions first, then walks the grid with x and y as the running corner. Empty panes
// leave their area uncovered.
void CSplitterWnd::RecalcLayout() {
  QWidget* self = widgetOf(m_hWnd);
  if (!self) return;
  lay(m_rows, self->height());
  lay(m_cols, self->width());
  int y = 0;
  for (int r = 0; r < GetRowCount(); ++r) {
    const int h = m_rows[static_cast<size_t>(r)].current;
    int x = 0;
    for (int c = 0; c < GetColumnCount(); ++c) {
      const int w = m_cols[static_cast<size_t>(c)].current;
      if (QWidget* pane = widgetOf(m_panes[static_cast<size_t>(r * GetColumnCount() + c)])) {
        pane->setGeometry(x, y, w, h);
        pane->setVisible(w > 0 && h > 0);
        // Qt can hold back the resize event of a hidden widget until it is shown; sending the size
        // here does not depend on that.
        if (WindowImpl* impl = implOf(m_panes[static_cast<size_t>(r * GetColumnCount() + c)])) sendSizeIfChanged(impl);
      }
      // A hidden track still takes the width of its bar, so dragBar can find that bar and pull the
      // track open again.
      x += w + kBarSize;
    }
    y += h + kBarSize;
  }
}

BOOL CSplitterWnd::dragBar(CPoint from, CPoint to) {
  // Finds the track before the bar at a coordinate. With sizes 100 and 200, the bar covers 100 to
  // 105, and a drag from 103 to 123 gives the first track an ideal of 120. The last track has no
  // bar after it.
  auto hit = [](const std::vector<Track>& tracks, int at) {
    int edge = 0;
    for (size_t i = 0; i + 1 < tracks.size(); ++i) {
      edge += tracks[i].current;
      if (at >= edge && at < edge + kBarSize) return static_cast<int>(i);
      edge += kBarSize;
    }
    return -1;
  };
  // Both directions are tested, so a point where two bars cross moves the row and the column
  // together.
  const int row = hit(m_rows, from.y), col = hit(m_cols, from.x);
  if (row < 0 && col < 0) return FALSE;
  if (row >= 0) {
    Track& t = m_rows[static_cast<size_t>(row)];
    t.ideal = std::max(0, t.current + (to.y - from.y));
  }
  if (col >= 0) {
    Track& t = m_cols[static_cast<size_t>(col)];
    t.ideal = std::max(0, t.current + (to.x - from.x));
  }
  RecalcLayout();
  return TRUE;
}

BOOL CSplitterWnd::DestroyWindow() {
  if (!m_hWnd) return FALSE;
  // The list is copied and cleared first, so a layout triggered while the panes are being
  // destroyed finds none of them.
  const std::vector<HWND> panes = m_panes;
  std::fill(m_panes.begin(), m_panes.end(), nullptr);
  for (HWND pane : panes)
    if (WindowImpl* impl = implOf(pane)) wrapperOf(impl)->DestroyWindow();
  return CWnd::DestroyWindow();
}

// The arguments are not needed: RecalcLayout reads the size from the widget.
void CSplitterWnd::OnSize(UINT, int, int) { RecalcLayout(); }
