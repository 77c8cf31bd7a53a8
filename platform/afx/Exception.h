// MFC's exception classes: the archive, file, memory and invalid-argument exceptions that the framework throws.
#pragma once

#include "afx/String.h"

#include <exception>
#include <string>

class CException : public std::exception {
 public:
  CException() = default;
  ~CException() override = default;
  // The text a message box shows for this error.
  virtual CString GetErrorMessage() const { return CString("Unknown error"); }
  BOOL GetErrorMessage(CString& message) const { message = GetErrorMessage(); return TRUE; }
  const char* what() const noexcept override;
  // MFC code deletes caught exceptions; ours are thrown by value, so this does nothing.
  void Delete() {}

 private:
  mutable std::string m_what;
};

class CMemoryException : public CException {
 public:
  CString GetErrorMessage() const override { return CString("Out of memory."); }
};

// Raised for an argument outside what a call accepts, such as an array index past the end.
class CInvalidArgException : public CException {
 public:
  CString GetErrorMessage() const override { return CString("Encountered an improper argument."); }
};

class CArchiveException : public CException {
 public:
  enum {
    none,
    genericException,
    readOnly,    // write to an archive opened for loading
    endOfFile,   // read past the end of the stored data
    writeOnly,   // read from an archive opened for storing
    badIndex,
    badClass,
    badSchema,
  };
  explicit CArchiveException(int cause = none, const CString& fileName = CString())
      : m_cause(cause), m_strFileName(fileName) {}
  CString GetErrorMessage() const override;

  int m_cause;
  CString m_strFileName;
};

class CFileException : public CException {
 public:
  enum {
    none,
    genericException,
    fileNotFound,
    badPath,
    tooManyOpenFiles,
    accessDenied,
    invalidFile,
    removeCurrentDir,
    directoryFull,
    badSeek,
    hardIO,
    sharingViolation,
    lockViolation,
    diskFull,
    endOfFile,
  };
  explicit CFileException(int cause = none, long osError = -1, const CString& fileName = CString())
      : m_cause(cause), m_lOsError(osError), m_strFileName(fileName) {}
  CString GetErrorMessage() const override;
  // Maps an errno value to a cause.
  static int OsErrorToException(long osError);

  int m_cause;
  long m_lOsError;
  CString m_strFileName;
};
