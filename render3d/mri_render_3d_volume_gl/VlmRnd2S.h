// The S variant of the volume renderer: every voxel in the grey window as a lit OpenGL point
// whose gradient normal is computed while the point is drawn, so nothing is kept beside the
// volume. CVlmRnd2SBasic emits single points, CVlmRnd3SMkMk draws the whole volume (all, by
// mark, merged with dipole or source-image colours), CVlmRnd3SSelect the same with the
// selection box cut out. Each drawing is one GL_POINTS batch over the voxels 1 .. N - 2 of
// every axis (the ones with a neighbour on both sides), as the X variant draws them.
//
// `emissionSwitch` decides the merged colours: off, the merge colour is the point's emission
// (none where the model gives none, the point keeps the set-up colour); on, the merge colour
// replaces the material colours and a fallback colour stands where the model gives none.
#pragma once

#include "render3d/mri_render_3d_volume_gl/VlmRnd1Rnd.h"

class CVlmRnd2SBasic : public CVlmRnd1Rnd {
 public:
  CVlmRnd2SBasic() = default;
  CVlmRnd2SBasic(const CVlmRnd2SBasic&) = default;
  CVlmRnd2SBasic& operator=(const CVlmRnd2SBasic&) = default;
  ~CVlmRnd2SBasic() override = default;

 protected:
  // One point each into the open batch at voxel (x, y, z), `strideX` the words of one x slice
  // (nY * nZ), with the fast normal; the caller keeps the voxel one voxel inside every border.
  // All give 1.
  int drawNVfast(INT64 x, INT64 y, INT64 z, INT64 strideX);
  // The dipole colour as emission of both faces, zero emission where none.
  int drawNVfastDipole(INT64 x, INT64 y, INT64 z, INT64 strideX, bool unused);
  // The dipole colour as ambient, diffuse, emission and specular of both faces; where none the
  // face material again with `fallback` as its current colour.
  int drawNVfastDipoleEColor(INT64 x, INT64 y, INT64 z, INT64 strideX, unsigned long fallback, bool unused);
  // The source-image colour / 256 as emission of both faces, zero emission where none.
  int drawNVfastSam(INT64 x, INT64 y, INT64 z, INT64 strideX);
  // A source-image colour with a component above 1.0 as every material colour (0 .. 255
  // scale); otherwise the face material again with `fallback` as its current colour.
  int drawNVfastSamEColor(INT64 x, INT64 y, INT64 z, INT64 strideX, unsigned long fallback);
  // A point with the central-difference gradient of the 12-bit grey: per axis the sum of the
  // five differences (lower minus upper neighbour, halved) on the axis line through the voxel
  // and the four lines beside it; divided by the voxel size along each axis when the normal
  // settings ask it, and normalised when they ask it. `strideX`, `strideY`, `strideZ`: the word
  // offsets of one step along each axis. 0, drawing nothing, for a voxel without a neighbour
  // on both sides of every axis or a normal of length 0 that is to be normalised; else 1.
  int drawNVbest(INT64 x, INT64 y, INT64 z, INT64 strideX, INT64 strideY, INT64 strideZ);

 private:
  // The central difference along the axis of word offset `axisStride` at word `index` +
  // `across`, its samples `span` voxels either side: (lower - upper) / (2 * span).
  double getGradienNormal(INT64 index, INT64 across, INT64 axisStride, INT64 span) const;
};

class CVlmRnd3SMkMk : public CVlmRnd2SBasic {
 public:
  CVlmRnd3SMkMk() = default;
  CVlmRnd3SMkMk(const CVlmRnd3SMkMk&) = default;
  CVlmRnd3SMkMk& operator=(const CVlmRnd3SMkMk&) = default;
  ~CVlmRnd3SMkMk() override = default;

 protected:
  // 1 drawn (also when nothing lies in the window), 0 not drawn with no batch open. The mark
  // filter draws a voxel when (its mark == `mark`) equals `in`; "marked" means mark code != 0.
  int drawSAll();
  // Each point in the colour of its mark (marks 1 to 3, else the basic colour).
  int drawSAllLightMks();
  int drawSMkMk(unsigned short mark, unsigned short in);
  int drawSMksAll(int flag);
  int drawSDipoleMerge();
  int drawSDipoleColorMkMk(unsigned short mark, int in, bool unused);
  int drawSDipoleColorMks(int flag);
  // "No SAM data available" without a source image.
  int drawSSamColorAll();
  int drawSSamColorAllLightMks();
  // "No SAM data available" without a source image. With `emissionSwitch` the points without
  // a colour take the mark-1 colour, whatever the mark drawn.
  int drawSSamColorMkMk(unsigned int mark, bool in);
  int drawSSamColorMksAll(int flag);

  // The colour of a filter mark value: marks 1 to 3 their colours, anything else the marks
  // colour.
  COLORREF filterColour(unsigned int mark) const;

  // One batch of the voxels keep(word, x, y, z) accepts within low .. high, each drawn by
  // point(word, x, y, z); 0 without voxels or coordinates.
  template <class Keep, class Point>
  int batch(INT64 low, INT64 high, Keep&& keep, Point&& point);
  // The dipole or source-image point of `emissionSwitch`, `fallback` standing where the model
  // gives none (switch on).
  void dipolePoint(INT64 x, INT64 y, INT64 z, COLORREF fallback);
  void samPoint(INT64 x, INT64 y, INT64 z, COLORREF fallback);

 private:
  // Point style, face material and (when given) `colour` as current colour, then `batch` over
  // the grey window; point smoothing off afterwards when `smoothOff`.
  template <class Keep, class Point>
  int sweep(const COLORREF* colour, bool smoothOff, Keep&& keep, Point&& point);
};

class CVlmRnd3SSelect : public CVlmRnd3SMkMk {
 public:
  CVlmRnd3SSelect() = default;
  CVlmRnd3SSelect(const CVlmRnd3SSelect&) = default;
  CVlmRnd3SSelect& operator=(const CVlmRnd3SSelect&) = default;
  ~CVlmRnd3SSelect() override = default;

 protected:
  // The voxels outside the selection box. Without a selection "Virtual Endoscope is not
  // initialized \n", `displayMode` 100 and 0; 0 also when the box cannot be read.
  // The box's edges, then the voxels outside in the non-selected material.
  int drawSCubeHide4Edge();
  // Each voxel in the colour of its mark.
  int drawSCubeHide(bool unused);
  // Dipole merge over the grey window held in 1 .. 4094 (see clampMergeWindow), with
  // GL_NORMALIZE and GL_AUTO_NORMAL switched on.
  int drawSCubeHideMergeDpl();
  int drawSCubeHideMergeSam();

  // The window of the dipole cut-away: low at least 1; a low of 4094 or more first brings high
  // to 4093; high above low, else low + 1; high at most 4094.
  static void clampMergeWindow(INT64& low, INT64& high);

 private:
  enum class Hide { Edge, ByMark, Dipole, Sam };
  int hide(Hide how);
};
