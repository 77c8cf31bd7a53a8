// The Direct3D volume renderer's settings, normals, colours and point drawing.
#include "render3d/mri_render_3d_volume_d3d/VlmRndM.h"

#include "afx/MessageBox.h"
#include "anatomy/analysis_data/3Dxyz2li.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "core/geometry/VoxelGridSteps.h"
#include "outside/common_analysis_data/AnalysisRecords.h"
#include "render3d/d3d_11/M3Dqv.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"

#include <cmath>
#include <cstdlib>

namespace {

// The fifteen differences of the gradient normals: per axis, the axis line through the voxel
// and the four lines one voxel beside it, as offsets along the other two axes.
constexpr voxelgrid::AxisLine kLines[15] = {
    {0, {0, 0, 0}},  {0, {0, -1, 0}}, {0, {0, 1, 0}},  {0, {0, 0, -1}}, {0, {0, 0, 1}},
    {1, {0, 0, 0}},  {1, {-1, 0, 0}}, {1, {1, 0, 0}},  {1, {0, 0, -1}}, {1, {0, 0, 1}},
    {2, {0, 0, 0}},  {2, {-1, 0, 0}}, {2, {1, 0, 0}},  {2, {0, -1, 0}}, {2, {0, 1, 0}},
};

// Per axis the sum of diff(lower, upper) over its five lines.
template <class Diff>
void sumLines(INT64 x, INT64 y, INT64 z, Diff&& diff, double* out) {
  voxelgrid::sumAxisLines(kLines, x, y, z, diff, out);
}

// A voxel word carries the grey level in its low twelve bits and a mark in its top four: 0x1234
// splits into grey 0x234 (564) and mark 0x1000.
constexpr WORD kGrey = 0x0FFF;
constexpr WORD kMark = 0xF000;

}  // namespace

// ---- CVlmRndM ---------------------------------------------------------------------------------

CVlmRndM::CVlmRndM() {
  setVRDefault();
  // Starting colours only: setVlmRndData replaces the basic and mark ones with the volume's
  // colours, while the merge and grey materials are refilled as points are drawn.
  basicMaterial.initMaterialDAS(0.5f, 0.5f, 0.5f);
  mark1Material.initMaterialDAS(1, 0, 0);
  mark2Material.initMaterialDAS(0, 0, 1);
  mark3Material.initMaterialDAS(0, 1, 0);
  marksMaterial.initMaterialDAS(1, 1, 0);
  mergeMaterial.initMaterialDAS(0, 0, 0);
  grayMaterial.initMaterialDAS(0, 0, 0);
}

int CVlmRndM::setVRDefault() {
  sourceImage = nullptr;
  return 1;
}

int CVlmRndM::setVlmRndData(CAnaDataqv* volume, CFaceVolumSourceImageqv* source) {
  if (!volume) return 0;
  anaData = volume;
  normalObject = volume->get3Dxyz2liqv(true, false);
  // The old pointers are dropped before anything is fetched. Without a normal object they stay
  // null, and setPointPos then refuses to place a point instead of reading the lists of the volume
  // shown before.
  coordX = coordY = coordZ = nullptr;
  normalField = nullptr;
  // Lists and a field made for another size of cube would place points past their ends and
  // give other voxels' normals: the object is emptied and the lists made again.
  if (normalObject && (normalObject->nX != volume->dimX || normalObject->nY != volume->dimY ||
                       normalObject->nZ != volume->dimZ))
    normalObject->cleanAllData();
  if (normalObject && !normalObject->getPLxyzStatus()) normalObject->initPLxyz(volume, volume->getLftPstBtmMm());
  const bool placed = normalObject && normalObject->getPLxyz(&coordX, &coordY, &coordZ);
  // A field built for this cube is used as it is; otherwise the show builds it.
  if (placed && normalObject->getVlmRndNmlInitStatus() &&
      normalObject->getVlmRndNmlPLxyz(volume, &normalField, nullptr, nullptr, nullptr) != 3 * volume->dimX * volume->dimY * volume->dimZ)
    normalField = nullptr;
  sourceImage = source;
  pick = volume->pick;
  selection = volume->get3DSelectqv();
  normalSettings = volume->getRawVtxNmls();
  setAMat2GlPoint(&volume->material, &point);
  volume->get3DGrayLevelRule(graySlope, grayOffset);
  displayMode = volume->mkComponents;
  mergeMode = volume->mergeModality;
  // The merge drawing methods return 0 for a point when there is no source image, so mode 1 cannot
  // be kept without one.
  if (mergeMode == 1 && !source) mergeMode = 0;
  unsigned long m1 = 0, m2 = 0, m3 = 0, marks = 0, basic = 0;
  volume->getMkColors(m1, m2, m3, marks, basic);
  basicMaterial.initMaterialColorDAS(COLORREF(basic));
  mark1Material.initMaterialColorDAS(COLORREF(m1));
  mark2Material.initMaterialColorDAS(COLORREF(m2));
  mark3Material.initMaterialColorDAS(COLORREF(m3));
  marksMaterial.initMaterialColorDAS(COLORREF(marks));
  // After the colour, whose initialiser resets the power: the material's shininess stays.
  setAMat2GlMat(&volume->material, &basicMaterial);
  // By now the settings have been taken over even if the lists are missing; the result tells only
  // whether points can be placed.
  return placed ? 1 : 0;
}

int CVlmRndM::checkVlmRndMergeModalities(CAnaDataqv* volume, CFaceVolumSourceImageqv* source) {
  if (!volume) return 0;
  if (mergeMode == 1 && !source) mergeMode = 0;
  anaData = volume;
  sourceImage = source;
  return 1;
}

int CVlmRndM::get3DSelectRect(INT64& xFrom, INT64& xTo, INT64& yFrom, INT64& yTo, INT64& zFrom, INT64& zTo) {
  return voxelgrid::selectedBox(selection, anaData, xFrom, xTo, yFrom, yTo, zFrom, zTo);
}

int CVlmRndM::setAMat2GlMat(CAMaterialqv* analysis, CMMaterialqv* material) {
  if (!analysis || !material) return 0;
  material->m_pParentWnd = analysis->ownerWindow;
  material->m_nTissueType = analysis->tissue;
  material->m_nReserved = analysis->transparency;
  material->m_mat.SpecularPower = static_cast<float>(analysis->shininess);
  return 1;
}

int CVlmRndM::setAMat2GlPoint(CAMaterialqv* analysis, CMVPointqv* holder) {
  if (!analysis || !holder) return 0;
  holder->m_nReserved = analysis->pointSmooth;
  holder->m_fPointSize = static_cast<float>(analysis->pointSize);
  return 1;
}

int CVlmRndM::releaseAllResource() {
  if (anaData) anaData->invalidateVlmRndParam(true);
  // These pointers lead into storage the volume has just been told to drop, so they are cleared
  // with it. Points cannot be placed again until setVlmRndData or initNormal4AnaData fetches new
  // lists.
  normalObject = nullptr;
  normalField = nullptr;
  coordX = coordY = coordZ = nullptr;
  return 1;
}

// ---- CVlmRndM01Vertex -------------------------------------------------------------------------

int CVlmRndM01Vertex::setPointPos(INT64 x, INT64 y, INT64 z) {
  // Only the lists are tested here; the indices must already lie inside the cube.
  if (!coordX || !coordY || !coordZ) return 0;
  pointPos[0] = coordX[x];
  pointPos[1] = coordY[y];
  pointPos[2] = coordZ[z];
  return 1;
}

// ---- CVlmRndM02Normal -------------------------------------------------------------------------

double CVlmRndM02Normal::normalScale() const { return normalSettings ? normalSettings->normalScale : 1.0; }

int CVlmRndM02Normal::initNormal4AnaData(CAnaDataqv* volume) {
  if (!volume) return 0;
  anaData = volume;
  // The loop below takes its scale from these settings, so they must be in place first; a record
  // that is already set is kept.
  if (!normalSettings) normalSettings = volume->getRawVtxNmls();
  double* field = volume->initPLxyzAllocateNmlSpaceParam();
  if (!field) return 0;
  const INT64 nx = volume->dimX, ny = volume->dimY, nz = volume->dimZ;
  // Voxels run with z fastest, then y, then x. In a cube of 4 x 5 x 6 the slice is 30, voxel (1,
  // 2, 3) has index 30 + 12 + 3 = 45, and its normal starts at double 135 of the field.
  const INT64 slice = ny * nz;
  normalField = field;
  // Every voxel with both neighbours on each axis inside the cube, N - 2 included.
  for (INT64 x = 1; x + 1 < nx; ++x)
    for (INT64 y = 1; y + 1 < ny; ++y)
      for (INT64 z = 1; z + 1 < nz; ++z) nmlFast(x, y, z, slice, field + 3 * (x * slice + y * nz + z));
  normalObject = volume->get3Dxyz2liqv(false, false);
  if (normalObject) {
    // Set only after the loop has filled the field, because setVlmRndData and the facade take the
    // flag as a sign that the field can be used.
    normalObject->setVlmRndNmlInitStatus(true);
    // Making the field made the coordinate lists again.
    normalObject->getPLxyz(&coordX, &coordY, &coordZ);
  }
  return 1;
}

// Reads one voxel to each side without a bounds test, so x, y and z must lie between 1 and N - 2;
// gradientAt makes that choice for callers that cannot promise it. If the grey is 100 in the whole
// layer below and 80 in the layer above along x, each of the five lines gives 20 and out[0]
// becomes 100 times the scale.
int CVlmRndM02Normal::nmlFast(INT64 x, INT64 y, INT64 z, INT64 slice, double* out) {
  const WORD* w = anaData->get3DPtData();
  const INT64 nz = anaData->dimZ;
  const double s = normalScale();
  sumLines(
      x, y, z,
      [w, slice, nz, s](const INT64* lo, const INT64* hi) {
        // The mark bits are masked off; left in, a marked voxel beside an unmarked one would look
        // like a grey step of 4096 or more.
        const int a = w[lo[0] * slice + lo[1] * nz + lo[2]] & kGrey;
        const int b = w[hi[0] * slice + hi[1] * nz + hi[2]] & kGrey;
        return double(a - b) * s;
      },
      out);
  return 1;
}

// Static and independent of the volume, so the words, sizes and scale all come in as arguments.
int CVlmRndM02Normal::nmlBorder(INT64 i, INT64 j, INT64 k, INT64 ni, INT64 nj, INT64 nk, double s,
                                const unsigned short* words, double* out) {
  auto grey = [=](const INT64* p) {
    // Counting the outside as grey 0 gives voxels on a face a normal that points outward. In a
    // block of uniform grey 100, a voxel at i = 0 away from the other faces gets 0 - 100 on each
    // of its five i lines, so out[0] is -500 * s.
    if (p[0] < 0 || p[1] < 0 || p[2] < 0 || p[0] >= ni || p[1] >= nj || p[2] >= nk) return 0;
    return words[(p[0] * nj + p[1]) * nk + p[2]] & kGrey;
  };
  sumLines(
      i, j, k, [&grey, s](const INT64* lo, const INT64* hi) { return double(grey(lo) - grey(hi)) * s; }, out);
  return 1;
}

void CVlmRndM02Normal::gradientAt(INT64 x, INT64 y, INT64 z, double* out) {
  const INT64 nx = anaData->dimX, ny = anaData->dimY, nz = anaData->dimZ;
  // A cube with fewer than three voxels along an axis has no inner voxel, so all its gradients
  // take the border path.
  if (x >= 1 && y >= 1 && z >= 1 && x + 1 < nx && y + 1 < ny && z + 1 < nz)
    nmlFast(x, y, z, ny * nz, out);
  else
    nmlBorder(x, y, z, nx, ny, nz, normalScale(), anaData->get3DPtData(), out);
}

// The result points to fixedNormal or to the shared workNormal. The next call may overwrite
// workNormal, so a caller must use or copy the vector before asking for another.
double* CVlmRndM02Normal::getNml4Pxyz(INT64 x, INT64 y, INT64 z, INT64 index, double px, double py, double pz) {
  switch (normalMode) {
    case kNmlFixed:
      return fixedNormal;
    case kNmlPosition:
      workNormal[0] = px;
      workNormal[1] = py;
      workNormal[2] = pz;
      return workNormal;
    case kNmlGradient:
      gradientAt(x, y, z, workNormal);
      return workNormal;
    default:
      // Without a field (not built yet) the gradient stands in, so the point is still lit.
      if (!normalField) {
        gradientAt(x, y, z, workNormal);
        return workNormal;
      }
      // The index must be the voxel index by which initNormal4AnaData laid out the field, x *
      // slice + y * NZ + z.
      workNormal[0] = normalField[3 * index];
      workNormal[1] = normalField[3 * index + 1];
      workNormal[2] = normalField[3 * index + 2];
      return workNormal;
  }
}

double* CVlmRndM02Normal::getD3DNmal4Pt(INT64 x, INT64 y, INT64 z, double* given) {
  switch (normalMode) {
    case kNmlFixed:
      return fixedNormal;
    case kNmlPosition:
      return given;
    case kNmlGradient:
      gradientAt(x, y, z, workNormal);
      return workNormal;
    default:
      // No voxel index comes in here to read the field with, so field mode gives null, and
      // emitPoint turns a null normal into a return of 0 with no point drawn.
      return nullptr;
  }
}

// For inner voxels only, since both nmlFast and the neighbour tests below read one voxel to each
// side.
int CVlmRndM02Normal::nml4Pts(INT64 x, INT64 y, INT64 z, INT64 slice, double* out) {
  nmlFast(x, y, z, slice, out);
  const WORD* w = anaData->get3DPtData();
  // The distance in words to the next voxel along x, y and z.
  const INT64 stride[3] = {slice, anaData->dimZ, 1};
  const INT64 centre = x * slice + y * anaData->dimZ + z;
  INT64 low = 0;
  anaData->getVisibleRange3D(&low, nullptr);
  const double term = double(std::llabs(anaData->boundaryValue3D)) * normalScale();
  for (int a = 0; a < 3; ++a) {
    // The term is added once for an axis, even when both neighbours lie below the limit. With a
    // boundary value of -200 and scale 1, such an axis gains 200.
    const bool below = (w[centre - stride[a]] & kGrey) < low || (w[centre + stride[a]] & kGrey) < low;
    if (below) out[a] += term;
  }
  return 1;
}

double CVlmRndM02Normal::getNeighbGradientV4Nml(INT64 a, INT64 b, INT64 low, INT64 high) {
  const WORD* w = anaData->get3DPtData();
  // Rule 0 keeps the grey of voxels with mark 0x1000 from the low limit up, rule 1 also requires
  // it to be at most the high limit, and voxels that fail get the substitute grey. Other rules,
  // and missing settings, use the plain grey. Under rule 1 with limits 100 to 300 and substitute
  // 0, word 0x10C8 counts as 200 and the unmarked 0x00C8 as 0.
  const int rule = normalSettings ? normalSettings->markRule : 2;
  const INT64 substitute = normalSettings ? normalSettings->substituteGrey : 0;
  auto value = [&](INT64 i) -> INT64 {
    const INT64 grey = w[i] & kGrey;
    const bool markOne = (w[i] & kMark) == 0x1000;
    if (rule == 0) return markOne && grey >= low ? grey : substitute;
    if (rule == 1) return markOne && grey >= low && grey <= high ? grey : substitute;
    return grey;
  };
  INT64 va = value(a), vb = value(b);
  // The cap works on the values the mark rule has chosen, not on the raw greys: with limits 100
  // and 300, a chosen 900 becomes 300 before the subtraction.
  if (normalSettings && normalSettings->clampSwitch) {
    if (va > low && va > high) va = high;
    if (vb > low && vb > high) vb = high;
  }
  return double(va - vb) * normalScale();
}

// Needs an inner voxel, like nmlFast, because the neighbour indices are not tested.
int CVlmRndM02Normal::nmlNbGd(INT64 x, INT64 y, INT64 z, INT64 slice, INT64 low, INT64 high, double* out) {
  const INT64 nz = anaData->dimZ;
  sumLines(
      x, y, z,
      [&](const INT64* lo, const INT64* hi) {
        return getNeighbGradientV4Nml(lo[0] * slice + lo[1] * nz + lo[2], hi[0] * slice + hi[1] * nz + hi[2], low,
                                      high);
      },
      out);
  // Turns differences per voxel into differences per unit of length: with sizes 1, 1 and 2 the z
  // component is halved. An axis of size 0 is left undivided.
  if (normalSettings && normalSettings->divideByVoxelSize) {
    const double size[3] = {anaData->spaceX, anaData->spaceY, anaData->spaceZ};
    for (int a = 0; a < 3; ++a)
      if (size[a] != 0) out[a] /= size[a];
  }
  // Comes last, since dividing by the voxel sizes afterwards would change the unit length again.
  if (normalSettings && normalSettings->normalise) {
    const double length = std::sqrt(out[0] * out[0] + out[1] * out[1] + out[2] * out[2]);
    // Dividing by a zero length would give NaN components; the caller gets 0 and a zero vector
    // instead.
    if (length == 0) return 0;
    for (int a = 0; a < 3; ++a) out[a] /= length;
  }
  return 1;
}

// ---- CVlmRndM03Color --------------------------------------------------------------------------

int CVlmRndM03Color::mriColor2Material(unsigned short grey, CMMaterialqv* material) {
  // With slope 0.001 and offset 0, grey 600 gives 0.6, while grey 1500 gives 1.5 and is held at 1.
  double g = double(grey) * graySlope + grayOffset;
  g = g < 0 ? 0 : g > 1 ? 1 : g;
  pointColor[0] = pointColor[1] = pointColor[2] = static_cast<float>(g);
  if (!material) return 0;
  return material->mapFrgba2Material(pointColor[0], pointColor[1], pointColor[2], 1.0f);
}

int CVlmRndM03Color::samColorCounts(int found, float* colour) {
  // Black, and colours with no component above 1.0, are turned down and left unscaled. (255, 128,
  // 0) counts and becomes about (0.996, 0.5, 0).
  if (!found || !(colour[0] > 1.0f || colour[1] > 1.0f || colour[2] > 1.0f)) return 0;
  for (int i = 0; i < 3; ++i) colour[i] *= 0.00390625f;
  return 1;
}

int CVlmRndM03Color::samColor2Material(CMMaterialqv* material) {
  if (!sourceImage) return 0;
  // The colour is looked up at pointPos, so setPointPos must have run for this voxel first. When
  // the colour does not count, pointColor may hold a value that was never scaled, and the caller
  // has to choose another material.
  if (!samColorCounts(sourceImage->getSamPtColorF(pointPos, pointColor), pointColor)) return 0;
  if (material) material->mapFrgba2Material(pointColor[0], pointColor[1], pointColor[2], 1.0f);
  return 1;
}

// ---- CVlmRndM04BasicDraw ----------------------------------------------------------------------

int CVlmRndM04BasicDraw::emitPoint(INT64 x, INT64 y, INT64 z, const CMMaterialqv* material, const double* normal) {
  if (!engine || !setPointPos(x, y, z)) return 0;
  point.m_pM3D = engine;
  // Happens before the normal is tested, so the engine keeps this material even when a null normal
  // ends the call with 0.
  if (material) engine->setMaterial(material);
  if (!normal) return 0;
  return point.point01(float(pointPos[0]), float(pointPos[1]), float(pointPos[2]), float(normal[0]),
                       float(normal[1]), float(normal[2]));
}

int CVlmRndM04BasicDraw::emitPointByMode(INT64 x, INT64 y, INT64 z, INT64 index, const CMMaterialqv* material) {
  // The position has to be set before the normal is chosen, because position mode uses pointPos as
  // the normal. emitPoint sets the same position once more.
  if (!engine || !setPointPos(x, y, z)) return 0;
  const double* normal = getNml4Pxyz(x, y, z, index, pointPos[0], pointPos[1], pointPos[2]);
  return emitPoint(x, y, z, material, normal);
}

int CVlmRndM04BasicDraw::rndPtI(INT64 x, INT64 y, INT64 z, INT64 index, unsigned short grey, CMMaterialqv* material) {
  // The switch overrides the material passed in, which is then not used at all.
  if (useGrayColor) return rndPtMriColor(grey, x, y, z, index);
  return emitPointByMode(x, y, z, index, material);
}

int CVlmRndM04BasicDraw::rndPtMriColor(unsigned short grey, INT64 x, INT64 y, INT64 z, INT64 index) {
  if (!engine) return 0;
  // The one grey material is refilled for each point, so it never holds more than the last point's
  // colour.
  mriColor2Material(grey, &grayMaterial);
  return emitPointByMode(x, y, z, index, &grayMaterial);
}

int CVlmRndM04BasicDraw::rndPtMriColorSamMerge(unsigned short grey, INT64 x, INT64 y, INT64 z, INT64 index) {
  // Placing the point comes first because samColor2Material reads the source image at pointPos.
  if (!engine || !sourceImage || !setPointPos(x, y, z)) return 0;
  if (!samColor2Material(&mergeMaterial)) mriColor2Material(grey, &mergeMaterial);
  return emitPointByMode(x, y, z, index, &mergeMaterial);
}

int CVlmRndM04BasicDraw::rndPtSamMergeI(INT64 x, INT64 y, INT64 z, INT64 index, unsigned short grey,
                                        CMMaterialqv* fallback) {
  if (useGrayColor) return rndPtMriColorSamMerge(grey, x, y, z, index);
  if (!engine || !sourceImage || !setPointPos(x, y, z)) return 0;
  // A source colour that does not count leaves the merge material unchanged, so the fallback is
  // drawn instead; if that is null, the engine's current material stays in use.
  const CMMaterialqv* material = samColor2Material(&mergeMaterial) ? &mergeMaterial : fallback;
  return emitPointByMode(x, y, z, index, material);
}

// Takes the normal from the caller, so neither normalMode nor the field plays a part. A null
// normal, such as getD3DNmal4Pt gives in field mode, draws nothing and returns 0.
int CVlmRndM04BasicDraw::rndPtSamMergeN(INT64 x, INT64 y, INT64 z, double* normal, CMMaterialqv* fallback) {
  if (!engine || !sourceImage || !setPointPos(x, y, z)) return 0;
  const CMMaterialqv* material = samColor2Material(&mergeMaterial) ? &mergeMaterial : fallback;
  return emitPoint(x, y, z, material, normal);
}
