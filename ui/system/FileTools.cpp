// File-name helper.
#include "ui/system/FileTools.h"

#include <algorithm>

CString CFileTools::getFileName4FilePath(CString path) {
  if (path.IsEmpty()) return CString("Non");
  const int n = path.GetLength();
  // Stored Windows paths use backslashes, paths of this system slashes.
  const int b = std::max(path.ReverseFind(u'\\'), path.ReverseFind(u'/'));
  const int keep = n - b - 5;
  if (keep <= 0) return CString();
  return path.Right(n - b - 1).Left(keep);
}
