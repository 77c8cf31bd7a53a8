// The program's message box shows the caption it is given as its title, and the program's name
// where none is given, also when the box is asked for from another thread.
#include "afx/MessageBox.h"
#include "afxui/Ui.h"
#include "afxui/Wnd.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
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
      // The worker owns what it touches, so a box that never closes fails the test without
      // hanging it: the worker is then left behind.
      auto done = std::make_shared<std::atomic<bool>>(false);
      std::thread worker([done, caption = CString(c.caption)] {
        MessageBoxW(nullptr, CString("GetCommState failed with error 5: denied"), caption, MB_OK);
        *done = true;
      });
      if (!testsupport::pumpUntil([&] { return done->load(); }, 10000)) {
        ADD_FAILURE() << "the box asked for from the worker was never closed";
        worker.detach();
        continue;
      }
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
