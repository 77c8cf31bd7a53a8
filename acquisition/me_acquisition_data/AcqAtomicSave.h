// Files of the acquisition written whole or not at all: a temporary file beside the target,
// flushed to disk, renamed over the target, then the folder flushed.
#pragma once

#include <functional>

#include "afx/File.h"
#include "afx/String.h"
#include "afx/Types.h"

class CArchive;
class CFileException;

namespace acqfile {

// A CFile whose descriptor can be locked and flushed.
class DescriptorFile : public CFile {
 public:
  int descriptor() const { return m_fd; }
};

// Puts a completely written temporary file in place (::rename in the program).
using RenameFunction = int (*)(const char* from, const char* to);

// Writes the file at path: checks that the folder has room for `bytes`, locks an existing file
// at path against readers, writes the temporary file through write (true when it wrote
// everything; a CException it throws counts as false), flushes it and renames it over path.
// 1 when done; 0 when no file could be made there and -1 when it could not be written
// completely, error then holding the cause and the file at path unchanged. It asks nothing.
int saveAtomically(const CString& path, ULONGLONG bytes, const std::function<bool(CFile&)>& write, CFileException& error,
                   RenameFunction rename);

// saveAtomically writing through an archive with a 4096-byte buffer: store writes into it and
// says whether it wrote everything; the archive is closed only then.
int saveArchiveAtomically(const CString& path, ULONGLONG bytes, const std::function<bool(CArchive&)>& store,
                          CFileException& error, RenameFunction rename);

}  // namespace acqfile
