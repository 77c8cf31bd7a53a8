// CMDTrial9FileA: splitting stored trial paths and searching a trial file whose stored path no
// longer holds it.
#include "dataset/trial/MDTrial9FileA.h"

#include "afx/File.h"
#include "afx/FileFind.h"
#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/Document.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The filter chosen last in the dialog that looks for a missing trial file.
DWORD& findDialogFilterIndex() {
  static DWORD index = 1;
  return index;
}

// Position of the last folder separator, -1 without one. Stored paths come from Windows.
int lastSeparator(const CString& path) { return std::max(path.ReverseFind(u'\\'), path.ReverseFind(u'/')); }

// Position of the dot that starts the extension of the last name, -1 without one.
int extensionDot(const CString& path) {
  int dot = path.ReverseFind(u'.');
  return dot > lastSeparator(path) ? dot : -1;
}

bool isRegularFile(const CString& path) {
  std::error_code ec;
  return fs::is_regular_file(fs::path(afx::nativePath(path)), ec);
}

// The same path to Windows: case and kind of separator do not matter.
bool samePath(const CString& a, const CString& b) {
  CString x(a), y(b);
  x.Replace(u'\\', u'/');
  y.Replace(u'\\', u'/');
  return x.CompareNoCase(y) == 0;
}

}  // namespace

CString CMDTrial9FileA::filePath2FileDirectory(const CString& path) {
  int cut = lastSeparator(path);
  return cut >= 0 ? path.Left(cut + 1) : CString();
}

CString CMDTrial9FileA::filePath2FileName(const CString& path) {
  int cut = lastSeparator(path);
  return cut >= 0 ? path.Mid(cut + 1) : CString();
}

CString CMDTrial9FileA::fileName2FileTitle(CString name) {
  const int dot = name.ReverseFind(u'.');
  return dot >= 0 ? name.Left(dot) : name;
}

CString CMDTrial9FileA::filePath2PathBasic(const CString& path) {
  const int dot = path.ReverseFind(u'.');
  return dot >= 0 ? path.Left(dot) : CString();
}

namespace {

// The match of `pattern` (an absolute path; wild cards and case differences in its last
// component, as on Windows) that a search takes: the first the folder listing gives, which is in
// name order ignoring case with names that differ only in case in their exact order, so the
// answer does not hang on the order the folder holds them in. With `filesOnly` a folder is passed
// over for a file further on.
int findMatch(const CString& pattern, CString& found, bool filesOnly) {
  const std::string native = afx::nativePath(pattern);
  // A relative path would be resolved against the current directory, which says nothing about
  // where a dataset's files are: a trial file of the same name there, of another dataset, would
  // be read as this trial without a word.
  if (native.empty() || native.front() != '/') return 0;
  std::error_code ec;
  const fs::path exact(native);
  if (fs::exists(exact, ec) && (!filesOnly || fs::is_regular_file(exact, ec))) {
    found = CString(native);
    return 1;
  }
  CFileFind finder;
  for (BOOL more = finder.FindFile(CString(native)); more;) {
    more = finder.FindNextFile();
    if (finder.IsDots() || (filesOnly && !isRegularFile(finder.GetFilePath()))) continue;
    found = finder.GetFilePath();
    return 1;
  }
  return 0;
}

}  // namespace

int CMDTrial9FileA::findFile(const CString& pattern, CString& found) { return findMatch(pattern, found, false); }

int CMDTrial9FileA::findTrialFile(const CString& path, CString& found) { return findMatch(path, found, true); }

CString CMDTrial9FileA::findFile4FilePath(const CString& path, const CDocument* document, CString referencePath,
                                         bool ask) {
  // A path without a separator has no file name: the folders below hold no candidate then, and
  // only the path itself is tried.
  const CString name = filePath2FileName(path);
  CString found;
  // Only a file will do: a folder candidate (for a path ending in a separator) is no trial.
  auto exists = [&found](const CString& candidate) { return findTrialFile(candidate, found) != 0; };
  auto inFolder = [&](const CString& folderOf) {
    CString folder = filePath2FileDirectory(folderOf);
    return !name.IsEmpty() && !folder.IsEmpty() && exists(folder + name);
  };

  if (document && inFolder(document->GetFilesPathName())) return found;
  if (!referencePath.IsEmpty() && inFolder(referencePath)) return found;
  if (exists(path)) return found;

  if (ask) {
    CString question;
    question.Format("Would like to find the file%s", path);
    if (AfxMessageBox(question, MB_YESNO) == IDYES) {
      CFileDialog dialog(TRUE, CString(), CString(), OFN_FILEMUSTEXIST,
                         "MEG trial files (*.trl)|*.trl|All Files (*.*)|*.*||");
      dialog.m_ofn.nFilterIndex = findDialogFilterIndex();
      if (dialog.DoModal() == IDOK) {
        findDialogFilterIndex() = dialog.m_ofn.nFilterIndex;
        return dialog.GetPathName();
      }
    }
  }
  return CString();
}

CString CMDTrial9FileA::makeUniqueFilePath(const CString& wanted, const CStringArray* inUse) {
  return makeUniqueFilePath(wanted, [inUse](const CString& candidate) {
    if (inUse) {
      for (INT_PTR i = 0; i < inUse->GetSize(); ++i)
        if (samePath(inUse->GetAt(i), candidate)) return true;
    }
    return false;
  });
}

CString CMDTrial9FileA::makeUniqueFilePath(const CString& wanted, const std::function<bool(const CString&)>& inUse) {
  // A file of the name in another case is taken as well, as Windows would see it: the name as
  // it stands, in lower and in upper case are looked for (a folder listing for every new trial
  // would make a dataset of many trials quadratic in their number).
  auto onDisk = [](const CString& candidate) {
    const std::string native = afx::nativePath(candidate);
    if (native.empty() || native.front() != '/') return false;
    const fs::path path(native);
    CString lower(path.filename().string()), upper(path.filename().string());
    lower.MakeLower();
    upper.MakeUpper();
    std::error_code ec;
    for (const CString& name : {CString(path.filename().string()), lower, upper}) {
      if (fs::exists(fs::symlink_status(path.parent_path() / afx::nativePath(name), ec))) return true;
    }
    return false;
  };
  auto taken = [&](const CString& candidate) { return onDisk(candidate) || (inUse && inUse(candidate)); };
  if (wanted.IsEmpty() || !taken(wanted)) return wanted;
  // The extension of the last name only, so that "_1" never lands inside a folder's name.
  const int dot = extensionDot(wanted);
  const CString basic = dot >= 0 ? wanted.Left(dot) : wanted;
  const CString extension = wanted.Mid(basic.GetLength());
  for (int n = 1;; ++n) {
    CString candidate;
    candidate.Format("%s_%d%s", basic, n, extension);
    if (!taken(candidate)) return candidate;
  }
}
