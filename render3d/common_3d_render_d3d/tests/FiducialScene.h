// The drawing tests' scene: the engine's shape-test frame (one scene unit a pixel, black
// background) begun for each test, fiducial points made in one line, and the checks of a marker
// drawn in a colour.
#pragma once

#include "core/geometry/FiduciaryPt.h"
#include "dxmath/DirectXMath.h"
#include "render3d/d3d_11/tests/ShapePixelScene.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace fidtest {

// A point that is set, of a kind and size at (x, y, z) in the colour (r, g, b), opaque.
inline CFiduciaryPtqv point(unsigned kind, double x, double y, double z, double size, double r, double g, double b) {
  CFiduciaryPtqv p;
  p.setFidPtPosition(x, y, z);
  p.ptShape = kind;
  p.size3D = size;
  p.colorRGBA[0] = r;
  p.colorRGBA[1] = g;
  p.colorRGBA[2] = b;
  p.colorRGBA[3] = 1;
  p.isSet = 1;
  return p;
}

// The diagonal of a scale matrix.
inline DirectX::XMFLOAT3 scaleOf(DirectX::FXMMATRIX m) { return shapetest::turned(m, 1, 1, 1); }

class FiducialScene : public shapetest::PixelScene {
 protected:
  enum Colour { kRed, kGreen, kBlue };

  void SetUp() override {
    PixelScene::SetUp();
    if (!IsSkipped()) beginFrame();
  }

  // The pixel's channel of the colour is bright and clearly above the other two.
  static bool inColour(std::uint32_t p, Colour c) {
    const int v[3] = {red(p), green(p), blue(p)};
    const int mine = v[c], others = std::max(v[(c + 1) % 3], v[(c + 2) % 3]);
    return mine >= 200 && mine - others >= 60;
  }
  // The pixels at (x, y) and r pixels to each side are drawn in the colour.
  void expectMarker(int x, int y, int r, Colour c) const {
    for (auto [px, py] : {std::pair{x, y}, {x - r, y}, {x + r - 1, y}, {x, y - r}, {x, y + r - 1}}) {
      const std::uint32_t p = at(px, py);
      EXPECT_TRUE(inColour(p, c)) << "at " << px << ", " << py << ": " << red(p) << " " << green(p) << " " << blue(p);
    }
  }
};

}  // namespace fidtest
