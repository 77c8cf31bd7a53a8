// CVlmRnd2MKMk: the sampled volume, or the voxels of one mark, of all marks or of no mark, as
// lit OpenGL points whose normals are their positions, optionally coloured by the dipole model
// or the source image. CVlmRnd3Select: the same cloud with the selection box cut out. Each
// procedure draws one GL_POINTS batch and returns 1, or 0 with no batch open.
#pragma once

#include "render3d/mri_render_3d_volume_gl/VlmRnd1Rnd.h"

class CVlmRnd2MKMk : public CVlmRnd1Rnd {
 public:
  CVlmRnd2MKMk() = default;
  CVlmRnd2MKMk(const CVlmRnd2MKMk&) = default;
  CVlmRnd2MKMk& operator=(const CVlmRnd2MKMk&) = default;
  ~CVlmRnd2MKMk() override = default;

 protected:
  int drawMAll();
  // Each voxel in the colour of its mark code.
  int drawMAllLightMk();
  // The marked (mark code != 0) or the unmarked voxels, in the marks colour.
  int drawMMKS(bool marked);
  // The voxels of mark M (inside) or of every other mark code, in the colour of M.
  int drawMMkMk(unsigned short mark, bool inside);
  int drawMDipoleColorAll(bool unused);
  int drawMDipoleColorMkMk(unsigned short mark, bool inside);
  // "No dipole data available" without a dipole model.
  int drawMDipoleColorMkS(bool marked);
  // "No SAM data available" without a source image.
  int drawMSamColorAll();
  int drawMSamColorMkMk(unsigned short mark, bool inside);
  int drawMSamColorMkS(bool marked);

  // The colour of mark M: marks 1 to 3 their colours, any other value the basic colour.
  COLORREF colourOfMark(unsigned short mark) const;
  // A point at voxel (x, y, z) whose normal is its position.
  void positionPoint(INT64 x, INT64 y, INT64 z);
  // Point style, material and `colour` as current colour, then one batch of keep(word, x, y, z,
  // index) voxels drawn by point(word, x, y, z); 0 without voxels to draw.
  template <class Keep, class Point>
  int cloud(COLORREF colour, Keep&& keep, Point&& point);

 private:
  int drawMPickSam() { return 1; }
};

class CVlmRnd3Select : public CVlmRnd2MKMk {
 public:
  CVlmRnd3Select() = default;
  CVlmRnd3Select(const CVlmRnd3Select&) = default;
  CVlmRnd3Select& operator=(const CVlmRnd3Select&) = default;
  ~CVlmRnd3Select() override = default;

 protected:
  // The voxels outside the selection box (bounds belong to the box): by mark code, or in the
  // selection's second colour. 0 when the box cannot be had.
  int drawMcubeHide(bool colourByMark);
  // As drawMcubeHide merged with dipole or source-image colours; without a selection "Virtual
  // Endoscope is not initialized \n" and `displayMode` 100.
  int drawMCubeHideMergeDpl(bool unused);
  int drawMCubeHideMergeSam();

 private:
  enum class Merge { Dipole, Sam };
  int hideMerged(Merge merge);
};
