// A short run on the real stimulus window under an X server: checkerboard and sensory entries
// with intervals through the stimulus window, the frames on the full-screen GL window, the
// triggers to a fake parallel port. The outer test starts a private Xvfb and runs the body in a
// process of its own on it; without Xvfb it is skipped.
#include "stimulus/sequencer/WndAVStim.h"

#include "SeqTestSupport.h"
#include "acquisition/ports/trigger_response/TriggerResponseFace.h"
#include "afxui/Keyboard.h"
#include "afxui/WinApp.h"
#include "parport/testing/FakeParport.h"
#include "parport/testing/FakeParportTree.h"
#include "stimulus/d3d/D3Dstim.h"
#include "stimulus/d3d/StimFlipClock.h"
#include "stimulus/d3d/StimOutput.h"
#include "stimulus/items/stimulus_sensory/StimParaSensory.h"
#include "stimulus/sequencer/AVSStimQueue.h"
#include "stimulus/sequencer/AssembleAVSStim.h"
#include "stimulus/visual/visual_stimulus/PatternReversal.h"
#include "stimulus/visual/visual_stimulus/StimFaceVisual.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Checks a whole stimulus run on a real X screen by splitting into two processes. The outer test
// looks for Xvfb on the PATH, starts it, reads the display number it chose through a pipe, and
// executes this same test binary again with kBodyEnv set; the body's exit status decides the
// result. The body queues 20 entries for a CWndAVStimqv, drives it with key presses, and compares
// the port log, the window state and grabbed pixels with what the queue should produce. The
// variable keeps the halves apart: each test skips itself in the other's process.
constexpr const char* kBodyEnv = "SORAVEX_STIM_XVFB_BODY";

// Owns one child process: the constructor forks and executes it, and the destructor sends SIGTERM
// and reaps it unless wait() already has. Copying is deleted because two owners would signal and
// reap the same pid.
class Process {
 public:
  Process(const std::string& program, const std::vector<std::string>& args, const std::vector<std::string>& env,
          bool quiet = false) {
    // The parent leaves here with the child's pid, or with -1 when the fork failed; everything
    // below runs in the child alone.
    m_pid = ::fork();
    if (m_pid != 0) return;
    // putenv() keeps the pointer instead of copying the text. The strings belong to env, which
    // stays alive until execv() takes over the environment.
    for (const std::string& e : env) ::putenv(const_cast<char*>(e.c_str()));
    // _exit() skips the exit handlers and the stdio buffers inherited from the parent, which would
    // otherwise run or be written twice.
    if (quiet && (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr))) _exit(126);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    // Reached when execv() failed; the parent then sees status 127 from wait().
    _exit(127);
  }
  ~Process() {
    // After a reap the pid may belong to another process, so it must not be signalled again.
    if (m_pid <= 0 || m_reaped) return;
    ::kill(m_pid, SIGTERM);
    ::waitpid(m_pid, nullptr, 0);
  }
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;
  // The exit status, or -1 when the process did not end within the time.
  int wait(int timeoutMs) {
    // Polls in steps of 50 ms, so 120000 ms allows 2400 polls. After a failed fork the loop is not
    // entered and the result is -1.
    for (int waited = 0; m_pid > 0 && waited < timeoutMs; waited += 50) {
      int status = 0;
      if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
        m_reaped = true;
        // Death by a signal gives -1 as well, so a crash cannot pass for status 0.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // m_reaped stays false here, which leaves the overdue child for the destructor to end.
    return -1;
  }

 private:
  pid_t m_pid = -1;
  bool m_reaped = false;
};

// Returns the first executable match in PATH order, or an empty string when there is none.
std::string findOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string all = path ? path : "/usr/bin:/bin";
  // An empty element stands for the current directory: "/bin::/usr/bin" tries /bin, then ".", then
  // /usr/bin. The <= lets a trailing colon count too: for "/bin:" the second pass starts at 5, the
  // length, and tries ".".
  for (size_t start = 0; start <= all.size();) {
    const size_t end = all.find(':', start);
    const std::string dir = all.substr(start, end == std::string::npos ? std::string::npos : end - start);
    const std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return {};
}

// The visual item holding one pattern-reversal board.
class BoardFace : public CStimFaceqvVisualqv {
 public:
  BoardFace() { replaceParameters(new CStimParaqvVisualqvPatternReversalqv, kVisualKindPatternReversal); }
  // The cast holds only while the parameters installed by the constructor are still in place.
  CStimParaqvVisualqvPatternReversalqv& board() {
    return *static_cast<CStimParaqvVisualqvPatternReversalqv*>(getStimParaqvVisualqv());
  }
};

CStimFaceqv* createBoardFace() { return new BoardFace; }

// Builds a package that sends one value over the PP1 route. The reset comes first so that the
// fields set after it are not wiped.
CTriggerPackageqv pp1Trigger(int value) {
  CTriggerPackageqv pkg;
  pkg.resetTriggerPackage();
  pkg.m_sendTrig = 1;
  pkg.m_routeEnable[kTrigRoutePP1] = 1;
  pkg.m_routeValue[kTrigRoutePP1] = value;
  return pkg;
}

}  // namespace

TEST(WndAVStimXvfb, RunOnTheStimulusWindowUnderX) {
  // Keeps the process under Xvfb from starting a further server if its filter ever lets this test
  // through.
  if (std::getenv(kBodyEnv)) GTEST_SKIP() << "already under the private X server";
  const std::string xvfb = findOnPath("Xvfb");
  if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
  // readlink() adds no terminator; the zeroed buffer and the size less one guarantee it.
  char self[4096] = {};
  const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(n, 0);
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  // With -displayfd the server picks a free display and writes its number and a newline to the
  // pipe. The parent closes its own write end right after the fork, so a server that dies gives
  // end of file instead of a long wait.
  Process server(xvfb, {"-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"},
                 {}, true);
  ::close(fds[1]);
  std::string display;
  pollfd pfd{fds[0], POLLIN, 0};
  // Takes single bytes up to the newline, waiting at most 10 s for each. "99\n" gives "99" and,
  // below, DISPLAY=:99; end of file or a timeout before the first byte leaves the string empty.
  for (char c = 0; ::poll(&pfd, 1, 10000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n';) display += c;
  ::close(fds[0]);
  if (display.empty()) GTEST_SKIP() << "Xvfb did not start";
  // Declared after server, so it is destroyed first and the body never outlives its display
  // through normal scope exit.
  Process child(self, {"--gtest_filter=WndAVStimXvfb.Body"},
                {std::string(kBodyEnv) + "=1", "QT_QPA_PLATFORM=xcb", "DISPLAY=:" + display});
  EXPECT_EQ(child.wait(120000), 0) << "the run under X failed (its output is above)";
}

// 20 entries, checkerboards and sensory items in turn, each with its trigger value: every entry
// runs, the port sees the 20 values in order, the window hides after the run, the run thread has
// ended, and the screen shows the last checkerboard.
TEST(WndAVStimXvfb, Body) {
  if (!std::getenv(kBodyEnv)) GTEST_SKIP() << "run by RunOnTheStimulusWindowUnderX";
  ASSERT_EQ(QGuiApplication::platformName(), QLatin1String("xcb"));
  itemtest::RunStateGuard state;
  CWinApp app{u"WndAVStimXvfbTest"};
  for (const char16_t* key : {u"TRIGGER_NET_PIPE1", u"TRIGGER_PORT_PP1", u"TRIGGER_PORT_SP1", u"TRIGGER_PORT_USB1"})
    app.WriteProfileInt(u"TRIGGER_PORT", key, 0);
  testsupport::MessageBoxRecorder boxes;
  parport::testing::FakeParportTree tree;
  parport::testing::FakeParportBus ports;
  tree.addPort(0, 0x378, 0, "PCSPP,TRISTATE,COMPAT");
  parport::testing::FakeRegisters* lpt1 = &ports.registers(0);
  CTriggerResponseFaceqv face;
  ASSERT_EQ(face.initPPTrig(), 0x378);
  CStimPara2Trigger::seTriggerResponseFace(&face);
  // Writes logged while the port was set up must not count as triggers in the comparison after the
  // run.
  lpt1->clearLog();

  // The registry is shared by the whole process, so the previous entry is kept and put back at the
  // end.
  const AVSStimFacadeKind visualBefore = CAssembleAVSStim09File::facadeKind(1000);
  AVSStimFacadeKind visual;
  visual.create = &createBoardFace;
  CAssembleAVSStim09File::registerFacadeKind(1000, visual);

  std::string reason;
  auto output = CStimWindowOutput::create(0, &reason);
  ASSERT_TRUE(output) << reason;
  const int width = output->width(), height = output->height();
  ASSERT_EQ(width, 1280);
  ASSERT_EQ(height, 1024);
  d3d11gl::setCurrentProvider(output.get());
  CVirtualVBlank vblank(60);
  CSwapFlipClock swap;
  {
    CD3Dstimqv presenter;
    // When buffer swaps do not wait for the display, a virtual 60 Hz clock paces the frames
    // instead. Both clocks are declared outside this block and so outlive the presenter that
    // points to one of them.
    presenter.setFlipClock(output->swapIsThrottled() ? static_cast<CStimFlipClock*>(&swap) : &vblank);
    ASSERT_EQ(presenter.initStimStandard(nullptr, nullptr, true), S_OK);
    CStimFaceqvVisual::setD3DStim(&presenter);

    constexpr int kEntries = 20;
    // These vectors come before wnd, so the window, which reaches entries and elements through raw
    // pointers, is destroyed ahead of them.
    std::vector<std::unique_ptr<CAssembleAVSStimqv>> entries;
    std::vector<std::unique_ptr<CAVSStimQueueqv>> elements;
    std::vector<CAVSStimQueueqv*> queue;
    std::vector<int> values;
    for (int j = 0; j < kEntries; ++j) {
      auto entry = std::make_unique<CAssembleAVSStimqv>();
      // The values run from 1 to 1 + 19 * 11 = 210: distinct, within one byte, and never 0, since
      // zeros are filtered out of the port log below.
      const int value = 1 + j * 11;
      CTriggerPackageqv pkg = pp1Trigger(value);
      if (j % 2 == 0) {
        auto* board = new BoardFace;
        board->board().setTriggerPackage(&pkg);
        ASSERT_EQ(board->stimPreparation(1), 1) << j;
        entry->setStimVisual(board);
      } else {
        auto* sensory = new CStimFaceqvSensoryqv;
        sensory->getStimParaSensoryqv(1)->setTriggerPackage(&pkg);
        entry->setStimuliSensory(sensory);
      }
      values.push_back(value);
      auto e = std::make_unique<CAVSStimQueueqv>();
      e->m_pAVSStim = entry.get();
      e->m_nStimWait = 30;
      e->m_nIntvlWait = 20;
      queue.push_back(e.get());
      elements.push_back(std::move(e));
      entries.push_back(std::move(entry));
    }

    CWndAVStimqv wnd;
    ASSERT_TRUE(wnd.initStimModeWnd(nullptr));
    // The window gets the vector's own storage, so queue must not grow from here on.
    wnd.m_ppAVSStimQueue = queue.data();
    wnd.m_nQueueCount = kEntries;
    wnd.setPush_StartTime(50);
    ASSERT_EQ(wnd.startStimModeWnd(&presenter, nullptr), 1);
    EXPECT_TRUE(wnd.IsWindowVisible());
    // State 1 is where the window waits with its sign; the return key starts the run, and leaving
    // state 1 shows that it was taken.
    testsupport::pressKey(wnd, 0, VK_RETURN);
    ASSERT_TRUE(testsupport::pumpUntil([&] { return wnd.m_nRunState.load() != 1; }, 5000));
    // The run thread has ended; the window has not yet gone back to its sign.
    ASSERT_TRUE(wnd.waitRunEnded(20000));
    EXPECT_EQ(wnd.m_nCurrentQueue.load(), unsigned(kEntries - 1));  // every entry ran

    // Zero writes carry no trigger value and are dropped. What remains must equal values exactly,
    // so a lost, repeated or swapped trigger fails.
    std::vector<int> raised;
    for (const auto& a : lpt1->accesses(parport::Register::Data, true))
      if (a.value != 0) raised.push_back(a.value);
    EXPECT_EQ(raised, values);
    EXPECT_EQ(boxes.count(), 0u);

    // The screen: the last checkerboard (entry 18, its first stimulus: phase 0) of the default
    // 600 x 600 board with blocks of 60, centred.
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_TRUE(screen);
    const QImage shot = screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
    if (const char* dir = std::getenv("SORAVEX_SMOKE_SHOTS")) shot.save(QString::fromUtf8(dir) + "/run-end.png");
    ASSERT_EQ(shot.width(), width);
    // On 1280 x 1024 the board starts at (340, 212).
    const int x0 = (width - 600) / 2, y0 = (height - 600) / 2;
    int wrong = 0;
    for (int row = 0; row < 10; ++row)
      for (int col = 0; col < 10; ++col) {
        // Blocks are sampled at their centres, away from the edges: block 0,0 at (370, 242) is
        // white, block 0,1 at (430, 242) black.
        const bool fg = (row + col) % 2 == 0;
        const QRgb got = shot.pixel(x0 + col * 60 + 30, y0 + row * 60 + 30) & 0xFFFFFF;
        // wrong counts every mismatch, but only the first three are printed. The mask removes the
        // alpha byte of RGB32.
        if (got != (fg ? 0xFFFFFFu : 0u) && ++wrong <= 3)
          ADD_FAILURE() << "block " << row << "," << col << " is " << std::hex << got;
      }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(shot.pixel(5, 5) & 0xFFFFFF, 0u);

    // Back to the sign, then the stop key: the window hides.
    ASSERT_TRUE(testsupport::pumpUntil([&] { return wnd.m_nRunState.load() == 1; }, 5000));
    EXPECT_TRUE(wnd.IsWindowVisible());
    testsupport::pressKey(wnd, 0, VK_ESCAPE);
    ASSERT_TRUE(testsupport::pumpUntil([&] { return !wnd.IsWindowVisible(); }, 5000));
    EXPECT_TRUE(wnd.waitRunEnded(0));
    // The frames' window has gone with it: the last board no longer covers the screen.
    testsupport::pumpUntil([] { return false; }, 200);
    // The pump above never meets its condition and so gives a fixed 200 ms of event handling
    // before the grab.
    const QImage after = screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
    if (const char* dir = std::getenv("SORAVEX_SMOKE_SHOTS")) after.save(QString::fromUtf8(dir) + "/after-stop.png");
    // This point was white at the end of the run. What lies beneath is not fixed, so anything but
    // white is accepted.
    EXPECT_NE(after.pixel(x0 + 30, y0 + 30) & 0xFFFFFF, 0xFFFFFFu);

    // A second start shows the frames' window again, above the key window: each board now
    // shows its other phase.
    ASSERT_EQ(wnd.startStimModeWnd(&presenter, nullptr), 1);
    testsupport::pressKey(wnd, 0, VK_RETURN);
    ASSERT_TRUE(testsupport::pumpUntil([&] { return wnd.m_nRunState.load() != 1; }, 5000));
    ASSERT_TRUE(wnd.waitRunEnded(20000));
    const QImage again = screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
    // Blocks 0,0, 0,1 and 1,1 in turn. Together they tell the reversed board from a screen of one
    // colour.
    EXPECT_EQ(again.pixel(x0 + 30, y0 + 30) & 0xFFFFFF, 0u);
    EXPECT_EQ(again.pixel(x0 + 90, y0 + 30) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(again.pixel(x0 + 90, y0 + 90) & 0xFFFFFF, 0u);
    testsupport::pressKey(wnd, 0, VK_ESCAPE);
    ASSERT_TRUE(testsupport::pumpUntil([&] { return !wnd.IsWindowVisible(); }, 5000));

    // The entries are cleaned while the presenter is still set; then the shared pointer is
    // cleared, and only then is the presenter cleaned.
    for (auto& entry : entries) entry->stimClean();
    CStimFaceqvVisual::setD3DStim(nullptr);
    presenter.cleanStimStandard();
  }
  d3d11gl::setCurrentProvider(nullptr);
  CAssembleAVSStim09File::registerFacadeKind(1000, visualBefore);
  CStimPara2Trigger::seTriggerResponseFace(nullptr);
}
