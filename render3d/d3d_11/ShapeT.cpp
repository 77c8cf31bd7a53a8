// The shape base, the basic shapes, the torus, the line between two points and the sized arrow.
#include "render3d/d3d_11/ShapeT.h"

#include "render3d/d3d_11/ConstBuf4Shade.h"
#include "render3d/d3d_11/M3Dqv.h"
#include "render3d/d3d_11/MLight.h"
#include "render3d/d3d_11/MVB.h"
#include "render3d/d3d_11/WorldViewProject4CameraArcBall.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <exception>
#include <initializer_list>
#include <utility>

using namespace DirectX;

namespace {

// Holds a shape's GPU resources, its meshes by kind and its transforms, and draws them through the
// engine's context. LoadContent() makes the resources and records their device in deviceMade,
// which drawable() compares with the engine's device before OnRender() or the batch methods use
// them. The mk methods replace one mesh and select its kind for OnRender(), while the drw methods
// draw a given kind at once with a transform passed in. wvpRecord is the shared link: fillWorld()
// writes it, uploadWorld() sends it, and bindAsDrawn() sends it again after a batch.
constexpr float kDegreesToRadians = 0.017453292f;
constexpr UINT kLightSlot = 2;

void storeTo(XMFLOAT4X4& out, FXMMATRIX m) { XMStoreFloat4x4(&out, m); }

// Normals need this matrix to stay perpendicular under uneven scaling: a scale of 2 along x
// becomes 0.5 for them. The matrix must be invertible, so a zero scale gives no usable normals.
// The translation lands in the fourth column, outside the 3x3 part that turns a normal.
XMMATRIX inverseTranspose(FXMMATRIX m) { return XMMatrixTranspose(XMMatrixInverse(nullptr, m)); }

// A generator's mesh, or none when it cannot make the buffers (no device, too many vertices).
template <class Generate>
std::unique_ptr<CMeshTqv> generated(Generate generate) {
  try {
    return generate();
  } catch (const std::exception&) {
    return nullptr;
  }
}

}  // namespace

// Identity matrices put an untouched shape at the engine's world origin, unscaled.
CShapeT::CShapeT() : mtxRotate(XMMatrixIdentity()), mtxTranslate(XMMatrixIdentity()), mtxScale(XMMatrixIdentity()) {
  wvpRecord.init();
}

CShapeT::~CShapeT() { deviceMade = nullptr; }

ID3D11Device* CShapeT::engineDevice() const { return vtxshade::deviceOf(engine); }

ID3D11DeviceContext* CShapeT::engineContext() const { return vtxshade::contextOf(engine); }

D3dDeviceLink CShapeT::engineLink() const { return D3dDeviceLink{engineDevice(), engineContext()}; }

// This drops the mesh's own references to its buffers. A batch group that took the mesh holds
// references too, so its buffers last until the flush.
void CShapeT::emptyMesh(std::unique_ptr<CMeshTqv>& mesh) {
  if (mesh) mesh->cleanData();
  mesh.reset();
}

// Both views are made from fColor as it is now; a later change of fColor needs this call again to
// reach the textures. The returned result and deviceMade follow the sampler.
int CShapeT::makeTexSampler() {
  ID3D11Device* device = engineDevice();
  texture.m_pM3D = engine;
  hrLast = texture.makeColorShaderResourceView(fColor[0], fColor[1], fColor[2], srvColorB);
  hrLast = texture.makeColorShaderResourceView(fColor[0], fColor[1], fColor[2], srvColorA);
  D3D11_SAMPLER_DESC sd{};
  sd.Filter = D3D11_FILTER_MIN_MAG_MIP_LINEAR;
  sd.AddressU = D3D11_TEXTURE_ADDRESS_WRAP;
  sd.AddressV = D3D11_TEXTURE_ADDRESS_WRAP;
  sd.AddressW = D3D11_TEXTURE_ADDRESS_CLAMP;
  sd.MipLODBias = 0.0f;
  sd.MaxAnisotropy = 1;
  sd.ComparisonFunc = D3D11_COMPARISON_NEVER;
  std::fill(std::begin(sd.BorderColor), std::end(sd.BorderColor), 1.0f);
  // The full float range leaves the choice of mip level unclamped.
  sd.MinLOD = -FLT_MAX;
  sd.MaxLOD = FLT_MAX;
  samplerLinear.Reset();
  hrLast = device ? device->CreateSamplerState(&sd, samplerLinear.GetAddressOf()) : E_POINTER;
  deviceMade = FAILED(hrLast) ? nullptr : device;
  return hrLast;
}

// The buffer is sized for the whole record, which uploadWorld() and bindAsDrawn() later overwrite
// in one piece.
int CShapeT::makeConstBufTRS() {
  hrLast = constbuf4shade::make(engineLink(), sizeof(MeWorldViewProj4CB), &wvpRecord, cbWorldViewProj);
  deviceMade = FAILED(hrLast) ? nullptr : engineDevice();
  return hrLast;
}

int CShapeT::makeVtxShadLayout() {
  ID3D11Device* device = engineDevice();
  hrLast = vtxshade::createVtxShadLayout(device, engineContext(), nShaderIndex, 0, vertexShader, inputLayout);
  // The layout's result is kept but does not decide: the device counts as used once the
  // vertex stage is made.
  deviceMade = vertexShader ? device : nullptr;
  return hrLast;
}

int CShapeT::makePxlShad() {
  ID3D11Device* device = engineDevice();
  hrLast = vtxshade::createPxlShad(device, engineContext(), nShaderIndex, 0, pixelShader);
  // A failure leaves deviceMade as the vertex stage set it.
  if (SUCCEEDED(hrLast)) deviceMade = device;
  return hrLast;
}

// The steps share hrLast and deviceMade, so their order counts: the vertex step assigns deviceMade
// whichever way it went, and the pixel step after it assigns it on success. Engine and device link
// are handed to the material last, before LoadContent() makes its constant buffer.
void CShapeT::makeResources() {
  makeTexSampler();
  makeConstBufTRS();
  makeVtxShadLayout();
  makePxlShad();
  if (light) light->constBufPxlShadMake();
  if (bMaterial) {
    material.m_pEngine = engine;
    material.m_d3d = engineLink();
  }
}

// The result is true whatever the steps gave; whether the shape can be drawn is decided later by
// drawable().
bool CShapeT::LoadContent(int makeDefault, int kind) {
  makeResources();
  if (bMaterial) {
    material.ConstBufPxlShadMake();
    uploadMaterial();
  }
  if (makeDefault) makeObjectsDefault(kind);
  return true;
}

// Returns 0 for a known kind even if its generator failed and left the slot null, and 1 for an
// unknown kind. nShapeKind is not touched, so OnRender() shows the new mesh when nShapeKind
// already names this kind.
int CShapeT::makeObjectsDefault(int kind) {
  ID3D11DeviceContext* c = engineContext();
  switch (kind) {
    case kShapeCube:
      emptyMesh(meshCube);
      meshCube = generated([&] { return CMeshTqv::CreateCube(c, 1.0f, false); });
      return 0;
    case kShapeSphere:
      emptyMesh(meshSphere);
      meshSphere = generated([&] { return CMeshTqv::CreateSphere(c, 1.0f, 16, false); });
      return 0;
    case kShapeCone:
      emptyMesh(meshCone);
      meshCone = generated([&] { return CMeshTqv::CreateCone(c, 1.0f, 1.0f, 32, false); });
      return 0;
    case kShapeCylinder:
      emptyMesh(meshCylinder);
      meshCylinder = generated([&] { return CMeshTqv::CreateCylinder(c, 0.5f, 3.0f, 32, false); });
      return 0;
    case kShapeArrow:
      makeArrowMeshes(meshArrow, 0.5f, 3.0f, 1.0f, 1.0f, false);
      return 0;
    case kShapeTorus:
      emptyMesh(meshTorus);
      meshTorus = generated([&] { return CMeshTqv::CreateTorus(c, 1.0f, 0.33f, 32, false); });
      return 0;
    default:
      return 1;
  }
}

// pair[0] receives the head and pair[1] the shaft.
void CShapeT::makeArrowMeshes(std::unique_ptr<CMeshTqv> (&pair)[2], float shaftDiameter, float shaftLength,
                              float headDiameter, float headLength, bool handedness) {
  emptyMesh(pair[0]);
  emptyMesh(pair[1]);
  try {
    CMeshTqv::CreateArrow(engineContext(), pair[0], pair[1], shaftDiameter, shaftLength, headDiameter, headLength,
                          32, handedness);
  } catch (const std::exception&) {
    // The shaft is made first, so a throw can come with one mesh already in place; resetting both
    // means there is a whole arrow or none.
    pair[0].reset();
    pair[1].reset();
  }
}

// Needs a context, which the callers establish through drawable().
void CShapeT::bindPipeline() {
  ID3D11DeviceContext* c = engineContext();
  c->VSSetShader(vertexShader.Get(), nullptr, 0);
  c->IASetInputLayout(inputLayout.Get());
  c->PSSetShader(pixelShader.Get(), nullptr, 0);
  if (bMaterial) material.constBufPxlShadRenderSet();
  c->PSSetSamplers(0, 1, samplerLinear.GetAddressOf());
  c->PSSetShaderResources(0, 1, srvColorA.GetAddressOf());
  // Same slot as the line before, so srvColorB is the view left bound, as in the batch.
  c->PSSetShaderResources(0, 1, srvColorB.GetAddressOf());
}

// The caller must have checked engine and context; both are used here without a test.
void CShapeT::uploadWorld(FXMMATRIX world, bool objectMatrices) {
  fillWorld(world, objectMatrices);
  ID3D11DeviceContext* c = engineContext();
  if (cbWorldViewProj) c->UpdateSubresource(cbWorldViewProj.Get(), 0, nullptr, &wvpRecord, 0, 0);
  c->VSSetConstantBuffers(0, 1, cbWorldViewProj.GetAddressOf());
}

// Works on the record alone and leaves the context untouched, which lets batchInstance() use it
// while draws are being gathered. With objectMatrices false, the three object matrices keep the
// values of an earlier call.
void CShapeT::fillWorld(FXMMATRIX world, bool objectMatrices) {
  const XMMATRIX view = engine->m_View, project = engine->m_Projection;
  // DirectXMath multiplies row vectors from the left, so the leftmost matrix applies first.
  const XMMATRIX wvp = world * view * project;
  const XMMATRIX normals = inverseTranspose(world);
  storeTo(wvpRecord.mView, view);
  storeTo(wvpRecord.mProject, project);
  storeTo(wvpRecord.mWorld, world);
  // Despite the field's name, this is the inverse transpose of the world matrix alone, without
  // view and projection.
  storeTo(wvpRecord.mInvTrnsWorldviewProj, normals);
  storeTo(wvpRecord.mWorldViewProj, wvp);
  if (objectMatrices) {
    storeTo(wvpRecord.mObjSRTworld, world);
    storeTo(wvpRecord.mObjInversTranspSRTworld, normals);
    storeTo(wvpRecord.mObjSRTworldViewProject, wvp);
  }
}

void CShapeT::uploadMaterial() {
  // Written into the shape's own material, so the flag stays off after the draw.
  material.m_mat.bUseTexture = 0;
  material.constBufPxlShadUpdate(0, 1);
}

// A null slot, as a failed generator leaves it, or an emptied mesh is passed over without error.
void CShapeT::drawMesh(const std::unique_ptr<CMeshTqv>& mesh) {
  if (mesh && mesh->hasVtx()) mesh->Draw(engineContext());
}

// The cases and the head-then-shaft order match meshesOf() in the batch; keep the two in step so
// that batched and direct draws show the same meshes.
void CShapeT::drawKind(int kind) {
  switch (kind) {
    case kShapeCube: drawMesh(meshCube); break;
    case kShapeSphere: drawMesh(meshSphere); break;
    case kShapeCone: drawMesh(meshCone); break;
    case kShapeCylinder: drawMesh(meshCylinder); break;
    case kShapeArrow:
      drawMesh(meshArrow[0]);
      drawMesh(meshArrow[1]);
      break;
    case kShapeTorus: drawMesh(meshTorus); break;
    default: break;
  }
}

bool CShapeT::drawable() const { return deviceMade && deviceMade == engineDevice() && engineContext(); }

// Scale, then rotation, then translation, then the engine's world. The point (1,0,0) with scale 2,
// a quarter turn about z and a move of 5 along x goes to (2,0,0), (0,2,0) and (5,2,0).
XMMATRIX CShapeT::drawnWorld() const { return (mtxScale * mtxRotate) * (mtxTranslate * engine->m_World); }

void CShapeT::OnRender() {
  // Resources of another (or no) device must not reach this one's context.
  if (!drawable()) return;
  if (light) {
    light->constBufPxlShadUpdate();
    light->constBufPxlShadRendSet();
  }
  bindPipeline();
  uploadWorld(drawnWorld(), true);
  if (bMaterial) {
    // The constant buffer has to exist before uploadMaterial() writes to it.
    material.ConstBufPxlShadMake();
    uploadMaterial();
  }
  drawKind(nShapeKind);
}

// Pair 4 with a material is what the batch's shaders draw, so other shapes are refused with out
// unchanged. The material is copied by value, so the same shape can be taken again in another
// colour. wvpRecord keeps the matrices of the latest call for bindAsDrawn().
bool CShapeT::batchInstance(MeInstance4CB& out) {
  if (!drawable() || !bMaterial || nShaderIndex != 4) return false;
  fillWorld(drawnWorld(), true);
  out.mWorld = wvpRecord.mWorld;
  out.mWorldViewProj = wvpRecord.mWorldViewProj;
  out.mInvTrnsWorld = wvpRecord.mInvTrnsWorldviewProj;
  material.m_mat.bUseTexture = 0;
  out.material = material.m_mat;
  return true;
}

// The condition repeats that of batchInstance(), so a shape that could not have been taken changes
// no state here.
void CShapeT::bindAsDrawn() {
  if (!drawable() || !bMaterial || nShaderIndex != 4) return;
  if (light) {
    light->constBufPxlShadUpdate();
    light->constBufPxlShadRendSet();
  }
  bindPipeline();
  ID3D11DeviceContext* c = engineContext();
  // Sends the record as the last batchInstance() filled it, without recomputing, so a camera moved
  // since then does not alter it.
  if (cbWorldViewProj) c->UpdateSubresource(cbWorldViewProj.Get(), 0, nullptr, &wvpRecord, 0, 0);
  c->VSSetConstantBuffers(0, 1, cbWorldViewProj.GetAddressOf());
  if (!material.m_pConstBuf) material.ConstBufPxlShadMake();
  uploadMaterial();
}

int CShapeT::resetMtxRTS() {
  mtxRotate = mtxTranslate = mtxScale = XMMatrixIdentity();
  return 0;
}

int CShapeT::hasVtxShape() const {
  const CMeshTqv* mesh = nullptr;
  switch (nShapeKind) {
    case kShapeCube: mesh = meshCube.get(); break;
    case kShapeSphere: mesh = meshSphere.get(); break;
    case kShapeCone: mesh = meshCone.get(); break;
    case kShapeCylinder: mesh = meshCylinder.get(); break;
    // The head stands for both parts, since makeArrowMeshes() leaves either two meshes or none.
    case kShapeArrow: mesh = meshArrow[0].get(); break;
    case kShapeTorus: mesh = meshTorus.get(); break;
    default: break;
  }
  return mesh && mesh->hasVtx() ? 1 : 0;
}

// Turns about x, then y, then z, and leaves mtxScale alone. A nonzero flag means degrees here, so
// 90 becomes about 1.5708, whereas the last argument of the drw methods is nonzero for radians.
int CShapeT::setRotateTranslate(float tx, float ty, float tz, float rx, float ry, float rz, int degrees) {
  const float k = degrees ? kDegreesToRadians : 1.0f;
  mtxRotate = XMMatrixRotationX(rx * k) * XMMatrixRotationY(ry * k) * XMMatrixRotationZ(rz * k);
  mtxTranslate = XMMatrixTranslation(tx, ty, tz);
  return 1;
}

int CShapeT::cameraPosition2world() {
  if (!camera) return 1;
  const int openGL = camera->m_camera.openGL();
  if (openGL != 0 && openGL != 1) return 1;  // no direction is defined for another convention
  const XMVECTOR eye = XMVectorSet(0.0f, 5.0f, -20.0f, 1.0f);
  const XMVECTOR direction = XMVectorSet(0.0f, 0.0f, openGL ? -20.0f : 20.0f, 0.0f);
  // The transpose of a view rotation is the camera's orientation in the world. The view's
  // translation moves to the fourth column, which the quaternion conversion ignores. With openGL 0
  // the camera looks along +z and the pose is the identity quaternion; with 1 it is half a turn
  // about y.
  const XMMATRIX view = XMMatrixTranspose(XMMatrixLookToLH(eye, direction, XMVectorSet(0.0f, 1.0f, 0.0f, 0.0f)));
  XMStoreFloat4(&camera->m_arcBall.m_pose[0], eye);
  XMStoreFloat4(&camera->m_arcBall.m_pose[1], XMQuaternionNormalize(XMQuaternionRotationMatrix(view)));
  return 1;
}

// Builds the camera-to-world matrix with right, up, forward and eye as rows, not the view matrix.
// up must not be parallel to direction, or their cross product is zero and there is no right axis.
// The w of direction and eye is not forced, so they should come with 0 and 1.
XMMATRIX CShapeT::LookAtMatrix(FXMVECTOR eye, FXMVECTOR direction, FXMVECTOR up) {
  const XMVECTOR f = XMVector3Normalize(direction);
  const XMVECTOR r = XMVectorSetW(XMVector3Normalize(XMVector3Cross(up, f)), 0.0f);
  const XMVECTOR u = XMVectorSetW(XMVector3Cross(f, r), 0.0f);
  return XMMATRIX(r, u, f, eye);
}

namespace {

// Zero passes, and so does NaN, because a comparison with NaN is false.
bool anyNegative(std::initializer_list<float> sizes) {
  return std::any_of(sizes.begin(), sizes.end(), [](float s) { return s < 0.0f; });
}

}  // namespace

// A negative size returns before anything changes, so the old mesh and kind remain; the result is
// 0 either way. Otherwise the old mesh is dropped first, and a failed generator leaves the slot
// null while nShapeKind still changes. The other mk methods follow the same pattern.
int CShapeTqv::mkCube(float size) {
  if (anyNegative({size})) return 0;
  emptyMesh(meshCube);
  meshCube = generated([&] { return CMeshTqv::CreateCube(engineContext(), size, false); });
  nShapeKind = kShapeCube;
  return 0;
}

int CShapeTqv::mkSphere(float diameter) {
  if (anyNegative({diameter})) return 0;
  emptyMesh(meshSphere);
  meshSphere = generated([&] { return CMeshTqv::CreateSphere(engineContext(), diameter, 16, false); });
  nShapeKind = kShapeSphere;
  return 0;
}

int CShapeTqv::mkCone(float diameter, float height) {
  if (anyNegative({diameter, height})) return 0;
  emptyMesh(meshCone);
  meshCone = generated([&] { return CMeshTqv::CreateCone(engineContext(), diameter, height, 32, false); });
  nShapeKind = kShapeCone;
  return 0;
}

int CShapeTqv::mkCylinder(float diameter, float height) {
  if (anyNegative({diameter, height})) return 0;
  emptyMesh(meshCylinder);
  meshCylinder = generated([&] { return CMeshTqv::CreateCylinder(engineContext(), diameter, height, 32, false); });
  nShapeKind = kShapeCylinder;
  return 0;
}

int CShapeTqv::mkArrow(float shaftDiameter, float shaftLength, float headDiameter, float headLength) {
  // One negative size among the four is enough to keep the old arrow whole.
  if (anyNegative({shaftDiameter, shaftLength, headDiameter, headLength})) return 0;
  makeArrowMeshes(meshArrow, shaftDiameter, shaftLength, headDiameter, headLength, false);
  nShapeKind = kShapeArrow;
  return 0;
}

// Binds everything a direct draw needs except the mesh. The placement comes from the arguments
// alone: mtxRotate, mtxTranslate and mtxScale play no part.
int CShapeTqv::bscTrsMatLit4drw(float tx, float ty, float tz, float rx, float ry, float rz, int radians) {
  ID3D11DeviceContext* c = engineContext();
  if (!c) return 0;
  if (light) {
    light->constBufPxlShadMake();
    light->constBufPxlShadRendSet();
  }
  c->PSSetShader(pixelShader.Get(), nullptr, 0);
  material.constBufPxlShadRenderSet();
  c->PSSetSamplers(0, 1, samplerLinear.GetAddressOf());
  c->PSSetShaderResources(0, 1, srvColorA.GetAddressOf());
  if (bMaterial) {
    material.constBufPxlShadRenderSet();
    uploadMaterial();
  }
  c->VSSetShader(vertexShader.Get(), nullptr, 0);
  c->PSSetShaderResources(0, 1, srvColorB.GetAddressOf());
  c->IASetInputLayout(inputLayout.Get());
  const float k = radians ? 1.0f : kDegreesToRadians;
  // This function turns about z first, then x, then y, so the same three angles can give another
  // orientation than in setRotateTranslate().
  const XMMATRIX rotation = XMMatrixRotationRollPitchYaw(rx * k, ry * k, rz * k);
  // The rotation comes first, about the mesh's own centre, and the move after it.
  uploadWorld(rotation * (XMMatrixTranslation(tx, ty, tz) * engine->m_World), false);
  return 0;
}

// Draws the kind asked for and not nShapeKind, so a shape that holds several meshes can show each
// in turn. The context is tested again because the setup returns 0 with or without one.
int CShapeTqv::drwNow(int kind, float tx, float ty, float tz, float rx, float ry, float rz, int radians) {
  bscTrsMatLit4drw(tx, ty, tz, rx, ry, rz, radians);
  if (engineContext()) drawKind(kind);
  return 0;
}

// The mesh must have been made beforehand; without it the state is bound but nothing is drawn.
int CShapeTqv::drwCube(float tx, float ty, float tz, float rx, float ry, float rz, int radians) {
  return drwNow(kShapeCube, tx, ty, tz, rx, ry, rz, radians);
}

int CShapeTqv::drwSphere(float tx, float ty, float tz, float rx, float ry, float rz, int radians) {
  return drwNow(kShapeSphere, tx, ty, tz, rx, ry, rz, radians);
}

int CShapeTqv::drwCone(float tx, float ty, float tz, float rx, float ry, float rz, int radians) {
  return drwNow(kShapeCone, tx, ty, tz, rx, ry, rz, radians);
}

int CShapeTqv::drwTorus(float tx, float ty, float tz, float rx, float ry, float rz, int radians) {
  return drwNow(kShapeTorus, tx, ty, tz, rx, ry, rz, radians);
}

int CShapeTqv::drwCylinder(float tx, float ty, float tz, float rx, float ry, float rz, int radians) {
  return drwNow(kShapeCylinder, tx, ty, tz, rx, ry, rz, radians);
}

int CShapeTqv::drwArrow(float tx, float ty, float tz, float rx, float ry, float rz, int radians) {
  return drwNow(kShapeArrow, tx, ty, tz, rx, ry, rz, radians);
}

int CShapeTqvTorus::mkTorus(float diameter, float thickness) {
  if (anyNegative({diameter, thickness})) return 0;
  emptyMesh(meshTorus);
  meshTorus = generated([&] { return CMeshTqv::CreateTorus(engineContext(), diameter, thickness, 32, false); });
  // Kept for sameSize(), which compares the sizes last asked for and does not look at the mesh.
  fTorusDiameter = diameter;
  fTorusThickness = thickness;
  nShapeKind = kShapeTorus;
  return 0;
}

// Thickness comes first, the reverse of mkTorus(). The tolerance is absolute: neighbouring floats
// from 2 upwards lie further apart than FLT_EPSILON, so for such sizes this is an exact
// comparison.
int CShapeTqvTorus::sameSize(float thickness, float diameter) const {
  return std::fabs(thickness - fTorusThickness) <= FLT_EPSILON && std::fabs(diameter - fTorusDiameter) <= FLT_EPSILON
             ? 1
             : 0;
}

double CShapeTqv2PtLine::dotProduct(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// The results go through locals, so out may be the same array as a or b.
void CShapeTqv2PtLine::crossProduct(const double* a, const double* b, double* out) {
  const double x = a[1] * b[2] - a[2] * b[1];
  const double y = a[2] * b[0] - a[0] * b[2];
  const double z = a[0] * b[1] - a[1] * b[0];
  out[0] = x;
  out[1] = y;
  out[2] = z;
}

double CShapeTqv2PtLine::vectorMagnitude(double x, double y, double z) { return std::sqrt(x * x + y * y + z * z); }

int CShapeTqv2PtLine::lineCylindCrsDot(float x1, float y1, float z1, float x2, float y2, float z2, float) {
  // The small step keeps a vertical line from being parallel to the up vector: (0,0,0) to (0,2,0)
  // gets a tiny z part and with it a nonzero axis. Near z = 4096 the step is lost in float
  // rounding, and the degenerate branch takes over.
  if (z2 == z1) z2 = float(double(z2) + 0.0001);
  const double d[3] = {double(x2) - x1, double(y2) - y1, double(z2) - z1};
  const double length = vectorMagnitude(d[0], d[1], d[2]);
  // Too short to have a direction: matrices, mesh and kind stay as they were.
  if (length < double(FLT_MIN)) return 0;

  const double up[3] = {0.0, 1.0, 0.0};
  double axis[3];
  // The cylinder is made along y, so the axis that turns it onto the line is up x d, and the angle
  // is acos(d.y / length). From (0,0,0) to (0,3,4) the length is 5, the axis (4,0,0) and the angle
  // acos(0.6), about 53 degrees.
  crossProduct(up, d, axis);
  const bool degenerate = (axis[0] == 0.0 && axis[1] == 0.0 && axis[2] == 0.0) ||
                          std::isinf(axis[0]) || std::isinf(axis[1]) || std::isinf(axis[2]);
  if (degenerate) {
    // No turn is needed for a line along y; a cylinder looks the same upside down, so a downward
    // line fits too.
    mtxRotate = XMMatrixIdentity();
  } else {
    const double n = vectorMagnitude(axis[0], axis[1], axis[2]);
    const double angle = std::acos(d[1] / std::max(double(FLT_MIN), length));
    // XMMatrixRotationNormal expects a unit axis, hence the division by n.
    mtxRotate = XMMatrixRotationNormal(XMVectorSet(float(axis[0] / n), float(axis[1] / n), float(axis[2] / n), 0.0f),
                                       float(angle));
  }
  // The mesh is centred on the origin, so it moves to the midpoint of the line, (0,1.5,2) in the
  // example above.
  mtxTranslate = XMMatrixTranslation((x1 + x2) / 2.0f, (y1 + y2) / 2.0f, (z1 + z2) / 2.0f);

  emptyMesh(meshCylinder);
  // The mesh has the line's real length, so mtxScale is not needed for it; a scale set earlier
  // still applies when drawn. The thickness is the fLineDiameter field, read at this moment.
  meshCylinder = generated([&] { return CMeshTqv::CreateCylinder(engineContext(), fLineDiameter, float(length), 32, true); });
  nShapeKind = kShapeCylinder;
  return hrLast;
}

CShapeTqvArrow::~CShapeTqvArrow() {
  arrowMeshB.reset();
  arrowMeshA.reset();
}
