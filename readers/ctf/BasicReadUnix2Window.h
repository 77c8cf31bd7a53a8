// Small tools of the CTF reader: big-endian values turned around in place, one text line at a
// time from an archive, and the recording's file names cut from one chosen path.
#pragma once

#include "afx/String.h"
#include "afx/Types.h"

#include <cstddef>

class CArchive;

class CBasicReadUnix2Window {
 public:
  CBasicReadUnix2Window() = default;
  CBasicReadUnix2Window(const CBasicReadUnix2Window&) = default;
  CBasicReadUnix2Window& operator=(const CBasicReadUnix2Window&) = default;
  ~CBasicReadUnix2Window() = default;

  // The text between the last backslash and the last dot. The slash of this system's paths
  // counts as a backslash, so that side files are never looked for in the current folder.
  static CString getFileName(const CString& path);
  // The path up to and including its last dot; empty without a dot.
  static CString getFilePathBasic(const CString& path);
  // The path up to and including its last backslash; empty without a backslash.
  static CString getFilePathDir(const CString& path);
  // The parent folder of the path's folder, with its trailing backslash.
  static CString getFilePathUpDir(const CString& path);
};

class CBasicReadUnix2Windowqv : public CBasicReadUnix2Window {
 public:
  static constexpr int kLineBufferSize = 2048;

  CBasicReadUnix2Windowqv();
  CBasicReadUnix2Windowqv(const CBasicReadUnix2Windowqv&) = default;
  CBasicReadUnix2Windowqv& operator=(const CBasicReadUnix2Windowqv&) = default;
  ~CBasicReadUnix2Windowqv() = default;

  // Each reverses the bytes of its argument in place and returns the value it then holds; a
  // second call on the same variable restores the file's order.
  short unix2Win4Short(short& v);
  unsigned short unix2Win4UnsignedShort(unsigned short& v);
  int unix2Win4Int(int& v);
  INT32 unix2Win4long(INT32& v);
  UINT32 unix2Win4Ulong(UINT32& v);
  float unix2Win4Float(float& v);
  double unix2Win4Double(double& v);
  short endianTransform(short& v) { return unix2Win4Short(v); }
  INT32 endianTransform(INT32& v) { return unix2Win4long(v); }
  double endianTransform(double& v) { return unix2Win4Double(v); }

  // The next non-empty line (CR, LF or CR LF ends a line) as text of the ANSI code page: 1, or
  // 0 at the end of the data with whatever the last, unterminated line held.
  int readANSI(CArchive& ar, CString& line);
  // readANSI, except that the last line of the data counts as a line without its line end: 1 and
  // the next non-empty line, 0 when the data hold no more.
  int readLine(CArchive& ar, CString& line) { return readANSI(ar, line) || !line.IsEmpty() ? 1 : 0; }

 protected:
  char m_lineBuffer[kLineBufferSize];
};

// A fixed-length byte field of a CTF file as text: zero bytes are skipped (they do not end the
// text), the other bytes are Windows-1252, white space trimmed. Always 1.
int bytesToText(const char* bytes, int length, CString& text);

// Bytes of an ANSI text (Windows-1252) up to the first zero byte, at most `length`, as text.
CString ansiFieldToText(const char* bytes, size_t length);

// Numbers of the text side files, read as "%d" and "%f" read them (white space first, then the
// number), with the position moved past them. A whole number outside the range of int is no
// number here, where "%d" would give an undefined value. False when there is none.
bool scanInt(const char*& text, int& value);
bool scanFloat(const char*& text, float& value);
// The same in double precision, for times that become sample indexes.
bool scanDouble(const char*& text, double& value);
// The whole number a text line starts with, as scanInt reads it.
bool leadingInt(const CString& line, int& value);
