// The MRI/CT constraint of source images: a source value counts as inside the head when the raw
// grey (the low 12 bits of the voxel word, before any display windowing) of the structural voxel
// that holds its position is not 0. The constraint never writes into an image: it makes a masked
// copy, so the original stays and the constraint is undone by deleting the copy.
#pragma once

#include <cstdint>
#include <vector>

class CAnaDataqv;
class CFaceVolumSourceImageqv;
class CVolumSourcImagqv;

namespace msi3dview {

// The text appended to the notes of a constrained copy; an image whose notes hold it is not
// constrained again.
inline constexpr const char* kConstrainedNote = "MRI/CT constrained";
// Appended to the name of a constrained copy.
inline constexpr const char* kConstrainedSuffix = " (MRI/CT constrained)";

// One flag per source voxel (ix, iy, iz order, iz fastest): 1 when the voxel's millimetre
// position lies in a structural voxel of non-zero raw grey. A point maps to the structural voxel
// floor((p - start) / spacing) on each axis; positions outside the cube, or not numbers, are
// outside. Empty when the volume has no voxels or a spacing is not positive, or the image no grid.
std::vector<uint8_t> sourceVoxelsInside(const CVolumSourcImagqv& image, const CAnaDataqv& volume);

// A copy of the image with every value of the voxels outside the volume set to 0 in every time
// slice, its statistics recomputed, named "<name> (MRI/CT constrained)" and its notes marked;
// null when the image has no data to show, was constrained before, the mask cannot be made or
// the copy cannot hold the samples.
CVolumSourcImagqv* constrainedCopy(const CVolumSourcImagqv& image, const CAnaDataqv& volume);

// Every image of the facade that has data and is no constrained copy gets its constrained copy
// added (the last one added becomes current), unless an image of the facade already holds that
// result, so a second run with the same volume adds nothing; stops when the facade is full or a
// copy cannot be made. The number of copies added.
int constrainSourceImages(CFaceVolumSourceImageqv& face, const CAnaDataqv& volume);

}  // namespace msi3dview
