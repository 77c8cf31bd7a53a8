// main() of every test executable: settings and cache in a temporary folder, Qt offscreen,
// GoogleTest.
#include "afxui/Dialog.h"
#include "afxui/Shell.h"
#include "afxui/Ui.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

// Under LeakSanitizer: fontconfig keeps caches that Qt never frees; they are not our leaks.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
// Under AddressSanitizer: an impossible allocation returns null as it does without it, so the
// tests of out-of-memory paths see the code's own handling. And the leak check does not guess
// the extent of dynamic TLS blocks (the loaded modules' thread-local data, such as Mesa's LLVM
// makes): GCC 12's guess takes the allocator's chunk header before a block that starts 16 bytes
// past a page for glibc's {size, start}, and its tracer crashes scanning from there (see
// scripts/sanitize.sh). The blocks are still scanned, as the loader's allocations.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1:intercept_tls_get_addr=0"; }

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // Mesa's shader cache would be written into this process's fresh cache folder and never read
  // again.
  setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
#ifndef __SANITIZE_ADDRESS__
  // Without AddressSanitizer, a trial kept across an open of another would read freed memory
  // that the next trial often takes again, unseen: the datasets keep unloaded trials, emptied,
  // so that such a pointer shows. Under the sanitizer the trials are freed and it reports them.
  setenv("SORAVEX_CHECK_UNLOADED_TRIALS", "1", 0);
#endif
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
