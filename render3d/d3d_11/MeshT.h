// CMeshT, an indexed triangle mesh in a vertex and a 16-bit index buffer of the device, and
// CMeshTqv, which makes the procedural meshes: sphere, geodesic sphere, cylinder, cone, arrow,
// torus, cube, box and the regular polyhedra.
#pragma once

#include "d3d11gl/D3D11.h"
#include "render3d/d3d_11/D3DVTX_PNT.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace d3dmesh {
struct MeshGeometry;
}

class CMeshT {
 public:
  virtual ~CMeshT();
  // Shares the other mesh's buffers and copies its index count, shape tag and flags.
  CMeshT& operator=(const CMeshT& other);

  // Binds the buffers as a triangle list (stride 48, R16 indices) and draws every index; the
  // caller sets the shaders and constant buffers.
  void Draw(ID3D11DeviceContext* context);
  // Releases both buffers and empties the mesh; returns 0.
  int cleanData();
  int hasVtx() const { return m_indexCount > 0 ? 1 : 0; }

  ComPtr<ID3D11Buffer> m_pVertexBuffer;
  ComPtr<ID3D11Buffer> m_pIndexBuffer;
  std::uint32_t m_indexCount = 0;
  std::int32_t m_shapeTag = 4;       // 1 for the regular polyhedra; nothing reads it
  std::int32_t m_handedness = 1;     // the generator's handedness argument, where it keeps it
  std::int32_t m_invertNormals = 0;  // the box's inverted-normals argument

 protected:
  CMeshT() = default;
  // Shares the buffers and the index count; tag and flags start at their defaults.
  CMeshT(const CMeshT& other);

  // Creates both buffers on the device of the context. Throws std::runtime_error with "Too many
  // vertices for 16-bit index buffer" for 65,535 vertices or more, and "Failed to create
  // buffer." when the device refuses a buffer (or there is no device).
  void Initialize(ID3D11DeviceContext* context, const std::vector<D3DVTX_PNT>& vertices,
                  const std::vector<std::uint16_t>& indices);
};

class CMeshTqv : public CMeshT {
 public:
  CMeshTqv() = default;
  CMeshTqv(const CMeshTqv& other) : CMeshT(other) {}
  CMeshTqv& operator=(const CMeshTqv& other) {
    CMeshT::operator=(other);
    return *this;
  }
  ~CMeshTqv() override = default;

  // A new empty mesh.
  static std::unique_ptr<CMeshTqv> getMeshT();

  // The generators build the mesh centred on the origin with y up, reverse its winding (and
  // mirror u) when handedness is false, and create its buffers; the exceptions of Initialize
  // pass through and no mesh is handed out.
  static std::unique_ptr<CMeshTqv> CreateSphere(ID3D11DeviceContext* context, float diameter, std::size_t tessellation,
                                                bool handedness);
  static std::unique_ptr<CMeshTqv> CreateSphereGeo(ID3D11DeviceContext* context, float diameter,
                                                   std::size_t tessellation, bool handedness);
  static std::unique_ptr<CMeshTqv> CreateCylinder(ID3D11DeviceContext* context, float diameter, float height,
                                                  std::size_t tessellation, bool handedness);
  static std::unique_ptr<CMeshTqv> CreateCone(ID3D11DeviceContext* context, float diameter, float height,
                                              std::size_t tessellation, bool handedness);
  // Replaces both meshes (the shaft first) and returns 0.
  static std::int32_t CreateArrow(ID3D11DeviceContext* context, std::unique_ptr<CMeshTqv>& head,
                                  std::unique_ptr<CMeshTqv>& shaft, float shaftDiameter, float shaftLength,
                                  float headDiameter, float headLength, std::size_t tessellation, bool handedness);
  static std::unique_ptr<CMeshTqv> CreateTorus(ID3D11DeviceContext* context, float diameter, float thickness,
                                               std::size_t tessellation, bool handedness);

  static std::unique_ptr<CMeshTqv> CreateCube(ID3D11DeviceContext* context, float size, bool handedness);
  static std::unique_ptr<CMeshTqv> CreateBoxWHD(ID3D11DeviceContext* context, float width, float height, float depth,
                                                bool handedness, bool invertNormals);
  static std::unique_ptr<CMeshTqv> CreateTetrahedron(ID3D11DeviceContext* context, float size, bool handedness);
  static std::unique_ptr<CMeshTqv> CreateOctahedron(ID3D11DeviceContext* context, float size, bool handedness);
  static std::unique_ptr<CMeshTqv> CreateDodecahedron(ID3D11DeviceContext* context, float size, bool handedness);
  static std::unique_ptr<CMeshTqv> CreateIcosahedron(ID3D11DeviceContext* context, float size, bool handedness);

 private:
  // Creates the geometry's buffers on the mesh; the owning pointer deletes it when that throws.
  static void build(CMeshTqv& mesh, ID3D11DeviceContext* context, const d3dmesh::MeshGeometry& geometry);
  static std::unique_ptr<CMeshTqv> make(ID3D11DeviceContext* context, const d3dmesh::MeshGeometry& geometry);
  static std::unique_ptr<CMeshTqv> makePolyhedron(ID3D11DeviceContext* context, const d3dmesh::MeshGeometry& geometry,
                                                  bool handedness);
};
