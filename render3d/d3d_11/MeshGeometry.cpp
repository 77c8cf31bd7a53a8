// The procedural mesh builders: curved meshes, box and regular polyhedra.
#include "render3d/d3d_11/MeshGeometry.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <map>
#include <utility>

using namespace DirectX;

namespace d3dmesh {
namespace {

// The builders count in size_t; an index above 16 bits only occurs in a list that has too many
// vertices, which CMeshT::Initialize refuses.
void addIndex(MeshGeometry& m, std::size_t i) { m.indices.push_back(static_cast<std::uint16_t>(i)); }

// Stores all four components of both vectors, so w is whatever the caller's arithmetic left: 0
// from scaled directions, 1 from the torus's XMVector3Transform.
void addVertex(MeshGeometry& m, FXMVECTOR position, FXMVECTOR normal, float u, float v) {
  D3DVTX_PNT vtx{};
  XMStoreFloat4(&vtx.position, position);
  XMStoreFloat4(&vtx.normal, normal);
  vtx.textureCoordinate = XMFLOAT2(u, v);
  m.vertices.push_back(vtx);
}

// The sine goes to x and the cosine to z, so step 0 points along +z and the steps turn towards +x:
// with n = 4, i = 1 gives (1, 0, 0). Passing i = n is allowed and lands on the start again, which
// roundSides relies on for its closing column.
XMVECTOR circleVector(std::size_t i, std::size_t n) {
  const float angle = static_cast<float>(i) * XM_2PI / static_cast<float>(n);
  float dx, dz;
  XMScalarSinCos(&dx, &dz, angle);
  return XMVectorSet(dx, 0.0f, dz, 0.0f);
}

// The direction in which circleVector moves at step i, found by adding a quarter turn to its
// angle: at i = 0 this is (1, 0, 0). The cone crosses it with the slope to get its side normals.
XMVECTOR circleTangent(std::size_t i, std::size_t n) {
  const float angle = (static_cast<float>(i) * XM_2PI / static_cast<float>(n)) + XM_PIDIV2;
  float dx, dz;
  XMScalarSinCos(&dx, &dz, angle);
  return XMVectorSet(dx, 0.0f, dz, 0.0f);
}

// A flat disc closing the cylinder or cone at y = +h (top) or -h, as a fan of n - 2 triangles.
void addCap(MeshGeometry& m, std::size_t n, float h, float r, bool top) {
  // Taken before any cap vertex is added, so the fan points at the n vertices appended below. The
  // cap does not share the rim vertices of the side, because it needs a flat normal and its own
  // texture mapping.
  const std::size_t base = m.vertices.size();
  // Written as k + 2 < n because n - 2 would wrap round in size_t for a tiny n. With n = 5 the
  // bottom fan is (0, 1, 2), (0, 2, 3), (0, 3, 4).
  for (std::size_t k = 0; k + 2 < n; ++k) {
    std::size_t i1 = (k + 1) % n, i2 = (k + 2) % n;
    // The top is seen from the opposite side, so its triangles need the opposite order to face
    // outward like the bottom ones.
    if (top) std::swap(i1, i2);
    addIndex(m, base);
    addIndex(m, base + i1);
    addIndex(m, base + i2);
  }
  const XMVECTOR normal = top ? XMVectorSet(0.0f, 1.0f, 0.0f, 0.0f) : XMVectorSet(0.0f, -1.0f, 0.0f, 0.0f);
  // Maps the circle from -1..1 to 0..1. The top mirrors u: the rim point at x = 1 gets u = 0 on
  // the top and u = 1 on the bottom. Both put z = 1 at v = 0.
  const float sx = top ? -0.5f : 0.5f, sy = -0.5f;
  for (std::size_t i = 0; i < n; ++i) {
    const XMVECTOR c = circleVector(i, n);
    // The normal is the unit y axis up or down, so scaling it by h moves the disc to the right
    // end.
    const XMVECTOR p = XMVectorAdd(XMVectorScale(c, r), XMVectorScale(normal, h));
    addVertex(m, p, normal, XMVectorGetX(c) * sx + 0.5f, XMVectorGetZ(c) * sy + 0.5f);
  }
}

// The sizes of a cylinder or cone round the y axis between y = -h and +h, and its t + 1 side
// segments, each given to segment(i, c, u, round) with c the unit circle vector of i and u its
// texture column.
struct Round {
  // Half the height and half the diameter, as roundSides derives them.
  float h, r;
  XMVECTOR topOffset;
  std::size_t s;
};

// Computes the shared sizes, runs the callback for each column and hands the sizes back, so the
// caller can close the ends with the same h and r. t is a divisor and must not be 0.
template <class Segment>
Round roundSides(float diameter, float height, std::size_t t, Segment&& segment) {
  const float h = height / 2;
  const Round round{h, diameter / 2, XMVectorSet(0.0f, h, 0.0f, 0.0f), t + 1};
  // Runs to t inclusive: the last column repeats the position of the first but carries u = 1, so
  // the texture ends there instead of running backwards to 0. With t = 4 the columns have u = 0,
  // 0.25, 0.5, 0.75 and 1.
  for (std::size_t i = 0; i <= t; ++i)
    segment(i, circleVector(i, t), static_cast<float>(i) / static_cast<float>(t), round);
  return round;
}

// Each column adds a top vertex at an even index and a bottom vertex at the following odd one. The
// side indices count from 0, so m must be empty on entry, and the caps, which offset by their own
// base, must come after the sides.
void buildCylinder(MeshGeometry& m, float diameter, float height, std::size_t t) {
  const Round g = roundSides(diameter, height, t, [&m](std::size_t i, XMVECTOR c, float u, const Round& round) {
    const XMVECTOR side = XMVectorScale(c, round.r);
    addVertex(m, XMVectorAdd(side, round.topOffset), c, u, 0.0f);
    addVertex(m, XMVectorSubtract(side, round.topOffset), c, u, 1.0f);
    addIndex(m, i * 2);
    // Indices may name the next column before it exists, since the loop adds it later. The modulo
    // handles the last column: with t = 4 there are 10 side vertices, and i = 4 joins 8 and 9 to 0
    // and 1. Those columns coincide, so that quad has practically no area.
    addIndex(m, (i * 2 + 2) % (round.s * 2));
    addIndex(m, i * 2 + 1);
    addIndex(m, i * 2 + 1);
    addIndex(m, (i * 2 + 2) % (round.s * 2));
    addIndex(m, (i * 2 + 3) % (round.s * 2));
  });
  addCap(m, t, g.h, g.r, true);
  addCap(m, t, g.h, g.r, false);
}

// Like the cylinder, this needs an empty m, and it stores pairs: the apex at the even index, the
// rim point at the odd one. The apex is repeated for each column because its normal differs from
// column to column.
void buildCone(MeshGeometry& m, float diameter, float height, std::size_t t) {
  const Round g = roundSides(diameter, height, t, [&m, t](std::size_t i, XMVECTOR c, float u, const Round& round) {
    const XMVECTOR p = XMVectorSubtract(XMVectorScale(c, round.r), round.topOffset);
    // Tangent cross slope, in this order, points outward. At i = 0 the tangent is (1, 0, 0) and
    // the slope is (0, 2h, -r), which gives (0, r, 2h) before normalising.
    const XMVECTOR normal =
        XMVector3Normalize(XMVector3Cross(circleTangent(i, t), XMVectorSubtract(round.topOffset, p)));
    addVertex(m, round.topOffset, normal, 0.0f, 0.0f);
    addVertex(m, p, normal, u, 1.0f);
    addIndex(m, i * 2);
    // One triangle per column is enough, as the upper edge of the side is a single point: apex,
    // next rim point, this rim point.
    addIndex(m, (i * 2 + 3) % (round.s * 2));
    addIndex(m, (i * 2 + 1) % (round.s * 2));
  });
  addCap(m, t, g.h, g.r, false);
}

// One face per row of corner indices into the position table, fanned from its first corner.
struct Polyhedron {
  // Borrowed pointers to the tables of the calling function; nothing is owned or freed here.
  const float (*positions)[3];
  const int* corners;  // faces x cornersPerFace
  int faces, cornersPerFace;
};

// Gives each face its own copy of its corners, so that neighbours do not share a normal.
// textureRows runs parallel to the corner table and picks a row of textures for each corner. When
// it is null the built-in three-row triangle mapping is used, so cornersPerFace must then be 3.
MeshGeometry buildPolyhedron(const Polyhedron& p, float size, bool handedness, const int* textureRows,
                             const float (*textures)[2]) {
  static const float kTriangleTexture[3][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}};
  MeshGeometry m;
  for (int f = 0; f < p.faces; ++f) {
    const int* face = p.corners + f * p.cornersPerFace;
    auto corner = [&](int k) {
      const float* q = p.positions[face[k]];
      return XMVectorSet(q[0], q[1], q[2], 0.0f);
    };
    // Three corners fix the normal, so the corners of a face must lie in one plane and the first
    // three must not be collinear. The cross product also makes the corner order decide which way
    // the normal points.
    const XMVECTOR a = corner(0), b = corner(1), c = corner(2);
    const XMVECTOR normal = XMVector3Normalize(XMVector3Cross(XMVectorSubtract(b, a), XMVectorSubtract(c, a)));
    const std::size_t base = m.vertices.size();
    // A face of n corners becomes n - 2 triangles: a pentagon gives (0, 1, 2), (0, 2, 3) and (0,
    // 3, 4) relative to base, a triangle just (0, 1, 2).
    for (int k = 1; k + 1 < p.cornersPerFace; ++k) {
      addIndex(m, base);
      addIndex(m, base + k);
      addIndex(m, base + k + 1);
    }
    for (int k = 0; k < p.cornersPerFace; ++k) {
      const float* uv = textureRows ? textures[textureRows[f * p.cornersPerFace + k]] : kTriangleTexture[k];
      // Size multiplies the table coordinates directly, so it is the centre-to-corner distance
      // wherever the table's corners have length 1.
      addVertex(m, XMVectorScale(corner(k), size), normal, uv[0], uv[1]);
    }
  }
  if (!handedness) {
    // reverseWinding is not called here because it would mirror u on the triangles as well. The
    // normals stay as computed.
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) std::swap(m.indices[i], m.indices[i + 2]);
    // Only the textured pentagons mirror u; the triangles keep theirs.
    if (textureRows) {
      for (D3DVTX_PNT& v : m.vertices) v.textureCoordinate.x = 1.0f - v.textureCoordinate.x;
    }
  }
  return m;
}

}  // namespace

// Normals and positions are left alone. Running it twice restores the index order, so a builder
// must apply it once at most.
void reverseWinding(MeshGeometry& mesh) {
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) std::swap(mesh.indices[i], mesh.indices[i + 2]);
  for (D3DVTX_PNT& v : mesh.vertices) v.textureCoordinate.x = 1.0f - v.textureCoordinate.x;
}

// Lays out tessellation + 1 rows of 2 x tessellation + 1 vertices, then joins neighbouring rows
// with quads. The 16-bit limit that Initialize enforces is met up to a tessellation of 180 (181 x
// 361 = 65341 vertices); 181 needs 66066.
MeshGeometry sphere(float diameter, std::size_t tessellation, bool handedness) {
  MeshGeometry m;
  const std::size_t vertical = tessellation, horizontal = tessellation * 2;
  const float r = diameter / 2;
  for (std::size_t i = 0; i <= vertical; ++i) {
    const float v = 1.0f - static_cast<float>(i) / static_cast<float>(vertical);
    // Rows climb from the south pole (i = 0, v = 1) to the north pole (v = 0).
    const float latitude = (static_cast<float>(i) * XM_PI / static_cast<float>(vertical)) - XM_PIDIV2;
    float dy, dxz;
    // The sine is the height of the row and the cosine the radius of its circle, which scales dx
    // and dz below. The resulting vector has unit length and serves as the normal.
    XMScalarSinCos(&dy, &dxz, latitude);
    // The extra column at j = horizontal repeats the first position with u = 1, so the texture can
    // close without a jump.
    for (std::size_t j = 0; j <= horizontal; ++j) {
      const float u = static_cast<float>(j) / static_cast<float>(horizontal);
      const float longitude = static_cast<float>(j) * XM_2PI / static_cast<float>(horizontal);
      float dx, dz;
      XMScalarSinCos(&dx, &dz, longitude);
      dx *= dxz;
      dz *= dxz;
      const XMVECTOR normal = XMVectorSet(dx, dy, dz, 0.0f);
      addVertex(m, XMVectorScale(normal, r), normal, u, v);
    }
  }
  const std::size_t s = horizontal + 1;
  for (std::size_t i = 0; i < vertical; ++i) {
    for (std::size_t j = 0; j <= horizontal; ++j) {
      // At j = horizontal this wraps to column 0, which lies in the same place, so that strip has
      // practically no area.
      const std::size_t next = (j + 1) % s;
      addIndex(m, i * s + j);
      addIndex(m, (i + 1) * s + j);
      addIndex(m, i * s + next);
      addIndex(m, i * s + next);
      addIndex(m, (i + 1) * s + j);
      addIndex(m, (i + 1) * s + next);
    }
  }
  if (!handedness) reverseWinding(m);
  return m;
}

// Starts from an octahedron, splits each triangle into four per level and only then pushes the
// points out to the sphere. Before seam and pole copies there are 4^(n+1) + 2 vertices: 6, 18, 66
// and 258 for n = 0 to 3. Seven levels give 65538, which Initialize refuses.
MeshGeometry geoSphere(float diameter, std::size_t subdivisions, bool handedness) {
  // Entries 0 and 5 must stay the two poles, because the pole pass below addresses them by number.
  // Subdivision only appends, so their numbers hold.
  std::vector<XMFLOAT3> positions = {{0.0f, 1.0f, 0.0f},  {0.0f, 0.0f, -1.0f}, {1.0f, 0.0f, 0.0f},
                                     {0.0f, 0.0f, 1.0f},  {-1.0f, 0.0f, 0.0f}, {0.0f, -1.0f, 0.0f}};
  std::vector<std::size_t> tri = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1, 5, 1, 4, 5, 4, 3, 5, 3, 2, 5, 2, 1};
  for (std::size_t level = 0; level < subdivisions; ++level) {
    std::map<std::pair<std::size_t, std::size_t>, std::size_t> midpoints;
    auto midpoint = [&](std::size_t i0, std::size_t i1) {
      // Ordering the pair makes both triangles that share an edge find the same midpoint,
      // whichever direction they walk it. Without this each inner edge would get two vertices.
      const std::pair<std::size_t, std::size_t> key(std::max(i0, i1), std::min(i0, i1));
      const auto found = midpoints.find(key);
      if (found != midpoints.end()) return found->second;
      const XMVECTOR mid =
          XMVectorScale(XMVectorAdd(XMLoadFloat3(&positions[i0]), XMLoadFloat3(&positions[i1])), 0.5f);
      XMFLOAT3 q;
      XMStoreFloat3(&q, mid);
      positions.push_back(q);
      midpoints.emplace(key, positions.size() - 1);
      return positions.size() - 1;
    };
    std::vector<std::size_t> next;
    next.reserve(tri.size() * 4);
    for (std::size_t t = 0; t < tri.size(); t += 3) {
      const std::size_t a = tri[t], b = tri[t + 1], c = tri[t + 2];
      const std::size_t ab = midpoint(a, b), bc = midpoint(b, c), ca = midpoint(a, c);
      // Three corner triangles and the middle one, all turning the same way as the parent (a, b,
      // c).
      for (std::size_t i : {a, ab, ca, ca, bc, c, ca, ab, bc, ab, b, bc}) next.push_back(i);
    }
    tri = std::move(next);
  }

  MeshGeometry m;
  const float r = diameter / 2;
  for (const XMFLOAT3& p : positions) {
    const XMVECTOR normal = XMVector3Normalize(XMLoadFloat3(&p));
    XMFLOAT3 n;
    XMStoreFloat3(&n, normal);
    // Measured from the -z direction, and mirrored when stored: -z gets 0.5, +x 0.25, -x 0.75 and
    // +z 0. The jump from 1 back to 0 therefore lies on the +z side.
    const float u = std::atan2(n.x, -n.z) / XM_2PI + 0.5f;
    const float v = std::acos(n.y) / XM_PI;
    addVertex(m, XMVectorScale(normal, r), normal, 1.0f - u, v);
  }

  // The seam: a vertex on the prime meridian (x = 0, u = 0) gets a copy with u = 1 for the
  // triangles that lie on the far side of it in u.
  const std::size_t beforeSeam = m.vertices.size();
  for (std::size_t i = 0; i < beforeSeam; ++i) {
    const D3DVTX_PNT& vi = m.vertices[i];
    if (!(std::fabs(vi.position.x) <= FLT_EPSILON && std::fabs(vi.textureCoordinate.x) <= FLT_EPSILON)) continue;
    // A copy by value, since push_back may move the vector and leave vi dangling. From there on
    // the code goes through the index i.
    D3DVTX_PNT copy = vi;
    copy.textureCoordinate.x = 1.0f;
    m.vertices.push_back(copy);
    const std::size_t copyIndex = m.vertices.size() - 1;
    const float ui = m.vertices[i].textureCoordinate.x;
    for (std::size_t t = 0; t < tri.size(); t += 3) {
      int k = 0;
      while (k < 3 && tri[t + k] != i) ++k;
      if (k == 3) continue;
      const float u1 = m.vertices[tri[t + (k + 1) % 3]].textureCoordinate.x;
      const float u2 = m.vertices[tri[t + (k + 2) % 3]].textureCoordinate.x;
      // A difference above 0.5 means the triangle would run the long way round the texture. With
      // ui = 0 and a neighbour at 0.75 the corner switches to the copy at u = 1 and spans 0.25;
      // with a neighbour at 0.25 it keeps u = 0.
      if (std::fabs(ui - u1) > 0.5f || std::fabs(ui - u2) > 0.5f) tri[t + k] = copyIndex;
    }
  }

  // The poles: one vertex per triangle around each pole, its u half way between the triangle's
  // other two corners, so the texture does not pinch to one u.
  for (std::size_t pole : {std::size_t{0}, std::size_t{5}}) {
    // Held by value because the loop both overwrites this entry and grows the vector.
    const D3DVTX_PNT poleVertex = m.vertices[pole];
    bool overwritten = false;
    for (std::size_t t = 0; t < tri.size(); t += 3) {
      int k = 0;
      while (k < 3 && tri[t + k] != pole) ++k;
      if (k == 3) continue;
      // These values already include the seam's changes to tri, so the seam pass has to come
      // first.
      const float u1 = m.vertices[tri[t + (k + 1) % 3]].textureCoordinate.x;
      const float u2 = m.vertices[tri[t + (k + 2) % 3]].textureCoordinate.x;
      D3DVTX_PNT v = poleVertex;
      // Neighbours at u = 0.5 and 0.25 give the pole corner 0.375.
      v.textureCoordinate.x = (u1 + u2) / 2;
      v.textureCoordinate.y = poleVertex.textureCoordinate.y;
      // The first triangle found reuses the existing pole entry, so it does not remain as an
      // unreferenced vertex; later ones append their own.
      if (!overwritten) {
        m.vertices[pole] = v;
        overwritten = true;
      } else {
        m.vertices.push_back(v);
        tri[t + k] = m.vertices.size() - 1;
      }
    }
  }

  // Indices stay size_t until here, so the passes above work on full values even when the mesh
  // outgrows 16 bits.
  for (std::size_t i : tri) addIndex(m, i);
  if (!handedness) reverseWinding(m);
  return m;
}

MeshGeometry cylinder(float diameter, float height, std::size_t tessellation, bool handedness) {
  MeshGeometry m;
  buildCylinder(m, diameter, height, tessellation);
  if (!handedness) reverseWinding(m);
  return m;
}

MeshGeometry cone(float diameter, float height, std::size_t tessellation, bool handedness) {
  MeshGeometry m;
  buildCone(m, diameter, height, tessellation);
  if (!handedness) reverseWinding(m);
  return m;
}

// Both outputs are replaced, so head and shaft must be different objects. Clearing them also gives
// the two builders the empty mesh they need.
void arrow(MeshGeometry& head, MeshGeometry& shaft, float shaftDiameter, float shaftLength, float headDiameter,
           float headLength, std::size_t tessellation, bool handedness) {
  const std::size_t n = std::max<std::size_t>(tessellation, 3);
  shaft = MeshGeometry{};
  buildCylinder(shaft, shaftDiameter, shaftLength, n);
  head = MeshGeometry{};
  buildCone(head, headDiameter, headLength, n);
  // Both parts are built centred on the origin. A shaft of length 2 and a head of length 1 give a
  // lift of 1.5, so the head spans y = 1 to 2 and its base meets the shaft's end.
  const float lift = shaftLength / 2 + headLength / 2;
  for (D3DVTX_PNT& v : head.vertices) v.position.y += lift;
  if (!handedness) {
    reverseWinding(shaft);
    reverseWinding(head);
  }
}

// Sweeps a circle of the given thickness round the y axis. Diameter runs between tube centres: 2
// with a thickness of 0.5 reaches from radius 0.75 to 1.25. It makes (tessellation + 1)^2
// vertices, so 254 is the largest step count within the 16-bit limit.
MeshGeometry torus(float diameter, float thickness, std::size_t tessellation, bool handedness) {
  MeshGeometry m;
  const std::size_t s = tessellation + 1;
  for (std::size_t i = 0; i <= tessellation; ++i) {
    const float u = static_cast<float>(i) / static_cast<float>(tessellation);
    const float outer = static_cast<float>(i) * XM_2PI / static_cast<float>(tessellation) - XM_PIDIV2;
    // Row-vector order: the tube circle is first moved out from the axis, then turned about it.
    // Swapping the two would pile all rings up in one place.
    const XMMATRIX ring = XMMatrixMultiply(XMMatrixTranslation(diameter / 2, 0.0f, 0.0f), XMMatrixRotationY(outer));
    for (std::size_t j = 0; j <= tessellation; ++j) {
      const float v = 1.0f - static_cast<float>(j) / static_cast<float>(tessellation);
      // The half turn starts each ring on the side facing the axis, where v = 1.
      const float inner = static_cast<float>(j) * XM_2PI / static_cast<float>(tessellation) + XM_PI;
      float dx, dy;
      XMScalarSinCos(&dy, &dx, inner);
      const XMVECTOR n = XMVectorSet(dx, dy, 0.0f, 0.0f);
      const XMVECTOR position = XMVector3Transform(XMVectorScale(n, thickness / 2), ring);
      // The normal goes through the rotation only; the translation must not shift a direction.
      addVertex(m, position, XMVector3TransformNormal(n, ring), u, v);
      // Both directions have a duplicate closing row, and the wrap joins it to row 0 at the same
      // position.
      const std::size_t ni = (i + 1) % s, nj = (j + 1) % s;
      addIndex(m, i * s + j);
      addIndex(m, i * s + nj);
      addIndex(m, ni * s + j);
      addIndex(m, i * s + nj);
      addIndex(m, ni * s + nj);
      addIndex(m, ni * s + j);
    }
  }
  if (!handedness) reverseWinding(m);
  return m;
}

// Builds each face from its normal and two perpendicular sides, with four vertices of its own.
MeshGeometry box(float width, float height, float depth, bool handedness, bool invertNormals) {
  static const float kNormals[6][3] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
  MeshGeometry m;
  const XMVECTOR half = XMVectorSet(width / 2, height / 2, depth / 2, 0.0f);
  for (int f = 0; f < 6; ++f) {
    const XMVECTOR n = XMVectorSet(kNormals[f][0], kNormals[f][1], kNormals[f][2], 0.0f);
    // The helper axis must not be parallel to n, or the cross product is zero. The last two faces
    // look along y, so they take z instead.
    const XMVECTOR basis = f >= 4 ? XMVectorSet(0.0f, 0.0f, 1.0f, 0.0f) : XMVectorSet(0.0f, 1.0f, 0.0f, 0.0f);
    const XMVECTOR side1 = XMVector3Cross(n, basis);
    const XMVECTOR side2 = XMVector3Cross(n, side1);
    const std::size_t base = m.vertices.size();
    for (std::size_t i : {base, base + 1, base + 2, base, base + 2, base + 3}) addIndex(m, i);
    // Affects the stored normal only; positions and winding stay the same.
    const XMVECTOR normal = invertNormals ? XMVectorNegate(n) : n;
    // The sum has components of +1 or -1, and half scales them to the box. For the first face the
    // corner (1, 1, 1) of a 2 x 4 x 6 box becomes (1, 2, 3).
    addVertex(m, XMVectorMultiply(XMVectorSubtract(XMVectorSubtract(n, side1), side2), half), normal, 1.0f, 0.0f);
    addVertex(m, XMVectorMultiply(XMVectorAdd(XMVectorSubtract(n, side1), side2), half), normal, 1.0f, 1.0f);
    addVertex(m, XMVectorMultiply(XMVectorAdd(XMVectorAdd(n, side1), side2), half), normal, 0.0f, 1.0f);
    addVertex(m, XMVectorMultiply(XMVectorSubtract(XMVectorAdd(n, side1), side2), half), normal, 0.0f, 0.0f);
  }
  if (!handedness) reverseWinding(m);
  return m;
}

MeshGeometry tetrahedron(float size, bool handedness) {
  // The corners have unit length, so size is the distance from the centre to a corner.
  static const float kPositions[4][3] = {{0.0f, 0.0f, 1.0f},
                                         {0.9428090f, 0.0f, -0.33333334f},
                                         {-0.47140452f, 0.81649661f, -0.33333334f},
                                         {-0.47140452f, -0.81649661f, -0.33333334f}};
  static const int kFaces[] = {0, 1, 2, 0, 2, 3, 0, 3, 1, 1, 3, 2};
  return buildPolyhedron({kPositions, kFaces, 4, 3}, size, handedness, nullptr, nullptr);
}

MeshGeometry octahedron(float size, bool handedness) {
  static const float kPositions[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  static const int kFaces[] = {4, 0, 2, 4, 2, 1, 4, 1, 3, 4, 3, 0, 5, 2, 0, 5, 1, 2, 5, 3, 1, 5, 0, 3};
  return buildPolyhedron({kPositions, kFaces, 8, 3}, size, handedness, nullptr, nullptr);
}

MeshGeometry dodecahedron(float size, bool handedness) {
  // Again unit-length corners: 3a² = 1 for the eight cube-like ones and b² + c² = 1 for the other
  // twelve.
  constexpr float a = 0.57735026f, b = 0.35682210f, c = 0.93417233f;
  static const float kPositions[20][3] = {{a, a, a},   {a, a, -a},  {a, -a, a},  {a, -a, -a}, {-a, a, a},
                                          {-a, a, -a}, {-a, -a, a}, {-a, -a, -a}, {b, c, 0},  {-b, c, 0},
                                          {b, -c, 0},  {-b, -c, 0}, {c, 0, b},   {c, 0, -b},  {-c, 0, b},
                                          {-c, 0, -b}, {0, b, c},   {0, -b, c},  {0, b, -c},  {0, -b, -c}};
  static const int kFaces[] = {0,  8,  9,  4,  16, 0,  16, 17, 2,  12, 12, 2,  10, 3,  13, 9,  5,  15, 14, 4,
                               3,  19, 18, 1,  13, 7,  11, 6,  14, 15, 0,  12, 13, 1,  8,  8,  1,  18, 5,  9,
                               16, 4,  14, 6,  17, 6,  11, 10, 2,  17, 7,  15, 5,  18, 19, 7,  19, 3,  10, 11};
  // One entry per entry of kFaces, so the two tables must be edited together. Each face walks the
  // five texture rows in cyclic order from its own starting row.
  static const int kTextureRows[] = {0, 1, 2, 3, 4, 2, 3, 4, 0, 1, 4, 0, 1, 2, 3, 1, 2, 3, 4, 0,
                                     2, 3, 4, 0, 1, 0, 1, 2, 3, 4, 1, 2, 3, 4, 0, 4, 0, 1, 2, 3,
                                     4, 0, 1, 2, 3, 1, 2, 3, 4, 0, 0, 1, 2, 3, 4, 2, 3, 4, 0, 1};
  static const float kTextures[5][2] = {{0.654508f, 0.0244717f},
                                        {0.0954915f, 0.206107f},
                                        {0.0954915f, 0.793893f},
                                        {0.654508f, 0.975528f},
                                        {1.0f, 0.5f}};
  return buildPolyhedron({kPositions, kFaces, 12, 5}, size, handedness, kTextureRows, kTextures);
}

MeshGeometry icosahedron(float size, bool handedness) {
  // These corners have length sqrt(p² + q²), about 1.25, so the solid reaches 1.25 x size from its
  // centre, unlike the three solids above.
  constexpr float p = 1.0648148f, q = 0.65809172f;
  static const float kPositions[12][3] = {{p, q, 0},  {-p, q, 0}, {p, -q, 0}, {-p, -q, 0}, {q, 0, p},  {q, 0, -p},
                                          {-q, 0, p}, {-q, 0, -p}, {0, p, q}, {0, -p, q},  {0, p, -q}, {0, -p, -q}};
  static const int kFaces[] = {0, 8, 4,  0, 5,  10, 2, 4, 9, 2, 11, 5, 1, 6, 8, 1, 10, 7, 3, 9,  6,  3,  7,  11,
                               0, 10, 8, 1, 8,  10, 2, 9, 11, 3, 11, 9, 4, 2, 0, 5, 0,  2, 6, 1,  3,  7,  3,  1,
                               8, 6,  4, 9, 4,  6,  10, 5, 7, 11, 7, 5};
  return buildPolyhedron({kPositions, kFaces, 20, 3}, size, handedness, nullptr, nullptr);
}

}  // namespace d3dmesh
