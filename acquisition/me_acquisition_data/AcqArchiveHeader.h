// The tag and version that open the acquisition's own archives.
#pragma once

#include "afx/Archive.h"
#include "afx/MessageBox.h"
#include "afx/String.h"

namespace acqarchive {

// Reads a tag and a version; false after wrongTag or wrongVersion is shown when they are not
// the expected ones.
inline bool readHeader(CArchive& ar, const char* tag, int version, const char* wrongTag, const char* wrongVersion) {
  CString read;
  ar >> read;
  if (read != CString(tag)) {
    AfxMessageBox(wrongTag, MB_OK);
    return false;
  }
  int stored = 0;
  ar >> stored;
  if (stored != version) {
    AfxMessageBox(wrongVersion, MB_OK);
    return false;
  }
  return true;
}

}  // namespace acqarchive
