// Saving through a temporary file: what is written goes into a CSaveFile beside the target, which
// is flushed to disk and renamed over the target only when the whole write worked.
#pragma once

#include "afx/String.h"

#include <functional>

class CArchive;
class CFile;
class CSaveBatch;
class CSaveFile;

namespace afx {

// Fills `file` (already opened by CSaveFile::Open) through `write`, then commits it: to its
// target, or handed to `batch` when one is given. False when `write` returns false or throws a
// CException, or the commit fails; the temporary file is then removed at once and the target
// stays as it was.
bool commitFile(CSaveFile& file, const std::function<bool(CFile&)>& write, CSaveBatch* batch = nullptr);

// The same with a storing archive of `bufferSize` over the file: `write` stores into it, and the
// archive is closed before the commit (a false `write` aborts it).
bool commitArchive(CSaveFile& file, const std::function<bool(CArchive&)>& write, int bufferSize = 4096,
                   CSaveBatch* batch = nullptr);

// Opens the temporary file beside `path` and does the above; false too when it cannot be opened.
bool saveFile(const CString& path, const std::function<bool(CFile&)>& write);
bool saveArchive(const CString& path, const std::function<bool(CArchive&)>& write, int bufferSize = 4096);

// The same, for saves that let a write error reach their caller: a CException raised while
// writing or closing the archive removes the temporary file (the target stays as it was) and
// goes on to the caller. False when the file cannot be opened, `write` returns false or the
// commit fails.
bool saveArchivePassingErrors(const CString& path, const std::function<bool(CArchive&)>& write,
                              int bufferSize = 4096);

}  // namespace afx
