// Trial files: saving through a temporary file renamed over the target, with the save-as
// fallback, and opening under a shared lock.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"
#include "afx/Archive.h"
#include "afx/Exception.h"
#include "afx/File.h"
#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"

namespace {

const char* const kAcqFilter = "Trial acquired files (*.trla)|*.trla|All Files (*.*)|*.*||";
const char* const kTrlFilter = "MEG trial files (*.trl)|*.trl|All Files (*.*)|*.*||";
const int kArchiveBuffer = 4096;

// A CFile whose descriptor can be locked and flushed.
class DescriptorFile : public CFile {
 public:
  int descriptor() const { return m_fd; }
};

// Holds a lock on a descriptor of its own until it is destroyed.
class FileLock {
 public:
  ~FileLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  // Locks the existing file at path for writing; true when no file is there. Fails while a
  // reader holds the file, as an exclusive open would.
  bool lockExisting(const std::string& path, int& err) {
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) {
      if (errno == ENOENT) return true;
      err = errno;
      return false;
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
      err = errno == EWOULDBLOCK ? EBUSY : errno;
      return false;
    }
    return true;
  }

 private:
  int fd_ = -1;
};

// Bytes the archive of the trial needs, with room for the headers of every record.
ULONGLONG trialBytes(const CMeAcqTrial& t) {
  ULONGLONG bytes = 64 * 1024;
  for (int i = 0; t.channels && i < t.channelCount; ++i) {
    const CMeAcgChannelqv* c = t.channels[i];
    if (!c) continue;
    bytes += 4096;
    if (c->dataWave && c->totalSample > 0) bytes += static_cast<ULONGLONG>(c->totalSample) * sizeof(double);
    if (c->bkData && c->bkDataSample > 0) bytes += static_cast<ULONGLONG>(c->bkDataSample) * sizeof(double);
  }
  return bytes;
}

// The free room of the file system holding folder, for an unprivileged writer.
bool roomFor(const std::string& folder, ULONGLONG bytes) {
  struct statvfs fs {};
  if (::statvfs(folder.c_str(), &fs) != 0) return true;  // unknown: the write itself will tell
  return static_cast<ULONGLONG>(fs.f_bavail) * fs.f_frsize >= bytes;
}

void syncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

std::string temporaryBeside(const std::string& target) {
  static std::atomic<unsigned> serial{0};
  return target + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(serial.fetch_add(1));
}

}  // namespace

CMeAcqTrial09FileB::RenameFunction CMeAcqTrial09FileB::renameFunction = &::rename;

int CMeAcqTrial09FileB::writeTrialFile(const CString& path, CFileException& error) {
  const std::string target = afx::nativePath(path);
  auto fail = [&](int cause, int err) {
    error = CFileException(cause, err, path);
    return 0;
  };
  if (target.empty()) return fail(CFileException::badPath, ENOENT);
  std::error_code ec;
  if (std::filesystem::is_directory(target, ec)) return fail(CFileException::accessDenied, EISDIR);
  std::filesystem::path folderPath = std::filesystem::path(target).parent_path();
  const std::string folder = folderPath.empty() ? std::string(".") : folderPath.string();
  if (!roomFor(folder, trialBytes(*this))) return fail(CFileException::diskFull, ENOSPC);
  FileLock lock;
  int err = 0;
  if (!lock.lockExisting(target, err)) return fail(CFileException::OsErrorToException(err), err);

  const std::string temp = temporaryBeside(target);
  DescriptorFile file;
  if (!file.Open(CString(temp.c_str()), CFile::modeCreate | CFile::modeWrite, &error)) {
    error.m_strFileName = path;
    return 0;
  }
  // The temporary file gets the permissions of the file it replaces.
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0) ::fchmod(file.descriptor(), st.st_mode & 07777);
  const CString previousPath = trialFilePath;
  trialFilePath = path;
  bool written = false;
  try {
    CArchive ar(&file, CArchive::store, kArchiveBuffer);
    written = serializeqv(ar) != 0;
    if (written)
      ar.Close();
    else
      ar.Abort();
    if (written && ::fdatasync(file.descriptor()) != 0 && errno != EINVAL && errno != EROFS) {
      err = errno;
      written = false;
    }
    file.Close();
  } catch (const CFileException& e) {
    written = false;
    err = e.m_lOsError > 0 ? static_cast<int>(e.m_lOsError) : EIO;
    file.Abort();
  } catch (const CException&) {
    written = false;
    file.Abort();
  }
  if (written && renameFunction(temp.c_str(), target.c_str()) != 0) {
    err = errno ? errno : EIO;
    written = false;
  }
  if (!written) {
    ::unlink(temp.c_str());
    trialFilePath = previousPath;
    error = CFileException(CFileException::OsErrorToException(err ? err : EIO), err ? err : EIO, path);
    return -1;
  }
  syncFolder(folder);
  return 1;
}

int CMeAcqTrial09FileB::saveWithFallback(CString& path, CString* folder, const char* filter, DWORD& filterIndex) {
  if (folder) folder->Empty();
  CFileException error;
  const int result = writeTrialFile(path, error);
  if (result == 1) return 1;
  // A file that was created but could not be written completely is a write failure, not one
  // of creating the file: no other file is offered.
  if (result < 0) {
    AfxMessageBox("Save trail data error!", MB_OK);
    return 0;
  }
  AfxMessageBox(error.GetErrorMessage(), MB_OK);
  CString question;
  question.Format("File save error:%s %d, would you like to save as a new file?", path, error.m_cause);
  if (AfxMessageBox(question, MB_YESNO) != IDYES) return 0;
  CFileDialog dialog(FALSE, CString(), fileName2FileTitle(filePath2FileName(path)), OFN_HIDEREADONLY,
                     CString(filter));
  dialog.m_ofn.nFilterIndex = filterIndex;
  if (dialog.DoModal() != IDOK) return 0;
  filterIndex = dialog.m_ofn.nFilterIndex;
  const CString chosen = dialog.GetPathName();
  const int again = writeTrialFile(chosen, error);
  if (again != 1) {
    if (again < 0) AfxMessageBox("Save trail data error!", MB_OK);
    return 0;
  }
  path = chosen;
  if (folder) *folder = dialog.GetFolderPath();
  return 1;
}

int CMeAcqTrial09FileB::saveTrialData4Acq(CString& path, CString& folder) {
  return saveWithFallback(path, &folder, kAcqFilter, saveAcqFilterIndex);
}

int CMeAcqTrial09FileB::saveTrialData(CString& path, const CDocument* document, const CString& hint, bool noSearch) {
  if (!noSearch) path = findFile4FilePath(path, document, hint, false);
  return saveWithFallback(path, nullptr, kTrlFilter, saveTrlFilterIndex);
}

int CMeAcqTrial09FileB::readTrialFile(const CString& path) {
  DescriptorFile file;
  if (!file.Open(path, CFile::modeRead)) return 0;
  // Shared against a writer that holds the file; a writer that replaces it renames a new file
  // over it, so this one stays whole while it is read.
  if (::flock(file.descriptor(), LOCK_SH | LOCK_NB) != 0) return 0;
  int ok = 0;
  try {
    CArchive ar(&file, CArchive::load, kArchiveBuffer);
    ok = serializeqv(ar);
    ar.Close();
  } catch (const CException&) {
    ok = 0;  // a truncated file: the trial was read into a scratch copy and is unchanged
  }
  if (!ok) {
    AfxMessageBox(CString::Formatted("Reading the trial file failed: %s", path), MB_OK);
    return 0;
  }
  trialFilePath = path;
  return 1;
}

int CMeAcqTrial09FileB::openTrialData4Acq(const CString& path) {
  if (path.IsEmpty()) {
    AfxMessageBox("Trial path is empty!?", MB_OK);
    return 0;
  }
  if (!CFile::Exists(path)) {
    AfxMessageBox(CString::Formatted("The trial file does not exist: %s", path), MB_OK);
    return 0;
  }
  return readTrialFile(path);
}

int CMeAcqTrial09FileB::openTrialAcq(const CString& path, const CString&) { return readTrialFile(path); }
