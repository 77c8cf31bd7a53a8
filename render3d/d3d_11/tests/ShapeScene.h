// Helpers of the shape tests: a mesh read back from its device buffers, an engine frame with an
// orthographic camera on the test window (2 scene units a pixel), and the drawn pixels.
#pragma once

#include "render3d/d3d_11/M3Dqv.h"
#include "render3d/d3d_11/MeshT.h"
#include "render3d/d3d_11/ShapeT.h"
#include "platform/d3d11gl/tests/GlTestContext.h"
#include "render3d/d3d_11/tests/EngineOnProvider.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace shapetest {

struct MeshData {
  std::vector<D3DVTX_PNT> vertices;
  std::vector<std::uint16_t> indices;
};

inline DirectX::XMFLOAT4X4 f4x4(DirectX::FXMMATRIX m) {
  DirectX::XMFLOAT4X4 out;
  DirectX::XMStoreFloat4x4(&out, m);
  return out;
}

inline MeshData readMesh(CM3Dqv& e, const CMeshTqv& mesh) {
  MeshData out;
  ID3D11Device* d = e.m_pd3dDevice.Get();
  ID3D11DeviceContext* c = e.m_pImmediateContext.Get();
  const auto v = d3d11gltest::readBuffer(d, c, mesh.m_pVertexBuffer.Get());
  const auto i = d3d11gltest::readBuffer(d, c, mesh.m_pIndexBuffer.Get());
  out.vertices.resize(v.size() / sizeof(D3DVTX_PNT));
  if (!v.empty()) std::memcpy(out.vertices.data(), v.data(), out.vertices.size() * sizeof(D3DVTX_PNT));
  out.indices.resize(i.size() / 2);
  if (!i.empty()) std::memcpy(out.indices.data(), i.data(), out.indices.size() * 2);
  return out;
}

// The left-handed orthographic projection of a width x height box, depth near..far to 0..1.
inline DirectX::XMMATRIX orthographic(float width, float height, float nearZ, float farZ) {
  return DirectX::XMMatrixSet(2 / width, 0, 0, 0, 0, 2 / height, 0, 0, 0, 0, 1 / (farZ - nearZ), 0, 0, 0,
                              -nearZ / (farZ - nearZ), 1);
}

// The test window is 64 x 48 pixels; the scene shows 128 x 96 units about the origin.
constexpr int kWidth = 64, kHeight = 48;
constexpr float kUnitsPerPixel = 2.0f;

// Starts a frame on a black target and puts the camera at z -200 looking along +z.
inline void beginFrame(CM3Dqv& e, DirectX::FXMMATRIX world) {
  e.setClearColor255(0, 0, 0);
  ASSERT_EQ(e.rendB(), 0);
  e.m_World = world;
  e.m_View = DirectX::XMMatrixLookAtLH(DirectX::XMVectorSet(0, 0, -200, 1), DirectX::XMVectorSet(0, 0, 0, 1),
                                       DirectX::XMVectorSet(0, 1, 0, 0));
  e.m_Projection = orthographic(kWidth * kUnitsPerPixel, kHeight * kUnitsPerPixel, 1, 1000);
}

// The engine on its window, initialised.
class EngineReady : public enginetest::EngineOnProvider {
 protected:
  void SetUp() override {
    enginetest::EngineOnProvider::SetUp();
    if (!IsSkipped()) init();
  }
};

// Binds a shape to the engine as the engine's own objects do.
inline void bind(CShapeT& s, CM3Dqv& e) {
  s.engine = &e;
  s.light = &e.m_light;
  s.camera = &e.m_worldViewProj;
}

struct Rgb {
  int r, g, b;
};

inline Rgb rgbOf(std::uint32_t p) { return {int(p & 0xFF), int((p >> 8) & 0xFF), int((p >> 16) & 0xFF)}; }

// The frame's pixels, row 0 at the bottom.
inline std::vector<std::uint32_t> framePixels(CM3Dqv& e) {
  return enginetest::pixels(e.m_pd3dDevice.Get(), e.m_pImmediateContext.Get(), e.m_pBackBuffer.Get());
}

inline bool lit(std::uint32_t p) { return (p & 0xFFFFFFu) != 0; }

// The pixel at scene point (x, y) of the frame (origin at the window's centre).
inline std::uint32_t at(const std::vector<std::uint32_t>& p, float x, float y) {
  const int col = int(kWidth / 2 + x / kUnitsPerPixel), row = int(kHeight / 2 + y / kUnitsPerPixel);
  return p[size_t(row) * kWidth + size_t(col)];
}

}  // namespace shapetest
