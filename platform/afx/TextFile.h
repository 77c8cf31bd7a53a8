// Text files written as UTF-16LE code units without a byte-order mark.
#pragma once

#include "afx/String.h"

#include <string>

namespace afx {

// The code units of text, little-endian, two bytes each, no byte-order mark.
std::string utf16LeBytes(const CString& text);
// Creates or replaces path with text as UTF-16LE without a byte-order mark. The file is written
// beside the target and renamed over it only when the whole write worked, so a failed write
// leaves the file that was there untouched. False on any file error.
bool saveUtf16LeText(const CString& path, const CString& text);

}  // namespace afx
