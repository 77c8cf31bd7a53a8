// Listing and fetching through libcurl against file:// folders, and the local-name rules.
#include "outside/ftp/FtpTransfer.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

void writeText(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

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

// A remote folder (file://) with three files and a sub-folder, and an empty local folder.
struct Sites {
  testsupport::TempDir dir;
  fs::path remote, local;
  ftp::Site site;
  Sites() {
    remote = fs::path(dir.path()) / "remote" / "pub";
    local = fs::path(dir.path()) / "local";
    fs::create_directories(remote / "sub");
    fs::create_directories(local);
    writeText(remote / "a.txt", "alpha\n");
    writeText(remote / "run 1.meg", std::string(200000, 'm'));
    writeText(remote / "b.cnt", "");
    site.server = "file://" + (fs::path(dir.path()) / "remote").string();
    site.remoteFolder = "pub";
  }
};

}  // namespace

TEST(FtpNames, LocalNamesNeverLeaveTheFolder) {
  struct Case {
    std::string remote;
    std::optional<std::string> local;
  };
  const Case cases[] = {
      {"data.meg", "data.meg"},
      {"run 1.cnt", "run 1.cnt"},
      {"pub/sub/data.meg", "data.meg"},  // directories are stripped
      {"/etc/passwd", "passwd"},
      {"../../x.meg", "x.meg"},
      {"..", std::nullopt},
      {".", std::nullopt},
      {"sub/..", std::nullopt},
      {"", std::nullopt},
      {"dir/", std::nullopt},
      {"..\\..\\x.meg", std::nullopt},  // a Windows separator
      {std::string("a\0b.meg", 7), std::nullopt},
      {"a\nb", std::nullopt},
      {"tab\there", std::nullopt},
      {".hidden", ".hidden"},
      {"...", "..."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.remote);
    EXPECT_EQ(ftp::safeLocalName(c.remote), c.local);
    const auto path = ftp::localPathFor("/data/in/", c.remote);
    if (c.local) {
      ASSERT_TRUE(path.has_value());
      EXPECT_EQ(fs::path(*path).parent_path(), fs::path("/data/in"));
      EXPECT_EQ(fs::path(*path).filename(), *c.local);
    } else {
      EXPECT_FALSE(path.has_value());
    }
  }
  EXPECT_FALSE(ftp::localPathFor("", "a.meg").has_value());
}

TEST(FtpNames, NameListsAndUrls) {
  EXPECT_EQ(ftp::parseNameList("b.meg\r\na.txt\r\n\r\n.\r\n..\r\npub/c.cnt\r\nb.meg\r\n"),
            (std::vector<std::string>{"a.txt", "b.meg", "c.cnt"}));
  EXPECT_EQ(ftp::parseNameList("last-without-newline"), (std::vector<std::string>{"last-without-newline"}));

  struct Case {
    std::string server;
    int port;
    std::string folder, name, url;
  };
  const Case cases[] = {
      {"example.org", 0, "", "", "ftp://example.org/"},
      {"example.org", 2121, "/pub/meg data/", "run 1.meg", "ftp://example.org:2121/pub/meg%20data/run%201.meg"},
      {"ftps://example.org:990/base", 21, "x", "a#b", "ftps://example.org:990/base/x/a%23b"},
      {"FTP://example.org", 0, "", "a/b", "ftp://example.org/a%2Fb"},
      {" file:///srv/data ", 0, "in", "", "file:///srv/data/in/"},
      {"http://example.org", 0, "", "", ""},
      {"ftp://me:secret@example.org", 0, "", "", ""},
      {"", 0, "", "", ""},
      {"ftp://", 0, "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.server);
    ftp::Site site;
    site.server = c.server;
    site.port = c.port;
    site.remoteFolder = c.folder;
    EXPECT_EQ(ftp::folderUrl(site, c.name), c.url);
    EXPECT_EQ(ftp::siteProblem(site).empty(), !c.url.empty());
  }
}

TEST(FtpTransfer, ListsAndFetchesFromAFileSite) {
  Sites s;
  std::vector<std::string> names;
  const auto listed = ftp::listFolder(s.site, names);
  ASSERT_TRUE(listed.ok) << listed.error;
  EXPECT_EQ(names, (std::vector<std::string>{"a.txt", "b.cnt", "run 1.meg"}));

  std::uint64_t lastDone = 0;
  const auto local = (s.local / "run 1.meg").string();
  const auto got = ftp::fetchFile(s.site, "run 1.meg", local, false,
                                  [&](std::uint64_t done, std::uint64_t) { lastDone = std::max(lastDone, done); });
  ASSERT_TRUE(got.ok) << got.error;
  EXPECT_EQ(readText(local), std::string(200000, 'm'));
  EXPECT_EQ(lastDone, 200000u);

  // An empty file is a file too.
  ASSERT_TRUE(ftp::fetchFile(s.site, "b.cnt", (s.local / "b.cnt").string(), false).ok);
  EXPECT_TRUE(fs::exists(s.local / "b.cnt"));
  EXPECT_EQ(entries(s.local), (std::vector<std::string>{"b.cnt", "run 1.meg"}));

  // A missing folder is an error with a reason.
  ftp::Site missing = s.site;
  missing.remoteFolder = "nowhere";
  const auto none = ftp::listFolder(missing, names);
  EXPECT_FALSE(none.ok);
  EXPECT_FALSE(none.error.empty());
  EXPECT_TRUE(names.empty());
}

TEST(FtpTransfer, FailedCancelledOrRefusedFetchesLeaveNothing) {
  Sites s;
  // A missing remote file.
  auto r = ftp::fetchFile(s.site, "absent.meg", (s.local / "absent.meg").string(), false);
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.cancelled);
  EXPECT_FALSE(r.error.empty());
  EXPECT_TRUE(entries(s.local).empty());

  // Cancelled before and during the transfer.
  std::atomic<bool> cancel{true};
  r = ftp::fetchFile(s.site, "run 1.meg", (s.local / "run 1.meg").string(), false, {}, &cancel);
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.cancelled);
  cancel = false;
  r = ftp::fetchFile(s.site, "run 1.meg", (s.local / "run 1.meg").string(), false,
                     [&](std::uint64_t done, std::uint64_t) {
                       if (done > 0) cancel = true;
                     },
                     &cancel);
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.cancelled);
  EXPECT_TRUE(entries(s.local).empty());

  // An existing local file is kept unless overwriting was chosen.
  writeText(s.local / "a.txt", "mine");
  r = ftp::fetchFile(s.site, "a.txt", (s.local / "a.txt").string(), false);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(readText(s.local / "a.txt"), "mine");
  r = ftp::fetchFile(s.site, "a.txt", (s.local / "a.txt").string(), true);
  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_EQ(readText(s.local / "a.txt"), "alpha\n");
  EXPECT_EQ(entries(s.local), (std::vector<std::string>{"a.txt"}));

  // A local folder that does not exist.
  r = ftp::fetchFile(s.site, "a.txt", (s.local / "no" / "a.txt").string(), false);
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.error.empty());
}

TEST(FtpTransfer, ErrorsNeverCarryThePassword) {
  // A server that refuses at once: nothing listens on port 1 of the local host.
  ftp::Site site;
  site.server = "127.0.0.1";
  site.port = 1;
  site.user = "me";
  site.password = "s3cret-Pw";
  std::vector<std::string> names;
  const auto r = ftp::listFolder(site, names);
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.error.empty());
  EXPECT_EQ(r.error.find("s3cret-Pw"), std::string::npos);
}
