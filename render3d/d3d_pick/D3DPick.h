// Picking in a Direct3D view: the pick ray of a client point through the engine's camera and
// world (CD3DPick00PickRay), its tests against triangles, boxes and meshes
// (CD3DPick01Intersection), and the picks on a vertex buffer (CD3DPick02Operate), in the one
// object layout of CD3DPick ... CD3DPickqv.
//
// A pick ray runs from the eye (origin, w = 1) along a unit direction; its distances t are in
// scene units. Hits nearer than the camera's near plane (which includes every hit behind the
// eye) are not hits: they cannot be seen.
#pragma once

#include "afx/Geometry.h"
#include "afx/HResult.h"
#include "d3d11gl/ComPtr.h"
#include "dxmath/DirectXMath.h"

class CM3Dqv;
class CMVBqv;
class CWnd;

// One recorded hit: the triangle, its barycentric weights and the distance along the ray.
struct D3DPICKHIT {
  int nFace = 0;
  float fU = 0.0f;
  float fV = 0.0f;
  float fDist = 0.0f;
  float fSpare[2] = {0.0f, 0.0f};
};

class CD3DPick {
 public:
  static constexpr int kMaxHits = 16;

  // No engine, status E_NOTIMPL, zero rays, identity matrices, nothing hit.
  CD3DPick();
  CD3DPick(const CD3DPick&) = default;
  CD3DPick& operator=(const CD3DPick&) = default;
  ~CD3DPick() = default;

  // Stores the engine (not owned). 1.
  int setM3Dqv(CM3Dqv* engine);

  CM3Dqv* m_pM3D = nullptr;
  HRESULT m_hr = E_NOTIMPL;
  // The pick ray: unit direction, origin, and the point on the near plane.
  DirectX::XMVECTOR m_vPickRayDir{};
  DirectX::XMVECTOR m_vPickRayOrig{};
  DirectX::XMVECTOR m_vPickRayEnd{};
  DirectX::XMMATRIX m_mtxWorldView;
  DirectX::XMMATRIX m_mtxWorldViewInv;
  // The ray built with the view alone.
  DirectX::XMVECTOR m_vPickRayDirV{};
  DirectX::XMVECTOR m_vPickRayOrigV{};
  DirectX::XMVECTOR m_vPickRayEndV{};
  DirectX::XMMATRIX m_mtxModel;
  DirectX::XMMATRIX m_mtxViewInv;
  DirectX::XMMATRIX m_mtxSpare;
  DirectX::XMMATRIX m_mtxModelInv;
  // 0 keeps only the nearest hit, any other value every hit (at most kMaxHits).
  int m_bAllHits = 0;
  int m_bHit = 0;
  float m_fHitDist = 0.0f;  // of the nearest hit of the last mesh test
  int m_nHits = 0;
  D3DPICKHIT m_hits[kMaxHits];

 protected:
  // Clears the hit flag, the count and the records.
  void clearHits();
  // Takes a hit by the all-hits switch: appended (while there is room), or kept when it is the
  // first or nearer than the kept one. False once the list is full, so that a walk stops.
  bool recordHit(int face, float u, float v, float t);
  // The camera's near plane distance, 0 without an engine.
  float nearPlane() const;
};

class CD3DPick00PickRay : public CD3DPick {
 public:
  // fx = (x / (w/2) - 1) / (w/h), fy = 1 - y / (h/2). 0 when width or height is not positive, else 1.
  int normPixel2Frustum(int width, int height, int x, int y, float& fx, float& fy);
  // Takes the engine's matrices into its camera and inverts the view; fills neither output.
  // 1, or 0 without engine.
  int calcRay(int x, int y, DirectX::XMVECTOR& origin, DirectX::XMVECTOR& direction);
  // The zero vector (after the same refresh as calcRay when there is an engine).
  DirectX::XMVECTOR calcDir(int x, int y);
  // Ray against triangle a, b, c from either side. A hit has t >= 0 and the ray not within
  // 1e-4 (as a cosine) of the triangle's plane; then t, u, v are written (point = a + u (b - a)
  // + v (c - a)) and true returned. Nothing is written on a miss.
  bool calcRayTriangIntersect(const DirectX::XMVECTOR& origin, const DirectX::XMVECTOR& direction,
                              const DirectX::XMVECTOR& a, const DirectX::XMVECTOR& b, const DirectX::XMVECTOR& c,
                              float* t, float* u, float* v);
  // The cursor in the window's client coordinates, then pickRay4MousePoint01WV; 0 while the mouse
  // is not captured.
  int pickRay4MousePoint(CWnd* window);
  // The pick ray through the client point in the space of the engine's world (the arc ball's
  // matrix) and the camera's view. 0 without engine, back buffer, an invertible world-view or a
  // projection with both diagonal scales; else 1.
  int pickRay4MousePoint01WV(CPoint point);
  // The same ray with the view alone, into the view-only ray fields.
  int pickRay4MousePoint02V(CPoint point);
  // The same with the model matrix (identity when null) in place of the world; the model is kept.
  int pickRay4MousePoint03VWP(const DirectX::XMMATRIX* model, CPoint point);

 protected:
  // The client point in view space at depth 1; false without engine, back buffer or usable
  // projection.
  bool viewSpacePoint(CPoint point, float& px, float& py) const;
  // The ray of (px, py) through the inverse of `transform` (stored in `inverse`); false when the
  // transform cannot be inverted.
  bool rayThrough(const DirectX::XMMATRIX& transform, float px, float py, float w, DirectX::XMMATRIX& inverse,
                  DirectX::XMVECTOR& direction, DirectX::XMVECTOR& origin, DirectX::XMVECTOR& end) const;
};

class CD3DPick01Intersection : public CD3DPick00PickRay {
 public:
  // 1 when the pick ray meets the axis-aligned box of the two corners (also from inside).
  int crossBox(const DirectX::XMVECTOR* a, const DirectX::XMVECTOR* b);
  int crossSphere(const DirectX::XMVECTOR*, float) { return 0; }
  int crossPlaneLine() { return 0; }

  // `mesh` is a CMeshT of the engine's device (the procedural meshes of the shapes). The mesh
  // tests read its triangles back from the device, set the hit flag, the nearest distance, the
  // count and the records (one nearest record with all-hits off), and return the hit flag: 1
  // when the ray meets the mesh in front of the near plane, else 0 (also without engine or mesh).

  // The pick ray against the mesh drawn with the engine's world alone; the inverse world-view
  // is recomputed and the camera's far plane distance written to `farPlane` when given.
  int crossMeshWorldTR(void* mesh, float* unused, float* farPlane);
  // The pick ray, carried by the stored inverse model matrix, against the mesh.
  int crossMeshWorldI(void* mesh);
  // The view-only pick ray (pickRay4MousePoint02V) against the mesh placed by `model` (identity
  // when null), whose inverse is stored.
  int crossMeshWorldModel01(void* mesh, const DirectX::XMMATRIX* model);
  // The pick ray of the point built with the model matrix, against the mesh.
  int crossMeshWorldModel02(void* mesh, const DirectX::XMMATRIX* model, CPoint point);

 protected:
  // The ray (origin, unit direction) carried by the inverse model matrix, against the mesh.
  int crossMesh(void* mesh, const DirectX::XMVECTOR& origin, const DirectX::XMVECTOR& direction);
};

class CD3DPick02Operate : public CD3DPick01Intersection {
 public:
  // Every triangle of the buffer's vertex list (vertices 3k, 3k+1, 3k+2 of the used ones, any
  // vertex type) against the pick ray of the cursor, kept by the all-hits switch. 0 without
  // buffer, window, engine, capture or pick ray; else 1 (the count says what was hit).
  int pickAllPoint01(CMVBqv* buffer, CWnd* window);
  // The nearest hit of the buffer's triangles on the pick ray of the point: the hit point
  // origin + t direction and t. A given engine is stored first. 1 on a hit; 0 on a miss (outputs
  // untouched, count 0) or without engine, buffer or pick ray.
  int pickClosePoint02(CM3Dqv* engine, CMVBqv* buffer, CPoint point, float* x, float* y, float* z, float* distance);
  int pickClosePoint03(CM3Dqv* engine, CMVBqv* buffer, CPoint point, DirectX::XMVECTOR* hit, float* distance);

 protected:
  // The nearest hit as for pickClosePoint03; true on a hit.
  bool closestHit(CM3Dqv* engine, CMVBqv* buffer, CPoint point, DirectX::XMVECTOR& hit, float& distance);
};

class CD3DPickqv : public CD3DPick02Operate {};
