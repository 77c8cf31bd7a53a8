// CVlmRnd2Picking: finds the voxel under a pick ray among the voxels each display mode draws.
// Instead of drawing every voxel as its own named selection batch (seconds and overflowing hit
// buffers on large volumes), each procedure walks the ray through the voxel grid on the CPU and
// keeps the nearest voxel its mode would draw.
#pragma once

#include "render3d/mri_render_3d_volume_gl/VlmRnd1Rnd.h"

class CVlmRnd2Picking : public CVlmRnd1Rnd {
 public:
  CVlmRnd2Picking() = default;
  CVlmRnd2Picking(const CVlmRnd2Picking&) = default;
  CVlmRnd2Picking& operator=(const CVlmRnd2Picking&) = default;
  ~CVlmRnd2Picking() override = default;

  // The ray in the coordinates the voxels are drawn in (coordX/Y/Z): origin and direction.
  void setPickRay(const double origin[3], const double direction[3]);
  // The ray through window point (x, y) (OpenGL window coordinates, origin at the bottom left)
  // under the current modelview, projection and viewport, from the near plane on. 0 when the
  // matrices cannot be inverted.
  int setPickRayWindow(double x, double y);

  // After a pick procedure: whether a voxel was hit, its indices, and a point of the ray inside
  // it (in the coordinates of the ray).
  bool picked = false;
  INT64 pickedX = -1, pickedY = -1, pickedZ = -1;
  double pickedPoint[3] = {0, 0, 0};

 protected:
  // Each: 1 when the ray was walked (hit or not, see `picked`), 0 when the mode cannot pick.
  // Inner range: 1 .. n - 2 included on each axis; every voxel in the grey window.
  int pickAll();
  // Full range; on the three centre planes of the selection. Without a selection: "3DSelectqv
  // is not initialized \n", `displayMode` 100 and 0.
  int pickCubeCrossEdgeGrayscale();
  // On the faces of the selection box, bounds included; 0 without selection or box.
  int pickCubeEdgeGrayscale();
  // The hollowed shell of the box (three samples thick); 0 without selection or below 6 voxels.
  int pickCubeEdgeNml();
  // Inner range outside the box (bounds included in the box); 0 without selection or box.
  int pickCubeHide();
  // Inner range; mark code = `mark` (inside) or not.
  int pickMkMk(unsigned short mark, bool inside);
  // Inner range; word above 0x0FFF (marked) or not.
  int pickMksAll(bool marked);

 private:
  // Full and inner range sample from index 0 and 1 by the steps and keep the grey window; the
  // box procedures sample from the box's low bounds and test the window themselves.
  enum class Range { Full, Inner, Box };
  template <class Keep>
  int march(Range range, Keep&& keep);
  bool inWindow(unsigned short word) const { return (word & 0x0FFF) >= grayLow && (word & 0x0FFF) <= grayHigh; }

  double rayOrigin[3] = {0, 0, 0};
  double rayDirection[3] = {0, 0, -1};
};
