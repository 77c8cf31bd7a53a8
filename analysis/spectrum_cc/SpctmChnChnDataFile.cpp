// The record archive "SPCTMCHNLQV" of a channel-pair spectral record.
#include "analysis/spectrum_cc/SpctmChnChnData.h"

#include "analysis/spectrum_cc/SpctmBuffers.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"

namespace {

constexpr int kVersionWritten = 20130517;
const char* const kTag = "SPCTMCHNLQV";
const char* const kBadRecord = "This is error in opening channel spectral data!";

void writeSection(CArchive& ar, double** b, INT64 t, INT64 f) {
  if (!b) {
    ar << int(0);
    return;
  }
  ar << int(1);
  for (INT64 i = 0; i < t; ++i) {
    ar << int(1);
    ar.WriteArray(b[i], static_cast<size_t>(f));
  }
}

// The real, imaginary and extra sections of a record, each of t x f values.
void writeSections(CArchive& ar, double** r, double** i, double** x, INT64 t, INT64 f) {
  writeSection(ar, r, t, f);
  writeSection(ar, i, t, f);
  writeSection(ar, x, t, f);
}

// A buffer section read into a new buffer of t x f values. A section that cannot be read in
// step with the counts is refused: present with a size below 1, a count the archive cannot
// hold (refused before anything is allocated) or a missing row, since every later operation
// walks every row.
int readSection(CArchive& ar, double**& b, INT64 t, INT64 f, const char* tableMemoryText) {
  int flag = 0;
  ar >> flag;
  if (!flag) return 1;
  const INT64 n = CSpctmBasicx::bufferValues(t, f);
  if (n < 0) {
    AfxMessageBox(kBadRecord);
    return 0;
  }
  // Each row is a flag and its values.
  const ULONGLONG bytes = static_cast<ULONGLONG>(n) * sizeof(double) + static_cast<ULONGLONG>(t) * sizeof(int);
  if (!ar.CanHold(bytes, 1)) throw CArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
  double** read = spctmcc::allocBuffer(t, f, false);
  if (!read) {
    AfxMessageBox(tableMemoryText);
    return 0;
  }
  for (INT64 i = 0; i < t; ++i) {
    int rowFlag = 0;
    try {
      ar >> rowFlag;
      if (rowFlag) ar.ReadArray(read[i], static_cast<size_t>(f));
    } catch (...) {
      CSpctmBasicx::freeBufferF2d(t, f, read);
      throw;
    }
    if (!rowFlag) {
      CSpctmBasicx::freeBufferF2d(t, f, read);
      AfxMessageBox(kBadRecord);
      return 0;
    }
  }
  b = read;
  return 1;
}

// The real, imaginary and extra sections of a record, each of t x f values, read into new
// buffers that become r, i and x only when all three were read (none is kept otherwise).
// `firstMemoryText` is what the first section says when there is no memory for it.
int readSections(CArchive& ar, INT64 t, INT64 f, const char* firstMemoryText, double**& r, double**& i,
                 double**& x) {
  double** read[3] = {nullptr, nullptr, nullptr};
  auto release = [&] {
    for (double**& b : read) CSpctmBasicx::freeBufferF2d(t, f, b);
  };
  try {
    if (!readSection(ar, read[0], t, f, firstMemoryText) || !readSection(ar, read[1], t, f, "Not enough memory!") ||
        !readSection(ar, read[2], t, f, "Not enough memory!")) {
      release();
      return 0;
    }
  } catch (...) {
    release();
    throw;
  }
  r = read[0];
  i = read[1];
  x = read[2];
  return 1;
}

}  // namespace

int CSpctmChnChnData09File::serializeSpctmCqv(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString(kTag) << int(kVersionWritten);
    serializeSpctmC20130517(ar);
    ar.Flush();
    return 1;
  }
  CString tag;
  ar >> tag;
  if (tag != kTag) {
    AfxMessageBox(kBadRecord);
    return 0;
  }
  int version = 0;
  ar >> version;
  switch (version) {
    case 20090726: return serializeSpctmC20090726(ar);
    case 20130517: return serializeSpctmC20130517(ar);
    default:
      AfxMessageBox("This is error in opening channel spectral data!!!?");
      return 0;
  }
}

int CSpctmChnChnData09File::serializeSpctmC20090726(CArchive& ar) {
  return _01serializeSpctmData(ar) && _02serializeSpctm2BkFile(ar) ? 1 : 0;
}

int CSpctmChnChnData09File::serializeSpctmC20130517(CArchive& ar) {
  if (!_01serializeSpctmData(ar) || !_02serializeSpctm2BkFile(ar)) return 0;
  exchange(ar, selected);
  exchange(ar, tagWord);
  return 1;
}

int CSpctmChnChnData09File::_01serializeSpctmData(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << rangeMax << rangeMin << storedAverage << firstChannel << secondChannel << timePt << freqPt;
    writeSections(ar, spctmR, spctmI, spctmX, timePt, freqPt);
    return 1;
  }
  _cleanSpctmData();
  INT64 t = 0, f = 0;
  ar >> rangeMax >> rangeMin >> storedAverage >> firstChannel >> secondChannel >> t >> f;
  // The counts become the record's only with buffers that hold them.
  if (!readSections(ar, t, f, "Has enough memory?", spctmR, spctmI, spctmX)) return 0;
  timePt = t;
  freqPt = f;
  return 1;
}

int CSpctmChnChnData09File::_02serializeSpctm2BkFile(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << bkTimePt << bkFreqPt;
    writeSections(ar, bkSpctmR, bkSpctmI, bkSpctmX, bkTimePt, bkFreqPt);
    return 1;
  }
  _cleanBkSpctmData();
  INT64 t = 0, f = 0;
  ar >> t >> f;
  bkTimePt = t;
  bkFreqPt = f;
  return readSections(ar, t, f, "Not enough memory!", bkSpctmR, bkSpctmI, bkSpctmX);
}
