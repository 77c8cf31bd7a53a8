// Messages of the framework's exceptions.
#include "afx/Exception.h"

#include <cerrno>

// Builds the message texts of the archive and file exceptions and sorts errno values into file
// causes. what() takes its text from the virtual GetErrorMessage, so a derived class needs to
// override only that. The UTF-8 text is kept in the exception because the returned pointer must
// outlive the call; it is good until the next what() on the same object or the object's end.
// Building the text may throw, which a noexcept function must not let out, hence the fixed
// fallback.
const char* CException::what() const noexcept {
  try {
    m_what = GetErrorMessage().toUtf8();
  } catch (...) {
    return "exception";
  }
  return m_what.c_str();
}

CString CArchiveException::GetErrorMessage() const {
  // Without a stored name the sentence still reads whole, as in "Unexpected end of file while
  // reading the file."
  CString name = m_strFileName.IsEmpty() ? CString("the file") : m_strFileName;
  switch (m_cause) {
    case readOnly: return CString("Tried to write to an archive opened for loading: ") + name + ".";
    case endOfFile: return CString("Unexpected end of file while reading ") + name + ".";
    case writeOnly: return CString("Tried to read from an archive opened for storing: ") + name + ".";
    case badIndex: case badClass: case badSchema:
      return CString("Unexpected file format in ") + name + ".";
    default: return CString("Unexpected error while reading or writing ") + name + ".";
  }
}

CString CFileException::GetErrorMessage() const {
  CString name = m_strFileName.IsEmpty() ? CString("the file") : m_strFileName;
  switch (m_cause) {
    case fileNotFound: return name + " was not found.";
    case badPath: return name + " contains an invalid path.";
    case tooManyOpenFiles: return name + " could not be opened because there are too many open files.";
    case accessDenied: return "Access to " + name + " was denied.";
    case invalidFile: return "An invalid file handle was associated with " + name + ".";
    case removeCurrentDir: return name + " could not be removed because it is the current directory.";
    case directoryFull: return name + " could not be created because the directory is full.";
    case badSeek: return "Seek failed on " + name + ".";
    case hardIO: return "A hardware I/O error was reported while accessing " + name + ".";
    case sharingViolation: return "A sharing violation occurred while accessing " + name + ".";
    case lockViolation: return "A locking violation occurred while accessing " + name + ".";
    case diskFull: return "Disk full while accessing " + name + ".";
    case endOfFile: return "An attempt was made to access " + name + " past its end.";
    // The causes none and genericException end here too.
    default: return "An unexpected error occurred while accessing " + name + ".";
  }
}

// Several errno values share one cause, such as ENOTDIR and ELOOP for badPath, so code that needs
// the exact error must keep the number beside the cause, as m_lOsError does.
int CFileException::OsErrorToException(long osError) {
  switch (osError) {
    case 0: return none;
    case ENOENT: return fileNotFound;
    case ENOTDIR: case ENAMETOOLONG: case ELOOP: return badPath;
    case EMFILE: case ENFILE: return tooManyOpenFiles;
    case EACCES: case EPERM: case EROFS: return accessDenied;
    case EBADF: return invalidFile;
    case EBUSY: return sharingViolation;
    case ESPIPE: case EINVAL: return badSeek;
    case EIO: return hardIO;
    case ENOSPC: case EDQUOT: return diskFull;
    case EISDIR: return accessDenied;
    default: return genericException;
  }
}
