// The program's message box shows the caption it is given as its title, and the program's name
// where none is given, also when the box is asked for from another thread.
#include "afx/MessageBox.h"
#include "afxui/Ui.h"
#include "afxui/Wnd.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>

#include <atomic>
#include <functional>
#include <thread>

namespace {

// Closes the next message box once it shows, keeping its title.
void closeNextBox(QString& title) {
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, poll, [poll, &title] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    title = box->windowTitle();
    box->reject();
    poll->deleteLater();
  });
  poll->start(5);
}

}  // namespace

TEST(MessageBoxTitle, TheBoxIsTitledByItsCaptionOrTheProgramsName) {
  AfxMessageBoxHandler previous = AfxSetMessageBoxHandler({});
  afxui::startApplication(nullptr, nullptr, true);
  struct Case {
    const char* caption;
    bool fromWorker;
    QString title;
  } cases[] = {{"COM Port Settings Error", false, "COM Port Settings Error"},
               {"", false, QCoreApplication::applicationName()},
               {"Error", true, "Error"}};
  for (const Case& c : cases) {
    QString title;
    closeNextBox(title);
    if (c.fromWorker) {
      std::atomic<bool> done = false;
      std::thread worker([&] {
        MessageBoxW(nullptr, CString("GetCommState failed with error 5: denied"), CString(c.caption), MB_OK);
        done = true;
      });
      while (!done) afxui::processEvents();
      worker.join();
    } else {
      CWnd none;
      none.MessageBox(CString("Invalid COM Port Settings. Please change your settings."), CString(c.caption),
                      MB_OK | MB_ICONERROR);
    }
    EXPECT_EQ(title, c.title) << c.caption;
  }
  AfxSetMessageBoxHandler(previous);
}
