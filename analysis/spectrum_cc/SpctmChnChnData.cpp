// The channel-pair spectral record: buffers, sizing, backup copy, restore and adding records.
#include "analysis/spectrum_cc/SpctmChnChnData.h"

#include "analysis/spectrum_cc/SpctmBuffers.h"

#include "afx/MessageBox.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace spctmcc {

// Manages the buffers of one channel pair: a working set of up to three parts (R, I, X) sharing
// timePt and freqPt, and a backup set with its own counts. A buffer is one block, a row table
// followed by the values, so one free releases it. Adding a spectrum fills the working set and
// copies it to the backup, from which reloadRawSpctmDataRIX restores it. The working counts must
// describe the buffers held, so a change of size frees them first.
double** allocBuffer(INT64 rows, INT64 columns, bool zero) {
  const INT64 n = CSpctmBasicx::bufferValues(rows, columns);
  if (n < 0) return nullptr;
  const uint64_t table = static_cast<uint64_t>(rows) * sizeof(double*);
  const uint64_t values = static_cast<uint64_t>(n) * sizeof(double);
  // size_t may be narrower than 64 bits, so the total is tested before the casts below could cut
  // it short.
  if (values > SIZE_MAX - table) return nullptr;
  void* block = zero ? std::calloc(1, static_cast<size_t>(table + values)) : std::malloc(static_cast<size_t>(table + values));
  if (!block) return nullptr;
  auto** rowTable = static_cast<double**>(block);
  auto* first = reinterpret_cast<double*>(static_cast<char*>(block) + table);
  // With 3 rows of 4 columns, the row pointers are set to values 0, 4 and 8 of the one block.
  for (INT64 t = 0; t < rows; ++t) rowTable[t] = first + t * columns;
  return rowTable;
}

void copyBuffer(double* const* from, double** to, INT64 rows, INT64 columns) {
  // Copying row by row needs only valid row pointers, so the source may be a table whose rows are
  // allocated separately.
  for (INT64 t = 0; t < rows; ++t) std::memcpy(to[t], from[t], static_cast<size_t>(columns) * sizeof(double));
}

void fillBuffer(double** buffer, INT64 rows, INT64 columns, double value) {
  for (INT64 t = 0; t < rows; ++t)
    for (INT64 f = 0; f < columns; ++f) buffer[t][f] = value;
}

}  // namespace spctmcc

using spctmcc::allocBuffer;
using spctmcc::copyBuffer;

INT64 CSpctmBasicx::bufferValues(INT64 rows, INT64 columns) {
  if (rows < 1 || columns < 1) return -1;
  // Row table and values together must stay well inside what an allocation can address.
  const uint64_t limit = (UINT64_MAX / sizeof(double)) / 2;
  // Dividing the limit avoids the overflow that multiplying first could cause. An accepted product
  // is below 2^60 values, so it fits INT64 and its size in bytes fits 64 bits.
  if (static_cast<uint64_t>(rows) > limit / static_cast<uint64_t>(columns)) return -1;
  return rows * columns;
}

// Sizes below 1 return null silently; the message appears when allocBuffer fails for other sizes.
double** CSpctmBasicx::newBufferF2d(INT64 rows, INT64 columns, bool zero) {
  if (rows < 1 || columns < 1) return nullptr;
  double** buffer = allocBuffer(rows, columns, zero);
  if (!buffer) AfxMessageBox("Has enough memory?");
  return buffer;
}

// The sizes are not needed, since table and values are one block. The caller's pointer is nulled
// through the reference, so freeing twice is harmless and returns 0 the second time.
int CSpctmBasicx::freeBufferF2d(INT64, INT64, double**& buffer) {
  if (!buffer) return 0;
  std::free(buffer);
  buffer = nullptr;
  return 1;
}

CSpctmChnChnData::~CSpctmChnChnData() {
  _cleanSpctmData();
  _cleanBkSpctmData();
}

// Zeroes the working counts too, so a caller that goes on to refill the record must set them
// afterwards. The backup is not touched.
int CSpctmChnChnData::_cleanSpctmData() {
  freeBufferF2d(timePt, freqPt, spctmR);
  freeBufferF2d(timePt, freqPt, spctmI);
  freeBufferF2d(timePt, freqPt, spctmX);
  timePt = 0;
  freqPt = 0;
  return 1;
}

int CSpctmChnChnData::_cleanBkSpctmData() {
  freeBufferF2d(bkTimePt, bkFreqPt, bkSpctmR);
  freeBufferF2d(bkTimePt, bkFreqPt, bkSpctmI);
  freeBufferF2d(bkTimePt, bkFreqPt, bkSpctmX);
  return 1;
}

// Hands out the working buffer itself, which the record still owns; the pointer is good until the
// record frees or resizes its buffers.
double** CSpctmChnChnData::buffer(int selector) const {
  switch (selector) {
    case 0: return spctmR;
    case 1: return spctmI;
    case 2: return spctmX;
    default: return nullptr;
  }
}

double** CSpctmChnChnData::guarded(int selector) const {
  if (timePt < 1 || freqPt < 1) return nullptr;
  return buffer(selector);
}

namespace {

// A working buffer present, of the record's size, zeroed when asked; or freed when not wanted.
int prepare(double**& b, INT64 t, INT64 f, bool zero, bool wanted) {
  if (!wanted) {
    CSpctmBasicx::freeBufferF2d(t, f, b);
    return 1;
  }
  if (!b) {
    // A new buffer is zeroed whatever the flag says; the flag matters only for a buffer being
    // reused, which otherwise keeps its values.
    b = CSpctmBasicx::newBufferF2d(t, f, true);
    return b ? 1 : 0;
  }
  if (zero) spctmcc::fillBuffer(b, t, f, 0.0);
  return 1;
}

}  // namespace

int CSpctmChnChnData::checkInitpctmSpace(INT64 t, INT64 f, bool zero, int withImaginary, int withPowerPhase) {
  // prepare trusts that an existing buffer already has the wanted size, so buffers of any other
  // size must go before it runs.
  if (timePt != t || freqPt != f) _cleanSpctmData();
  if (t < 1 || f < 1) return 0;
  timePt = t;
  freqPt = f;
  if (!prepare(spctmR, t, f, zero, true)) return 0;
  if (!prepare(spctmI, t, f, zero, withImaginary != 0)) return 0;
  if (!prepare(spctmX, t, f, zero, withPowerPhase != 0)) return 0;
  return 1;
}

int CSpctmChnChnData::verifySpctmData(INT64 t, INT64 f, int needImaginary, int needPowerPhase) const {
  if (t < 1 || f < 1 || t != timePt || f != freqPt) return 0;
  if (needImaginary && !spctmI) return 0;
  if (needPowerPhase && !spctmX) return 0;
  return 1;
}

double** CSpctmChnChnData::getSpctmDataPtr(int selector, INT64* timePoints, INT64* freqPoints) const {
  if (timePoints) *timePoints = timePt;
  if (freqPoints) *freqPoints = freqPt;
  return buffer(selector);
}

// Replaces the whole backup. A part that the working set lacks gets no backup copy.
int CSpctmChnChnData::storeData2Backupfile() {
  if (timePt < 1 || freqPt < 1) return 0;
  _cleanBkSpctmData();
  bkTimePt = timePt;
  bkFreqPt = freqPt;
  double** const working[3] = {spctmR, spctmI, spctmX};
  double*** const backup[3] = {&bkSpctmR, &bkSpctmI, &bkSpctmX};
  for (int k = 0; k < 3; ++k) {
    if (!working[k]) continue;
    *backup[k] = newBufferF2d(timePt, freqPt, false);
    if (!*backup[k]) return 0;
    copyBuffer(working[k], *backup[k], timePt, freqPt);
  }
  return 1;
}

int CSpctmChnChnData::storeSpctmResult() {
  // With equal sizes only the X part of the backup is renewed, and its real and imaginary parts
  // keep the earlier data; with other sizes the whole set is backed up anew.
  if (bkTimePt != timePt || bkFreqPt != freqPt) return storeData2Backupfile();
  if (!spctmX) return 0;
  if (!bkSpctmX) {
    bkSpctmX = newBufferF2d(timePt, freqPt, false);
    if (!bkSpctmX) return 0;
  }
  copyBuffer(spctmX, bkSpctmX, timePt, freqPt);
  return 1;
}

int CSpctmChnChnData::reloadRawSpctmDataRIX() {
  if (bkTimePt < 1 || bkFreqPt < 1) return 0;
  if (timePt != bkTimePt || freqPt != bkFreqPt) _cleanSpctmData();
  // The counts are set after the clean-up because that resets them to 0.
  timePt = bkTimePt;
  freqPt = bkFreqPt;
  double** const backup[3] = {bkSpctmR, bkSpctmI, bkSpctmX};
  double*** const working[3] = {&spctmR, &spctmI, &spctmX};
  for (int k = 0; k < 3; ++k) {
    // A part without a backup is skipped, so at an unchanged size its working buffer stays as it
    // is.
    if (!backup[k]) continue;
    if (!*working[k]) {
      *working[k] = newBufferF2d(timePt, freqPt, false);
      if (!*working[k]) return 0;
    }
    copyBuffer(backup[k], *working[k], timePt, freqPt);
  }
  return 1;
}

int CSpctmChnChnData::addSpctmData2ChannelCWTri(double* const* real, double* const* imaginary, INT64 t, INT64 f) {
  // Runs before the arguments are tested, so a refused call leaves the working set empty. The
  // sources must not be this record's own buffers, which are freed here before the copy.
  _cleanSpctmData();
  if (t < 1 || f < 1 || !real || !imaginary) return 0;
  spctmR = newBufferF2d(t, f, false);
  if (!spctmR) return 0;
  spctmI = newBufferF2d(t, f, false);
  if (!spctmI) {
    freeBufferF2d(t, f, spctmR);
    return 0;
  }
  copyBuffer(real, spctmR, t, f);
  copyBuffer(imaginary, spctmI, t, f);
  // The counts are set once both parts are in place, so a failed allocation above leaves a record
  // with no buffers and counts of 0.
  timePt = t;
  freqPt = f;
  // The result is that of the backup: 0 can also mean that the working data is in place but its
  // copy could not be made.
  return storeData2Backupfile();
}

int CSpctmChnChnData::addSpctmData2ChannelCWTr(double* const* real, INT64 t, INT64 f) {
  _cleanSpctmData();
  if (t < 1 || f < 1 || !real) return 0;
  spctmR = newBufferF2d(t, f, false);
  if (!spctmR) return 0;
  copyBuffer(real, spctmR, t, f);
  timePt = t;
  freqPt = f;
  return storeData2Backupfile();
}

int CSpctmChnChnDataqv::setParameters(const CSpctmChnChnDataqv* other) {
  if (!other) return 0;
  // A record with buffers keeps its counts: other counts would make every walk of its buffers
  // read past their ends.
  if (spctmR || spctmI || spctmX) return 0;
  timePt = other->timePt;
  freqPt = other->freqPt;
  return 1;
}

// Adds the other record's values, part by part, to this one. Parts the other lacks are skipped,
// and parts missing here are made only when create is set.
int CSpctmChnChnDataqv::addSpctmChnlqv(const CSpctmChnChnDataqv* other, bool create) {
  if (!other || other->timePt < 1 || other->freqPt < 1) return 0;
  const INT64 t = other->timePt, f = other->freqPt;
  double** const from[3] = {other->spctmR, other->spctmI, other->spctmX};
  double*** const to[3] = {&spctmR, &spctmI, &spctmX};
  for (int k = 0; k < 3; ++k) {
    if (!from[k]) continue;
    // Worked out anew for each part, because a buffer made for an earlier part fixes the counts
    // that later parts must match.
    const bool holdsAny = spctmR || spctmI || spctmX;
    if (holdsAny && (timePt != t || freqPt != f)) return 0;
    if (!*to[k]) {
      if (!create) return 0;
      timePt = t;
      freqPt = f;
      *to[k] = newBufferF2d(t, f, true);
      if (!*to[k]) return 0;
    }
    for (INT64 i = 0; i < t; ++i) {
      const double* src = from[k][i];
      double* dst = (*to[k])[i];
      // A buffer made just above starts at zero, so its first addition amounts to a copy; later
      // calls accumulate, for example 2.0 + 0.5 = 2.5.
      for (INT64 j = 0; j < f; ++j) dst[j] += src[j];
    }
  }
  return 1;
}
