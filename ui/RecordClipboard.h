// A list item copied as its archive record, so that a paste always makes an independent copy
// and never reads an item that has gone since.
#pragma once

#include "afx/Archive.h"
#include "afx/Exception.h"
#include "afx/File.h"
#include "afx/MessageBox.h"
#include "afx/Types.h"

#include <utility>
#include <vector>

namespace recordclipboard {

inline constexpr const char* kCopyLost = "copy data may be lost, please copy again!";

// Stores the record that write(ar) writes (it returns nonzero when it wrote one) into bytes.
// False, after the message, when nothing was written or the archive failed; bytes are then
// left as they were.
template <class Write>
bool copy(std::vector<BYTE>& bytes, Write&& write) {
  try {
    CMemFile memory;
    CArchive ar(&memory, CArchive::store, 40960);
    const int written = std::forward<Write>(write)(ar);
    ar.Close();
    if (!written) {
      AfxMessageBox(kCopyLost);
      return false;
    }
    bytes = memory.Detach();
    return true;
  } catch (const CException&) {
    AfxMessageBox(kCopyLost);
    return false;
  }
}

// Reads bytes back with read(ar) (nonzero when it read a record). False, after the message,
// when it read none or the record is broken.
template <class Read>
bool paste(const std::vector<BYTE>& bytes, Read&& read) {
  try {
    CMemFile memory(bytes.data(), bytes.size());
    CArchive ar(&memory, CArchive::load, 40960);
    const int got = std::forward<Read>(read)(ar);
    ar.Close();
    if (!got) {
      AfxMessageBox(kCopyLost);
      return false;
    }
    return true;
  } catch (const CException&) {
    AfxMessageBox(kCopyLost);
    return false;
  }
}

}  // namespace recordclipboard
