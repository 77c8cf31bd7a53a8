// The coordinate cross: three arrow pairs turned onto +X, +Y and +Z.
#include "render3d/d3d_11/ShapeTqvArrowXYZ.h"

using namespace DirectX;

CShapeTqvArrowXYZ::~CShapeTqvArrowXYZ() {
  for (int pair = 2; pair >= 0; --pair) {
    axisMesh[pair][1].reset();
    axisMesh[pair][0].reset();
  }
}

void CShapeTqvArrowXYZ::OnRender() {}
bool CShapeTqvArrowXYZ::LoadContent() { return true; }
void CShapeTqvArrowXYZ::OnRenderT(float, float, float, const XMVECTORF32&) {}
int CShapeTqvArrowXYZ::make3DirAxes(float, float, float, float) { return 0; }
