// The shared line reader and text helpers of the head-shape and head-model readers.
#include "render3d/multi_modal_integration/AnsiLineSource.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace {
bool isLineEnd(char c) { return c == '\r' || c == '\n'; }
bool isSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f'; }
}  // namespace

CAnsiLineSource::OpenResult CAnsiLineSource::openFile(const CString& path) {
  std::error_code ec;
  const std::filesystem::path file = std::filesystem::u8path(path.toUtf8());
  if (!std::filesystem::is_regular_file(file, ec)) return OpenResult::CannotOpen;
  try {
    std::ifstream in(file, std::ios::binary);
    if (!in) return OpenResult::CannotOpen;
    std::string bytes;
    char block[65536];
    while (in.read(block, sizeof block) || in.gcount() > 0) bytes.append(block, static_cast<size_t>(in.gcount()));
    // End of file sets eofbit and failbit but not badbit, so the normal end of the loop above is
    // not taken for a failure.
    m_readFailed = in.bad();
    // A line cut off by the failure is not a line: a number cut short would read as another.
    if (m_readFailed) bytes.erase(std::min(bytes.size(), bytes.find_last_of("\r\n") + 1));
    setBytes(std::move(bytes));
    return m_readFailed ? OpenResult::ReadFailed : OpenResult::Opened;
  } catch (const std::exception&) {
    return OpenResult::CannotOpen;
  }
}

int CAnsiLineSource::readLine(CString& out) {
  out.Empty();
  m_longLine = false;
  while (m_pos < m_bytes.size() && isLineEnd(m_bytes[m_pos])) ++m_pos;
  // Returns 0 with longLine() false; the flag was cleared above, so a caller can tell the end of
  // the input from a line that is too long.
  if (m_pos >= m_bytes.size()) return 0;
  const size_t start = m_pos;
  while (m_pos < m_bytes.size() && !isLineEnd(m_bytes[m_pos])) ++m_pos;
  // Skipped empty lines are not counted: in "a\n\nb" the line b is number 2.
  ++m_line;
  // m_pos already stands behind the long line, so the next call goes on with the line after it.
  if (m_pos - start > kMaxLine) {
    m_longLine = true;
    return 0;
  }
  std::u16string text;
  text.reserve(m_pos - start);
  // The step through unsigned char keeps bytes from 0x80 up positive: 0xE9 becomes U+00E9, where a
  // signed char would be sign-extended to 0xFFE9.
  for (size_t i = start; i < m_pos; ++i) text.push_back(static_cast<char16_t>(static_cast<unsigned char>(m_bytes[i])));
  out = CString(text);
  return 1;
}

// Trailing empty lines count as the end. A loop that runs while this is false therefore gets 0
// from readLine() for a line that is too long and for no other reason.
bool CAnsiLineSource::atEnd() const {
  for (size_t i = m_pos; i < m_bytes.size(); ++i)
    if (!isLineEnd(m_bytes[i])) return false;
  return true;
}

namespace ansi_text {

bool takeKey(CString& line, const char* key) {
  const CString k(key);
  const int at = line.Find(k);
  if (at < 0) return false;
  // Text before the key stays in front of the value: "a KEY: 5" without "KEY:" becomes "a  5", and
  // parseNumbers() then finds no number at its start.
  line = line.Left(at) + line.Mid(at + k.GetLength());
  return true;
}

int parseNumbers(const CString& text, double* out, int n) {
  const std::string s = text.toUtf8();
  const char* p = s.c_str();
  int count = 0;
  while (count < n) {
    char* end = nullptr;
    const double v = std::strtod(p, &end);
    // strtod leaves end at p when it finds no number. It also accepts "inf" and "nan", which stop
    // the parse here, so the values stored in out are finite; entries behind the returned count
    // are not written.
    if (end == p || !std::isfinite(v)) break;
    out[count++] = v;
    p = end;
  }
  return count;
}

CString trimmed(const CString& text) {
  const std::u16string& s = text.str();
  size_t a = 0, b = s.size();
  while (a < b && isSpace(s[a])) ++a;
  while (b > a && isSpace(s[b - 1])) --b;
  return CString(s.substr(a, b - a));
}

}  // namespace ansi_text
