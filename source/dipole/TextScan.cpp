// C-locale formatted reading of text lines and the importers' line reader.
#include "source/dipole/TextScan.h"

#include "afx/Archive.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <limits>

namespace dipole_detail {

namespace {

bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

void skipSpace(std::string_view text, size_t& at) {
  while (at < text.size() && isSpace(text[at])) ++at;
}

bool scanInt(std::string_view text, size_t& at, int& value) {
  // Work goes on in p, and the caller's position moves only on success, so a lone "-" or a letter
  // fails with at still before the sign and value unwritten.
  size_t p = at;
  bool negative = false;
  if (p < text.size() && (text[p] == '+' || text[p] == '-')) negative = text[p++] == '-';
  const size_t digits = p;
  long long v = 0;
  while (p < text.size() && std::isdigit(static_cast<unsigned char>(text[p]))) {
    // Growth stops once v reaches 2^40, so v stays below about 1.1e13 and cannot overflow, while
    // the loop still consumes the remaining digits. "99999999999999" is therefore read whole and
    // becomes 2147483647.
    if (v < (1LL << 40)) v = v * 10 + (text[p] - '0');  // far beyond int: clamped below
    ++p;
  }
  if (p == digits) return false;
  v = negative ? -v : v;
  if (v > std::numeric_limits<int>::max()) v = std::numeric_limits<int>::max();
  if (v < std::numeric_limits<int>::min()) v = std::numeric_limits<int>::min();
  value = static_cast<int>(v);
  at = p;
  return true;
}

bool scanFloat(std::string_view text, size_t& at, float& value) {
  size_t p = at;
  bool negative = false;
  if (p < text.size() && (text[p] == '+' || text[p] == '-')) negative = text[p++] == '-';
  // from_chars takes a minus of its own, so without this test "+-5" would pass as a number.
  if (p < text.size() && (text[p] == '+' || text[p] == '-')) return false;
  double v = 0;
  // from_chars ignores the locale but refuses a leading plus, which is why the sign is taken off
  // first. It stops at the first character that does not fit: "1.5mm" gives 1.5 and leaves at on
  // the "m".
  const auto result = std::from_chars(text.data() + p, text.data() + text.size(), v, std::chars_format::general);
  if (result.ec == std::errc::invalid_argument) return false;
  // Out of range: scanf gives infinity or zero; keep the sign.
  if (result.ec == std::errc::result_out_of_range) v = std::numeric_limits<double>::infinity();
  value = static_cast<float>(negative ? -v : v);
  at = static_cast<size_t>(result.ptr - text.data());
  return true;
}

}  // namespace

// Stops at the first mismatch, and targets filled before it keep their values. With "%d,%f" the
// text "3,x" stores 3 and returns 1.
int scanText(std::string_view text, std::string_view format, std::initializer_list<ScanTarget> targets) {
  size_t at = 0;
  int done = 0;
  auto next = targets.begin();
  for (size_t f = 0; f < format.size(); ++f) {
    const char c = format[f];
    if (isSpace(c)) {
      skipSpace(text, at);
      continue;
    }
    if (c != '%' || f + 1 >= format.size()) {
      if (at >= text.size() || text[at] != c) return done;
      ++at;
      continue;
    }
    // The letter after the percent sign is skipped unread; the target's kind picks the conversion.
    // Formats must use single letters: "%lf" would go on to demand an "f" in the text.
    ++f;
    if (next == targets.end()) return done;
    skipSpace(text, at);
    if (at >= text.size()) return done;
    const ScanTarget& t = *next++;
    switch (t.kind) {
      case ScanTarget::Int:
        if (!scanInt(text, at, *static_cast<int*>(t.target))) return done;
        break;
      case ScanTarget::Float:
        if (!scanFloat(text, at, *static_cast<float*>(t.target))) return done;
        break;
      case ScanTarget::Word: {
        // A word runs to the next white space, so "%s,%d" on "a,5" takes "a,5" whole and then
        // fails on the comma. It is never empty, because the end of the text was ruled out above.
        const size_t start = at;
        while (at < text.size() && !isSpace(text[at])) ++at;
        *static_cast<std::string*>(t.target) = std::string(text.substr(start, at - start));
        break;
      }
    }
    ++done;
  }
  return done;
}

std::vector<std::string> splitWords(std::string_view text) {
  std::vector<std::string> words;
  size_t at = 0;
  while (true) {
    skipSpace(text, at);
    if (at >= text.size()) break;
    const size_t start = at;
    while (at < text.size() && !isSpace(text[at])) ++at;
    words.emplace_back(text.substr(start, at - start));
  }
  return words;
}

bool wordToDouble(const std::string& word, double& value) {
  size_t at = 0;
  std::string_view text(word);
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  double v = 0;
  const auto result = std::from_chars(text.data() + at, text.data() + text.size(), v);
  // Trailing characters and out-of-range numbers both fail here, whereas scanFloat accepts them;
  // value is then left alone.
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return false;
  value = negative ? -v : v;
  return true;
}

namespace {

bool validUtf8(const std::string& s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte's top bits give the number of continuation bytes: 0xC3 >> 5 is 6, so one
    // follows; 0xE2 >> 4 is 14, so two follow. A continuation byte in lead position gives -1.
    const int more = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (more < 0 || i + static_cast<size_t>(more) >= s.size()) return false;
    for (int k = 1; k <= more; ++k)
      if ((static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) >> 6) != 2) return false;
    i += static_cast<size_t>(more) + 1;
  }
  return true;
}

constexpr size_t kLineLimit = 2048;

CString toText(const std::string& bytes) {
  return validUtf8(bytes) ? CString(bytes) : CString(afx::cp1252ToUtf16(bytes));
}

}  // namespace

int readAnsiLine(CArchive& ar, CString& line) {
  std::string bytes;
  while (bytes.size() < kLineLimit) {
    char byte = 0;
    if (ar.Read(&byte, 1) != 1) {
      line = toText(bytes);
      return 0;
    }
    if (byte == '\n' || byte == '\r') {
      // After CR LF the CR ends the line, and the LF is met by the next call with nothing
      // collected and dropped here. No state has to pass between calls.
      if (bytes.empty()) continue;
      line = toText(bytes);
      return 1;
    }
    if (byte != 0) bytes.push_back(byte);
  }
  // The limit was reached without a line end; the rest of the line stays in the archive for the
  // next call.
  line = toText(bytes);
  return 1;
}

}  // namespace dipole_detail
