// The head of a knowledge base record on load: its tag and version, with the messages the items
// show for a wrong tag or an unknown version.
#pragma once

#include <initializer_list>

#include "afx/Archive.h"
#include "afx/MessageBox.h"
#include "afx/String.h"
#include "afx/Types.h"

// Reads the tag and the version; false (after the message) when either is not accepted.
inline bool readKbMeItemHead(CArchive& ar, const char* tag, std::initializer_list<INT32> versions, INT32& version,
                             const char* wrongVersionText,
                             const char* wrongTagText = "The opened file is not channel file or corrupted!") {
  CString read;
  ar >> read;
  if (read.Compare(CString(tag)) != 0) {
    AfxMessageBox(wrongTagText, MB_OK);
    return false;
  }
  ar >> version;
  for (INT32 v : versions)
    if (v == version) return true;
  AfxMessageBox(wrongVersionText, MB_OK);
  return false;
}
