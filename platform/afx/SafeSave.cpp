// Saving through a temporary file beside the target.
#include "afx/SafeSave.h"

#include "afx/Archive.h"
#include "afx/Exception.h"
#include "afx/File.h"

namespace afx {

bool commitFile(CSaveFile& file, const std::function<bool(CFile&)>& write, CSaveBatch* batch) {
  try {
    if (!write(file)) {
      file.Abort();
      return false;
    }
  } catch (const CException&) {
    // Only a CException becomes a false result; exceptions of other types go on to the caller.
    file.Abort();
    return false;
  }
  return (batch ? file.CommitWith(*batch) : file.Commit()) != FALSE;
}

bool commitArchive(CSaveFile& file, const std::function<bool(CArchive&)>& write, int bufferSize, CSaveBatch* batch) {
  return commitFile(
      file,
      [&](CFile& f) {
        // The archive lives only inside this callback, so it is finished before commitFile goes on
        // to commit the file beneath it.
        CArchive ar(&f, CArchive::store, bufferSize);
        if (!write(ar)) {
          ar.Abort();
          return false;
        }
        // Close writes out what is still buffered; a CException from it reaches the catch in
        // commitFile and counts as a failed save.
        ar.Close();
        return true;
      },
      batch);
}

bool saveFile(const CString& path, const std::function<bool(CFile&)>& write) {
  CSaveFile file;
  if (!file.Open(path)) return false;
  return commitFile(file, write);
}

bool saveArchive(const CString& path, const std::function<bool(CArchive&)>& write, int bufferSize) {
  CSaveFile file;
  if (!file.Open(path)) return false;
  return commitArchive(file, write, bufferSize);
}

bool saveArchivePassingErrors(const CString& path, const std::function<bool(CArchive&)>& write, int bufferSize) {
  CSaveFile file;
  if (!file.Open(path)) return false;
  try {
    // The archive is destroyed on leaving the try block, so it no longer uses the file when the
    // handler aborts it.
    CArchive ar(&file, CArchive::store, bufferSize);
    if (!write(ar)) {
      ar.Abort();
      file.Abort();
      return false;
    }
    ar.Close();
  } catch (...) {
    // Catches every type so that the file is aborted in each case; the bare throw passes on the
    // original exception.
    file.Abort();
    throw;
  }
  return file.Commit() != FALSE;
}

}  // namespace afx
