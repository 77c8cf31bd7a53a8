// How the GL records meet file errors: a record catches the errors of the file it is written to
// or read from, says so once and gives 0; other archive errors (a record cut short) pass on.
#pragma once

#include "afx/Exception.h"
#include "afx/MessageBox.h"

namespace glrecord {

inline constexpr const char* kFileErrorText = "3VOzE file could not be opened ";

// Runs body (which returns 1 or 0); a file error inside it is reported and gives 0.
template <class Body>
int catchFileErrors(Body&& body) {
  try {
    return body();
  } catch (CFileException&) {
    AfxMessageBox(kFileErrorText);
    return 0;
  }
}

}  // namespace glrecord
