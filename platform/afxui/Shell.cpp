// ShellExecute over QDesktopServices, behind a replaceable handler.
#include "afxui/Shell.h"

#include "afxui/detail/WindowImpl.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QUrl>

#include <mutex>

namespace {

// Packs the arguments of ShellExecute into a request and passes it to the installed handler, or to
// the desktop when there is none. The handler is shared state behind a mutex; both are
// function-local statics, built on first use.
std::mutex& handlerMutex() {
  static std::mutex m;
  return m;
}

afxui::ShellHandler& handler() {
  static afxui::ShellHandler h;
  return h;
}

// An address with a scheme (https:, mailto:) as it is; anything else is a file.
bool desktopOpen(const afxui::ShellRequest& r) {
  // Opening needs a GUI application; with none, or only a console one, the request is declined.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
  if (r.operation.CompareNoCase(CString("open")) != 0) return false;
  const QString target = afxui::detail::toQ(r.file);
  const QUrl url(target, QUrl::TolerantMode);
  // A drive letter parses as a one-letter scheme, so "C:/a.txt" is taken as a file and "https:" as
  // an address.
  const bool hasScheme = url.isValid() && url.scheme().size() > 1;
  if (hasScheme) return QDesktopServices::openUrl(url);
  QString path = target;
  path.replace(QLatin1Char('\\'), QLatin1Char('/'));
  if (!r.directory.IsEmpty() && QFileInfo(path).isRelative()) path = afxui::detail::toQ(r.directory) + "/" + path;
  return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

}  // namespace

HINSTANCE ShellExecute(HWND, LPCTSTR operation, LPCTSTR file, LPCTSTR parameters, LPCTSTR directory, int) {
  auto result = [](INT_PTR value) { return reinterpret_cast<HINSTANCE>(value); };
  if (!file || !*file) return result(SE_ERR_FNF);
  afxui::ShellRequest request;
  request.operation = operation && *operation ? CString(operation) : CString("open");
  request.file = CString(file);
  if (parameters) request.parameters = CString(parameters);
  if (directory) request.directory = CString(directory);
  afxui::ShellHandler h;
  {
    // The handler is copied under the lock and called outside it, so it may itself call
    // ShellExecute or setShellHandler without deadlock.
    std::lock_guard<std::mutex> lock(handlerMutex());
    h = handler();
  }
  const bool handed = h ? h(request) : desktopOpen(request);
  // Win32 callers take values above 32 as success.
  return result(handed ? 42 : SE_ERR_NOASSOC);
}

namespace afxui {
ShellHandler setShellHandler(ShellHandler h) {
  std::lock_guard<std::mutex> lock(handlerMutex());
  // Taking the old handler and storing the new one under one lock keeps other threads from seeing
  // the state between.
  ShellHandler old = std::move(handler());
  handler() = std::move(h);
  return old;
}
}  // namespace afxui
