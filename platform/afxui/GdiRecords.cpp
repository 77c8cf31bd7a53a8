// The pen and font records of the settings archives, written field by field so that the
// layout does not depend on how the compiler lays out the structures.
#include "afxui/GdiRecords.h"

#include <cstdint>
#include <cstring>

namespace {

// Copies the bytes of v to p and moves p past them, so a run of calls lays the fields end to end
// with no padding. memcpy is used because p need not be aligned for T. The bytes keep the
// machine's own order.
template <class T>
void put(unsigned char*& p, T v) {
  std::memcpy(p, &v, sizeof(T));
  p += sizeof(T);
}

template <class T>
T take(const unsigned char*& p) {
  T v;
  std::memcpy(&v, p, sizeof(T));
  p += sizeof(T);
  return v;
}

}  // namespace

namespace afxui {

void writePenRecord(CArchive& ar, const LOGPEN& pen) {
  // The buffer starts uninitialised, so the puts below must fill all of it: four fields of 4 bytes
  // make 16.
  unsigned char bytes[kPenRecordBytes];
  unsigned char* p = bytes;
  put<uint32_t>(p, pen.lopnColor);
  put<int32_t>(p, pen.lopnWidth.x);
  put<int32_t>(p, pen.lopnWidth.y);
  put<uint32_t>(p, pen.lopnStyle);
  ar.Write(bytes, sizeof bytes);
}

void readPenRecord(CArchive& ar, LOGPEN& pen) {
  unsigned char bytes[kPenRecordBytes];
  // Reading comes before any assignment to pen, so an exception here leaves the caller's pen as it
  // was.
  ar.ReadExact(bytes, sizeof bytes);
  const unsigned char* p = bytes;
  LOGPEN read;
  read.lopnColor = take<uint32_t>(p);
  read.lopnWidth.x = take<int32_t>(p);
  read.lopnWidth.y = take<int32_t>(p);
  read.lopnStyle = take<uint32_t>(p);
  pen = read;
}

void writeLogFontRecord(CArchive& ar, const LOGFONT& font) {
  unsigned char bytes[kLogFontRecordBytes];
  unsigned char* p = bytes;
  put<int32_t>(p, font.lfHeight);
  put<int32_t>(p, font.lfWidth);
  put<int32_t>(p, font.lfEscapement);
  put<int32_t>(p, font.lfOrientation);
  put<int32_t>(p, font.lfWeight);
  // Five 4-byte numbers, these eight single bytes and 32 name units of 2 bytes make 20 + 8 + 64 =
  // 92.
  for (BYTE b : {font.lfItalic, font.lfUnderline, font.lfStrikeOut, font.lfCharSet, font.lfOutPrecision,
                 font.lfClipPrecision, font.lfQuality, font.lfPitchAndFamily})
    put<uint8_t>(p, b);
  for (TCHAR c : font.lfFaceName) put<uint16_t>(p, static_cast<uint16_t>(c));
  ar.Write(bytes, sizeof bytes);
}

void readLogFontRecord(CArchive& ar, LOGFONT& font) {
  unsigned char bytes[kLogFontRecordBytes];
  ar.ReadExact(bytes, sizeof bytes);
  const unsigned char* p = bytes;
  LOGFONT read;
  read.lfHeight = take<int32_t>(p);
  read.lfWidth = take<int32_t>(p);
  read.lfEscapement = take<int32_t>(p);
  read.lfOrientation = take<int32_t>(p);
  read.lfWeight = take<int32_t>(p);
  // The order must match the list in writeLogFontRecord, since the record carries no field names.
  for (BYTE* b : {&read.lfItalic, &read.lfUnderline, &read.lfStrikeOut, &read.lfCharSet, &read.lfOutPrecision,
                  &read.lfClipPrecision, &read.lfQuality, &read.lfPitchAndFamily})
    *b = take<uint8_t>(p);
  for (TCHAR& c : read.lfFaceName) c = static_cast<TCHAR>(take<uint16_t>(p));
  font = read;
}

}  // namespace afxui
