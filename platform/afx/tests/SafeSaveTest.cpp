// Saving through a temporary file: the target changes only when the whole write worked, and no
// temporary file stays behind whichever way the save ends.
#include "afx/SafeSave.h"

#include "afx/Archive.h"
#include "afx/File.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string, so a lost target fails the comparison with
// its old bytes.
std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Counts the target together with any temporary file beside it, whatever its name; subfolders are
// not counted.
size_t filesIn(const std::string& folder) {
  size_t n = 0;
  for (const auto& e : fs::directory_iterator(folder)) n += e.is_regular_file();
  return n;
}

// How the write function ends: it returns true, returns false or throws. In the tests it does so
// after writing some bytes, so the two failures leave a partly filled temporary file to clear
// away.
enum class Ending { writes, refuses, throws };

struct Case {
  const char* name;
  bool archive;
  Ending ending;
};

}  // namespace

TEST(SafeSave, TheTargetChangesOnlyWhenTheWholeWriteWorked) {
  const Case cases[] = {
      {"bytes written", false, Ending::writes},   {"bytes refused", false, Ending::refuses},
      {"bytes throw", false, Ending::throws},     {"archive written", true, Ending::writes},
      {"archive refused", true, Ending::refuses}, {"archive throws", true, Ending::throws},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case, so that the file count at the end sees nothing left by an
    // earlier one.
    testsupport::TempDir dir;
    const std::string target = dir.path() + "/a.dat";
    std::ofstream(target, std::ios::binary) << "old";
    bool saved = false;
    if (c.archive) {
      saved = afx::saveArchive(dir.file("a.dat"), [&](CArchive& ar) {
        ar << INT32(0x01020304);
        // The exception must be caught inside saveArchive and turned into false; if it came
        // through, the test would end here.
        if (c.ending == Ending::throws) throw CArchiveException(CArchiveException::genericException);
        return c.ending == Ending::writes;
      });
    } else {
      saved = afx::saveFile(dir.file("a.dat"), [&](CFile& file) {
        file.Write("new", 3);
        if (c.ending == Ending::throws) throw CFileException(CFileException::diskFull, 28);
        return c.ending == Ending::writes;
      });
    }
    EXPECT_EQ(saved, c.ending == Ending::writes);
    // The archive stores the integer with its low byte first, so 0x01020304 becomes 04 03 02 01.
    // The bytes written before a refusal or an exception must not show in the target.
    const std::string expected = c.ending != Ending::writes ? "old" : c.archive ? std::string("\x04\x03\x02\x01", 4) : "new";
    EXPECT_EQ(contents(target), expected);
    EXPECT_EQ(filesIn(dir.path()), 1u);  // no temporary file stays
  }
}

// A save that lets write errors through: the exception reaches the caller, the target keeps its
// old bytes and the temporary file is gone; a refused write and a full one answer as above.
TEST(SafeSave, AWriteErrorPassedOnLeavesTheTargetAndNoTemporaryFile) {
  for (Ending ending : {Ending::writes, Ending::refuses, Ending::throws}) {
    SCOPED_TRACE(static_cast<int>(ending));
    testsupport::TempDir dir;
    const std::string target = dir.path() + "/a.dat";
    std::ofstream(target, std::ios::binary) << "old";
    // Kept as a function so that the throwing case can run it inside a try and the others can
    // compare its answer.
    const auto save = [&] {
      return afx::saveArchivePassingErrors(dir.file("a.dat"), [&](CArchive& ar) {
        ar << INT32(0x01020304);
        if (ending == Ending::throws) throw CArchiveException(CArchiveException::readOnly);
        return ending == Ending::writes;
      });
    };
    if (ending == Ending::throws) {
      try {
        save();
        // Reached only if the call returns. Without this line, an error that was swallowed would
        // pass unnoticed, since the check of the cause sits in the catch.
        ADD_FAILURE() << "no exception";
      } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::readOnly);
      }
    } else {
      EXPECT_EQ(save(), ending == Ending::writes);
    }
    EXPECT_EQ(contents(target), ending == Ending::writes ? std::string("\x04\x03\x02\x01", 4) : std::string("old"));
    EXPECT_EQ(filesIn(dir.path()), 1u);
  }
  testsupport::TempDir dir;
  // Passing errors on applies to the writing: a file that cannot be opened for it is still
  // answered with false, not with an exception.
  EXPECT_FALSE(afx::saveArchivePassingErrors(dir.file("missing/a.dat"), [](CArchive&) { return true; }));
}

TEST(SafeSave, AFolderThatCannotBeWrittenIsAFailedSave) {
  testsupport::TempDir dir;
  bool called = false;
  // The write function would report success if it ran, so the false result comes from the failed
  // opening, and the flag shows that it was not called at all.
  EXPECT_FALSE(afx::saveFile(dir.file("missing/a.dat"), [&](CFile&) { return called = true; }));
  EXPECT_FALSE(called);
}

TEST(SafeSave, AnArchiveHandedToABatchReachesItsTargetAtTheBatchCommit) {
  testsupport::TempDir dir;
  const std::string target = dir.path() + "/a.dat";
  std::ofstream(target, std::ios::binary) << "old";
  CSaveBatch batch;
  CSaveFile file;
  ASSERT_TRUE(file.Open(dir.file("a.dat")));
  // With a batch given, success means only that the archive is complete and handed over; the
  // rename waits for the batch, so the target still holds its old bytes on the next line.
  ASSERT_TRUE(afx::commitArchive(file, [](CArchive& ar) { ar << INT32(7); return true; }, 1 << 16, &batch));
  EXPECT_EQ(contents(target), "old");
  ASSERT_TRUE(batch.Commit());
  // The length of 4 is needed because the text holds zero bytes: without it the string would end
  // after the first byte.
  EXPECT_EQ(contents(target), std::string("\x07\0\0\0", 4));
  EXPECT_EQ(filesIn(dir.path()), 1u);
}
