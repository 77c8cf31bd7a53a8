// Drawing of a volume source image as GL points, its colour ramps, the region rule and the
// archive.
#include "render3d/meg_render_3d_gl/Src3DImg.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"
#include "render3d/meg_render_3d_gl/GlMaterialCopy.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace {
// The tag and the version open each record and are compared for equality on loading, so changing
// either one makes records already stored fail to load.
const char* const kTag = "SRC3DIMAGREND";
const char* const kFormatError = "Source 3D image render File format error";
constexpr int kVersion = 20100626;

// How far v has come from the cut towards the range end, 0..1; an empty or unusable range
// counts as reached at once.
double rampFraction(double v, double cut, double end) {
  // The difference keeps its sign, so one formula serves both sides. With a cut of -2 and a range
  // end of -10, v = -4 gives -2 / -8 = 0.25.
  const double d = end - cut;
  // Written as a negated comparison so that a NaN difference takes this branch too, together with
  // zero and infinity.
  if (!(std::fabs(d) > 0) || !std::isfinite(d)) return 1.0;
  return std::clamp((v - cut) / d, 0.0, 1.0);
}

// The ramp position of colour modes 3 and 4: 125 at the cut, n at the range end.
double rampT(double f, double n) { return 125.0 + f * (n - 125.0); }

void set(double rgb[3], double r, double g, double b) {
  rgb[0] = r;
  rgb[1] = g;
  rgb[2] = b;
}

// COLORREF bytes: red lowest.
void colorrefTo(int c, double rgb[3]) { set(rgb, c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
}  // namespace

// ---- colours ----

bool CSrc3DImg3Rend::voxelColour256(const CVolumSourcImagqv& s, double v, double rgb[3]) {
  // Both comparisons are strict: a value equal to a cut is not drawn, and a NaN fails both and is
  // dropped as well.
  const bool above = v > s.cutPos[0];
  const bool below = v < s.cutNeg[0];
  if (!above && !below) return false;
  // The display limit and the range end are separate values. Past the display limit, modes 2 to 4
  // take the end colour whatever the fraction: in mode 2 with cut 2, range end 10 and limit 8, v =
  // 6 gives 128, but v = 9 gives 256 instead of 224.
  const bool beyond = above ? v > s.showHigh[0] : v < s.showLow[0];
  const double f = above ? rampFraction(v, s.cutPos[0], s.compMax[0]) : rampFraction(v, s.cutNeg[0], s.compMin[0]);
  switch (s.colorMode) {
    case 0: colorrefTo(s.colorOne, rgb); return true;
    case 1: colorrefTo(above ? s.colorActive : s.colorSuppressive, rgb); return true;
    case 2:
      if (above)
        set(rgb, beyond ? 256 : f * 256, 0, 0);
      else
        set(rgb, 0, 0, beyond ? 256 : f * 256);
      return true;
    case 3: {
      // Starting at 125 keeps a voxel just past the cut visible. Halfway, t = 125 + 0.5 * 387 =
      // 318.5, so the first channel is full at 256 and the second stands at 62.5.
      const double t = beyond ? 512 : rampT(f, 512);
      const double rise = std::min(t, 256.0), over = t > 256 ? t - 256 : 0;
      if (above)
        set(rgb, rise, over, 0);
      else
        set(rgb, 0, over, rise);
      return true;
    }
    case 4: {
      // Three channels fill one after the other, 256 units each. Halfway, t = 125 + 0.5 * 643 =
      // 446.5 gives a = 256, b = 190.5, c = 0; at 768 all three are full.
      const double t = beyond ? 768 : rampT(f, 768);
      const double a = std::min(t, 256.0), b = std::clamp(t - 256, 0.0, 256.0), c = std::clamp(t - 512, 0.0, 256.0);
      // Red, then yellow, then white above; blue, then cyan, then white below.
      if (above)
        set(rgb, a, b, c);
      else
        set(rgb, c, b, a);
      return true;
    }
    default: return false;
  }
}

// Distance past the cut as a share of the range, times the colour scale. With cut 2, range end 10
// and ratio 1.5, v = 4 gives 2 * 256 / 8 = 64, then 96. A value between the cuts gives 0, as does
// a result that is not finite.
double CSrc3DImg3Rend::intensity255(const CVolumSourcImagqv& s, double v) {
  double distance = 0, range = 0;
  if (v > s.cutPos[0]) {
    distance = v - s.cutPos[0];
    range = std::fabs(s.compMax[0] - s.cutPos[0]);
  } else if (v < s.cutNeg[0]) {
    distance = s.cutNeg[0] - v;
    range = std::fabs(s.compMin[0] - s.cutNeg[0]);
  } else {
    return 0;
  }
  // An empty range is reached at once.
  const double raw = range > 0 && std::isfinite(range) ? distance * 256.0 / range : 255.0;
  const double scaled = raw * s.colorScaleRatio[0];
  return std::isfinite(scaled) ? std::clamp(scaled, 0.0, 255.0) : 0.0;
}

// ---- walking the voxels ----

bool CSrc3DImg3Rend::regionKeeps(int64_t x, int64_t y, int64_t z) const {
  if (m_nRegionMode == 0) return true;
  const bool inside = x >= m_nRegion[0] && x <= m_nRegion[1] && y >= m_nRegion[2] && y <= m_nRegion[3] &&
                      z >= m_nRegion[4] && z <= m_nRegion[5];
  // beginVoxels reduces the mode to 0, 1 or 2, so anything other than 1 here is the outside rule.
  return m_nRegionMode == 1 ? inside : !inside;
}

void CSrc3DImg3Rend::vertexOf(int64_t x, int64_t y, int64_t z) const {
  const CVolumSourcImagqv& s = *m_pSam;
  glVertex3d(double(x) * s.stepX + s.originSphere.centreX, double(y) * s.stepY + s.originSphere.centreY,
             double(z) * s.stepZ + s.originSphere.centreZ);
}

// The data runs with z fastest, then y, then x, and p values per voxel. With dimY 4, dimZ 5 and p
// 3, voxel (1, 2, 3) starts at ((1 * 4 + 2) * 5 + 3) * 3 = 99.
template <class F>
void CSrc3DImg3Rend::forEachVoxel(const double* data, F&& f) const {
  const CVolumSourcImagqv& s = *m_pSam;
  const int64_t p = s.ptsPerVoxel;
  const int shown = s.viewMode + 1;
  for (int64_t x = 0; x < s.dimX; ++x)
    for (int64_t y = 0; y < s.dimY; ++y)
      for (int64_t z = 0; z < s.dimZ; ++z) {
        if (!regionKeeps(x, y, z)) continue;
        const double* at = data + ((x * s.dimY + y) * s.dimZ + z) * p + m_nComponent;
        // Values that the view mode does not show are passed as 0 and not read. The reads stay
        // within the voxel because drawSam3D has fitted the component to the view mode.
        double v[3] = {at[0], shown > 1 ? at[1] : 0.0, shown > 2 ? at[2] : 0.0};
        f(x, y, z, v);
      }
}

// A null return means glBegin was not called, so the caller must leave without endVoxels; after
// any other return endVoxels must follow.
const double* CSrc3DImg3Rend::beginVoxels() {
  if (!m_pSam || !m_pSam->shown || !m_pSam->checkData2show() || !m_pSam->sliceData) return nullptr;
  CVolumSourcImagqv& s = *m_pSam;
  m_nRegionMode = s.hideSelectRegion;
  if (m_nRegionMode != 0 &&
      (!s.select3D || !s.getSelectedRegion(m_nRegion[0], m_nRegion[1], m_nRegion[2], m_nRegion[3], m_nRegion[4],
                                           m_nRegion[5]))) {
    // An image whose box reports no region goes back to "All".
    s.hideSelectRegion = 0;
    m_nRegionMode = 0;
  }
  // An unknown mode draws everything; only the renderer's copy changes here, not the image's
  // setting.
  if (m_nRegionMode != 1 && m_nRegionMode != 2) m_nRegionMode = 0;
  // The point style has to be set before glBegin, as OpenGL refuses size and smoothing changes
  // between glBegin and glEnd.
  m_voxelPoint.initGLPoint();
  m_voxelMaterial.initMaterial();
  glBegin(GL_POINTS);
  return s.sliceData;
}

void CSrc3DImg3Rend::endVoxels() {
  glEnd();
  glDisable(GL_POINT_SMOOTH);
}

// ---- the view modes ----

int CSrc3DImg3Rend::drawSam3Dv1d1() {
  const double* data = beginVoxels();
  if (!data) return 0;
  const CVolumSourcImagqv& s = *m_pSam;
  // One colour serves every voxel in mode 0, so the material is set once here and not in the walk.
  if (s.colorMode == 0) {
    double rgb[3];
    colorrefTo(s.colorOne, rgb);
    m_voxelMaterial.setMtColorAll255(float(rgb[0]), float(rgb[1]), float(rgb[2]));
  }
  forEachVoxel(data, [&](int64_t x, int64_t y, int64_t z, const double* v) {
    double rgb[3];
    if (!voxelColour256(s, v[0], rgb)) return;
    if (s.colorMode == 1) {
      m_voxelMaterial.setMtColorAll255(float(rgb[0]), float(rgb[1]), float(rgb[2]));
    } else if (s.colorMode >= 2) {
      m_voxelMaterial.initMaterial();
      m_voxelMaterial.setMtColorAbmtEmsn255(float(rgb[0]), float(rgb[1]), float(rgb[2]));
    }
    // The vertex takes the material current when it is issued, so it must follow the colour calls.
    vertexOf(x, y, z);
  });
  endVoxels();
  return 1;
}

// The first value must lie beyond a cut, then the intensities of the shown values must add up to
// at least 1. Intensities of 0.6 and 0.5 draw the point, 0.6 alone does not. The sum only decides
// whether to draw; it does not colour the point.
int CSrc3DImg3Rend::drawSam3Dv1d2All() {
  const double* data = beginVoxels();
  if (!data) return 0;
  const CVolumSourcImagqv& s = *m_pSam;
  const int values = s.viewMode + 1;
  forEachVoxel(data, [&](int64_t x, int64_t y, int64_t z, const double* v) {
    if (v[0] >= s.cutNeg[0] && v[0] <= s.cutPos[0]) return;
    double sum = 0;
    for (int c = 0; c < values; ++c) sum += intensity255(s, v[c]);
    if (sum >= 1) vertexOf(x, y, z);
  });
  endVoxels();
  return 1;
}

int CSrc3DImg3Rend::drawSam3Dv1d3All() { return drawSam3Dv1d2All(); }

int CSrc3DImg3Rend::drawSam3Dv1d3main() {
  const double* data = beginVoxels();
  if (!data) return 0;
  const CVolumSourcImagqv& s = *m_pSam;
  forEachVoxel(data, [&](int64_t x, int64_t y, int64_t z, const double* v) {
    if (v[0] >= s.cutNeg[0] && v[0] <= s.cutPos[0]) return;
    // Only a value strictly greater than both others counts, compared with sign: (3, 7, 2) gives
    // 1, while (5, 5, 1) leaves -1.
    int largest = -1;
    for (int c = 0; c < 3; ++c)
      if (v[c] > v[(c + 1) % 3] && v[c] > v[(c + 2) % 3]) largest = c;
    const bool draw = largest < 0 ? m_nRegionMode != 0 : v[largest] > s.cutPos[0] || v[largest] < s.cutNeg[0];
    if (draw) vertexOf(x, y, z);
  });
  endVoxels();
  return 1;
}

// Reads the image without a null test, so it may run only after drawSam3D has accepted one.
int CSrc3DImg3Rend::drawSam3Dv1d3() { return m_pSam->colorMode >= 2 ? drawSam3Dv1d3All() : drawSam3Dv1d3main(); }

int CSrc3DImg3Rend::drawSam3D(CVolumSourcImagqv* image) {
  // Stored before the checks, so a refused image still becomes the one drawSamFiducialPts3D uses,
  // and a null one clears it.
  m_pSam = image;
  if (!image || !image->checkData2show() || !image->sliceData || image->getSizeWHD() <= 0) return 0;
  CVolumSourcImagqv& s = *image;
  const int values = int(std::max<int64_t>(s.ptsPerVoxel, 1));
  // The shown values stay inside the voxel's values: the view mode first, then the component.
  if (s.viewMode > values - 1) s.viewMode = values - 1;
  // Tested after the lowering above: mode 5 on a two-value image has become 1 and is drawn, but on
  // a six-value image it is refused.
  if (s.viewMode < 0 || s.viewMode > 2) return 0;
  int c = std::max(s.showComp[0], 0);
  // The component moves down until the last shown value fits: with 3 values, view mode 1 and
  // component 2, it becomes 1 and values 1 and 2 are shown. The corrected settings are written
  // back into the image.
  if (c + s.viewMode > values - 1) c = values - 1 - s.viewMode;
  s.showComp[0] = c;
  m_nComponent = c;
  switch (s.viewMode) {
    case 0: return drawSam3Dv1d1();
    case 1: return drawSam3Dv1d2All();
    default: return drawSam3Dv1d3();
  }
}

int CSrc3DImg3Rend::drawSamFiducialPts3D() {
  if (!m_pSam) return 0;
  m_fidRend.drawFiducialPt(m_pSam->getFiducialSamWk(), nullptr, nullptr);
  return 1;
}

// ---- archive ----

int CSrc3DImg9File::serializeSrc3DImg(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString(kTag) << kVersion;
    return serialize20100626(ar);
  }
  CString tag;
  ar >> tag;
  if (tag != CString(kTag)) {
    AfxMessageBox(kFormatError);
    return 0;
  }
  int version = 0;
  ar >> version;
  if (version != kVersion) {
    AfxMessageBox(kFormatError);
    return 0;
  }
  return serialize20100626(ar);
}

int CSrc3DImg9File::serialize20100626(CArchive& ar) {
  if (ar.IsStoring()) {
    // The order of the three parts is the record's layout and must match the load below; the first
    // failure skips the rest.
    if (!m_voxelMaterial.Serialize(ar) || !m_voxelPoint.serialize(ar) || !m_fidRend.serialize(ar)) return 0;
    ar.Flush();
    return 1;
  }
  CGLmaterialqv1Face material;
  copyWholeMaterial(material, m_voxelMaterial);
  CGLPointqv point = m_voxelPoint;
  CMFid3Dqv fid = m_fidRend;
  if (!material.Serialize(ar) || !point.serialize(ar)) return 0;
  // The style is checked before the fiducial record is read. The finite test rejects NaN and
  // infinity, the last one zero and negative sizes.
  if ((point.smooth != 0 && point.smooth != 1) || !std::isfinite(point.pointSize) || !(point.pointSize > 0.0f)) {
    AfxMessageBox(kFormatError);
    return 0;
  }
  if (!fid.serialize(ar)) return 0;
  // Nothing before this point touches the renderer's members, so a refusal or an exception while
  // reading leaves them intact.
  copyWholeMaterial(m_voxelMaterial, material);
  m_voxelPoint = point;
  m_fidRend = fid;
  return 1;
}

// Unlike the copy constructor, this leaves the region state, the component and the fiducial
// renderer's current point alone as well.
CSrc3DImgqv& CSrc3DImgqv::operator=(const CSrc3DImgqv& other) {
  if (this == &other) return *this;
  m_voxelPoint.smooth = other.m_voxelPoint.smooth;
  m_voxelPoint.pointSize = other.m_voxelPoint.pointSize;
  copyWholeMaterial(m_voxelMaterial, other.m_voxelMaterial);
  copyWholeMaterial(m_fidRend.material, other.m_fidRend.material);
  m_fidRend.point.smooth = other.m_fidRend.point.smooth;
  m_fidRend.point.pointSize = other.m_fidRend.point.pointSize;
  return *this;
}
