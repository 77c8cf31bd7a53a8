// CVlmRndM ... CVlmRndM04BasicDraw: the lower half of the Direct3D volume renderer. CVlmRndM
// holds the settings taken from a volume at every show; the later layers add the point
// position, the gradient normals, the grey and source-image colours and the drawing of one
// point. Every point goes into the point holder's list, which the show draws at its end as
// one point-list vertex buffer (CMVPointqv::flushPoints).
#pragma once

#include "afx/Types.h"
#include "render3d/common_3d_render_d3d/ShowD3DSelect.h"
#include "render3d/d3d_11/MMaterial.h"
#include "render3d/d3d_11/MVB.h"
#include "render3d/mri_render_3d_volume_d3d/ShowM3Dpick.h"

class C3DPickqv;
class C3DSelectqv;
class C3Dxyz2liqv;
class CAMaterialqv;
class CAnaDataqv;
class CFaceVolumSourceImageqv;
class CM3Dqv;
class CRawVtxNmls;

class CVlmRndM {
 public:
  // Normal modes: the fixed normal, the point's own position, the gradient per point; any
  // other value reads the normal field.
  static constexpr int kNmlFixed = 0;
  static constexpr int kNmlPosition = 1;
  static constexpr int kNmlGradient = 2;
  static constexpr int kNmlField = 3;

  CVlmRndM();

  // The volume's 3D material into an engine material: tissue into the tissue type, the
  // blending switch into the int after the specular switch, the shininess into the specular
  // power and the owner window into the parent window. 0 when either is null, else 1.
  int setAMat2GlMat(CAMaterialqv* analysis, CMMaterialqv* material);
  // The point smoothing switch into the point style integer and the point size into the
  // holder. 0 when either is null, else 1.
  int setAMat2GlPoint(CAMaterialqv* analysis, CMVPointqv* point);
  // The volume drops its normal object (coordinate lists and normal field); the pointers to
  // them are forgotten. 1, also without a volume.
  int releaseAllResource();

 protected:
  // No source image. 1.
  int setVRDefault();
  // Takes every setting from the volume: normal object and coordinate lists, records,
  // material and point style, grey scale, modes and the five colour materials. 0 for a null
  // volume or when the coordinate lists cannot be had, else 1.
  int setVlmRndData(CAnaDataqv* volume, CFaceVolumSourceImageqv* source);
  // Merge mode 1 without a source image becomes 0; both pointers are stored. 0 for a null
  // volume, else 1.
  int checkVlmRndMergeModalities(CAnaDataqv* volume, CFaceVolumSourceImageqv* source);
  // The selection box in voxel indices. 0 with "No selection data !!" without a selection
  // record, 0 silently when the volume gives no box; else 1.
  int get3DSelectRect(INT64& xFrom, INT64& xTo, INT64& yFrom, INT64& yTo, INT64& zFrom, INT64& zTo);

 public:
  CM3Dqv* engine = nullptr;  // not owned; set by the owner
  CAnaDataqv* anaData = nullptr;  // not owned
  CFaceVolumSourceImageqv* sourceImage = nullptr;  // not owned, may be null
  C3Dxyz2liqv* normalObject = nullptr;  // owned by the volume
  double* coordX = nullptr;  // point position of each x, y and z index; owned by the normal object
  double* coordY = nullptr;
  double* coordZ = nullptr;
  int normalMode = kNmlField;  // set by the owner
  double* normalField = nullptr;  // three doubles per voxel; owned by the normal object
  double fixedNormal[3] = {0, 0, 0};
  double workNormal[3] = {0, 0, 0};
  CRawVtxNmls* normalSettings = nullptr;  // the volume's own
  double graySlope = 0.5;
  double grayOffset = 1.0;
  CMMaterialqv basicMaterial;
  CMMaterialqv mark1Material;
  CMMaterialqv mark2Material;
  CMMaterialqv mark3Material;
  CMMaterialqv marksMaterial;
  CMMaterialqv mergeMaterial;
  CMMaterialqv grayMaterial;
  CMMaterialqv selectMaterial;
  int useGrayColor = 0;  // set: every point takes its grey colour
  int mergeMode = 0;  // 0 none, 1 source-image colour
  int displayMode = 102;
  float pointColor[3] = {0, 0, 0};
  double pointPos[3] = {0, 0, 0};
  CMVPointqv point;
  CShowM3Dpickqv pickMarks;
  CShowD3DSelectqv selectBox;
  C3DPickqv* pick = nullptr;  // the volume's own
  C3DSelectqv* selection = nullptr;  // the volume's own
};

class CVlmRndM01Vertex : public CVlmRndM {
 public:
  // The point position (x list[x], y list[y], z list[z]) into pointPos. 0 without lists.
  int setPointPos(INT64 x, INT64 y, INT64 z);
};

class CVlmRndM02Normal : public CVlmRndM01Vertex {
 public:
  // Builds the volume's normal field: nmlFast of every voxel with 1 <= x, y, z <= N - 2
  // (the outermost layer, whose neighbours lie outside, stays zero); sets the normal object's
  // initialised flag. 0 for a null volume or when the field cannot be had, else 1.
  int initNormal4AnaData(CAnaDataqv* volume);
  // The gradient normal of an inner voxel: per axis the normal scale times the five
  // differences (lower minus upper neighbour) of the axis line through the voxel and the four
  // lines beside it. It points from bright to dark, i.e. out of a bright object in the same
  // axes as the positions. Not normalised. 1.
  int nmlFast(INT64 x, INT64 y, INT64 z, INT64 slice, double* out);
  // The same differences in a sub-volume of ni x nj x nk words at (i * nj + j) * nk + k with
  // scale s, a neighbour outside the sub-volume counting as grey 0. 1.
  static int nmlBorder(INT64 i, INT64 j, INT64 k, INT64 ni, INT64 nj, INT64 nk, double s, const unsigned short* words,
                       double* out);
  // The normal of a point by the normal mode (the position is the point's own for mode 1).
  // The normal field's entry at `index`; without a field, the gradient normal.
  double* getNml4Pxyz(INT64 x, INT64 y, INT64 z, INT64 index, double px, double py, double pz);
  // Mode 0 the fixed normal, 1 the given normal, 2 the gradient normal; null otherwise. The
  // gradient of a voxel on the cube's faces counts the neighbours outside as grey 0.
  double* getD3DNmal4Pt(INT64 x, INT64 y, INT64 z, double* given);
  // nmlFast plus, per axis, |volume boundary value| * s when a neighbour on that axis lies below the
  // grey window's low limit. 1.
  int nml4Pts(INT64 x, INT64 y, INT64 z, INT64 slice, double* out);
  // The fifteen differences as getNeighbGradientV4Nml, then divided by the voxel sizes and
  // normalised as the normal settings ask. 0 when normalising meets a zero vector, else 1.
  int nmlNbGd(INT64 x, INT64 y, INT64 z, INT64 slice, INT64 low, INT64 high, double* out);
  // (value(a) - value(b)) * s of two voxel indices by the mark rule and clamp switch.
  double getNeighbGradientV4Nml(INT64 a, INT64 b, INT64 low, INT64 high);

 protected:
  double normalScale() const;
  // nmlFast for an inner voxel, else nmlBorder on the whole cube.
  void gradientAt(INT64 x, INT64 y, INT64 z, double* out);
};

class CVlmRndM03Color : public CVlmRndM02Normal {
 public:
  // The grey colour g = grey * slope + offset held in [0, 1] as (g, g, g) into pointColor,
  // and mapped from (g, g, g, 1) into `material`. 1 (0 for a null material, colour still set).
  int mriColor2Material(unsigned short grey, CMMaterialqv* material);
  // The source-image colour at pointPos into pointColor; when it counts (found, a component
  // above 1.0) it is scaled by 1/256 and mapped from (r, g, b, 1) into `material`: 1. 0 when
  // there is no source image or the colour does not count.
  int samColor2Material(CMMaterialqv* material);
  // Whether a source colour on the 0..255 scale counts (found, a component above 1.0); when
  // it does it is scaled by 1/256 in place. 1 or 0.
  static int samColorCounts(int found, float* colour);
};

class CVlmRndM04BasicDraw : public CVlmRndM03Color {
 public:
  // One point at voxel (x, y, z) in `material` (null: the engine's current material), or in
  // its grey colour with the use-grey-colour switch. 0 without engine or lists.
  int rndPtI(INT64 x, INT64 y, INT64 z, INT64 index, unsigned short grey, CMMaterialqv* material);
  // One point in its source colour, else in `fallback` (or, with the use-grey-colour switch,
  // in its grey colour). 0 without engine, lists or source image.
  int rndPtSamMergeI(INT64 x, INT64 y, INT64 z, INT64 index, unsigned short grey, CMMaterialqv* fallback);
  // As rndPtSamMergeI with the given normal and no grey colour.
  int rndPtSamMergeN(INT64 x, INT64 y, INT64 z, double* normal, CMMaterialqv* fallback);

 protected:
  // One point in the grey material with its grey colour.
  int rndPtMriColor(unsigned short grey, INT64 x, INT64 y, INT64 z, INT64 index);
  // One point in the merge material: the source colour, else the grey colour.
  int rndPtMriColorSamMerge(unsigned short grey, INT64 x, INT64 y, INT64 z, INT64 index);

 private:
  // The material becomes the engine's current one (null keeps it), then the point at voxel
  // (x, y, z) goes to the holder with `normal`. 0 without engine, lists or normal.
  int emitPoint(INT64 x, INT64 y, INT64 z, const CMMaterialqv* material, const double* normal);
  // The point with the normal of its mode.
  int emitPointByMode(INT64 x, INT64 y, INT64 z, INT64 index, const CMMaterialqv* material);
};
