// The virtual X server, the program as a process, and the program driven inside a child copy of
// the test executable (see UserSession.h).
#include "UserSession.h"

#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/Dialog.h"
#include "afxui/Document.h"
#include "afxui/DocTemplate.h"
#include "afxui/Frame.h"
#include "afxui/Menu.h"
#include "afxui/Shell.h"
#include "afxui/Ui.h"
#include "afxui/View.h"
#include "afxui/detail/WindowImpl.h"
#include "app/MainFrm.h"
#include "app/SoravexApp.h"
#include "app/SoravexDoc.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace usertest {

namespace {

std::string findOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string all = path ? path : "/usr/bin:/bin";
  std::stringstream parts(all);
  std::string dir;
  while (std::getline(parts, dir, ':')) {
    const fs::path candidate = fs::path(dir.empty() ? "." : dir) / name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return {};
}

std::string readWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs a command with the test's display and returns what it printed on its standard output.
std::string capture(const std::vector<std::string>& argv) {
  int out[2];
  if (::pipe(out) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out[1], 1);
    ::close(out[0]);
    ::close(out[1]);
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) ::dup2(null, 2);
    ::setenv("DISPLAY", display().c_str(), 1);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    _exit(127);
  }
  ::close(out[1]);
  std::string text;
  char buffer[4096];
  ssize_t n;
  while ((n = ::read(out[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
  ::close(out[0]);
  ::waitpid(pid, nullptr, 0);
  return text;
}

// Xvfb servers of test processes running side by side race when one starts while another
// starts or stops: a server going down removes its socket names after another one has taken the
// same display, and the test then "could not connect to display". A lock file held across every
// start (until the new server answers) and every stop makes those steps one at a time.
class XvfbLock {
 public:
  XvfbLock() {
    const fs::path path = fs::temp_directory_path() / "soravex-xvfb.lock";
    m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (m_fd >= 0)
      while (::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
      }
  }
  ~XvfbLock() {
    if (m_fd >= 0) ::close(m_fd);
  }
  XvfbLock(const XvfbLock&) = delete;
  XvfbLock& operator=(const XvfbLock&) = delete;

 private:
  int m_fd = -1;
};

// True when a client can connect to display `number` through its socket file.
bool answers(const std::string& number) {
  const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (s < 0) return false;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = "/tmp/.X11-unix/X" + number;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  const bool ok = ::connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(s);
  return ok;
}

struct Server {
  pid_t pid = -1;
  std::string name;
  std::string reason;
  Server() {
    const std::string xvfb = findOnPath("Xvfb");
    if (xvfb.empty()) {
      reason = "Xvfb is not installed (Debian package xvfb)";
      return;
    }
    XvfbLock lock;
    for (int attempt = 0; attempt < 3 && name.empty(); ++attempt) {
      const std::string number = start(xvfb);
      if (!number.empty() && answers(number)) {
        name = ":" + number;
      } else {
        stop();
        reason = number.empty() ? "Xvfb did not start" : "Xvfb on :" + number + " does not answer";
      }
    }
    if (!name.empty()) reason.clear();
  }
  ~Server() {
    XvfbLock lock;
    stop();
  }

  // Starts a server that picks a free display itself and tells its number through a pipe;
  // the number, or an empty string when none came within 20 s.
  std::string start(const std::string& xvfb) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    pid = ::fork();
    if (pid == 0) {
      ::close(fds[0]);
      const int null = ::open("/dev/null", O_WRONLY);
      if (null >= 0) {
        ::dup2(null, 1);
        ::dup2(null, 2);
      }
      const std::string fd = std::to_string(fds[1]);
      // -noreset: the server does not reset when the program, its only client, goes, so the
      // next program of the same test never meets a server in the middle of a reset.
      ::execl(xvfb.c_str(), xvfb.c_str(), "-displayfd", fd.c_str(), "-screen", "0", "1600x1000x24", "-nolisten",
              "tcp", "-ac", "-noreset", static_cast<char*>(nullptr));
      _exit(127);
    }
    ::close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
      if (::poll(&p, 1, 200) > 0) {
        char c;
        const ssize_t n = ::read(fds[0], &c, 1);
        if (n <= 0 || c == '\n') break;
        number.push_back(c);
      }
    }
    ::close(fds[0]);
    return number;
  }

  void stop() {
    if (pid > 0) {
      ::kill(pid, SIGTERM);
      ::waitpid(pid, nullptr, 0);
    }
    pid = -1;
  }
};

Server& server() {
  static Server s;
  return s;
}

bool isChild(const std::string& test) {
  const char* wanted = std::getenv("SORAVEX_USER_SCENARIO");
  return wanted && test == wanted;
}

// The full name of the running test (suite.name, with a parameterised suite's prefix and
// parameter), which the child runs alone.
std::string currentTest() {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  return info ? std::string(info->test_suite_name()) + "." + info->name() : std::string();
}

}  // namespace

std::string display() {
  // Inside a scenario's child the display is the parent's.
  if (std::getenv("SORAVEX_USER_SCENARIO")) {
    const char* d = std::getenv("DISPLAY");
    return d ? d : "";
  }
  return server().name;
}

std::string skipReason() { return server().reason; }

std::string binaryFolder() { return fs::read_symlink("/proc/self/exe").parent_path().string(); }

std::vector<std::string> listing(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

bool haveXdotool() { return !findOnPath("xdotool").empty(); }

// ---- The program as a process ----------------------------------------------------------------

ProgramProcess::ProgramProcess(const std::vector<std::string>& args, const std::string& home) {
  const std::string program = binaryFolder() + "/Soravex";
  fs::create_directories(home);
  m_errFile = home + "/stderr.txt";
  const std::string name = display();
  m_pid = ::fork();
  if (m_pid == 0) {
    ::setenv("DISPLAY", name.c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (home + "/cache").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", home.c_str(), 1);
    ::setenv("LC_ALL", "C", 1);
    const int err = ::open(m_errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (err >= 0) ::dup2(err, 2);
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) ::dup2(null, 1);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    _exit(127);
  }
}

ProgramProcess::~ProgramProcess() {
  if (!running()) return;
  ::kill(m_pid, SIGTERM);
  if (waitForExit(5)) return;
  ::kill(m_pid, SIGKILL);
  ::waitpid(m_pid, nullptr, 0);
  m_pid = -1;
}

bool ProgramProcess::running() {
  if (m_pid <= 0) return false;
  int status = 0;
  const pid_t r = ::waitpid(m_pid, &status, WNOHANG);
  if (r == 0) return true;
  if (r == m_pid) {
    m_exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    m_endSignal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  }
  m_pid = -1;
  return false;
}

bool ProgramProcess::waitForExit(double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (running()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

namespace {

struct ShownWindow {
  std::string title;
  int width = 0;
};

std::vector<ShownWindow> shownWindows(int pid) {
  std::vector<ShownWindow> shown;
  if (pid <= 0) return shown;
  const std::string xdotool = findOnPath("xdotool");
  if (xdotool.empty()) return shown;
  std::stringstream ids(capture({xdotool, "search", "--onlyvisible", "--pid", std::to_string(pid), "--name", ""}));
  std::string id;
  while (ids >> id) {
    std::string title = capture({xdotool, "getwindowname", id});
    while (!title.empty() && (title.back() == '\n' || title.back() == '\r')) title.pop_back();
    // Windows without a title are Qt's own helpers, never a window of the program.
    if (title.empty()) continue;
    // "WIDTH=..." among the lines of --shell.
    std::stringstream geometry(capture({xdotool, "getwindowgeometry", "--shell", id}));
    std::string line;
    int width = 0;
    while (std::getline(geometry, line))
      if (line.rfind("WIDTH=", 0) == 0) width = std::atoi(line.c_str() + 6);
    shown.push_back({title, width});
  }
  return shown;
}

}  // namespace

ProgramProcess::Shown ProgramProcess::shown() {
  Shown lists;
  for (const ShownWindow& s : shownWindows(m_pid)) {
    lists.windows.push_back(s.title);
    if (s.width < 1400) lists.dialogs.push_back(s.title);
  }
  return lists;
}

std::vector<std::string> ProgramProcess::windowTitles() { return shown().windows; }

std::vector<std::string> ProgramProcess::dialogTitles() { return shown().dialogs; }

bool ProgramProcess::waitForWindow(const std::string& part, double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < deadline && running()) {
    for (const std::string& t : windowTitles())
      if (t.find(part) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  return false;
}

void ProgramProcess::key(const std::string& keys) {
  // A window that has just been mapped takes the keyboard a moment later.
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  const std::string xdotool = findOnPath("xdotool");
  if (!xdotool.empty()) capture({xdotool, "key", "--clearmodifiers", keys});
}

std::string ProgramProcess::errors() const { return readWhole(m_errFile); }

// ---- The program inside the child ----------------------------------------------------------

struct Session::State {
  std::deque<std::function<bool(QWidget*)>> handlers;
  QTimer* timer = nullptr;
  bool inTick = false;
};

Session::Session() : m_state(new State) {
  // The platform's real windows: Qt's message boxes, file dialogs and modal loops; the texts
  // of the message boxes are kept for the scenario.
  afxui::startApplication(nullptr, nullptr, true);
  const AfxMessageBoxHandler shown = AfxSetMessageBoxHandler({});
  AfxSetMessageBoxHandler([this, shown](const CString& text, UINT type) {
    messages.push_back(QString::fromUtf16(text.GetString(), text.GetLength()));
    return shown(text, type);
  });
  afxui::setModalDriver({});
  afxui::setFileDialogHandler({});
  m_state->timer = new QTimer;
  m_state->timer->setInterval(100);
  QObject::connect(m_state->timer, &QTimer::timeout, [this] { tick(); });
  m_state->timer->start();
}

Session::~Session() {
  // Closing asks nothing of a person who is not there: every question is answered No.
  m_state->timer->stop();
  AfxSetMessageBoxHandler([](const CString&, UINT) { return IDNO; });
  if (m_app) {
    if (CWnd* main = m_app->m_pMainWnd; main && main->GetSafeHwnd()) main->DestroyWindow();
    afxui::processEvents();
    delete m_app;
  }
  afxui::processEvents();
  delete m_state->timer;
  delete m_state;
}

bool Session::start(const std::vector<std::string>& args) {
  m_app = new CSoravexApp;
  m_app->m_bSplash = false;
  std::vector<CString> line;
  for (const std::string& a : args) line.emplace_back(a.c_str());
  m_app->SetCommandLine(line);
  const bool started = m_app->InitInstance();
  afxui::processEvents();
  return started;
}

CMainFrame* Session::frame() const { return m_app ? dynamic_cast<CMainFrame*>(m_app->m_pMainWnd) : nullptr; }

QWidget* Session::mainWindow() const {
  CMainFrame* f = frame();
  return f ? afxui::detail::widgetOf(f->m_hWnd) : nullptr;
}

CView* Session::activeView() const {
  CMainFrame* f = frame();
  CMDIChildWnd* child = f ? f->MDIGetActive() : nullptr;
  return child ? child->GetActiveView() : nullptr;
}

CSoravexDocqv* Session::activeDocument() const {
  CView* v = activeView();
  return v ? dynamic_cast<CSoravexDocqv*>(v->GetDocument()) : nullptr;
}

QWidget* Session::widgetOf(const CView* view) const { return view ? afxui::detail::widgetOf(view->m_hWnd) : nullptr; }

std::vector<CDocument*> Session::documents() const {
  std::vector<CDocument*> all;
  if (!m_app) return all;
  POSITION tp = m_app->GetFirstDocTemplatePosition();
  while (tp) {
    CDocTemplate* t = m_app->GetNextDocTemplate(tp);
    POSITION dp = t->GetFirstDocPosition();
    while (dp) all.push_back(t->GetNextDoc(dp));
  }
  return all;
}

bool Session::waitFor(const std::function<bool()>& done, double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    afxui::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

void Session::idle(double seconds) {
  waitFor([] { return false; }, seconds);
}

void Session::whenModal(std::function<bool(QWidget*)> handler) { m_state->handlers.push_back(std::move(handler)); }

int Session::pendingHandlers() const { return static_cast<int>(m_state->handlers.size()); }

void Session::tick() {
  if (m_state->inTick) return;
  QWidget* modal = QApplication::activeModalWidget();
  if (!modal || !modal->isVisible()) return;
  // A menu's own loop is not a window of the program.
  if (qobject_cast<QMenu*>(modal)) return;
  m_state->inTick = true;
  if (std::getenv("SORAVEX_USER_DEBUG"))
    std::fprintf(stderr, "modal '%s' (%s), %d answers wait\n", qPrintable(modal->windowTitle()),
                 modal->metaObject()->className(), static_cast<int>(m_state->handlers.size()));
  if (!m_state->handlers.empty()) {
    std::function<bool(QWidget*)> handler = m_state->handlers.front();
    if (handler(modal)) m_state->handlers.pop_front();
  } else {
    QString what = modal->windowTitle();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) what += " | " + box->text();
    unexpected.push_back(what);
    if (auto* d = qobject_cast<QDialog*>(modal)) d->reject();
    else modal->close();
  }
  m_state->inTick = false;
}

std::function<bool(QWidget*)> Session::pressButton(const QString& text) {
  return [text](QWidget* w) {
    const QString wanted = QString(text).remove('&');
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
      if (!b->isVisible() || QString(b->text()).remove('&') != wanted) continue;
      QTest::mouseClick(b, Qt::LeftButton);
      return true;
    }
    return false;
  };
}

std::function<bool(QWidget*)> Session::acceptDefault() {
  return [](QWidget* w) {
    QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, Qt::Key_Return);
    return true;
  };
}

std::function<bool(QWidget*)> Session::cancel() {
  return [](QWidget* w) {
    QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, Qt::Key_Escape);
    return true;
  };
}

std::function<bool(QWidget*)> Session::chooseFile(const QString& path) {
  return [path](QWidget* w) {
    auto* dialog = qobject_cast<QFileDialog*>(w);
    if (!dialog) return false;
    auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
    if (!name) return false;
    name->setFocus();
    // Set whole rather than typed: the dialog's completer would take a typed path's Return.
    name->setText(path);
    QTest::keyClick(name, Qt::Key_Return);
    return true;
  };
}

namespace {

// The positions leading to the item with the id in a menu: a pop-up's position at each level,
// the item's last. The Qt menus are filled from the same menu when they open, one action per
// position (separators included).
bool findPositions(CMenu* menu, unsigned id, std::vector<int>& path) {
  const int count = menu ? menu->GetMenuItemCount() : 0;
  for (int i = 0; i < count; ++i) {
    path.push_back(i);
    if (CMenu* sub = menu->GetSubMenu(i)) {
      if (findPositions(sub, id, path)) return true;
    } else if (menu->GetMenuItemID(i) == id) {
      return true;
    }
    path.pop_back();
  }
  return false;
}

}  // namespace

// Opens the menus down to the item with the id; `item` is its live action.
// The positions of the item with the id in a Qt menu, depth first; false when it has none.
static bool findQtPositions(const QList<QAction*>& actions, unsigned id, std::vector<int>& path) {
  for (int i = 0; i < actions.size(); ++i) {
    path.push_back(i);
    if (!actions[i]->menu() && actions[i]->data().toUInt() == id) return true;
    if (actions[i]->menu() && findQtPositions(actions[i]->menu()->actions(), id, path)) return true;
    path.pop_back();
  }
  return false;
}

// Opens the menus down to the item with the id in the main window's menu bar or, given a
// window, in that window's own menu bar, as a user would with the mouse.
static bool openMenuPath(Session& s, unsigned id, QAction*& item, std::vector<QMenu*>& opened,
                         QWidget* window = nullptr) {
  QWidget* main = window ? window : s.mainWindow();
  QMenuBar* bar = main ? main->findChild<QMenuBar*>() : nullptr;
  std::vector<int> path;
  if (window) {
    if (!bar || !findQtPositions(bar->actions(), id, path)) return false;
  } else {
    CMainFrame* frame = s.frame();
    if (!bar || !frame || !findPositions(frame->GetMenu(), id, path)) return false;
  }
  const QList<QAction*> tops = bar->actions();
  if (path[0] >= tops.size() || !tops[path[0]]->menu()) return false;
  QAction* top = tops[path[0]];
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(top).center());
  QMenu* current = top->menu();
  if (!s.waitFor([current] { return current->isVisible(); }, 5)) return false;
  opened.push_back(current);
  for (size_t level = 1; level < path.size(); ++level) {
    const QList<QAction*> actions = current->actions();
    if (path[level] >= actions.size()) return false;
    QAction* a = actions[path[level]];
    if (level + 1 == path.size()) {
      item = a;
      return a->data().toUInt() == id;
    }
    QMenu* sub = a->menu();
    if (!sub || !a->isEnabled()) return false;
    const QPoint at = current->actionGeometry(a).center();
    QTest::mouseMove(current, at);
    QTest::mouseClick(current, Qt::LeftButton, {}, at);
    if (!s.waitFor([sub] { return sub->isVisible(); }, 5)) return false;
    current = sub;
    opened.push_back(current);
  }
  return false;
}

static void closeMenus(std::vector<QMenu*>& opened) {
  for (auto it = opened.rbegin(); it != opened.rend(); ++it)
    if ((*it)->isVisible()) (*it)->hide();
  afxui::processEvents();
}

bool Session::isEnabled(unsigned id) {
  QAction* item = nullptr;
  std::vector<QMenu*> opened;
  const bool enabled = openMenuPath(*this, id, item, opened) && item->isEnabled() && item->isVisible();
  closeMenus(opened);
  return enabled;
}

bool Session::choose(unsigned id, std::vector<Answer> during) { return chooseIn(nullptr, id, std::move(during)); }

bool Session::chooseIn(QWidget* window, unsigned id, std::vector<Answer> during) {
  // The command's own answers go before any that wait for later windows.
  const size_t waiting = m_state->handlers.size();
  for (auto it = during.rbegin(); it != during.rend(); ++it) m_state->handlers.push_front(*it);
  const bool done = chooseItem(id, window);
  // The menu hands the command on after it closed: wait until the command's windows came and
  // were answered, or for a short while when it needs no answer.
  if (done) {
    if (during.empty()) idle(0.3);
    else {
      // Answers not asked for within two seconds of quiet were not needed (a question that
      // did not come: a document without changes closes without asking).
      auto quietSince = std::chrono::steady_clock::now();
      size_t left = m_state->handlers.size();
      waitFor(
          [&] {
            const auto now = std::chrono::steady_clock::now();
            if (QApplication::activeModalWidget() || m_state->handlers.size() != left) {
              quietSince = now;
              left = m_state->handlers.size();
            }
            return (left <= waiting && !QApplication::activeModalWidget()) || now - quietSince > std::chrono::seconds(2);
          },
          15);
    }
  }
  while (m_state->handlers.size() > waiting) m_state->handlers.pop_front();
  return done;
}

bool Session::chooseItem(unsigned id, QWidget* window) {
  QAction* item = nullptr;
  std::vector<QMenu*> opened;
  if (!openMenuPath(*this, id, item, opened, window) || !item->isEnabled()) {
    closeMenus(opened);
    return false;
  }
  QMenu* menu = opened.back();
  const QPoint at = menu->actionGeometry(item).center();
  if (std::getenv("SORAVEX_USER_DEBUG"))
    std::fprintf(stderr, "choose %u: '%s' in '%s' at %d,%d\n", id, qPrintable(item->text()), qPrintable(menu->title()),
                 at.x(), at.y());
  QTest::mouseMove(menu, at);
  QTest::mouseClick(menu, Qt::LeftButton, {}, at);
  afxui::processEvents();
  return true;
}

QWidget* Session::window(const QString& part, double seconds) {
  QWidget* found = nullptr;
  waitFor(
      [&] {
        for (QWidget* t : QApplication::topLevelWidgets())
          if (t->isVisible() && t->windowTitle().contains(part)) found = t;
        return found != nullptr;
      },
      seconds);
  return found;
}

bool Session::click(QWidget* window, const QString& text) {
  if (!window) return false;
  const QString wanted = QString(text).remove('&');
  for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
    if (!b->isVisible() || !b->isEnabled() || QString(b->text()).remove('&') != wanted) continue;
    QTest::mouseClick(b, Qt::LeftButton);
    afxui::processEvents();
    return true;
  }
  return false;
}

void Session::keys(QWidget* w, const QString& text) { QTest::keyClicks(w, text); }

void Session::press(QWidget* w, int qtKey) { QTest::keyClick(w, static_cast<Qt::Key>(qtKey)); }

QImage Session::grab(QWidget* w) const {
  if (!w) return {};
  QScreen* screen = QGuiApplication::primaryScreen();
  const QPoint origin = w->mapToGlobal(QPoint(0, 0));
  return screen->grabWindow(0, origin.x(), origin.y(), w->width(), w->height()).toImage();
}

QImage Session::grabScreen() const { return QGuiApplication::primaryScreen()->grabWindow(0).toImage(); }

void Session::keep(const QImage& picture, const std::string& name) const {
  const char* folder = std::getenv("SORAVEX_USER_PICTURES");
  if (folder && *folder) picture.save(QString::fromStdString(std::string(folder) + "/" + name + ".png"));
}

// ---- Reading pictures ----------------------------------------------------------------------

bool isInk(QRgb p) { return qRed(p) + qGreen(p) + qBlue(p) < 3 * 128; }

std::vector<Band> inkBands(const QImage& picture, int x0, int x1, int y0, int y1) {
  std::vector<Band> bands;
  x0 = std::max(0, x0);
  x1 = std::min(picture.width(), x1);
  y0 = std::max(0, y0);
  y1 = std::min(picture.height(), y1);
  bool inBand = false;
  for (int y = y0; y < y1; ++y) {
    bool ink = false;
    for (int x = x0; x < x1 && !ink; ++x) ink = isInk(picture.pixel(x, y));
    if (ink && !inBand) bands.push_back({y, y});
    if (ink) bands.back().bottom = y;
    inBand = ink;
  }
  return bands;
}

double inkedColumnShare(const QImage& picture, int x0, int x1, int y0, int y1) {
  x0 = std::max(0, x0);
  x1 = std::min(picture.width(), x1);
  y0 = std::max(0, y0);
  y1 = std::min(picture.height(), y1);
  if (x1 <= x0) return 0;
  int inked = 0;
  for (int x = x0; x < x1; ++x) {
    for (int y = y0; y < y1; ++y) {
      if (isInk(picture.pixel(x, y))) {
        ++inked;
        break;
      }
    }
  }
  return double(inked) / (x1 - x0);
}

int widestBlankRun(const QImage& picture, int x0, int x1, int y0, int y1) {
  x0 = std::max(0, x0);
  x1 = std::min(picture.width(), x1);
  y0 = std::max(0, y0);
  y1 = std::min(picture.height(), y1);
  int widest = 0, run = 0;
  for (int x = x0; x < x1; ++x) {
    bool ink = false;
    for (int y = y0; y < y1 && !ink; ++y) ink = isInk(picture.pixel(x, y));
    run = ink ? 0 : run + 1;
    widest = std::max(widest, run);
  }
  return widest;
}

// ---- Scenarios in a child ------------------------------------------------------------------

void runScenario(const char* name, const std::function<void(Session&)>& scenario, double timeoutSeconds) {
  const std::string test = currentTest();
  if (isChild(test)) {
    // A scenario that hangs ends its child; the parent reports it.
    ::alarm(static_cast<unsigned>(timeoutSeconds));
    Session session;
    scenario(session);
    EXPECT_TRUE(session.unexpected.empty()) << "unexpected windows: " << session.unexpected.size() << ", first: "
                                            << (session.unexpected.empty() ? "" : session.unexpected[0].toStdString());
    return;
  }
  if (display().empty()) GTEST_SKIP() << skipReason();
  const std::string exe = fs::read_symlink("/proc/self/exe").string();
  const std::string filter = "--gtest_filter=" + test;
  const std::string screen = display();
  int status = 0;
  bool ended = false;
  std::string output;
  // One run of the scenario in a child with a home folder of its own.
  auto runChild = [&] {
    std::string folder = fs::temp_directory_path().string() + "/soravex-user-XXXXXX";
    if (!::mkdtemp(folder.data())) {
      output = "no temporary folder";
      ended = false;
      return;
    }
    const std::string home = folder;
    const std::string out = home + "/output.txt";
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::setenv("SORAVEX_USER_SCENARIO", test.c_str(), 1);
      ::setenv("DISPLAY", screen.c_str(), 1);
      ::setenv("QT_QPA_PLATFORM", "xcb", 1);
      ::setenv("HOME", home.c_str(), 1);
      ::setenv("XDG_CACHE_HOME", (home + "/cache").c_str(), 1);
      ::setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
      ::setenv("XDG_RUNTIME_DIR", home.c_str(), 1);
      ::setenv("SORAVEX_USER_HOME", home.c_str(), 1);
      const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd >= 0) {
        ::dup2(fd, 1);
        ::dup2(fd, 2);
      }
      ::execl(exe.c_str(), exe.c_str(), filter.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    status = 0;
    ended = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds + 10);
    while (std::chrono::steady_clock::now() < deadline) {
      if (::waitpid(pid, &status, WNOHANG) == pid) {
        ended = true;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!ended) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
    }
    output = readWhole(out);
    std::error_code ec;
    fs::remove_all(home, ec);
  };
  runChild();
  // LeakSanitizer's own tracer can crash at exit on a loaded machine after the scenario passed
  // ("LeakSanitizer has encountered a fatal error", no leak report): that run says nothing of
  // the program, so it is run once more. Leak reports and failures are never run again.
  const bool tracerCrashed = output.find("LeakSanitizer has encountered a fatal error") != std::string::npos &&
                             output.find("detected memory leaks") == std::string::npos &&
                             output.find("[  PASSED  ] 1 test.") != std::string::npos;
  if (ended && tracerCrashed) runChild();
  if (output.find("[  SKIPPED ]") != std::string::npos && output.find("[  FAILED  ]") == std::string::npos)
    GTEST_SKIP() << "the scenario skipped:\n" << output;
  EXPECT_TRUE(ended && WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "the scenario " << name << (ended ? " failed" : " did not end in time") << ":\n"
      << output;
  // A child whose filter matched nothing would pass without running the scenario.
  EXPECT_NE(output.find("[ RUN      ] " + test), std::string::npos)
      << "the child did not run " << test << ":\n" << output;
}

}  // namespace usertest
