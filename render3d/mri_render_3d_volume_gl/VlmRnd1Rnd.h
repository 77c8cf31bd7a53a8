// CVlmRnd1Rnd: draws a volume in relation to its selection box: the voxels on the six faces of
// the box, the three planes through the box centre, or a lit shell of the box content with
// gradient normals. Each procedure draws one GL_POINTS batch into the current context; view
// transform and lights are the caller's.
#pragma once

#include "render3d/mri_render_3d_volume_gl/VlmRnd.h"

class CVlmRnd1Rnd : public CVlmRnd0Data {
 public:
  CVlmRnd1Rnd() = default;
  CVlmRnd1Rnd(const CVlmRnd1Rnd&) = default;
  CVlmRnd1Rnd& operator=(const CVlmRnd1Rnd&) = default;
  ~CVlmRnd1Rnd() override = default;

 protected:
  // Every procedure: 1 drawn, 0 not drawn (no batch left open). Without a selection each says
  // "3DSelectqv is not initialized \n" and sets `displayMode` to 100.

  // The sampled voxels in the grey window on the three planes through the selection's centre.
  int drawCubeCenterCrossEdgeGrayScale();
  int drawCubeCenterCrossEdgeGrayScaleDipole();
  int drawCubeCenterCrossEdgeGrayScaleSAM();
  // The sampled voxels in the grey window on the six faces of the box, bounds included.
  int drawCubeEdgeGrayScale();
  int drawCubeEdgeGrayScaleDipole();
  int drawCubeEdgeGrayScaleSAM();
  // A shell three samples thick of the box content, lit by border gradient normals: in the
  // material (above the normal threshold), coloured by mark, or merged with dipole or source-
  // image colours. "The selected region is too small!" below 6 voxels on an axis.
  int drawCubeEdgeNmlLightMkMk(bool colourByMark);
  int drawCubeEdgeNmlMergeDpl();
  int drawCubeEdgeNmlMergeSAM();

 private:
  enum class Merge { None, Dipole, Sam };
  // The common start: the selection test, then the point style; false when nothing may be drawn.
  bool begin();
  // `material`, with the selection's second colour as current and ambient colour.
  void selectionMaterial();
  // The volume's voxels and coordinate lists are there to draw from.
  bool canDraw() const;
  int centreCross(Merge merge);
  int boxFaces(Merge merge);
  // The sampled, hollowed copy of the box, drawn per sample by `mode`.
  enum class Shell { Light, LightByMark, Dipole, Sam };
  int shell(Shell mode);
  void rawPoint(Merge merge, unsigned short gray, INT64 x, INT64 y, INT64 z);
};
