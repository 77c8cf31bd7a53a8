// The reader of one CTF SAM image file: version detection, header conversion, values.
#include "readers/ctf_sam/SAMreader.h"

#include "afx/ByteOrder.h"
#include "afx/Exception.h"
#include "afx/File.h"
#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

namespace ctfsam {

namespace {

// Big-endian fields read one after the other from a header's bytes.
class FieldReader {
 public:
  // Keeps a bare pointer and checks no length; the caller must supply a buffer that covers every
  // field it reads.
  explicit FieldReader(const unsigned char* bytes) : p(bytes) {}
  int32_t i32() {
    int32_t v = afx::fromBigEndian<int32_t>(p);
    p += 4;
    return v;
  }
  double f64() {
    double v = afx::fromBigEndian<double>(p);
    p += 8;
    return v;
  }
  // Copies the bytes as they are and adds no terminating zero.
  void text(char* out, size_t n) {
    std::memcpy(out, p, n);
    p += n;
  }

 private:
  const unsigned char* p;
};

// Reads the part that both header versions share. The order of these lines is the layout of the
// file: each read moves the cursor, so leaving out or swapping fields of different size would
// shift all that follow. Reading field by field also keeps the result independent of how the
// compiler pads the struct.
void readCommon(FieldReader& r, SAM_HDR_v1& h) {
  h.version = r.i32();
  r.text(h.text1, sizeof h.text1);
  for (int32_t& v : h.integers1) v = r.i32();
  h.xStart = r.f64();
  h.xEnd = r.f64();
  h.yStart = r.f64();
  h.yEnd = r.f64();
  h.zStart = r.f64();
  h.zEnd = r.f64();
  h.step = r.f64();
  for (double& v : h.values1) v = r.f64();
  r.text(h.text2, sizeof h.text2);
  for (int32_t& v : h.integers2) v = r.i32();
  h.imageKind = r.i32();
  h.unitKind = r.i32();
  h.padding = r.i32();
}

// Either separator may come last, so "C:\data/a.svl" also gives "a.svl".
CString fileNameOf(const CString& path) {
  const int cut = std::max(path.ReverseFind(u'\\'), path.ReverseFind(u'/'));
  return path.Mid(cut + 1);
}

}  // namespace

// Counts the grid positions from start to end, both included. -1 means the numbers cannot be used,
// 0 means start lies beyond end. From -10 to 10 in steps of 0.5 the estimate is floor(40.00000002)
// + 1 = 41, and the loop counts the same 41.
int64_t axisPoints(double start, double end, double step) {
  if (!std::isfinite(start) || !std::isfinite(end) || !std::isfinite(step) || !(step > 0)) return -1;
  // The small allowance keeps an end point that rounding pushes over the limit: 0.1 added three
  // times gives slightly more than 0.3, and a grid from 0 to 0.3 would otherwise lose its fourth
  // point.
  const double last = end + 1e-8;
  if (start > last) return 0;
  const double estimate = std::floor((last - start) / step) + 1;
  // Must come before the cast below: a difference of huge finite numbers can become infinite, and
  // such a value has no int64_t form.
  if (!(estimate <= static_cast<double>(kMaxAxisPoints))) return -1;
  // The positions are accumulated as the files' writers did; rounding can move the last one
  // across the end, never by more than one. A step too small to move the position is refused.
  const int64_t bound = static_cast<int64_t>(estimate) + 2;
  int64_t n = 0;
  for (double position = start; position <= last; position += step) {
    if (++n > bound) return -1;
  }
  return n;
}

// An axis without points is not refused here: the result is true with values 0, and callers must
// test for that themselves. why is filled only when the result is false, and the counts may then
// hold -1.
bool gridCounts(const SAM_HDR_v2& header, int64_t& nx, int64_t& ny, int64_t& nz, int64_t& values, CString& why) {
  nx = axisPoints(header.xStart, header.xEnd, header.step);
  ny = axisPoints(header.yStart, header.yEnd, header.step);
  nz = axisPoints(header.zStart, header.zEnd, header.step);
  values = 0;
  if (nx < 0 || ny < 0 || nz < 0) {
    why = "its start, end and step must be finite numbers and the step above 0, with at most 1048576 points along an axis";
    return false;
  }
  values = nx * ny * nz;  // each at most 2^20: no overflow
  if (values > kMaxValues) {
    why.Format("%I64d x %I64d x %I64d values are more than this version can read", nx, ny, nz);
    return false;
  }
  return true;
}

// bytes must hold a complete version-1 header; readCtfSamHeadv1 checks the length it read before
// calling.
void convertHeaderV1(const unsigned char* bytes, SAM_HDR_v1& out) {
  FieldReader r(bytes);
  readCommon(r, out);
}

// The message for a grid that gridCounts refused.
void showGridRefusal(const CString& name, const CString& why) {
  CString text;
  text.Format("The grid of the SAM file %s cannot be used: %s.", name, why);
  AfxMessageBox(text);
}

}  // namespace ctfsam

using namespace ctfsam;

// ---- CSAMreader ----

CSAMreader::~CSAMreader() { delete[] samValues; }

int CSAMreader::Unix2Win4Int(int value) { return afx::byteSwapped(value); }

double CSAMreader::Unix2Win4Double(double value) { return afx::byteSwapped(value); }

// A short read gives 0, which a caller cannot tell from a stored zero.
int CSAMreader::readInt(CFile& file) {
  unsigned char b[4] = {};
  if (file.Read(b, 4) != 4) return 0;
  return afx::fromBigEndian<int32_t>(b);
}

// Zero bytes are left out wherever they stand and do not end the text: 'a', 0, 'b' gives "ab". The
// step through unsigned char keeps bytes above 127 from being sign-extended, so 0xE9 becomes
// U+00E9.
void CSAMreader::unix2Win4Char(const char* text, int length, CString& out) {
  out.Empty();
  for (int i = 0; i < length; ++i)
    if (text[i] != 0) out.AppendChar(static_cast<char16_t>(static_cast<unsigned char>(text[i])));
}

// The known texts end in a line break, which puts the unit on its own line in headerInfoText.
CString CSAMreader::imageKindText(int kind) {
  switch (kind) {
    case 0: return CString("Source Imaging static image \n");
    case 1: return CString("Source Imaging coefficients for regular target array \n");
    case 2: return CString("Source Imaging coefficients for target list \n");
    default: return CString("Unknow SAM type");
  }
}

CString CSAMreader::unitKindText(int kind) {
  // The position in this table is the unit code stored in the header, so the order must not
  // change. Code 3, for example, gives "SAM z-deviate".
  static const char* const texts[] = {"SAM coefficients A-m/T",
                                      "SAM source (or noise) strength A-m",
                                      "SAM source (or noise) power (A-m)^2",
                                      "SAM z-deviate",
                                      "SAM F-statistic",
                                      "SAM T-statistic",
                                      "SAM probability",
                                      "MUSIC metric",
                                      "SAM(g2)-Kurtosis",
                                      "SAM normalized (signal-to-noise ratio)"};
  if (kind < 0 || kind > 9) return CString("SAM Unit Type Unknown");
  return CString(texts[kind]);
}

CString CSAMreader::headerInfoText() const {
  return fileName + CString(" seems ") + imageKindText(samHeader.imageKind) + CString("The unit seems ") +
         unitKindText(samHeader.unitKind);
}

int CSAMreader::showSAMHeaderInfo() {
  AfxMessageBox(headerInfoText(), MB_OK);
  return 1;
}

// ---- CSAMreader01version1 ----

int CSAMreader01version1::readCtfSamIdentify(CFile& file) {
  char identity[kIdentityBytes] = {};
  // Reading the identity also moves the file to the start of the header, where the header readers
  // expect it.
  if (file.Read(identity, kIdentityBytes) == kIdentityBytes && std::memcmp(identity, "SAMIMAGE", 8) == 0) return 1;
  AfxMessageBox("It seems this is not right CTF SAM format file");
  return 0;
}

void CSAMreader01version1::Unix2Win4SAMHeaderV1_2(const SAM_HDR_v1& in, SAM_HDR_v2& out) {
  // Clears the fields that only version 2 has. A reader can serve several files, and values from
  // an earlier header would otherwise remain, since the next line assigns just the shared base
  // part.
  out = SAM_HDR_v2();
  static_cast<SAM_HDR_v1&>(out) = in;
}

// Leaves the file just behind the version-1 header, and shows the header text each time it
// succeeds. The version-2 counterpart does so only on request.
int CSAMreader01version1::readCtfSamHeadv1(CFile& file) {
  unsigned char bytes[kHeaderBytesV1];
  if (file.Read(bytes, kHeaderBytesV1) != static_cast<size_t>(kHeaderBytesV1)) return 0;
  SAM_HDR_v1 v1;
  convertHeaderV1(bytes, v1);
  Unix2Win4SAMHeaderV1_2(v1, samHeader);
  showSAMHeaderInfo();
  return 1;
}

// Needs samHeader filled and the file standing at its first value. The values are read in one
// block, converted and reordered into a new array, and the reader's fields are replaced at the
// very end, so a refused or abandoned file leaves the earlier values and counts as they were.
int CSAMreader01version1::readCtfSamVoxel(CFile& file) {
  int64_t nx = 0, ny = 0, nz = 0, n = 0;
  CString why;
  if (!gridCounts(samHeader, nx, ny, nz, n, why)) {
    showGridRefusal(fileName, why);
    return 0;
  }
  if (n == 0) {
    showGridRefusal(fileName, CString("it holds no values"));
    return 0;
  }
  const int64_t expected = 8 * n;
  const ULONGLONG length = file.GetLength(), position = file.GetPosition();
  // Both numbers are unsigned, so subtracting a position beyond the end would wrap to a huge
  // value; the comparison prevents that.
  const int64_t available = length > position ? static_cast<int64_t>(length - position) : 0;
  // A file cut short keeps most of its values; a header that describes far more values than
  // the file holds is damaged, and is refused before the grid's memory is taken.
  if (available / 8 * 2 < n) {
    CString text;
    text.Format("The SAM file %s holds %I64d of the %I64d values of its grid: it cannot be read.", fileName,
                available / 8, n);
    AfxMessageBox(text);
    return 0;
  }
  std::vector<unsigned char> buffer;
  double* result = nullptr;
  try {
    buffer.assign(static_cast<size_t>(expected), 0);
  } catch (const std::bad_alloc&) {
    AfxMessageBox("Is memory enough?");
    return 0;
  }
  const size_t got = file.Read(buffer.data(), buffer.size());
  if (got < buffer.size()) {
    // A value cut in two is missing as well.
    std::memset(buffer.data() + got / 8 * 8, 0, buffer.size() - got / 8 * 8);
    CString text;
    text.Format("Assuming file size:%d, read file size:%d (%d), \n Is the file corrupted??", static_cast<int>(expected),
                static_cast<int>(got), static_cast<int>(expected - static_cast<int64_t>(got)));
    AfxMessageBox(text);
    if (AfxMessageBox("Do you would like to continue?", MB_YESNO) != IDYES) return 0;
  }
  // Allocated after the read, which may throw CFileException: the vector frees itself in that
  // case, but this plain pointer would be lost.
  result = new (std::nothrow) double[static_cast<size_t>(n)];
  if (result == nullptr) {
    AfxMessageBox("Is memory enough?");
    return 0;
  }
  // Both limits start at 0, so the range always includes 0: values from 2 to 5 give a minimum of 0
  // and a maximum of 5. A NaN fails both comparisons and leaves the limits alone.
  double vmax = 0, vmin = 0;
  const unsigned char* p = buffer.data();
  for (int64_t ix = 0; ix < nx; ++ix)
    for (int64_t iy = 0; iy < ny; ++iy)
      for (int64_t iz = 0; iz < nz; ++iz, p += 8) {
        const double v = afx::fromBigEndian<double>(p);
        // In the file Z runs fastest and X slowest; in the result X runs fastest, then Z, then Y.
        // In a 2 x 3 x 4 grid, the value at (1, 0, 0) is number 12 in the file and goes to index
        // 1, and the one at (0, 1, 0) moves from number 4 to index 8.
        result[ix + nx * (iz + nz * iy)] = v;
        if (v > vmax) vmax = v;
        if (v < vmin) vmin = v;
      }
  delete[] samValues;
  samValues = result;
  // The casts lose nothing, as gridCounts has already limited each axis.
  countZ = static_cast<int>(nz);
  countY = static_cast<int>(ny);
  countX = static_cast<int>(nx);
  valueMax = vmax;
  valueMin = vmin;
  return 1;
}

// ---- CSAMreader02version2 ----

void CSAMreader02version2::Unix2Win4SAMHeaderV2(const unsigned char* bytes, SAM_HDR_v2& out) {
  FieldReader r(bytes);
  readCommon(r, out);
  // These values are scaled while reading, so a stored 0.05 becomes 50 in samHeader. The grid
  // fields read by readCommon keep the file's own scale.
  for (double& v : out.values2) v = r.f64() * 1000;
  r.text(out.text3, sizeof out.text3);
}

// Converts into a local header, so a short read leaves samHeader unchanged. On success the file
// stands just behind the version-2 header.
int CSAMreader02version2::readCtfSamHeadv2(CFile& file, bool showInfo) {
  unsigned char bytes[kHeaderBytesV2];
  if (file.Read(bytes, kHeaderBytesV2) != static_cast<size_t>(kHeaderBytesV2)) return 0;
  SAM_HDR_v2 v2;
  Unix2Win4SAMHeaderV2(bytes, v2);
  samHeader = v2;
  if (showInfo) showSAMHeaderInfo();
  return 1;
}

// ---- CSAMreaderqv ----

CSAMreaderqv::CSAMreaderqv() { fileName = CString("no"); }

// Cancel returns 0, the same result as a file that could not be read.
int CSAMreaderqv::importCtfSAMfile() {
  CFileDialog dialog(TRUE, CString(), CString(), OFN_HIDEREADONLY,
                     CString("CTF SAM file(*.svl)|*.svl|All Files(*.*)|*.*||"));
  dialog.m_ofn.nFilterIndex = 1;
  if (dialog.DoModal() != IDOK) return 0;
  fileName = dialog.GetFileName();
  return openCtfSamFile(dialog.GetPathName(), fileName);
}

// Returns 1 or 2, or 0 for a file that cannot be used. The version follows from the length: the
// grid tells how many bytes the values take, and the layout whose total comes nearer to the real
// length wins. The file is opened here separately and closed on return, so openCtfSamFile starts
// again from the first byte.
int CSAMreaderqv::findFileVersion_stupidMethod(CString path) {
  fileVersion = 0;
  try {
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::typeBinary)) {
      AfxMessageBox("File could not be opened ");
      return 0;
    }
    const int64_t length = static_cast<int64_t>(file.GetLength());
    char identity[kIdentityBytes] = {};
    if (file.Read(identity, kIdentityBytes) != kIdentityBytes || std::memcmp(identity, "SAMIMAGE", 8) != 0) {
      AfxMessageBox("It seems this is not right CTF SAM format file");
      return 0;
    }
    // The grid fields lie at the same place in both versions, within the shorter header: a
    // version-1 file shorter than a version-2 header is still counted.
    unsigned char bytes[kHeaderBytesV2] = {};
    // A read between the two header sizes is accepted. The rest of bytes stays zero, so the
    // version-2 conversion still works on defined data.
    if (file.Read(bytes, kHeaderBytesV2) < static_cast<size_t>(kHeaderBytesV1)) return 0;
    SAM_HDR_v2 header;
    CSAMreader02version2::Unix2Win4SAMHeaderV2(bytes, header);
    int64_t nx = 0, ny = 0, nz = 0, n = 0;
    CString why;
    if (!gridCounts(header, nx, ny, nz, n, why)) {
      showGridRefusal(fileNameOf(path), why);
      return 0;
    }
    if (nx == 0 || ny == 0 || nz == 0) return 0;  // an empty grid: no version, without a word
    const int64_t data = 8 * n;
    // A 10 x 10 x 10 grid takes 8000 bytes, so a file of exactly 8000 + kValuesOffsetV1 bytes has
    // off1 = 0 and counts as version 1. Equal distances count as version 2.
    const int64_t off1 = std::llabs(length - (data + kValuesOffsetV1));
    const int64_t off2 = std::llabs(length - (data + kValuesOffsetV2));
    fileVersion = off1 < off2 ? 1 : 2;
    // A file whose length fits neither layout has been cut or extended, and the length no
    // longer tells the version (a version-2 file cut by more than 52 bytes comes nearer to
    // version 1): its version word does, when it names one of the two.
    if (off1 != 0 && off2 != 0 && (header.version == 1 || header.version == 2)) fileVersion = header.version;
  } catch (const CFileException&) {
    AfxMessageBox("File could not be opened ");
    fileVersion = 0;
  }
  return fileVersion;
}

// Reads a whole file into this reader; a result of 1 means samValues, the counts and the value
// range are ready to be taken over. The version has to be known first, because it selects the
// header reader. Identity, header and values are then read in file order from one open file, each
// step starting where the one before stopped.
int CSAMreaderqv::openCtfSamFile(CString path, CString name) {
  if (findFileVersion_stupidMethod(path) == 0) return 0;
  try {
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::typeBinary)) {
      AfxMessageBox("File could not be opened ");
      return 0;
    }
    // Set before the reading steps, because the header text and the refusal messages of
    // readCtfSamVoxel show this name.
    fileName = name;
    if (!readCtfSamIdentify(file)) return 0;
    const int header = fileVersion == 1 ? readCtfSamHeadv1(file) : readCtfSamHeadv2(file, false);
    if (!header) return 0;
    return readCtfSamVoxel(file);
  } catch (const CFileException&) {
    AfxMessageBox("File could not be opened ");
    return 0;
  }
}
