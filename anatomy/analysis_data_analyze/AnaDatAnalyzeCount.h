// Voxel counts of an anatomical volume by segmentation mark or by the grey display window, over
// one slice or the whole volume, and the result lines the analyser writes for them.
#pragma once

#include "afx/String.h"
#include "afx/Types.h"

class CAnaDataqv;

// Number and grey sum of the voxels of one class.
struct CAnaDatCountTally {
  INT64 count = 0;
  double sum = 0;
  // sum / count; a class without voxels gives the indefinite NaN of 0.0 / 0.0, which the
  // system's number formatting prints as "-nan(ind)".
  double mean() const;
};

// A mark class and all other voxels. Mark 1 to 3 is one mark code (word >> 12); any other
// value stands for "any mark" (word >> 12 not 0).
struct CAnaDatMarkCount {
  CAnaDatCountTally in, out;
};

// Grey below the window (grey <= low), inside it (low < grey < high) and above it (grey >= high).
struct CAnaDatWindowCount {
  CAnaDatCountTally below, inside, above;
};

namespace anadatcount {

inline constexpr int kAnyMark = 0;
// What a count runs over: one of the plane codes 10, 11, 12 (the current slice of that plane)
// or the whole volume.
inline constexpr int kWholeVolume = 0;

// Adds n words, `stride` words apart, to the tallies.
void addMarkRun(const WORD* words, INT64 n, INT64 stride, int mark, CAnaDatMarkCount& t);
void addWindowRun(const WORD* words, INT64 n, INT64 stride, int low, int high, CAnaDatWindowCount& t);

// Counts the current slice of a plane (10 coronal: z = planeZ; 11 sagittal: x = planeX; 12
// axial: y = planeY; a slice index outside the volume is taken at the nearest slice) or the
// whole volume. False, with the tallies untouched, for a volume without voxels or another plane.
bool countMarks(const CAnaDataqv& volume, int range, int mark, CAnaDatMarkCount& t);
bool countWindow(const CAnaDataqv& volume, int range, int low, int high, CAnaDatWindowCount& t);

// The current slice index of a plane, within the volume; -1 for another plane.
INT64 sliceOf(const CAnaDataqv& volume, int plane);

// "Coronal(%d): \n", "Sagittal(%d): \n" or "Axial(%d): \n"; empty for another plane.
CString planeLine(int plane, INT64 slice);
// "<name> Points:..." and "Non-<name> Points:..." for "Mark1", "Mark2", "Mark3" or "Marks".
CString markLines(const char* name, const CAnaDatMarkCount& t);
// The three lines of the slice form (below, above, inside) and of the volume form (inside,
// below, above), each with its own spacing.
CString windowSliceLines(int low, int high, const CAnaDatWindowCount& t);
CString windowVolumeLines(int low, int high, const CAnaDatWindowCount& t);

}  // namespace anadatcount
