#include "render3d/d3d_grid_polygon/KSRNmlqv.h"

#include "render3d/d3d_grid_polygon/GridPolygonPass.h"
#include "render3d/d3d_grid_polygon/SmoothData.h"
#include "render3d/d3d_grid_polygon/tests/NmlAccess.h"
#include "render3d/d3d_grid_polygon/tests/PolyAccess.h"
#include "render3d/d3d_grid_polygon/tests/SpherePhantom.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using meshcheck::P3;

P3 unit(const P3& v) {
  const double l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  return {v[0] / l, v[1] / l, v[2] / l};
}

double dot(const P3& a, const P3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

P3 xyz(const float* f) { return {f[0], f[1], f[2]}; }
P3 xyz(const DirectX::XMFLOAT4& f) { return {f.x, f.y, f.z}; }

// The polygoniser as the facade sets it up, interpolating the grid's normals into cut points.
PolyAccess polygoniser() {
  PolyAccess p;
  EXPECT_EQ(p.updateFunctionSelection(), 1);
  return p;
}

// The sphere as a type-1 soup with the smoothing data the smoothing facade records: every
// cube's run of vertices, in cube order.
void sphereSoup(meshcheck::Grid& g, CMVBqv& vb, CSmoothDataqv& sd) {
  PolyAccess p = polygoniser();
  const int64_t c = g.rec.nx - 1;
  ASSERT_EQ(sd.checkInitPSBuf(c, c, c), 1);
  std::vector<M3DSRP> all;
  M3DSRP out[15];
  int64_t cube = 0;
  for (int64_t x = 0; x < c; ++x)
    for (int64_t y = 0; y < c; ++y)
      for (int64_t z = 0; z < c; ++z, ++cube) {
        const int n = p.gridXYZ2trianglesx(x, y, z, &g.rec, out);
        sd.m_pCubeStart[cube] = int64_t(all.size());
        sd.m_pCubeCount[cube] = n;
        all.insert(all.end(), out, out + n);
      }
  vb.m_nVtxType = 1;
  ASSERT_EQ(vb.initBuf4triangVtx(int64_t(all.size())), 1);
  for (size_t i = 0; i < all.size(); ++i) gridpass::writeVertex(static_cast<char*>(vb.m_pBuf) + i * 48, 1, all[i]);
  vb.m_nVtxUsed = int64_t(all.size());
  sd.m_pVB = &vb;
  sd.m_nVtxUsed = vb.m_nVtxUsed;
}

// Share of triangles whose face (p1 - p0) x (p2 - p0) points along `want` of the triangle.
template <class Want>
double shareAgreeing(const CMVBqv& vb, Want want) {
  int64_t good = 0, all = 0;
  for (int64_t t = 0; t + 2 < vb.m_nVtxUsed; t += 3) {
    const P3 face = meshcheck::cross(xyz(vertexOf(vb, t)), xyz(vertexOf(vb, t + 1)), xyz(vertexOf(vb, t + 2)));
    if (dot(face, face) < 1e-18) continue;
    ++all;
    good += dot(face, want(t)) > 0;
  }
  return all ? double(good) / double(all) : 0.0;
}

// Mean angle in degrees between the vertex normals and the true direction to the centre.
double meanError(const CMVBqv& vb) {
  double sum = 0;
  for (int64_t i = 0; i < vb.m_nVtxUsed; ++i) {
    const double d = dot(unit(xyz(vertexOf(vb, i) + 4)), unit(towardCentre(xyz(vertexOf(vb, i)))));
    sum += std::acos(std::min(1.0, std::max(-1.0, d)));
  }
  return sum / double(vb.m_nVtxUsed) * 180.0 / M_PI;
}

}  // namespace

// The gradient normals of every grid record, faces included, point to the below-iso side, and
// the interpolated normals of the surface agree with the winding of its triangles.
TEST(SphereNormals, GradientNormalsAgreeWithTheWinding) {
  meshcheck::Grid g = spherePhantom();
  for (int stencil = 0; stencil < 3; ++stencil) {
    SCOPED_TRACE(testing::Message() << "stencil " << stencil);
    CKSRNmlqv n;
    n.m_nGrdNmlMode = stencil;
    g.rec.dLow = 0.0;
    g.rec.dHigh = 1000.0;
    ASSERT_EQ(n.computeNmlDataGrd(&g.rec), 1);
    double worst = 1.0;
    for (const M3DSRP& r : g.points) {
      const P3 d = towardCentre(xyz(r.position));
      if (dot(d, d) < 4.0) continue;  // the apex of the distance cone
      worst = std::min(worst, dot(unit(xyz(r.normal)), unit(d)));
    }
    EXPECT_GT(worst, 0.98);
    PolyAccess p = polygoniser();
    std::vector<M3DSRP> vtx;
    std::vector<uint32_t> idx;
    ASSERT_EQ(p.grid2mesh(&g.rec, vtx, idx), 1);
    ASSERT_EQ(idx.size(), size_t(3 * mcgolden::kSphereFaces));
    int64_t good = 0;
    for (size_t t = 0; t < idx.size(); t += 3) {
      const M3DSRP &a = vtx[idx[t]], &b = vtx[idx[t + 1]], &c = vtx[idx[t + 2]];
      const P3 face = meshcheck::cross(xyz(a.position), xyz(b.position), xyz(c.position));
      const P3 mean = {a.normal.x + b.normal.x + c.normal.x, a.normal.y + b.normal.y + c.normal.y,
                       a.normal.z + b.normal.z + c.normal.z};
      good += dot(face, mean) > 0;
    }
    EXPECT_GE(double(good) / double(mcgolden::kSphereFaces), 0.99);
  }
}

// Flat normals of every rule face the below-iso side; the winding check leaves the surface as
// the polygoniser wound it and undoes a swap.
TEST(SphereNormals, FlatNormalsAndWindingCheck) {
  meshcheck::Grid g = spherePhantom();
  NmlAccess n;
  n.computeNmlDataGrd(&g.rec);
  CMVBqv vb;
  CSmoothDataqv sd;
  sphereSoup(g, vb, sd);
  ASSERT_EQ(vb.m_nVtxUsed, 3 * mcgolden::kSphereFaces);
  const std::vector<char> wound = bytesOf(vb);
  EXPECT_GE(shareAgreeing(vb, [&](int64_t t) { return xyz(vertexOf(vb, t) + 4); }), 0.99);
  ASSERT_EQ(n.checkGridTriNml(&vb), 1);
  EXPECT_EQ(bytesOf(vb), wound);
  n.swapTriangleVtx(&vb);
  n.checkGridTriNml(&vb);
  EXPECT_EQ(bytesOf(vb), wound);
  for (int mode = 0; mode < 3; ++mode) {
    n.m_nTriNmlMode = mode;
    ASSERT_EQ(n.computeNmlTriVtx(&vb), 1);
    EXPECT_GE(shareAgreeing(vb,
                            [&](int64_t t) {
                              const size_t at = size_t(t) * 48;
                              return xyz(reinterpret_cast<const float*>(wound.data() + at) + 4);  // gradient
                            }),
              0.99)
        << mode;
    for (int64_t t = 0; t < vb.m_nVtxUsed; t += 3) {
      const float* v = vertexOf(vb, t);
      const P3 face = meshcheck::cross(xyz(v), xyz(vertexOf(vb, t + 1)), xyz(vertexOf(vb, t + 2)));
      if (dot(face, face) > 1e-12) {
        ASSERT_GT(dot(face, xyz(v + 4)), 0) << mode << " triangle " << t / 3;
      }
    }
  }
}

// Smoothing flat normals through the cube neighbourhood brings them nearer the true normals and
// keeps them facing the below-iso side.
TEST(SphereNormals, SmoothingAcrossCubes) {
  meshcheck::Grid g = spherePhantom();
  CMVBqv vb;
  CSmoothDataqv sd;
  sphereSoup(g, vb, sd);
  CKSRNmlqv n;
  n.m_nTriNmlMode = 1;
  n.computeNmlTriVtx(&vb);
  const std::vector<char> flat = bytesOf(vb);
  const double before = meanError(vb);
  for (double tol : {1e-3, 3.0}) {
    std::memcpy(vb.m_pBuf, flat.data(), flat.size());
    n.m_dMergeTol = tol;
    ASSERT_EQ(n.nmlAvg7Cubes(&vb, &sd), 1);
    const double after = meanError(vb);
    // Welding the shared cut points brings the normals nearer; the wide default blurs them over
    // about two voxels, which on this sphere costs no accuracy either.
    EXPECT_LT(after, tol < 1 ? 0.6 * before : 1.1 * before) << tol << ": " << before << " -> " << after;
    EXPECT_GE(shareAgreeing(vb, [&](int64_t t) { return xyz(vertexOf(vb, t) + 4); }), 0.99);
  }
}
