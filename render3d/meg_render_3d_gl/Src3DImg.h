// The OpenGL renderer of one volume source image, CSrc3DImg ... CSrc3DImgqv: every shown voxel
// of the image's current time slice as one GL point in the caller's current context, coloured
// by the image's colour mode, with the image's fiducial set and the archive "SRC3DIMAGREND".
// The caller sets up the context, projection and lights and calls it inside its drawing pass.
#pragma once

#include "render3d/gl/GLPoint.h"
#include "render3d/gl/GLmaterialqv.h"
#include "render3d/meg_render_3d_gl/MFid3D.h"

#include <cstdint>

class CArchive;
class CVolumSourcImagqv;

class CSrc3DImg {
 public:
  CVolumSourcImagqv* m_pSam = nullptr;  // the image last drawn; not owned
  CGLPointqv m_voxelPoint;              // smoothing and size of the voxel points
  CGLmaterialqv1Face m_voxelMaterial;   // re-coloured per voxel in colour modes 1 to 4
  CMFid3Dqv m_fidRend;                  // the image's fiducial set
};

class CSrc3DImg3Rend : public CSrc3DImg {
 public:
  // Stores the image and draws it by its view mode (held inside its values per voxel). The
  // drawing's result: 0 for a null image, one without current data or voxels, a view mode
  // above 2 or an image whose show flag is off; else 1.
  int drawSam3D(CVolumSourcImagqv* image);
  // The stored image's fiducial set in image coordinates, whatever its show-fiducials flag.
  // 1; 0 without a stored image.
  int drawSamFiducialPts3D();

  // The colour of value v in colour modes 1 to 4 of view mode 0, in units of 1/256 (256 is full
  // intensity); false when v is not beyond a cut. The ramps run continuously from the cut to
  // the range end and meet the colour taken beyond the display limit.
  static bool voxelColour256(const CVolumSourcImagqv& image, double v, double rgb[3]);
  // The intensity 0..255 of value v against the first value's cuts, range and colour scale
  // (view modes 1 and 2).
  static double intensity255(const CVolumSourcImagqv& image, double v);

 private:
  int drawSam3Dv1d1();
  int drawSam3Dv1d2All();
  int drawSam3Dv1d3main();
  int drawSam3Dv1d3All();
  int drawSam3Dv1d3();

  // Point style and material current, GL points begun, region bounds taken; the slice data,
  // or null (nothing begun) for an image not to be drawn.
  const double* beginVoxels();
  void endVoxels();
  // The region rule for voxel (x, y, z): all, inside the box ("In") or outside it ("Out").
  bool regionKeeps(int64_t x, int64_t y, int64_t z) const;
  void vertexOf(int64_t x, int64_t y, int64_t z) const;
  // Walks every voxel the region keeps with the values of its shown components.
  template <class F>
  void forEachVoxel(const double* data, F&& f) const;

  int m_nRegionMode = 0;
  int64_t m_nRegion[6] = {0, 0, 0, 0, 0, 0};  // inclusive voxel bounds: x0, x1, y0, y1, z0, z1
  int m_nComponent = 0;
};

class CSrc3DImg9File : public CSrc3DImg3Rend {
 public:
  // Stores "SRC3DIMAGREND", version 20100626, the voxel material, the voxel point and the
  // fiducial renderer's record, flushing only when all succeeded. A load reads the same into a
  // copy and takes it only when every part was read and the point style is sound; a wrong tag,
  // version or style shows "Source 3D image render File format error". 1 or 0; a record cut
  // short throws CArchiveException, the renderer left as it was.
  int serializeSrc3DImg(CArchive& ar);

 private:
  int serialize20100626(CArchive& ar);
};

class CSrc3DImgqv : public CSrc3DImg9File {
 public:
  CSrc3DImgqv() = default;
  // Everything, the image pointer included.
  CSrc3DImgqv(const CSrc3DImgqv&) = default;
  // The voxel point, both materials and the fiducial point style; the image pointer stays.
  CSrc3DImgqv& operator=(const CSrc3DImgqv& other);
};
