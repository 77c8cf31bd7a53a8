// The procedural meshes: vertex and index lists against the NumPy model, the shape properties
// (radius, outward winding, unit normals, counts), the winding reversal, the vertex limit, and
// the buffers made on a device of an EGL context.
#include "render3d/d3d_11/MeshT.h"

#include "d3d11gl/EglContextProvider.h"
#include "render3d/d3d_11/MeshGeometry.h"

#include "platform/d3d11gl/tests/GlTestContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace {

// One row of the included golden table. The kind decides how build() reads p: a sphere uses p[0]
// alone, a box p[0] to p[2], an arrow all four.
struct GoldenMesh {
  const char* name;
  const char* kind;
  float p[4];
  int tessellation;
  bool handedness;
  bool invertNormals;
  const float* vertices;  // ten floats a vertex
  int vertexCount;
  const std::uint16_t* indices;
  int indexCount;
};

#include "data/MeshGoldens.inc"

using d3dmesh::MeshGeometry;

// Turns a golden row back into the generator call it describes. A cube is a box with p[0] given
// three times, and only "box" passes invertNormals on. The boxes and polyhedra take no
// tessellation, so that field has no effect on their rows.
MeshGeometry build(const GoldenMesh& g) {
  const std::string kind = g.kind;
  const std::size_t t = static_cast<std::size_t>(g.tessellation);
  const bool h = g.handedness;
  if (kind == "sphere") return d3dmesh::sphere(g.p[0], t, h);
  if (kind == "geosphere") return d3dmesh::geoSphere(g.p[0], t, h);
  if (kind == "cylinder") return d3dmesh::cylinder(g.p[0], g.p[1], t, h);
  if (kind == "cone") return d3dmesh::cone(g.p[0], g.p[1], t, h);
  // One arrow call fills both meshes, so the two kinds make the same call and each keeps its own
  // half.
  if (kind == "arrowHead" || kind == "arrowShaft") {
    MeshGeometry head, shaft;
    d3dmesh::arrow(head, shaft, g.p[0], g.p[1], g.p[2], g.p[3], t, h);
    return kind == "arrowHead" ? head : shaft;
  }
  if (kind == "torus") return d3dmesh::torus(g.p[0], g.p[1], t, h);
  if (kind == "cube") return d3dmesh::box(g.p[0], g.p[0], g.p[0], h, false);
  if (kind == "box") return d3dmesh::box(g.p[0], g.p[1], g.p[2], h, g.invertNormals);
  if (kind == "tetrahedron") return d3dmesh::tetrahedron(g.p[0], h);
  if (kind == "octahedron") return d3dmesh::octahedron(g.p[0], h);
  if (kind == "dodecahedron") return d3dmesh::dodecahedron(g.p[0], h);
  if (kind == "icosahedron") return d3dmesh::icosahedron(g.p[0], h);
  // A misspelt kind is recorded as a failure, and the empty mesh lets the caller go on to its
  // count checks instead of reading past a list.
  ADD_FAILURE() << "unknown kind " << kind;
  return {};
}

// Sums a · (b × c) over the triangles and divides by 6, which gives the volume enclosed by a
// closed mesh, with its sign set by the winding. The triangle (1,0,0), (0,1,0), (0,0,1) adds 1, a
// tetrahedron of 1/6 with the origin; swapping two corners gives -1/6. On an open mesh the result
// would depend on where the origin lies. Indices are not range-checked here.
double signedVolume(const MeshGeometry& m) {
  double v = 0;
  // Comparing k + 2 with the size, rather than k with size - 2, keeps the unsigned arithmetic from
  // wrapping on an empty list, which yields 0.
  for (std::size_t k = 0; k + 2 < m.indices.size(); k += 3) {
    const auto& a = m.vertices[m.indices[k]].position;
    const auto& b = m.vertices[m.indices[k + 1]].position;
    const auto& c = m.vertices[m.indices[k + 2]].position;
    v += double(a.x) * (double(b.y) * c.z - double(b.z) * c.y) - double(a.y) * (double(b.x) * c.z - double(b.z) * c.x) +
         double(a.z) * (double(b.x) * c.y - double(b.y) * c.x);
  }
  return v / 6;
}

// The length of x, y, z only. Positions and normals both come as four floats, and w must not
// count.
double length3(const DirectX::XMFLOAT4& v) { return std::sqrt(double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z); }

TEST(MeshGeometry, MatchesTheNumPyModelVertexForVertex) {
  for (const GoldenMesh& g : kGoldenMeshes) {
    SCOPED_TRACE(g.name);
    const MeshGeometry m = build(g);
    // Both counts must match before the loops start, because the loops run to the golden counts
    // and index the built lists with them.
    ASSERT_EQ(m.vertices.size(), static_cast<std::size_t>(g.vertexCount));
    ASSERT_EQ(m.indices.size(), static_cast<std::size_t>(g.indexCount));
    // Indices must be equal exactly and in order, while the floats below get a tolerance of 1e-6.
    // A generator that emits the same triangles in another order fails here.
    for (int k = 0; k < g.indexCount; ++k) ASSERT_EQ(m.indices[k], g.indices[k]) << "index " << k;
    for (int i = 0; i < g.vertexCount; ++i) {
      // Flattened in the order of the golden table: position, normal, texture coordinate. Field 8
      // of vertex 2, its u, is therefore element 28.
      const D3DVTX_PNT& v = m.vertices[i];
      const float got[10] = {v.position.x, v.position.y, v.position.z, v.position.w, v.normal.x,
                             v.normal.y,   v.normal.z,   v.normal.w,   v.textureCoordinate.x, v.textureCoordinate.y};
      for (int c = 0; c < 10; ++c) ASSERT_NEAR(got[c], g.vertices[i * 10 + c], 1e-6) << "vertex " << i << " field " << c;
      // The padding is not in the golden data but does reach the vertex buffer, where the device
      // tests compare whole 48-byte vertices, so it has to be zero.
      EXPECT_EQ(v.padding[0], 0.0f);
      EXPECT_EQ(v.padding[1], 0.0f);
    }
  }
}

// Properties every mesh of a generator has, at tessellations beyond the golden ones.
struct Shape {
  const char* name;
  // The dimensions are fixed inside each lambda, leaving handedness as the one argument, so that
  // every shape can be built both ways.
  std::function<MeshGeometry(bool)> make;  // by handedness
  double radius;                           // > 0: every position lies at this distance
  double volume;                           // > 0: the enclosed volume, to 1e-4 relative
  bool outwardWhenHanded;                  // the winding is outward with handedness true
  // A vertex count of 0 means that it is not checked, as for the geospheres, whose seam copies add
  // to the distinct positions. The index count is checked for each shape.
  std::size_t vertices, indices;
};

TEST(MeshGeometry, ShapesAreClosedOutwardAndUnitNormalled) {
  // Volumes of the solids whose corners lie at distance 1 from the centre. The table builds them
  // at size 2, hence the factor 8 = 2³ there: about 4.11 for the tetrahedron and 10.67 for the
  // octahedron.
  const double kTetra = 8 * std::sqrt(3.0) / 27, kOcta = 4.0 / 3;
  // The counts are written as formulas of the tessellation t. A sphere has (t + 1)(2t + 1)
  // vertices, so 17 * 33 = 561 at 16. A cylinder has 2(t + 1) side vertices and t for each cap,
  // 130 at 32, and each cap is t - 2 = 30 triangles. A geosphere has 8 * 4^n triangles, 512 at n =
  // 3.
  const Shape shapes[] = {
      {"sphere t16", [](bool h) { return d3dmesh::sphere(3, 16, h); }, 1.5, 0, false, 17 * 33, 6 * 16 * 33},
      {"sphere t2", [](bool h) { return d3dmesh::sphere(2, 2, h); }, 1, 0, false, 3 * 5, 6 * 2 * 5},
      {"geosphere n3", [](bool h) { return d3dmesh::geoSphere(5, 3, h); }, 2.5, 0, false, 0, 8 * 64 * 3},
      {"geosphere n4", [](bool h) { return d3dmesh::geoSphere(1, 4, h); }, 0.5, 0, false, 0, 8 * 256 * 3},
      {"cylinder t32", [](bool h) { return d3dmesh::cylinder(2, 5, 32, h); }, 0, 0, false, 4 * 32 + 2,
       6 * 33 + 6 * 30},
      {"cone t32", [](bool h) { return d3dmesh::cone(2, 5, 32, h); }, 0, 0, false, 2 * 33 + 32, 3 * 33 + 3 * 30},
      {"torus t32", [](bool h) { return d3dmesh::torus(6, 2, 32, h); }, 0, 0, false, 33 * 33, 6 * 33 * 33},
      {"cube", [](bool h) { return d3dmesh::box(3, 3, 3, h, false); }, 0, 27, false, 24, 36},
      {"box", [](bool h) { return d3dmesh::box(1, 2, 3, h, false); }, 0, 6, false, 24, 36},
      {"tetrahedron", [](bool h) { return d3dmesh::tetrahedron(2, h); }, 2, kTetra * 8, true, 12, 12},
      {"octahedron", [](bool h) { return d3dmesh::octahedron(2, h); }, 2, kOcta * 8, true, 24, 24},
      {"dodecahedron", [](bool h) { return d3dmesh::dodecahedron(2, h); }, 2, 0, true, 60, 108},
      {"icosahedron", [](bool h) { return d3dmesh::icosahedron(2, h); }, 2 * 1.2517, 0, true, 60, 60},
  };
  for (const Shape& s : shapes) {
    for (bool handed : {false, true}) {
      SCOPED_TRACE(std::string(s.name) + (handed ? " handed" : " reversed"));
      const MeshGeometry m = s.make(handed);
      if (s.vertices) EXPECT_EQ(m.vertices.size(), s.vertices);
      EXPECT_EQ(m.indices.size(), s.indices);
      // Has to come before signedVolume, which uses the indices to read vertices without a check
      // of its own.
      for (std::uint16_t i : m.indices) ASSERT_LT(i, m.vertices.size());
      for (const D3DVTX_PNT& v : m.vertices) {
        ASSERT_NEAR(length3(v.normal), 1.0, 1e-6);
        ASSERT_EQ(v.normal.w, 0.0f);
        // The tolerance is relative, so one figure serves shapes of different sizes.
        if (s.radius > 0) ASSERT_NEAR(length3(v.position), s.radius, s.radius * 1e-4);
        ASSERT_GE(v.textureCoordinate.x, 0.0f);
        ASSERT_LE(v.textureCoordinate.x, 1.0f);
        ASSERT_GE(v.textureCoordinate.y, 0.0f);
        ASSERT_LE(v.textureCoordinate.y, 1.0f);
      }
      // Outward in the engine's left-handed, clockwise-front convention means a positive signed
      // volume; the curved meshes and boxes get it from handedness false, the polyhedra from true.
      const double volume = signedVolume(m);
      // True when this build should face outward: a sphere (flag false) with handedness false, a
      // tetrahedron (flag true) with handedness true. The other build of each shape must give a
      // negative volume, which proves that the winding really turned.
      const bool outward = handed == s.outwardWhenHanded;
      EXPECT_GT(outward ? volume : -volume, 0.0);
      // Reversing the winding changes only the sign, so the magnitude is checked for both builds.
      if (s.volume > 0) EXPECT_NEAR(std::fabs(volume), s.volume, s.volume * 1e-4);
    }
  }
}

// The first argument of the round shapes is a diameter: sphere(2) has radius 1 and volume 4π/3,
// and cylinder(2, 3) has radius 1 and height 3. Flat facets cut inside the curve, so the
// tolerances must allow for the tessellation: a prism of 128 sides is about 0.0038 short of 3π,
// within the 0.01 allowed.
TEST(MeshGeometry, CurvedMeshesApproachTheirAnalyticVolumes) {
  const double pi = 3.14159265358979;
  EXPECT_NEAR(signedVolume(d3dmesh::sphere(2, 64, false)), 4 * pi / 3, 0.01);
  EXPECT_NEAR(signedVolume(d3dmesh::geoSphere(2, 5, false)), 4 * pi / 3, 0.01);
  EXPECT_NEAR(signedVolume(d3dmesh::cylinder(2, 3, 128, false)), pi * 3, 0.01);
  EXPECT_NEAR(signedVolume(d3dmesh::cone(2, 3, 128, false)), pi, 0.01);
  // torus of tube radius 1 around a circle of radius 3
  EXPECT_NEAR(signedVolume(d3dmesh::torus(6, 2, 128, false)), 2 * pi * pi * 3, 0.1);
}

TEST(MeshGeometry, GeodesicSubdivisionKeepsOnePositionPerMidpoint) {
  // Seam and pole copies repeat positions; the distinct ones are those of the subdivided octahedron.
  for (std::size_t n = 0; n <= 4; ++n) {
    const MeshGeometry m = d3dmesh::geoSphere(2, n, true);
    // The set compares floats exactly. If two triangles computed their shared midpoint with
    // different rounding, it would count twice and the total below would be too high.
    std::set<std::tuple<float, float, float>> distinct;
    for (const D3DVTX_PNT& v : m.vertices) distinct.emplace(v.position.x, v.position.y, v.position.z);
    // A closed triangle mesh with F = 8 * 4^n faces has F / 2 + 2 corners, which is 4 * 4^n + 2: 6
    // for the plain octahedron, then 18 and 66. The shift by 2n is the 4^n.
    EXPECT_EQ(distinct.size(), (std::size_t{4} << (2 * n)) + 2) << n << " subdivisions";
  }
}

TEST(MeshGeometry, WindingReversalSwapsCornersAndMirrorsU) {
  MeshGeometry m;
  m.vertices.resize(3);
  m.vertices[0].textureCoordinate = {0.25f, 0.5f};
  m.vertices[1].textureCoordinate = {0.0f, 1.0f};
  m.vertices[2].textureCoordinate = {1.0f, 0.0f};
  // The second triangle starts at another corner, so that reversing the whole list, which would
  // give 1, 0, 2, 2, 1, 0, can be told from swapping within each triangle.
  m.indices = {0, 1, 2, 2, 0, 1};
  d3dmesh::reverseWinding(m);
  // In each triple the first and third index change places and the middle one stays: (0, 1, 2)
  // becomes (2, 1, 0), and (2, 0, 1) becomes (1, 0, 2).
  EXPECT_EQ(m.indices, (std::vector<std::uint16_t>{2, 1, 0, 1, 0, 2}));
  // u becomes 1 - u, so 0.25 turns into 0.75, while v keeps its value.
  EXPECT_FLOAT_EQ(m.vertices[0].textureCoordinate.x, 0.75f);
  EXPECT_FLOAT_EQ(m.vertices[0].textureCoordinate.y, 0.5f);
  EXPECT_FLOAT_EQ(m.vertices[1].textureCoordinate.x, 1.0f);
  EXPECT_FLOAT_EQ(m.vertices[2].textureCoordinate.x, 0.0f);
}

TEST(MeshGeometry, PolyhedraMirrorUOnlyOnThePentagons) {
  const struct {
    const char* name;
    // The four generators share this signature, which lets one loop drive them through plain
    // function pointers.
    MeshGeometry (*make)(float, bool);
    bool mirrored;
  } cases[] = {{"tetrahedron", d3dmesh::tetrahedron, false},
               {"octahedron", d3dmesh::octahedron, false},
               {"icosahedron", d3dmesh::icosahedron, false},
               {"dodecahedron", d3dmesh::dodecahedron, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const MeshGeometry a = c.make(1, true), b = c.make(1, false);
    ASSERT_EQ(a.vertices.size(), b.vertices.size());
    for (std::size_t i = 0; i < a.vertices.size(); ++i) {
      const float ua = a.vertices[i].textureCoordinate.x, ub = b.vertices[i].textureCoordinate.x;
      // Three of the polyhedra reverse their indices and leave u alone; the dodecahedron also
      // turns u into 1 - u. The vertex order is the same in both builds, so vertices can be
      // compared one to one.
      EXPECT_FLOAT_EQ(ub, c.mirrored ? 1 - ua : ua);
      EXPECT_FLOAT_EQ(a.vertices[i].normal.x, b.vertices[i].normal.x);  // normals stay outward
    }
    // The reversed build swaps the outer corners of each triangle and keeps the middle one.
    for (std::size_t k = 0; k < a.indices.size(); k += 3) {
      EXPECT_EQ(b.indices[k], a.indices[k + 2]);
      EXPECT_EQ(b.indices[k + 1], a.indices[k + 1]);
    }
  }
}

TEST(MeshGeometry, BoxCornersAndInvertedNormals) {
  const MeshGeometry cube = d3dmesh::box(1, 1, 1, true, false);
  EXPECT_FLOAT_EQ(cube.vertices[0].position.x, 0.5f);
  EXPECT_FLOAT_EQ(cube.vertices[0].position.y, 0.5f);
  EXPECT_FLOAT_EQ(cube.vertices[0].position.z, 0.5f);
  EXPECT_FLOAT_EQ(cube.vertices[0].textureCoordinate.x, 1.0f);
  EXPECT_FLOAT_EQ(cube.vertices[0].textureCoordinate.y, 0.0f);

  const MeshGeometry box = d3dmesh::box(2, 4, 6, true, true);
  // The same box without inversion is the reference: inverting the normals must change neither the
  // indices nor the positions, only which way the normals point.
  const MeshGeometry plain = d3dmesh::box(2, 4, 6, true, false);
  EXPECT_EQ(box.indices, plain.indices);
  for (std::size_t i = 0; i < box.vertices.size(); ++i) {
    const D3DVTX_PNT& v = box.vertices[i];
    // The arguments are full extents centred on the origin, so 2, 4 and 6 put the corners at ±1,
    // ±2 and ±3.
    EXPECT_FLOAT_EQ(std::fabs(v.position.x), 1.0f);
    EXPECT_FLOAT_EQ(std::fabs(v.position.y), 2.0f);
    EXPECT_FLOAT_EQ(std::fabs(v.position.z), 3.0f);
    // An outward face normal has a positive dot product with any corner of its face; a negative
    // one means that the normal points into the box.
    EXPECT_LT(v.normal.x * v.position.x + v.normal.y * v.position.y + v.normal.z * v.position.z, 0.0f);
    EXPECT_FLOAT_EQ(v.position.x, plain.vertices[i].position.x);
  }
}

// A tessellation of 1 is raised to 3, which the counts show: 4 * 3 + 2 = 14 for the shaft and 2 *
// 4 + 3 = 11 for the head. The shaft of height 4 is centred on the origin, from -2 to 2, and the
// head of height 2 starts where it ends.
TEST(MeshGeometry, ArrowRaisesTessellationAndStacksTheHeadOnTheShaft) {
  MeshGeometry head, shaft;
  d3dmesh::arrow(head, shaft, 0.5f, 4.0f, 1.0f, 2.0f, 1, true);
  EXPECT_EQ(shaft.vertices.size(), 4u * 3 + 2);  // the cylinder of 3 steps
  EXPECT_EQ(head.vertices.size(), 2u * 4 + 3);   // the cone of 3 steps
  // Starting values far outside the mesh, so that the first vertex replaces them.
  float headLow = 1e9f, headHigh = -1e9f, shaftLow = 1e9f, shaftHigh = -1e9f;
  for (const D3DVTX_PNT& v : head.vertices) {
    headLow = std::min(headLow, v.position.y);
    headHigh = std::max(headHigh, v.position.y);
  }
  for (const D3DVTX_PNT& v : shaft.vertices) {
    shaftLow = std::min(shaftLow, v.position.y);
    shaftHigh = std::max(shaftHigh, v.position.y);
  }
  EXPECT_FLOAT_EQ(headLow, 2.0f);
  EXPECT_FLOAT_EQ(headHigh, 4.0f);
  EXPECT_FLOAT_EQ(shaftLow, -2.0f);
  EXPECT_FLOAT_EQ(shaftHigh, 2.0f);
}

TEST(MeshGeometry, VertexCountsAtTheSixteenBitLimit) {
  // The largest sphere that fits: 181 * 361 = 65341 vertices. One more step would give 182 * 363 =
  // 66066.
  EXPECT_EQ(d3dmesh::sphere(1, 180, true).vertices.size(), 181u * 361);
  EXPECT_LT(d3dmesh::geoSphere(1, 6, true).vertices.size(), 65535u);
}

// Reaches the protected Initialize for the failure cases.
struct TestMesh : CMeshTqv {
  using CMeshT::Initialize;
};

// Runs Initialize on a new mesh without a context and returns the message of the exception, which
// tells the caller which check stopped it. The three indices are valid, leaving the vertex count
// as the one thing that varies.
std::string initializeError(std::size_t vertexCount) {
  TestMesh mesh;
  try {
    mesh.Initialize(nullptr, std::vector<D3DVTX_PNT>(vertexCount), {0, 1, 2});
  } catch (const std::exception& e) {
    return e.what();
  }
  return "no exception";
}

TEST(MeshT, TooManyVerticesAreRefusedBeforeTheDeviceIsAsked) {
  // The limit itself is refused: 65535 vertices fail, and 65534 is the highest count that gets as
  // far as the device.
  EXPECT_EQ(initializeError(65535), "Too many vertices for 16-bit index buffer");
  EXPECT_EQ(initializeError(65534), "Failed to create buffer.");  // passes the limit, finds no device

  // Both are one step past what fits: the sphere has 66066 vertices, and the geosphere has 4 * 4^7
  // + 2 = 65538 distinct positions even before seam copies. The std::function wrapper gives the
  // two lambdas a common type for the list.
  for (auto make : {std::function<void()>([] { CMeshTqv::CreateSphere(nullptr, 1, 181, true); }),
                    std::function<void()>([] { CMeshTqv::CreateSphereGeo(nullptr, 1, 7, true); })}) {
    try {
      make();
      ADD_FAILURE() << "no exception";
    } catch (const std::exception& e) {
      EXPECT_STREQ(e.what(), "Too many vertices for 16-bit index buffer");
    }
  }
}

TEST(MeshT, WithoutADeviceNoMeshIsHandedOut) {
  try {
    CMeshTqv::CreateCube(nullptr, 1, true);
    ADD_FAILURE() << "no exception";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Failed to create buffer.");
  }
  // The arrow replaces both meshes first: a failure leaves them new and empty.
  auto head = CMeshTqv::getMeshT(), shaft = CMeshTqv::getMeshT();
  // Kept for comparing addresses and not to be dereferenced later, because the call replaces the
  // object that it points to.
  const CMeshTqv* oldShaft = shaft.get();
  EXPECT_THROW(CMeshTqv::CreateArrow(nullptr, head, shaft, 1, 2, 3, 4, 8, false), std::runtime_error);
  ASSERT_TRUE(shaft && head);
  EXPECT_NE(shaft.get(), oldShaft);
  EXPECT_EQ(shaft->hasVtx(), 0);
  EXPECT_EQ(head->hasVtx(), 0);
}

TEST(MeshT, AnEmptyMeshHasDefaultsAndCleansToZero) {
  // These defaults matter beyond the empty mesh: several factories and the copy constructor leave
  // the tag and flags at them, as the device tests below show.
  auto m = CMeshTqv::getMeshT();
  EXPECT_EQ(m->hasVtx(), 0);
  EXPECT_EQ(m->m_indexCount, 0u);
  EXPECT_EQ(m->m_shapeTag, 4);
  EXPECT_EQ(m->m_handedness, 1);
  EXPECT_EQ(m->m_invertNormals, 0);
  EXPECT_FALSE(m->m_pVertexBuffer);
  EXPECT_FALSE(m->m_pIndexBuffer);
  // Cleaning a mesh that holds no buffers is allowed and reports 0, the same as cleaning a filled
  // one.
  EXPECT_EQ(m->cleanData(), 0);
  EXPECT_EQ(m->hasVtx(), 0);
}

// The device and context come from the base fixture, and each TEST_P runs once for each profile
// listed at the end of the file.
class MeshDevice : public d3d11gltest::GlDeviceTest {
 protected:
  // The bytes of a default-usage buffer, copied through a staging buffer.
  std::vector<unsigned char> readBack(ID3D11Buffer* buffer) {
    return d3d11gltest::readBuffer(device.Get(), context.Get(), buffer);
  }
};

TEST_P(MeshDevice, GeneratorsPutTheirListsIntoBuffers) {
  ID3D11DeviceContext* c = context.Get();
  struct Case {
    const char* name;
    std::unique_ptr<CMeshTqv> mesh;
    MeshGeometry geometry;
    int tag, handedness, inverted;
  };
  // Each factory is paired with the generator called with the same arguments. The last three
  // numbers show what the mesh remembers: sphere, cylinder, cone, torus and cube keep handedness
  // at its default 1 even when built with false, while the box and the polyhedra store what they
  // were given. m_handedness is therefore no record of the winding for the first group.
  Case cases[] = {
      {"sphere", CMeshTqv::CreateSphere(c, 2, 16, false), d3dmesh::sphere(2, 16, false), 4, 1, 0},
      {"geosphere", CMeshTqv::CreateSphereGeo(c, 2, 3, true), d3dmesh::geoSphere(2, 3, true), 4, 1, 0},
      {"cylinder", CMeshTqv::CreateCylinder(c, 1, 2, 32, false), d3dmesh::cylinder(1, 2, 32, false), 4, 1, 0},
      {"cone", CMeshTqv::CreateCone(c, 1, 2, 32, false), d3dmesh::cone(1, 2, 32, false), 4, 1, 0},
      {"torus", CMeshTqv::CreateTorus(c, 4, 1, 32, false), d3dmesh::torus(4, 1, 32, false), 4, 1, 0},
      {"cube", CMeshTqv::CreateCube(c, 2, false), d3dmesh::box(2, 2, 2, false, false), 4, 1, 0},
      {"box", CMeshTqv::CreateBoxWHD(c, 1, 2, 3, false, true), d3dmesh::box(1, 2, 3, false, true), 4, 0, 1},
      {"tetrahedron", CMeshTqv::CreateTetrahedron(c, 1, false), d3dmesh::tetrahedron(1, false), 1, 0, 0},
      {"octahedron", CMeshTqv::CreateOctahedron(c, 1, true), d3dmesh::octahedron(1, true), 1, 1, 0},
      {"dodecahedron", CMeshTqv::CreateDodecahedron(c, 1, false), d3dmesh::dodecahedron(1, false), 1, 0, 0},
      {"icosahedron", CMeshTqv::CreateIcosahedron(c, 1, false), d3dmesh::icosahedron(1, false), 1, 0, 0},
      {"largest sphere", CMeshTqv::CreateSphere(c, 1, 180, true), d3dmesh::sphere(1, 180, true), 4, 1, 0},
  };
  for (Case& k : cases) {
    SCOPED_TRACE(k.name);
    ASSERT_TRUE(k.mesh);
    ASSERT_TRUE(k.mesh->m_pVertexBuffer);
    ASSERT_TRUE(k.mesh->m_pIndexBuffer);
    EXPECT_EQ(k.mesh->m_indexCount, k.geometry.indices.size());
    EXPECT_EQ(k.mesh->hasVtx(), 1);
    EXPECT_EQ(k.mesh->m_shapeTag, k.tag);
    EXPECT_EQ(k.mesh->m_handedness, k.handedness);
    EXPECT_EQ(k.mesh->m_invertNormals, k.inverted);

    D3D11_BUFFER_DESC vd, id;
    k.mesh->m_pVertexBuffer->GetDesc(&vd);
    k.mesh->m_pIndexBuffer->GetDesc(&id);
    // 48 bytes a vertex: ten floats of data and two of padding. Indices take 2 bytes each, so a
    // cube's 36 need 72.
    EXPECT_EQ(vd.ByteWidth, 48 * k.geometry.vertices.size());
    EXPECT_EQ(vd.Usage, D3D11_USAGE_DEFAULT);
    EXPECT_EQ(vd.BindFlags, static_cast<UINT>(D3D11_BIND_VERTEX_BUFFER));
    EXPECT_EQ(vd.CPUAccessFlags, 0u);
    EXPECT_EQ(id.ByteWidth, 2 * k.geometry.indices.size());
    EXPECT_EQ(id.BindFlags, static_cast<UINT>(D3D11_BIND_INDEX_BUFFER));

    const std::vector<unsigned char> vb = readBack(k.mesh->m_pVertexBuffer.Get());
    const std::vector<unsigned char> ib = readBack(k.mesh->m_pIndexBuffer.Get());
    // The sizes are asserted first because memcmp reads as many bytes from the generated lists as
    // the buffers returned.
    ASSERT_EQ(vb.size(), vd.ByteWidth);
    ASSERT_EQ(ib.size(), id.ByteWidth);
    EXPECT_EQ(std::memcmp(vb.data(), k.geometry.vertices.data(), vb.size()), 0);
    EXPECT_EQ(std::memcmp(ib.data(), k.geometry.indices.data(), ib.size()), 0);
  }
}

TEST_P(MeshDevice, ArrowReplacesBothMeshesAndKeepsTheHandedness) {
  auto head = CMeshTqv::getMeshT(), shaft = CMeshTqv::getMeshT();
  // Tessellation 1 is raised inside the call, so the reference arrow below is made with the same
  // 1. Unlike the sphere and its kin, the arrow stores the handedness it was given, in both
  // meshes.
  EXPECT_EQ(CMeshTqv::CreateArrow(context.Get(), head, shaft, 0.5f, 4, 1, 2, 1, false), 0);
  ASSERT_TRUE(head && shaft);
  MeshGeometry h, s;
  d3dmesh::arrow(h, s, 0.5f, 4, 1, 2, 1, false);
  EXPECT_EQ(head->m_indexCount, h.indices.size());
  EXPECT_EQ(shaft->m_indexCount, s.indices.size());
  EXPECT_EQ(head->m_handedness, 0);
  EXPECT_EQ(shaft->m_handedness, 0);
  EXPECT_EQ(std::memcmp(readBack(head->m_pVertexBuffer.Get()).data(), h.vertices.data(), h.vertices.size() * 48), 0);
}

TEST_P(MeshDevice, RefusedBuffersAreReported) {
  TestMesh mesh;
  const MeshGeometry cube = d3dmesh::box(1, 1, 1, true, false);
  // No vertices: the device refuses a buffer of 0 bytes.
  try {
    mesh.Initialize(context.Get(), {}, cube.indices);
    ADD_FAILURE() << "no exception";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Failed to create buffer.");
  }
  EXPECT_EQ(mesh.hasVtx(), 0);
  // No indices: the vertex buffer is made, the index buffer refused, the count stays 0.
  EXPECT_THROW(mesh.Initialize(context.Get(), cube.vertices, {}), std::runtime_error);
  // A failure halfway leaves the new vertex buffer in place, so a vertex buffer alone does not
  // prove that a mesh can be drawn; hasVtx still answers 0 here.
  EXPECT_TRUE(mesh.m_pVertexBuffer);
  EXPECT_FALSE(mesh.m_pIndexBuffer);
  EXPECT_EQ(mesh.hasVtx(), 0);
  // A later success replaces what the failure left.
  mesh.Initialize(context.Get(), cube.vertices, cube.indices);
  EXPECT_EQ(mesh.m_indexCount, 36u);
}

TEST_P(MeshDevice, CopiesShareTheBuffersAndReleaseTheirOwn) {
  // Built with handedness false and inverted normals, both unlike the defaults, so that a flag
  // that was copied can be told from one that was reset.
  auto box = CMeshTqv::CreateBoxWHD(context.Get(), 1, 2, 3, false, true);
  ID3D11Buffer* vb = box->m_pVertexBuffer.Get();
  ID3D11Buffer* ib = box->m_pIndexBuffer.Get();

  CMeshTqv copied(*box);  // buffers and count shared, tag and flags at their defaults
  EXPECT_EQ(copied.m_pVertexBuffer.Get(), vb);
  EXPECT_EQ(copied.m_pIndexBuffer.Get(), ib);
  EXPECT_EQ(copied.m_indexCount, 36u);
  EXPECT_EQ(copied.m_handedness, 1);
  EXPECT_EQ(copied.m_invertNormals, 0);

  // The target starts with tag 1, handedness 1 and normals not inverted, so each of the three
  // values has to change in the assignment.
  auto assigned = CMeshTqv::CreateIcosahedron(context.Get(), 1, true);
  *assigned = *box;  // buffers shared, count, tag and flags copied
  EXPECT_EQ(assigned->m_pVertexBuffer.Get(), vb);
  EXPECT_EQ(assigned->m_shapeTag, 4);
  EXPECT_EQ(assigned->m_handedness, 0);
  EXPECT_EQ(assigned->m_invertNormals, 1);
  *assigned = *assigned;
  // Self-assignment must keep the buffers; releasing the old references before taking the new ones
  // could destroy them.
  EXPECT_EQ(assigned->m_pIndexBuffer.Get(), ib);

  // Each copy holds its own reference: the buffers outlive the original and one cleaned copy.
  box.reset();
  EXPECT_EQ(copied.cleanData(), 0);
  EXPECT_EQ(copied.hasVtx(), 0);
  EXPECT_FALSE(copied.m_pVertexBuffer);
  // AddRef returns the new count, so 2 means that this mesh held the only reference once the
  // original was gone and the other copy cleaned. The Release undoes the probe.
  EXPECT_EQ(assigned->m_pVertexBuffer->AddRef(), 2u);
  EXPECT_EQ(assigned->m_pVertexBuffer->Release(), 1u);
  EXPECT_EQ(readBack(assigned->m_pIndexBuffer.Get()).size(), 72u);
}

// Draws a unit cube into an 8 x 8 target with back faces culled and clockwise fronts (the
// engine's convention), colouring each pixel by the normal it got; z is moved into 0..1.
const char kNormalVs[] = R"(#version 330 core
layout(location = 0) in vec4 inPos;
layout(location = 1) in vec4 inNormal;
out vec3 normal;
void main() { gl_Position = vec4(inPos.x, inPos.y, inPos.z * 0.5 + 0.5, 1.0); normal = inNormal.xyz; }
)";
// Maps each normal component from -1..1 to 0..1, so (0, 0, -1) becomes (0.5, 0.5, 0). Alpha 1
// marks a pixel that was drawn.
const char kNormalPs[] = R"(#version 330 core
in vec3 normal;
out vec4 fragColour;
void main() { fragColour = vec4(normal * 0.5 + 0.5, 1.0); }
)";

TEST_P(MeshDevice, DrawBindsTheMeshAndTheReversedWindingFacesTheViewer) {
  constexpr UINT kSize = 8;
  D3D11_TEXTURE2D_DESC td{kSize, kSize, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D11_USAGE_DEFAULT,
                          D3D11_BIND_RENDER_TARGET, 0, 0};
  ComPtr<ID3D11Texture2D> target;
  ComPtr<ID3D11RenderTargetView> rtv;
  ASSERT_EQ(device->CreateTexture2D(&td, nullptr, target.GetAddressOf()), S_OK);
  ASSERT_EQ(device->CreateRenderTargetView(target.Get(), nullptr, rtv.GetAddressOf()), S_OK);
  ComPtr<ID3D11VertexShader> vs;
  ComPtr<ID3D11PixelShader> ps;
  // The size leaves out the terminating zero of the string literal.
  ASSERT_EQ(device->CreateVertexShader(kNormalVs, sizeof kNormalVs - 1, nullptr, vs.GetAddressOf()), S_OK)
      << device->GetShaderLog();
  ASSERT_EQ(device->CreatePixelShader(kNormalPs, sizeof kNormalPs - 1, nullptr, ps.GetAddressOf()), S_OK)
      << device->GetShaderLog();
  // The normal starts at byte 16, after the four floats of the position. The texture coordinate
  // and padding are not declared, as the shader does not read them.
  const D3D11_INPUT_ELEMENT_DESC elements[] = {
      {"POSITION", 0, DXGI_FORMAT_R32G32B32A32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0},
      {"NORMAL", 0, DXGI_FORMAT_R32G32B32A32_FLOAT, 0, 16, D3D11_INPUT_PER_VERTEX_DATA, 0}};
  ComPtr<ID3D11InputLayout> layout;
  ASSERT_EQ(device->CreateInputLayout(elements, 2, kNormalVs, sizeof kNormalVs - 1, layout.GetAddressOf()), S_OK);
  // Back faces are culled and FrontCounterClockwise is FALSE, so clockwise triangles are the ones
  // kept. Of the two faces square to the view just one survives, which is why no depth buffer is
  // needed.
  const D3D11_RASTERIZER_DESC rd{D3D11_FILL_SOLID, D3D11_CULL_BACK, FALSE, 0, 0, 0, TRUE, FALSE, FALSE, FALSE};
  ComPtr<ID3D11RasterizerState> rs;
  ASSERT_EQ(device->CreateRasterizerState(&rd, rs.GetAddressOf()), S_OK);
  const D3D11_VIEWPORT vp{0, 0, float(kSize), float(kSize), 0, 1};

  // Handedness false: the near face (normal -z) is front; true: only the far face's inside is.
  for (bool handed : {false, true}) {
    SCOPED_TRACE(handed ? "handed" : "reversed");
    auto cube = CMeshTqv::CreateCube(context.Get(), 1, handed);
    const float clear[4] = {0, 0, 0, 0};
    context->OMSetRenderTargets(1, rtv.GetAddressOf(), nullptr);
    context->ClearRenderTargetView(rtv.Get(), clear);
    context->RSSetViewports(1, &vp);
    context->RSSetState(rs.Get());
    context->IASetInputLayout(layout.Get());
    context->VSSetShader(vs.Get(), nullptr, 0);
    context->PSSetShader(ps.Get(), nullptr, 0);
    context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_POINTLIST);  // Draw sets its own
    cube->Draw(context.Get());

    // The description is borrowed for a staging copy of the same size and format, as CopyResource
    // requires, and then set back. A staging texture may have no bind flags and needs CPU read
    // access to be mapped.
    td.Usage = D3D11_USAGE_STAGING;
    td.BindFlags = 0;
    td.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
    ComPtr<ID3D11Texture2D> staging;
    ASSERT_EQ(device->CreateTexture2D(&td, nullptr, staging.GetAddressOf()), S_OK);
    td.Usage = D3D11_USAGE_DEFAULT;
    td.BindFlags = D3D11_BIND_RENDER_TARGET;
    td.CPUAccessFlags = 0;
    context->CopyResource(staging.Get(), target.Get());
    D3D11_MAPPED_SUBRESOURCE m{};
    ASSERT_EQ(context->Map(staging.Get(), 0, D3D11_MAP_READ, 0, &m), S_OK);
    // The pixels are copied out because the mapped pointer is no longer valid after Unmap.
    std::vector<unsigned char> px(static_cast<const unsigned char*>(m.pData),
                                  static_cast<const unsigned char*>(m.pData) + kSize * kSize * 4);
    context->Unmap(staging.Get(), 0);

    // The cube spans NDC -0.5..0.5: pixels 2..5 in both directions.
    const int blue = handed ? 255 : 0;
    for (UINT row = 0; row < kSize; ++row) {
      for (UINT col = 0; col < kSize; ++col) {
        const unsigned char* p = &px[(row * kSize + col) * 4];
        const bool inside = row >= 2 && row <= 5 && col >= 2 && col <= 5;
        SCOPED_TRACE("column " + std::to_string(col) + ", row " + std::to_string(row));
        if (inside) {
          // A component of 0 maps to 0.5, or 127.5 of 255, which may be rounded either way; blue
          // and alpha sit at the ends of the range and must be exact.
          EXPECT_NEAR(p[0], 128, 1);
          EXPECT_NEAR(p[1], 128, 1);
          EXPECT_EQ(p[2], blue);
          EXPECT_EQ(p[3], 255);
        } else {
          // Outside the cube the cleared alpha of 0 must remain, which also catches geometry that
          // is too large or misplaced.
          EXPECT_EQ(p[3], 0);
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Profiles, MeshDevice,
                         ::testing::Values(d3d11gl::GLProfile::Core, d3d11gl::GLProfile::Compatibility),
                         [](const ::testing::TestParamInfo<d3d11gl::GLProfile>& info) {
                           // Names the runs by profile, so that a failing run shows which one it
                           // belongs to.
                           return info.param == d3d11gl::GLProfile::Core ? std::string("Core")
                                                                         : std::string("Compatibility");
                         });

}  // namespace
