// A frame of the shape tests' engine in which one scene unit is one pixel (the camera of
// shapetest::beginFrame with the orthographic box of the 64 x 48 window), black background;
// shapes drawn in it are read back pixel by pixel.
#pragma once

#include "dxmath/DirectXMath.h"
#include "render3d/d3d_11/tests/ShapeScene.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace shapetest {

// A direction (x, y, z) turned by a row-vector matrix, and where the matrix puts the origin.
inline DirectX::XMFLOAT3 turned(DirectX::FXMMATRIX m, float x, float y, float z) {
  DirectX::XMFLOAT3 out;
  DirectX::XMStoreFloat3(&out, DirectX::XMVector3TransformNormal(DirectX::XMVectorSet(x, y, z, 0), m));
  return out;
}

inline DirectX::XMFLOAT3 origin(DirectX::FXMMATRIX m) {
  DirectX::XMFLOAT3 out;
  DirectX::XMStoreFloat3(&out, DirectX::XMVector3TransformCoord(DirectX::XMVectorZero(), m));
  return out;
}

class PixelScene : public enginetest::EngineOnProvider {
 protected:
  // The engine made and a frame begun with the world the identity.
  void beginFrame() {
    if (!engine->m_pd3dDevice) init();
    shapetest::beginFrame(*engine, DirectX::XMMatrixIdentity());
    engine->m_Projection = orthographic(float(kWidth), float(kHeight), 1, 1000);
  }
  void readBack() {
    frame = framePixels(*engine);
    ASSERT_EQ(frame.size(), size_t(kWidth) * kHeight);
  }
  // The pixel covering the unit square from (x, y) to (x + 1, y + 1) of the scene.
  std::uint32_t at(int x, int y) const { return frame[size_t(y + kHeight / 2) * kWidth + size_t(x + kWidth / 2)]; }
  bool drawn(int x, int y) const { return lit(at(x, y)); }
  static int red(std::uint32_t p) { return rgbOf(p).r; }
  static int green(std::uint32_t p) { return rgbOf(p).g; }
  static int blue(std::uint32_t p) { return rgbOf(p).b; }
  int drawnCount() const {
    int n = 0;
    for (std::uint32_t p : frame) n += lit(p);
    return n;
  }

  std::vector<std::uint32_t> frame;
};

}  // namespace shapetest
