// CString and CStringA, the UTF conversions and the locale-independent printf engine.
#include "afx/String.h"

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <locale.h>
#include <ostream>

namespace afx {

// The lead byte gives the sequence length, the continuation bytes add six bits each. Malformed
// input never fails: each bad spot becomes U+FFFD and decoding goes on.
std::u16string utf8ToUtf16(std::string_view s) {
  std::u16string out;
  // Enough for any input: one to three bytes give one unit, four bytes give at most two.
  out.reserve(s.size());
  size_t i = 0;
  const size_t n = s.size();
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    char32_t cp;
    size_t extra;
    if (c < 0x80) { cp = c; extra = 0; }
    else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; extra = 1; }
    else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; extra = 2; }
    else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; extra = 3; }
    else { out.push_back(0xFFFD); ++i; continue; }
    bool ok = i + extra < n;  // every continuation byte must be there
    // The bytes E2 82 AC start with cp = 2, which grows to 0x82 and then to 0x20AC.
    for (size_t k = 1; ok && k <= extra; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) ok = false;
      else cp = (cp << 6) | (cc & 0x3F);
    }
    // Skips the lead byte only, so that a good character after a broken sequence survives: C3 41
    // gives U+FFFD and then 'A'.
    if (!ok) { out.push_back(0xFFFD); ++i; continue; }
    i += extra + 1;
    // The sequence is complete but its value is not allowed: an overlong form (C0 80 for zero), a
    // surrogate, or a value above 0x10FFFF. As i has already moved on, one U+FFFD stands for all
    // its bytes.
    if ((extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) ||
        cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(0xFFFD);
      continue;
    }
    if (cp >= 0x10000) {
      // U+1F600 leaves 0xF600: the upper ten bits, 0x3D, give D83D and the lower ten, 0x200, give
      // DE00.
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

std::string utf16ToUtf8(std::u16string_view s) {
  std::string out;
  // Only a first estimate, exact for ASCII; other units take up to three bytes and the string
  // grows.
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    char32_t cp = s[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra ++i steps over the
      // second half of the pair.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      // A surrogate without its partner has no UTF-8 form, so such text does not come back the
      // same from a round trip.
      cp = 0xFFFD;
    }
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

std::u16string cp1252ToUtf16(std::string_view s) {
  // 0x80..0x9F differ from Latin-1; the five undefined codes map to themselves.
  static const char16_t high[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  std::u16string out;
  out.reserve(s.size());
  for (char ch : s) {
    // Where char is signed, codes from 0x80 up are negative and would miss the table without this
    // cast.
    unsigned char c = static_cast<unsigned char>(ch);
    out.push_back(c >= 0x80 && c < 0xA0 ? high[c - 0x80] : static_cast<char16_t>(c));
  }
  return out;
}

// Maps one unit to one unit by fixed ranges, whatever the locale: ASCII, Latin-1, Latin
// Extended-A, basic Greek and Cyrillic. Everything else comes back unchanged.
char16_t toLower(char16_t c) {
  if (c < 0x80) return (c >= 'A' && c <= 'Z') ? static_cast<char16_t>(c + 32) : c;
  // 0xD7 is the multiplication sign, which stands among the letters but has no case.
  if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return static_cast<char16_t>(c + 32);
  // The excluded codes have no partner next to them: 0x130 + 1, for one, is the dotless i, a
  // different letter.
  if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x138 && c != 0x149 && c != 0x17F) {
    // Latin Extended-A pairs: even upper, odd lower (with the 0x139..0x148 and 0x179..0x17E runs shifted).
    bool shifted = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    // 0x100 is even, so it is upper case and gives 0x101; 0x139 lies in a shifted run, where odd
    // is upper, and gives 0x13A.
    bool upper = shifted ? (c % 2 == 1) : (c % 2 == 0);
    // The partner of 0x178 is in Latin-1; the even-odd rule would wrongly give 0x179.
    if (c == 0x178) return 0xFF;
    return upper ? static_cast<char16_t>(c + 1) : c;
  }
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return static_cast<char16_t>(c + 32);
  if (c >= 0x410 && c <= 0x42F) return static_cast<char16_t>(c + 32);
  if (c >= 0x400 && c <= 0x40F) return static_cast<char16_t>(c + 80);
  return c;
}

// The reverse of toLower over the same ranges. The sharp s, 0xDF, stays as it is, since it has no
// single capital here.
char16_t toUpper(char16_t c) {
  if (c < 0x80) return (c >= 'a' && c <= 'z') ? static_cast<char16_t>(c - 32) : c;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<char16_t>(c - 32);
  if (c == 0xFF) return 0x178;
  if (c >= 0x100 && c <= 0x17F && c != 0x131 && c != 0x138 && c != 0x149 && c != 0x17F) {
    bool shifted = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    bool lower = shifted ? (c % 2 == 0) : (c % 2 == 1);
    return lower ? static_cast<char16_t>(c - 1) : c;
  }
  // 0x3C2, the final sigma, is left alone: 32 below it lies 0x3A2, which is no letter.
  if (c >= 0x3B1 && c <= 0x3CB && c != 0x3C2) return static_cast<char16_t>(c - 32);
  if (c >= 0x430 && c <= 0x44F) return static_cast<char16_t>(c - 32);
  if (c >= 0x450 && c <= 0x45F) return static_cast<char16_t>(c - 80);
  return c;
}

namespace {

// Created once and shared by all callers, so nobody may free it.
locale_t cLocale() {
  static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return loc;
}

// Runs snprintf with the C locale on this thread only.
std::string cFormat(const char* spec, auto... values) {
  // Under a locale with a decimal comma, 1.5 would otherwise print as 1,5. The thread's previous
  // locale must be put back on the way out.
  locale_t old = uselocale(cLocale());
  char small[128];
  int n = std::snprintf(small, sizeof small, spec, values...);
  std::string out;
  // snprintf returns the length the whole text needs, so 128 or more means that small was cut. The
  // second pass then gets n + 1 bytes, and the terminator is dropped afterwards. A negative n
  // gives empty text.
  if (n >= 0 && static_cast<size_t>(n) < sizeof small) {
    out.assign(small, static_cast<size_t>(n));
  } else if (n >= 0) {
    out.resize(static_cast<size_t>(n) + 1);
    std::snprintf(out.data(), out.size(), spec, values...);
    out.resize(static_cast<size_t>(n));
  }
  uselocale(old);
  return out;
}

// Infinities and NaNs as the Windows runtime prints them with any floating conversion: "inf",
// "nan", the indefinite NaN that 0/0 gives as "-nan(ind)" and a signalling NaN as "nan(snan)";
// upper case for the upper-case conversions, the sign flags and the width as for numbers
// (padded with spaces), the precision ignored.
std::string nonFiniteText(double v, const std::string& flags, int width, char conv) {
  uint64_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  const bool negative = (bits >> 63) != 0;
  std::string t;
  if (std::isinf(v)) {
    t = "inf";
  } else {
    // The top mantissa bit, bit 51, marks a quiet NaN; the bits below it are its payload. The
    // indefinite NaN is quiet and negative with payload 0.
    const bool quiet = (bits & (1ULL << 51)) != 0;
    const uint64_t payload = bits & ((1ULL << 51) - 1);
    if (!quiet) t = "nan(snan)";
    else if (negative && payload == 0) t = "nan(ind)";
    else t = "nan";
  }
  // A set sign bit wins over the flags, and '+' wins over the space.
  if (negative) t = "-" + t;
  else if (flags.find('+') != std::string::npos) t = "+" + t;
  else if (flags.find(' ') != std::string::npos) t = " " + t;
  if (conv >= 'A' && conv <= 'Z')
    for (char& c : t) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (width > static_cast<int>(t.size())) {
    const std::string pad(static_cast<size_t>(width) - t.size(), ' ');
    t = flags.find('-') != std::string::npos ? t + pad : pad + t;
  }
  return t;
}

// A len of npos means zero-terminated text; any other len is taken exactly, embedded zeros
// included. Narrow text is read as UTF-8.
std::u16string argText(const FormatArg& a) {
  if (a.kind == FormatArg::Str16) {
    const char16_t* p = static_cast<const char16_t*>(a.p);
    if (!p) return u"(null)";
    return a.len == std::string::npos ? std::u16string(p) : std::u16string(p, a.len);
  }
  if (a.kind == FormatArg::Str8) {
    const char* p = static_cast<const char*>(a.p);
    if (!p) return u"(null)";
    return utf8ToUtf16(a.len == std::string::npos ? std::string_view(p) : std::string_view(p, a.len));
  }
  return std::u16string();
}

// Converts by the kind actually passed, so that a mismatched conversion still prints a defined
// value: %d with 3.9 prints 3, and with text 0.
long long argInt(const FormatArg& a) {
  switch (a.kind) {
    case FormatArg::Int: return a.i;
    case FormatArg::UInt: return static_cast<long long>(a.u);
    case FormatArg::Double: return static_cast<long long>(a.d);
    case FormatArg::Ptr: return static_cast<long long>(reinterpret_cast<uintptr_t>(a.p));
    default: return 0;
  }
}

double argDouble(const FormatArg& a) {
  switch (a.kind) {
    case FormatArg::Int: return static_cast<double>(a.i);
    case FormatArg::UInt: return static_cast<double>(a.u);
    case FormatArg::Double: return a.d;
    default: return 0.0;
  }
}

}  // namespace

// Parses each specification itself, rebuilds it for snprintf where a number is printed, and places
// text directly. Arguments are used strictly from left to right, those for '*' included. When they
// run out, numbers count as 0 and text as empty; surplus ones are ignored.
std::u16string formatPrintf(std::u16string_view fmt, const FormatArg* args, size_t count) {
  std::u16string out;
  size_t next = 0;
  auto take = [&]() -> const FormatArg* { return next < count ? &args[next++] : nullptr; };
  for (size_t i = 0; i < fmt.size(); ++i) {
    char16_t c = fmt[i];
    if (c != u'%') { out.push_back(c); continue; }
    if (i + 1 < fmt.size() && fmt[i + 1] == u'%') { out.push_back(u'%'); ++i; continue; }
    size_t j = i + 1;
    std::string flags;
    // The two tests after strchr matter: it also matches the terminating zero, and narrowing would
    // turn U+0130 into the flag '0'.
    while (j < fmt.size() && std::strchr("-+ #0'", static_cast<char>(fmt[j])) && fmt[j] < 128 && fmt[j] != 0) {
      flags.push_back(static_cast<char>(fmt[j]));
      ++j;
    }
    // -1 means not given, which differs from 0: "%.0f" prints no decimals, "%f" prints six.
    int width = -1, prec = -1;
    bool leftStar = false;
    if (j < fmt.size() && fmt[j] == u'*') {
      const FormatArg* a = take();
      width = a ? static_cast<int>(argInt(*a)) : 0;
      // A negative width argument means left-aligned: -8 acts like "-8" written in the format.
      if (width < 0) { leftStar = true; width = -width; }
      ++j;
    } else {
      while (j < fmt.size() && fmt[j] >= u'0' && fmt[j] <= u'9') {
        // The first digit replaces the -1 marker: "12" takes width from -1 to 1 and then to 12.
        width = (width < 0 ? 0 : width) * 10 + (fmt[j] - u'0');
        ++j;
      }
    }
    if (leftStar) flags.push_back('-');
    if (j < fmt.size() && fmt[j] == u'.') {
      ++j;
      // A dot without digits means precision 0, while a negative '*' value counts as no precision
      // at all.
      prec = 0;
      if (j < fmt.size() && fmt[j] == u'*') {
        const FormatArg* a = take();
        prec = a ? static_cast<int>(argInt(*a)) : 0;
        if (prec < 0) prec = -1;
        ++j;
      } else {
        while (j < fmt.size() && fmt[j] >= u'0' && fmt[j] <= u'9') { prec = prec * 10 + (fmt[j] - u'0'); ++j; }
      }
    }
    // Length modifiers are accepted and ignored: every argument arrives at full width.
    for (;;) {
      // Must be tried before the single 'I' below, or "%I64d" would stop at the 6 as its
      // conversion.
      if (j + 2 < fmt.size() + 0 && fmt[j] == u'I' && fmt[j + 1] == u'6' && fmt[j + 2] == u'4') { j += 3; continue; }
      if (j + 2 < fmt.size() + 0 && fmt[j] == u'I' && fmt[j + 1] == u'3' && fmt[j + 2] == u'2') { j += 3; continue; }
      if (j < fmt.size() && (fmt[j] == u'h' || fmt[j] == u'l' || fmt[j] == u'L' || fmt[j] == u'q' || fmt[j] == u'j' ||
                             fmt[j] == u'z' || fmt[j] == u't' || fmt[j] == u'I' || fmt[j] == u'w')) { ++j; continue; }
      break;
    }
    if (j >= fmt.size()) {  // dangling '%': keep it as text
      out.append(fmt.substr(i));
      break;
    }
    char16_t conv = fmt[j];
    // "%05d" is rebuilt as "%05" and gets "lld" appended below, the size argInt returns, so 42
    // prints as 00042.
    std::string spec = "%" + flags;
    if (width >= 0) spec += std::to_string(width);
    if (prec >= 0) spec += "." + std::to_string(prec);
    const FormatArg* a = nullptr;
    switch (conv) {
      case u'd': case u'i': {
        a = take();
        out += utf8ToUtf16(cFormat((spec + "lld").c_str(), a ? argInt(*a) : 0LL));
        break;
      }
      case u'u': case u'o': case u'x': case u'X': {
        a = take();
        unsigned long long v = a ? static_cast<unsigned long long>(argInt(*a)) : 0ULL;
        if (a && a->kind == FormatArg::UInt) v = a->u;
        std::string s = spec + "ll";
        s.push_back(static_cast<char>(conv));
        out += utf8ToUtf16(cFormat(s.c_str(), v));
        break;
      }
      case u'f': case u'F': case u'e': case u'E': case u'g': case u'G': case u'a': case u'A': {
        a = take();
        const double v = a ? argDouble(*a) : 0.0;
        // These skip snprintf, whose spelling of them depends on the C library.
        if (!std::isfinite(v)) {
          out += utf8ToUtf16(nonFiniteText(v, flags, width, static_cast<char>(conv)));
          break;
        }
        std::string s = spec;
        s.push_back(static_cast<char>(conv));
        out += utf8ToUtf16(cFormat(s.c_str(), v));
        break;
      }
      case u'c': case u'C': {
        a = take();
        // Takes one UTF-16 unit, so higher bits of the argument are dropped; the precision plays
        // no part.
        std::u16string t(1, static_cast<char16_t>(a ? argInt(*a) : 0));
        if (width > 1) {
          std::u16string pad(static_cast<size_t>(width - 1), u' ');
          t = flags.find('-') != std::string::npos ? t + pad : pad + t;
        }
        out += t;
        break;
      }
      case u's': case u'S': {
        a = take();
        std::u16string t = a ? argText(*a) : std::u16string();
        // A number given to %s prints as "(null)" rather than being followed as a pointer.
        if (a && a->kind != FormatArg::Str8 && a->kind != FormatArg::Str16) t = u"(null)";
        // Precision and width count UTF-16 units, and the cut comes before the padding: "%-6.3s"
        // with "abcdef" gives "abc" and three spaces.
        if (prec >= 0 && static_cast<size_t>(prec) < t.size()) t.resize(static_cast<size_t>(prec));
        if (width > 0 && static_cast<size_t>(width) > t.size()) {
          std::u16string pad(static_cast<size_t>(width) - t.size(), u' ');
          t = flags.find('-') != std::string::npos ? t + pad : pad + t;
        }
        out += t;
        break;
      }
      case u'p': {
        a = take();
        const void* p = a ? (a->kind == FormatArg::Ptr || a->kind == FormatArg::Str8 || a->kind == FormatArg::Str16
                                 ? a->p
                                 : reinterpret_cast<const void*>(static_cast<uintptr_t>(argInt(*a))))
                          : nullptr;
        // Sixteen upper-case digits without a 0x prefix, whatever flags and width were written.
        out += utf8ToUtf16(cFormat("%016llX", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(p))));
        break;
      }
      // Uses up its argument so that later ones stay in step, but stores nothing through it.
      case u'n':
        take();
        break;
      default:
        // Unknown conversion: copy the text as written.
        out.append(fmt.substr(i, j - i + 1));
        break;
    }
    // Stops on the conversion character; the loop's own ++i then steps past it.
    i = j;
  }
  return out;
}

namespace {

// Also true at the very end of the text, so trailing blanks and line ends are optional after a
// number.
bool onlyBlanks(const char* p) {
  while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') ++p;
  return *p == 0;
}

}  // namespace

// The whole text must be one number with '.' as its decimal point: "1.5 " works, "1.5x" and blank
// text fail. value is written only on success; a number too large comes back as infinity.
bool parseDouble(const CString& text, double& value) {
  std::string s = text.toUtf8();
  const char* b = s.c_str();
  while (*b == ' ' || *b == '\t') ++b;
  if (!*b) return false;
  char* end = nullptr;
  errno = 0;
  double v = strtod_l(b, &end, cLocale());
  if (end == b || !onlyBlanks(end)) return false;
  value = v;
  return true;
}

bool parseInt64(const CString& text, long long& value) {
  std::string s = text.toUtf8();
  const char* b = s.c_str();
  while (*b == ' ' || *b == '\t') ++b;
  if (!*b) return false;
  char* end = nullptr;
  // strtoll signals overflow through errno and does not clear it on success, so an old ERANGE
  // would reject a good number. 9223372036854775808 is one too large and fails.
  errno = 0;
  long long v = std::strtoll(b, &end, 10);
  if (end == b || errno == ERANGE || !onlyBlanks(end)) return false;
  value = v;
  return true;
}

bool parseUInt64(const CString& text, unsigned long long& value) {
  std::string s = text.toUtf8();
  const char* b = s.c_str();
  while (*b == ' ' || *b == '\t') ++b;
  // strtoull accepts a minus sign and wraps, so "-1" would otherwise become 18446744073709551615.
  if (!*b || *b == '-') return false;
  char* end = nullptr;
  errno = 0;
  unsigned long long v = std::strtoull(b, &end, 10);
  if (end == b || errno == ERANGE || !onlyBlanks(end)) return false;
  value = v;
  return true;
}

}  // namespace afx

// ---- CStringT ------------------------------------------------------------------------------

namespace {

// Narrow strings hold UTF-8, so for char the bytes are copied as they are, without a check.
template <class Ch>
std::basic_string<Ch> fromUtf8(std::string_view s) {
  if constexpr (std::is_same_v<Ch, char16_t>) return afx::utf8ToUtf16(s);
  else return std::string(s);
}

template <class Ch>
std::basic_string<Ch> fromUtf16(std::u16string_view s) {
  if constexpr (std::is_same_v<Ch, char16_t>) return std::u16string(s);
  else return afx::utf16ToUtf8(s);
}

// A fixed list, independent of the locale; the no-break space is not in it.
template <class Ch>
bool isSpace(Ch c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Narrow strings change ASCII letters only; bytes from 0x80 up belong to longer UTF-8 sequences
// and must stay as they are.
template <class Ch>
Ch lowerOf(Ch c) {
  if constexpr (std::is_same_v<Ch, char16_t>) return afx::toLower(c);
  else return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

template <class Ch>
Ch upperOf(Ch c) {
  if constexpr (std::is_same_v<Ch, char16_t>) return afx::toUpper(c);
  else return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

}  // namespace

// A null pointer gives an empty string, here and in the other pointer constructors.
template <class Ch>
CStringT<Ch>::CStringT(const char* s) : m_s(s ? fromUtf8<Ch>(s) : std::basic_string<Ch>()) {}
// length counts the bytes of s, not the units of the result: the two bytes C3 A9 become one wide
// unit. Zero or a negative length gives an empty string.
template <class Ch>
CStringT<Ch>::CStringT(const char* s, int length)
    : m_s(s && length > 0 ? fromUtf8<Ch>(std::string_view(s, static_cast<size_t>(length))) : std::basic_string<Ch>()) {}
template <class Ch>
CStringT<Ch>::CStringT(const char16_t* s) : m_s(s ? fromUtf16<Ch>(s) : std::basic_string<Ch>()) {}
template <class Ch>
CStringT<Ch>::CStringT(const char16_t* s, int length)
    : m_s(s && length > 0 ? fromUtf16<Ch>(std::u16string_view(s, static_cast<size_t>(length))) : std::basic_string<Ch>()) {}
template <class Ch>
CStringT<Ch>::CStringT(Ch ch, int repeat) : m_s(repeat > 0 ? static_cast<size_t>(repeat) : 0, ch) {}
template <class Ch>
CStringT<Ch>::CStringT(const std::string& s) : m_s(fromUtf8<Ch>(s)) {}
template <class Ch>
CStringT<Ch>::CStringT(const std::u16string& s) : m_s(fromUtf16<Ch>(s)) {}
template <class Ch>
CStringT<Ch>::CStringT(std::string_view s) : m_s(fromUtf8<Ch>(s)) {}
template <class Ch>
CStringT<Ch>::CStringT(std::u16string_view s) : m_s(fromUtf16<Ch>(s)) {}

// Grows the string if needed but never shrinks it. The added units are zero, so after writing
// "Hello" into a buffer of 10, ReleaseBuffer(-1) cuts at 5. The pointer is good only until the
// string next changes.
template <class Ch>
Ch* CStringT<Ch>::GetBuffer(int minLength) {
  if (minLength > GetLength()) m_s.resize(static_cast<size_t>(minLength));
  return m_s.data();
}

// Unlike GetBuffer this also shortens the string; a negative length counts as 0.
template <class Ch>
Ch* CStringT<Ch>::GetBufferSetLength(int length) {
  m_s.resize(static_cast<size_t>(std::max(0, length)));
  return m_s.data();
}

// A negative newLength ends the string at its first zero unit, or keeps it whole when there is
// none. A length beyond the current size is ignored.
template <class Ch>
void CStringT<Ch>::ReleaseBuffer(int newLength) {
  if (newLength < 0) {
    size_t z = m_s.find(Ch(0));
    if (z != std::basic_string<Ch>::npos) m_s.resize(z);
  } else if (static_cast<size_t>(newLength) <= m_s.size()) {
    m_s.resize(static_cast<size_t>(newLength));
  }
}

template <class Ch>
std::string CStringT<Ch>::toUtf8() const {
  if constexpr (std::is_same_v<Ch, char16_t>) return afx::utf16ToUtf8(m_s);
  else return m_s;
}

template <class Ch>
std::u16string CStringT<Ch>::toUtf16() const {
  if constexpr (std::is_same_v<Ch, char16_t>) return m_s;
  else return afx::utf8ToUtf16(m_s);
}

// Brings the library's result, whose size is unspecified, to exactly -1, 0 or 1.
template <class Ch>
int CStringT<Ch>::Compare(const CStringT& s) const {
  int r = m_s.compare(s.m_s);
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

// Compares lower-cased units, and with equal beginnings the shorter string comes first. Lower case
// also sets the order: '_' sorts before 'A' here, but after it in Compare.
template <class Ch>
int CStringT<Ch>::CompareNoCase(const CStringT& s) const {
  const size_t n = std::min(m_s.size(), s.m_s.size());
  for (size_t i = 0; i < n; ++i) {
    Ch a = lowerOf(m_s[i]), b = lowerOf(s.m_s[i]);
    if (a != b) return a < b ? -1 : 1;
  }
  if (m_s.size() == s.m_s.size()) return 0;
  return m_s.size() < s.m_s.size() ? -1 : 1;
}

// The result counts from the beginning of the string, not from start.
template <class Ch>
int CStringT<Ch>::Find(Ch c, int start) const {
  if (start < 0) start = 0;
  if (static_cast<size_t>(start) >= m_s.size()) return -1;
  size_t p = m_s.find(c, static_cast<size_t>(start));
  return p == std::basic_string<Ch>::npos ? -1 : static_cast<int>(p);
}

// A start equal to the length is allowed here, unlike in the search for one character, so an empty
// sub is found at the end: position 3 in "abc".
template <class Ch>
int CStringT<Ch>::Find(const CStringT& sub, int start) const {
  if (start < 0) start = 0;
  if (static_cast<size_t>(start) > m_s.size()) return -1;
  size_t p = m_s.find(sub.m_s, static_cast<size_t>(start));
  return p == std::basic_string<Ch>::npos ? -1 : static_cast<int>(p);
}

template <class Ch>
int CStringT<Ch>::ReverseFind(Ch c) const {
  size_t p = m_s.rfind(c);
  return p == std::basic_string<Ch>::npos ? -1 : static_cast<int>(p);
}

template <class Ch>
int CStringT<Ch>::FindOneOf(const CStringT& chars) const {
  size_t p = m_s.find_first_of(chars.m_s);
  return p == std::basic_string<Ch>::npos ? -1 : static_cast<int>(p);
}

// A first past the end makes the count negative, which the other form turns into an empty result.
template <class Ch>
CStringT<Ch> CStringT<Ch>::Mid(int first) const {
  return Mid(first, GetLength() - std::max(0, first));
}

// Arguments out of range are clamped. substr would throw for a first past the end, so that case
// returns early; it shortens a large count itself: Mid(3, 10) of "Hello" is "lo".
template <class Ch>
CStringT<Ch> CStringT<Ch>::Mid(int first, int count) const {
  if (first < 0) first = 0;
  if (count < 0) count = 0;
  if (first >= GetLength()) return CStringT();
  CStringT r;
  r.m_s = m_s.substr(static_cast<size_t>(first), static_cast<size_t>(count));
  return r;
}

template <class Ch>
CStringT<Ch> CStringT<Ch>::Left(int count) const {
  return Mid(0, count);
}

template <class Ch>
CStringT<Ch> CStringT<Ch>::Right(int count) const {
  if (count < 0) count = 0;
  // Returned whole here, as the start computed below would be negative for a larger count.
  if (count >= GetLength()) return *this;
  return Mid(GetLength() - count, count);
}

// The leading run made up of chars: "42px" with the ten digits gives "42". npos means that the
// whole string qualifies.
template <class Ch>
CStringT<Ch> CStringT<Ch>::SpanIncluding(const CStringT& chars) const {
  size_t p = m_s.find_first_not_of(chars.m_s);
  return Left(p == std::basic_string<Ch>::npos ? GetLength() : static_cast<int>(p));
}

// The part before the first of chars: "key=val" with "=" gives "key", and without a match the
// whole string.
template <class Ch>
CStringT<Ch> CStringT<Ch>::SpanExcluding(const CStringT& chars) const {
  size_t p = m_s.find_first_of(chars.m_s);
  return Left(p == std::basic_string<Ch>::npos ? GetLength() : static_cast<int>(p));
}

// start carries the position from call to call; begin with 0 and stop once it is -1. Splitting
// "a,,b" at "," returns "a" with start 2, then "b" with start 4, then an empty string with -1.
// Runs of separators give no empty tokens.
template <class Ch>
CStringT<Ch> CStringT<Ch>::Tokenize(const CStringT& tokens, int& start) const {
  if (start < 0 || static_cast<size_t>(start) >= m_s.size()) {
    start = -1;
    return CStringT();
  }
  size_t b = m_s.find_first_not_of(tokens.m_s, static_cast<size_t>(start));
  if (b == std::basic_string<Ch>::npos) {
    start = -1;
    return CStringT();
  }
  size_t e = m_s.find_first_of(tokens.m_s, b);
  if (e == std::basic_string<Ch>::npos) e = m_s.size();
  // The last token leaves start at the length, not at -1, so that its caller does not take it for
  // the end.
  start = static_cast<int>(e == m_s.size() ? e : e + 1);
  CStringT r;
  r.m_s = m_s.substr(b, e - b);
  return r;
}

template <class Ch>
CStringT<Ch>& CStringT<Ch>::MakeLower() {
  for (auto& c : m_s) c = lowerOf(c);
  return *this;
}

template <class Ch>
CStringT<Ch>& CStringT<Ch>::MakeUpper() {
  for (auto& c : m_s) c = upperOf(c);
  return *this;
}

template <class Ch>
CStringT<Ch>& CStringT<Ch>::MakeReverse() {
  std::reverse(m_s.begin(), m_s.end());
  return *this;
}

template <class Ch>
CStringT<Ch>& CStringT<Ch>::TrimLeft() {
  size_t i = 0;
  while (i < m_s.size() && isSpace(m_s[i])) ++i;
  m_s.erase(0, i);
  return *this;
}

template <class Ch>
CStringT<Ch>& CStringT<Ch>::TrimRight() {
  size_t n = m_s.size();
  while (n > 0 && isSpace(m_s[n - 1])) --n;
  m_s.resize(n);
  return *this;
}

template <class Ch>
CStringT<Ch>& CStringT<Ch>::TrimLeft(const CStringT& chars) {
  size_t p = m_s.find_first_not_of(chars.m_s);
  // npos means that every character is in chars, so all of them go.
  m_s.erase(0, p == std::basic_string<Ch>::npos ? m_s.size() : p);
  return *this;
}

template <class Ch>
CStringT<Ch>& CStringT<Ch>::TrimRight(const CStringT& chars) {
  size_t p = m_s.find_last_not_of(chars.m_s);
  m_s.resize(p == std::basic_string<Ch>::npos ? 0 : p + 1);
  return *this;
}

template <class Ch>
CStringT<Ch>& CStringT<Ch>::TrimLeft(Ch c) { return TrimLeft(CStringT(c)); }
template <class Ch>
CStringT<Ch>& CStringT<Ch>::TrimRight(Ch c) { return TrimRight(CStringT(c)); }
// Trims the right end first, which leaves fewer characters to move when the front is erased.
template <class Ch>
CStringT<Ch>& CStringT<Ch>::Trim() { TrimRight(); return TrimLeft(); }
template <class Ch>
CStringT<Ch>& CStringT<Ch>::Trim(Ch c) { TrimRight(c); return TrimLeft(c); }
template <class Ch>
CStringT<Ch>& CStringT<Ch>::Trim(const CStringT& chars) { TrimRight(chars); return TrimLeft(chars); }

template <class Ch>
int CStringT<Ch>::Replace(Ch oldC, Ch newC) {
  int n = 0;
  for (auto& c : m_s) {
    if (c == oldC) { c = newC; ++n; }
  }
  return n;
}

// Searches only the original text and builds the result apart, so inserted text is not searched
// again: "a" can become "aa". It also lets oldS or newS be this very string.
template <class Ch>
int CStringT<Ch>::Replace(const CStringT& oldS, const CStringT& newS) {
  // An empty oldS would match without moving pos forward, and the loop would never end.
  if (oldS.m_s.empty()) return 0;
  int n = 0;
  std::basic_string<Ch> r;
  size_t pos = 0;
  for (;;) {
    size_t f = m_s.find(oldS.m_s, pos);
    if (f == std::basic_string<Ch>::npos) break;
    r.append(m_s, pos, f - pos);
    r += newS.m_s;
    pos = f + oldS.m_s.size();
    ++n;
  }
  // Adds the rest after the last match; without a match the string is not touched.
  if (n) {
    r.append(m_s, pos, std::basic_string<Ch>::npos);
    m_s.swap(r);
  }
  return n;
}

template <class Ch>
int CStringT<Ch>::Remove(Ch c) {
  size_t before = m_s.size();
  // std::remove only moves the kept units forward; erase then cuts off the leftovers behind them.
  m_s.erase(std::remove(m_s.begin(), m_s.end(), c), m_s.end());
  return static_cast<int>(before - m_s.size());
}

// An index outside the string is moved to its nearer end. The result is the new length, not the
// position.
template <class Ch>
int CStringT<Ch>::Insert(int index, Ch c) {
  if (index < 0) index = 0;
  if (index > GetLength()) index = GetLength();
  m_s.insert(m_s.begin() + index, c);
  return GetLength();
}

template <class Ch>
int CStringT<Ch>::Insert(int index, const CStringT& s) {
  if (index < 0) index = 0;
  if (index > GetLength()) index = GetLength();
  m_s.insert(static_cast<size_t>(index), s.m_s);
  return GetLength();
}

// erase would throw for an index past the end, so that case is skipped; a count that is too large
// stops at the end. Returns the length in either case.
template <class Ch>
int CStringT<Ch>::Delete(int index, int count) {
  if (index < 0) index = 0;
  if (count > 0 && index < GetLength()) m_s.erase(static_cast<size_t>(index), static_cast<size_t>(count));
  return GetLength();
}

// Only shortens: a negative or larger length changes nothing.
template <class Ch>
void CStringT<Ch>::Truncate(int length) {
  if (length >= 0 && length < GetLength()) m_s.resize(static_cast<size_t>(length));
}

// The members are defined in this source file, so these two lines produce the code that other
// files link to; a further character type would need its own line.
template class CStringT<char16_t>;
template class CStringT<char>;

// Wide text goes out as UTF-8, narrow text below as the bytes it holds.
std::ostream& operator<<(std::ostream& os, const CString& s) { return os << s.toUtf8(); }
std::ostream& operator<<(std::ostream& os, const CStringA& s) { return os << s.str(); }
