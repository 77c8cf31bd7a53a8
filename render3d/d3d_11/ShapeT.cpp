// The shape base, the basic shapes, the torus, the line between two points and the sized arrow.
#include "render3d/d3d_11/ShapeT.h"

using namespace DirectX;

CShapeT::CShapeT() : mtxRotate(XMMatrixIdentity()), mtxTranslate(XMMatrixIdentity()), mtxScale(XMMatrixIdentity()) {
  wvpRecord.init();
}

CShapeT::~CShapeT() { deviceMade = nullptr; }

bool CShapeT::LoadContent(int, int) { return true; }
void CShapeT::OnRender() {}
int CShapeT::resetMtxRTS() { return 0; }
int CShapeT::hasVtxShape() const { return 0; }
int CShapeT::setRotateTranslate(float, float, float, float, float, float, int) { return 1; }
int CShapeT::makeTexSampler() { return 0; }
int CShapeT::makeConstBufTRS() { return 0; }
int CShapeT::makeVtxShadLayout() { return 0; }
int CShapeT::makePxlShad() { return 0; }
int CShapeT::makeObjectsDefault(int) { return 0; }
int CShapeT::cameraPosition2world() { return 1; }
XMMATRIX CShapeT::LookAtMatrix(FXMVECTOR, FXMVECTOR, FXMVECTOR) { return XMMatrixIdentity(); }
void CShapeT::bindPipeline() {}
void CShapeT::uploadWorld(FXMMATRIX) {}
void CShapeT::uploadMaterial() {}
void CShapeT::drawMesh(const std::unique_ptr<CMeshTqv>&) {}
void CShapeT::emptyMesh(std::unique_ptr<CMeshTqv>& mesh) { mesh.reset(); }
ID3D11Device* CShapeT::engineDevice() const { return nullptr; }
ID3D11DeviceContext* CShapeT::engineContext() const { return nullptr; }

int CShapeTqv::mkCube(float) { return 0; }
int CShapeTqv::mkSphere(float) { return 0; }
int CShapeTqv::mkCone(float, float) { return 0; }
int CShapeTqv::mkCylinder(float, float) { return 0; }
int CShapeTqv::mkArrow(float, float, float, float) { return 0; }
int CShapeTqv::drwCube(float, float, float, float, float, float, int) { return 0; }
int CShapeTqv::drwSphere(float, float, float, float, float, float, int) { return 0; }
int CShapeTqv::drwCone(float, float, float, float, float, float, int) { return 0; }
int CShapeTqv::drwTorus(float, float, float, float, float, float, int) { return 0; }
int CShapeTqv::drwCylinder(float, float, float, float, float, float, int) { return 0; }
int CShapeTqv::drwArrow(float, float, float, float, float, float, int) { return 0; }
int CShapeTqv::bscTrsMatLit4drw(float, float, float, float, float, float, int) { return 0; }

int CShapeTqvTorus::mkTorus(float, float) { return 0; }
int CShapeTqvTorus::sameSize(float, float) const { return 0; }

double CShapeTqv2PtLine::dotProduct(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
void CShapeTqv2PtLine::crossProduct(const double*, const double*, double*) {}
double CShapeTqv2PtLine::vectorMagnitude(double, double, double) { return 0; }
int CShapeTqv2PtLine::lineCylindCrsDot(float, float, float, float, float, float, float) { return 0; }

CShapeTqvArrow::~CShapeTqvArrow() {
  arrowMeshB.reset();
  arrowMeshA.reset();
}
