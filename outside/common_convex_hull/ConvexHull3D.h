// Convex hulls of 3D point sets: the point and triangle records, deduplication of points and the
// incremental hull, computed in double with exact orientation tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A point of the hull's input: 20 bytes.
struct R3 {
  int32_t id = 0;  // the caller's running number of the point
  float x = 0, y = 0, z = 0;
  int32_t lr = 0;  // the caller's label (a channel index), carried through unchanged
};

// A triangle of the hull: 48 bytes. Corners a, b, c index the point list the hull was built from
// and run counter-clockwise seen from outside; (nx, ny, nz) is the outward unit normal.
struct Tri {
  int32_t id = 0;    // the triangle's own index in the returned list
  int32_t keep = 1;  // 1 for every returned triangle
  int32_t a = 0, b = 0, c = 0;
  int32_t ab = -1, bc = -1, ca = -1;  // the triangles across the edges a-b, b-c and c-a
  float nx = 0, ny = 0, nz = 0;
  int32_t reserved = 0;
};

static_assert(sizeof(R3) == 20, "R3 is a 20-byte record");
static_assert(sizeof(Tri) == 48, "Tri is a 48-byte record");
static_assert(offsetof(Tri, a) == 8 && offsetof(Tri, b) == 12 && offsetof(Tri, c) == 16, "corners at bytes 8, 12, 16");
static_assert(offsetof(Tri, nx) == 32 && offsetof(Tri, ny) == 36 && offsetof(Tri, nz) == 40, "normal at bytes 32, 36, 40");

// Copies the points into `out` without repeats: a point whose x, y, z equal those of an earlier
// point is dropped, so each position keeps the record (id and label) of its first occurrence;
// points with a non-finite coordinate are kept as they are. `index` gets, for every input point,
// the position in `out` of the record it became. Returns the number of points kept.
int de_duplicateR3(const std::vector<R3>& points, std::vector<int>& index, std::vector<R3>& out);

// The outward triangles of the convex hull of the points (replacing what `tris` held), with
// corner indices into `points`. Every triangle's plane has all points on or behind it; points
// that lie on a face without being one of its corners are not corners. Fewer than four usable
// points, or a set that is collinear or flat to within 1e-6 of its extent, gives no triangles;
// points with a non-finite coordinate are left out. Returns the number of triangles.
int NewtonApple_hull_3D(const std::vector<R3>& points, std::vector<Tri>& tris);
