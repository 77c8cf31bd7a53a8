// CKSRNml02Triang and CKSRNml03UnitGrdTrg, the triangle layers of the normals object: flat
// triangle normals written into a vertex buffer, and the winding of triangles made to agree with
// their vertex normals. Every rule here gives unit (p1 - p0) x (p2 - p0), the side the
// polygonisers face (below the iso level), so flat and gradient normals agree.
#pragma once

#include "render3d/d3d_grid_polygon/KSRNml01GD.h"

#include <cstdint>

class CMVBqv;
struct D3DVTX_PNCd;

class CKSRNml02Triang : public CKSRNml01GD {
 public:
  using TriNmlFn = DirectX::XMFLOAT4& (CKSRNml02Triang::*)(DirectX::XMFLOAT4&, const DirectX::XMFLOAT4&,
                                                           const DirectX::XMFLOAT4&, const DirectX::XMFLOAT4&);
  CKSRNml02Triang();
  CKSRNml02Triang(const CKSRNml02Triang&) = default;
  CKSRNml02Triang& operator=(const CKSRNml02Triang&) = default;

  // Binds m_fnTriNml from m_nTriNmlMode: 0 P01, 1 P02, any other P03. 1.
  int updateNmlTriVtxMode();
  // Binds the rule, then gives every whole triangle of vb its flat normal in all three vertices.
  // 0 for a null or empty buffer or a vertex type outside 0..3.
  int computeNmlTriVtx(CMVBqv* vb);
  // The same with the rule as it is bound.
  int computeNmlTriVtx4Spctm(CMVBqv* vb);

  DirectX::XMFLOAT4 m_vEdge01;    // p1 - p0 of the last rule call
  DirectX::XMFLOAT4 m_vEdge02;    // p2 - p0
  DirectX::XMFLOAT4 m_vCross;     // their cross product
  DirectX::XMFLOAT4 m_vTriNml;    // triangle normal of the last winding test
  DirectX::XMFLOAT4 m_vVtxNmlAvg; // average vertex normal of the last winding test
  TriNmlFn m_fnTriNml;

 protected:
  // "Triangle 1": unit (p1 - p0) x (p2 - p0) in float; (0, 0, 0, 0) for a degenerate triangle.
  DirectX::XMFLOAT4& triVectNormalP01(DirectX::XMFLOAT4& out, const DirectX::XMFLOAT4& p0,
                                      const DirectX::XMFLOAT4& p1, const DirectX::XMFLOAT4& p2);
  // "Triangle 2": the same, unit (p2 - p0) when an edge from p0 has length 0.
  DirectX::XMFLOAT4& triVectNormalP02(DirectX::XMFLOAT4& out, const DirectX::XMFLOAT4& p0,
                                      const DirectX::XMFLOAT4& p1, const DirectX::XMFLOAT4& p2);
  // "Triangle 3": the cross product of the two edges at the vertex opposite the longest edge,
  // in double, which stays accurate for long thin triangles; (0, 0, 0, 0) when degenerate.
  DirectX::XMFLOAT4& triVectNormalP03(DirectX::XMFLOAT4& out, const DirectX::XMFLOAT4& p0,
                                      const DirectX::XMFLOAT4& p1, const DirectX::XMFLOAT4& p2);
  DirectX::XMFLOAT4 getTrigNormal(const M3DSRP* tri);
  DirectX::XMFLOAT4 getTriVectNormal(const DirectX::XMFLOAT4& p0, const DirectX::XMFLOAT4& p1,
                                     const DirectX::XMFLOAT4& p2);
  // Writes unit (P1 - P0) x (P2 - P0) into the normal of tri[0..2]. 1.
  int cmpNml4Triang(M3DSRP* tri);
  int cmpTriangeNormal4VtxPNC(D3DVTX_PNCd& a, D3DVTX_PNCd& b, D3DVTX_PNCd& c);
  // out = unit (p1 - p0) x (p2 - p0) of three-float points, left unnormalised at length 0. 1.
  int calculateSRPnml(const float* p0, const float* p1, const float* p2, float* out);
};

class CKSRNml03UnitGrdTrg : public CKSRNml02Triang {
 public:
  CKSRNml03UnitGrdTrg() = default;
  CKSRNml03UnitGrdTrg(const CKSRNml03UnitGrdTrg&) = default;
  CKSRNml03UnitGrdTrg& operator=(const CKSRNml03UnitGrdTrg&) = default;

  // Exchanges the second and third vertex (whole) of every triangle whose "Triangle 2" normal
  // points against the average of its vertex normals. 0 for a null or empty buffer or a vertex
  // type outside 0..3.
  int checkGridTriNml(CMVBqv* vb);
  // Exchanges the second and third vertex of every triangle. 0 as above.
  int swapTriangleVtx(CMVBqv* vb);
  // Every vertex normal (x, y, z, w) becomes (x, y, -z, 1); a buffer of another vertex type is
  // left as it is. 0 for a null or empty buffer.
  int reverseNormalZ(CMVBqv* vb);

 protected:
  // 1 when the winding of p0, p1, p2 agrees with the vertex normals (a NaN test agrees), else 0.
  int mcTraceDirection(const DirectX::XMFLOAT4& p0, const DirectX::XMFLOAT4& p1, const DirectX::XMFLOAT4& p2,
                       const DirectX::XMFLOAT4& nA, const DirectX::XMFLOAT4& nB, const DirectX::XMFLOAT4& nC);
};
