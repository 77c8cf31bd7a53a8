// The pick rays, ray tests and picks of CD3DPick ... CD3DPickqv.
#include "render3d/d3d_pick/D3DPick.h"

#include "afxui/Cursor.h"
#include "afxui/Wnd.h"
#include "dxmath/DirectXCollision.h"
#include "render3d/d3d_11/M3Dqv.h"
#include "render3d/d3d_11/MVB.h"
#include "render3d/d3d_11/MeshT.h"
#include "render3d/d3d_pick/PickTriangles.h"

#include <cmath>
#include <vector>

using namespace DirectX;

namespace {

// The cursor in the window's client coordinates.
CPoint cursorInClient(CWnd* window) {
  // The result of GetCursorPos is not checked, so the zeros keep the point defined if it fails.
  POINT p{0, 0};
  ::GetCursorPos(&p);
  window->ScreenToClient(&p);
  return CPoint(p.x, p.y);
}

// The mouse is held by a window (a pick runs during a drag or click).
bool mouseCaptured() { return CWnd::GetCapture() != nullptr; }

float length3(FXMVECTOR v) { return XMVectorGetX(XMVector3Length(v)); }

}  // namespace

// Identity matrices let a ray pass unchanged through the mesh tests until a model matrix has been
// set.
CD3DPick::CD3DPick()
    : m_mtxWorldView(XMMatrixIdentity()),
      m_mtxWorldViewInv(XMMatrixIdentity()),
      m_mtxModel(XMMatrixIdentity()),
      m_mtxViewInv(XMMatrixIdentity()),
      m_mtxSpare(XMMatrixIdentity()),
      m_mtxModelInv(XMMatrixIdentity()) {}

int CD3DPick::setM3Dqv(CM3Dqv* engine) {
  m_pM3D = engine;
  return 1;
}

// m_fHitDist is left as it is, so it has a meaning only while m_bHit is set.
void CD3DPick::clearHits() {
  m_bHit = 0;
  m_nHits = 0;
  for (D3DPICKHIT& h : m_hits) h = D3DPICKHIT{};
}

// Keeps hits in one of two ways. With m_bAllHits they are stored in the order found until the
// array is full; otherwise slot 0 holds the smallest t, and of equal distances the first stays.
// The result tells the caller whether further hits can still matter.
bool CD3DPick::recordHit(int face, float u, float v, float t) {
  const D3DPICKHIT hit{face, u, v, t, {0.0f, 0.0f}};
  m_bHit = 1;
  if (m_bAllHits) {
    if (m_nHits < kMaxHits) m_hits[m_nHits++] = hit;
    // Becomes false with the hit that fills the last slot, not with the one after it.
    return m_nHits < kMaxHits;
  }
  if (m_nHits == 0 || t < m_hits[0].fDist) {
    m_hits[0] = hit;
    m_nHits = 1;
  }
  return true;
}

// Without an engine the limit is 0, which rejects no hit in front of the origin.
float CD3DPick::nearPlane() const { return m_pM3D ? m_pM3D->camera().nearPlane() : 0.0f; }

int CD3DPick00PickRay::normPixel2Frustum(int width, int height, int x, int y, float& fx, float& fy) {
  if (width <= 0 || height <= 0) return 0;
  // The true width-to-height ratio: a whole-number quotient would be 0 for a window taller than
  // wide and make fx infinite.
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  fx = (static_cast<float>(x) / (width * 0.5f) - 1.0f) / aspect;
  // Pixel rows count downwards and fy upwards: at height 400, row 100 gives 1 - 100 / 200 = 0.5.
  fy = 1.0f - static_cast<float>(y) / (height * 0.5f);
  return 1;
}

int CD3DPick00PickRay::calcRay(int, int, XMVECTOR&, XMVECTOR&) {
  if (!m_pM3D) return 0;
  m_pM3D->getWorldViewProjMtx4Devic();
  m_mtxViewInv = XMMatrixInverse(nullptr, m_pM3D->m_View);
  return 1;
}

XMVECTOR CD3DPick00PickRay::calcDir(int x, int y) {
  XMVECTOR unusedOrigin, unusedDirection;
  calcRay(x, y, unusedOrigin, unusedDirection);
  return XMVectorZero();
}

// The outputs may be null and are written on a hit alone. For a = (0,0,0), b = (1,0,0), c =
// (0,1,0) and a ray from (0.25,0.25,-2) along +z, det is -1 and is flipped to 1; then uu = 0.25,
// vv = 0.25 and tt = 2, so the hit lies at t = 2.
bool CD3DPick00PickRay::calcRayTriangIntersect(const XMVECTOR& origin, const XMVECTOR& direction, const XMVECTOR& a,
                                               const XMVECTOR& b, const XMVECTOR& c, float* t, float* u, float* v) {
  // Möller-Trumbore from either side. The parallel test compares the determinant (|d| times
  // twice the area times the cosine of ray and normal) with the triangle's own size, so that
  // small triangles are hit as well as large ones.
  const XMVECTOR e1 = XMVectorSubtract(b, a);
  const XMVECTOR e2 = XMVectorSubtract(c, a);
  const XMVECTOR p = XMVector3Cross(direction, e2);
  float det = XMVectorGetX(XMVector3Dot(e1, p));
  XMVECTOR s = XMVectorSubtract(origin, a);
  // The numerators of u, v and t are all linear in s, so negating s together with det lets one set
  // of range tests serve both faces.
  if (det < 0.0f) {
    s = XMVectorNegate(s);
    det = -det;
  }
  const float size = length3(XMVector3Cross(e1, e2)) * length3(direction);
  // The negated comparisons also reject NaN. A size of 0 means a degenerate triangle or a zero
  // direction; otherwise det / size is the cosine between ray and normal, so rays within about
  // 0.006 degrees of the triangle's plane are dropped.
  if (!(size > 0.0f) || !(det >= 1e-4f * size)) return false;
  const float uu = XMVectorGetX(XMVector3Dot(s, p));
  // Comparing with det instead of 1 puts off the division until a hit is certain.
  if (uu < 0.0f || uu > det) return false;
  const XMVECTOR q = XMVector3Cross(s, e1);
  const float vv = XMVectorGetX(XMVector3Dot(direction, q));
  if (vv < 0.0f || uu + vv > det) return false;
  const float tt = XMVectorGetX(XMVector3Dot(e2, q));
  if (tt < 0.0f) return false;  // behind the origin: a ray has no such points
  if (t) *t = tt / det;
  if (u) *u = uu / det;
  if (v) *v = vv / det;
  return true;
}

int CD3DPick00PickRay::pickRay4MousePoint(CWnd* window) {
  // Without a captured mouse the previous ray stays in place.
  if (!window || !mouseCaptured()) return 0;
  return pickRay4MousePoint01WV(cursorInClient(window));
}

// Undoes the projection for the view-space point at depth 1. With a surface 800 wide, x = 600 is
// 0.5 in normalized coordinates, and _11 = 2 makes px 0.25. The off-centre terms of the projection
// are not used, so it has to be symmetric.
bool CD3DPick00PickRay::viewSpacePoint(CPoint point, float& px, float& py) const {
  if (!m_pM3D) return false;
  const D3D11_TEXTURE2D_DESC* surface = m_pM3D->getBackBuffSurfDesc();
  if (!surface || surface->Width == 0 || surface->Height == 0) return false;
  const XMFLOAT4X4& proj = m_pM3D->camera().projMatrix();
  if (proj._11 == 0.0f || proj._22 == 0.0f) return false;
  px = (2.0f * point.x / static_cast<float>(surface->Width) - 1.0f) / proj._11;
  py = -(2.0f * point.y / static_cast<float>(surface->Height) - 1.0f) / proj._22;
  return true;
}

// Builds a ray in the space that transform maps from. The inverse's first three rows carry the
// view axes and its fourth the eye position. The outputs are written only after the determinant
// has passed, so a singular matrix leaves the caller's old ray whole. m_pM3D must be set; the
// callers ensure this through viewSpacePoint.
bool CD3DPick00PickRay::rayThrough(const XMMATRIX& transform, float px, float py, float w, XMMATRIX& inverse,
                                   XMVECTOR& direction, XMVECTOR& origin, XMVECTOR& end) const {
  XMVECTOR det;
  const XMMATRIX m = XMMatrixInverse(&det, transform);
  const float d = XMVectorGetX(det);
  if (!(d != 0.0f) || !std::isfinite(d)) return false;
  inverse = m;
  XMVECTOR dir = XMVectorAdd(XMVectorAdd(XMVectorScale(m.r[0], px), XMVectorScale(m.r[1], py)), m.r[2]);
  dir = XMVectorSetW(dir, w);
  const float len = length3(dir);
  // Unit length makes t a true distance that can be compared with the near plane: (0.75, 0, 1) has
  // length 1.25 and becomes (0.6, 0, 0.8). The scaling also reaches w. A zero vector stays zero,
  // and calcRayTriangIntersect then finds no hit.
  direction = len > 0.0f ? XMVectorScale(dir, 1.0f / len) : XMVectorZero();
  origin = XMVectorSetW(m.r[3], 1.0f);
  // The near distance is measured along the ray, not as view depth, so for an oblique ray this
  // point lies in front of the near plane.
  end = XMVectorSetW(XMVectorAdd(origin, XMVectorScale(direction, m_pM3D->camera().nearPlane())), 1.0f);
  return true;
}

int CD3DPick00PickRay::pickRay4MousePoint01WV(CPoint point) {
  float px, py;
  if (!viewSpacePoint(point, px, py)) return 0;
  const XMMATRIX world = XMLoadFloat4x4(m_pM3D->arcBall().getWorldMtxRT());
  const XMMATRIX view = XMLoadFloat4x4(&m_pM3D->camera().viewMatrix());
  const XMMATRIX wv = XMMatrixMultiply(world, view);
  if (!rayThrough(wv, px, py, 0.0f, m_mtxWorldViewInv, m_vPickRayDir, m_vPickRayOrig, m_vPickRayEnd)) return 0;
  // Stored after success, so that m_mtxWorldView and its inverse stay a matching pair.
  m_mtxWorldView = wv;
  return 1;
}

// Inverts the view alone, so the ray is in world space, before any model matrix. It goes into the
// V members that crossMeshWorldModel01 reads, and the other ray is kept.
int CD3DPick00PickRay::pickRay4MousePoint02V(CPoint point) {
  float px, py;
  if (!viewSpacePoint(point, px, py)) return 0;
  const XMMATRIX view = XMLoadFloat4x4(&m_pM3D->camera().viewMatrix());
  return rayThrough(view, px, py, 1.0f, m_mtxViewInv, m_vPickRayDirV, m_vPickRayOrigV, m_vPickRayEndV) ? 1 : 0;
}

// Takes model in place of the arcball's world matrix and overwrites the same ray members as
// pickRay4MousePoint01WV; a null model counts as identity.
int CD3DPick00PickRay::pickRay4MousePoint03VWP(const XMMATRIX* model, CPoint point) {
  float px, py;
  if (!viewSpacePoint(point, px, py)) return 0;
  const XMMATRIX m = model ? *model : XMMatrixIdentity();
  const XMMATRIX view = XMLoadFloat4x4(&m_pM3D->camera().viewMatrix());
  const XMMATRIX wv = XMMatrixMultiply(m, view);
  if (!rayThrough(wv, px, py, 0.0f, m_mtxWorldViewInv, m_vPickRayDir, m_vPickRayOrig, m_vPickRayEnd)) return 0;
  m_mtxWorldView = wv;
  m_mtxModel = m;
  return 1;
}

int CD3DPick01Intersection::crossBox(const XMVECTOR* a, const XMVECTOR* b) {
  if (!a || !b) return 0;
  BoundingBox box;
  // The corners may come in either order, since the box is built from their minima and maxima.
  BoundingBox::CreateFromPoints(box, *a, *b);
  float dist = 0.0f;
  return box.Intersects(m_vPickRayOrig, m_vPickRayDir, dist) ? 1 : 0;
}

int CD3DPick01Intersection::crossMesh(void* mesh, const XMVECTOR& origin, const XMVECTOR& direction) {
  clearHits();
  std::vector<XMVECTOR> corners;
  if (!mesh || !d3dpick::meshTriangles(m_pM3D, static_cast<const CMeshT*>(mesh), corners)) return 0;
  // An affine map keeps the ray parameter, so t stays a distance along the pick ray.
  const XMVECTOR o = XMVector3TransformCoord(origin, m_mtxModelInv);
  // The direction is not normalized again. Under a model scale of 2, a triangle 10 away is 5 away
  // in mesh space, but the direction has length 0.5, so t is still 10.
  const XMVECTOR d = XMVector3TransformNormal(direction, m_mtxModelInv);
  const float nearest = nearPlane();
  for (size_t i = 0; i + 3 <= corners.size(); i += 3) {
    float t, u, v;
    if (!calcRayTriangIntersect(o, d, corners[i], corners[i + 1], corners[i + 2], &t, &u, &v) || t < nearest)
      continue;
    // This must precede recordHit, which sets m_bHit; afterwards the first hit would be compared
    // with an old m_fHitDist. The loop also runs on when the hit array is full, because a later
    // triangle may be nearer.
    if (!m_bHit || t < m_fHitDist) m_fHitDist = t;
    recordHit(static_cast<int>(i / 3), u, v, t);
  }
  return m_bHit;
}

int CD3DPick01Intersection::crossMeshWorldTR(void* mesh, float*, float* farPlane) {
  if (!mesh) return 0;
  clearHits();
  m_mtxWorldViewInv = XMMatrixInverse(nullptr, m_mtxWorldView);
  if (!m_pM3D) return 0;
  if (farPlane) *farPlane = m_pM3D->camera().farPlane();
  // The pick ray is already in the space the engine's world draws the mesh in.
  const XMMATRIX keep = m_mtxModelInv;
  // crossMesh reads the model inverse from the member, so it is swapped for the call and put back
  // afterwards.
  m_mtxModelInv = XMMatrixIdentity();
  const int hit = crossMesh(mesh, m_vPickRayOrig, m_vPickRayDir);
  m_mtxModelInv = keep;
  return hit;
}

int CD3DPick01Intersection::crossMeshWorldI(void* mesh) {
  if (!m_pM3D) return 0;
  // The ray passes through whatever m_mtxModelInv the last call left: a model given to
  // crossMeshWorldModel01 still applies here.
  return crossMesh(mesh, m_vPickRayOrig, m_vPickRayDir);
}

int CD3DPick01Intersection::crossMeshWorldModel01(void* mesh, const XMMATRIX* model) {
  if (!m_pM3D) return 0;
  m_mtxModel = model ? *model : XMMatrixIdentity();
  m_mtxModelInv = XMMatrixInverse(nullptr, m_mtxModel);
  // Uses the world-space ray, so pickRay4MousePoint02V has to run first.
  return crossMesh(mesh, m_vPickRayOrigV, m_vPickRayDirV);
}

int CD3DPick01Intersection::crossMeshWorldModel02(void* mesh, const XMMATRIX* model, CPoint point) {
  // Cleared before the early return, so a failed pick does not show the hits of the last one.
  clearHits();
  if (!mesh || !pickRay4MousePoint03VWP(model, point)) return 0;
  // The ray is built in the mesh's own space.
  m_mtxModelInv = XMMatrixIdentity();
  return crossMesh(mesh, m_vPickRayOrig, m_vPickRayDir);
}

// A result of 1 means that the pick was carried out, not that something was hit; callers must look
// at m_bHit. m_fHitDist is not updated here.
int CD3DPick02Operate::pickAllPoint01(CMVBqv* buffer, CWnd* window) {
  d3dpick::VertexList list;
  if (!window || !m_pM3D || !mouseCaptured() || !d3dpick::vertexList(buffer, list)) return 0;
  if (!pickRay4MousePoint01WV(cursorInClient(window)) || !mouseCaptured()) return 0;
  clearHits();
  const float nearest = nearPlane();
  for (int64_t i = 0; i < list.triangles; ++i) {
    float t, u, v;
    if (!calcRayTriangIntersect(m_vPickRayOrig, m_vPickRayDir, list.corner(i, 0), list.corner(i, 1),
                                list.corner(i, 2), &t, &u, &v) ||
        t < nearest)
      continue;
    if (!recordHit(static_cast<int>(i), u, v, t)) break;
  }
  return 1;
}

// Finds the nearest triangle for a point given by the caller, with no need for a captured mouse. A
// non-null engine replaces m_pM3D and stays set even when the pick fails; null keeps the present
// one. hit and distance are written on success only.
bool CD3DPick02Operate::closestHit(CM3Dqv* engine, CMVBqv* buffer, CPoint point, XMVECTOR& hit, float& distance) {
  if (engine) m_pM3D = engine;
  d3dpick::VertexList list;
  // Every vertex type is picked: with type 0 only, every pick on the MSI viewer's type-1 surfaces would miss.
  if (!m_pM3D || !d3dpick::vertexList(buffer, list) || !pickRay4MousePoint01WV(point)) return false;
  m_nHits = 0;
  const float nearest = nearPlane();
  bool found = false;
  float best = 0.0f;
  for (int64_t i = 0; i < list.triangles; ++i) {
    float t = 0.0f;
    if (!TriangleTests::Intersects(m_vPickRayOrig, m_vPickRayDir, list.corner(i, 0), list.corner(i, 1),
                                   list.corner(i, 2), t) ||
        t < nearest)
      continue;
    if (!found || t < best) {
      best = t;
      found = true;
      // Counts how often the nearest hit improved, not the triangles hit: distances 5, 3, 4 give
      // 2. m_hits and m_bHit are not touched.
      ++m_nHits;
    }
  }
  if (!found) return false;
  // The point is in the space before the arcball's world matrix, like the buffer's own vertices.
  hit = XMVectorSetW(XMVectorAdd(m_vPickRayOrig, XMVectorScale(m_vPickRayDir, best)), 1.0f);
  distance = best;
  return true;
}

int CD3DPick02Operate::pickClosePoint02(CM3Dqv* engine, CMVBqv* buffer, CPoint point, float* x, float* y, float* z,
                                        float* distance) {
  XMVECTOR hit;
  float t;
  // A miss leaves the caller's values unchanged, and null outputs are skipped.
  if (!closestHit(engine, buffer, point, hit, t)) return 0;
  if (x) *x = XMVectorGetX(hit);
  if (y) *y = XMVectorGetY(hit);
  if (z) *z = XMVectorGetZ(hit);
  if (distance) *distance = t;
  return 1;
}

int CD3DPick02Operate::pickClosePoint03(CM3Dqv* engine, CMVBqv* buffer, CPoint point, XMVECTOR* point3,
                                        float* distance) {
  XMVECTOR hit;
  float t;
  if (!closestHit(engine, buffer, point, hit, t)) return 0;
  if (point3) *point3 = hit;
  if (distance) *distance = t;
  return 1;
}
