// The convex-hull surface layer of the sensor and source 3D control. The hull is taken of the
// sensors projected onto their least-squares sphere (so every sensor becomes a vertex); faces with an
// edge longer than 3 times the median nearest-neighbour spacing (the lid over the helmet
// opening) are dropped; a flat layout is triangulated in its plane instead.
#pragma once

#include "render3d/meg_sensor_source_3d_d3d/SnsCnvxHull4Cntmp.h"
#include "render3d/meg_sensor_source_3d_d3d/StatD3DM03SnsOptimize.h"

class CStatD3DM03SnsXHull : public CStatD3DM03SnsOptimize {
 public:
  // Build the kind's hull surface with the sensors' colours. 1 on success.
  int cnvxHullMegInit(CMEGDataqv*);
  int cnvxHullEegInit(CMEGDataqv*);
  // Rebuild and draw the hull as a triangle list. 1 when drawn.
  int cnvxHullMegDraw(CMEGDataqv*);
  int cnvxHullEegDraw(CMEGDataqv*);
  // Check the hull against the current trial and selection, building it when none exists: 1
  // when a hull is there, the trial has channels and the selection does not end before it
  // starts (a built hull too: it takes the colours of the selection at its next draw). 0 without
  // the surface and colour switches. Nothing is changed.
  int cnvxHullMegSelectUpdate();
  int cnvxHullEegSelectUpdate();

  // 36, 45. The MEG and EEG hull surfaces.
  CSnsCnvxHull4Cntmp m_cnvxHullMeg;
  CSnsCnvxHull4Cntmp m_cnvxHullEeg;

 private:
  int hullInit(CMEGDataqv* dataset, int kind);
  int hullDraw(CMEGDataqv* dataset, int kind);
  int hullSelectUpdate(int kind);
};

// The surface triangles of the points: the hull of the points projected onto their
// least-squares sphere, faces with an edge longer than 3 times the median nearest-neighbour
// spacing dropped; a flat set is triangulated (Delaunay) in its plane. Corner indices into the
// points; normals outward. Returns the triangle count.
int sensorSurfaceTriangles(const std::vector<R3>& points, std::vector<Tri>& tris);
