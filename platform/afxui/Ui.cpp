// Qt application start-up, the Qt message box behind AfxMessageBox, and event pumping.
#include "afxui/Ui.h"

#include "afx/MessageBox.h"
#include "afx/MessageBoxTitle.h"
#include "afxui/detail/FrameImpl.h"
#include "afxui/detail/WindowImpl.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>
#include <QThread>
#include <QTimer>

namespace afxui {
// Ties message boxes and event pumping to a Qt application. startApplication creates the
// QApplication if none exists, prepares the icon theme and, on request, installs qtMessageBox as
// the message box handler. That handler shows the box directly on the application's thread and
// otherwise passes the work there, taking the caption settings from the calling thread first.
// Boxes run through execTakingKeyboard, which gives the keyboard back to the window that was
// active before.
void freeRetiredWindowWrappers();

int detail::execTakingKeyboard(QDialog& dialog) {
  // A QPointer turns null if that window is destroyed while the dialog runs, so the finished
  // handler below doesn't touch a dead widget.
  QPointer<QWidget> before = QApplication::activeWindow();
  if (!before) before = QApplication::activeModalWidget();
  QObject::connect(&dialog, &QDialog::finished, &dialog, [&dialog, before] {
    // Asked while the dialog still shows: X11 would otherwise move the keyboard to the root
    // window first and ignore the later request.
    if (before && before->isVisible() && before != &dialog) before->activateWindow();
  });
  // Activated once its loop has shown it modal.
  QTimer::singleShot(0, &dialog, [&dialog] { dialog.activateWindow(); });
  return dialog.exec();
}

namespace {

int showMessageBox(const CString& text, const CString& caption, bool untitled, UINT type) {
  QMessageBox box;
  if (!untitled) box.setWindowTitle(caption.IsEmpty() ? QCoreApplication::applicationName() : detail::toQ(caption));
  box.setText(detail::toQ(text));
  switch (type & MB_ICONMASK) {
    case MB_ICONHAND: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONASTERISK: box.setIcon(QMessageBox::Information); break;
    default: break;
  }
  struct Choice {
    QMessageBox::StandardButton button;
    int id;
  };
  // The order matters: the position picks the default button, and the last entry is the first
  // candidate for the close box.
  std::vector<Choice> choices;
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: choices = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}}; break;
    case MB_ABORTRETRYIGNORE:
      choices = {{QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}};
      break;
    case MB_YESNOCANCEL:
      choices = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
      break;
    case MB_YESNO: choices = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}}; break;
    case MB_RETRYCANCEL: choices = {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}}; break;
    default: choices = {{QMessageBox::Ok, IDOK}}; break;
  }
  QMessageBox::StandardButtons buttons;
  for (const Choice& c : choices) buttons |= c.button;
  box.setStandardButtons(buttons);
  // MB_YESNO with MB_DEFBUTTON2 gives 1, the No button. With MB_DEFBUTTON3 it gives 2, past the
  // two choices, so the range check sets no default and leaves the pick to Qt.
  size_t def = (type & MB_DEFBUTTON3) ? 2 : (type & MB_DEFBUTTON2) ? 1 : 0;
  if (def < choices.size()) box.setDefaultButton(choices[def].button);
  // The close box gives the safe answer: Cancel where there is one, else No, Abort or OK.
  QMessageBox::StandardButton escape = choices.back().button;
  for (const Choice& c : choices)
    if (c.id == IDCANCEL) escape = c.button;
  if ((type & MB_TYPEMASK) == MB_YESNO) escape = QMessageBox::No;
  // The last choice of this type is Ignore, which closing the box would otherwise return.
  if ((type & MB_TYPEMASK) == MB_ABORTRETRYIGNORE) escape = QMessageBox::Abort;
  box.setEscapeButton(escape);
  detail::execTakingKeyboard(box);
  auto* clicked = box.clickedButton();
  QMessageBox::StandardButton pressed = clicked ? box.standardButton(clicked) : escape;
  for (const Choice& c : choices)
    if (c.button == pressed) return c.id;
  for (const Choice& c : choices)
    if (c.button == escape) return c.id;
  return IDCANCEL;
}

int qtMessageBox(const CString& text, UINT type) {
  QCoreApplication* app = QCoreApplication::instance();
  // No box can be shown without a widgets application; the answer is IDCANCEL even for types that
  // have no Cancel button.
  if (!qobject_cast<QApplication*>(app)) return IDCANCEL;
  // The caption belongs to the calling thread: taken before the box moves to the UI thread.
  const CString caption = AfxMessageBoxCaption();
  const bool untitled = AfxMessageBoxUntitled();
  if (QThread::currentThread() == app->thread()) return showMessageBox(text, caption, untitled, type);
  int result = IDCANCEL;
  // The closure uses this function's locals by reference, so the call must not return before the
  // box is answered.
  afxui::detail::runOnUiThreadAndWait([&] { result = showMessageBox(text, caption, untitled, type); });
  return result;
}

}  // namespace

void startApplication(int* argc, char** argv, bool installHandlers) {
  if (!QCoreApplication::instance()) {
    // Static because QApplication keeps using argc and argv for as long as it lives; a caller that
    // passes its own must keep them alive as well.
    static int fallbackArgc = 1;
    static char name[] = "Soravex";
    static char* fallbackArgv[] = {name, nullptr};
    if (!argc || !argv) {
      argc = &fallbackArgc;
      argv = fallbackArgv;
    }
    new QApplication(*argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Soravex"));
  }
  useIconTheme();
  if (installHandlers) AfxSetMessageBoxHandler(qtMessageBox);
}

void useIconTheme() {
  static bool done = false;
  // An early call, before the application exists, returns without setting done, so it doesn't use
  // up the single run.
  if (done || !qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
  done = true;
  QStringList paths = QIcon::themeSearchPaths();
  QStringList dataDirs = QString::fromLocal8Bit(qgetenv("XDG_DATA_DIRS")).split(u':', Qt::SkipEmptyParts);
  if (dataDirs.isEmpty()) dataDirs = {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")};
  for (const QString& dir : dataDirs) {
    // An entry "/opt/share/" gives "/opt/share//icons", cleaned to "/opt/share/icons", so that the
    // duplicate check compares like with like.
    const QString icons = QDir::cleanPath(dir + QStringLiteral("/icons"));
    if (!paths.contains(icons) && QFileInfo(icons).isDir()) paths << icons;
  }
  if (!paths.contains(QStringLiteral("/usr/share/icons"))) paths << QStringLiteral("/usr/share/icons");
  QIcon::setThemeSearchPaths(paths);
  const QString theme = QIcon::themeName();
  // hicolor is only the common fallback theme, so it counts as no choice; any other theme already
  // in force is kept.
  if (!theme.isEmpty() && theme != QStringLiteral("hicolor")) return;
  for (const QString& dir : paths) {
    if (QFileInfo::exists(dir + QStringLiteral("/Adwaita/index.theme"))) {
      QIcon::setThemeName(QStringLiteral("Adwaita"));
      return;
    }
  }
}

void processEvents() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  // Where a real loop would now be idle: the frames' bars take their states.
  detail::runIdle();
  freeRetiredWindowWrappers();
}

bool isUiThread() {
  QCoreApplication* app = QCoreApplication::instance();
  // With no application every thread counts as the UI thread, which is why postMessageBox tests
  // for an instance first.
  return !app || QThread::currentThread() == app->thread();
}

bool postMessageBox(const CString& text) {
  if (!QCoreApplication::instance()) return false;
  if (isUiThread()) {
    AfxMessageBox(text);
    return true;
  }
  // The closure owns a copy of the text, since the caller's string may be gone by the time it
  // runs.
  return detail::postToUiThread([copy = text] { AfxMessageBox(copy); });
}

}  // namespace afxui
