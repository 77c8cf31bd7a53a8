/*
 * Reads length-prefixed archive strings without trusting the length, and turns a fill callback
 * into a byte array. The length and character form are decoded first, then checked against the
 * package limit, and only then is the buffer allocated and filled.
 */
#include "anatomy/dicom_client/PackageString.h"

#include <string>
#include <vector>

namespace dicom_client {

namespace {

[[noreturn]] void refuseLength() { throw CArchiveException(CArchiveException::badIndex); }

}  // namespace

CString readBoundedString(CArchive& ar) {
  bool unicode = false;
  ULONGLONG length = 0;
  // Runs at most twice: the marker FF FE FF selects UTF-16 and the real length follows. FF FE FF
  // 05 means five units, ten bytes.
  for (int marker = 0;; ++marker) {
    BYTE b = 0;
    ar >> b;
    if (b < 0xFF) {
      length = b;
      break;
    }
    WORD w = 0;
    ar >> w;
    if (w == 0xFFFE) {
      if (marker > 0) throw CArchiveException(CArchiveException::badSchema);
      unicode = true;
      continue;
    }
    if (w < 0xFFFF) {
      length = w;
      break;
    }
    DWORD d = 0;
    ar >> d;
    // A 64-bit length follows 0xFFFFFFFF: no package of ours is that long.
    if (d == 0xFFFFFFFF) refuseLength();
    length = d;
    break;
  }
  const ULONGLONG unit = unicode ? 2 : 1;
  // Dividing the limit avoids overflow: UTF-16 allows 524288 units.
  if (length > kMaxPackageBytes / unit) refuseLength();
  if (unicode) {
    std::u16string text(static_cast<size_t>(length), u'\0');
    ar.ReadExact(text.data(), text.size() * 2);
    return CString(text);
  }
  std::string text(static_cast<size_t>(length), '\0');
  ar.ReadExact(text.data(), text.size());
  return CString(afx::cp1252ToUtf16(text));
}

QByteArray archiveBytes(const std::function<void(CArchive&)>& fill) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store, 4096);
    fill(ar);
    // Close flushes buffered bytes into the file before they are taken.
    ar.Close();
  }
  const std::vector<BYTE>& data = file.GetData();
  return QByteArray(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size()));
}

}  // namespace dicom_client
