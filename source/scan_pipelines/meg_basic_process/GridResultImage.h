// The zeroed result image of the cube, fit and subspace scans on the grid of an inverse data set.
#pragma once

#include <cstdint>

class CMDataTimeInverseqv;
class CMEGVolumLocalqvTimeqv;
class CVolumSourcImagqv;

namespace gridimage {

// T slices, P values per voxel, geometry from the inverse data's grid and the rest from the
// pipeline's settings image; null for a missing grid or a non-positive size, and (with the
// scans' messages) when the memory or the image cannot be had. The caller owns the image.
CVolumSourcImagqv* newResultImage(CMEGVolumLocalqvTimeqv* pipeline, const CMDataTimeInverseqv* inv, int64_t T, int64_t P);

}  // namespace gridimage
