// The renderer settings, the fast normals and the point routines.
#include "render3d/mri_render_3d_volume_gl/VlmRnd.h"

#include "afx/MessageBox.h"
#include "anatomy/analysis_data/3Dxyz2li.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "core/geometry/VoxelGridSteps.h"
#include "outside/common_analysis_data/AnalysisRecords.h"
#include "source/dipole/DipoleFace.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"

#include <GL/gl.h>

#include <algorithm>

// Copies a volume's display settings into the renderer and emits single points coloured by grey
// level, dipoles or source image. setVlmRndData has to succeed before points are drawn, because
// the point routines index the coordinate lists it fetches. A point routine settles the position
// and pointColor, then sends the colour, the normal and last the vertex. The scratch position and
// colour are members, so one object handles one point at a time.
CVlmRnd::CVlmRnd() { setVRDefault(); }

int CVlmRnd::setVRDefault() {
  dipoleFace = nullptr;
  sourceImage = nullptr;
  voxels = nullptr;
  voxelSizeX = voxelSizeY = voxelSizeZ = 0;
  nY = nX = nZ = 0;
  // The steps start at 1, not 0, because get3DSelectSamples divides by them.
  stepX = stepY = stepZ = 1;
  return 1;
}

int CVlmRnd::setVlmRndData(CAnaDataqv* volume, CFaceVolumSourceImageqv* source, CDipoleFaceqv* dipoles) {
  if (!volume) return 0;
  anaData = volume;
  C3Dxyz2liqv* lists = volume->get3Dxyz2liqv(true, false);
  // Cleared first, so that a failure below cannot leave pointers into the lists of an earlier
  // volume.
  coordX = coordY = coordZ = nullptr;
  // Lists made for another size of cube would place points past their ends: rebuild them.
  if (lists && (!lists->getPLxyzStatus() || lists->nX != volume->dimX || lists->nY != volume->dimY ||
                lists->nZ != volume->dimZ))
    lists->initPLxyz(volume, volume->getLftPstBtmMm());
  // A failure does not stop the copying: the settings below are still refreshed, and just the
  // return value tells that points cannot be placed.
  const bool placed = lists && lists->getPLxyz(&coordX, &coordY, &coordZ);
  stepX = volume->rendStepX;
  stepY = volume->rendStepY;
  stepZ = volume->rendStepZ;
  sourceImage = source;
  dipoleFace = dipoles;
  pick = volume->pick;
  selection = volume->get3DSelectqv();
  normalSettings = volume->getRawVtxNmls();
  autoFitRawNormal = normalSettings->autoFit;
  std::copy(normalSettings->rawNormal, normalSettings->rawNormal + 3, rawNormal);
  setAMat2GlMat(&volume->material, &material);
  setAMat2GlPoint(&volume->material, &pointStyle);
  volume->get3DGrayLevelRule(grayContrast, grayBrightness);
  volume->getVisibleRange3D(&grayLow, &grayHigh);
  displayMode = static_cast<UINT32>(volume->mkComponents);
  mergeMode = static_cast<UINT32>(volume->mergeModality);
  // Repeated on each refresh because the mode has just been read again from the volume, which may
  // ask for a source that was not passed in.
  if ((mergeMode == 1 && !source) || (mergeMode == 2 && !dipoles)) mergeMode = 0;
  voxels = volume->get3DPtData();
  voxelSizeX = volume->spaceX;
  voxelSizeY = volume->spaceY;
  voxelSizeZ = volume->spaceZ;
  nZ = volume->dimZ;
  nY = volume->dimY;
  nX = volume->dimX;
  unsigned long m1, m2, m3, marks, basic;
  volume->getMkColors(m1, m2, m3, marks, basic);
  basicColor = basic;
  mark1Color = m1;
  mark2Color = m2;
  mark3Color = m3;
  marksColor = marks;
  return placed ? 1 : 0;
}

int CVlmRnd::checkVlmRndMergeModalities(CAnaDataqv* volume, CFaceVolumSourceImageqv* source,
                                        CDipoleFaceqv* dipoles) {
  if (!volume) return 0;
  // The arguments are tested, not the stored sourceImage and dipoleFace, which may differ from
  // them. The volume serves just for the null test.
  if ((mergeMode == 1 && !source) || (mergeMode == 2 && !dipoles)) mergeMode = 0;
  return 1;
}

int CVlmRnd::get3DSelectRect(INT64& xLow, INT64& xHigh, INT64& yLow, INT64& yHigh, INT64& zLow, INT64& zHigh) {
  return voxelgrid::selectedBox(selection, anaData, xLow, xHigh, yLow, yHigh, zLow, zHigh);
}

int CVlmRnd::get3DSelectSamples(INT64& xLow, INT64& xHigh, INT64& yLow, INT64& yHigh, INT64& zLow, INT64& zHigh,
                                INT64& cx, INT64& cy, INT64& cz) {
  if (!get3DSelectRect(xLow, xHigh, yLow, yHigh, zLow, zHigh)) return 0;
  auto count = [](INT64 low, INT64 high, INT64 n, INT64 step) {
    // The high bound may equal the dimension, one past the last index, so it is cut to n - 1. Low
    // 10, high 256, n 256 and step 4 give 245 / 4 + 1 = 62 samples, the last at 254. The test for
    // end < low is needed because integer division rounds towards zero: -1 / 4 + 1 would count one
    // sample in an empty range.
    const INT64 end = std::min(high, n - 1);
    return end < low ? INT64(0) : (end - low) / step + 1;
  };
  cx = count(xLow, xHigh, nX, stepX);
  cy = count(yLow, yHigh, nY, stepY);
  cz = count(zLow, zHigh, nZ, stepZ);
  return cx >= 1 && cy >= 1 && cz >= 1 ? 1 : 0;
}

// Fills the GL record from the analysis record and makes no OpenGL call of its own, so it needs no
// current context.
int CVlmRnd::setAMat2GlMat(CAMaterialqv* analysis, CGLmaterialqv1Face* gl) {
  if (!analysis || !gl) return 0;
  gl->viewWindow = analysis->ownerWindow;
  gl->tissue = analysis->tissue;
  gl->blending = analysis->transparency;
  gl->colorMaterialOn = analysis->colorMaterial;
  gl->shininess = static_cast<float>(analysis->shininess);
  gl->face = static_cast<GLenum>(analysis->faceMode);
  gl->colorMaterialMode = static_cast<GLenum>(analysis->colorMaterialMode);
  gl->currentColor.setRGBA(analysis->currentColor);
  gl->ambient.setRGBA(analysis->ambientColor);
  gl->diffuse.setRGBA(analysis->diffuseColor);
  gl->specular.setRGBA(analysis->specularColor);
  gl->emission.setRGBA(analysis->emissionColor);
  return 1;
}

int CVlmRnd::setAMat2GlPoint(CAMaterialqv* analysis, CGLPointqv* point) {
  if (!analysis || !point) return 0;
  point->smooth = analysis->pointSmooth;
  point->pointSize = static_cast<float>(analysis->pointSize);
  return 1;
}

float CVlmRnd0Data::grayLevel(unsigned short gray) const {
  // Brightness is an offset on the 0 .. 1 scale, added after the contrast. With contrast 0.001 and
  // brightness -0.1, grey 600 gives 0.5, grey 50 is held at 0 and grey 1200 at 1.
  const double l = double(gray) * grayContrast + grayBrightness;
  return static_cast<float>(l < 0 ? 0.0 : l > 1 ? 1.0 : l);
}

bool CVlmRnd0Data::samColour(int found, float* colour) {
  // A colour such as (1, 1, 0) is refused because no component exceeds 1, while (128, 64, 0)
  // becomes (0.5, 0.25, 0). A refused colour is left undivided.
  if (!found || !(colour[0] > 1.0f || colour[1] > 1.0f || colour[2] > 1.0f)) return false;
  for (int i = 0; i < 3; ++i) colour[i] /= 256.0f;
  return true;
}

double CVlmRnd0Data::normalScale() const { return normalSettings ? normalSettings->normalScale : 1.0; }

namespace {

// The fifteen differences of the fast normal: per axis, the axis line through the voxel and the
// four lines beside it, as offsets of the other two axes, in the order they are added.
constexpr voxelgrid::AxisLine kLines[15] = {
    {0, {0, 0, 0}},  {0, {0, -1, 0}}, {0, {0, 1, 0}},  {0, {0, 0, 1}},  {0, {0, 0, -1}},
    {1, {0, 0, 0}},  {1, {-1, 0, 0}}, {1, {1, 0, 0}},  {1, {0, 0, 1}},  {1, {0, 0, -1}},
    {2, {0, 0, 0}},  {2, {0, 1, 0}},  {2, {0, -1, 0}}, {2, {1, 0, 0}},  {2, {-1, 0, 0}},
};

// Sums the differences with grey(x, y, z) from `grey`.
template <class Grey>
void sumDifferences(INT64 x, INT64 y, INT64 z, double s, Grey&& grey, double* out) {
  voxelgrid::sumAxisLines(kLines, x, y, z, [&](const INT64* lo, const INT64* hi) {
    // Lower minus upper makes the normal point towards the darker side: grey 100 below and 900
    // above give -800 * s along that axis. The casts keep the subtraction signed whatever integer
    // type the grey function returns.
    const int diff = int(grey(lo[0], lo[1], lo[2])) - int(grey(hi[0], hi[1], hi[2]));
    return double(diff) * s;
  }, out);
}

}  // namespace

// strideX is the distance in words between neighbouring x planes; for the volume's own layout it
// is nY * nZ, for example 65536 for 256 x 256. Neighbours are read without a border test, so
// voxels on the border belong to fastNmlBorder.
void CVlmRnd0Data::fastNml(INT64 x, INT64 y, INT64 z, INT64 strideX, double* out) const {
  const WORD* w = voxels;
  const INT64 sy = nZ;
  sumDifferences(
      x, y, z, normalScale(), [w, strideX, sy](INT64 i, INT64 j, INT64 k) { return w[i * strideX + j * sy + k] & 0x0FFF; },
      out);
}

void CVlmRnd0Data::fastNmlBorder(INT64 x, INT64 y, INT64 z, INT64 nx, INT64 ny, INT64 nz, double s,
                                 const unsigned short* words, double* out) {
  sumDifferences(
      x, y, z, s,
      [=](INT64 i, INT64 j, INT64 k) {
        // The test comes before the read, so an index outside the grid never reaches the words. At
        // x = 0 an inner neighbour of grey 500 gives 0 - 500, so the normal points out of the
        // grid.
        if (i < 0 || j < 0 || k < 0 || i >= nx || j >= ny || k >= nz) return 0;
        return words[(i * ny + j) * nz + k] & 0x0FFF;
      },
      out);
}

// The indices are voxel indices of the whole volume, not sample numbers, and must lie inside its
// dimensions.
void CVlmRnd0Data::setPointPos(INT64 ix, INT64 iy, INT64 iz) {
  pointPos[0] = coordX[ix];
  pointPos[1] = coordY[iy];
  pointPos[2] = coordZ[iz];
}

bool CVlmRnd0Data::dipoleColourAt() {
  // pointPos must already hold the point being coloured, so setPointPos comes first in the
  // routines that call this.
  return dipoleFace && dipoleFace->getDipolePtColorF(pointPos, pointColor) != 0;
}

bool CVlmRnd0Data::samColourAt() {
  // On false, pointColor may hold a refused colour, so the callers overwrite it.
  return sourceImage && samColour(sourceImage->getSamPtColorF(pointPos, pointColor), pointColor);
}

void CVlmRnd0Data::emitMerged(const double* normal) {
  const float c[4] = {pointColor[0], pointColor[1], pointColor[2], 1.0f};
  // glMaterialfv is one of the calls OpenGL allows between glBegin and glEnd, which lets the
  // colour change from point to point. The property not chosen keeps its earlier value.
  glMaterialfv(GL_FRONT_AND_BACK, emissionSwitch ? GL_EMISSION : GL_AMBIENT, c);
  glNormal3dv(normal);
  // The vertex goes last because it takes the normal and material current at that moment.
  glVertex3dv(pointPos);
}

void CVlmRnd0Data::rawColour(const float* rgb) {
  // glMaterialfv reads four floats, so the three components are copied with an alpha of 1.
  const float c[4] = {rgb[0], rgb[1], rgb[2], 1.0f};
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, c);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, c);
  glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, c);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, c);
  // The current colour is what shows when lighting is off and the material is ignored.
  glColor3fv(c);
}

void CVlmRnd0Data::emitRaw(const double* position) {
  rawColour(pointColor);
  // With autofit the position itself is the normal, pointing away from the origin and not of unit
  // length; otherwise all points share the one fixed rawNormal.
  glNormal3dv(autoFitRawNormal ? position : rawNormal);
  glVertex3dv(position);
}

int CVlmRnd0Data::rndPtNmlDplMerge(const double* normal, INT64 ix, INT64 iy, INT64 iz) {
  setPointPos(ix, iy, iz);
  // The fallback must be copied for each point, since pointColor may still hold the colour of the
  // point before.
  if (!dipoleColourAt()) std::copy(baseColor, baseColor + 3, pointColor);
  emitMerged(normal);
  return 1;
}

int CVlmRnd0Data::rndPtNmlSamMerge(const double* normal, INT64 ix, INT64 iy, INT64 iz) {
  setPointPos(ix, iy, iz);
  if (!samColourAt()) std::copy(baseColor, baseColor + 3, pointColor);
  emitMerged(normal);
  return 1;
}

int CVlmRnd0Data::rndPtVtxDplMerge(INT64 ix, INT64 iy, INT64 iz) {
  setPointPos(ix, iy, iz);
  if (!dipoleColourAt()) std::copy(baseColor, baseColor + 3, pointColor);
  // No gradient is computed here: the position doubles as the normal, so the shading follows the
  // direction from the origin.
  emitMerged(pointPos);
  return 1;
}

int CVlmRnd0Data::rndPtVtxSamMerge(INT64 ix, INT64 iy, INT64 iz) {
  setPointPos(ix, iy, iz);
  if (!samColourAt()) std::copy(baseColor, baseColor + 3, pointColor);
  emitMerged(pointPos);
  return 1;
}

void CVlmRnd0Data::rndRawColorPt(unsigned short gray, INT64 ix, INT64 iy, INT64 iz) {
  // The position stays out of `pointPos` here, as the merged routines' scratch.
  const double p[3] = {coordX[ix], coordY[iy], coordZ[iz]};
  const float l = grayLevel(gray);
  // pointColor is still overwritten here, so its contents do not last from one point to the next.
  pointColor[0] = pointColor[1] = pointColor[2] = l;
  emitRaw(p);
}

void CVlmRnd0Data::rndRawColorPtDplMerge(unsigned short gray, INT64 ix, INT64 iy, INT64 iz) {
  setPointPos(ix, iy, iz);
  // A dipole colour replaces the grey level outright, with no blending. The grey level is worked
  // out just when no dipole colour applies, and baseColor plays no part in the raw routines.
  if (!dipoleColourAt()) pointColor[0] = pointColor[1] = pointColor[2] = grayLevel(gray);
  emitRaw(pointPos);
}

void CVlmRnd0Data::rndRawColorPtSamMerge(unsigned short gray, INT64 ix, INT64 iy, INT64 iz) {
  setPointPos(ix, iy, iz);
  if (!samColourAt()) pointColor[0] = pointColor[1] = pointColor[2] = grayLevel(gray);
  emitRaw(pointPos);
}
