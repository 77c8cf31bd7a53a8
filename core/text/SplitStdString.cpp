// Token splitters of CSplitStdStringqv.
#include "core/text/SplitStdString.h"

#include <cstdlib>
#include <cstring>
#include <regex>
#include <sstream>

namespace {

// The pieces of text between delim characters, appended to out. The piece after a last
// delimiter at the very end (empty) is kept only when `trailing`.
void splitAtChar(const std::string& text, char delim, bool trailing, std::vector<std::string>& out) {
  size_t start = 0;
  while (trailing || start < text.size()) {
    const size_t q = text.find(delim, start);
    if (q == std::string::npos) {
      out.push_back(text.substr(start));
      break;
    }
    out.push_back(text.substr(start, q - start));
    start = q + 1;
  }
}

}  // namespace

int CSplitStdStringqv::regexTokenIterator(const std::string& text, char delim, std::vector<std::string>& out) {
  out.clear();
  if (text.empty()) return 0;  // some libraries give one empty piece here
  try {
    const std::regex re(std::string("\\") + delim);
    std::sregex_token_iterator it(text.begin(), text.end(), re, -1), end;
    for (; it != end; ++it) out.push_back(*it);
  } catch (const std::regex_error&) {
    // The escape of this character is not an expression (e.g. "\c"); the error left uncaught
    // would end the program, so split at the character itself with the iterator's rules.
    out.clear();
    splitAtChar(text, delim, false, out);
  }
  return static_cast<int>(out.size());
}

int CSplitStdStringqv::splitString(const CString& text, const CString& sep, CStringArray& out) {
  out.RemoveAll();
  const int len = sep.GetLength();
  if (len == 0) return 0;  // an empty separator would be found everywhere
  std::vector<int> found;
  for (int p = text.Find(sep, 0); p >= 0; p = text.Find(sep, p + len)) found.push_back(p);
  if (found.empty()) return 0;
  int start = 0;
  for (int p : found) {
    out.Add(text.Mid(start, p - start));
    start = p + len;
  }
  out.Add(text.Mid(start));
  return static_cast<int>(out.GetSize());
}

int CSplitStdStringqv::splitStringFind(const std::string& text, char delim, std::vector<std::string>& out) {
  splitAtChar(text, delim, true, out);
  return static_cast<int>(out.size());
}

int CSplitStdStringqv::splitStrtok(const std::string& text, char delim, std::vector<std::string>& out) {
  // The runs strtok would give, found without strtok's hidden state.
  size_t i = 0;
  const size_t n = text.size();
  while (i < n) {
    while (i < n && text[i] == delim) ++i;
    size_t first = i;
    while (i < n && text[i] != delim) ++i;
    if (i > first) out.push_back(text.substr(first, i - first));
  }
  return static_cast<int>(out.size());
}

int CSplitStdStringqv::tokenizeFind(const std::string& text, char delim, std::vector<std::string>& out) {
  size_t pos = 0;
  for (;;) {
    size_t first = text.find_first_not_of(delim, pos);
    if (first == std::string::npos) break;
    pos = text.find(delim, first);
    out.push_back(text.substr(first, pos == std::string::npos ? std::string::npos : pos - first));
    if (pos == std::string::npos) break;
  }
  return static_cast<int>(out.size());
}

int CSplitStdStringqv::tokenizeGetLine(const std::string& text, char delim, std::vector<std::string>& out) {
  std::istringstream in(text);
  std::string piece;
  while (std::getline(in, piece, delim)) out.push_back(piece);
  return static_cast<int>(out.size());
}

int CSplitStdStringqv::stringSplitx(char* text, const char* delims, char*** out) {
  // Count first, so the array is allocated once and the text is only cut when it succeeded.
  size_t count = 0;
  for (const char* p = text + std::strspn(text, delims); *p; p += std::strspn(p, delims)) {
    ++count;
    p += std::strcspn(p, delims);
  }
  // At least one slot, so that "no token" is still an allocation the caller can free.
  char** tokens = static_cast<char**>(std::malloc((count ? count : 1) * sizeof(char*)));
  if (!tokens) {
    *out = nullptr;
    return -1;
  }
  size_t k = 0;
  for (char* p = text + std::strspn(text, delims); *p; p += std::strspn(p, delims)) {
    tokens[k++] = p;
    p += std::strcspn(p, delims);
    if (*p) *p++ = '\0';
  }
  *out = tokens;
  return static_cast<int>(count);
}
