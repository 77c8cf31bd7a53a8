// Files saved together: none replaces its target before all are complete, and a batch that is
// not committed leaves every target as it was.
#include "afx/File.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void put(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Every file in the folder, so that a temporary file left behind shows.
size_t filesIn(const std::string& folder) {
  size_t n = 0;
  for (const auto& e : fs::directory_iterator(folder)) n += e.is_regular_file();
  return n;
}

bool writeInto(CSaveBatch& batch, const CString& path, const std::string& text) {
  CSaveFile file;
  if (!file.Open(path)) return false;
  file.Write(text.data(), text.size());
  return file.CommitWith(batch) == TRUE;
}

}  // namespace

TEST(SaveBatch, TargetsChangeOnlyAtCommitAndAllAtOnce) {
  testsupport::TempDir dir;
  const std::string a = dir.path() + "/a.trl", b = dir.path() + "/b.trl";
  put(a, "old a");
  CSaveBatch batch;
  ASSERT_TRUE(writeInto(batch, dir.file("a.trl"), "new a"));
  ASSERT_TRUE(writeInto(batch, dir.file("b.trl"), "new b"));
  EXPECT_EQ(batch.GetCount(), 2u);
  // Complete but not in place: the old file is still what a reader finds.
  EXPECT_EQ(contents(a), "old a");
  EXPECT_FALSE(fs::exists(b));
  ASSERT_TRUE(batch.Commit());
  EXPECT_EQ(contents(a), "new a");
  EXPECT_EQ(contents(b), "new b");
  EXPECT_EQ(filesIn(dir.path()), 2u);  // no temporary file stays
  EXPECT_EQ(batch.GetCount(), 0u);
}

TEST(SaveBatch, ABatchNotCommittedLeavesEveryTargetAndNoTemporaryFile) {
  testsupport::TempDir dir;
  const std::string a = dir.path() + "/a.trl";
  put(a, "old a");
  {
    CSaveBatch batch;
    ASSERT_TRUE(writeInto(batch, dir.file("a.trl"), "new a"));
    ASSERT_TRUE(writeInto(batch, dir.file("c.trl"), "new c"));
  }
  EXPECT_EQ(contents(a), "old a");
  EXPECT_FALSE(fs::exists(dir.path() + "/c.trl"));
  EXPECT_EQ(filesIn(dir.path()), 1u);
}

TEST(SaveBatch, ARenameThatFailsStopsTheBatchAndRemovesWhatIsLeft) {
  testsupport::TempDir dir;
  // The second target is a folder that holds a file: no file can be renamed over it.
  fs::create_directory(dir.path() + "/b.trl");
  put(dir.path() + "/b.trl/inside", "x");
  put(dir.path() + "/c.trl", "old c");
  CSaveBatch batch;
  ASSERT_TRUE(writeInto(batch, dir.file("a.trl"), "new a"));
  ASSERT_TRUE(writeInto(batch, dir.file("b.trl"), "new b"));
  ASSERT_TRUE(writeInto(batch, dir.file("c.trl"), "new c"));
  CFileException error;
  EXPECT_FALSE(batch.Commit(&error));
  EXPECT_NE(error.m_cause, CFileException::none);
  // Each target is either its old or its new file, whole; the one after the failure is old.
  EXPECT_EQ(contents(dir.path() + "/a.trl"), "new a");
  EXPECT_TRUE(fs::is_directory(dir.path() + "/b.trl"));
  EXPECT_EQ(contents(dir.path() + "/c.trl"), "old c");
  EXPECT_EQ(filesIn(dir.path()), 2u);
}

TEST(SaveBatch, QueuedFilesArriveAtCommitAndAFailedOneKeepsEveryTarget) {
  struct Case {
    const char* name;
    bool failing;  // the second file's folder does not exist
  };
  for (const Case& c : {Case{"all written", false}, Case{"one cannot be made", true}}) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    put(dir.path() + "/a.trl", "old a");
    put(dir.path() + "/c.trl", "old c");
    CSaveBatch batch;
    auto bytes = [](const std::string& text) { return std::vector<BYTE>(text.begin(), text.end()); };
    ASSERT_TRUE(batch.Queue(dir.file("a.trl"), bytes("new a")));
    ASSERT_TRUE(batch.Queue(c.failing ? dir.file("missing/b.trl") : dir.file("b.trl"), bytes("new b")));
    // Each target stays as it was until the commit, failure or not.
    EXPECT_EQ(contents(dir.path() + "/a.trl"), "old a");
    CFileException error;
    if (c.failing) {
      // Once a write of the batch failed, it takes nothing more, and the commit fails.
      BOOL queued = TRUE;
      for (int tries = 0; tries < 100 && queued; ++tries) queued = batch.Queue(dir.file("c.trl"), bytes("new c"), &error);
      EXPECT_FALSE(queued);
      EXPECT_NE(error.m_cause, CFileException::none);
      EXPECT_FALSE(batch.Commit(&error));
      EXPECT_EQ(contents(dir.path() + "/a.trl"), "old a");
      EXPECT_EQ(contents(dir.path() + "/c.trl"), "old c");
      EXPECT_EQ(filesIn(dir.path()), 2u);
    } else {
      ASSERT_TRUE(batch.Queue(dir.file("c.trl"), bytes("new c")));
      ASSERT_TRUE(batch.Commit(&error));
      EXPECT_EQ(contents(dir.path() + "/a.trl"), "new a");
      EXPECT_EQ(contents(dir.path() + "/b.trl"), "new b");
      EXPECT_EQ(contents(dir.path() + "/c.trl"), "new c");
      EXPECT_EQ(filesIn(dir.path()), 3u);
    }
    EXPECT_EQ(batch.GetCount(), 0u);
  }
}
