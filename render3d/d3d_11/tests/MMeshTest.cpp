// The built-in test mesh: the cube and triangle geometry, the 16-bit vertex limit, copies, and
// the lit cube and triangles drawn on an engine of an EGL context.
#include "render3d/d3d_11/MMesh.h"

#include "render3d/d3d_11/tests/CountedBuffer.h"
#include "render3d/d3d_11/tests/EngineOnProvider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using namespace DirectX;

namespace {

const CString kTooMany("Too many vertices for 16-bit index buffer");

XMVECTOR load(const XMFLOAT4& f) { return XMLoadFloat4(&f); }

TEST(CMMesh, InitialValues) {
  CMMeshqv m;
  EXPECT_EQ(m.m_nMeshKind, 1);
  EXPECT_EQ(m.m_nVtxType, 2);
  EXPECT_EQ(m.m_pM3D, nullptr);
  EXPECT_EQ(m.m_wvp.bObjScale, 0);
  EXPECT_EQ(m.m_wvp.mWorld._11, 1.0f);
  EXPECT_EQ(m.cleanMeshs(), 0);
  EXPECT_EQ(m.updateConstBufWoldViewProject(), -1);
}

// Without a device the lists are built and the buffer creation fails.
TEST(CMMesh, CubeOfEdge60) {
  CMMesh m;
  EXPECT_EQ(m.createPncCube(60.0f), E_POINTER);
  ASSERT_EQ(m.m_vertices.size(), 24u);
  ASSERT_EQ(m.m_indices.size(), 36u);
  const float normals[6][3] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
  for (int face = 0; face < 6; ++face) {
    SCOPED_TRACE(face);
    std::set<std::tuple<float, float, float>> corners;
    for (int k = 0; k < 4; ++k) {
      const D3DVTX_PNCs& v = m.m_vertices[size_t(face * 4 + k)];
      EXPECT_EQ(v.normal.x, normals[face][0]);
      EXPECT_EQ(v.normal.y, normals[face][1]);
      EXPECT_EQ(v.normal.z, normals[face][2]);
      EXPECT_FLOAT_EQ(v.color.x, face * 0.1f);
      EXPECT_EQ(v.color.y, 0.5f);
      EXPECT_EQ(v.color.z, 0.5f);
      EXPECT_EQ(v.color.w, 1.0f);
      for (float c : {v.position.x, v.position.y, v.position.z}) EXPECT_FLOAT_EQ(std::fabs(c), 30.0f);
      // The corner lies on its face.
      EXPECT_FLOAT_EQ(v.position.x * normals[face][0] + v.position.y * normals[face][1] + v.position.z * normals[face][2],
                      30.0f);
      corners.insert({v.position.x, v.position.y, v.position.z});
    }
    EXPECT_EQ(corners.size(), 4u);
    // Two triangles of the face's own vertices, wound the left-handed way: base + 2, 1, 0 and
    // base + 2, 2, 0 -> 2, 1, 0 and 3, 2, 0.
    const uint16_t b = uint16_t(face * 4);
    const uint16_t want[6] = {uint16_t(b + 2), uint16_t(b + 1), b, uint16_t(b + 3), uint16_t(b + 2), b};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(m.m_indices[size_t(face * 6 + i)], want[i]) << i;
    // With this winding the right-hand cross product of every triangle points outward.
    for (int t = 0; t < 2; ++t) {
      const size_t i = size_t(face * 6 + t * 3);
      const XMVECTOR p0 = load(m.m_vertices[m.m_indices[i]].position);
      const XMVECTOR p1 = load(m.m_vertices[m.m_indices[i + 1]].position);
      const XMVECTOR p2 = load(m.m_vertices[m.m_indices[i + 2]].position);
      const XMVECTOR n = XMVector3Cross(p1 - p0, p2 - p0);
      const XMVECTOR normal = load(m.m_vertices[m.m_indices[i]].normal);
      EXPECT_GT(XMVectorGetX(XMVector3Dot(n, normal)), 0.0f);
    }
  }
  // A right-handed list keeps its winding; reverseWinding turns it.
  EXPECT_EQ(m.vtx2Buf(2, m.m_vertices, m.m_indices, true), E_POINTER);
  EXPECT_EQ(m.m_indices[0], 2);
  EXPECT_EQ(m.reverseWinding(), 1);
  EXPECT_EQ(m.m_indices[0], 0);
  EXPECT_EQ(m.m_indices[2], 2);
}

TEST(CMMesh, TestTrianglesHaveSixVerticesAndNoIndices) {
  CMMesh m;
  m.m_indices = {1, 2, 3};
  m.creatPncTriangle();
  ASSERT_EQ(m.m_vertices.size(), 6u);
  EXPECT_TRUE(m.m_indices.empty());
  EXPECT_FLOAT_EQ(m.m_vertices[0].position.y, 90.6f);
  EXPECT_FLOAT_EQ(m.m_vertices[1].position.x, 90.7f);
  EXPECT_FLOAT_EQ(m.m_vertices[5].position.x, -50.5f);
  EXPECT_EQ(m.m_vertices[5].color.z, 1.0f);
  EXPECT_EQ(m.m_vertices[3].color.x, 1.0f);
}

TEST(CMMesh, CopiesTakeTheListsAndMaterialAndShareTheBuffers) {
  int released = 0;
  CountedBuffer buffer(&released);
  CMMeshqv a;
  a.createPncCube(10.0f);
  a.m_pVertexBuffer = &buffer;
  a.m_material.setMaterial2Tissue(5);
  a.m_nMeshKind = 0;
  CMMeshqv b(a);
  EXPECT_EQ(b.m_vertices.size(), 24u);
  EXPECT_EQ(b.m_indices, a.m_indices);
  EXPECT_EQ(b.m_nMeshKind, 0);
  EXPECT_EQ(b.m_material.m_nTissueType, 5);
  EXPECT_EQ(b.m_pVertexBuffer.Get(), &buffer);
  EXPECT_EQ(buffer.m_refs, 2u);
  a.m_pVertexBuffer = nullptr;
  b.m_pVertexBuffer = nullptr;
  EXPECT_EQ(released, 1);
}

class MeshDraw : public enginetest::EngineOnProvider {
 protected:
  void bind(CMMeshqv& mesh) {
    mesh.m_pM3D = engine.get();
    mesh.m_pLight = &engine->m_light;
    mesh.m_pWvp = &engine->m_worldViewProj;
  }
  std::vector<uint32_t> frame(CMMeshqv& mesh) {
    CM3Dqv& e = *engine;
    e.setClearColor255(0, 0, 0);
    EXPECT_EQ(e.rendB(), 0);
    e.m_outputMerg.setMat2disableVtxColor(1);  // colours from the material
    EXPECT_EQ(mesh.rend(), 0);
    return enginetest::pixels(e.m_pd3dDevice.Get(), e.m_pImmediateContext.Get(), e.m_pBackBuffer.Get());
  }
  static int red(uint32_t p) { return int(p & 0xFFu); }
  static constexpr uint32_t kBlack = 0xFF000000u;
};

// A mesh of up to 65534 vertices is made; one more is refused with its text and leaves the
// buffers as they were.
TEST_P(MeshDraw, SixteenBitVertexLimit) {
  init();
  CMMeshqv m;
  bind(m);
  std::vector<D3DVTX_PNCs> vertices(65534, D3DVTX_PNCs{{1, 2, 3, 1}, {0, 0, 1, 0}, {1, 1, 1, 1}});
  const std::vector<uint16_t> indices = {0, 1, 65533};
  ASSERT_EQ(m.vtx2Buf(2, vertices, indices, true), 0);
  ASSERT_TRUE(m.m_pVertexBuffer && m.m_pIndexBuffer);
  D3D11_BUFFER_DESC d;
  m.m_pVertexBuffer->GetDesc(&d);
  EXPECT_EQ(d.ByteWidth, 65534u * 48u);
  m.m_pIndexBuffer->GetDesc(&d);
  EXPECT_EQ(d.ByteWidth, 6u);
  EXPECT_EQ(d.BindFlags, UINT(D3D11_BIND_INDEX_BUFFER));
  EXPECT_EQ(messages.count(), 0u);

  ID3D11Buffer* before = m.m_pVertexBuffer.Get();
  vertices.push_back(vertices.back());
  EXPECT_EQ(m.vtx2Buf(2, vertices, {0, 1, 2}, false), E_INVALIDARG);
  ASSERT_EQ(messages.count(), 1u);
  EXPECT_EQ(messages.last(), kTooMany);
  EXPECT_EQ(m.m_pVertexBuffer.Get(), before);
  EXPECT_EQ(m.m_vertices.size(), 65534u);
  EXPECT_EQ(m.m_indices[2], 65533);
}

// makeContent builds the cube of edge 60 into buffers; rend draws all its indices, lit: the
// front face at the centre is brighter with light 0 on than with every light off, the corner
// stays clear, and the last faces show when turned to the eye. The test triangles (another kind) draw without an index buffer.
TEST_P(MeshDraw, LitCubeAndTrianglesReadBack) {
  init();
  CMMeshqv cube;
  bind(cube);
  EXPECT_EQ(cube.makeContent(), 0);
  EXPECT_EQ(cube.m_hr, 0);
  ASSERT_TRUE(cube.m_pVertexShader && cube.m_pInputLayout && cube.m_pPixelShader);
  ASSERT_TRUE(cube.m_pIndexBuffer);
  D3D11_BUFFER_DESC d;
  cube.m_pIndexBuffer->GetDesc(&d);
  EXPECT_EQ(d.ByteWidth, 72u);
  cube.m_pVertexBuffer->GetDesc(&d);
  EXPECT_EQ(d.ByteWidth, 24u * 48u);
  EXPECT_EQ(cube.m_material.m_pEngine, engine.get());
  EXPECT_TRUE(cube.m_material.m_pConstBuf);

  const auto lit = frame(cube);
  ASSERT_EQ(lit.size(), 64u * 48u);
  const uint32_t centre = lit[24 * 64 + 32];
  EXPECT_NE(centre, kBlack);
  EXPECT_EQ(lit[0], kBlack);
  EXPECT_EQ(lit[47 * 64 + 63], kBlack);

  for (auto& l : engine->m_light.m_light.meLit) l.bOnOff = 0;
  const auto dark = frame(cube);
  ASSERT_EQ(dark.size(), lit.size());
  EXPECT_GT(red(centre) + int((centre >> 8) & 0xFF) + int((centre >> 16) & 0xFF),
            red(dark[24 * 64 + 32]) + int((dark[24 * 64 + 32] >> 8) & 0xFF) + int((dark[24 * 64 + 32] >> 16) & 0xFF))
      << std::hex << centre << " against " << dark[24 * 64 + 32];

  // Turned a quarter about x, the centre looks through the y faces, the last two of the
  // indices: the sides are seen edge-on.
  for (auto& l : engine->m_light.m_light.meLit) l.bOnOff = 1;
  engine->m_worldViewProj.m_arcBall.setRotateWorld(90.0f, 0.0f, 0.0f);
  const auto turned = frame(cube);
  ASSERT_EQ(turned.size(), lit.size());
  EXPECT_NE(turned[24 * 64 + 32], kBlack);
  engine->m_worldViewProj.m_arcBall.setRotateWorld(0.0f, 0.0f, 0.0f);

  CMMeshqv triangles;
  triangles.m_nMeshKind = 0;
  bind(triangles);
  EXPECT_EQ(triangles.makeContent(), 0);
  EXPECT_EQ(triangles.m_hr, 0) << "no index buffer is asked for";
  EXPECT_FALSE(triangles.m_pIndexBuffer);
  const auto drawn = frame(triangles);
  ASSERT_EQ(drawn.size(), lit.size());
  EXPECT_NE(drawn[24 * 64 + 32], kBlack);
  EXPECT_EQ(messages.count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Profiles, MeshDraw,
                         ::testing::Values(d3d11gl::GLProfile::Core, d3d11gl::GLProfile::Compatibility),
                         d3d11gltest::profileName);

}  // namespace
