// The MSI 3D view's network layers: the renderers' lifetime, the volumetric network's links
// (through the cached link list), axes and fiducials, and the source wave network.
#include "render3d/msi_3d_viewer/StaticMSI3DView08Neuronet.h"

#include "core/geometry/Fiducial.h"
#include "render3d/d3d_11/M3Dqv.h"
#include "render3d/source_coherence_show_3d_d3d/SrcNet3Drender.h"
#include "render3d/volume_source_coherence_show_3d_d3d/VICS3Drender.h"
#include "source/volume_source_coherence_image/FaceVolumSourceCoherenceImage.h"
#include "source/volume_source_coherence_image/NtwkRegion.h"
#include "source/volume_source_coherence_image/VolumSourcCoherencImag.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

// Draws the volumetric and the source wave network in the 3D view and manages the two renderers
// that hold their settings. For the volumetric network, drawNeuronetLinks asks the cached link
// list for the source and target pairs whose value reaches the threshold, then draws them as lines
// or arrows with optional end markers. The list is scanned anew only when its key or a sampled
// hash of the values differs. The synch methods build a renderer on first use and bind it to the
// current data; the drawing helpers only look it up and return 0 without one. The source wave
// network leaves its drawing to its renderer.
CVICS3Drenderqv* CStaticMSI3DView01Basic::getVICS3Drenderqv(int create) {
  if (!m_pVICS3Drender && create) m_pVICS3Drender = new CVICS3Drenderqv;
  return m_pVICS3Drender;
}

// With create 0 this is a plain lookup that may answer null. The object stays owned by the view
// until deleteNetworkRenderers.
CSrcNet3Drenderqv* CStaticMSI3DView01Basic::getSwNet3Drender(int create) {
  if (!m_pSrcNet3Drender && create) m_pSrcNet3Drender = new CSrcNet3Drenderqv;
  return m_pSrcNet3Drender;
}

// The pointers are cleared after deletion, so a second call does nothing and a later request with
// create set builds a new renderer.
void CStaticMSI3DView01Basic::deleteNetworkRenderers() {
  delete m_pVICS3Drender;
  m_pVICS3Drender = nullptr;
  delete m_pSrcNet3Drender;
  m_pSrcNet3Drender = nullptr;
}

// ---- link list ------------------------------------------------------------------------------

namespace neuronet {

namespace {

// The box within 0 .. size - 1 on each axis; false when it is empty there.
bool clip(const VoxelBox& in, const int64_t sizes[3], VoxelBox& out) {
  for (int a = 0; a < 3; ++a) {
    // Bounds are inclusive. On an axis of size 10, -3 to 12 becomes 0 to 9, while 12 to 15 becomes
    // 12 to 9 and counts as empty, as does a box given with its ends swapped.
    out.lo[a] = std::max<int64_t>(in.lo[a], 0);
    out.hi[a] = std::min<int64_t>(in.hi[a], sizes[a] - 1);
    if (out.lo[a] > out.hi[a]) return false;
  }
  return true;
}

// Appends base + j for every |p[j]| >= threshold of the run; false once `cap` links are held.
// Blocks of eight without a hit are passed over with one test, which the compiler vectorises.
bool scanRun(const double* p, int64_t length, int64_t base, double threshold, size_t cap,
             std::vector<int64_t>& links) {
  int64_t j = 0;
  for (; j + 8 <= length; j += 8) {
    int hit = 0;
    // The hits are gathered without leaving the loop early, which is what allows vector code. A
    // NaN value compares false and so never becomes a link.
    for (int k = 0; k < 8; ++k) hit |= std::fabs(p[j + k]) >= threshold ? 1 : 0;
    if (!hit) continue;
    // The second pass picks out the hits in ascending order, so the links come out sorted by
    // position.
    for (int k = 0; k < 8; ++k)
      if (std::fabs(p[j + k]) >= threshold) {
        links.push_back(base + j + k);
        if (links.size() >= cap) return false;
      }
  }
  // The tail holds the fewer than eight values left over: a run of 19 is tested as blocks at 0 and
  // 8, then singly from 16 to 18.
  for (; j < length; ++j)
    if (std::fabs(p[j]) >= threshold) {
      links.push_back(base + j);
      if (links.size() >= cap) return false;
    }
  return true;
}

}  // namespace

VoxelBox wholeGrid(const int64_t sizes[3]) {
  VoxelBox box;
  for (int a = 0; a < 3; ++a) box.hi[a] = sizes[a] - 1;
  return box;
}

// A link is stored as one number, s * n + t, for source voxel s and target voxel t in a grid of n
// voxels. True means the list is usable, even if empty or cut off at the cap; false means rows
// were missing or memory ran out, and the list is then empty.
bool collectLinks(double* const* rows, const int64_t sizes[3], const VoxelBox& sources, const VoxelBox& targets,
                  double threshold, int64_t cap, std::vector<int64_t>& links) {
  links.clear();
  if (!rows) return false;
  VoxelBox src, dst;
  // A box that lies wholly outside the grid is a valid request with no links, not a failure.
  if (!clip(sources, sizes, src) || !clip(targets, sizes, dst)) return true;
  const int64_t ny = sizes[1], nz = sizes[2], n = sizes[0] * ny * nz;
  // A cap of zero or less is raised to one, so the scan can still return a single link.
  const size_t limit = static_cast<size_t>(std::max<int64_t>(cap, 1));
  const VoxelBox all = wholeGrid(sizes);
  // When the targets cover the whole grid, a source's row can be scanned as one run of n values
  // instead of many short ones.
  const bool everyTarget = std::equal(dst.lo, dst.lo + 3, all.lo) && std::equal(dst.hi, dst.hi + 3, all.hi);
  try {
    for (int64_t ix = src.lo[0]; ix <= src.hi[0]; ++ix)
      for (int64_t iy = src.lo[1]; iy <= src.hi[1]; ++iy)
        for (int64_t iz = src.lo[2]; iz <= src.hi[2]; ++iz) {
          // The z index runs fastest. With sizes 4, 5 and 6, voxel (1, 2, 3) has the index (1 * 5
          // + 2) * 6 + 3 = 45.
          const int64_t s = (ix * ny + iy) * nz + iz;
          const double* row = rows[s];
          if (!row) {
            // Links gathered from earlier rows are dropped, so a caller never sees part of a
            // result marked as failed.
            links.clear();
            return false;
          }
          if (everyTarget) {
            // Reaching the cap ends the whole scan successfully. The links kept are the first in
            // voxel order, not the strongest.
            if (!scanRun(row, n, s * n, threshold, limit, links)) return true;
            continue;
          }
          for (int64_t jx = dst.lo[0]; jx <= dst.hi[0]; ++jx)
            for (int64_t jy = dst.lo[1]; jy <= dst.hi[1]; ++jy) {
              // Only voxels along z lie next to each other in a row, so each x and y of the target
              // box starts a run of its own.
              const int64_t t = (jx * ny + jy) * nz + dst.lo[2];
              if (!scanRun(row + t, dst.hi[2] - dst.lo[2] + 1, s * n + t, threshold, limit, links)) return true;
            }
        }
  } catch (const std::bad_alloc&) {
    links.clear();
    // After a failed allocation the list also asks to give back its capacity, which clear alone
    // would keep.
    links.shrink_to_fit();
    return false;
  }
  return true;
}

}  // namespace neuronet

// Image and rows are compared by address, so another buffer forces a new scan even if its values
// are equal. The regions flag keeps a region request apart from a whole grid request with the same
// boxes.
bool CNeuronetLinkList::Key::operator==(const Key& o) const {
  auto sameBox = [](const neuronet::VoxelBox& a, const neuronet::VoxelBox& b) {
    return std::equal(a.lo, a.lo + 3, b.lo) && std::equal(a.hi, a.hi + 3, b.hi);
  };
  return image == o.image && rows == o.rows && slice == o.slice && edits == o.edits && std::equal(sizes, sizes + 3, o.sizes) &&
         sameBox(sources, o.sources) && sameBox(targets, o.targets) && regions == o.regions &&
         // Bitwise, so that a NaN threshold still matches itself.
         std::memcmp(&threshold, &o.threshold, sizeof threshold) == 0 && cap == o.cap;
}

// Reads one value from each row, so a check costs n reads instead of n * n. The column is s *
// 2654435761 modulo n: for n = 7, rows 1, 2 and 3 are read at columns 5, 3 and 1. It notices
// values rewritten in place wherever a sampled one changes. n must be at least 1 because of the
// modulo.
uint64_t CNeuronetLinkList::sample(double* const* rows, int64_t n) {
  uint64_t hash = 1469598103934665603ull;
  for (int64_t s = 0; s < n; ++s) {
    // A missing row adds this fixed pattern, so a row that appears or disappears normally changes
    // the hash too.
    uint64_t bits = 0x9E3779B97F4A7C15ull;
    if (const double* row = rows[s]) {
      const double v = row[static_cast<int64_t>((static_cast<uint64_t>(s) * 2654435761ull) % static_cast<uint64_t>(n))];
      std::memcpy(&bits, &v, sizeof bits);
    }
    hash = (hash ^ bits) * 1099511628211ull;
  }
  return hash;
}

bool CNeuronetLinkList::update(const CVolumSourcCoherencImagqv& image, const neuronet::VoxelBox& sources,
                               const neuronet::VoxelBox& targets, bool regions, double threshold, int64_t cap) {
  double** rows = image.getTimeSliceData(-1);
  const int64_t n = image.getSizeWHD();
  // The old links are discarded, because they refer to rows that can no longer be read.
  if (!rows || n < 1) {
    reset();
    return false;
  }
  Key key;
  key.image = &image;
  key.rows = rows;
  key.slice = image.getTimeSliceID();
  key.edits = image.getValueEdits();
  image.getSAMdimension(key.sizes[0], key.sizes[1], key.sizes[2]);
  key.sources = sources;
  key.targets = targets;
  key.regions = regions;
  key.threshold = threshold;
  key.cap = cap;
  // The sample is taken on every call, since values may be overwritten in place while the key
  // stays equal.
  const uint64_t now = sample(rows, n);
  if (m_valid && key == m_key && now == m_sample) return true;
  ++m_rebuilds;
  // A failed scan leaves m_valid false, so the next call tries again even with the same key and
  // sample.
  m_valid = neuronet::collectLinks(rows, key.sizes, sources, targets, threshold, cap, m_links);
  m_key = key;
  m_sample = now;
  return m_valid;
}

void CNeuronetLinkList::reset() {
  // The key may stay, because update accepts it only together with m_valid.
  m_valid = false;
  m_links.clear();
}

// ---- volumetric network ---------------------------------------------------------------------

int CStaticMSI3DView08Neuronet::synchNeuronetData() {
  if (!updateMEGData()) return 0;
  CVICS3Drenderqv* r = getVICS3Drenderqv(1);
  if (!r) return 0;
  // The bindings are set before the image is looked up, so the renderer knows the current data
  // even when this method returns 0.
  r->dataSetList = m_pArrayMEData;
  r->currentData = m_pMEGData;
  r->currentTrial = m_pTrial;
  r->hostControl = this;
  return neuronetImage() ? 1 : 0;
}

CVolumSourcCoherencImagqv* CStaticMSI3DView08Neuronet::neuronetImage() {
  // Only a lookup: asking for the image never builds a renderer.
  CVICS3Drenderqv* r = getVICS3Drenderqv(0);
  CFaceVolumSourceCoherenceImageqv* face = r ? r->getFaceVolumSourceCoherenceImage() : nullptr;
  return face ? face->getSam3Dqv(-1) : nullptr;
}

// Both choose the form by connect colour (02, else 01) and connect direction (arrows, else
// lines), as the eight rendVlmSrcCohFibers members below name them.
int CStaticMSI3DView08Neuronet::rendNeuronetLink() {
  if (!synchNeuronetData()) return 0;
  const CVICS3Drenderqv& r = *getVICS3Drenderqv(0);
  // Colour 0 draws all links in the connect material, 1 colours them by value, graded or by sign,
  // and 2 by sign only. The region form below uses 2, so it is never graded.
  drawNeuronetLinks(r.connectColor ? 1 : 0, r.connectDirection != 0, false);
  return 1;
}

int CStaticMSI3DView08Neuronet::rendNeuronetLinkSRR() {
  // The bindings are refreshed as for the whole grid; the form itself answers 0 without a region.
  synchNeuronetData();
  if (const CVICS3Drenderqv* r = getVICS3Drenderqv(0))
    drawNeuronetLinks(r->connectColor ? 2 : 0, r->connectDirection != 0, true);
  return 1;
}

// These eight fix the form themselves and ignore connectColor and connectDirection. They do not
// build the renderer, so they draw nothing until a synch has done so.
int CStaticMSI3DView08Neuronet::rendVlmSrcCohFibers01BasicLine() { return drawNeuronetLinks(0, false, false); }
int CStaticMSI3DView08Neuronet::rendVlmSrcCohFibers01BasicArrow() { return drawNeuronetLinks(0, true, false); }
int CStaticMSI3DView08Neuronet::rendVlmSrcCohFibers02ColorLine() { return drawNeuronetLinks(1, false, false); }
int CStaticMSI3DView08Neuronet::rendVlmSrcCohFibers02ColorArrow() { return drawNeuronetLinks(1, true, false); }
int CStaticMSI3DView08Neuronet::rendVlmSrcCohFibersSRR01BasicLine() { return drawNeuronetLinks(0, false, true); }
int CStaticMSI3DView08Neuronet::rendVlmSrcCohFibersSRR01BasicArrow() { return drawNeuronetLinks(0, true, true); }
int CStaticMSI3DView08Neuronet::rendVlmSrcCohFibersSRR02ColorLine() { return drawNeuronetLinks(2, false, true); }
int CStaticMSI3DView08Neuronet::rendVlmSrcCohFibersSRR02ColorArrow() { return drawNeuronetLinks(2, true, true); }

// Null keeps the material already set on the engine and only passes it to the shader. The constant
// buffer is updated when it exists and made otherwise. m_pM3D must not be null.
void CStaticMSI3DView08Neuronet::useMaterial(const CMMaterialqv* material) {
  if (material) m_pM3D->setMaterial(material);
  if (m_pM3D->m_material.m_pConstBuf)
    m_pM3D->materialShadeUpdate(0, 1);
  else
    m_pM3D->materialShadeMake(1);
}

int CStaticMSI3DView08Neuronet::drawNeuronetLinks(int colour, bool arrows, bool regions) {
  if (!updateMEGData()) return 0;
  CVICS3Drenderqv* r = getVICS3Drenderqv(0);
  if (!r) return 0;
  // A drawing that fails below shows no stale count.
  r->drawnCount = 0;
  CVolumSourcCoherencImagqv* image = neuronetImage();
  double** rows = image ? image->getTimeSliceData(-1) : nullptr;
  if (!rows || !m_pM3D) return 0;
  const CNtwkRegionqv* region = r->region;
  // The region form needs a region object, but either side whose switch is off still covers the
  // whole grid.
  if (regions && !region) return 0;

  int64_t sizes[3] = {0, 0, 0};
  image->getSAMdimension(sizes[0], sizes[1], sizes[2]);
  neuronet::VoxelBox sources = neuronet::wholeGrid(sizes), targets = sources;
  if (regions && region->seedRegionOn)
    sources = {{region->seedVxlXmin, region->seedVxlYmin, region->seedVxlZmin},
               {region->seedVxlXmax, region->seedVxlYmax, region->seedVxlZmax}};
  if (regions && region->resultRegionOn)
    targets = {{region->resultVxlXmin, region->resultVxlYmin, region->resultVxlZmin},
               {region->resultVxlXmax, region->resultVxlYmax, region->resultVxlZmax}};
  // Region bounds may reach outside the grid, as the scan clips them. connectMax limits the number
  // of links held and therefore drawn.
  if (!m_neuronetLinks.update(*image, sources, targets, regions, r->threshold, r->connectMax)) return 0;

  m_basicShape.m_pEngine = m_pM3D;
  m_basicShape.setShapeMatUse(0);
  // In plain colour the material is set once before the loop, as no link changes it; the markers
  // do, and put it back.
  if (colour == 0 || regions) useMaterial(&r->connectMaterial);
  const int64_t n = image->getSizeWHD();
  const int64_t ny = sizes[1], nz = sizes[2];
  auto position = [&](int64_t voxel, float out[3]) {
    double x = 0, y = 0, z = 0;
    // Splits the index into x, y and z again: with ny = 5 and nz = 6, voxel 45 gives 45 / 30 = 1,
    // (45 / 6) % 5 = 2 and 45 % 6 = 3.
    image->samVoxel2fidCntPtMm(voxel / (ny * nz), (voxel / nz) % ny, voxel % nz, x, y, z);
    out[0] = float(x);
    out[1] = float(y);
    out[2] = float(z);
  };
  const float sourceSize = float(r->sourceSize);
  for (const int64_t pair : m_neuronetLinks.links()) {
    // Undoes the link number: with n = 120, link 5407 is source 45 and target 7. This n has to
    // match the grid the list was built with.
    const int64_t s = pair / n, t = pair % n;
    // The value keeps its sign, although the threshold was applied to its magnitude; the sign
    // chooses the colour below.
    const double v = rows[s][t];
    float a[3], b[3];
    position(s, a);
    position(t, b);
    if (r->showConnect) {
      if (colour == 1 && r->gradedColor) {
        // The graded colour is put straight into the engine's material, which is why useMaterial
        // gets null and only passes it on.
        r->setV2MaterialProx(m_pM3D, v);
        useMaterial(nullptr);
      } else if (colour != 0) {
        // A value of exactly 0, which a threshold of 0 lets through, takes the negative material.
        useMaterial(v > 0 ? &r->connectMaterialPositive : &r->connectMaterialNegative);
      }
      const float width = float(r->connectWeighted ? r->getConnectSz4CohValue(v) : r->connectSize);
      if (arrows) {
        m_basicShape.bs04ArrowP2R(a[0], a[1], a[2], b[0], b[1], b[2], width);
      } else {
        // The two-point line draws at its own diameter.
        m_basicShape.m_shape2PtLine.fLineDiameter = width;
        m_basicShape._b00drawLinePts(a[0], a[1], a[2], b[0], b[1], b[2], width);
      }
    }
    // Markers do not depend on showConnect, so sources (cubes) and targets (spheres) can be shown
    // without their links.
    if (r->showSources) {
      useMaterial(&r->sourceVoxelMaterial);
      m_basicShape.bs01Cube(a[0], a[1], a[2], sourceSize);
      useMaterial(&r->targetVoxelMaterial);
      m_basicShape.bs02Sphere(b[0], b[1], b[2], sourceSize);
      // Without this the next link in plain colour would be drawn in the target marker's material.
      if (r->showConnect) useMaterial(&r->connectMaterial);
    }
    // Counts each pair gone through, even when both links and markers are switched off.
    ++r->drawnCount;
  }
  return 1;
}

int CStaticMSI3DView08Neuronet::hasSeedResultRegions() {
  const CVICS3Drenderqv* r = getVICS3Drenderqv(0);
  const CNtwkRegionqv* region = r ? r->region : nullptr;
  // Either region alone is enough. Without a renderer the answer is 0, and none is built to find
  // out.
  return region && (region->seedRegionOn || region->resultRegionOn) ? 1 : 0;
}

int CStaticMSI3DView08Neuronet::autoFitColor2Sci() {
  if (!synchNeuronetData()) return 0;
  getVICS3Drenderqv(0)->autoFitColor2Sci();
  return 1;
}

int CStaticMSI3DView08Neuronet::rendNeuronetAxes() {
  if (!synchNeuronetData() || !m_pM3D) return 0;
  CVICS3Drenderqv& r = *getVICS3Drenderqv(0);
  if (!r.showAxes) return 0;
  const float width = float(r.axisSize);
  m_basicShape.m_pEngine = m_pM3D;
  m_basicShape.setShapeMatUse(0);
  struct Axis {
    const CMMaterialqv* material;
    float from[3], to[3];
  };
  // The axes borrow the link materials: x the plain one, y the positive and z the negative, so
  // changing a link colour also changes its axis. The y axis runs from -10 to 110, the other two
  // from -60 to 60.
  const Axis x{&r.connectMaterial, {-60, 0, 0}, {60, 0, 0}};
  const Axis y{&r.connectMaterialPositive, {0, -10, 0}, {0, 110, 0}};
  const Axis z{&r.connectMaterialNegative, {0, 0, -60}, {0, 0, 60}};
  if (r.axisDirection) {
    for (const Axis& axis : {x, y, z}) {
      useMaterial(axis.material);
      m_basicShape.bs04ArrowP2R(axis.from[0], axis.from[1], axis.from[2], axis.to[0], axis.to[1], axis.to[2], width);
    }
  } else {
    m_basicShape.m_shape2PtLine.fLineDiameter = width;
    for (const Axis& axis : {z, x, y}) {
      useMaterial(axis.material);
      m_basicShape._b00drawLinePts(axis.from[0], axis.from[1], axis.from[2], axis.to[0], axis.to[1], axis.to[2],
                                   width);
    }
  }
  return 1;
}

int CStaticMSI3DView08Neuronet::rendNeuronetFiducialPts() {
  if (!synchNeuronetData() || !m_pMEGData) return 0;
  if (!getVICS3Drenderqv(0)->showFiducials) return 0;
  // The image needs no null test here, because synchNeuronetData returns 1 only when there is one.
  CFiducialqv* set = neuronetImage()->getFiducialSamWk();
  set->setAllFiducialPtShap(3);
  return m_fidRender.rendFiducial(set, m_pM3D);
}

// ---- source wave network --------------------------------------------------------------------

int CStaticMSI3DView08NeuronetVw::synchSrcWaveNetData() {
  if (!updateMEGData()) return 0;
  CSrcNet3Drenderqv* r = getSwNet3Drender(1);
  if (!r) return 0;
  r->hostControl = this;
  // The facade is asked for by trial on each call, so m_pSrcCohFace follows a change of the
  // current trial.
  m_pSrcCohFace = r->getSrcCohFace(m_pTrial);
  return m_pSrcCohFace ? 1 : 0;
}

int CStaticMSI3DView08NeuronetVw::rendSrcWaveLink() {
  if (!updateMEGData()) return 0;
  // Drawing does not build the renderer; until synchSrcWaveNetData has done so, this returns 0.
  CSrcNet3Drenderqv* r = getSwNet3Drender(0);
  if (!r) return 0;
  m_pSrcCohFace = r->getSrcCohFace(m_pTrial);
  if (!m_pSrcCohFace || !m_pM3D) return 0;
  return r->rendCCSrcFibers(m_pM3D);
}

int CStaticMSI3DView08NeuronetVw::autoFitColor2Swn() {
  if (!synchSrcWaveNetData()) return 0;
  // The lookup without creation cannot be null here, as the synch above has just built or found
  // the renderer.
  getSwNet3Drender(0)->autoFitColor2WCC();
  return 1;
}
