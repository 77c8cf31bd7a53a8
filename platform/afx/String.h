// CString (UTF-16) and CStringA (8-bit): MFC's string classes with printf-style Format.
#pragma once

#include "afx/Types.h"

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <type_traits>

template <class Ch>
class CStringT;

namespace afx {

// UTF-8 <-> UTF-16 conversions. Invalid input bytes become U+FFFD.
std::u16string utf8ToUtf16(std::string_view s);
std::string utf16ToUtf8(std::u16string_view s);
// Windows-1252 bytes (the 8-bit archive string form) to UTF-16.
std::u16string cp1252ToUtf16(std::string_view s);
// Lower/upper case of one UTF-16 code unit (Latin, Greek and Cyrillic letters).
char16_t toLower(char16_t c);
char16_t toUpper(char16_t c);

// One argument of Format: the formatter converts it as the conversion asks.
struct FormatArg {
  enum Kind { Int, UInt, Double, Str8, Str16, Ptr } kind;
  union {
    long long i;
    unsigned long long u;
    double d;
    const void* p;
  };
  size_t len = 0;  // for strings; npos means zero-terminated

  template <class T>
  FormatArg(const T& v) {  // NOLINT: implicit on purpose, one per printf argument
    using U = std::remove_cv_t<T>;
    if constexpr (std::is_same_v<U, bool>) {
      kind = Int; i = v ? 1 : 0;
    } else if constexpr (std::is_same_v<U, char16_t> || std::is_same_v<U, char32_t> || std::is_same_v<U, wchar_t>) {
      kind = UInt; u = static_cast<unsigned long long>(v);
    } else if constexpr (std::is_enum_v<U>) {
      kind = Int; i = static_cast<long long>(v);
    } else if constexpr (std::is_integral_v<U> && std::is_signed_v<U>) {
      kind = Int; i = v;
    } else if constexpr (std::is_integral_v<U>) {
      kind = UInt; u = v;
    } else if constexpr (std::is_floating_point_v<U>) {
      kind = Double; d = static_cast<double>(v);
    } else if constexpr (std::is_same_v<U, CStringT<char16_t>>) {
      kind = Str16; p = v.GetString(); len = static_cast<size_t>(v.GetLength());
    } else if constexpr (std::is_same_v<U, CStringT<char>>) {
      kind = Str8; p = v.GetString(); len = static_cast<size_t>(v.GetLength());
    } else if constexpr (std::is_same_v<U, std::string>) {
      kind = Str8; p = v.c_str(); len = v.size();
    } else if constexpr (std::is_same_v<U, std::u16string>) {
      kind = Str16; p = v.c_str(); len = v.size();
    } else if constexpr (std::is_array_v<U> && std::is_same_v<std::remove_cv_t<std::remove_extent_t<U>>, char>) {
      kind = Str8; p = v; len = std::string::npos;
    } else if constexpr (std::is_array_v<U> && std::is_same_v<std::remove_cv_t<std::remove_extent_t<U>>, char16_t>) {
      kind = Str16; p = v; len = std::string::npos;
    } else if constexpr (std::is_pointer_v<U> && std::is_same_v<std::remove_cv_t<std::remove_pointer_t<U>>, char>) {
      kind = Str8; p = v; len = std::string::npos;
    } else if constexpr (std::is_pointer_v<U> && std::is_same_v<std::remove_cv_t<std::remove_pointer_t<U>>, char16_t>) {
      kind = Str16; p = v; len = std::string::npos;
    } else if constexpr (std::is_pointer_v<U> || std::is_null_pointer_v<U>) {
      kind = Ptr; p = static_cast<const void*>(v);
    } else {
      static_assert(sizeof(U) == 0, "type cannot be passed to Format");
    }
  }
};

// printf with the Windows extensions (%I64d, %I32d, %ls, %S) in the C locale whatever the
// process locale. Missing arguments format as nothing; a type mismatch converts the value.
std::u16string formatPrintf(std::u16string_view fmt, const FormatArg* args, size_t count);

}  // namespace afx

template <class Ch>
class CStringT {
 public:
  using XCHAR = Ch;
  using PCXSTR = const Ch*;
  using PXSTR = Ch*;
  using StringType = std::basic_string<Ch>;

  CStringT() = default;
  CStringT(const CStringT&) = default;
  CStringT(CStringT&&) noexcept = default;
  CStringT& operator=(const CStringT&) = default;
  CStringT& operator=(CStringT&&) noexcept = default;

  CStringT(const char* s);                  // UTF-8 for CString, bytes for CStringA
  CStringT(const char* s, int length);
  CStringT(const char16_t* s);
  CStringT(const char16_t* s, int length);
  CStringT(Ch ch, int repeat = 1);
  CStringT(const std::string& s);
  CStringT(const std::u16string& s);
  CStringT(std::string_view s);
  CStringT(std::u16string_view s);
  template <class Other, class = std::enable_if_t<!std::is_same_v<Other, Ch>>>
  CStringT(const CStringT<Other>& other) : CStringT(other.GetString(), other.GetLength()) {}

  CStringT& operator=(const char* s) { return *this = CStringT(s); }
  CStringT& operator=(const char16_t* s) { return *this = CStringT(s); }
  CStringT& operator=(Ch ch) { return *this = CStringT(ch); }

  // Size and elements.
  int GetLength() const { return static_cast<int>(m_s.size()); }
  bool IsEmpty() const { return m_s.empty(); }
  void Empty() { m_s.clear(); }
  Ch GetAt(int i) const { return m_s.at(static_cast<size_t>(i)); }
  void SetAt(int i, Ch c) { m_s.at(static_cast<size_t>(i)) = c; }
  Ch operator[](int i) const { return GetAt(i); }
  PCXSTR GetString() const { return m_s.c_str(); }
  operator PCXSTR() const { return m_s.c_str(); }
  const StringType& str() const { return m_s; }
  StringType& str() { return m_s; }

  // Raw buffer access as in MFC: GetBuffer(n) gives room for n characters, ReleaseBuffer(-1)
  // takes the length up to the first zero.
  Ch* GetBuffer(int minLength = 0);
  Ch* GetBufferSetLength(int length);
  void ReleaseBuffer(int newLength = -1);

  // Text conversions.
  std::string toUtf8() const;
  std::u16string toUtf16() const;

  // Concatenation.
  CStringT& operator+=(const CStringT& s) { m_s += s.m_s; return *this; }
  CStringT& operator+=(const char* s) { return *this += CStringT(s); }
  CStringT& operator+=(const char16_t* s) { return *this += CStringT(s); }
  CStringT& operator+=(Ch c) { m_s.push_back(c); return *this; }
  void Append(const CStringT& s) { m_s += s.m_s; }
  void AppendChar(Ch c) { m_s.push_back(c); }

  // Comparison: Compare is by code unit; CompareNoCase folds case first.
  int Compare(const CStringT& s) const;
  int CompareNoCase(const CStringT& s) const;
  int Collate(const CStringT& s) const { return Compare(s); }
  int CollateNoCase(const CStringT& s) const { return CompareNoCase(s); }

  // Search; -1 when not found.
  int Find(Ch c, int start = 0) const;
  int Find(const CStringT& sub, int start = 0) const;
  int Find(const char* sub, int start = 0) const { return Find(CStringT(sub), start); }
  int Find(const char16_t* sub, int start = 0) const { return Find(CStringT(sub), start); }
  int ReverseFind(Ch c) const;
  int FindOneOf(const CStringT& chars) const;

  // Extraction; counts and positions are clamped as in MFC.
  CStringT Mid(int first) const;
  CStringT Mid(int first, int count) const;
  CStringT Left(int count) const;
  CStringT Right(int count) const;
  CStringT SpanIncluding(const CStringT& chars) const;
  CStringT SpanExcluding(const CStringT& chars) const;
  CStringT Tokenize(const CStringT& tokens, int& start) const;

  // Changes in place.
  CStringT& MakeLower();
  CStringT& MakeUpper();
  CStringT& MakeReverse();
  CStringT& Trim();
  CStringT& Trim(Ch c);
  CStringT& Trim(const CStringT& chars);
  CStringT& TrimLeft();
  CStringT& TrimLeft(Ch c);
  CStringT& TrimLeft(const CStringT& chars);
  CStringT& TrimRight();
  CStringT& TrimRight(Ch c);
  CStringT& TrimRight(const CStringT& chars);
  int Replace(Ch oldC, Ch newC);
  int Replace(const CStringT& oldS, const CStringT& newS);
  int Remove(Ch c);
  int Insert(int index, Ch c);
  int Insert(int index, const CStringT& s);
  int Delete(int index, int count = 1);
  void Truncate(int length);

  // printf-style formatting (see afx::formatPrintf).
  template <class... A>
  void Format(const CStringT& fmt, const A&... args) {
    const afx::FormatArg list[] = {afx::FormatArg(args)..., afx::FormatArg(0)};
    assignFormatted(afx::formatPrintf(fmt.toUtf16(), list, sizeof...(A)));
  }
  template <class... A>
  void AppendFormat(const CStringT& fmt, const A&... args) {
    const afx::FormatArg list[] = {afx::FormatArg(args)..., afx::FormatArg(0)};
    m_s += CStringT(afx::formatPrintf(fmt.toUtf16(), list, sizeof...(A))).m_s;
  }
  template <class... A>
  static CStringT Formatted(const CStringT& fmt, const A&... args) {
    CStringT s;
    s.Format(fmt, args...);
    return s;
  }

 private:
  void assignFormatted(const std::u16string& s) { *this = CStringT(s); }
  StringType m_s;
};

extern template class CStringT<char16_t>;
extern template class CStringT<char>;

using CString = CStringT<char16_t>;
using CStringW = CStringT<char16_t>;
using CStringA = CStringT<char>;

template <class Ch>
inline CStringT<Ch> operator+(const CStringT<Ch>& a, const CStringT<Ch>& b) {
  CStringT<Ch> r(a);
  r += b;
  return r;
}
template <class Ch>
inline CStringT<Ch> operator+(const CStringT<Ch>& a, const char* b) { return a + CStringT<Ch>(b); }
template <class Ch>
inline CStringT<Ch> operator+(const char* a, const CStringT<Ch>& b) { return CStringT<Ch>(a) + b; }
template <class Ch>
inline CStringT<Ch> operator+(const CStringT<Ch>& a, const char16_t* b) { return a + CStringT<Ch>(b); }
template <class Ch>
inline CStringT<Ch> operator+(const char16_t* a, const CStringT<Ch>& b) { return CStringT<Ch>(a) + b; }
template <class Ch>
inline CStringT<Ch> operator+(const CStringT<Ch>& a, Ch b) { CStringT<Ch> r(a); r += b; return r; }
template <class Ch>
inline CStringT<Ch> operator+(Ch a, const CStringT<Ch>& b) { return CStringT<Ch>(a) + b; }

template <class Ch>
inline bool operator==(const CStringT<Ch>& a, const CStringT<Ch>& b) { return a.str() == b.str(); }
template <class Ch>
inline bool operator==(const CStringT<Ch>& a, const char* b) { return a == CStringT<Ch>(b); }
template <class Ch>
inline bool operator==(const CStringT<Ch>& a, const char16_t* b) { return a == CStringT<Ch>(b); }
template <class Ch>
inline bool operator==(const char* a, const CStringT<Ch>& b) { return b == a; }
template <class Ch>
inline bool operator==(const char16_t* a, const CStringT<Ch>& b) { return b == a; }
template <class Ch>
inline bool operator!=(const CStringT<Ch>& a, const CStringT<Ch>& b) { return !(a == b); }
template <class Ch>
inline bool operator!=(const CStringT<Ch>& a, const char* b) { return !(a == b); }
template <class Ch>
inline bool operator!=(const CStringT<Ch>& a, const char16_t* b) { return !(a == b); }
template <class Ch>
inline bool operator!=(const char* a, const CStringT<Ch>& b) { return !(b == a); }
template <class Ch>
inline bool operator!=(const char16_t* a, const CStringT<Ch>& b) { return !(b == a); }
template <class Ch>
inline bool operator<(const CStringT<Ch>& a, const CStringT<Ch>& b) { return a.str() < b.str(); }
template <class Ch>
inline bool operator>(const CStringT<Ch>& a, const CStringT<Ch>& b) { return b < a; }
template <class Ch>
inline bool operator<=(const CStringT<Ch>& a, const CStringT<Ch>& b) { return !(b < a); }
template <class Ch>
inline bool operator>=(const CStringT<Ch>& a, const CStringT<Ch>& b) { return !(a < b); }

// A plain char appended to a CString is one character, never pointer arithmetic.
inline CString operator+(const CString& a, char b) { CString r(a); r += static_cast<char16_t>(static_cast<unsigned char>(b)); return r; }
inline CString operator+(char a, const CString& b) { return CString(static_cast<char16_t>(static_cast<unsigned char>(a))) + b; }

// Readable values in test failures and logs (UTF-8).
std::ostream& operator<<(std::ostream& os, const CString& s);
std::ostream& operator<<(std::ostream& os, const CStringA& s);

template <class Ch>
struct std::hash<CStringT<Ch>> {
  size_t operator()(const CStringT<Ch>& s) const noexcept { return std::hash<std::basic_string<Ch>>()(s.str()); }
};

namespace afx {
// Numbers in the C locale. Parsing skips leading blanks and fails on anything but trailing
// blanks after the number.
bool parseDouble(const CString& text, double& value);
bool parseInt64(const CString& text, long long& value);
bool parseUInt64(const CString& text, unsigned long long& value);
}  // namespace afx
