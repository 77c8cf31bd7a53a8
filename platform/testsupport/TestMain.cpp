// main() of every test executable: settings and cache in a temporary folder (in memory when the
// machine has room), Qt offscreen, GoogleTest.
#include "afxui/Dialog.h"
#include "afxui/Shell.h"
#include "afxui/Ui.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <linux/magic.h>
#include <string>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <vector>

// Under LeakSanitizer: fontconfig keeps caches that Qt never frees; they are not our leaks.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
// Under AddressSanitizer: an impossible allocation returns null as it does without it, so the
// tests of out-of-memory paths see the code's own handling.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }

namespace {

// Without a TMPDIR of the user's, the tests' temporary folders go to /dev/shm when it is a memory
// file system with room: reading a recording writes its trial files with fsync, which costs
// seconds per test on a disk that other builds share and tells the tests nothing.
void preferMemoryForTemporaryFiles() {
  if (std::getenv("TMPDIR")) return;
  struct statfs shm;
  if (::statfs("/dev/shm", &shm) != 0 || shm.f_type != TMPFS_MAGIC) return;
  constexpr unsigned long long kRoom = 2ull << 30;
  if (static_cast<unsigned long long>(shm.f_bavail) * shm.f_bsize < kRoom) return;
  const std::string folder = "/dev/shm/soravex-tests-" + std::to_string(::getuid());
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return;
  // Only a folder of this user's own, never one that someone else put there.
  struct stat st;
  if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) return;
  setenv("TMPDIR", folder.c_str(), 1);
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  preferMemoryForTemporaryFiles();
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // Settings written by the code under test never reach the user's own configuration.
  std::string base = std::filesystem::temp_directory_path().string() + "/soravex-config-XXXXXX";
  std::vector<char> buf(base.begin(), base.end());
  buf.push_back(0);
  const bool haveConfig = ::mkdtemp(buf.data()) != nullptr;
  if (haveConfig) {
    setenv("XDG_CONFIG_HOME", buf.data(), 1);
    // And what the program keeps in the user's cache (its working folders).
    setenv("XDG_CACHE_HOME", (std::string(buf.data()) + "/cache").c_str(), 1);
  }
  afxui::startApplication(&argc, argv, false);
  // A modal dialog outside a testsupport::DialogScript would wait for a user forever.
  afxui::setModalDriver([](CDialog& dialog) {
    CString caption;
    dialog.GetWindowText(caption);
    ADD_FAILURE() << "DoModal of \"" << caption << "\" without a testsupport::DialogScript; cancelled";
  });
  // Nor may a test open a browser or a mail program.
  afxui::setShellHandler([](const afxui::ShellRequest& r) {
    ADD_FAILURE() << "ShellExecute of \"" << r.file.toUtf8() << "\" without a testsupport::ShellRecorder";
    return false;
  });
  int result = RUN_ALL_TESTS();
  if (haveConfig) {
    std::error_code ec;
    std::filesystem::remove_all(buf.data(), ec);
  }
  return result;
}
