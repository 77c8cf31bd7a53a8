// The end-of-process leak check of the sanitizer build in a process whose main thread holds the
// dynamic TLS block of a loaded module (as the GL tests do through Mesa's LLVM): the check runs
// to its end, takes what only that block points to for reachable, and still reports a leak.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

const char kModeEnv[] = "SORAVEX_DTLS_PROBE";

struct ProbeRun {
  bool ended = false;
  int exitCode = -1;  // -1 when it ended on a signal
  std::string output;
};

// This executable again with only the probe's body, in the given mode; both of its streams.
ProbeRun runProbe(const std::string& mode) {
  ProbeRun run;
  namespace fs = std::filesystem;
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  std::string out = fs::temp_directory_path().string() + "/soravex-dtls-XXXXXX";
  const int fd = ::mkstemp(out.data());
  if (fd < 0) return run;
  // With redzones of 16 bytes the probe's 4080-byte block is one 4096-byte chunk of the
  // allocator, which starts 16 bytes past a page: the place where GCC 12's LeakSanitizer takes
  // the 16 bytes before a dynamic TLS block (the allocator's chunk header) for glibc's {size,
  // start} header, and scans from a stack-depot number up over terabytes, unless its guesses at
  // dynamic TLS are turned off (intercept_tls_get_addr=0).
  const char* asan = std::getenv("ASAN_OPTIONS");
  const std::string options = std::string(asan && *asan ? asan : "") + (asan && *asan ? ":" : "") + "max_redzone=16";
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setenv(kModeEnv, mode.c_str(), 1);
    ::setenv("ASAN_OPTIONS", options.c_str(), 1);
    ::dup2(fd, 1);
    ::dup2(fd, 2);
    ::execl(self.c_str(), self.c_str(), "--gtest_filter=LeakCheck.ProbeBody", static_cast<char*>(nullptr));
    _exit(127);
  }
  ::close(fd);
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (pid > 0 && std::chrono::steady_clock::now() < deadline) {
    if (::waitpid(pid, &status, WNOHANG) == pid) {
      run.ended = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (pid > 0 && !run.ended) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
  }
  if (run.ended && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  std::ifstream in(out);
  std::ostringstream text;
  text << in.rdbuf();
  run.output = text.str();
  std::error_code ec;
  fs::remove(out, ec);
  return run;
}

bool has(const std::string& text, const char* what) { return text.find(what) != std::string::npos; }

}  // namespace

// The probe's body: the module's dynamic TLS is made in this (the main) thread and holds the only
// pointer to a heap block; in the "leak" mode a block that nothing points to is dropped as well.
TEST(LeakCheck, ProbeBody) {
  const char* mode = std::getenv(kModeEnv);
  if (!mode) GTEST_SKIP() << "run by DynamicTlsOfALoadedModuleNeitherBreaksTheCheckNorHidesALeak";
  void* module = ::dlopen(SORAVEX_DTLS_PROBE_MODULE, RTLD_NOW);
  ASSERT_TRUE(module) << ::dlerror();
  auto fill = reinterpret_cast<void (*)()>(::dlsym(module, "soravexDtlsProbeFill"));
  auto leak = reinterpret_cast<void (*)()>(::dlsym(module, "soravexDtlsProbeLeak"));
  ASSERT_TRUE(fill && leak);
  fill();
  if (std::string(mode) == "leak") leak();
}

TEST(LeakCheck, DynamicTlsOfALoadedModuleNeitherBreaksTheCheckNorHidesALeak) {
#ifndef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "the leak check runs only in the sanitizer build";
#endif
  struct Case {
    const char* mode;
    bool leaks;
  };
  for (const Case& c : {Case{"reachable", false}, Case{"leak", true}}) {
    SCOPED_TRACE(c.mode);
    const ProbeRun run = runProbe(c.mode);
    ASSERT_TRUE(run.ended) << run.output;
    EXPECT_TRUE(has(run.output, "[  PASSED  ] 1 test.")) << run.output;
    // The check itself ran to its end: its tracer did not crash.
    EXPECT_FALSE(has(run.output, "LeakSanitizer has encountered a fatal error")) << run.output;
    EXPECT_FALSE(has(run.output, "Tracer caught signal")) << run.output;
    if (c.leaks) {
      EXPECT_NE(run.exitCode, 0) << run.output;
      EXPECT_TRUE(has(run.output, "ERROR: LeakSanitizer: detected memory leaks")) << run.output;
      EXPECT_TRUE(has(run.output, "Direct leak of 77 byte(s) in 1 object(s)")) << run.output;
      // Only the dropped block: the one the dynamic TLS points to is reachable.
      EXPECT_FALSE(has(run.output, "of 100 byte(s)")) << run.output;
    } else {
      EXPECT_EQ(run.exitCode, 0) << run.output;
      EXPECT_FALSE(has(run.output, "detected memory leaks")) << run.output;
    }
  }
}
