// The FTP window driven as a user would, against file:// folders.
#include "outside/ftp/DlgFtpMain.h"
#include "outside/ftp/FtpFace.h"

#include "afx/Collections.h"
#include "afx/ProfileSettings.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using D = CDlgFtpMain;
using testsupport::clickButton;
using testsupport::textOf;

namespace {

const char* const kPassword = "pw-Secret-9";

void writeText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> entries(const fs::path& folder) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(folder)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

bool statusHas(CDialog& d, const char* text) { return textOf(d, D::IDC_FTP_STATUS).Find(CString(text)) >= 0; }

std::vector<CString> toVector(const CStringArray& list) {
  std::vector<CString> out;
  for (INT_PTR i = 0; i < list.GetSize(); ++i) out.push_back(list[i]);
  return out;
}

// A remote file:// folder "pub" with three files, an empty local folder and settings of its own.
class FtpWindow : public ::testing::Test {
 protected:
  testsupport::TempDir dir;
  fs::path remote, local, ini;
  CString server;

  void SetUp() override {
    remote = fs::path(dir.path()) / "remote" / "pub";
    local = fs::path(dir.path()) / "local";
    ini = fs::path(dir.path()) / "settings.ini";
    fs::create_directories(remote);
    fs::create_directories(local);
    writeText(remote / "a.txt", "alpha\n");
    writeText(remote / "b.cnt", "bravo");
    writeText(remote / "run 1.meg", std::string(100000, 'm'));
    afx::profile::setFile(ini.string());
    server = CString(("file://" + (fs::path(dir.path()) / "remote").string()).c_str());
  }
  void TearDown() override { afx::profile::setFile(""); }

  // Types the site and lists it.
  void connect(CDialog& d) {
    testsupport::typeInto(d, D::IDC_FTP_SERVER, server);
    testsupport::typeInto(d, D::IDC_FTP_USER, "me");
    testsupport::typeInto(d, D::IDC_FTP_PASSWORD, kPassword);
    testsupport::typeInto(d, D::IDC_FTP_REMOTE, "pub");
    clickButton(d, D::IDC_FTP_LIST);
    ASSERT_TRUE(testsupport::pumpUntil([&] { return statusHas(d, "files in the folder") || statusHas(d, "could not"); }));
  }
  void download(CDialog& d, const std::vector<int>& rows) {
    testsupport::selectRows(d, D::IDC_FTP_FILES, rows);
    clickButton(d, D::IDC_FTP_DOWNLOAD);
    ASSERT_TRUE(testsupport::pumpUntil([&] { return statusHas(d, "files fetched") || statusHas(d, "Nothing"); }));
  }
};

}  // namespace

TEST_F(FtpWindow, FetchesTheChosenFilesAndNeverStoresThePassword) {
  testsupport::DialogScript script;
  script.then([&](CDialog& d) {
    EXPECT_EQ(textOf(d, D::IDC_FTP_LOCAL), CString(local.string().c_str()));
    // TLS unless plain FTP is chosen, which shows a warning.
    EXPECT_EQ(testsupport::checkOf(d, D::IDC_FTP_PLAIN), BST_UNCHECKED);
    EXPECT_TRUE(textOf(d, D::IDC_FTP_WARNING).IsEmpty());
    testsupport::setChecked(d, D::IDC_FTP_PLAIN, BST_CHECKED);
    EXPECT_FALSE(textOf(d, D::IDC_FTP_WARNING).IsEmpty());
    testsupport::setChecked(d, D::IDC_FTP_PLAIN, BST_UNCHECKED);
    EXPECT_TRUE(textOf(d, D::IDC_FTP_WARNING).IsEmpty());
    connect(d);
    EXPECT_EQ(testsupport::itemsOf(d, D::IDC_FTP_FILES),
              (std::vector<CString>{CString("a.txt"), CString("b.cnt"), CString("run 1.meg")}));
    download(d, {0, 2});
  });
  CStringArray list;
  Cftpfaceqv face;
  EXPECT_EQ(face.showFtpMainDoMo(CString(local.string().c_str()), &list, nullptr), 2);
  EXPECT_EQ(script.unfinished(), 0);
  EXPECT_EQ(toVector(list), (std::vector<CString>{CString((local / "a.txt").string().c_str()),
                                                  CString((local / "run 1.meg").string().c_str())}));
  EXPECT_EQ(readText(local / "run 1.meg"), std::string(100000, 'm'));
  EXPECT_EQ(entries(local), (std::vector<std::string>{"a.txt", "run 1.meg"}));

  // The site is remembered for the next time, the password is not.
  const std::string settings = readText(ini);
  EXPECT_NE(settings.find("file://"), std::string::npos);
  EXPECT_NE(settings.find("User=me"), std::string::npos);
  EXPECT_EQ(settings.find(kPassword), std::string::npos);
  testsupport::DialogScript again;
  again.then([&](CDialog& d) {
    EXPECT_EQ(textOf(d, D::IDC_FTP_SERVER), server);
    EXPECT_EQ(textOf(d, D::IDC_FTP_USER), CString("me"));
    EXPECT_EQ(textOf(d, D::IDC_FTP_REMOTE), CString("pub"));
    EXPECT_TRUE(textOf(d, D::IDC_FTP_PASSWORD).IsEmpty());
    clickButton(d, IDCANCEL);
  });
  CStringArray none;
  EXPECT_EQ(face.showFtpMainDoMo(CString("C:\\"), &none, nullptr), 0);
  EXPECT_EQ(none.GetSize(), 0);
}

TEST_F(FtpWindow, StartingFolderFallsBackToAnExistingOne) {
  const fs::path remembered = fs::path(dir.path()) / "remembered";
  fs::create_directories(remembered);
  struct Case {
    CString start;
    CString remembered;
    CString shown;
  };
  const CString home(std::getenv("HOME") != nullptr ? std::getenv("HOME") : "/");
  const Case cases[] = {
      {CString(local.string().c_str()), CString(remembered.string().c_str()), CString(local.string().c_str())},
      {CString("C:\\"), CString(remembered.string().c_str()), CString(remembered.string().c_str())},
      {CString("C:\\"), CString("/no/such/folder"), home},
      {CString(), CString(), home},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start.toUtf8() + " | " + c.remembered.toUtf8());
    afx::profile::setString("FtpClient", "LocalFolder", c.remembered);
    testsupport::DialogScript script;
    script.then([&](CDialog& d) {
      EXPECT_EQ(textOf(d, D::IDC_FTP_LOCAL), c.shown);
      clickButton(d, IDCANCEL);
    });
    CStringArray list;
    EXPECT_EQ(Cftpfaceqv().showFtpMainDoMo(c.start, &list, nullptr), 0);
    EXPECT_EQ(list.GetSize(), 0);
  }
}

TEST_F(FtpWindow, AsksBeforeReplacingAndReportsOnlyWhatArrived) {
  writeText(local / "a.txt", "mine");
  testsupport::MessageBoxRecorder boxes(IDOK);
  testsupport::DialogScript script;
  script.then([&](CDialog& d) {
    connect(d);
    // "No": the local file stays and nothing is fetched; the window stays open.
    boxes.answer(IDNO);
    download(d, {0});
    EXPECT_EQ(readText(local / "a.txt"), "mine");
    EXPECT_TRUE(statusHas(d, "Nothing"));
    // A file that vanished from the server fails; the other one arrives; the window stays open.
    fs::remove(remote / "b.cnt");
    download(d, {1, 2});
    EXPECT_TRUE(statusHas(d, "1 of 2 files fetched"));
    ASSERT_EQ(boxes.count(), 2u);
    EXPECT_GE(boxes.last().Find(CString("b.cnt")), 0);
    // "Yes": replaced, and the window closes when all chosen files arrived.
    boxes.answer(IDYES);
    download(d, {0});
  });
  CStringArray list;
  EXPECT_EQ(Cftpfaceqv().showFtpMainDoMo(CString(local.string().c_str()), &list, nullptr), 2);
  EXPECT_EQ(script.unfinished(), 0);
  EXPECT_EQ(toVector(list), (std::vector<CString>{CString((local / "run 1.meg").string().c_str()),
                                                  CString((local / "a.txt").string().c_str())}));
  EXPECT_EQ(readText(local / "a.txt"), "alpha\n");
  EXPECT_EQ(entries(local), (std::vector<std::string>{"a.txt", "run 1.meg"}));
}

TEST_F(FtpWindow, CancelStopsARunningTransferAndLeavesNoPartialFile) {
  // A remote file that never ends until the test stops feeding it.
  std::signal(SIGPIPE, SIG_IGN);
  const fs::path stream = remote / "stream.meg";
  ASSERT_EQ(::mkfifo(stream.c_str(), 0600), 0);
  std::atomic<bool> stop{false};
  std::thread feeder([&] {
    const int fd = ::open(stream.c_str(), O_WRONLY);
    if (fd < 0) return;
    const std::string chunk(4096, 's');
    while (!stop && ::write(fd, chunk.data(), chunk.size()) > 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ::close(fd);
  });
  testsupport::DialogScript script;
  script.then([&](CDialog& d) {
    connect(d);
    ASSERT_EQ(testsupport::itemsOf(d, D::IDC_FTP_FILES).size(), 4u);
    testsupport::selectRows(d, D::IDC_FTP_FILES, {3});
    clickButton(d, D::IDC_FTP_DOWNLOAD);
    ASSERT_TRUE(testsupport::pumpUntil([&] { return statusHas(d, "Fetching stream.meg"); }));
    // While it runs the site cannot be changed.
    EXPECT_FALSE(d.GetDlgItem(D::IDC_FTP_SERVER)->IsWindowEnabled());
    clickButton(d, IDCANCEL);
    ASSERT_TRUE(testsupport::pumpUntil([&] { return statusHas(d, "files fetched"); }));
    EXPECT_TRUE(statusHas(d, "0 of 1 files fetched. Stopped."));
    EXPECT_TRUE(entries(local).empty());
    EXPECT_TRUE(d.GetDlgItem(D::IDC_FTP_SERVER)->IsWindowEnabled());
    clickButton(d, IDCANCEL);
  });
  CStringArray list;
  const int fetched = Cftpfaceqv().showFtpMainDoMo(CString(local.string().c_str()), &list, nullptr);
  stop = true;
  // Unblock a feeder still waiting for a reader.
  const int fd = ::open(stream.c_str(), O_RDONLY | O_NONBLOCK);
  feeder.join();
  if (fd >= 0) ::close(fd);
  EXPECT_EQ(fetched, 0);
  EXPECT_EQ(list.GetSize(), 0);
  EXPECT_EQ(script.unfinished(), 0);
  EXPECT_TRUE(entries(local).empty());
}
