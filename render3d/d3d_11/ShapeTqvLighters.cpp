// The light markers: one cone or sphere for each switched-on light of a light set.
#include "render3d/d3d_11/ShapeTqvLighters.h"

#include "render3d/d3d_11/M3Dqv.h"
#include "render3d/d3d_11/MBasicShape.h"

using namespace DirectX;

int CShapeTqvLighters::makeLighter8(CMLightqv& lights) {
  if (!engineDevice() || !engineContext()) return E_FAIL;
  LoadContent(0, -1);
  if (deviceMade != engineDevice()) return hrLast;  // no pipeline to draw with
  MeMaterial4CB marker = material.m_mat;
  if (bMaterial) marker.Emissive = XMFLOAT4(1, 0, 0, 1);
  // The shape's own pipeline, so that the markers are drawn where their matrices put them.
  if (light) {
    light->constBufPxlShadUpdate();
    light->constBufPxlShadRendSet();
  }
  bindPipeline();
  const D3dDeviceLink link{engineDevice(), engineContext()};
  for (const MeLIGHT11& l : lights.m_light.meLit) {
    if (!l.bOnOff) continue;
    const std::unique_ptr<CMeshTqv>* mesh = nullptr;
    if (l.Type == 0 || l.Type == 2) {
      mesh = &meshCone;
    } else if (l.Type == 1) {
      mesh = &meshSphere;
    } else {
      continue;
    }
    const XMMATRIX turn = basicshape::turnYOnto(l.Direction.x, l.Direction.y, l.Direction.z);
    const XMMATRIX at = XMMatrixTranslation(l.Position.x, l.Position.y, l.Position.z);
    uploadWorld(XMMatrixMultiply(XMMatrixMultiply(turn, at), engine->m_World), false);
    constbuf4shade::update(link, material.m_pConstBuf.Get(), &marker);
    drawMesh(*mesh);
  }
  return hrLast;
}
