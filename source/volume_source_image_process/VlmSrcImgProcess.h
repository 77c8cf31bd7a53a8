// The image processing object: the list of viewer windows redrawn after processing, the voxel
// operations (system-noise offset and the basic operations) and the spatial and temporal
// filters (spherical regulate, cut and deep cut; focal amplification over a moving window of
// slices; temporal amplification per voxel). Every filter rewrites the values of one image in
// place and returns 1 when it ran, 0 when it did nothing.
#pragma once

#include "source/volume_source_image/FaceVolumSourceImage.h"

#include "afx/Collections.h"

#include <cstdint>

class CVolumSourcImagqv;
class CWnd;

// Viewer windows, not owned; a null entry may stand in the list and is skipped.
class CvlmPrcsViewer {
 public:
  CvlmPrcsViewer() = default;
  CvlmPrcsViewer(const CvlmPrcsViewer&) = delete;
  CvlmPrcsViewer& operator=(const CvlmPrcsViewer&) = delete;
  ~CvlmPrcsViewer() { viewerList.RemoveAll(); }

  // 0 when the window is listed already; else appends it and returns the new count.
  int viewerAdd(CWnd* viewer);
  // With all: empties the list and returns 0. Else removes the window and returns the new count,
  // or -1 when it is not listed.
  int viewerRemove(CWnd* viewer, bool all);
  // Lists a non-null window first when it is not listed. With all: invalidates every listed
  // window that exists and is visible (a window destroyed while listed is skipped), and
  // returns the count. Without: invalidates the window
  // when it is listed (visible or not) and returns 1, else 0.
  int viewerInvalidate(bool erase, CWnd* viewer, bool all);
  int viewerCount() const { return static_cast<int>(viewerList.GetSize()); }
  CWnd* viewerAt(int i) const { return static_cast<CWnd*>(viewerList.GetAt(i)); }

 protected:
  int viewerIndex(CWnd* viewer) const;

  CPtrArray viewerList;
  // The same windows with the handles they had when seen last, to tell a destroyed one.
  CSrcImageWindowList liveViewers;
};

class CVlmSrcImgProcess : public CvlmPrcsViewer {};

class CVlmSrcImgProcess02Voxel : public CVlmSrcImgProcess {
 public:
  // Every value p other than k of every voxel of every slice becomes v[p] - v[k]; the backup
  // of the samples is made sure before the values change, then the statistics are recomputed.
  // 0 for an image without data or k outside 0 .. ptsPerVoxel - 1.
  int voxel_systemNoiseOffset(CVolumSourcImagqv* image, int64_t k);
  // The operations of CSrcImgProcess01Basic.
  int normalize_rang100X(CVolumSourcImagqv* image);
  int normalize_DCoffset(CVolumSourcImagqv* image);
  int highpass_NeighborOff(CVolumSourcImagqv* image, int64_t range);
  int voxel_inverse(CVolumSourcImagqv* image, int64_t k);
};

class CVlmSrcImgProcess06Spatial : public CVlmSrcImgProcess02Voxel {
 public:
  // Spherical operations: the centre lies at the middle of the grid along x and z, and along y
  // at the middle (sphereCenterMode 0 and any other value), the first row (1) or the frame's
  // zero (2). r is a voxel's distance divided by the largest distance of a voxel; a largest
  // distance that is not positive stops the operation with a message.
  //
  // Zeroes voxels with r below innerCutRatio or above outerCutRatio (each test only when its
  // ratio is positive); the others become w = r x weight (test set) or v x w with decentralize
  // set, 1 / w or v / w (0 where w <= 0) with it clear. Below the deep level (relative height
  // under deepCutRatio) the distance leaves out y.
  int sphericalRegulate(CVolumSourcImagqv* image, double weight, int test);
  // Zeroes voxels with r below innerCutRatio or above outerCutRatio.
  int sphericalCut(CVolumSourcImagqv* image);
  // As sphericalCut, only for voxels whose relative height is above deepCutRatio.
  int sphericalDeepCut(CVolumSourcImagqv* image);
  // For every slice s: with m[p] the largest |v| of value p over the slices s .. s + window - 1
  // (the window clamped to 1 .. slices, shortened at the last slices), every value of slice s
  // with m[p] > 0 becomes weight x v x |v| / m[p]; focalWindow keeps the window used.
  int FocalAmplifier4Slice(CVolumSourcImagqv* image, double weight, int window);
  // As FocalAmplifier4Slice with weight x v / m[p].
  int FocalAmplifyNorm4Slice(CVolumSourcImagqv* image, double weight, int window);
  // With m[p] the largest |v| of a voxel's value p over all slices, each of them with m[p] > 0
  // becomes weight x v x |v| / m[p].
  int temporalAmplify(CVolumSourcImagqv* image, double weight);
  // As temporalAmplify with weight x v / m[p].
  int temporalAmplifyNorm(CVolumSourcImagqv* image, double weight);

  int decentralize = 0;
  int sphereCenterMode = 0;  // 0 image centre, 1 image bottom, 2 system bottom
  double distanceMin = 0.0;  // of the last spherical operation
  double distanceMax = 0.0;
  double innerCutRatio = 0.08;
  double outerCutRatio = 0.61;
  double deepCutRatio = 0.3;
  int focalWindow = 0;

 private:
  enum class Sphere { Regulate, Cut, DeepCut };
  int spherical(CVolumSourcImagqv* image, Sphere kind, double weight, int test);
  int focal(CVolumSourcImagqv* image, double weight, int window, bool squared);
  int temporal(CVolumSourcImagqv* image, double weight, bool squared);
};

class CVlmSrcImgProcessqv : public CVlmSrcImgProcess06Spatial {
 public:
  CVlmSrcImgProcessqv() = default;
};
