// The spherical, focal and temporal filters of the processing object.
#include "source/volume_source_image_process/VlmSrcImgProcess.h"

#include "source/volume_source_image/VolumSourcImag.h"

#include "afx/MessageBox.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace {

// What a spherical operation does to the values of one voxel.
enum class Action : unsigned char { Keep, Zero, Set, Multiply };

}  // namespace

int CVlmSrcImgProcess06Spatial::sphericalRegulate(CVolumSourcImagqv* image, double weight, int test) {
  return spherical(image, Sphere::Regulate, weight, test);
}

int CVlmSrcImgProcess06Spatial::sphericalCut(CVolumSourcImagqv* image) {
  return spherical(image, Sphere::Cut, 0.0, 0);
}

int CVlmSrcImgProcess06Spatial::sphericalDeepCut(CVolumSourcImagqv* image) {
  return spherical(image, Sphere::DeepCut, 0.0, 0);
}

// Works in three passes: the distance extremes over the grid, one action per voxel, then that
// action applied to every slice. The geometry does not depend on the slice, so it is worked out
// once.
int CVlmSrcImgProcess06Spatial::spherical(CVolumSourcImagqv* image, Sphere kind, double weight, int test) {
  if (image == nullptr) return 0;
  const int64_t count = image->checkData2show() ? image->blockCount() : 0;
  if (count < 1) return 0;
  const int64_t nx = image->dimX, ny = image->dimY, nz = image->dimZ, np = image->ptsPerVoxel;
  const double sx = image->stepX, sy = image->stepY, sz = image->stepZ;
  const double ox = image->originSphere.centreX, oy = image->originSphere.centreY, oz = image->originSphere.centreZ;
  // The grid spans n - 1 steps: three points at step 2 from 0 lie at 0, 2 and 4, with the centre
  // at 2.
  const double cx = ox + (nx - 1) * sx / 2;
  const double cz = oz + (nz - 1) * sz / 2;
  double cy = oy + (ny - 1) * sy / 2;
  if (sphereCenterMode == 1) cy = oy;
  if (sphereCenterMode == 2) cy = 0.0;
  auto distance = [&](int64_t ix, int64_t iy, int64_t iz, bool withY) {
    const double dx = ox + ix * sx - cx, dy = withY ? oy + iy * sy - cy : 0.0, dz = oz + iz * sz - cz;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
  };

  // The extremes start at the first voxel, so that they are distances of the grid.
  double dMax = distance(0, 0, 0, true), dMin = dMax;
  for (int64_t ix = 0; ix < nx; ++ix)
    for (int64_t iy = 0; iy < ny; ++iy)
      for (int64_t iz = 0; iz < nz; ++iz) {
        const double d = distance(ix, iy, iz, true);
        dMax = std::max(dMax, d);
        dMin = std::min(dMin, d);
      }
  // Written as a negation so that a NaN maximum stops here too. A single voxel at its own centre
  // gives 0, by which r could not be divided.
  if (!(dMax > 0)) {
    AfxMessageBox("Spherical maximum <= 0.0?!");
    distanceMin = distanceMax = 0.0;
    return 0;
  }

  const int64_t voxels = nx * ny * nz;
  std::vector<Action> actions;
  std::vector<double> factors;
  try {
    // Both tables are made before a sample is touched, so running out of memory leaves the image
    // as it was. The cuts use only Keep and Zero and need no factors.
    actions.assign(static_cast<size_t>(voxels), Action::Keep);
    if (kind == Sphere::Regulate) factors.assign(static_cast<size_t>(voxels), 0.0);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  const double height = ny * sy;
  // v follows the storage order, x outermost and z innermost. The last pass uses it as the voxel
  // index, so the loops must keep this nesting.
  int64_t v = 0;
  for (int64_t ix = 0; ix < nx; ++ix)
    for (int64_t iy = 0; iy < ny; ++iy)
      for (int64_t iz = 0; iz < nz; ++iz, ++v) {
        // Height is measured against ny steps, not ny - 1: three rows give 0, 1/3 and 2/3, so a
        // deepCutRatio of 0.3 makes only the first row flat.
        const double h = (iy * sy) / height;
        if (kind == Sphere::Regulate) {
          // Below the deep level the distance is measured in the x-z plane.
          const bool flat = height > 0 && h < deepCutRatio;
          // A flat distance is still divided by the full three-dimensional maximum, so r keeps one
          // scale in every row.
          const double r = distance(ix, iy, iz, !flat) / dMax;
          if ((innerCutRatio > 0 && r < innerCutRatio) || (outerCutRatio > 0 && r > outerCutRatio)) {
            actions[v] = Action::Zero;
            continue;
          }
          const double w = r * weight;
          if (decentralize != 0) {
            actions[v] = test != 0 ? Action::Set : Action::Multiply;
            factors[v] = w;
          } else if (w <= 0) {
            // The centre voxel has r = 0 and so no inverse; it is zeroed instead, and so is every
            // voxel when weight is 0 or negative.
            actions[v] = Action::Zero;
          } else {
            actions[v] = test != 0 ? Action::Set : Action::Multiply;
            factors[v] = 1.0 / w;
          }
          continue;
        }
        // Rows at or under the level stay Keep. The negated test also keeps a row whose height is
        // NaN, as when sy is 0.
        if (kind == Sphere::DeepCut && !(h > deepCutRatio)) continue;
        const double r = distance(ix, iy, iz, true) / dMax;
        // Unlike in Regulate, a ratio of 0 still applies here. On a centred 3 x 3 x 3 grid with
        // equal steps r is 0 at the centre, 0.577 at face centres, 0.816 at edge middles and 1 at
        // corners, so 0.08 and 0.61 keep only the six face centres.
        if (innerCutRatio > r || r > outerCutRatio) actions[v] = Action::Zero;
      }

  double* data = image->timeVoxelData;
  for (int64_t s = 0; s < image->sliceTotal; ++s) {
    double* slice = data + s * voxels * np;
    for (int64_t i = 0; i < voxels; ++i) {
      double* values = slice + i * np;
      switch (actions[i]) {
        case Action::Keep:
          break;
        case Action::Zero:
          std::fill(values, values + np, 0.0);
          break;
        case Action::Set:
          std::fill(values, values + np, factors[i]);
          break;
        case Action::Multiply:
          for (int64_t p = 0; p < np; ++p) values[p] *= factors[i];
          break;
      }
    }
  }
  distanceMin = dMin;
  distanceMax = dMax;
  return 1;
}

int CVlmSrcImgProcess06Spatial::FocalAmplifier4Slice(CVolumSourcImagqv* image, double weight, int window) {
  return focal(image, weight, window, true);
}

int CVlmSrcImgProcess06Spatial::FocalAmplifyNorm4Slice(CVolumSourcImagqv* image, double weight, int window) {
  return focal(image, weight, window, false);
}

int CVlmSrcImgProcess06Spatial::focal(CVolumSourcImagqv* image, double weight, int window, bool squared) {
  if (image == nullptr) return 0;
  const int64_t count = image->checkData2show() ? image->blockCount() : 0;
  if (count < 1) return 0;
  const int64_t ns = image->sliceTotal, np = image->ptsPerVoxel, perSlice = count / ns;
  // A window of 10 over 3 slices acts as 3, and one of 0 or less as 1, so a slice is part of its
  // own window.
  const int64_t n = std::clamp<int64_t>(window, 1, ns);
  // The largest magnitude of every value index in every slice, taken before any slice is
  // rewritten: the window only looks forward, so these are what it sees.
  std::vector<double> sliceMax, m;
  try {
    sliceMax.assign(static_cast<size_t>(ns * np), 0.0);
    m.assign(static_cast<size_t>(np), 0.0);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  double* data = image->timeVoxelData;
  for (int64_t s = 0; s < ns; ++s) {
    double* top = sliceMax.data() + s * np;
    const double* slice = data + s * perSlice;
    for (int64_t i = 0; i < perSlice; i += np)
      for (int64_t p = 0; p < np; ++p) top[p] = std::max(top[p], std::fabs(slice[i + p]));
  }
  for (int64_t s = 0; s < ns; ++s) {
    // The window is shortened at the last slices: it never reads past the last one.
    const int64_t end = std::min(s + n, ns);
    std::fill(m.begin(), m.end(), 0.0);
    // With slice maxima 2, 5, 1 and a window of 2, m becomes 5, 5, 1 for the three slices.
    for (int64_t t = s; t < end; ++t)
      for (int64_t p = 0; p < np; ++p) m[p] = std::max(m[p], sliceMax[t * np + p]);
    double* slice = data + s * perSlice;
    for (int64_t i = 0; i < perSlice; i += np)
      for (int64_t p = 0; p < np; ++p) {
        if (!(m[p] > 0)) continue;
        const double x = slice[i + p];
        // The product x |x| keeps the sign: x = -4 with m = 5 and weight 1 gives -3.2 squared and
        // -0.8 otherwise.
        slice[i + p] = squared ? weight * x * std::fabs(x) / m[p] : weight * x / m[p];
      }
  }
  focalWindow = static_cast<int>(n);
  return 1;
}

int CVlmSrcImgProcess06Spatial::temporalAmplify(CVolumSourcImagqv* image, double weight) {
  return temporal(image, weight, true);
}

int CVlmSrcImgProcess06Spatial::temporalAmplifyNorm(CVolumSourcImagqv* image, double weight) {
  return temporal(image, weight, false);
}

// The maximum spans all slices, so the first pass must end before the first write. Merging the two
// loops would scale early slices by an incomplete maximum.
int CVlmSrcImgProcess06Spatial::temporal(CVolumSourcImagqv* image, double weight, bool squared) {
  if (image == nullptr) return 0;
  const int64_t count = image->checkData2show() ? image->blockCount() : 0;
  if (count < 1) return 0;
  const int64_t ns = image->sliceTotal, perSlice = count / ns;
  // The largest magnitude of every value of every voxel over the slices, in one pass.
  std::vector<double> m;
  try {
    m.assign(static_cast<size_t>(perSlice), 0.0);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  double* data = image->timeVoxelData;
  for (int64_t s = 0; s < ns; ++s)
    for (int64_t i = 0; i < perSlice; ++i) m[i] = std::max(m[i], std::fabs(data[s * perSlice + i]));
  for (int64_t s = 0; s < ns; ++s)
    for (int64_t i = 0; i < perSlice; ++i) {
      // A maximum of 0 would mean a division by 0; values skipped for it are 0 in all slices
      // already.
      if (!(m[i] > 0)) continue;
      const double x = data[s * perSlice + i];
      data[s * perSlice + i] = squared ? weight * x * std::fabs(x) / m[i] : weight * x / m[i];
    }
  return 1;
}
