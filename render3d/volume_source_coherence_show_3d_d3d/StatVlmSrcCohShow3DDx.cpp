// The volume-source network drawing control: the pair walk, the eight connection routines, axes,
// fiducials, corner texts and the paint.
#include "render3d/volume_source_coherence_show_3d_d3d/StatVlmSrcCohShow3DDx.h"

#include "afxui/DC.h"
#include "afxui/MessageMap.h"
#include "core/geometry/Fiducial.h"
#include "core/sensors/magnetic/HeadLocalization.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "render3d/d3d_11/M3Dqv.h"
#include "render3d/volume_source_coherence_show_3d_d3d/CoherenceRange.h"
#include "render3d/volume_source_coherence_show_3d_d3d/NetworkMaterials.h"
#include "source/volume_source_coherence_image/FaceVolumSourceCoherenceImage.h"
#include "source/volume_source_coherence_image/NtwkRegion.h"
#include "source/volume_source_coherence_image/VolumSourcCoherencImag.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Draws the voxel pairs of the current time slice whose absolute value reaches a threshold, as
// lines or arrows between their grid positions. A paint sets up the engine when needed, draws the
// links in one of eight styles, then axes, fiducials and corner texts, and shows the frame.
// rendLinks resolves the image, clips the region boxes and calls findVicsLinks only when the kept
// list no longer matches. The links have to come before the texts, because drawnCount, set by
// rendLinks, is printed there.
enum : unsigned { kTopLeft = 0, kTopRight = DT_RIGHT, kBottomLeft = DT_BOTTOM, kBottomRight = DT_RIGHT | DT_BOTTOM };

// The grid of an image and where its voxels lie.
struct Grid {
  int64_t w = 0, h = 0, d = 0;
  double origin[3] = {0, 0, 0};
  double step[3] = {0, 0, 0};
  explicit Grid(const CVolumSourcCoherencImagqv& image) {
    image.getSAMdimension(w, h, d);
    image.getSamOriginal(origin[0], origin[1], origin[2]);
    for (int a = 0; a < 3; ++a) step[a] = image.samStep[a];
  }
  int64_t size() const { return w * h * d; }
  void position(int64_t index, float p[3]) const {
    // Inverse of index = (i * h + j) * d + k, with k running fastest. For h = 4 and d = 5, index
    // 33 gives i = 33 / 20 = 1, j = 6 % 4 = 2 and k = 3. Neither h nor d may be zero.
    const int64_t i = index / (h * d), j = (index / d) % h, k = index % d;
    p[0] = static_cast<float>(double(i) * step[0] + origin[0]);
    p[1] = static_cast<float>(double(j) * step[1] + origin[1]);
    p[2] = static_cast<float>(double(k) * step[2] + origin[2]);
  }
};

bool emptyBox(const CVicsVoxelBox& b) { return b.w0 > b.w1 || b.h0 > b.h1 || b.d0 > b.d1; }

}  // namespace

CVicsVoxelBox CVicsVoxelBox::clipped(int64_t w, int64_t h, int64_t d) const {
  // Bounds are inclusive and clamped one by one, so a box outside the grid crosses over: 12 to 15
  // on a width of 10 becomes 12 to 9, which is empty.
  CVicsVoxelBox b{std::max<int64_t>(w0, 0), std::min(w1, w - 1), std::max<int64_t>(h0, 0),
                  std::min(h1, h - 1),      std::max<int64_t>(d0, 0), std::min(d1, d - 1)};
  if (emptyBox(b)) return CVicsVoxelBox{};
  return b;
}

// Walks sources, then targets, in index order and stops at the limit, so when too many pairs
// qualify the first in grid order are kept, not the strongest. A voxel paired with itself counts
// too. False means a null table or a null row on the way; links may then hold a partial list.
bool findVicsLinks(double* const* rows, int64_t w, int64_t h, int64_t d, double threshold, const CVicsVoxelBox& sources,
                   const CVicsVoxelBox& targets, int64_t limit, std::vector<CVicsLink>& links) {
  links.clear();
  // The limit is tested only after a link is added, so a limit below 1 has to end here or one link
  // would get through.
  if (limit < 1 || !rows || w < 1 || h < 1 || d < 1) return rows != nullptr;
  const CVicsVoxelBox s = sources.clipped(w, h, d), t = targets.clipped(w, h, d);
  if (emptyBox(s) || emptyBox(t)) return true;
  for (int64_t si = s.w0; si <= s.w1; ++si)
    for (int64_t sj = s.h0; sj <= s.h1; ++sj)
      for (int64_t sk = s.d0; sk <= s.d1; ++sk) {
        const int64_t source = (si * h + sj) * d + sk;
        const double* row = rows[source];
        if (!row) return false;
        for (int64_t ti = t.w0; ti <= t.w1; ++ti)
          for (int64_t tj = t.h0; tj <= t.h1; ++tj) {
            // The targets of one (i, j) line of the grid lie side by side in the row.
            const int64_t first = (ti * h + tj) * d;
            for (int64_t tk = t.d0; tk <= t.d1; ++tk) {
              const double v = row[first + tk];
              // The negated comparison also skips NaN, which a plain v < threshold test would let
              // in. With a threshold of 0.5, both 0.5 and -0.6 pass.
              if (!(std::fabs(v) >= threshold)) continue;
              links.push_back({source, first + tk, v});
              if (static_cast<int64_t>(links.size()) >= limit) return true;
            }
          }
      }
  return true;
}

// ---- control --------------------------------------------------------------------------------

CStatVlmSrcCohShow3DDx::CStatVlmSrcCohShow3DDx() {
  initNetworkMaterials(connectMaterial, connectMaterialPositive, connectMaterialNegative, sourceVoxelMaterial,
                       targetVoxelMaterial);
}

CStatVlmSrcCohShow3DDx::~CStatVlmSrcCohShow3DDx() { delete region; }

CFaceVolumSourceCoherenceImageqv* CStatVlmSrcCohShow3DDx::currentImageFace() {
  if (!updateMEGData() || !m_pTrial) return nullptr;
  return m_pTrial->getFaceVolumSourceCoherenceImageqv(0);
}

CVolumSourcCoherencImagqv* CStatVlmSrcCohShow3DDx::currentImage() {
  CFaceVolumSourceCoherenceImageqv* face = currentImageFace();
  return face ? face->getSam3Dqv(-1) : nullptr;
}

int CStatVlmSrcCohShow3DDx::autoFitColor2Sci() {
  CVolumSourcCoherencImagqv* image = currentImage();
  // Without an image the fit is not called, so the range and threshold keep their values.
  return image && fitCoherenceRange(*image, true, rangeMin, rangeMax, threshold) ? 1 : 0;
}

// Weighted links map |v| from threshold..rangeMax onto connectSizeMin..connectSizeMax. With
// threshold 0.5, rangeMax 1 and sizes 1 to 5 the slope is 8, so v = -0.75 gives 8 * 0.25 + 1 = 3.
double CStatVlmSrcCohShow3DDx::connectThickness(double v) {
  if (!connectWeighted) return connectSize;
  const double d = rangeMax - threshold;
  // An empty or reversed range has no usable slope and would divide by zero or flip the sign; the
  // width is then 1, not connectSize.
  if (!(d > 0)) return 1.0;
  connectSizeSlope = (connectSizeMax - connectSizeMin) / d;
  const double size = connectSizeSlope * (std::fabs(v) - threshold) + connectSizeMin;
  // Values above rangeMax would otherwise grow past the largest size. The bounds are sorted
  // because std::clamp needs low <= high, while the two sizes may be set in reverse.
  return std::clamp(size, std::min(connectSizeMin, connectSizeMax), std::max(connectSizeMin, connectSizeMax));
}

bool CStatVlmSrcCohShow3DDx::usesRegion() const {
  return region && (region->seedRegionOn != 0 || region->resultRegionOn != 0);
}

void CStatVlmSrcCohShow3DDx::useMaterial(const CMMaterialqv& material) {
  m_pM3D->setMaterial(&material);
  m_pM3D->materialShadeUpdate(0, 1);
}

// The link list and drawnCount are brought up to date even when there is no engine or nothing is
// switched on to draw. Returns 1 when the search succeeds, even with no links found.
int CStatVlmSrcCohShow3DDx::rendLinks(bool useRegion, bool coloured, bool arrows) {
  drawnCount = 0;
  // A region draw without a region record is handled like a missing image, so the kept links are
  // dropped as well.
  CVolumSourcCoherencImagqv* image = useRegion && !region ? nullptr : currentImage();
  double** rows = image ? image->getTimeSliceData(-1) : nullptr;
  if (!rows) {
    m_lastLinks.clear();
    m_cacheValid = false;
    return 0;
  }
  const Grid g(*image);
  const CVicsVoxelBox whole = CVicsVoxelBox::grid(g.w, g.h, g.d);
  CVicsVoxelBox sources = whole, targets = whole;
  if (useRegion && region->seedRegionOn)
    sources = {region->seedVxlXmin, region->seedVxlXmax, region->seedVxlYmin,
               region->seedVxlYmax, region->seedVxlZmin, region->seedVxlZmax};
  if (useRegion && region->resultRegionOn)
    targets = {region->resultVxlXmin, region->resultVxlXmax, region->resultVxlYmin,
               region->resultVxlYmax, region->resultVxlZmin, region->resultVxlZmax};
  // The boxes come from the region record: held inside this grid before any row is read.
  sources = sources.clipped(g.w, g.h, g.d);
  // Clipping before the key is built also means that moving a bound further outside the grid does
  // not force a new search.
  targets = targets.clipped(g.w, g.h, g.d);

  // The key has to cover whatever findVicsLinks depends on; an input added there but not here
  // would leave old links on screen. Sizes and materials stay out because they are applied while
  // drawing.
  const CacheKey key{image,     rows,      image->getTimeSliceID(), g.w, g.h, g.d, connectMax, image->getValueEdits(),
                     threshold, sources, targets};
  // The image's own edits raise its value-change count in the key; kept links whose values were
  // changed by hand (or another image made where the old one was) are found again too; the
  // check costs one read per kept link.
  const bool kept = m_cacheValid && key == m_cacheKey &&
                    std::all_of(m_lastLinks.begin(), m_lastLinks.end(), [rows](const CVicsLink& l) {
                      return rows[l.source] && rows[l.source][l.target] == l.value;
                    });
  if (!kept) {
    // A slice with a missing row draws nothing.
    if (!findVicsLinks(rows, g.w, g.h, g.d, threshold, sources, targets, connectMax, m_lastLinks)) {
      // A failed search can leave a partial list. Dropping it and the cache makes the next paint
      // search again.
      m_lastLinks.clear();
      m_cacheValid = false;
      return 0;
    }
    m_cacheKey = key;
    m_cacheValid = true;
  }
  drawnCount = static_cast<int64_t>(m_lastLinks.size());
  if (m_pM3D && (showConnect || showSources)) {
    m_basicShape.m_pEngine = m_pM3D;
    m_basicShape.setShapeMatUse(0);
    m_pM3D->materialShadeMake(1);
    if (!coloured) useMaterial(connectMaterial);
    for (const CVicsLink& link : m_lastLinks) {
      float p[3], q[3];
      g.position(link.source, p);
      g.position(link.target, q);
      if (showConnect) {
        // A value of exactly 0, which passes when the threshold is 0, takes the negative material.
        if (coloured) useMaterial(link.value > 0 ? connectMaterialPositive : connectMaterialNegative);
        const auto width = static_cast<float>(connectThickness(link.value));
        if (arrows)
          m_basicShape.bs04ArrowP2R(p[0], p[1], p[2], q[0], q[1], q[2], width);
        else
          m_basicShape._b00drawLinePts(p[0], p[1], p[2], q[0], q[1], q[2], width);
      }
      if (showSources) {
        const auto size = static_cast<float>(sourceSize);
        useMaterial(sourceVoxelMaterial);
        m_basicShape.bs01Cube(p[0], p[1], p[2], size);
        useMaterial(targetVoxelMaterial);
        m_basicShape.bs02Sphere(q[0], q[1], q[2], size);
        // The plain style sets its line material only once before the loop, so it must be restored
        // after the voxel markers; the coloured style sets its own for each link.
        if (showConnect) useMaterial(connectMaterial);
      }
    }
  }
  return 1;
}

int CStatVlmSrcCohShow3DDx::rendAxes() {
  if (!showAxes || !m_pM3D) return 0;
  m_basicShape.m_pEngine = m_pM3D;
  m_basicShape.setShapeMatUse(0);
  m_pM3D->materialShadeMake(1);
  const auto size = static_cast<float>(axisSize);
  struct Axis {
    const CMMaterialqv& material;
    float a[3], b[3];
  };
  // The axes borrow the link materials, so changing one of those recolours its axis too.
  const Axis axes[] = {{connectMaterial, {-60, 0, 0}, {60, 0, 0}},
                       {connectMaterialPositive, {0, -10, 0}, {0, 110, 0}},
                       {connectMaterialNegative, {0, 0, -60}, {0, 0, 60}}};
  for (const Axis& axis : axes) {
    useMaterial(axis.material);
    if (axisDirection)
      m_basicShape.bs04ArrowP2R(axis.a[0], axis.a[1], axis.a[2], axis.b[0], axis.b[1], axis.b[2], size);
    else
      m_basicShape._b00drawLinePts(axis.a[0], axis.a[1], axis.a[2], axis.b[0], axis.b[1], axis.b[2], size);
  }
  return 1;
}

int CStatVlmSrcCohShow3DDx::rendImageFiducials() {
  if (!showFiducials || !m_pM3D || !m_pMEGData) return 0;
  CVolumSourcCoherencImagqv* image = currentImage();
  if (!image) return 0;
  CFiducialqv* set = image->getFiducialSamWk();
  set->setAllFiducialPtShap(3);
  return m_fidRender.rendFiducial(set, m_pM3D);
}

void CStatVlmSrcCohShow3DDx::addText(const CString& text, unsigned format, uint32_t colour) {
  m_lastTexts.push_back({text, format, colour});
  m_pM3D->drawTextx(text, m_rcClient, format, colour);
}

int CStatVlmSrcCohShow3DDx::_drawD3DInfo() {
  // Cleared before the early returns, so the record never holds texts of an earlier frame.
  m_lastTexts.clear();
  if (!showInformation) return 1;
  if (!m_pM3D || !m_pMEGData) return 0;
  CVolumSourcCoherencImagqv* image = currentImage();
  if (!image) return 0;
  CString text;
  float r[3] = {}, t[3] = {};
  m_pM3D->arcBall().getRotateWorld(r[0], r[1], r[2]);
  m_pM3D->arcBall().getTransltWorld(t[0], t[1], t[2]);
  text.Format("Wrt(%.1f,%.1f,%.1f;%.1f,%.1f,%.1f) ", r[0], r[1], r[2], t[0], t[1], t[2]);
  addText(text, kTopLeft, textColor);
  if (showConnect) {
    text.Format("%lld->%lld", static_cast<long long>(drawnCount), static_cast<long long>(connectMax));
    // Equal numbers mean the search ended at the limit and further pairs may be left out: 100->100
    // takes the limit colour, 99->100 the normal one.
    addText(text, kTopRight, drawnCount < connectMax ? textColor : limitTextColor);
  }
  if (m_pMEGData->getDisplaySettings().sensors.showConnect3D) {
    const Grid g(*image);
    text.Format("Sz:%lldx%lldx%lld Rs%0.3f %0.3f %0.3f", static_cast<long long>(g.w), static_cast<long long>(g.h),
                static_cast<long long>(g.d), g.step[0], g.step[1], g.step[2]);
    addText(text, kBottomLeft, textColor);
  }
  if (dewarText) {
    const CHeadLocalizationqv* head = m_pMEGData->getHeadLocationDataset();
    if (!head) return 0;
    double p[3] = {}, a[3] = {};
    head->getSensorLocation(p[0], p[1], p[2]);
    head->getSensorRotation(a[0], a[1], a[2]);
    text.Format("Dewar(%.0f,%.0f,%.0f;%.0f,%.0f,%.0f)", p[0], p[1], p[2], a[0], a[1], a[2]);
    addText(text, kBottomRight, textColor);
  }
  return 1;
}

int CStatVlmSrcCohShow3DDx::paintFrame(CDC*) {
  if (!GetSafeHwnd() || !IsWindowVisible()) return 0;
  if (!m_iInitialized || !m_pM3D) {
    // A failed setup returns before the flag is set, so the next paint tries again.
    if (snsSrc3Dinit(m_pWndOwner ? m_pWndOwner : GetParent() ? GetParent() : this) != 1) return 0;
    m_iInitialized = 1;
  }
  if (!beginDefaultFrame()) return 0;
  const bool region = usesRegion();
  if (!connectColor && !connectDirection) region ? rendVlmSrcCohFibersSRR01BasicLine() : rendVlmSrcCohFibers01BasicLine();
  else if (!connectColor) region ? rendVlmSrcCohFibersSRR01BasicArrow() : rendVlmSrcCohFibers01BasicArrow();
  else if (!connectDirection) region ? rendVlmSrcCohFibersSRR02ColorLine() : rendVlmSrcCohFibers02ColorLine();
  else region ? rendVlmSrcCohFibersSRR02ColorArrow() : rendVlmSrcCohFibers02ColorArrow();
  // Results of the drawing passes are ignored: without an image the axes can still be drawn and
  // the frame is still shown.
  rendAxes();
  rendImageFiducials();
  _drawD3DInfo();
  m_pM3D->rendE();
  m_pM3D->show(-1, nullptr);
  m_pM3D->releaseTargetSCB(0);
  return 1;
}

BEGIN_MESSAGE_MAP(CStatVlmSrcCohShow3DDxqv, CStatVlmSrcCohShow3DDx)
  ON_WM_PAINT()
  ON_COMMAND(32772, &CStatVlmSrcCohShow3DDxqv::OnNoCommand)
END_MESSAGE_MAP()

void CStatVlmSrcCohShow3DDxqv::OnPaint() {
  // Constructed even if paintFrame draws nothing, because it validates the update region;
  // otherwise Windows would keep sending WM_PAINT.
  CPaintDC dc(this);
  paintFrame(&dc);
}
