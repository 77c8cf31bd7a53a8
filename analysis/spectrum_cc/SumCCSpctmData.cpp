// Summaries of cross-channel spectra: sizing, clean-up and the archive "SUMCCSPCTMDATA".
#include "analysis/spectrum_cc/SumCCSpctmData.h"

#include "analysis/spectrum_cc/SpctmBuffers.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"

namespace {

// The same two block methods write and read this version, so a changed layout needs a new number
// here, its own case in the reader and a way to read the old layout.
constexpr int kVersionWritten = 20130514;
const char* const kTag = "SUMCCSPCTMDATA";

// Archives that end too early leave by exception, unlike a wrong tag, a refused size or a lack of
// memory, which return 0; callers have to expect both.
[[noreturn]] void tooShort(const CArchive& ar) { throw CArchiveException(CArchiveException::endOfFile, ar.m_strFileName); }

}  // namespace

double** CSumCCSpctmData::grid(int index) const {
  // The range is checked here because gridRef hands out the RMS grid for any index it does not
  // list.
  if (index < 0 || index > 5) return nullptr;
  return const_cast<CSumCCSpctmData*>(this)->gridRef(index);
}

// Returns the pointer itself by reference, so that the loops can free or replace grids. The
// archive stores the grids in this index order, so reordering the cases would change the meaning
// of stored files.
double**& CSumCCSpctmData::gridRef(int index) {
  switch (index) {
    case 0: return gridMin;
    case 1: return gridMean;
    case 2: return gridMax;
    case 3: return gridPos;
    case 4: return gridNeg;
    default: return gridRms;
  }
}

int CSumCCSpctmData::reset() {
  timePt = freqPt = 0;
  gridMin = gridMean = gridMax = gridPos = gridNeg = gridRms = nullptr;
  valid = 0;
  recordCount = 0;
  allMax = allMean = allMin = allPos = allNeg = allRms = 0.0;
  absMax = spareValue = absMin = 0.0;
  spareInt1 = spareInt2 = spareInt3 = 0;
  return 1;
}

int CSumCCSpctmData::cleanAll() {
  // Freeing takes the sizes the grids were made with, so the counts go to 0 afterwards.
  for (int k = 0; k < 6; ++k) freeBufferF2d(timePt, freqPt, gridRef(k));
  timePt = freqPt = 0;
  valid = 0;
  recordCount = 0;
  allMax = allMean = allMin = allPos = allNeg = allRms = 0.0;
  spareInt1 = spareInt2 = spareInt3 = 0;
  return 1;
}

// Grids of the right size are kept with their old values, so a caller cannot count on fresh
// contents; just the absent ones are made. A change from 4 x 3 to 4 x 5 frees all six.
int CSumCCSpctmData::checkInit(INT64 t, INT64 f) {
  if (t != timePt || f != freqPt) cleanAll();
  if (t < 1 || f < 1) return 0;
  timePt = t;
  freqPt = f;
  for (int k = 0; k < 6; ++k) {
    double**& b = gridRef(k);
    if (b) continue;
    b = newBufferF2d(t, f, true);
    if (!b) {
      // One grid that cannot be made empties the whole summary, so it is not left with some grids
      // missing.
      cleanAll();
      return 0;
    }
  }
  return 1;
}

int CSumCCSpctmData09File::serializeSumCCD(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString(kTag) << int(kVersionWritten);
    b00serialSumChnData_New(ar);
    b01serialInfo_New(ar);
    ar.Flush();
    return 1;
  }
  CString tag;
  ar >> tag;
  if (tag != kTag) {
    AfxMessageBox("The opened file is not trial data or corrupted!");
    return 0;
  }
  int version = 0;
  ar >> version;
  switch (version) {
    // The grids must come first: that is the stored order, and reading them begins with cleanAll,
    // which would wipe the overall values if they had been read before.
    case 20130514: return b00serialSumChnData_New(ar) && b01serialInfo_New(ar) ? 1 : 0;
    case 20111222: return serialize20111222(ar);
    default:
      AfxMessageBox("Wrong SumCCSpctmData09Fileformat!!?");
      return 0;
  }
}

int CSumCCSpctmData09File::b00serialSumChnData_New(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << timePt << freqPt;
    // A summary without a size writes flag 0 for each grid, and the reader then expects no values,
    // which keeps both in step.
    const bool sized = timePt >= 1 && freqPt >= 1;
    for (int k = 0; k < 6; ++k) {
      double** b = grid(k);
      ar << int(b && sized ? 1 : 0);
      if (!b || !sized) continue;
      for (INT64 t = 0; t < timePt; ++t) ar.WriteArray(b[t], static_cast<size_t>(freqPt));
    }
    return 1;
  }
  // The old grids have to go before the counts are overwritten, as they are freed by the old
  // counts.
  cleanAll();
  ar >> timePt >> freqPt;
  for (int k = 0; k < 6; ++k) {
    int flag = 0;
    ar >> flag;
    if (!flag) continue;
    const INT64 n = bufferValues(timePt, freqPt);
    if (n < 0) return 0;
    // Stored counts are held against the rest of the archive before memory is asked for: 4 x 3
    // points need 96 bytes.
    if (!ar.CanHold(static_cast<ULONGLONG>(n), sizeof(double))) tooShort(ar);
    double** b = newBufferF2d(timePt, freqPt, false);
    if (!b) return 0;
    // The grids are one block each: the values read in one piece.
    ar.ReadArray(b[0], static_cast<size_t>(n));
    gridRef(k) = b;
  }
  return 1;
}

int CSumCCSpctmData09File::b01serialInfo_New(CArchive& ar) {
  exchange(ar, valid);
  exchange(ar, recordCount);
  exchange(ar, {&allMin, &allMean, &allMax, &allPos, &allNeg, &allRms, &absMax, &spareValue, &absMin});
  // The spare integers are stored from third to first; this order is part of the format.
  exchange(ar, {&spareInt3, &spareInt2, &spareInt1});
  return 1;
}

// Reads an old block to its end so that whatever follows in the archive is found in the right
// place. Nothing is kept: the result is 1 with an empty summary.
int CSumCCSpctmData09File::serialize20111222(CArchive& ar) {
  cleanAll();
  if (ar.IsStoring()) return 0;  // only read
  int word = 0;
  ar >> word;
  double ignored = 0.0;
  for (int k = 0; k < 10; ++k) ar >> ignored;
  INT64 t = 0, f = 0;
  ar >> t >> f;
  // One scratch row for the dropped values, freed however the reading ends.
  struct Scratch {
    INT64 f;
    double** row = nullptr;
    ~Scratch() { freeBufferF2d(1, f, row); }
  } scratch{f};
  for (int k = 0; k < 3; ++k) {
    int flag = 0;
    ar >> flag;
    if (!flag) continue;
    if (t < 1 || f < 1) return 0;
    // Each row takes at least its flag, so the row count can be checked before any row is read.
    if (!ar.CanHold(static_cast<ULONGLONG>(t), sizeof(int))) tooShort(ar);
    for (INT64 i = 0; i < t; ++i) {
      int rowFlag = 0;
      ar >> rowFlag;
      if (!rowFlag) continue;
      if (!ar.CanHold(static_cast<ULONGLONG>(f), sizeof(double))) tooShort(ar);
      // Made at the first stored row and then overwritten by each later one.
      if (!scratch.row) scratch.row = newBufferF2d(1, f, false);
      if (!scratch.row) return 0;
      ar.ReadArray(scratch.row[0], static_cast<size_t>(f));
    }
  }
  INT64 n = 0;
  int listFlag = 0;
  ar >> n >> listFlag;
  if (n >= 1 && listFlag) {
    // Each list entry is an index and a value, 4 + 8 bytes, so 100 entries need 1200.
    if (!ar.CanHold(static_cast<ULONGLONG>(n), sizeof(unsigned) + sizeof(double))) tooShort(ar);
    unsigned index = 0;
    double value = 0.0;
    for (INT64 i = 0; i < n; ++i) ar >> index >> value;
  }
  return 1;
}
