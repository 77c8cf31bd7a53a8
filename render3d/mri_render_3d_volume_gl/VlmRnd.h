// CVlmRnd and CVlmRnd0Data: the settings an OpenGL volume renderer copies from a volume before
// each drawing, the scratch colour and position of the current point, the fast gradient
// normal of a voxel and the routines that emit one point (colour, normal, vertex) into an open
// GL_POINTS batch. Every volume drawing procedure is built on them.
#pragma once

#include "afx/Geometry.h"
#include "afx/Types.h"
#include "render3d/gl/GLPoint.h"
#include "render3d/gl/GLmaterialqv.h"
#include "render3d/meg_render_3d_gl/Show3DSelect.h"
#include "render3d/mri_render_3d_volume_gl/Show3Dpick.h"

class C3DPickqv;
class C3DSelectqv;
class C3Dxyz2liqv;
class CAMaterialqv;
class CAnaDataqv;
class CDipoleFaceqv;
class CFaceVolumSourceImageqv;
class CRawVtxNmls;

class CVlmRnd {
 public:
  CVlmRnd();
  CVlmRnd(const CVlmRnd&) = default;
  CVlmRnd& operator=(const CVlmRnd&) = default;
  virtual ~CVlmRnd() = default;

  // The analysis material's window, tissue, switches, shininess, modes and five colours into
  // the GL material; 0 when either is null, else 1.
  int setAMat2GlMat(CAMaterialqv* analysis, CGLmaterialqv1Face* gl);
  // Point smoothing and size into the point style; 0 when either is null, else 1.
  int setAMat2GlPoint(CAMaterialqv* analysis, CGLPointqv* point);
  double* getRawColorNml() { return rawNormal; }
  bool getAutoFitRawColorNml() const { return autoFitRawNormal; }

 protected:
  // Refreshes every setting from the volume. 0 for a null volume, and also when the volume's
  // coordinate lists cannot be made (nothing can be placed then); else 1.
  int setVlmRndData(CAnaDataqv* volume, CFaceVolumSourceImageqv* source, CDipoleFaceqv* dipoles);
  // A merge mode whose colour source is missing falls back to 0. 0 for a null volume, else 1.
  int checkVlmRndMergeModalities(CAnaDataqv* volume, CFaceVolumSourceImageqv* source, CDipoleFaceqv* dipoles);
  // The selection box in voxel indices, each bound in 0 .. its dimension; 0 (with "No
  // selection data !!" when there is no selection) when the volume gives none.
  int get3DSelectRect(INT64& xLow, INT64& xHigh, INT64& yLow, INT64& yHigh, INT64& zLow, INT64& zHigh);
  // The selection box as above and the samples along each axis from its low bound by the step up
  // to its high bound included, never past the last voxel; 0 without a box or a sample on an axis.
  int get3DSelectSamples(INT64& xLow, INT64& xHigh, INT64& yLow, INT64& yHigh, INT64& zLow, INT64& zHigh, INT64& cx,
                         INT64& cy, INT64& cz);
  int setVRDefault();

 public:
  CDipoleFaceqv* dipoleFace = nullptr;
  CFaceVolumSourceImageqv* sourceImage = nullptr;
  CAnaDataqv* anaData = nullptr;
  WORD* voxels = nullptr;  // not owned; word of (x, y, z) at (x * nY + y) * nZ + z
  double voxelSizeX = 0, voxelSizeY = 0, voxelSizeZ = 0;
  INT64 nY = 0, nX = 0, nZ = 0;
  INT64 stepX = 1, stepY = 1, stepZ = 1;
  C3Dxyz2liqv* normalObject = nullptr;
  double* normalField = nullptr;
  double* coordX = nullptr;  // point position of each x, y and z index
  double* coordY = nullptr;
  double* coordZ = nullptr;
  C3DPickqv* pick = nullptr;
  C3DSelectqv* selection = nullptr;
  double rawNormal[3] = {0, 0, 0};
  double grayContrast = 0.5;
  double grayBrightness = 1.0;
  bool autoFitRawNormal = false;
  CGLPointqv pointStyle;
  CGLmaterialqv1Face material;
  CShow3Dpickqv pickMarks;
  CShow3DSelectqv selectBox;
  COLORREF basicColor = 0x000000;
  COLORREF mark1Color = 0x0000FF;
  COLORREF mark2Color = 0xFF0000;
  COLORREF mark3Color = 0x00FF00;
  COLORREF marksColor = 0x00FFFF;
  INT64 grayLow = 0, grayHigh = 0;  // both included
  CRawVtxNmls* normalSettings = nullptr;
  UINT32 emissionSwitch = 0;
  UINT32 mergeMode = 0;  // 0 none, 1 source-image colour, 2 dipole colour
  UINT32 displayMode = 102;
};

class CVlmRnd0Data : public CVlmRnd {
 public:
  CVlmRnd0Data() = default;
  CVlmRnd0Data(const CVlmRnd0Data&) = default;
  CVlmRnd0Data& operator=(const CVlmRnd0Data&) = default;
  ~CVlmRnd0Data() override = default;

  // The displayed level of a grey value: gray * grayContrast + grayBrightness held in 0 .. 1.
  float grayLevel(unsigned short gray) const;
  // Whether a source-image colour counts, and the colour on the 0 .. 1 scale: only a found
  // colour with a component above 1.0 counts, and then every component is divided by 256.
  static bool samColour(int found, float* colour);
  // The colour rgb (opaque) as GL ambient, diffuse, emission and specular of both faces and as
  // the current colour: the look of a raw point.
  static void rawColour(const float* rgb);

 protected:
  // The gradient normal of voxel (x, y, z), the voxel word at x * strideX + y * nZ + z: for each
  // axis the normal scale times the sum of five central differences (lower minus upper
  // neighbour) on the axis line through the voxel and the four lines one voxel beside it. The
  // caller keeps the voxel one voxel inside every border. Not normalised.
  void fastNml(INT64 x, INT64 y, INT64 z, INT64 strideX, double* out) const;
  // The same on a grid of nx x ny x nz words at x * ny * nz + y * nz + z with scale s, every
  // neighbour outside the grid counting as grey 0.
  static void fastNmlBorder(INT64 x, INT64 y, INT64 z, INT64 nx, INT64 ny, INT64 nz, double s,
                            const unsigned short* words, double* out);

  // One point each, into the open GL_POINTS batch; the merged ones take the dipole or source-
  // image colour at the point, else `baseColor`, as GL_AMBIENT (GL_EMISSION with
  // `emissionSwitch`); the raw ones the grey level (or a merged colour) as ambient, diffuse,
  // emission, specular and current colour, with the position or `rawNormal` as normal.
  int rndPtNmlDplMerge(const double* normal, INT64 ix, INT64 iy, INT64 iz);
  int rndPtNmlSamMerge(const double* normal, INT64 ix, INT64 iy, INT64 iz);
  int rndPtVtxDplMerge(INT64 ix, INT64 iy, INT64 iz);
  int rndPtVtxSamMerge(INT64 ix, INT64 iy, INT64 iz);
  void rndRawColorPt(unsigned short gray, INT64 ix, INT64 iy, INT64 iz);
  void rndRawColorPtDplMerge(unsigned short gray, INT64 ix, INT64 iy, INT64 iz);
  void rndRawColorPtSamMerge(unsigned short gray, INT64 ix, INT64 iy, INT64 iz);

  // The dipole or source-image colour at `pointPos` into `pointColor`; false when none counts.
  bool dipoleColourAt();
  bool samColourAt();
  void setPointPos(INT64 ix, INT64 iy, INT64 iz);
  // `pointColor` as the merged material colour, then the normal and the vertex `pointPos`.
  void emitMerged(const double* normal);
  // `pointColor` as the four raw colours and the current colour, then the raw normal and the
  // vertex at `position`.
  void emitRaw(const double* position);
  double normalScale() const;

 public:
  float baseColor[3] = {0, 0, 0};
  float pointColor[3] = {0, 0, 0};
  double pointPos[3] = {0, 0, 0};
};
