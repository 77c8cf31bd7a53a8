// The engine's built-in test mesh CMMesh ... CMMeshqv: a cube or two test triangles of
// position-normal-colour vertices in a vertex and a 16-bit index buffer, drawn with the
// mesh's own material and the engine's light set and camera-and-arc-ball object.
#pragma once

#include "d3d11gl/ComPtr.h"
#include "d3d11gl/D3D11.h"
#include "render3d/d3d_11/MDXdefine.h"
#include "render3d/d3d_11/MMaterial.h"
#include "render3d/d3d_11/MeWorldViewProj4CB.h"

#include <cstdint>
#include <vector>

class CM3Dqv;
class CMLight0Shade;
class CWorldViewProject4CameraArcBall;

// Copies take both lists, all values and the material, and share the Direct3D objects.
class CMMesh {
 public:
  CMMesh();

  // The six test vertices (no indices) through vtx2Buf, as left-handed; its result.
  int creatPncTriangle();
  // A cube of 24 vertices and 36 indices about the origin, each face in the colour
  // (face x 0.1, 0.5, 0.5, 1), through vtx2Buf as left-handed; its result.
  int createPncCube(float edge);
  // Keeps the lists, reverses the winding unless right-handed, and makes the vertex buffer
  // (stride 48) and the index buffer (16-bit; none for no indices), bound to the input
  // assembler. More than 65534 vertices are refused with "Too many vertices for 16-bit index
  // buffer" and E_INVALIDARG, the buffers as they were. 0 or the failing creation's code.
  int vtx2Buf(int type, const std::vector<D3DVTX_PNCs>& vertices, const std::vector<uint16_t>& indices,
              bool rightHanded);
  // Swaps the first and third index of every triangle. 1.
  int reverseWinding();
  // The vertex stage and input layout (pixel stage) of the mesh's shader index, bound; the
  // result code.
  int createVtxShadLayout();
  int createPxlShad();
  // The camera-and-arc-ball object's b0 buffer made (updated) without object transform and
  // bound: 0 (its result for the update); -1 without the object.
  int makeSetConstBufWoldViewProject();
  int updateConstBufWoldViewProject();

  std::vector<D3DVTX_PNCs> m_vertices;
  std::vector<uint16_t> m_indices;
  int m_nMeshKind = 1;  // 1 the cube, else the two test triangles
  ComPtr<ID3D11Buffer> m_pVertexBuffer;
  ComPtr<ID3D11Buffer> m_pIndexBuffer;
  ComPtr<ID3D11Buffer> m_pReservedBuf;  // nothing makes it
  MeWorldViewProj4CB m_wvp;
  int m_nVtxType = 2;  // the shader index
  ComPtr<ID3D11VertexShader> m_pVertexShader;
  ComPtr<ID3D11InputLayout> m_pInputLayout;
  ComPtr<ID3D11PixelShader> m_pPixelShader;
  CM3Dqv* m_pM3D = nullptr;                            // not owned
  CMLight0Shade* m_pLight = nullptr;                   // not owned
  CWorldViewProject4CameraArcBall* m_pWvp = nullptr;  // not owned
  CMMaterialqv m_material;
  int m_hr = 0;  // the last Direct3D result
};

class CMMesh08Rend : public CMMesh {
 public:
  CMMesh08Rend() = default;
  CMMesh08Rend(const CMMesh08Rend&) = default;
  CMMesh08Rend& operator=(const CMMesh08Rend&) = default;
  virtual ~CMMesh08Rend() = default;

  // The light buffer, the material linked to the mesh's engine with its buffer, the b0 buffer,
  // the shaders and layout, then the cube of edge 60 (kind 1) or the test triangles. 0.
  virtual int makeContent();
  // The b0, light (b2) and material (b1, no texture) buffers updated and bound, the shaders
  // set, and the cube drawn indexed or the triangles as six vertices, as a triangle list. The
  // content is made first when a shader or the layout is missing; nothing is drawn while one
  // is still missing or the geometry has no buffers. 0.
  virtual int rend();
};

class CMMesh09File : public CMMesh08Rend {
 public:
  int cleanMeshs() { return 0; }
  int createMesh() { return 0; }
  int initMeshs() { return 0; }
};

class CMMeshqv : public CMMesh09File {};
