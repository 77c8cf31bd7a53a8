// The coordinate cross: three arrow pairs turned onto +X, +Y and +Z.
#include "render3d/d3d_11/ShapeTqvArrowXYZ.h"

#include "render3d/d3d_11/M3Dqv.h"
#include "render3d/d3d_11/MLight.h"

using namespace DirectX;

namespace {

struct AxisBlock {
  int pair;
  float angle;  // about Z for the X arrow, about X for the Z arrow
  char about;
  XMFLOAT4 emissive;
  XMFLOAT4 colour;  // ambient, diffuse and specular
  float specularPower;
};

// In drawing order: +Y red, +X green, +Z blue. The arrow meshes point along +Y.
constexpr AxisBlock kBlocks[3] = {
    // x red, y green, z blue: with +Y red and +X green the axes read as each other.
    {1, 0.0f, 'Y', {0.0f, 0.1f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f, 1.0f}, 127.0f},
    {0, -1.5707964f, 'Z', {0.1f, 0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f, 1.0f}, 128.0f},
    {2, 1.5707964f, 'X', {0.0f, 0.0f, 0.5f, 1.0f}, {0.0f, 0.0f, 1.0f, 1.0f}, 127.0f},
};

XMMATRIX blockRotation(const AxisBlock& b) {
  if (b.about == 'Z') return XMMatrixRotationZ(b.angle);
  if (b.about == 'X') return XMMatrixRotationX(b.angle);
  return XMMatrixIdentity();
}

void setColours(MeMaterial4CB& m, const XMFLOAT4& emissive, const XMFLOAT4& colour, float power) {
  m.Emissive = emissive;
  m.Ambient = m.Diffuse = m.Specular = colour;
  m.SpecularPower = power;
  m.bUseTexture = 0;
}

}  // namespace

CShapeTqvArrowXYZ::~CShapeTqvArrowXYZ() {
  for (int pair = 2; pair >= 0; --pair) {
    axisMesh[pair][1].reset();
    axisMesh[pair][0].reset();
  }
}

int CShapeTqvArrowXYZ::make3DirAxes(float shaftDiameter, float shaftLength, float headDiameter, float headLength) {
  for (auto& pair : axisMesh) makeArrowMeshes(pair, shaftDiameter, shaftLength, headDiameter, headLength, true);
  return 0;
}

bool CShapeTqvArrowXYZ::LoadContent() {
  makeResources();
  if (bMaterial) {
    setColours(material.m_mat, {0.0f, 0.0f, 0.5f, 1.0f}, {0.0f, 0.0f, 1.0f, 1.0f}, 128.0f);
    material.ConstBufPxlShadMake();
    uploadMaterial();
  }
  make3DirAxes(fShaftDiameter, fShaftLength, fHeadDiameter, fHeadLength);
  return true;
}

void CShapeTqvArrowXYZ::drawAxes(float tx, float ty, float tz, const XMVECTORF32* colour) {
  if (!engineContext()) return;
  if (light) light->constBufPxlShadUpdate();
  bindPipeline();
  if (colour && bMaterial) {
    for (int i = 0; i < 4; ++i) fColor[i] = colour->f[i];
    MeMaterial4CB& m = material.m_mat;
    setColours(m, {0.0f, 0.0f, 0.0f, 0.0f}, {colour->f[0], colour->f[1], colour->f[2], 1.0f}, 20.0f);
    m.nColorEnhance = 0;
    m.Padding = 0.0f;
    uploadMaterial();
  }
  mtxScale = XMMatrixIdentity();
  mtxTranslate = XMMatrixTranslation(tx, ty, tz) * engine->m_World;
  for (const AxisBlock& b : kBlocks) {
    mtxRotate = blockRotation(b);
    uploadWorld((mtxScale * mtxRotate) * mtxTranslate, true);
    if (!colour && bMaterial) {
      setColours(material.m_mat, b.emissive, b.colour, b.specularPower);
      uploadMaterial();
    }
    drawMesh(axisMesh[b.pair][0]);
    drawMesh(axisMesh[b.pair][1]);
  }
}

void CShapeTqvArrowXYZ::OnRender() { drawAxes(0.0f, 0.0f, 0.0f, nullptr); }

void CShapeTqvArrowXYZ::OnRenderT(float tx, float ty, float tz, const XMVECTORF32& colour) {
  drawAxes(tx, ty, tz, &colour);
}
