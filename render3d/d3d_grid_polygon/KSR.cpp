// The polygoniser base and the cut-point attribute rules.
#include "render3d/d3d_grid_polygon/KSR.h"

#include "render3d/d3d_grid_polygon/GridPolygonPass.h"

#include <atomic>
#include <cmath>

// With iso 100 and whole values the level is 99.5, so 99 counts as below and 100 as above, and
// each cut falls strictly between two grid points. One fractional value, or a fractional iso,
// keeps the iso unchanged.
double polygonLevel(const RNDATA4AD& grid) {
  const double iso = grid.dIso;
  if (std::floor(iso) != iso || !grid.pData) return iso;
  const int64_t n = grid.nx * grid.ny * grid.nz;
  // One read of every value, split over the polygonising workers; each stops at a fraction.
  std::atomic<bool> fraction{false};
  // A range has at least 2^20 records, so a grid under 2^21 records is read on the calling thread
  // alone.
  gridpass::forRanges(n, int64_t(1) << 20, [&](int64_t from, int64_t to) {
    for (int64_t i = from; i < to; ++i) {
      const float v = grid.pData[i].value;
      if (std::floor(v) != v) {  // also NaN and infinities
        fraction.store(true, std::memory_order_relaxed);
        return;
      }
      // The shared flag is looked at once in 65536 records, which lets the other ranges stop early
      // at little cost.
      if ((i & 0xFFFF) == 0 && fraction.load(std::memory_order_relaxed)) return;
    }
  });
  if (fraction.load()) return iso;
  // With no points no fraction can be found either, so the count is tested before the level is
  // moved.
  return n > 0 ? iso - 0.5 : iso;
}

// The corner pointers start null; the working records get no value here and must be filled for a
// cell before they are read.
CKSR::CKSR()
    : m_pGrid(nullptr),
      m_nNmlColorMode(1),
      m_nEdgePtMode(0),
      m_nTriangleMode(0),
      m_nPolygonMode(0),
      m_bInterpNormal(1),
      m_bInterpColor(1),
      m_pCorner{},
      m_pTetCorner{},
      m_pNml(nullptr) {}

int CKSR::gridXYZ2trianglesx(int64_t, int64_t, int64_t, RNDATA4AD*, M3DSRP*) { return 0; }

int CKSR1InterpolateEdgePtNmlColor::m_bUserSetColor = 0;
double CKSR1InterpolateEdgePtNmlColor::m_dRcolor = 0.5;
double CKSR1InterpolateEdgePtNmlColor::m_dRcolor1 = 0.5;
double CKSR1InterpolateEdgePtNmlColor::m_dRcolor2 = 0.5;

// Binding a rule here lets the edge rules call through the pointer straight after construction.
CKSR1InterpolateEdgePtNmlColor::CKSR1InterpolateEdgePtNmlColor()
    : m_fnCutPtNmlColor(&CKSR1InterpolateEdgePtNmlColor::cmpCutPtNmlColor01) {}

namespace {
// The sum is complete before it is assigned, so out may be one of the inputs. Nothing is
// normalised: two opposite normals at half weight give zero.
void blend(const DirectX::XMFLOAT4& a, const DirectX::XMFLOAT4& b, float wa, float wb, DirectX::XMFLOAT4& out) {
  out = {wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w};
}
}  // namespace

int CKSR1InterpolateEdgePtNmlColor::cmpCutPtNmlColor01(const M3DSRP* a, const M3DSRP* b, double wa, double wb,
                                                       M3DSRP* out) {
  // With a flag off, that field of out keeps what the caller left in it.
  if (m_bInterpNormal) blend(a->normal, b->normal, 0.5f, 0.5f, out->normal);
  if (m_bInterpColor) {
    // The user's factor scales the sum; otherwise each end weighs by its own weight, so that
    // the cubes on either side of an edge give its cut point the same colour.
    if (m_bUserSetColor) {
      // The factor is applied to both ends without a clamp: channels 0.8 and 0.6 give 0.7 at 0.5,
      // but 1.4 at 1.
      const float f = float(m_dRcolor);
      blend(a->color, b->color, f, f, out->color);
    } else {
      blend(a->color, b->color, float(wa), float(wb), out->color);
    }
  }
  // This mean lasts only if the caller keeps it: finishCutPt overwrites it with the iso,
  // InterpolateX does not.
  out->value = float(0.5 * double(a->value + b->value));
  return 1;
}

// Unlike rule 01, the normal follows the weights too, and a user colour has a separate factor for
// each end.
int CKSR1InterpolateEdgePtNmlColor::cmpCutPtNmlColor02(const M3DSRP* a, const M3DSRP* b, double wa, double wb,
                                                       M3DSRP* out) {
  if (m_bInterpNormal) blend(a->normal, b->normal, float(wa), float(wb), out->normal);
  if (m_bInterpColor) {
    if (m_bUserSetColor)
      blend(a->color, b->color, float(m_dRcolor1), float(m_dRcolor2), out->color);
    else
      blend(a->color, b->color, float(wa), float(wb), out->color);
  }
  // Weights 0.75 and 0.25 on values 10 and 30 give 15.
  out->value = float(double(a->value) * wa + double(b->value) * wb);
  return 1;
}

// p and q are record indices, (x * ny + y) * nz + z, used without a range check, and m_pGrid must
// be set; getCutPts4Grid06 tests the grid before it calls.
int CKSR1InterpolateEdgePtNmlColor::cmpCutPtNmlColorID01(M3DSRP& out, int64_t p, int64_t q) {
  const M3DSRP& a = m_pGrid->pData[p];
  const M3DSRP& b = m_pGrid->pData[q];
  if (m_bInterpNormal) blend(a.normal, b.normal, 0.5f, 0.5f, out.normal);
  if (m_bInterpColor) {
    const float f = m_bUserSetColor ? float(m_dRcolor) : 0.5f;
    blend(a.color, b.color, f, f, out.color);
  }
  out.value = float(0.5 * double(a.value + b.value));
  return 1;
}
