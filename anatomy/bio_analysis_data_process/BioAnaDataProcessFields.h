// The positional fields of a bio-image mapped onto a transposed, mirrored or shifted grid
// (for the geometry processor's layers).
#pragma once

#include "afx/Types.h"

class CBioAnaDataqv;

namespace bioprocess {

// A buffer of the image's word count; null (after the message) when it cannot be allocated.
UINT32* newWords(const CBioAnaDataqv& image, const char* memoryText);
// Exchanges axes a and b in spacings, load scales, current planes, cosines, the origin (mm and
// voxel), the voxel and mm fiducials and the selection box.
void exchangeAxesOfFields(CBioAnaDataqv& v, int a, int b);
// Mirrors an axis of n voxels in those fields: voxel coordinates c become n - 1 - c, the
// axis' millimetres change sign, cosines are negated.
void reverseAxisOfFields(CBioAnaDataqv& v, int axis, INT64 n);
// Shifts the grid by d voxels per axis (new index = old + d): voxel fiducials, origin voxel,
// current planes and box move by d, the mm corner by -d * spacing.
void shiftGridOfFields(CBioAnaDataqv& v, const INT64 d[3]);

}  // namespace bioprocess
