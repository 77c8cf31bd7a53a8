// Single-byte text lines from a file read whole: the line reader shared by the head-shape and
// head-model readers.
#pragma once

#include "afx/String.h"

#include <string>

class CAnsiLineSource {
 public:
  // Longest line that can be read, in bytes.
  static constexpr size_t kMaxLine = 2047;

  enum class OpenResult { Opened, CannotOpen, ReadFailed };
  // Reads the whole file. ReadFailed: the file opened but a read failed; the bytes read before
  // the failure are kept and readFailed() is true.
  OpenResult openFile(const CString& path);
  // False when the file cannot be opened or read.
  bool open(const CString& path) { return openFile(path) == OpenResult::Opened; }
  bool readFailed() const { return m_readFailed; }
  void setBytes(std::string bytes) { m_bytes = std::move(bytes); m_pos = 0; }

  // Next line without its end bytes (CR, LF or both; empty lines are skipped), bytes taken as
  // Latin-1. A last line without a line end counts. 0 at the end of the input or for a line
  // longer than kMaxLine (then longLine() is true).
  int readLine(CString& out);
  // True when only line-end bytes remain.
  bool atEnd() const;
  bool longLine() const { return m_longLine; }
  int lineNumber() const { return m_line; }

 private:
  std::string m_bytes;
  size_t m_pos = 0;
  int m_line = 0;
  bool m_longLine = false;
  bool m_readFailed = false;
};

// Text helpers of the readers: key tests and number parsing at double precision.
namespace ansi_text {
// Removes the first occurrence of key (case-sensitive); false when the line does not hold it.
bool takeKey(CString& line, const char* key);
// Parses up to n decimal numbers separated by white space from the start of text; returns
// how many were parsed.
int parseNumbers(const CString& text, double* out, int n);
CString trimmed(const CString& text);
}  // namespace ansi_text
