// Drop handles, and Qt drops of local files and folders turned into WM_DROPFILES.
#include "afxui/Drop.h"

#include "afxui/Wnd.h"
#include "afxui/detail/WindowImpl.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <mutex>
#include <set>

namespace {

struct DropData {
  std::vector<CString> paths;
  CPoint point;
};

// Live handles, so that a stale or foreign handle reads as empty instead of crashing.
std::mutex& dropMutex() {
  static std::mutex m;
  return m;
}
std::set<DropData*>& liveDrops() {
  static std::set<DropData*> s;
  return s;
}

DropData* dataOf(HDROP drop) {
  std::lock_guard<std::mutex> lock(dropMutex());
  auto* d = reinterpret_cast<DropData*>(drop);
  return liveDrops().count(d) ? d : nullptr;
}

// The local paths of a drop in order; a folder keeps no trailing separator.
std::vector<CString> localPaths(const QMimeData* mime) {
  std::vector<CString> out;
  if (!mime || !mime->hasUrls()) return out;
  for (const QUrl& url : mime->urls()) {
    if (!url.isLocalFile()) continue;
    QString path = url.toLocalFile();
    while (path.size() > 1 && path.endsWith('/')) path.chop(1);
    out.push_back(afxui::detail::fromQ(path));
  }
  return out;
}

// Takes Qt's drops for a window that accepts files.
class DropFilter : public QObject {
 public:
  DropFilter(QWidget* widget, HWND handle) : QObject(widget), m_handle(handle) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove: {
        auto* e = static_cast<QDragMoveEvent*>(event);
        if (localPaths(e->mimeData()).empty()) return false;
        e->acceptProposedAction();
        return true;
      }
      case QEvent::Drop: {
        auto* e = static_cast<QDropEvent*>(event);
        std::vector<CString> paths = localPaths(e->mimeData());
        if (paths.empty()) return false;
        e->acceptProposedAction();
        const QPoint at = e->position().toPoint();
        HDROP drop = afxui::makeDrop(paths, CPoint(at.x(), at.y()));
        // The handler frees the handle with DragFinish (as in Win32, an unhandled drop leaks
        // nothing here: a handle nobody finished is freed after the message).
        afxui::detail::deliver(m_handle, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
        DragFinish(drop);
        return true;
      }
      default: return QObject::eventFilter(watched, event);
    }
  }

 private:
  HWND m_handle;
};

}  // namespace

namespace afxui {

HDROP makeDrop(const std::vector<CString>& paths, CPoint point) {
  auto* d = new DropData{paths, point};
  std::lock_guard<std::mutex> lock(dropMutex());
  liveDrops().insert(d);
  return reinterpret_cast<HDROP>(d);
}

}  // namespace afxui

UINT DragQueryFile(HDROP drop, UINT index, LPTSTR buffer, UINT size) {
  DropData* d = dataOf(drop);
  if (!d) return 0;
  if (index == 0xFFFFFFFFu) return static_cast<UINT>(d->paths.size());
  if (index >= d->paths.size()) return 0;
  const CString& path = d->paths[index];
  const UINT length = static_cast<UINT>(path.GetLength());
  if (!buffer) return length;
  if (size == 0) return 0;
  const UINT n = std::min(length, size - 1);
  for (UINT i = 0; i < n; ++i) buffer[i] = path[static_cast<int>(i)];
  buffer[n] = 0;
  return n;
}

BOOL DragQueryPoint(HDROP drop, POINT* point) {
  DropData* d = dataOf(drop);
  if (!d || !point) return FALSE;
  *point = d->point;
  return d->point.x >= 0 && d->point.y >= 0;
}

void DragFinish(HDROP drop) {
  auto* d = reinterpret_cast<DropData*>(drop);
  {
    std::lock_guard<std::mutex> lock(dropMutex());
    if (!liveDrops().erase(d)) return;
  }
  delete d;
}

void CWnd::DragAcceptFiles(BOOL accept) {
  QWidget* w = afxui::detail::widgetOf(m_hWnd);
  if (!w) return;
  for (QObject* child : w->children()) {
    if (auto* f = dynamic_cast<DropFilter*>(child)) {
      w->removeEventFilter(f);
      delete f;
    }
  }
  w->setAcceptDrops(accept != FALSE);
  if (accept) w->installEventFilter(new DropFilter(w, m_hWnd));
}
