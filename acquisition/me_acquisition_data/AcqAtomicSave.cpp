// Atomic saves of the acquisition's files.
#include "acquisition/me_acquisition_data/AcqAtomicSave.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

#include "afx/Archive.h"
#include "afx/Exception.h"

namespace acqfile {

namespace {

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

int saveAtomically(const CString& path, ULONGLONG bytes, const std::function<bool(CFile&)>& write, CFileException& error,
                   RenameFunction rename) {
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
  if (!roomFor(folder, bytes)) return fail(CFileException::diskFull, ENOSPC);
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
  bool written = false;
  try {
    written = write(file);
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
  if (written && rename(temp.c_str(), target.c_str()) != 0) {
    err = errno ? errno : EIO;
    written = false;
  }
  if (!written) {
    ::unlink(temp.c_str());
    if (!err) err = EIO;
    error = CFileException(CFileException::OsErrorToException(err), err, path);
    return -1;
  }
  syncFolder(folder);
  return 1;
}

int saveArchiveAtomically(const CString& path, ULONGLONG bytes, const std::function<bool(CArchive&)>& store,
                          CFileException& error, RenameFunction rename) {
  return saveAtomically(
      path, bytes,
      [&store](CFile& file) {
        CArchive ar(&file, CArchive::store, 4096);
        const bool written = store(ar);
        if (written)
          ar.Close();
        else
          ar.Abort();
        return written;
      },
      error, rename);
}

}  // namespace acqfile
