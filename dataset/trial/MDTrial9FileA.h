// CMDTrial9FileA: splitting stored trial paths and searching a trial file whose stored path no
// longer holds it.
#pragma once

#include "dataset/trial/MDTrial8Show.h"

#include <functional>

// File path operations and file search.
class CMDTrial9FileA : public CMDTrial8Show {
 public:
  CMDTrial9FileA() = default;
  ~CMDTrial9FileA() override = default;

  // Both '\\' and '/' separate folders.
  // Up to and including the last separator; empty without one.
  static CString filePath2FileDirectory(const CString& path);
  // After the last separator; empty without one.
  static CString filePath2FileName(const CString& path);
  // Everything before the last dot of the whole text (also a dot in a folder's name); the
  // whole text without a dot. Callers hand it a file name.
  static CString fileName2FileTitle(CString name);
  // Everything before the last dot of the whole text; empty without a dot.
  static CString filePath2PathBasic(const CString& path);
  // 1 when the absolute path names an existing file or folder; its last component may hold the
  // wild cards * and ? and is matched ignoring case, as on Windows. `found` then gets the first
  // match in name order ignoring case (names differing only in case in their exact order), as
  // it is on disk; 0 otherwise with `found` unchanged. A relative path never matches:
  // nothing is looked up in the current directory.
  static int findFile(const CString& pattern, CString& found);
  // findFile for a trial file: folders are passed over, so the first file that matches is found.
  static int findTrialFile(const CString& path, CString& found);
  // An existing trial file for the stored path, looked for beside the document, in the folder
  // of the reference path, at the path itself and, with `ask`, where the user points; empty
  // when none is found.
  static CString findFile4FilePath(const CString& path, const class CDocument* document, CString referencePath, bool ask);
  // `wanted` when no file of that path exists and `inUse` (may be null) does not hold it
  // (compared as Windows does, ignoring case and the kind of separator); otherwise the first
  // free path with "_1", "_2", ... before the extension.
  static CString makeUniqueFilePath(const CString& wanted, const CStringArray* inUse);
  // The same with the paths in use answered by `inUse` (may be empty), for callers that keep
  // an index of them.
  static CString makeUniqueFilePath(const CString& wanted, const std::function<bool(const CString&)>& inUse);
};
