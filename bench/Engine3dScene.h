// The scene of the 3D engine benchmark and its engine path: a lit, vertex-coloured sphere drawn
// through the Direct3D layer with the engine's shader table and constant buffers. The per-frame
// work of the engine path is the one function engineDraw, so that the engine's own renderer can
// take its place.
#pragma once

#include "d3d11gl/D3D11.h"
#include "dxmath/DirectXMath.h"
#include "render3d/d3d_11/ConstBuf4Shade.h"
#include "render3d/d3d_11/MLight.h"
#include "render3d/d3d_11/MOutputMerg.h"
#include "render3d/d3d_11/MeMaterial4CB.h"
#include "render3d/d3d_11/MeWorldViewProj4CB.h"

#include <string>
#include <vector>

namespace engine3dbench {

// The vertex of shader pairs 1 and 2: position, normal and colour, 48 bytes.
struct VertexPNC {
  DirectX::XMFLOAT4 position;
  DirectX::XMFLOAT4 normal;
  DirectX::XMFLOAT4 colour;
};
static_assert(sizeof(VertexPNC) == 48);

// The shader pair both paths draw with: vertex colours, lit per pixel for shadeType 2.
inline constexpr int kPair = 1;

// A unit sphere of `segments` steps around and segments / 2 rings as a triangle list of
// segments * segments triangles (two per quad, the pole ones degenerate), coloured by its normal.
std::vector<VertexPNC> sphereTriangles(int segments);

// The four blocks the pair reads, byte for byte as both paths upload them.
struct ShadeRecords {
  MeWorldViewProj4CB wvp;               // b0
  MeMaterial4CB material;               // b1
  MeLIGHT light;                        // b2
  CB4COLORSRC_OUTMERGE colourSources;  // b3
};

// Eight lights on (directional and point, around the eye), per-pixel shading, a grey material with
// specular, the vertex colour as diffuse and ambient source, the camera of turnWorld at angle 0.
ShadeRecords shadeRecords(float aspect);
// The world turned by `angle` radians about y, the eye at z -3.2 looking at the sphere, a 45 degree
// projection of `aspect`; every matrix transposed, as the shaders read row vectors.
void turnWorld(MeWorldViewProj4CB& wvp, float angle, float aspect);

// A colour target with depth of one size, bound with its viewport, culling off and depth LESS.
struct EngineTarget {
  ComPtr<ID3D11Texture2D> colour, depth;
  ComPtr<ID3D11RenderTargetView> rtv;
  ComPtr<ID3D11DepthStencilView> dsv;
  ComPtr<ID3D11RasterizerState> rasterizer;
  ComPtr<ID3D11DepthStencilState> depthState;
};
// Empty, or what failed.
std::string makeEngineTarget(const D3dDeviceLink& link, UINT width, UINT height, EngineTarget& target);
void clearEngineTarget(const D3dDeviceLink& link, const EngineTarget& target);

// The device objects of the scene: the pair's stages and input layout from the shader table, the
// vertex buffer and the four constant buffers made from the records.
struct EngineScene {
  D3dDeviceLink link;
  ComPtr<ID3D11VertexShader> vertexShader;
  ComPtr<ID3D11PixelShader> pixelShader;
  ComPtr<ID3D11InputLayout> layout;
  ComPtr<ID3D11Buffer> vertexBuffer;
  UINT vertexCount = 0;
  ComPtr<ID3D11Buffer> constBufs[4];
};
// Empty, or what failed (with the shader log where a stage does not build).
std::string makeEngineScene(const D3dDeviceLink& link, const std::vector<VertexPNC>& vertices,
                            const ShadeRecords& records, EngineScene& scene);

// One frame's drawing of the scene on the bound target: pipeline state, b0 from `wvp`, b0..b3
// bound, one draw of every vertex.
void engineDraw(EngineScene& scene, const MeWorldViewProj4CB& wvp);

}  // namespace engine3dbench
