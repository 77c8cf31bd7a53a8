// Tests of folder listing (CFileFind) and of path splitting (_wsplitpath_s).
#include "afx/FileFind.h"

#include "afx/MultimediaTimer.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// Opening the stream creates the file, so the default of 0 bytes leaves an empty one. The stream
// is a temporary that closes at the end of the statement, so the bytes are on disk before the next
// call. A failed open is not reported here; it would show as a missing name in a listing.
void touch(const std::string& path, size_t bytes = 0) {
  std::ofstream(path, std::ios::binary) << std::string(bytes, 'x');
}

struct Listed {
  std::vector<std::string> names;
  std::vector<std::string> paths;
};

Listed list(const CString& pattern, bool skipDots = false) {
  Listed out;
  CFileFind finder;
  BOOL more = finder.FindFile(pattern);
  // FindNextFile loads an entry and tells whether another follows it, so the entry is read after
  // the call even when more has just become FALSE. Testing the result before reading would drop
  // the last name. The continue is harmless to the loop because more is already updated.
  while (more) {
    more = finder.FindNextFile();
    if (skipDots && finder.IsDots()) continue;
    out.names.push_back(finder.GetFileName().toUtf8());
    out.paths.push_back(finder.GetFilePath().toUtf8());
  }
  return out;
}

class FileFindTest : public ::testing::Test {
 protected:
  // The listing tests count on exactly these four files and one folder. They are made out of name
  // order and with mixed case, so a listing in creation order or a case-sensitive match would
  // fail. Only b.meg has bytes, for the length check.
  void SetUp() override {
    touch(dir.path() + "/b.meg", 5);
    touch(dir.path() + "/A.MEG");
    touch(dir.path() + "/c.vhdr");
    touch(dir.path() + "/config");
    fs::create_directory(dir.path() + "/rec.ds");
  }
  testsupport::TempDir dir;
};

TEST_F(FileFindTest, EveryEntryOfAFolderComesOnceInNameOrderIncludingTheLast) {
  // The loop of the header: FindNextFile says FALSE for the last entry, which still counts.
  const Listed all = list(CString(dir.path().c_str()) + "\\*.*");
  EXPECT_EQ(all.names, (std::vector<std::string>{".", "..", "A.MEG", "b.meg", "c.vhdr", "config", "rec.ds"}));
  // The two dot entries come first, so b.meg is at index 3. The pattern was joined with a
  // backslash, yet the path comes back with the folder's own form and a slash.
  EXPECT_EQ(all.paths[3], dir.path() + "/b.meg");
}

TEST_F(FileFindTest, PatternsMatchIgnoringCaseWithStarAndQuestionMark) {
  // A question mark stands for one character, so ?.MeG finds A.MEG and b.meg but not c.vhdr. The
  // pattern config.* also finds config, which has no dot at all, and a pattern without wildcards
  // finds just that name. Folders are matched like files.
  struct Case {
    const char* pattern;
    std::vector<std::string> names;
  } cases[] = {
      {"*.meg", {"A.MEG", "b.meg"}},
      {"?.MeG", {"A.MEG", "b.meg"}},
      {"*", {"A.MEG", "b.meg", "c.vhdr", "config", "rec.ds"}},
      {"con*", {"config"}},
      {"config.*", {"config"}},
      {"*.m*", {"A.MEG", "b.meg"}},
      {"*.ds", {"rec.ds"}},
      {"rec.ds", {"rec.ds"}},
      {"*.fif", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    // Dot entries are skipped so that the expected lists need to name only what SetUp made.
    EXPECT_EQ(list(CString((dir.path() + "/" + c.pattern).c_str()), true).names, c.names);
  }
}

TEST_F(FileFindTest, FoldersSizesAndDotsAreTold) {
  CFileFind finder;
  ASSERT_TRUE(finder.FindFile(CString(dir.path().c_str()) + "/*.*"));
  int files = 0, folders = 0, dots = 0;
  BOOL more = TRUE;
  while (more) {
    more = finder.FindNextFile();
    // The dot entries must be sorted out first, since they are folders too: without the continue
    // they would raise folders to 3 and fail the rec.ds name check.
    if (finder.IsDots()) {
      ++dots;
      EXPECT_TRUE(finder.IsDirectory());
      continue;
    }
    if (finder.IsDirectory()) {
      ++folders;
      EXPECT_EQ(finder.GetFileName(), CString("rec.ds"));
      // The title loses the extension for a folder as well as for a file.
      EXPECT_EQ(finder.GetFileTitle(), CString("rec"));
    } else {
      ++files;
      if (finder.GetFileName() == CString("b.meg")) {
        EXPECT_EQ(finder.GetLength(), 5u);
      }
    }
  }
  EXPECT_EQ(files, 4);
  EXPECT_EQ(folders, 1);
  EXPECT_EQ(dots, 2);
}

// One finder is used for all the failures, so each FindFile also has to cope with the state a
// failed one left. A missing folder, a pattern without a match and a path that ends in a slash all
// give FALSE.
TEST_F(FileFindTest, NothingToListIsFalseAndLeavesNoEntry) {
  CFileFind finder;
  EXPECT_FALSE(finder.FindFile(CString(dir.path().c_str()) + "/missing/*.*"));
  EXPECT_FALSE(finder.FindFile(CString(dir.path().c_str()) + "/*.xyz"));
  EXPECT_FALSE(finder.FindFile(CString(dir.path().c_str()) + "/"));
  EXPECT_FALSE(finder.FindNextFile());
  EXPECT_TRUE(finder.GetFilePath().IsEmpty());
  // A file given as the folder lists nothing.
  EXPECT_FALSE(finder.FindFile(CString(dir.path().c_str()) + "/b.meg/*.*"));
}

TEST_F(FileFindTest, ARelativePatternIsListedFromTheCurrentFolder) {
  const fs::path before = fs::current_path();
  fs::current_path(dir.path());
  const Listed found = list(CString("*.vhdr"));
  // The current folder belongs to the whole process, so it is put back before the assertions: a
  // failing ASSERT returns at once and would leave later tests inside a folder that is about to be
  // removed.
  fs::current_path(before);
  ASSERT_EQ(found.paths.size(), 1u);
  EXPECT_EQ(fs::path(found.paths[0]), fs::path(dir.path()) / "c.vhdr");
}

// One path and the four parts expected from it; joined in order, the parts give the path back.
struct Split {
  const char16_t* path;
  const char16_t* drive;
  const char16_t* dir;
  const char16_t* name;
  const char16_t* ext;
};

TEST(SplitPath, CutsDriveFolderNameAndExtension) {
  const Split cases[] = {
      {u"C:\\data\\exam.meg", u"C:", u"\\data\\", u"exam", u".meg"},
      {u"D:\\rec.ds", u"D:", u"\\", u"rec", u".ds"},
      {u"/home/u/a.b.vhdr", u"", u"/home/u/", u"a.b", u".vhdr"},
      {u"C:\\x.ds\\", u"C:", u"\\x.ds\\", u"", u""},
      {u"config", u"", u"", u"config", u""},
      {u"c,rfDC", u"", u"", u"c,rfDC", u""},
      {u"/d.ir/name", u"", u"/d.ir/", u"name", u""},
      {u"C:", u"C:", u"", u"", u""},
      {u"", u"", u"", u"", u""},
  };
  for (const Split& c : cases) {
    SCOPED_TRACE(CString(c.path).toUtf8());
    TCHAR drive[_MAX_DRIVE], dir[_MAX_DIR], name[_MAX_FNAME], ext[_MAX_EXT];
    ASSERT_EQ(_wsplitpath_s(c.path, drive, dir, name, ext), 0);
    EXPECT_EQ(CString(drive), CString(c.drive));
    EXPECT_EQ(CString(dir), CString(c.dir));
    EXPECT_EQ(CString(name), CString(c.name));
    EXPECT_EQ(CString(ext), CString(c.ext));
  }
}

TEST(SplitPath, PartsNotWantedAreLeftOutAndBadArgumentsAreRefused) {
  TCHAR name[_MAX_FNAME] = u"old";
  // A null buffer with size 0 means that the part is not wanted.
  EXPECT_EQ(_wsplitpath_s(u"C:\\a\\b.meg", nullptr, 0, nullptr, 0, name, _MAX_FNAME, nullptr, 0), 0);
  EXPECT_EQ(CString(name), CString("b"));

  TCHAR ext[_MAX_EXT] = u"old";
  // A null path is refused, but the buffer that was given is still emptied, so the old text cannot
  // be taken for a result.
  EXPECT_EQ(_wsplitpath_s(nullptr, nullptr, 0, nullptr, 0, nullptr, 0, ext, _MAX_EXT), EINVAL);
  EXPECT_EQ(ext[0], 0);
  // A null buffer with a size other than 0 contradicts itself and is refused, even though the path
  // is good.
  EXPECT_EQ(_wsplitpath_s(u"a.b", nullptr, 0, nullptr, 5, nullptr, 0, nullptr, 0), EINVAL);

  // A name longer than its buffer: ERANGE and every part empty, nothing written past the end.
  const CString longName = CString("C:\\d\\") + CString(u'n', 300) + CString(".meg");
  TCHAR drive[_MAX_DRIVE] = u"x", dir[_MAX_DIR] = u"x", fname[_MAX_FNAME] = u"x", ext2[_MAX_EXT] = u"x";
  EXPECT_EQ(_wsplitpath_s(longName.GetString(), drive, dir, fname, ext2), ERANGE);
  // The OR is 0 only when all four first characters are 0. The buffers began as "x", so this shows
  // that the drive, folder and extension were emptied too, although they would have fitted.
  EXPECT_EQ(drive[0] | dir[0] | fname[0] | ext2[0], 0);
}

TEST(Sleep, WaitsAtLeastTheTimeAsked) {
  const DWORD start = timeGetTime();
  Sleep(20);
  // The unsigned difference stays right if the counter wraps between the readings: from 4294967286
  // to 10 is 20. There is no upper limit, because the system may wake the thread late.
  EXPECT_GE(timeGetTime() - start, 20u);
}

}  // namespace
