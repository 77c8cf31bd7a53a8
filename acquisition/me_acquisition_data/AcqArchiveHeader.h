// The tag and version that open the acquisition's own archives.
#pragma once

#include "afx/Archive.h"
#include "afx/MessageBox.h"
#include "afx/String.h"

namespace acqarchive {

// Reads a tag: false after wrongTag is shown when it is not the expected one.
inline bool readTag(CArchive& ar, const char* tag, const char* wrongTag) {
  CString read;
  ar >> read;
  if (read == CString(tag)) return true;
  AfxMessageBox(wrongTag, MB_OK);
  return false;
}

// Reads a tag and a version; false after wrongTag or wrongVersion is shown when they are not
// the expected ones (nothing more is read after a wrong tag).
inline bool readHeader(CArchive& ar, const char* tag, int version, const char* wrongTag, const char* wrongVersion) {
  if (!readTag(ar, tag, wrongTag)) return false;
  int stored = 0;
  ar >> stored;
  if (stored != version) {
    AfxMessageBox(wrongVersion, MB_OK);
    return false;
  }
  return true;
}

}  // namespace acqarchive
