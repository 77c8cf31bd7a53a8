// Archive helpers shared by the spectrum records: planes as an int32 flag and a block of
// doubles, read into the object or into scratch rows and dropped.
#pragma once

#include "afx/Archive.h"
#include "afx/MessageBox.h"
#include "dataset/spectrum/SpctmChnl.h"

#include <initializer_list>

namespace spctmio {

[[noreturn]] inline void throwTooShort(const CArchive& ar) {
  throw CArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
}

// A plane as an int32 flag and, when it is set, its block.
inline void writePlane(CArchive& ar, const double* p, INT64 timePt, INT64 freqPt) {
  const INT64 n = CSpctmChnl::planeElements(timePt, freqPt);
  if (!p || n < 0) {
    ar << int(0);
    return;
  }
  ar << int(1);
  // The length is computed in 64 bits: a plane of 4 GiB or more is written whole.
  ar.WriteArray(p, static_cast<size_t>(n));
}

// The flag and size of a plane block: 1 when no block follows, 2 with its n elements to read,
// 0 when its counts cannot describe a plane (after `formatText`); a block the archive cannot
// hold ends like a read past the end.
inline int readPlaneHead(CArchive& ar, INT64 timePt, INT64 freqPt, const char* formatText, INT64& n) {
  int flag = 0;
  ar >> flag;
  if (!flag) return 1;
  n = CSpctmChnl::planeElements(timePt, freqPt);
  if (n < 0) {
    AfxMessageBox(formatText);
    return 0;
  }
  ar.RequireHold(n, sizeof(double));
  return 2;
}

// Reads a flagged block into a new plane of timePt x freqPt doubles. A block whose counts
// cannot describe a plane is a format error; one the archive cannot hold ends like a read
// past the end, before anything is allocated.
inline int readPlane(CArchive& ar, double*& dst, INT64 timePt, INT64 freqPt, const char* formatText,
              const char* memoryText) {
  INT64 n = 0;
  const int head = readPlaneHead(ar, timePt, freqPt, formatText, n);
  if (head != 2) return head;
  dst = CSpctmChnl::newPlane(timePt, freqPt, false);
  if (!dst) {
    AfxMessageBox(memoryText);
    return 0;
  }
  ar.ReadArray(dst, static_cast<size_t>(n));
  return 1;
}

// Scratch rows for a plane that is read and dropped: with `memoryText` a failed allocation shows
// that text, without it the allocation's own "Has enough memory?".
inline double** newScratchRows(INT64 rows, INT64 cols, const char* memoryText) {
  if (!memoryText) return CSpctmChnl::newBufferF2d(rows, cols, 0);
  double** buffer = CSpctmChnl::tryBufferF2d(rows, cols, 0);
  if (!buffer) AfxMessageBox(memoryText);
  return buffer;
}

// Reads a flagged block into scratch rows and drops it.
inline int skipPlane(CArchive& ar, INT64 timePt, INT64 freqPt, const char* formatText,
                     const char* memoryText = nullptr) {
  INT64 n = 0;
  const int head = readPlaneHead(ar, timePt, freqPt, formatText, n);
  if (head != 2) return head;
  double** rows = newScratchRows(timePt, freqPt, memoryText);
  if (!rows) return 0;
  for (INT64 t = 0; t < timePt; ++t) ar.ReadArray(rows[t], static_cast<size_t>(freqPt));
  CSpctmChnl::freeBufferF2d(timePt, freqPt, rows);
  return 1;
}

// Reads a plane of the oldest form (a flag, then per row a flag and the row) and drops it.
inline int skipRowPlane(CArchive& ar, INT64 timePt, INT64 freqPt, const char* memoryText = nullptr) {
  int flag = 0;
  ar >> flag;
  if (!flag || timePt <= 0) return 1;
  ar.RequireHold(timePt, sizeof(int));
  double** row = nullptr;  // one scratch row, made when the first stored row arrives
  for (INT64 t = 0; t < timePt; ++t) {
    int rowFlag = 0;
    ar >> rowFlag;
    if (!rowFlag || freqPt <= 0) continue;
    if (!ar.CanHold(static_cast<ULONGLONG>(freqPt), sizeof(double))) {
      CSpctmChnl::freeBufferF2d(1, freqPt, row);
      throwTooShort(ar);
    }
    if (!row) row = newScratchRows(1, freqPt, memoryText);
    if (!row) return 0;
    ar.ReadArray(row[0], static_cast<size_t>(freqPt));
  }
  CSpctmChnl::freeBufferF2d(1, freqPt, row);
  return 1;
}

// One form of a tagged record: the version it is stored under and the member that reads and
// writes it.
template <class T>
struct Form {
  int version;
  int (T::*serialize)(CArchive&);
};

// A record begun with its tag and version. Stored: the tag, today's version and today's form.
// Loaded: the tag (another shows badTag), the version and the form of that version (a version
// without one shows badVersion); 0 after either message.
template <class T>
int serializeTagged(CArchive& ar, T& record, const char* tag, int today, const char* badTag,
                    const char* badVersion, std::initializer_list<Form<T>> forms) {
  int version = today;
  if (ar.IsStoring()) {
    ar << CString(tag) << int(today);
  } else {
    CString read;
    ar >> read;
    if (read != tag) {
      AfxMessageBox(badTag);
      return 0;
    }
    ar >> version;
  }
  for (const Form<T>& f : forms)
    if (f.version == version) return (record.*f.serialize)(ar);
  AfxMessageBox(badVersion);
  return 0;
}

}  // namespace spctmio
