// The vertex and 16-bit index lists of the procedural meshes, built on the processor before
// CMeshTqv puts them into device buffers. Every builder applies the winding reversal itself
// when its handedness argument is false.
#pragma once

#include "render3d/d3d_11/D3DVTX_PNT.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace d3dmesh {

struct MeshGeometry {
  std::vector<D3DVTX_PNT> vertices;
  std::vector<std::uint16_t> indices;  // triangle list
};

// Exchanges the first and third index of every triangle and mirrors every u (u := 1 - u).
void reverseWinding(MeshGeometry& mesh);

// Curved meshes, centred on the origin with y up. The sphere and torus need a tessellation of at
// least 1, the cylinder and cone at least 3; the geodesic sphere takes 0 subdivisions.
MeshGeometry sphere(float diameter, std::size_t tessellation, bool handedness);
MeshGeometry geoSphere(float diameter, std::size_t subdivisions, bool handedness);
MeshGeometry cylinder(float diameter, float height, std::size_t tessellation, bool handedness);
MeshGeometry cone(float diameter, float height, std::size_t tessellation, bool handedness);
// The shaft spans y = -shaftLength/2 .. shaftLength/2, the head sits on it; fewer than 3 steps
// are raised to 3.
void arrow(MeshGeometry& head, MeshGeometry& shaft, float shaftDiameter, float shaftLength, float headDiameter,
           float headLength, std::size_t tessellation, bool handedness);
MeshGeometry torus(float diameter, float thickness, std::size_t tessellation, bool handedness);

// Flat-faced meshes: every face has its own vertices carrying the face normal.
MeshGeometry box(float width, float height, float depth, bool handedness, bool invertNormals);
MeshGeometry tetrahedron(float size, bool handedness);
MeshGeometry octahedron(float size, bool handedness);
MeshGeometry dodecahedron(float size, bool handedness);
MeshGeometry icosahedron(float size, bool handedness);

}  // namespace d3dmesh
