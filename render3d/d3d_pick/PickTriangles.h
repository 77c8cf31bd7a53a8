// The triangles the picks test: the used vertices of a vertex buffer taken as a triangle list,
// and the triangles of a device mesh read back to the processor.
#pragma once

#include "dxmath/DirectXMath.h"

#include <cstdint>
#include <vector>

class CM3Dqv;
class CMVB;
class CMeshT;

namespace d3dpick {

// The vertex list of a buffer: its block, the stride of its vertex type (the position is the
// first four floats of every type) and the complete triangles among the used vertices, never
// more than the block holds.
struct VertexList {
  const unsigned char* base = nullptr;
  int stride = 0;
  int64_t triangles = 0;

  // Corner k (0..2) of triangle i, w = 0.
  DirectX::XMVECTOR corner(int64_t i, int k) const;
};

// False when the buffer has no block or no known vertex type.
bool vertexList(CMVB* buffer, VertexList& out);

// The mesh's triangles, three corners each (w = 0), read from its vertex and index buffers on the
// engine's device; triangles with an index outside the vertices are left out. False without an
// engine context or device buffers.
bool meshTriangles(CM3Dqv* engine, const CMeshT* mesh, std::vector<DirectX::XMVECTOR>& corners);

}  // namespace d3dpick
