// The normals object with its protected rules opened to the tests, and small vertex-buffer
// helpers.
#pragma once

#include "render3d/d3d_11/MVB.h"
#include "render3d/d3d_grid_polygon/KSRNmlqv.h"

#include <cstring>
#include <vector>

struct NmlAccess : CKSRNmlqv {
  using CKSRNml01GD::getGradienNormal;
  using CKSRNml01GD::getNmlBsc;
  using CKSRNml01GD::getNmlPro;
  using CKSRNml01GD::getNmlStd;
  using CKSRNml01GD::origin_cmpNmlXYZ_openGL;
  using CKSRNml02Triang::calculateSRPnml;
  using CKSRNml02Triang::cmpNml4Triang;
  using CKSRNml02Triang::cmpTriangeNormal4VtxPNC;
  using CKSRNml02Triang::getTriVectNormal;
  using CKSRNml02Triang::getTrigNormal;
  using CKSRNml02Triang::triVectNormalP01;
  using CKSRNml02Triang::triVectNormalP02;
  using CKSRNml02Triang::triVectNormalP03;
  using CKSRNml03UnitGrdTrg::mcTraceDirection;
  using CKSRNml04SmoothNorm::_01findArea;
  using CKSRNml04SmoothNorm::_01findAreax;
  using CKSRNml04SmoothNorm::_02findArea3D;
  using CKSRNml04SmoothNorm::initNmlAreaProjBuff;
  using CKSRNml04SmoothNorm::nmlAreaProject;
  using CKSRNml04SmoothNorm::nmlAreaProject01;
  using CKSRNml04SmoothNorm::nmlAreaProject02;
};

// A vertex of a test buffer: position and normal (w of the position 1).
struct TestVtx {
  float p[3];
  float n[4];
};

// A buffer of vertex type `type` holding `vtx`, colours set to the vertex index.
inline void fillBuffer(CMVBqv& vb, int type, const std::vector<TestVtx>& vtx) {
  vb.m_nVtxType = type;
  vb.initBuf4triangVtx(int64_t(vtx.size()));
  vb.m_nVtxUsed = int64_t(vtx.size());
  const int stride = vb.getMVBStride();
  for (size_t i = 0; i < vtx.size(); ++i) {
    float* v = reinterpret_cast<float*>(static_cast<char*>(vb.m_pBuf) + i * size_t(stride));
    const float rec[4] = {vtx[i].p[0], vtx[i].p[1], vtx[i].p[2], 1.0f};
    std::memcpy(v, rec, 16);
    std::memcpy(v + 4, vtx[i].n, 16);
    for (int k = 8; k < stride / 4; ++k) v[k] = float(i);
  }
}

inline const float* vertexOf(const CMVBqv& vb, int64_t i) {
  return reinterpret_cast<const float*>(static_cast<const char*>(vb.m_pBuf) + i * vb.getMVBStride());
}

inline std::vector<char> bytesOf(const CMVBqv& vb) {
  const char* b = static_cast<const char*>(vb.m_pBuf);
  return std::vector<char>(b, b + vb.m_nVtxUsed * vb.getMVBStride());
}
