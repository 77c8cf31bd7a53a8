// Operations on a cubic stack of square slices (n slices of n x n voxels, voxel (slice s, row r,
// column c) at element r * n + c of slice s) shared by the volume processor and the
// co-registration structure: surface erosion, the Sobel magnitude, threshold, reversal, and the
// six viewer orientations with the move of an image's corner between them.
#pragma once

#include "core/geometry/Point3Du.h"

#include <cstddef>

namespace slice_stack {

// Keeps the outline of the non-zero region: the ends of every row (in place), unless singlePass
// also the first voxel of every column and the ends of every line across the slices, each on the
// stack as it was at the call, merged into the voxels that are 0. Each of the two working copies
// is one block; when the first cannot be allocated only the row pass runs, when the second
// cannot the slice pass is skipped.
void erodeSurface(unsigned short** slices, int n, bool singlePass);

// Slice s of the 3D Sobel magnitude of the stack (kernels 0.1 x (1, 2, 1) x (1, 2, 1) x
// (-1, 0, 1), rounded by + 0.5 and truncation) into out (n x n words); the outer layer is 0.
// lo and hi take the smallest and largest values computed for inner voxels.
void sobelSlice(const unsigned short* const* slices, int n, int s, unsigned short* out, int& lo, int& hi);

// Voxels above the threshold (both as 16-bit words) become value, the others 0.
void threshold(unsigned short** slices, int n, int threshold, int value);

// Reverses the order of the slices and of the voxels in every row, a voxel being voxelWidth
// elements moved whole; with an odd n the middle slice keeps its place and is not mirrored. The
// caller's slice pointers stay. False, with the stack unchanged, when the two slice buffers
// cannot be allocated. Defined for unsigned char and wchar_t slices.
template <typename T>
bool reverse(T** slices, int n, size_t voxelWidth);

// Row and column vectors of view 1 ... 6; zero vectors and false for other views.
bool vectorsFromView(int view, CPoint3Du& row, CPoint3Du& column);
// The view of a pair after snapping every component within sin(rotation) of 0 or +-1; 0 and false
// when the pair is no view.
bool viewFromVectors(CPoint3Du row, CPoint3Du column, double rotation, int& view);
// True when a component's magnitude lies between sin(rotation) and 1 - sin(rotation).
bool isRotated(const CPoint3Du& v, double rotation);
// True when |x| + |y| + |z| is exactly 1.
bool isValidOrientation(const CPoint3Du& v);
// The corner point of an image of the given extent moved from the old view to the new view:
// location - offset(old) + offset(new); false when a vector is invalid or a pair is no view
// (out is the location then).
bool updateImageLocation(CPoint3Du location, CPoint3Du oldRow, CPoint3Du oldColumn, CPoint3Du newRow,
                         CPoint3Du newColumn, CPoint3Du extent, CPoint3Du& out);
// Three-way comparison of two ints for qsort.
int compareInt(const void* a, const void* b);

}  // namespace slice_stack
