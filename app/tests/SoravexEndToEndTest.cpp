// The real program under a virtual X server: started with the CTF recording on its command
// line, it reads the recording without asking anything or writing beside it (its trial files go
// to the program's working folder under the cache) and draws its waveforms, which are looked for
// in the window's pixels.
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#if __has_include(<xcb/xcb.h>)
#include <xcb/xcb.h>
#define SORAVEX_HAVE_XCB 1
#endif

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#ifdef SORAVEX_HAVE_XCB

namespace fs = std::filesystem;

namespace {

std::string findOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string all = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= all.size()) {
    const size_t end = all.find(':', start);
    const std::string dir = all.substr(start, end == std::string::npos ? std::string::npos : end - start);
    const fs::path candidate = fs::path(dir.empty() ? "." : dir) / name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return {};
}

// A child process, ended (and reaped) with the object.
class Child {
 public:
  Child(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
    m_pid = ::fork();
    if (m_pid == 0) {
      for (const std::string& e : env) ::putenv(const_cast<char*>(e.c_str()));
      std::vector<char*> args;
      for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      // Keep the test's output readable: the children's chatter goes away.
      if (std::freopen("/dev/null", "w", stderr) == nullptr) _exit(126);
      if (std::freopen("/dev/null", "w", stdout) == nullptr) _exit(126);
      ::execv(args[0], args.data());
      _exit(127);
    }
  }
  ~Child() {
    if (m_pid <= 0) return;
    ::kill(m_pid, SIGTERM);
    for (int i = 0; i < 50; ++i) {
      if (::waitpid(m_pid, nullptr, WNOHANG) == m_pid) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ::kill(m_pid, SIGKILL);
    ::waitpid(m_pid, nullptr, 0);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  bool running() { return m_pid > 0 && ::waitpid(m_pid, nullptr, WNOHANG) == 0; }

 private:
  pid_t m_pid = -1;
};

// A display number whose lock and socket are free.
int freeDisplay() {
  for (int n = 57; n < 157; ++n) {
    if (fs::exists("/tmp/.X" + std::to_string(n) + "-lock")) continue;
    if (fs::exists("/tmp/.X11-unix/X" + std::to_string(n))) continue;
    return n;
  }
  return -1;
}

struct Picture {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB
  uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

Picture grabScreen(xcb_connection_t* c) {
  Picture p;
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  xcb_get_image_reply_t* image = xcb_get_image_reply(
      c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, 0, 0, screen->width_in_pixels,
                       screen->height_in_pixels, ~0u),
      nullptr);
  if (!image) return p;
  const int length = xcb_get_image_data_length(image);
  const uint8_t* data = xcb_get_image_data(image);
  p.width = screen->width_in_pixels;
  p.height = screen->height_in_pixels;
  if (length >= p.width * p.height * 4) {
    p.pixels.resize(static_cast<size_t>(p.width) * p.height);
    for (size_t i = 0; i < p.pixels.size(); ++i)
      p.pixels[i] = uint32_t(data[4 * i]) | uint32_t(data[4 * i + 1]) << 8 | uint32_t(data[4 * i + 2]) << 16;
  }
  free(image);
  return p;
}

void writePpm(const Picture& p, const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << p.width << " " << p.height << "\n255\n";
  for (uint32_t v : p.pixels) {
    const char rgb[3] = {char(v >> 16), char(v >> 8), char(v)};
    out.write(rgb, 3);
  }
}

// Traces in a window: rows below the bars holding a run of dark pixels with lighter ones at
// both its ends, as a trace drawn on the view's ground makes. Text makes no such long runs, and
// the server's black ground before a window shows reaches the screen's edge.
// The most dark traces that one of a few columns of the picture's middle crosses from the
// toolbars down: each trace (a wave line or stretch of it) is a run of dark pixels between light
// ones. An empty window crosses none; a picture of many channels crosses one per channel row.
int traceRows(const Picture& p) {
  if (p.pixels.empty()) return 0;
  auto sum = [](uint32_t v) { return int((v >> 16) & 0xFF) + int((v >> 8) & 0xFF) + int(v & 0xFF); };
  int best = 0;
  for (int i = 1; i <= 7; ++i) {
    const int x = p.width * i / 8;
    int runs = 0;
    bool dark = false;
    for (int y = 80; y < p.height; ++y) {
      const bool now = sum(p.at(x, y)) < 200;
      if (now && !dark) ++runs;
      dark = now;
    }
    best = std::max(best, runs);
  }
  return best;
}

TEST(EndToEnd, TheProgramDrawsTheWaveformsOfARecordingOnItsCommandLine) {
  const std::string data = testsupport::testDataDir();
  if (data.empty()) GTEST_SKIP() << "SORAVEX_TESTDATA is not set";
  const fs::path recording = fs::path(data) / "ctf" / "somMDYO-18av.ds";
  if (!fs::exists(recording)) GTEST_SKIP() << "the CTF recording is missing";
  const std::string xvfb = findOnPath("Xvfb");
  if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
  const fs::path program = fs::read_symlink("/proc/self/exe").parent_path() / "Soravex";
  ASSERT_TRUE(fs::exists(program)) << program;

  testsupport::TempDir tmp;
  // A copy, so that anything written beside the recording would show.
  const fs::path source = fs::path(tmp.path()) / "source";
  const fs::path copy = source / "somMDYO-18av.ds";
  fs::create_directories(source);
  fs::copy(recording, copy, fs::copy_options::recursive);
  auto names = [](const fs::path& root) {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root)) out.push_back(e.path().string());
    std::sort(out.begin(), out.end());
    return out;
  };
  const std::vector<std::string> before = names(source);

  const int display = freeDisplay();
  ASSERT_GE(display, 0);
  const std::string name = ":" + std::to_string(display);
  Child server({xvfb, name, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"}, {});
  xcb_connection_t* c = nullptr;
  for (int i = 0; i < 100 && !c; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    xcb_connection_t* attempt = xcb_connect(name.c_str(), nullptr);
    if (xcb_connection_has_error(attempt)) {
      xcb_disconnect(attempt);
      if (!server.running()) break;
    } else {
      c = attempt;
    }
  }
  if (!c) GTEST_SKIP() << "Xvfb did not start on " << name;

  const std::string home = tmp.path() + "/home";
  fs::create_directories(home);
  Child soravex({program.string(), copy.string()},
                {"DISPLAY=" + name, "QT_QPA_PLATFORM=xcb", "HOME=" + home, "XDG_CONFIG_HOME=" + home + "/config",
                 "XDG_CACHE_HOME=" + home + "/cache", "XDG_RUNTIME_DIR=" + tmp.path(), "LC_ALL=C"});
  // Nothing to answer: wait for the drawing.
  int best = 0;
  Picture last;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
  while (std::chrono::steady_clock::now() < deadline && soravex.running()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    last = grabScreen(c);
    best = traceRows(last);
    if (best >= 6) break;
  }
  if (const char* dump = std::getenv("SORAVEX_E2E_PICTURE")) writePpm(last, dump);
  EXPECT_TRUE(soravex.running()) << "the program ended";
  // Several channels' traces: waveforms, not an empty window.
  EXPECT_GE(best, 6);
  // Nothing was written beside the recording, and no trial file anywhere: the trials are
  // written when the document is saved.
  EXPECT_EQ(names(source), before);
  int trialFiles = 0;
  if (fs::exists(home + "/cache/Soravex/working"))
    for (const auto& e : fs::recursive_directory_iterator(home + "/cache/Soravex/working"))
      trialFiles += e.path().extension() == ".trl";
  EXPECT_EQ(trialFiles, 0);
  // The recording itself is untouched.
  EXPECT_EQ(testsupport::readFileBytes((copy / "somMDYO-18av.meg4").string()),
            testsupport::readFileBytes((recording / "somMDYO-18av.meg4").string()));
  xcb_disconnect(c);
}

}  // namespace

#endif  // SORAVEX_HAVE_XCB
