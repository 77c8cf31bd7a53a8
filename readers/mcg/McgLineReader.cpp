// Line reading, pattern matching and text conversion of the MCG and OPM text readers.
#include "readers/mcg/McgLineReader.h"

#include "afx/File.h"
#include "core/text/CharTable1252.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>

// Supplies the text readers with lines from a buffered file, numbers scanned out of a line by a
// scanf-like pattern, and wide strings made from single bytes. Lines are assembled one character
// at a time from a 64 KB buffer, which fill replaces once m_pos reaches its end. mcgScan walks
// pattern and text together and hands each conversion to scanInt or scanFloat, which move the
// shared position only on success.
CMcgLineReader::CMcgLineReader(CFile& file, size_t maxLine)
    : m_file(file), m_length(file.GetLength()), m_maxLine(maxLine) {}

// Counts characters handed out by next, not those merely buffered. The comparison keeps the
// unsigned subtraction from wrapping if the file has grown since its length was taken.
ULONGLONG CMcgLineReader::remaining() const { return m_consumed < m_length ? m_length - m_consumed : 0; }

bool CMcgLineReader::fill() {
  m_buffer.resize(65536);
  const size_t n = m_file.Read(m_buffer.data(), m_buffer.size());
  // Shrinking to the bytes read lets next detect the end of the data by the buffer's size alone.
  m_buffer.resize(n);
  m_pos = 0;
  return n > 0;
}

// Either \r or \n ends a line and empty lines are skipped, so \r\n counts as one ending. With a
// limit of 4, "abcdefgh" comes back as "abcd" and "efgh"; a limit of 0 means none.
bool CMcgLineReader::next(std::string& line) {
  line.clear();
  m_bEnded = true;
  for (;;) {
    if (m_pos >= m_buffer.size() && !fill()) {
      // Text left at the end of the file is still returned, marked as lacking its line end.
      m_bEnded = false;
      return !line.empty();
    }
    const char c = m_buffer[m_pos++];
    ++m_consumed;
    if (c == '\r' || c == '\n') {
      if (!line.empty()) return true;
      continue;
    }
    line.push_back(c);
    if (m_maxLine && line.size() >= m_maxLine) return true;
  }
}

namespace {

bool isBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

void skipBlanks(std::string_view text, size_t& i) {
  while (i < text.size() && isBlank(text[i])) ++i;
}

// An optionally signed decimal integer that fits an int.
bool scanInt(std::string_view text, size_t& i, double& out) {
  size_t j = i;
  bool negative = false;
  if (j < text.size() && (text[j] == '+' || text[j] == '-')) negative = text[j++] == '-';
  // Requiring a digit here rejects a second sign, as in "--5", which from_chars would otherwise
  // accept.
  if (j >= text.size() || !std::isdigit(static_cast<unsigned char>(text[j]))) return false;
  long long v = 0;
  auto [end, ec] = std::from_chars(text.data() + j, text.data() + text.size(), v);
  if (ec != std::errc()) return false;
  if (negative) v = -v;
  // The range is tested after negation, so -2147483648 passes while 2147483648 is refused.
  if (v < INT_MIN || v > INT_MAX) return false;
  i = static_cast<size_t>(end - text.data());
  out = static_cast<double>(v);
  return true;
}

bool scanFloat(std::string_view text, size_t& i, double& out) {
  const char* first = text.data() + i;
  const char* last = text.data() + text.size();
  // from_chars does not accept a leading plus.
  if (first < last && *first == '+') ++first;
  float v = 0;
  auto [end, ec] = std::from_chars(first, last, v, std::chars_format::general);
  if (ec == std::errc::result_out_of_range) {
    // Out of a float's range: scanf gives an infinity for a value too large and zero for one
    // too small; the readers treat both as numbers. from_chars leaves the value alone then, so
    // which it was is read from the exponent's sign.
    double d = 0;
    // A second parse as double finds where the number ends and settles values such as 1e-50, which
    // narrows to 0 as a float.
    auto r = std::from_chars(first, last, d, std::chars_format::general);
    if (r.ec != std::errc() && r.ec != std::errc::result_out_of_range) return false;
    end = r.ptr;
    if (r.ec == std::errc::result_out_of_range) {
      const std::string_view token(first, static_cast<size_t>(end - first));
      const size_t e = token.find_first_of("eE");
      const bool tiny = e != std::string_view::npos && e + 1 < token.size() && token[e + 1] == '-';
      const bool negative = !token.empty() && token[0] == '-';
      d = tiny ? 0.0 : HUGE_VAL;
      if (negative) d = -d;
    }
    v = static_cast<float>(d);
  } else if (ec != std::errc()) {
    return false;
  }
  i = static_cast<size_t>(end - text.data());
  out = static_cast<double>(v);
  return true;
}

}  // namespace

// Returns the number of conversions made, or -1 when the text runs out before the first. "%d,%f"
// on "12, 3.5" gives 2; on "12;3.5" the comma fails to match and it gives 1.
int mcgScan(std::string_view text, std::string_view pattern, double* out, int maxOut) {
  size_t i = 0;
  int done = 0;
  for (size_t p = 0; p < pattern.size(); ++p) {
    const char pc = pattern[p];
    if (isBlank(pc)) {
      skipBlanks(text, i);
      continue;
    }
    if (pc != '%') {
      if (i >= text.size()) return done == 0 ? -1 : done;
      if (text[i] != pc) return done;
      ++i;
      continue;
    }
    if (p + 1 >= pattern.size()) return done;  // a lone % at the end
    const char conv = pattern[++p];
    if (conv != 'd' && conv != 'f') return done;
    skipBlanks(text, i);
    if (i >= text.size()) return done == 0 ? -1 : done;
    double v = 0;
    if (!(conv == 'd' ? scanInt(text, i, v) : scanFloat(text, i, v))) return done;
    // Conversions past maxOut are still counted but not stored, so the result can exceed the
    // number of values in out.
    if (done < maxOut) out[done] = v;
    ++done;
  }
  return done;
}

CString mcgWide(std::string_view text) {
  const CHAR_1252_RECORD* table = getCharTable1252();
  std::u16string wide;
  wide.reserve(text.size());
  for (char c : text) {
    // Bytes from 0x80 up may be negative as char and would index before the table.
    const unsigned char b = static_cast<unsigned char>(c);
    const char16_t u = table[b].unicode;
    wide.push_back(u ? u : static_cast<char16_t>(b));
  }
  return CString(wide);
}

CString mcgFileTitle(const CString& path) {
  // The later of the two separators wins; with neither, cut is -1 and Mid(0) keeps the whole path.
  const int cut = std::max(path.ReverseFind(u'\\'), path.ReverseFind(u'/'));
  CString name = path.Mid(cut + 1);
  // Searched after the folder is cut off, so a dot in a folder name does not count; "run.1.asc"
  // gives "run.1".
  const int dot = name.ReverseFind(u'.');
  return dot >= 0 ? name.Left(dot) : name;
}
