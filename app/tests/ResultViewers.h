// What the scenarios on result viewers share: a viewer's picture read as a person reads it, a
// window's title waited for, and the window a command opened beside the main window.
#pragma once

#include "UserSession.h"

#include <QApplication>
#include <QImage>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace usertest {

// What a person sees of a result viewer's picture, as it opens and made larger: the row names at
// the left of the plot (from `top` down) stand apart, one text line each, and the plot is not
// painted over (by a selection drawn inverted, for one).
inline void expectReadableViewer(usertest::Session& session, QWidget* viewer, int top, const std::string& name,
                                 const std::function<void(const QImage&)>& more) {
  for (const char* stage : {"opened", "larger"}) {
    SCOPED_TRACE(stage);
    if (std::string(stage) == "larger") viewer->setGeometry(20, 20, 1500, 940);
    session.idle(0.7);
    const QImage shot = session.grab(viewer);
    session.keep(shot, name + "-" + stage);
    const std::vector<usertest::Band> names = usertest::inkBands(shot, 12, 30, top, shot.height() - 30);
    EXPECT_GE(names.size(), 10u) << "no row names at the left";
    int tallest = 0;
    for (const usertest::Band& b : names) tallest = std::max(tallest, b.bottom - b.top + 1);
    EXPECT_LE(tallest, 18) << "row names run into each other";
    int dark = 0, all = 0;
    for (int y = top; y < shot.height() - 30; ++y)
      for (int x = shot.width() / 10; x < shot.width() * 9 / 10; ++x, ++all) dark += usertest::isInk(shot.pixel(x, y));
    EXPECT_LE(dark, all / 4) << "the plot is painted dark";
    more(shot);
  }
}

// Waits until a window's title holds `part`.
inline bool titleSays(usertest::Session& session, QWidget* w, const QString& part, double seconds) {
  return session.waitFor([&] { return w && w->windowTitle().contains(part); }, seconds);
}

// A window that has come beside the main window and the settings dialog (a result viewer).
inline QWidget* newWindow(usertest::Session& session, QWidget* dialog) {
  QWidget* found = nullptr;
  session.waitFor(
      [&] {
        for (QWidget* t : QApplication::topLevelWidgets())
          if (t->isVisible() && t != dialog && t != session.mainWindow()) found = t;
        return found != nullptr;
      },
      10);
  return found;
}

}  // namespace usertest
