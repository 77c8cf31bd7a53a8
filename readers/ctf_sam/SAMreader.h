// CSAMreader to CSAMreaderqv: the reader of one CTF SAM image file (.svl): a big-endian header
// that describes a regular grid, then one float64 value per grid point. The values are kept in
// the order of the source image that receives them (file X slowest becomes image Z fastest).
#pragma once

#include "afx/String.h"

#include <cstdint>

class CFile;
class CVolumSourcImagqv;

// A version-1 header, every number in this machine's byte order.
struct SAM_HDR_v1 {
  int32_t version = 0;
  char text1[256] = {};
  int32_t integers1[3] = {};
  double xStart = 0, xEnd = 0;
  double yStart = 0, yEnd = 0;
  double zStart = 0, zEnd = 0;
  double step = 0;
  double values1[4] = {};
  char text2[256] = {};
  int32_t integers2[9] = {};
  int32_t imageKind = 0;
  int32_t unitKind = 0;
  int32_t padding = 0;
};

// The header as the reader keeps it: a version-1 header converted to it has its version-2
// fields 0.
struct SAM_HDR_v2 : SAM_HDR_v1 {
  double values2[9] = {};  // multiplied by 1000 when read
  char text3[32] = {};
};

namespace ctfsam {

inline constexpr int kIdentityBytes = 8;
inline constexpr int kHeaderBytesV1 = 664;  // after the identity
inline constexpr int kHeaderBytesV2 = 768;
inline constexpr int64_t kValuesOffsetV1 = kIdentityBytes + kHeaderBytesV1;  // 672
inline constexpr int64_t kValuesOffsetV2 = kIdentityBytes + kHeaderBytesV2;  // 776
// The largest grid the reader takes: 2^27 values (1 GiB of doubles), far above any scan grid.
inline constexpr int64_t kMaxValues = int64_t(1) << 27;
// Grid points along one axis beyond which a header is taken for damaged.
inline constexpr int64_t kMaxAxisPoints = int64_t(1) << 20;

// The number of grid positions from start to end (start, start + step, ... while not above
// end + 1e-8, accumulated by repeated addition). -1 when start, end or step is not a finite
// number, the step is not above 0, or the axis would hold more than kMaxAxisPoints positions.
int64_t axisPoints(double start, double end, double step);

// nX, nY, nZ of a header, and their product; false (with the reason in why) when an axis count
// is -1 or the product passes kMaxValues. A count may be 0 (start above end).
bool gridCounts(const SAM_HDR_v2& header, int64_t& nx, int64_t& ny, int64_t& nz, int64_t& values, CString& why);

// The header from its stored bytes (big-endian), version 1 (664 bytes) or version 2 (768).
void convertHeaderV1(const unsigned char* bytes, SAM_HDR_v1& out);
void convertHeaderV2(const unsigned char* bytes, SAM_HDR_v2& out);

}  // namespace ctfsam

// Byte order, text conversion and the header information box.
class CSAMreader {
 public:
  CSAMreader() = default;
  CSAMreader(const CSAMreader&) = delete;
  CSAMreader& operator=(const CSAMreader&) = delete;
  virtual ~CSAMreader();

  static int Unix2Win4Int(int value);
  static double Unix2Win4Double(double value);
  // 4 bytes read as a big-endian int32 (0 when fewer arrive).
  static int readInt(CFile& file);
  // out := every byte of text[0 .. length) that is not 0, one wide character each.
  static void unix2Win4Char(const char* text, int length, CString& out);
  // One box: fileName, " seems ", the image kind text and "The unit seems " with the unit text.
  int showSAMHeaderInfo();
  // The texts of the box for an image kind and a unit kind.
  static CString imageKindText(int kind);
  static CString unitKindText(int kind);
  CString headerInfoText() const;

  double* samValues = nullptr;  // owned (new[]); nX * nY * nZ values, see the header comment
  SAM_HDR_v2 samHeader;
  double valueMax = 0, valueMin = 0;
  int countZ = 0, countY = 0, countX = 0;
  CString fileName;
  int fileVersion = 0;
};

class CSAMreader01version1 : public CSAMreader {
 public:
  // 1 when the next 8 bytes are "SAMIMAGE"; else the message and 0.
  int readCtfSamIdentify(CFile& file);
  // The 664-byte version-1 header, converted and stored, then the information box; 0 for a
  // short read.
  int readCtfSamHeadv1(CFile& file);
  // The values of the stored header's grid. The grid is checked before anything is
  // allocated: a grid that cannot be counted, that passes the reader's limit, or that the file
  // holds less than half of, is refused with a message. A file that holds part of the values
  // asks whether to go on (the missing values then 0). 1 when the values were taken.
  int readCtfSamVoxel(CFile& file);
  // Converts a version-1 header as a version-2 one (the version-2 fields 0).
  static void Unix2Win4SAMHeaderV1_2(const SAM_HDR_v1& in, SAM_HDR_v2& out);
};

class CSAMreader02version2 : public CSAMreader01version1 {
 public:
  // The 768-byte version-2 header, converted and stored, with the box when showInfo; 0 for a
  // short read.
  int readCtfSamHeadv2(CFile& file, bool showInfo);
  // The 768 header bytes that follow the identity, as the file holds them (big-endian), in the
  // machine's byte order; the nine version-2 values multiplied by 1000.
  static void Unix2Win4SAMHeaderV2(const unsigned char* bytes, SAM_HDR_v2& out);
};

class CSAMreader06TimeWindow : public CSAMreader02version2 {
 public:
  int findReadSAMWindow(CString&, CVolumSourcImagqv*) { return 1; }
};

class CSAMreader07Covariance : public CSAMreader06TimeWindow {};

class CSAMreader08CoefficientsWts : public CSAMreader07Covariance {};

class CSAMreaderqv : public CSAMreader08CoefficientsWts {
 public:
  CSAMreaderqv();

  // One file chosen in an open dialog, then openCtfSamFile; 0 on Cancel.
  int importCtfSAMfile();
  // 1 or 2 by which of the two header sizes the file's length matches best (also kept in
  // fileVersion); 0 for a file that is not a SAM file, too short for a header, or whose grid is
  // empty or cannot be used (the last with a message).
  int findFileVersion_stupidMethod(CString path);
  // Detects the version, checks the identity, reads the header and the values; 1 when the
  // values were taken. "File could not be opened " for a file that cannot be opened.
  int openCtfSamFile(CString path, CString name);
};
