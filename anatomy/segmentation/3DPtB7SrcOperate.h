// C3DPtB7SrcOperate: marks from source locations and source images.
#pragma once

#include "anatomy/segmentation/3DPtB4Segment.h"

class CFaceVolumSourceImageqv;
class CWnd;

class C3DPtB7SrcOperate : public C3DPtB4Segment {
 public:
  C3DPtB7SrcOperate() = default;
  ~C3DPtB7SrcOperate() override = default;

  // Positions are millimetres; each becomes a voxel index (truncated, clamped into the volume)
  // less 2. The box beyond the dipole is marked Mk2 and the 3D views cut it open; every other
  // mark is cleared. 1; 0 without voxels.
  int cutDipoleShow(double x, double y, double z, CWnd* view);
  // Mode 0: every voxel Mk1 but the octant beyond the source; mode 1: the octant beyond the
  // source marked as cutDipoleShow does. All marks are cleared first; another mode changes
  // nothing more. 1; 0 without voxels.
  int cutShowSam(double x, double y, double z, int mode, CWnd* view);
  // Every voxel of the visible grey range (never grey 0) at which the source images show a
  // colour component above 1 gets Mk1, after all marks were cleared. 1; 0 after "No SAM data
  // available" without images, or without voxels.
  int markVisibleSam2VolumeMk1(CFaceVolumSourceImageqv* images);

 private:
  // The voxel of a position in mm, clamped, less 2 on each axis.
  void cutPoint(double x, double y, double z, int& i, int& j, int& k) const;
};
