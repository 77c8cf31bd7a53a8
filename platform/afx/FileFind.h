// CFileFind: the entries of a folder that match a name pattern ("folder\*.*", "*.meg"), one
// at a time, and _wsplitpath_s, which cuts a path into drive, folder, name and extension.
//
//   CFileFind finder;
//   BOOL more = finder.FindFile(folder + "\\*.*");
//   while (more) {
//     more = finder.FindNextFile();   // FALSE for the last entry, which is still valid
//     if (finder.IsDots() || finder.IsDirectory()) continue;
//     use(finder.GetFilePath());
//   }
#pragma once

#include "afx/String.h"

#include <cerrno>
#include <cstddef>
#include <vector>

class CFileFind {
 public:
  CFileFind() = default;
  virtual ~CFileFind() = default;
  CFileFind(const CFileFind&) = delete;
  CFileFind& operator=(const CFileFind&) = delete;

  // Starts a search; FALSE when nothing matches or the folder cannot be read. The pattern's
  // name part may hold * and ? and is matched ignoring case ("*.*" matches every name, with
  // or without a dot); both separators are accepted. Entries come in name order (ignoring
  // case; names that differ only in case in their exact order), "." and ".." first, as a
  // Windows folder lists them.
  virtual BOOL FindFile(LPCTSTR pattern = nullptr, DWORD unused = 0);
  BOOL FindFile(const CString& pattern) { return FindFile(pattern.GetString()); }
  // Moves to the next entry; nonzero while more follow it.
  virtual BOOL FindNextFile();
  void Close();

  // Of the entry FindNextFile moved to. The path is the folder made absolute, with '/'.
  CString GetFilePath() const;
  CString GetFileName() const;
  CString GetFileTitle() const;  // the name without its extension
  CString GetRoot() const { return m_root; }
  ULONGLONG GetLength() const;
  BOOL IsDots() const;
  BOOL IsDirectory() const;
  // Names starting with a dot are hidden on this system.
  BOOL IsHidden() const;
  BOOL IsReadOnly() const;

 private:
  struct Entry {
    CString name;
    bool directory = false;
    bool readOnly = false;
    ULONGLONG length = 0;
  };
  const Entry* current() const;
  CString m_root;  // the folder, ending with '/'
  std::vector<Entry> m_entries;
  int m_next = 0;       // the entry the next FindNextFile moves to
  int m_current = -1;   // the entry moved to, or -1
};

// Sizes of the parts, terminating zero included.
inline constexpr size_t _MAX_PATH = 260;
inline constexpr size_t _MAX_DRIVE = 3;
inline constexpr size_t _MAX_DIR = 256;
inline constexpr size_t _MAX_FNAME = 256;
inline constexpr size_t _MAX_EXT = 256;

typedef int errno_t;

// The drive ("C:"), the folder up to its last separator, the name without its extension and
// the extension with its dot. A null part with size 0 is not wanted. 0 on success; EINVAL for
// a null path or a null part with a size; ERANGE when a part does not fit its buffer. On an
// error every given part is left empty.
errno_t _wsplitpath_s(const TCHAR* path, TCHAR* drive, size_t driveSize, TCHAR* dir, size_t dirSize, TCHAR* fname,
                      size_t fnameSize, TCHAR* ext, size_t extSize);

template <size_t D, size_t P, size_t N, size_t E>
errno_t _wsplitpath_s(const TCHAR* path, TCHAR (&drive)[D], TCHAR (&dir)[P], TCHAR (&fname)[N], TCHAR (&ext)[E]) {
  return _wsplitpath_s(path, drive, D, dir, P, fname, N, ext, E);
}
