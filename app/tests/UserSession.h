// The real program on a virtual X server, used as a user uses it.
//
// Two ways in:
// - `ProgramProcess` starts the Soravex executable on the test's X server and presses keys with
//   xdotool: for what only a process shows (its exit, the files it leaves, its first windows).
// - `USER_SCENARIO(name)` runs a scenario inside a child copy of the test executable whose Qt
//   talks to the X server: the program's own application object, main frame and documents, the
//   platform's real message boxes, file dialogs and modal loops, driven through Qt's mouse and
//   key events on the real widgets (menus are opened on the menu bar and their items clicked),
//   and pictures read back from the X server's screen.
//
// Both skip when Xvfb is not installed.
#pragma once

#include <QImage>
#include <QRect>
#include <QString>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

class CDocument;
class CMainFrame;
class CSoravexApp;
class CSoravexDocqv;
class CView;
class QWidget;

namespace usertest {

// The X server shared by the tests of this process, started on first use (1600 x 1000); an
// empty string when it cannot run (the reason in `skipReason`).
std::string display();
std::string skipReason();

// The folder holding the Soravex executable and this test executable.
std::string binaryFolder();

// Names (not paths) of the entries of a folder, sorted.
std::vector<std::string> listing(const std::string& folder);

// A started process with its environment; killed and reaped with the object.
class ProgramProcess {
 public:
  // Starts the Soravex executable with `args` on the shared X server, with a home, settings and
  // cache folder of its own under `home`.
  ProgramProcess(const std::vector<std::string>& args, const std::string& home);
  ~ProgramProcess();
  ProgramProcess(const ProgramProcess&) = delete;
  ProgramProcess& operator=(const ProgramProcess&) = delete;

  bool running();
  // The exit status once it ended (-1 while running or when killed by a signal).
  int exitCode() const { return m_exitCode; }
  // The signal that ended it (0 when it exited or still runs).
  int endSignal() const { return m_endSignal; }
  // Waits at most `seconds` for the end; true when it ended.
  bool waitForExit(double seconds);
  // Top-level windows of this process that are mapped and have a title, with their titles (the
  // main window's begins with "Soravex"; a message box's is "Soravex").
  std::vector<std::string> windowTitles();
  // The same windows without the main window (which fills the screen): message boxes and
  // dialogs.
  std::vector<std::string> dialogTitles();
  // Both lists from one look at the screen, so that they agree with each other (and the screen
  // is read once, not once per list).
  struct Shown {
    std::vector<std::string> windows, dialogs;
  };
  Shown shown();
  // Waits until a mapped window's title contains `part`; true when one did.
  bool waitForWindow(const std::string& part, double seconds);
  // Keys as xdotool names them ("Return", "Escape", "ctrl+o") to the window that has the focus.
  void key(const std::string& keys);
  // What the program wrote on its standard error.
  std::string errors() const;

 private:
  int m_pid = -1;
  int m_exitCode = -1;
  int m_endSignal = 0;
  std::string m_errFile;
};

// Whether xdotool is installed (the process tests skip without it).
bool haveXdotool();

// ---- Inside the child: the program driven through its widgets ----------------------------------

class Session {
 public:
  Session();
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Starts the program as its main() does, with `args` on its command line; false when its
  // start failed.
  bool start(const std::vector<std::string>& args = {});
  CSoravexApp* app() const { return m_app; }
  CMainFrame* frame() const;
  QWidget* mainWindow() const;
  // The active document window's view and document, or null.
  CView* activeView() const;
  CSoravexDocqv* activeDocument() const;
  QWidget* widgetOf(const CView* view) const;
  // Every document the program holds.
  std::vector<CDocument*> documents() const;

  // Lets the program run until `done` holds or `seconds` passed; true when it held.
  bool waitFor(const std::function<bool()>& done, double seconds = 20);
  // Lets the program run for a while.
  void idle(double seconds);

  // Chooses a command of the menu bar as a user does: opens its menu (and sub-menus) with the
  // mouse and clicks the item. False when no menu item has the id or it is disabled. Returns
  // when the command has run, modal windows it opened included.
  // `during` answers the modal windows the command opens, in order; those it did not need are
  // dropped when the command has run.
  using Answer = std::function<bool(QWidget*)>;
  bool choose(unsigned id, std::vector<Answer> during = {});
  // The same in a window's own menu bar (a viewer's, a workspace's).
  bool chooseIn(QWidget* window, unsigned id, std::vector<Answer> during = {});
  // Whether the menu bar holds an enabled item with the id (its menu opened to find out).
  bool isEnabled(unsigned id);
  // A visible top-level window whose title contains `part` (modeless dialogs, viewers), or
  // null; waits at most `seconds` for it.
  QWidget* window(const QString& part, double seconds = 5);
  // Clicks the button with the text (ampersands ignored) in a window; false when it has none.
  bool click(QWidget* window, const QString& text);
  // Types into a focused widget / presses keys on the focus widget.
  void keys(QWidget* w, const QString& text);
  void press(QWidget* w, int qtKey);

  // What to do with the next modal window: handlers are used in order; each returns true when
  // it dealt with the window it was given (and is then dropped). A modal window that comes when
  // no handler waits is recorded in `unexpected` and cancelled.
  void whenModal(std::function<bool(QWidget*)> handler);
  // Common answers: press a button by its text ("&Yes", "OK" ...) or the default button; pick a
  // file in a file dialog (its name typed into the dialog, then Return).
  static std::function<bool(QWidget*)> pressButton(const QString& text);
  static std::function<bool(QWidget*)> acceptDefault();
  static std::function<bool(QWidget*)> cancel();
  static std::function<bool(QWidget*)> chooseFile(const QString& path);
  // Every message box text shown, in order, and the modal windows nobody expected.
  std::vector<QString> messages;
  std::vector<QString> unexpected;
  int pendingHandlers() const;

  // The widget's picture as the X server shows it.
  QImage grab(QWidget* w) const;
  // The picture of the whole screen.
  QImage grabScreen() const;
  // Writes a picture for a person to look at, when SORAVEX_USER_PICTURES names a folder.
  void keep(const QImage& picture, const std::string& name) const;

 private:
  void tick();
  bool chooseItem(unsigned id, QWidget* window);
  CSoravexApp* m_app = nullptr;
  struct State;
  State* m_state = nullptr;
};

// ---- Reading pictures ----------------------------------------------------------------------------

// Text lines in a column strip of a picture: bands of rows that hold dark pixels within
// [x0, x1), with at least one clear row between bands.
struct Band {
  int top = 0, bottom = 0;  // inclusive
};
std::vector<Band> inkBands(const QImage& picture, int x0, int x1, int y0, int y1);
// The share of the columns in [x0, x1) that hold dark (trace) pixels anywhere in [y0, y1).
double inkedColumnShare(const QImage& picture, int x0, int x1, int y0, int y1);
// The widest run of columns in [x0, x1) without dark pixels in [y0, y1), in pixels.
int widestBlankRun(const QImage& picture, int x0, int x1, int y0, int y1);
// Whether a pixel is dark enough to be ink (text or trace) on a light ground.
bool isInk(QRgb pixel);

// Runs a scenario in a child copy of this test executable on the shared X server, which runs the
// calling test alone (a parameterised one with its parameter); the test fails with the child's
// output when the child's tests fail. `name` names the scenario in messages.
void runScenario(const char* name, const std::function<void(Session&)>& scenario, double timeoutSeconds = 150);

}  // namespace usertest

#define USER_SCENARIO(name)                                                         \
  static void name##Scenario(usertest::Session& session);                          \
  TEST(UserScenario, name) { usertest::runScenario(#name, &name##Scenario); }      \
  static void name##Scenario(usertest::Session& session)
