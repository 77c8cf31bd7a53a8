// Tests of the trial's path splitting, literal file look-up, trial file search and unique file
// names, on files in temporary folders.
#include "dataset/trial/MDTrial9FileA.h"

#include "afxui/Document.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using testsupport::FileDialogScript;
using testsupport::MessageBoxRecorder;
using testsupport::TempDir;
using A = CMDTrial9FileA;
namespace fs = std::filesystem;

std::string u8(const CString& s) { return s.toUtf8(); }

void touch(const std::string& path) {
  fs::create_directories(fs::path(path).parent_path());
  testsupport::writeFileBytes(path, {1, 2, 3});
}

class TrialFileSearch : public ::testing::Test {
 protected:
  const CDocument* document(const CString& pathName) {
    documents.push_back(std::make_unique<CDocument>());
    if (!pathName.IsEmpty()) documents.back()->SetPathName(pathName);
    return documents.back().get();
  }

  TempDir dir;
  std::vector<std::unique_ptr<CDocument>> documents;
};

// ---------------------------------------------------------------------------------------------
// Path splitting.

TEST(TrialPathSplit, FolderNameTitleAndBasicPath) {
  struct Case {
    const char* path;
    const char* folder;
    const char* name;
    const char* title;  // fileName2FileTitle: before the last dot, the whole text without one
    const char* basic;  // filePath2PathBasic: before the last dot, empty without one
  };
  const Case cases[] = {
      {"C:\\a\\b.trl", "C:\\a\\", "b.trl", "C:\\a\\b", "C:\\a\\b"},
      {"b.trl", "", "", "b", "b"},
      {"b", "", "", "b", ""},
      // The last dot of the whole text counts, also one in a folder name.
      {"C:\\study.old\\data", "C:\\study.old\\", "data", "C:\\study", "C:\\study"},
      {"/home/u/run.1/t.trl", "/home/u/run.1/", "t.trl", "/home/u/run.1/t", "/home/u/run.1/t"},
      {"C:\\a/b\\c.x.trl", "C:\\a/b\\", "c.x.trl", "C:\\a/b\\c.x", "C:\\a/b\\c.x"},
      {"D:/data/", "D:/data/", "", "D:/data/", ""},
      {"", "", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(A::filePath2FileDirectory(c.path), CString(c.folder));
    EXPECT_EQ(A::filePath2FileName(c.path), CString(c.name));
    EXPECT_EQ(A::fileName2FileTitle(c.path), CString(c.title));
    EXPECT_EQ(A::filePath2PathBasic(c.path), CString(c.basic));
  }
  EXPECT_EQ(A::fileName2FileTitle("b.trl"), CString("b"));
}

// ---------------------------------------------------------------------------------------------
// Look-up of one path.

TEST(TrialFindFile, MatchesExistingAbsolutePathsAndWildCards) {
  TempDir dir;
  touch(dir.path() + "/sub/T1.trl");
  touch(dir.path() + "/sub/a[1].trl");
  const std::string sub = dir.path() + "/sub";
  std::string windowsForm = sub + "/T1.trl";
  std::replace(windowsForm.begin(), windowsForm.end(), '/', '\\');
  struct Case {
    std::string pattern;
    int result;
    std::string found;
  };
  const Case cases[] = {
      {sub + "/T1.trl", 1, sub + "/T1.trl"},
      {windowsForm, 1, sub + "/T1.trl"},
      {sub + "/t1.TRL", 1, sub + "/T1.trl"},  // the case as it is on disk
      {sub, 1, sub},                          // folders match too
      {sub + "/a[1].trl", 1, sub + "/a[1].trl"},
      {sub + "/T*.trl", 1, sub + "/T1.trl"},  // wild cards: the first name
      {sub + "/t?.TRL", 1, sub + "/T1.trl"},
      {sub + "/*.trl", 1, sub + "/a[1].trl"},
      {sub + "/T?.meg", 0, ""},
      {sub + "/a1.trl", 0, ""},
      {sub + "/gone/T1.trl", 0, ""},
      {"", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    CString found("unchanged");
    EXPECT_EQ(A::findFile(CString(c.pattern), found), c.result);
    EXPECT_EQ(u8(found), c.result ? c.found : std::string("unchanged"));
  }
}

TEST(TrialFindFile, NeverLooksIntoTheCurrentDirectory) {
  const std::string name = "soravex-trial-cwd-probe.trl";
  const fs::path here = fs::current_path() / name;
  testsupport::writeFileBytes(here.string(), {1});
  CString found;
  EXPECT_EQ(A::findFile(CString(name), found), 0);
  EXPECT_TRUE(A::findFile4FilePath(CString(name), nullptr, CString(), false).IsEmpty());
  EXPECT_TRUE(A::findFile4FilePath(CString("C:\\old\\") + CString(name), nullptr, CString("ref"), false).IsEmpty());
  fs::remove(here);
}

// ---------------------------------------------------------------------------------------------
// Trial file search.

TEST_F(TrialFileSearch, FirstPlaceThatHoldsTheFileWins) {
  const std::string root = dir.path();
  const CString docPath(root + "/doc/study.meg");
  const CString refPath(root + "/ref/study");  // a dataset's document path without extension
  const std::string stored = root + "/stored/t.trl";
  const CDocument* doc = document(docPath);
  struct Case {
    const char* what;
    bool docFile, refFile, storedFile, giveDocument, giveReference;
    const char* expected;  // folder under root, "" for none
  };
  const Case cases[] = {
      {"all three: the document's folder", true, true, true, true, true, "doc"},
      {"no document given", true, true, true, false, true, "ref"},
      {"no reference given", true, true, true, true, false, "doc"},
      {"only the stored path given", true, true, true, false, false, "stored"},
      {"not beside the document", false, true, true, true, true, "ref"},
      {"only at the stored path", false, false, true, true, true, "stored"},
      {"nowhere", false, false, false, true, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(root + "/doc");
    fs::remove_all(root + "/ref");
    fs::remove_all(root + "/stored");
    if (c.docFile) touch(root + "/doc/t.trl");
    if (c.refFile) touch(root + "/ref/t.trl");
    if (c.storedFile) touch(stored);
    MessageBoxRecorder boxes;
    FileDialogScript dialogs;
    CString found = A::findFile4FilePath(CString(stored), c.giveDocument ? doc : nullptr,
                                         c.giveReference ? refPath : CString(), false);
    EXPECT_EQ(u8(found), *c.expected ? root + "/" + c.expected + "/t.trl" : std::string());
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_TRUE(dialogs.requests().empty());
  }
}

// The file name of a stored path (after its last separator) is looked for beside the document,
// wild cards and all. A bare name has no file name: only the path itself is tried, and a relative
// path names nothing here.
TEST_F(TrialFileSearch, OldWindowsPathsAreFoundBesideTheDocumentButBareNamesAreNot) {
  const std::string root = dir.path();
  touch(root + "/doc/t1.trl");
  const CDocument* doc = document(CString(root + "/doc/study.meg"));
  struct Case {
    const char* stored;
    const char* expected;  // name under root/doc, "" for none
  };
  const Case cases[] = {
      {"C:\\old place\\study.ds\\t1.trl", "t1.trl"},
      {"C:\\OLD\\T1.TRL", "t1.trl"},
      {"t1.trl", ""},  // a bare stored name
      {"C:\\old\\t*.trl", "t1.trl"},
      {"C:\\old\\T?.TRL", "t1.trl"},
      {"C:\\old\\", ""},  // no name: the document's folder itself is no trial file
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    CString found = A::findFile4FilePath(c.stored, doc, CString(), false);
    EXPECT_EQ(u8(found), *c.expected ? root + "/doc/" + c.expected : std::string());
  }
  // A stored path that names an existing folder is no trial file either.
  EXPECT_TRUE(A::findFile4FilePath(CString(root + "/doc"), nullptr, CString(), false).IsEmpty());
  EXPECT_TRUE(A::findFile4FilePath(CString(root + "/doc/"), doc, CString(root + "/doc/x"), false).IsEmpty());
}

// With wild cards or a name in another case, a folder that matches first does not hide a file
// that matches after it; names that differ only in case are taken in their exact order.
TEST_F(TrialFileSearch, FoldersArePassedOverAndCaseTiesGoByExactName) {
  const std::string root = dir.path();
  fs::create_directories(root + "/doc/t0.trl");
  touch(root + "/doc/t1.trl");
  touch(root + "/other/t1.trl");
  touch(root + "/other/T1.trl");
  fs::create_directories(root + "/other/T1.TRL");
  const CDocument* doc = document(CString(root + "/doc/study.meg"));
  EXPECT_EQ(u8(A::findFile4FilePath("C:\\old\\t*.trl", doc, CString(), false)), root + "/doc/t1.trl");
  EXPECT_EQ(u8(A::findFile4FilePath("C:\\old\\T0.TRL", doc, CString(), false)), std::string());
  for (const char* pattern : {"/other/t1.TRL", "/other/t?.trl", "/other/*"}) {
    SCOPED_TRACE(pattern);
    CString found;
    EXPECT_EQ(A::findTrialFile(CString(root + pattern), found), 1);
    EXPECT_EQ(u8(found), root + "/other/T1.trl");
    EXPECT_EQ(A::findFile(CString(root + pattern), found), 1);
    EXPECT_EQ(u8(found), root + "/other/T1.TRL");  // a folder is a match for the plain search
  }
}

TEST_F(TrialFileSearch, DocumentWithoutPathAddsNoFolder) {
  const std::string root = dir.path();
  touch(root + "/doc/t.trl");
  EXPECT_TRUE(A::findFile4FilePath("C:\\old\\t.trl", document(CString()), CString(), false).IsEmpty());
}

TEST_F(TrialFileSearch, AsksTheUserOnlyWhenAllowedAndNothingIsFound) {
  const CString missing("C:\\old\\t.trl");
  const CString question("Would like to find the fileC:\\old\\t.trl");
  const CString chosen(dir.path() + "/picked.trl");
  struct Case {
    const char* what;
    int answer;
    bool pick;
    const char* expected;
  };
  const Case cases[] = {
      {"declined", IDNO, false, ""},
      {"dialog cancelled", IDYES, false, ""},
      {"file picked", IDYES, true, "picked"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MessageBoxRecorder boxes;
    boxes.answer(c.answer);
    FileDialogScript dialogs;
    if (c.pick) dialogs.choose(chosen);
    else dialogs.cancel();
    CString found = A::findFile4FilePath(missing, nullptr, CString(), true);
    EXPECT_EQ(found, *c.expected ? chosen : CString());
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.texts()[0], question);
    EXPECT_EQ(boxes.types()[0], static_cast<UINT>(MB_YESNO));
    ASSERT_EQ(dialogs.requests().size(), c.answer == IDYES ? 1u : 0u);
    if (c.answer == IDYES) {
      const FileDialogRequest& r = dialogs.requests()[0];
      EXPECT_TRUE(r.open);
      EXPECT_EQ(r.filter, CString("MEG trial files (*.trl)|*.trl|All Files (*.*)|*.*||"));
      EXPECT_EQ(r.flags, static_cast<DWORD>(OFN_FILEMUSTEXIST));
      EXPECT_TRUE(r.defaultExtension.IsEmpty());
      EXPECT_TRUE(r.fileName.IsEmpty());
    }
  }
  // A file that is found needs no question.
  touch(dir.path() + "/here/t.trl");
  MessageBoxRecorder boxes;
  EXPECT_EQ(u8(A::findFile4FilePath(CString(dir.path() + "/here/t.trl"), nullptr, CString(), true)),
            dir.path() + "/here/t.trl");
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(TrialFileSearch, RemembersTheFilterChosenInTheSearchDialog) {
  std::vector<int> shown;
  int next = 2;
  FileDialogHandler before = afxui::setFileDialogHandler([&](FileDialogRequest& r, CString& path) {
    shown.push_back(r.filterIndex);
    r.filterIndex = next;
    path = "/picked.trl";
    return static_cast<int>(IDOK);
  });
  MessageBoxRecorder boxes(IDYES);
  A::findFile4FilePath("C:\\old\\t.trl", nullptr, CString(), true);
  next = 1;  // put it back for other tests
  A::findFile4FilePath("C:\\old\\t.trl", nullptr, CString(), true);
  afxui::setFileDialogHandler(before);
  EXPECT_EQ(shown, (std::vector<int>{1, 2}));
}

// ---------------------------------------------------------------------------------------------
// Unique file names.

TEST(TrialUniqueFilePath, NewNamesAvoidFilesOnDiskAndNamesInUse) {
  struct Case {
    const char* what;
    std::vector<std::string> onDisk;
    std::vector<std::string> inUse;  // "@" stands for the temporary folder
    const char* wanted;
    const char* expected;
  };
  const Case cases[] = {
      {"free", {}, {}, "Trial0.trl", "Trial0.trl"},
      {"on disk", {"Trial0.trl"}, {}, "Trial0.trl", "Trial0_1.trl"},
      {"on disk in another case", {"TRIAL0.TRL"}, {}, "Trial0.trl", "Trial0_1.trl"},
      {"on disk twice", {"Trial0.trl", "Trial0_1.trl"}, {}, "Trial0.trl", "Trial0_2.trl"},
      {"in use, Windows form", {}, {"@\\trial0.TRL"}, "Trial0.trl", "Trial0_1.trl"},
      {"in use and on disk", {"Trial0_1.trl"}, {"@/Trial0.trl"}, "Trial0.trl", "Trial0_2.trl"},
      {"no extension", {"data"}, {}, "data", "data_1"},
      {"no extension in a folder with a dot", {"run.1/data"}, {}, "run.1/data", "run.1/data_1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    std::string folder = dir.path();
    std::string windowsFolder = folder;
    std::replace(windowsFolder.begin(), windowsFolder.end(), '/', '\\');
    for (const std::string& f : c.onDisk) touch(folder + "/" + f);
    CStringArray inUse;
    for (std::string s : c.inUse) inUse.Add(CString((s[1] == '\\' ? windowsFolder : folder) + s.substr(1)));
    CString result = A::makeUniqueFilePath(CString(folder + "/" + c.wanted), &inUse);
    EXPECT_EQ(u8(result), folder + "/" + c.expected);
  }
  EXPECT_EQ(A::makeUniqueFilePath("/no/such/folder/x.trl", nullptr), CString("/no/such/folder/x.trl"));

  // The paths in use may be answered by an index instead of a list.
  TempDir dir;
  const std::string x = dir.path() + "/x.trl";
  const std::string x1 = dir.path() + "/x_1.trl";
  auto inUse = [&](const CString& p) { return u8(p) == x || u8(p) == x1; };
  EXPECT_EQ(u8(A::makeUniqueFilePath(CString(x), inUse)), dir.path() + "/x_2.trl");
  EXPECT_EQ(u8(A::makeUniqueFilePath(CString(x), std::function<bool(const CString&)>())), x);
}

}  // namespace
