// The record form "MMATRIX1DX" (version 20120222) of a vector of doubles with an optional pair
// of channels and an optional backup: the form of CMMatrix1D9File and of the channel-pair
// series of waveform coherence data, written and read in one place.
#pragma once

#include <cstdint>

class CArchive;

namespace mmatrix1dx {

inline constexpr int kVersion = 20120222;
inline constexpr const char* kTag = "MMATRIX1DX";

// The header fields of a record besides its counts.
struct Fields {
  int64_t current = 0;
  int64_t rowChannel = 0;
  int64_t colChannel = 0;
  short combineCode = 1;
};

// Tag, version, the fields, the count with a presence flag (1 when values is not null and
// count > 0) and the values, then the backup the same way.
void write(CArchive& ar, const Fields& fields, const double* values, int64_t count, const double* backup,
           int64_t backupCount);

// What a record read gives: arrays made with new[], owned by the caller afterwards, also
// after a failure or an exception of the archive.
struct Read {
  bool recognised = false;    // the tag and the version were this form's
  Fields fields;
  int64_t count = 0;          // as stored, also when no values are present
  double* values = nullptr;   // count values, or null
  int64_t backupCount = 0;    // the values of backup actually read
  double* backup = nullptr;   // null when absent or not kept
};

// 1 and `out` filled, or 0 after a message: "Unknown MMatrix1D file!" (tag), "MMatrix1D
// format error!" (version), "Not enough memory!", "Read Cxc data error!?" (the archive cannot
// hold the values: refused before they are allocated), "Read back up data error!?" (a
// present backup of which not one value is left). A backup cut short by the end of the data
// keeps the values that are there. With keepBackup false the backup is read past and
// dropped. After a failure (or an exception of the archive) `out` holds what was read so far:
// the fields, the values when they were read whole (the count is 0 when they were refused),
// never a backup.
int read(CArchive& ar, Read& out, bool keepBackup);

}  // namespace mmatrix1dx
