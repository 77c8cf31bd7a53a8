// Path functions of trial files and the search for a trial file named by a data set.
#include <filesystem>
#include <system_error>

#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"
#include "afx/File.h"
#include "afx/FileFind.h"
#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/Document.h"

namespace {

const char* const kTrlFilter = "MEG trial files (*.trl)|*.trl|All Files (*.*)|*.*||";

// Paths stored on Windows use '\', ours '/': either ends a folder.
int lastSeparator(const CString& path) { return std::max(path.ReverseFind(u'\\'), path.ReverseFind(u'/')); }

bool isRegularFile(const CString& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(afx::nativePath(path), ec);
}

}  // namespace

DWORD CMeAcqTrial09File::saveAcqFilterIndex = 1;
DWORD CMeAcqTrial09File::saveTrlFilterIndex = 1;
DWORD CMeAcqTrial09File::findTrlFilterIndex = 1;

CString CMeAcqTrial09File::filePath2FileName(const CString& path) {
  const int cut = lastSeparator(path);
  return cut >= 0 ? path.Mid(cut + 1) : CString();
}

CString CMeAcqTrial09File::filePath2FileDirectory(const CString& path) {
  const int cut = lastSeparator(path);
  return cut >= 0 ? path.Left(cut + 1) : CString();
}

CString CMeAcqTrial09File::fileName2FileTitle(const CString& name) {
  const int dot = name.ReverseFind(u'.');
  return dot >= 0 ? name.Left(dot) : name;
}

int CMeAcqTrial09File::findFile(const CString& pattern, CString& path) {
  if (pattern.IsEmpty()) return 0;
  // A relative path would be resolved against the process's current folder, which says nothing
  // about where a recording's trials are.
  const std::string native = afx::nativePath(pattern);
  if (native.empty() || native.front() != '/') return 0;
  CFileFind finder;
  BOOL more = finder.FindFile(pattern);
  while (more) {
    more = finder.FindNextFile();
    if (finder.IsDots() || finder.IsDirectory()) continue;
    path = finder.GetFilePath();
    return 1;
  }
  return 0;
}

CString CMeAcqTrial09File::findFile4FilePath(const CString& path, const CDocument* document, const CString& hint,
                                             bool ask) {
  // A path without a separator has no file name: the folders below hold no candidate then, and
  // only the path itself is tried.
  const CString name = filePath2FileName(path);
  CString found;
  // Beside the data set first: a recording moved as a whole keeps its trials beside it.
  if (document && !document->GetPathName().IsEmpty()) {
    const CString folder = filePath2FileDirectory(document->GetPathName());
    if (!folder.IsEmpty() && isRegularFile(folder + name)) return folder + name;
  }
  if (!hint.IsEmpty()) {
    const CString folder = filePath2FileDirectory(hint);
    if (!folder.IsEmpty() && isRegularFile(folder + name)) return folder + name;
  }
  if (findFile(path, found)) return found;
  // Never the process's current folder: a save moves it, and a same-named trial of another
  // recording there would be taken for this one.
  if (!ask) return CString();
  CString question;
  question.Format("Would like to find the file%s", path);
  if (AfxMessageBox(question, MB_YESNO) != IDYES) return CString();
  CFileDialog dialog(TRUE, CString(), CString(), OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, CString(kTrlFilter));
  dialog.m_ofn.nFilterIndex = findTrlFilterIndex;
  if (dialog.DoModal() != IDOK) return CString();
  findTrlFilterIndex = dialog.m_ofn.nFilterIndex;
  return dialog.GetPathName();
}
