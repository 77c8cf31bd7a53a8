// The fiducial set renderer and its archive.
#include "render3d/meg_render_3d_gl/MFid3D.h"

#include "afx/Archive.h"
#include "core/geometry/Fiducial.h"

namespace {

// Draws a fiducial set by passing each point that is set to the inherited point renderer, and
// archives its own header followed by the complete point record.
constexpr const char* kTag = "FID3DRENDER";

}  // namespace

int CMFid3D3Rend::drawFiducialPt(CFiducialqv* set, CSphereqv*, CSphereqv*) {
  if (!set) return 0;
  for (CFiduciaryPtqv& pt : set->fidPt)
    if (pt.isSet) drawFiducialPt(&pt);
  return 1;
}

int CMFid3D9File::serialize(CArchive& ar) { return header(ar, kTag) ? serialize20100626(ar) : 0; }

int CMFid3D9File::serialize20100626(CArchive& ar) {
  // The qualified call is needed because this class's serialize hides the inherited one.
  if (!CMFidPt3D9File::serialize(ar)) return 0;
  if (ar.IsStoring()) ar.Flush();
  return 1;
}
