// The OpenGL renderer of a head's fiducial set, CMFid3D ... CMFid3Dqv: every point of the set
// that is shown, drawn as the point renderer draws one, and the archive "FID3DRENDER" holding
// the point renderer's "FIDPT3D".
#pragma once

#include "render3d/meg_render_3d_gl/MFidPt3D.h"

class CArchive;
class CFiducialqv;
class CSphereqv;

class CMFid3D : public CMFidPt3Dqv {};

class CMFid3D3Rend : public CMFid3D {
 public:
  using CMFidPt3D3Rend::drawFiducialPt;

  // Draws the points of the set whose show flag is set, in the set's order (nasion, left,
  // right, inion, top, bottom), each at its own position. The spheres are not used. 1; 0 for
  // a null set.
  int drawFiducialPt(CFiducialqv* set, CSphereqv* head, CSphereqv* brain);
};

class CMFid3D9File : public CMFid3D3Rend {
 public:
  // Stores "FID3DRENDER", the version and then the whole point record of this renderer,
  // flushing only when all succeeded; loads and checks the same, stopping at the first part
  // that fails ("Fiducial point 3D File format error" for a wrong tag or version, either
  // record's). 1, or 0 with the renderer as it was; a record cut short throws
  // CArchiveException.
  int serialize(CArchive& ar);

 private:
  int serialize20100626(CArchive& ar);
};

class CMFid3Dqv : public CMFid3D9File {};
