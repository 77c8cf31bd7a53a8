// A fiducial set drawn point by point, and the set renderer's archive header.
#include "render3d/common_3d_render_d3d/FaceFiducialD3D.h"

#include "afx/Archive.h"
#include "core/geometry/Fiducial.h"

// Draws the points of a set that are marked as set, handing them one at a time to the inherited
// point renderer, and puts a header ahead of that renderer's own. Both drawing loops go through
// takeEngine first, so an engine given once serves later calls.
bool CFaceFiducialD3D3Rend::takeEngine(const CFiducialqv* set, CM3Dqv* engine) {
  if (!set) return false;
  if (engine) m_pM3Dqv = engine;
  return m_pM3Dqv != nullptr;
}

int CFaceFiducialD3D3Rend::rendFiducial(CFiducialqv* set, CM3Dqv* engine) {
  if (!takeEngine(set, engine)) return 0;
  for (CFiduciaryPtqv& point : set->fidPt) {
    // The point's own result is dropped: a refused kind neither stops the loop nor changes the 1.
    if (point.isSet) rendFiducialPt(&point);
  }
  return 1;
}

int CFaceFiducialD3D3Rend::drawFiducialPt(CFiducialqv* set, CM3Dqv* engine, CSphereqv* head, CSphereqv* brain) {
  if (!takeEngine(set, engine)) return 0;
  for (CFiduciaryPtqv& point : set->fidPt) {
    if (point.isSet) CFiducialPtD3D3Rend::drawFiducialPt(&point, head, brain);
  }
  return 1;
}

bool CFaceFiducialD3D9File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    writeHeader(ar, "FID3DRENDERX");
    return serialize20100626(ar) == 1;
  }
  if (!readHeader(ar, "FID3DRENDERX")) return false;
  return serialize20100626(ar) == 1;
}

// Qualified, because a plain serialize would be this class's own and recurse without end.
int CFaceFiducialD3D9File::serialize20100626(CArchive& ar) { return CFiducialPtD3D9File::serialize(ar) == 1; }
