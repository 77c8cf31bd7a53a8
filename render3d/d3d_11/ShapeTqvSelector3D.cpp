// The selection box: twelve edge cylinders made from the box and drawn in the engine's world.
#include "render3d/d3d_11/ShapeTqvSelector3D.h"

#include "render3d/d3d_11/M3Dqv.h"

using namespace DirectX;

namespace {

// The two corners of each edge, as indices into (x min, x max), (y min, y max), (z min, z max):
// the four edges of the z max face, the four of the z min face, then the four along z.
struct EdgeCorners {
  int x1, y1, z1, x2, y2, z2;
};
constexpr EdgeCorners kEdges[12] = {
    {0, 0, 1, 1, 0, 1}, {1, 0, 1, 1, 1, 1}, {1, 1, 1, 0, 1, 1}, {0, 1, 1, 0, 0, 1},
    {0, 0, 0, 1, 0, 0}, {1, 0, 0, 1, 1, 0}, {1, 1, 0, 0, 1, 0}, {0, 1, 0, 0, 0, 0},
    {0, 1, 0, 0, 1, 1}, {1, 1, 0, 1, 1, 1}, {0, 0, 0, 0, 0, 1}, {1, 0, 0, 1, 0, 1},
};

}  // namespace

CShapeTqvSelector3D::CShapeTqvSelector3D() {
  for (int i = 0; i < 12; ++i) edgeRotate[i] = edgeTranslate[i] = XMMatrixIdentity();
  material.initMaterialColorDAS(nSelectColor);
}

int CShapeTqvSelector3D::setSelectXYZ(double xMin, double xMax, double yMin, double yMax, double zMin, double zMax) {
  dXmin = xMin;
  dXmax = xMax;
  dYmin = yMin;
  dYmax = yMax;
  dZmin = zMin;
  dZmax = zMax;
  return 0;
}

int CShapeTqvSelector3D::makeSelectLines(double xMin, double xMax, double yMin, double yMax, double zMin,
                                         double zMax) {
  setSelectXYZ(xMin, xMax, yMin, yMax, zMin, zMax);
  return makeSelect();
}

CShapeTqvSelector3D::EdgeSource CShapeTqvSelector3D::edgeSource() const {
  EdgeSource s;
  const double box[6] = {dXmin, dXmax, dYmin, dYmax, dZmin, dZmax};
  for (int k = 0; k < 6; ++k) s.box[k] = float(box[k]);
  s.diameter = fEdgeDiameter;
  s.device = engineDevice();
  return s;
}

int CShapeTqvSelector3D::makeSelect() {
  if (!engineContext()) return 0;
  const EdgeSource source = edgeSource();
  if (m_edgesMade && source == m_edgesMadeFrom) return 0;
  const float* b = source.box;  // x min, x max, y min, y max, z min, z max
  for (int i = 0; i < 12; ++i) {
    const EdgeCorners& e = kEdges[i];
    bs00LineCylindCrsDot(b[e.x1], b[2 + e.y1], b[4 + e.z1], b[e.x2], b[2 + e.y2], b[4 + e.z2], 0.0f, i);
  }
  m_edgesMade = true;
  m_edgesMadeFrom = source;
  return 0;
}

int CShapeTqvSelector3D::bs00LineCylindCrsDot(float x1, float y1, float z1, float x2, float y2, float z2, float width,
                                              int edge) {
  if (edge < 0 || edge >= 12) return 0;
  // The edge is the line cylinder of a two-point line of the edge's diameter; its mesh and
  // matrices are taken over.
  CShapeTqv2PtLine line;
  line.engine = engine;
  line.fLineDiameter = fEdgeDiameter;
  line.lineCylindCrsDot(x1, y1, z1, x2, y2, z2, width);
  // The line only shapes the edge: the selector's own last creation result stays its hrLast.
  if (line.nShapeKind != kShapeCylinder) return 0;  // too short: the edge stays as it was
  if (!line.meshCylinder) return hrLast;            // the mesh could not be made
  edgeMesh[edge] = std::move(line.meshCylinder);
  edgeRotate[edge] = line.mtxRotate;
  edgeTranslate[edge] = line.mtxTranslate;
  return hrLast;
}

int CShapeTqvSelector3D::initMaterialColorDAS(COLORREF colour) {
  nSelectColor = colour;
  material.initMaterialColorDAS(colour);
  return 0;
}

int CShapeTqvSelector3D::loadContent() {
  ID3D11Device* device = engineDevice();
  if (!device || !engineContext()) return E_FAIL;
  // The GPU objects are made once per device; a caller that loads at every frame only gets the
  // material refreshed.
  if (deviceMade != device || !vertexShader || !pixelShader || !cbWorldViewProj) {
    LoadContent(0, kShapeNone);
  } else if (light && !light->m_pConstBuf) {
    light->constBufPxlShadMake();
  }
  if (bMaterial) {
    material.initMaterialColorDAS(nSelectColor);
    if (!material.m_pConstBuf) {
      material.m_pEngine = engine;
      material.m_d3d = D3dDeviceLink{device, engineContext()};
      material.ConstBufPxlShadMake();
    }
    uploadMaterial();
  }
  makeSelect();
  return 0;
}

int CShapeTqvSelector3D::onRender() {
  // Objects made on another (or no) device must not reach this device's context: nothing drawn.
  if (!engine || !light || !engineContext() || !deviceMade || deviceMade != engineDevice()) return E_FAIL;
  light->constBufPxlShadUpdate();
  light->constBufPxlShadRendSet();
  bindPipeline();
  if (bMaterial) uploadMaterial();
  mtxRotate = mtxTranslate = mtxScale = XMMatrixIdentity();
  for (int i = 0; i < 12; ++i) {
    mtxTranslate = XMMatrixMultiply(edgeTranslate[i], engine->m_World);
    mtxRotate = edgeRotate[i];
    if (!edgeMesh[i]) continue;
    uploadWorld(XMMatrixMultiply(XMMatrixMultiply(mtxScale, mtxRotate), mtxTranslate));
    drawMesh(edgeMesh[i]);
  }
  return 0;
}
