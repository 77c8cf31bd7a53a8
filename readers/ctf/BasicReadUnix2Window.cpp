// Big-endian values, text lines and file names of the CTF reader.
#include "readers/ctf/BasicReadUnix2Window.h"

#include "afx/Archive.h"
#include "afx/ByteOrder.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <charconv>
#include <cstring>
#include <system_error>
#include <string>
#include <string_view>

namespace {

template <class T>
T reverseInPlace(T& v) {
  return v = afx::byteSwapped(v);
}

// The last folder separator: the backslash of stored Windows paths or the slash of this system's.
int lastSeparator(const CString& path) { return std::max(path.ReverseFind(u'\\'), path.ReverseFind(u'/')); }

}  // namespace

CString CBasicReadUnix2Window::getFileName(const CString& path) {
  const int dot = path.ReverseFind(u'.');
  const int slash = lastSeparator(path);
  if (dot < 0) return CString();
  if (slash < 0) return path.Left(dot);
  const int count = dot - slash - 1;
  if (count <= 0) return CString();
  return path.Mid(slash + 1, count);
}

CString CBasicReadUnix2Window::getFilePathBasic(const CString& path) {
  return path.Left(path.ReverseFind(u'.') + 1);
}

CString CBasicReadUnix2Window::getFilePathDir(const CString& path) {
  return path.Left(lastSeparator(path) + 1);
}

CString CBasicReadUnix2Window::getFilePathUpDir(const CString& path) {
  const int slash = lastSeparator(path);
  if (slash < 0) return CString();
  const CString folder = path.Left(slash);
  return folder.Left(lastSeparator(folder) + 1);
}

CBasicReadUnix2Windowqv::CBasicReadUnix2Windowqv() { std::memset(m_lineBuffer, 0, sizeof(m_lineBuffer)); }

short CBasicReadUnix2Windowqv::unix2Win4Short(short& v) { return reverseInPlace(v); }
unsigned short CBasicReadUnix2Windowqv::unix2Win4UnsignedShort(unsigned short& v) { return reverseInPlace(v); }
int CBasicReadUnix2Windowqv::unix2Win4Int(int& v) { return reverseInPlace(v); }
INT32 CBasicReadUnix2Windowqv::unix2Win4long(INT32& v) { return reverseInPlace(v); }
UINT32 CBasicReadUnix2Windowqv::unix2Win4Ulong(UINT32& v) { return reverseInPlace(v); }
float CBasicReadUnix2Windowqv::unix2Win4Float(float& v) { return reverseInPlace(v); }
double CBasicReadUnix2Windowqv::unix2Win4Double(double& v) { return reverseInPlace(v); }

int CBasicReadUnix2Windowqv::readANSI(CArchive& ar, CString& line) {
  std::memset(m_lineBuffer, 0, sizeof(m_lineBuffer));
  int position = 0;
  while (position < kLineBufferSize) {
    char byte = 0;
    if (ar.Read(&byte, 1) != 1) {
      line = ansiFieldToText(m_lineBuffer, static_cast<size_t>(position));
      return 0;
    }
    if (byte == '\n' || byte == '\r') {
      if (position == 0) continue;  // empty lines and the LF of CR LF
      line = ansiFieldToText(m_lineBuffer, static_cast<size_t>(position));
      return 1;
    }
    m_lineBuffer[position++] = byte;
  }
  // A line longer than the buffer comes in pieces.
  line = ansiFieldToText(m_lineBuffer, static_cast<size_t>(kLineBufferSize));
  return 1;
}

int bytesToText(const char* bytes, int length, CString& text) {
  // Zero bytes are left out; the others are text of the ANSI code page (Windows-1252), as the
  // text side files are, so that a name with an accented letter keeps it.
  std::string kept;
  for (int i = 0; i < length; ++i)
    if (bytes[i] != 0) kept.push_back(bytes[i]);
  text = CString(afx::cp1252ToUtf16(kept));
  text.Trim();
  return 1;
}

bool scanInt(const char*& text, int& value) {
  const char* p = text;
  while (std::isspace(static_cast<unsigned char>(*p))) ++p;
  const bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
  long long v = 0;
  for (; std::isdigit(static_cast<unsigned char>(*p)); ++p) {
    v = v * 10 + (*p - '0');
    if (v > static_cast<long long>(INT_MAX) + 1) return false;
  }
  if (negative) v = -v;
  if (v < INT_MIN || v > INT_MAX) return false;
  value = static_cast<int>(v);
  text = p;
  return true;
}

bool leadingInt(const CString& line, int& value) {
  const std::string text = line.toUtf8();
  const char* p = text.c_str();
  return scanInt(p, value);
}

bool scanFloat(const char*& text, float& value) {
  // In the C locale whatever the process's locale is; beyond the range of float is no number.
  const char* p = text;
  while (std::isspace(static_cast<unsigned char>(*p))) ++p;
  if (*p == '+' && p[1] != '-') ++p;
  float v = 0.0f;
  const auto [end, error] = std::from_chars(p, p + std::strlen(p), v);
  if (error != std::errc()) return false;
  value = v;
  text = end;
  return true;
}

bool scanDouble(const char*& text, double& value) {
  // In the C locale whatever the process's locale is; beyond the range of double is no number.
  const char* p = text;
  while (std::isspace(static_cast<unsigned char>(*p))) ++p;
  if (*p == '+' && p[1] != '-') ++p;
  double v = 0.0;
  const auto [end, error] = std::from_chars(p, p + std::strlen(p), v);
  if (error != std::errc()) return false;
  value = v;
  text = end;
  return true;
}

CString ansiFieldToText(const char* bytes, size_t length) {
  const size_t used = std::find(bytes, bytes + length, '\0') - bytes;
  return CString(afx::cp1252ToUtf16(std::string_view(bytes, used)));
}
