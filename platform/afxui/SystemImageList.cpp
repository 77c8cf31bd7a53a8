// The shell's system image lists from the desktop's file icon provider.
#include "afxui/SystemImageList.h"

#include "afxui/detail/WindowImpl.h"

#include <QApplication>
#include <QFileIconProvider>
#include <QThread>

namespace {

// Builds two icon lists on first request, one per size, and hands out pointers to them for the
// rest of the process. The lists need no lock because requests from outside the application's
// thread are turned away before the lists are touched.
struct SystemList {
  CImageList list;
  bool made = false;
};

SystemList& systemList(bool small) {
  static SystemList lists[2];
  return lists[small ? 1 : 0];
}

}  // namespace

CImageList* afxui::systemImageList(bool small) {
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (!app || QThread::currentThread() != app->thread()) return nullptr;
  SystemList& s = systemList(small);
  if (!s.made) {
    // Set before the attempt, so a build that gave no icons is not repeated; later calls go
    // straight to the count check and return null.
    s.made = true;
    const int size = small ? 16 : 32;
    const QFileIconProvider provider;
    const QAbstractFileIconProvider::IconType types[] = {
        QAbstractFileIconProvider::Computer, QAbstractFileIconProvider::Desktop, QAbstractFileIconProvider::Trashcan,
        QAbstractFileIconProvider::Network,  QAbstractFileIconProvider::Drive,   QAbstractFileIconProvider::Folder,
        QAbstractFileIconProvider::File};
    if (s.list.Create(size, size, ILC_COLOR32 | ILC_MASK, 0, 8)) {
      for (auto type : types) {
        const QPixmap pixmap = provider.icon(type).pixmap(size, size);
        if (HICON icon = afxui::detail::iconFromPixmap(pixmap)) s.list.Add(icon);
      }
    }
  }
  return s.list.GetImageCount() > 0 ? &s.list : nullptr;
}
