// The renderer of a head's fiducial set, CFaceFiducialD3D ... CFaceFiducialD3Dqv: the six points
// (nasion, left, right, inion, top, bottom) that are set, each drawn as its kind, and the
// archive header "FID3DRENDERX" followed by the point renderer's "FIDPT33D".
#pragma once

#include "render3d/common_3d_render_d3d/FiducialPtD3D.h"

class CArchive;
class CFiducialqv;
class CM3Dqv;
class CSphereqv;

class CFaceFiducialD3D : public CFiducialPtD3Dqv {};

class CFaceFiducialD3D3Rend : public CFaceFiducialD3D {
 public:
  using CFiducialPtD3D3Rend::drawFiducialPt;

  // A given engine is stored, null uses the stored one; then rendFiducialPt for each point of
  // the set that is set, in the set's order. 1; 0 for a null set or without any engine.
  int rendFiducial(CFiducialqv* set, CM3Dqv* engine);

 private:
  // The same with the engine's own shapes (drawFiducialPt of each point). The spheres are not
  // used.
  int drawFiducialPt(CFiducialqv* set, CM3Dqv* engine, CSphereqv* head, CSphereqv* brain);
  // Stores a given engine; false without a set or without any engine.
  bool takeEngine(const CFiducialqv* set, CM3Dqv* engine);
};

class CFaceFiducialD3D9File : public CFaceFiducialD3D3Rend {
 public:
  // Writes "FID3DRENDERX" 20100626 and the point header, or reads and checks both, stopping at
  // the first that does not match (its message shown once). true on success. A cut header
  // throws CArchiveException.
  bool serialize(CArchive& ar);

 private:
  // The point header; 1 when it succeeded.
  int serialize20100626(CArchive& ar);
};

class CFaceFiducialD3Dqv : public CFaceFiducialD3D9File {};
