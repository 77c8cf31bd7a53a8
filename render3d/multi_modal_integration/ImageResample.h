// Moving gridded images (anatomical volumes, volume source images, network images) into the head frame or by a
// typed translation and turn. Every cell of a new axis-aligned grid that holds the moved image
// is mapped back into the old grid and sampled there: trilinear for grey values and source
// values, nearest voxel for the mark code of a volume word. The new grid's origin is its
// minimum corner; the fiducials are moved exactly, in millimetres.
#pragma once

#include "afx/Types.h"

#include <cstdint>

class CAnaDataqv;
class CFiducialqv;
class CM3DMathqv;
class CVolumSourcCoherencImagqv;
class CVolumSourcImagqv;

namespace coreg {

// q = a p + b, in millimetres.
struct AffineMap3 {
  double a[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  double b[3] = {0, 0, 0};

  void apply(const double p[3], double q[3]) const;
  void applyLinear(const double v[3], double w[3]) const;
  // False (map unchanged) when the linear part is singular or not finite.
  bool invert(AffineMap3& inverse) const;
};

// The affine map of a transform's doInverseTransRotat_DQv (data into the head frame), of its
// doRotat_DQv (turn only) and of its doTransRotat_DQv.
AffineMap3 inverseTransRotatMap(CM3DMathqv& t);
AffineMap3 rotatMap(CM3DMathqv& t);
AffineMap3 transRotatMap(CM3DMathqv& t);

// The grid that holds the moved image: minimum corner and cell counts round(extent / d) + 1,
// from the eight corner voxels mapped by f (rounded to whole mm when roundOff).
struct MovedGrid {
  double min[3] = {0, 0, 0};
  int64_t n[3] = {0, 0, 0};
};
MovedGrid movedGrid(const int64_t n[3], const double d[3], const double origin[3], const AffineMap3& f,
                    bool roundOff);

// Sampling of an old grid at u = m j + t (old voxel indices) for every new voxel index j; 0 where
// u lies outside the old grid. Voxel (x, y, z) at x ny nz + y nz + z in both grids. threads < 1
// uses every hardware thread.
struct IndexMap {
  double m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  double t[3] = {0, 0, 0};
};
// The index map of a move: new voxel j lies at grid.min + j d in the head frame and comes from
// f^-1 of it in the old grid. False when f cannot be inverted.
bool indexMapOfMove(const MovedGrid& grid, const double d[3], const double origin[3], const AffineMap3& f,
                    IndexMap& map);

// Volume words: low 12 bits grey (trilinear, rounded), high 4 bits mark code (nearest voxel).
void resampleWords(const WORD* in, const int64_t n[3], WORD* out, const int64_t m[3], const IndexMap& map,
                   int threads);
// Nearest voxel for whole words (label volumes).
void resampleWordsNearest(const WORD* in, const int64_t n[3], WORD* out, const int64_t m[3], const IndexMap& map,
                          int threads);
// Source values: `slices` slices of voxels with `values` doubles each, trilinear per value.
void resampleDoubles(const double* in, const int64_t n[3], int64_t slices, int64_t values, double* out,
                     const int64_t m[3], const IndexMap& map, int threads);

// Network windows: each new pair of voxels (A, B) takes the old matrix sampled at both voxels'
// positions (trilinear in the row voxel and in the column voxel).
void resampleNetwork(double*** in, const int64_t n[3], int64_t windows, double*** out, const int64_t m[3],
                     const IndexMap& map, int threads);

// Moves the in-use points of a set by f (positions) and its linear part (directions); positions
// are rounded to whole mm when roundOff. Recomputes the set's direction vectors.
void moveFiducials(CFiducialqv& set, const AffineMap3& f, bool roundOff);

// The moves. Each returns 1, or 0 with the image unchanged (null image or fiducial set, a map
// that cannot be inverted, memory: with the kind's message). threads as above.
//
// Volume into the head frame: f is the head-centre transform's data-to-head map; the volume's
// millimetre fiducials are moved by f, its voxel fiducials follow on the new grid, and its origin
// becomes the new grid's minimum.
int moveVolume(CAnaDataqv* volume, const AffineMap3& f, bool roundOff, int threads = 0);
// Volume by a typed translation (mm) and turn (degrees, display axes): the translation is added
// to the origin and recorded in the shift record, the turn resamples; `manual` is set from the
// six values.
int moveVolumeTRxyz(CAnaDataqv* volume, CM3DMathqv& manual, double tx, double ty, double tz, double rx, double ry,
                    double rz, bool roundOff, int threads = 0);
// Source image into the head frame or by a typed translation and turn, likewise; the rotation
// record keeps the typed angles.
int moveSource(CVolumSourcImagqv* image, const AffineMap3& f, bool roundOff, int threads = 0);
int moveSourceTRxyz(CVolumSourcImagqv* image, CM3DMathqv& manual, double tx, double ty, double tz, double rx,
                    double ry, double rz, bool roundOff, int threads = 0);

int moveNetwork(CVolumSourcCoherencImagqv* image, const AffineMap3& f, bool roundOff, int threads = 0);
int moveNetworkTRxyz(CVolumSourcCoherencImagqv* image, CM3DMathqv& manual, double tx, double ty, double tz,
                     double rx, double ry, double rz, bool roundOff, int threads = 0);

}  // namespace coreg
