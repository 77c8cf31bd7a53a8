// One convex-hull sensor surface: the hull's points and triangles and a triangle list of
// 48-byte vertices (position, normal, colour), three per triangle.
#pragma once

#include "afx/Types.h"
#include "outside/common_convex_hull/ConvexHull3D.h"

#include <vector>

class CM3Dqv;
class CMEGDataqv;
class CMVBqv;

class CSnsCnvxHull4Cntmp {
 public:
  CSnsCnvxHull4Cntmp() = default;
  CSnsCnvxHull4Cntmp(const CSnsCnvxHull4Cntmp&) = delete;
  CSnsCnvxHull4Cntmp& operator=(const CSnsCnvxHull4Cntmp&) = delete;
  ~CSnsCnvxHull4Cntmp() { clean(); }

  // Deletes the buffer and both lists, forgets the dataset and the selection. 1.
  int clean();
  // Takes ownership of the points (std::vector<R3>*) and triangles (std::vector<Tri>*) after
  // cleaning, and makes a buffer of three vertices a triangle. 1 only when the buffer exists;
  // 0 for a null argument (cleaning first on `renew`), no triangles, or a buffer that cannot be
  // sized.
  int checkInitTriVtx(void* points, void* triangles, CM3Dqv* engine, bool renew);
  // 1 only when an empty hull is there for this dataset and its selection is the recorded one.
  int check4update(CMEGDataqv* dataset) const;

  CMVBqv* m_pVtxBuf = nullptr;            // owned
  std::vector<R3>* m_pPoints = nullptr;   // owned
  std::vector<Tri>* m_pTris = nullptr;    // owned
  CMEGDataqv* m_pMEGData = nullptr;       // not owned
  INT64 m_llSelStart = -1;
  INT64 m_llSelEnd = -1;
};
