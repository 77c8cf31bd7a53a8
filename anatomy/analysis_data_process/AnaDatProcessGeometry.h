// Helpers the volume processor's geometry layers share: per-axis access to a volume's fields
// and the mapping of its landmarks, origin, current slices and box onto a changed grid.
#pragma once

#include "afx/Types.h"

class CAnaDataqv;
class CFiducialqv;

namespace anadatprocess {

INT64& dimOf(CAnaDataqv& v, int axis);
double& spaceOf(CAnaDataqv& v, int axis);
INT64& planeOf(CAnaDataqv& v, int axis);

// Exchanges axes a and b in every positional field of the volume except the voxels and sizes:
// spacings, scale values, cosines, landmarks (voxel and mm), origin, current slices and box.
void exchangeAxesOfFields(CAnaDataqv& v, int a, int b);
// Mirrors one axis of size n in those fields: voxel coordinates c become n - 1 - c, the axis'
// millimetres change sign (so that each landmark keeps its anatomy), cosines are negated.
void reverseAxisOfFields(CAnaDataqv& v, int axis, INT64 n);
// Shifts the voxel grid by d voxels per axis (new index = old + d): voxel landmarks, origin
// voxel, current slices and box move by d, the mm corner by -d * spacing, so every landmark
// keeps its millimetre position.
void shiftGridOfFields(CAnaDataqv& v, const INT64 d[3]);

}  // namespace anadatprocess
