// Line-by-line reading of the MCG and OPM text recordings, the scanf-like matching of their
// header and data lines, and the conversion of their 8-bit text.
#pragma once

#include "afx/String.h"
#include "afx/Types.h"

#include <string>
#include <string_view>

class CFile;

// Reads 8-bit lines from an open file through a buffer. A line ends at CR or LF, empty lines
// are skipped, and a line longer than the reader's limit (kMaxLine unless told otherwise) is cut
// there (the rest starts the next one).
class CMcgLineReader {
 public:
  static constexpr size_t kMaxLine = 2047;

  // maxLine 0 takes every line whole, however long.
  explicit CMcgLineReader(CFile& file, size_t maxLine = kMaxLine);
  CMcgLineReader(const CMcgLineReader&) = delete;
  CMcgLineReader& operator=(const CMcgLineReader&) = delete;

  // The next non-empty line; false at the end of the file. A read error throws CFileException.
  bool next(std::string& line);
  // Bytes of the file not yet taken into a line.
  ULONGLONG remaining() const;
  // Whether the line next() gave last ended at a line end (or at the length limit), not at the
  // end of the file: a last line without its line end may have been cut.
  bool lineEnded() const { return m_bEnded; }

 private:
  bool fill();
  CFile& m_file;
  ULONGLONG m_length;
  size_t m_maxLine;
  ULONGLONG m_consumed = 0;
  std::string m_buffer;
  size_t m_pos = 0;
  bool m_bEnded = false;
};

// Matches text against a scanf pattern of literal characters, blanks (any run of white space,
// also none), %d (an int) and %f (a float, kept in single precision); a lone % ends the pattern.
// Conversions go to out in order; returns how many succeeded before the first mismatch, as
// sscanf counts them (-1 when the text ends before the first conversion). Numbers are read in
// the C locale.
int mcgScan(std::string_view text, std::string_view pattern, double* out, int maxOut);

// The 8-bit text as the system code page (Windows-1252) reads it.
CString mcgWide(std::string_view text);
// The file title of a path: the name between the last separator and its last point.
CString mcgFileTitle(const CString& path);
