// The mesh buffers, their drawing, and the generators on top of the geometry builders.
#include "render3d/d3d_11/MeshT.h"

#include "render3d/d3d_11/MeshGeometry.h"

#include <stdexcept>

namespace {

// Turns a failed device call into an exception, so a generator never returns a mesh whose buffers
// could not be made.
void throwIfFailed(HRESULT hr) {
  if (FAILED(hr)) throw std::runtime_error("Failed to create buffer.");
}

}  // namespace

// Copying shares the device buffers through their reference counts and duplicates no vertex data.
// Resetting or re-initialising one mesh later leaves the other's buffers alive.
CMeshT::CMeshT(const CMeshT& other)
    : m_pVertexBuffer(other.m_pVertexBuffer), m_pIndexBuffer(other.m_pIndexBuffer), m_indexCount(other.m_indexCount) {}

CMeshT& CMeshT::operator=(const CMeshT& other) {
  m_pVertexBuffer = other.m_pVertexBuffer;
  m_pIndexBuffer = other.m_pIndexBuffer;
  m_indexCount = other.m_indexCount;
  m_shapeTag = other.m_shapeTag;
  m_handedness = other.m_handedness;
  m_invertNormals = other.m_invertNormals;
  return *this;
}

// Gives up this mesh's references; a buffer shared with a copy lives on until its last holder lets
// go.
CMeshT::~CMeshT() {
  m_pIndexBuffer.Reset();
  m_pVertexBuffer.Reset();
}

void CMeshT::Initialize(ID3D11DeviceContext* context, const std::vector<D3DVTX_PNT>& vertices,
                        const std::vector<std::uint16_t>& indices) {
  // At most 65534 vertices pass, so the highest index is 65533. The test comes before any Reset,
  // so a refused list leaves the present buffers in place.
  if (vertices.size() >= 0xFFFF) throw std::runtime_error("Too many vertices for 16-bit index buffer");
  ComPtr<ID3D11Device> device;
  // GetDevice hands out a counted reference, which the local ComPtr releases on every way out. A
  // null context leaves device empty and ends in the exception below.
  if (context) context->GetDevice(device.GetAddressOf());
  if (!device) throw std::runtime_error("Failed to create buffer.");

  // GetAddressOf does not release what the pointer holds, so without this Reset a second
  // Initialize would leak the old buffer.
  m_pVertexBuffer.Reset();
  D3D11_BUFFER_DESC desc{};
  // An empty list gives a width of 0, which CreateBuffer rejects, so it too ends in an exception.
  desc.ByteWidth = static_cast<UINT>(vertices.size() * sizeof(D3DVTX_PNT));
  desc.Usage = D3D11_USAGE_DEFAULT;
  desc.BindFlags = D3D11_BIND_VERTEX_BUFFER;
  D3D11_SUBRESOURCE_DATA data{};
  // CreateBuffer copies the data during the call, so the vectors may be destroyed afterwards.
  data.pSysMem = vertices.data();
  throwIfFailed(device->CreateBuffer(&desc, &data, m_pVertexBuffer.GetAddressOf()));

  m_pIndexBuffer.Reset();
  // The descriptor is reused: only size and bind flag change, the default usage carries over.
  desc.ByteWidth = static_cast<UINT>(indices.size() * sizeof(std::uint16_t));
  desc.BindFlags = D3D11_BIND_INDEX_BUFFER;
  data.pSysMem = indices.data();
  throwIfFailed(device->CreateBuffer(&desc, &data, m_pIndexBuffer.GetAddressOf()));

  m_indexCount = static_cast<std::uint32_t>(indices.size());
}

// Sets just the input assembler state and issues the draw. Shaders, input layout and constant
// buffers must already be bound, and context must not be null.
void CMeshT::Draw(ID3D11DeviceContext* context) {
  context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
  const UINT stride = sizeof(D3DVTX_PNT), offset = 0;
  ID3D11Buffer* vertexBuffer = m_pVertexBuffer.Get();
  context->IASetVertexBuffers(0, 1, &vertexBuffer, &stride, &offset);
  // The format has to match the uint16_t elements that Initialize uploaded.
  context->IASetIndexBuffer(m_pIndexBuffer.Get(), DXGI_FORMAT_R16_UINT, 0);
  context->DrawIndexed(m_indexCount, 0, 0);
}

// Zeroing the count makes a later Draw submit no indices. The mesh can be filled again with
// Initialize.
int CMeshT::cleanData() {
  m_pVertexBuffer.Reset();
  m_pIndexBuffer.Reset();
  m_indexCount = 0;
  return 0;
}

void CMeshTqv::build(CMeshTqv& mesh, ID3D11DeviceContext* context, const d3dmesh::MeshGeometry& geometry) {
  mesh.Initialize(context, geometry.vertices, geometry.indices);
}

// If the upload throws, the unique_ptr frees the half-made mesh.
std::unique_ptr<CMeshTqv> CMeshTqv::make(ID3D11DeviceContext* context, const d3dmesh::MeshGeometry& geometry) {
  auto mesh = std::make_unique<CMeshTqv>();
  build(*mesh, context, geometry);
  return mesh;
}

// The geometry arrives with its winding already settled, so handedness is only recorded here and
// must be the value given to the builder. The four regular solids go through this path and carry
// shape tag 1.
std::unique_ptr<CMeshTqv> CMeshTqv::makePolyhedron(ID3D11DeviceContext* context,
                                                   const d3dmesh::MeshGeometry& geometry, bool handedness) {
  auto mesh = make(context, geometry);
  mesh->m_handedness = handedness ? 1 : 0;
  mesh->m_shapeTag = 1;
  return mesh;
}

// The mesh has no buffers until Initialize is called on it.
std::unique_ptr<CMeshTqv> CMeshTqv::getMeshT() { return std::make_unique<CMeshTqv>(); }

// The builder applies handedness to the geometry; the mesh itself does not record it on this path.
// Tessellations above 180 throw in Initialize.
std::unique_ptr<CMeshTqv> CMeshTqv::CreateSphere(ID3D11DeviceContext* context, float diameter,
                                                 std::size_t tessellation, bool handedness) {
  return make(context, d3dmesh::sphere(diameter, tessellation, handedness));
}

// Here tessellation is the number of subdivision levels, not a segment count, and each one
// quadruples the triangles: 3 gives 8 x 64 = 512. From 7 on Initialize throws.
std::unique_ptr<CMeshTqv> CMeshTqv::CreateSphereGeo(ID3D11DeviceContext* context, float diameter,
                                                    std::size_t tessellation, bool handedness) {
  return make(context, d3dmesh::geoSphere(diameter, tessellation, handedness));
}

std::unique_ptr<CMeshTqv> CMeshTqv::CreateCylinder(ID3D11DeviceContext* context, float diameter, float height,
                                                   std::size_t tessellation, bool handedness) {
  return make(context, d3dmesh::cylinder(diameter, height, tessellation, handedness));
}

std::unique_ptr<CMeshTqv> CMeshTqv::CreateCone(ID3D11DeviceContext* context, float diameter, float height,
                                               std::size_t tessellation, bool handedness) {
  return make(context, d3dmesh::cone(diameter, height, tessellation, handedness));
}

// Makes two separate meshes that can be drawn with the same world matrix, since the head's offset
// is already in its vertices. Whatever head and shaft held before is destroyed.
std::int32_t CMeshTqv::CreateArrow(ID3D11DeviceContext* context, std::unique_ptr<CMeshTqv>& head,
                                   std::unique_ptr<CMeshTqv>& shaft, float shaftDiameter, float shaftLength,
                                   float headDiameter, float headLength, std::size_t tessellation, bool handedness) {
  d3dmesh::MeshGeometry headGeometry, shaftGeometry;
  // Both geometries are complete before the caller's pointers are replaced.
  d3dmesh::arrow(headGeometry, shaftGeometry, shaftDiameter, shaftLength, headDiameter, headLength, tessellation,
                 handedness);
  shaft = std::make_unique<CMeshTqv>();
  head = std::make_unique<CMeshTqv>();
  build(*shaft, context, shaftGeometry);
  build(*head, context, headGeometry);
  shaft->m_handedness = handedness ? 1 : 0;
  head->m_handedness = handedness ? 1 : 0;
  return 0;
}

std::unique_ptr<CMeshTqv> CMeshTqv::CreateTorus(ID3D11DeviceContext* context, float diameter, float thickness,
                                                std::size_t tessellation, bool handedness) {
  return make(context, d3dmesh::torus(diameter, thickness, tessellation, handedness));
}

std::unique_ptr<CMeshTqv> CMeshTqv::CreateCube(ID3D11DeviceContext* context, float size, bool handedness) {
  return make(context, d3dmesh::box(size, size, size, handedness, false));
}

// Both flags have already shaped the vertices and indices in box; the fields just keep a record of
// them.
std::unique_ptr<CMeshTqv> CMeshTqv::CreateBoxWHD(ID3D11DeviceContext* context, float width, float height,
                                                 float depth, bool handedness, bool invertNormals) {
  auto mesh = make(context, d3dmesh::box(width, height, depth, handedness, invertNormals));
  mesh->m_handedness = handedness ? 1 : 0;
  mesh->m_invertNormals = invertNormals ? 1 : 0;
  return mesh;
}

// Size is the distance from the centre to a corner, not an edge length.
std::unique_ptr<CMeshTqv> CMeshTqv::CreateTetrahedron(ID3D11DeviceContext* context, float size, bool handedness) {
  return makePolyhedron(context, d3dmesh::tetrahedron(size, handedness), handedness);
}

std::unique_ptr<CMeshTqv> CMeshTqv::CreateOctahedron(ID3D11DeviceContext* context, float size, bool handedness) {
  return makePolyhedron(context, d3dmesh::octahedron(size, handedness), handedness);
}

std::unique_ptr<CMeshTqv> CMeshTqv::CreateDodecahedron(ID3D11DeviceContext* context, float size, bool handedness) {
  return makePolyhedron(context, d3dmesh::dodecahedron(size, handedness), handedness);
}

std::unique_ptr<CMeshTqv> CMeshTqv::CreateIcosahedron(ID3D11DeviceContext* context, float size, bool handedness) {
  return makePolyhedron(context, d3dmesh::icosahedron(size, handedness), handedness);
}
