// Qt application start-up for the program and the tests.
#include "afxui/Ui.h"

#include <QApplication>

namespace afxui {

void startApplication(int* argc, char** argv, bool installHandlers) {
  (void)installHandlers;
  if (QCoreApplication::instance()) return;
  static int fallbackArgc = 1;
  static char name[] = "Soravex";
  static char* fallbackArgv[] = {name, nullptr};
  if (!argc || !argv) {
    argc = &fallbackArgc;
    argv = fallbackArgv;
  }
  new QApplication(*argc, argv);
}

void processEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

}  // namespace afxui
