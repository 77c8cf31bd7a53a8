// Formatted reading of vendor text lines as C's scanf reads them ("%d", "%f", "%s", white space
// matching any run of white space, other characters matching themselves), always in the C
// locale, and the line reader of the dipole importers.
#pragma once

#include "afx/String.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

class CArchive;

namespace dipole_detail {

struct ScanTarget {
  enum Kind { Int, Float, Word } kind;
  void* target;
  ScanTarget(int& v) : kind(Int), target(&v) {}          // NOLINT: one per conversion
  ScanTarget(float& v) : kind(Float), target(&v) {}      // NOLINT
  ScanTarget(std::string& v) : kind(Word), target(&v) {} // NOLINT
};

// Number of conversions that succeeded, in order, as sscanf counts them (0 also when the text
// ends before the first one).
int scanText(std::string_view text, std::string_view format, std::initializer_list<ScanTarget> targets);

// The white-space separated words of the text.
std::vector<std::string> splitWords(std::string_view text);
// A whole word as a number in the C locale.
bool wordToDouble(const std::string& word, double& value);

// One line: bytes up to CR or LF, empty lines skipped, as UTF-8 when they are valid UTF-8 and as
// Windows-1252 otherwise. A line longer than the reader's buffer comes in pieces. 0 at the end of
// the data (a last line without its line end is not delivered).
int readAnsiLine(CArchive& ar, CString& line);

}  // namespace dipole_detail
