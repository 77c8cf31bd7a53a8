// The ready-made 3D shapes the engine draws on top of a scene: the shape base CShapeT with its
// own GPU objects and per-object matrices, the basic shapes CShapeTqv (cube, sphere, cone,
// cylinder, arrow), the torus, the line between two points, the sized arrow and the wall.
//
// A shape borrows the device, context and matrices of an engine, the engine's light set and its
// camera-and-arc-ball object; the caller binds all three before the first LoadContent. The
// per-object matrices place the shape in the engine's world frame as S x R x T (row vectors).
#pragma once

#include "d3d11gl/D3D11.h"
#include "dxmath/DirectXMath.h"
#include "render3d/d3d_11/ConstBuf4Shade.h"
#include "render3d/d3d_11/MMaterial.h"
#include "render3d/d3d_11/MTexture.h"
#include "render3d/d3d_11/MeInstance4CB.h"
#include "render3d/d3d_11/MeWorldViewProj4CB.h"
#include "render3d/d3d_11/MeshT.h"

#include <memory>

class CM3Dqv;
class CMLightqv;
class CWorldViewProject4CameraArcBallqv;

// Which mesh a shape draws (nShapeKind).
enum : int {
  kShapeNone = -1,
  kShapeCube = 0,
  kShapeSphere = 1,
  kShapeCone = 2,
  kShapeCylinder = 3,
  kShapeArrow = 4,
  kShapeTorus = 5,
};

class CShapeT {
 public:
  // Unbound, kind -1, identity matrices, shader pair 4, own material on, 128/255 grey.
  CShapeT();
  CShapeT(const CShapeT&) = delete;
  CShapeT& operator=(const CShapeT&) = delete;
  virtual ~CShapeT();

  // Makes the sampler and colour textures, the b0 buffer, the shaders and layout, a new light
  // buffer and, with the own material on, the material buffer (bound at b1); with makeDefault
  // also the default mesh of `kind` (the kind itself is not changed). Always true.
  virtual bool LoadContent(int makeDefault, int kind);
  virtual void UnloadContent() {}
  // One pass of the current kind with S x R x T in the engine's world; nothing while the
  // resources were made on another device than the engine's current one (or on none).
  virtual void OnRender();
  virtual void OnUpdate() {}

  // What OnRender would upload for the current matrices, as one instance of a batched draw: the
  // b0 record is filled on the CPU side as OnRender fills it, and the material goes in with
  // bUseTexture 0. false (nothing changed) where OnRender would draw nothing or could not be
  // batched: resources of another device, no own material, or a pair other than 4.
  bool batchInstance(MeInstance4CB& out);
  // The pipeline state OnRender leaves for the current b0 record and material, without drawing:
  // shaders, layout, light, the b0 and material buffers updated and bound. Nothing under the
  // conditions where batchInstance is false.
  void bindAsDrawn();

  // R, T and S back to the identity. 0.
  int resetMtxRTS();
  // 1 when the mesh of the current kind exists and holds indices (the arrow: its first mesh).
  int hasVtxShape() const;
  // R = RotationX(rx) x RotationY(ry) x RotationZ(rz), T = translation (tx, ty, tz); S is kept.
  // Angles in degrees when `degrees` is non-zero, else radians. 1.
  int setRotateTranslate(float tx, float ty, float tz, float rx, float ry, float rz, int degrees);
  int cleanData() { return 0; }

  CMTexture texture;
  ComPtr<ID3D11ShaderResourceView> srvColorA;
  ComPtr<ID3D11ShaderResourceView> srvColorB;
  ComPtr<ID3D11SamplerState> samplerLinear;
  ComPtr<ID3D11Buffer> cbWorldViewProj;
  MeWorldViewProj4CB wvpRecord;
  ComPtr<ID3D11VertexShader> vertexShader;
  ComPtr<ID3D11PixelShader> pixelShader;
  ComPtr<ID3D11InputLayout> inputLayout;
  std::unique_ptr<CMeshTqv> meshSphere;
  std::unique_ptr<CMeshTqv> meshCube;
  std::unique_ptr<CMeshTqv> meshCone;
  std::unique_ptr<CMeshTqv> meshTorus;
  std::unique_ptr<CMeshTqv> meshCylinder;
  std::unique_ptr<CMeshTqv> meshArrow[2];  // in the order CMeshTqv::CreateArrow fills them
  DirectX::XMMATRIX mtxRotate;
  DirectX::XMMATRIX mtxTranslate;
  DirectX::XMMATRIX mtxScale;
  int nShaderIndex = 4;
  int nShapeKind = kShapeNone;
  int bMaterial = 1;  // draw with the shape's own material
  CMMaterialqv material;
  float fColor[4] = {0.50196081f, 0.50196081f, 0.50196081f, 1.0f};
  ID3D11Device* deviceMade = nullptr;  // the device the resources were made on; not owned
  CM3Dqv* engine = nullptr;            // not owned
  CMLightqv* light = nullptr;          // the engine's light set; not owned
  CWorldViewProject4CameraArcBallqv* camera = nullptr;  // the engine's camera object; not owned
  HRESULT hrLast = 0;

 protected:
  // The four creation steps, a new light buffer, and the engine given to the own material (when
  // on), as every loader starts.
  void makeResources();
  // The four creation steps; each returns the HRESULT of its last device call.
  int makeTexSampler();
  int makeConstBufTRS();
  int makeVtxShadLayout();
  int makePxlShad();
  // The default mesh of a kind (unit sizes) into its slot; 0, or 1 for a kind outside 0..5.
  int makeObjectsDefault(int kind);
  // A fixed viewpoint (eye (0, 5, -20), looking along +z or -z by the camera's view convention)
  // into the camera's pose block. 1.
  int cameraPosition2world();
  // The frame whose rows are right, up, forward (from `direction`) and the eye.
  static DirectX::XMMATRIX LookAtMatrix(DirectX::FXMVECTOR eye, DirectX::FXMVECTOR direction,
                                        DirectX::FXMVECTOR up);

  // Both arrow meshes (32 divisions) replaced; both empty when they cannot be made.
  void makeArrowMeshes(std::unique_ptr<CMeshTqv> (&pair)[2], float shaftDiameter, float shaftLength,
                       float headDiameter, float headLength, bool handedness);
  // Shaders, layout, the own material at b1 (when on), the sampler at s0 and srvColorB at t0.
  // Needs the engine's context.
  void bindPipeline();
  // wvpRecord from `world` and the engine's view and projection (untransposed, as the textured
  // pair reads them), also into the object matrices when `objectMatrices`; uploaded and bound
  // at b0. Needs the engine's context.
  void uploadWorld(DirectX::FXMMATRIX world, bool objectMatrices = true);
  // The CPU side of uploadWorld: wvpRecord filled.
  void fillWorld(DirectX::FXMMATRIX world, bool objectMatrices);
  // The world of OnRender: S x R x T in the engine's world.
  DirectX::XMMATRIX drawnWorld() const;
  // OnRender's test: resources made on the engine's current device, which has a context.
  bool drawable() const;
  // The material's record with bUseTexture 0 uploaded and bound at b1.
  void uploadMaterial();
  // Draws a mesh slot, skipping an empty one.
  void drawMesh(const std::unique_ptr<CMeshTqv>& mesh);
  // Draws the mesh(es) of a kind; nothing for a kind outside 0..5.
  void drawKind(int kind);
  // Deletes a mesh slot's mesh after releasing its buffers.
  static void emptyMesh(std::unique_ptr<CMeshTqv>& mesh);
  ID3D11Device* engineDevice() const;
  ID3D11DeviceContext* engineContext() const;
  D3dDeviceLink engineLink() const;
};

class CShapeTqv : public CShapeT {
 public:
  CShapeTqv() = default;
  ~CShapeTqv() override = default;

  // Replace the kind's mesh with a new one about the origin, +Y its axis, made on the engine's
  // context, and set the kind; a negative size changes nothing. The slot stays empty when the
  // mesh cannot be made (no engine or context). All return 0.
  int mkCube(float size);
  int mkSphere(float diameter);
  int mkCone(float diameter, float height);
  int mkCylinder(float diameter, float height);
  int mkArrow(float shaftDiameter, float shaftLength, float headDiameter, float headLength);

  // Draw the mesh of their own kind at once (whatever nShapeKind says; an empty slot is skipped),
  // turned by (rx, ry, rz) (radians when `radians` is non-zero, else degrees) and moved to
  // (tx, ty, tz) in the engine's world; the shape's own matrices are not used. 0.
  int drwCube(float tx, float ty, float tz, float rx, float ry, float rz, int radians);
  int drwSphere(float tx, float ty, float tz, float rx, float ry, float rz, int radians);
  int drwCone(float tx, float ty, float tz, float rx, float ry, float rz, int radians);
  int drwTorus(float tx, float ty, float tz, float rx, float ry, float rz, int radians);
  int drwCylinder(float tx, float ty, float tz, float rx, float ry, float rz, int radians);
  int drwArrow(float tx, float ty, float tz, float rx, float ry, float rz, int radians);
  // The pipeline state and b0 record of one immediate draw; the rotation is about Z, then X,
  // then Y (roll, pitch, yaw). Nothing without the engine's context. 0.
  int bscTrsMatLit4drw(float tx, float ty, float tz, float rx, float ry, float rz, int radians);

 protected:
  // bscTrsMatLit4drw, then the mesh(es) of `kind`. 0.
  int drwNow(int kind, float tx, float ty, float tz, float rx, float ry, float rz, int radians);
};

class CShapeTqvTorus : public CShapeTqv {
 public:
  CShapeTqvTorus() = default;
  ~CShapeTqvTorus() override = default;

  // The torus mesh (32 divisions) about +Y; also keeps both sizes. 0.
  int mkTorus(float diameter, float thickness);
  // 1 when thickness and diameter (in this order) equal the last torus's within FLT_EPSILON.
  int sameSize(float thickness, float diameter) const;

  float fTorusDiameter = 12.0f;
  float fTorusThickness = 6.0f;
};

class CShapeTqv2PtLine : public CShapeTqv {
 public:
  CShapeTqv2PtLine() = default;
  ~CShapeTqv2PtLine() override = default;

  static double dotProduct(const double* a, const double* b);
  // out = a x b.
  static void crossProduct(const double* a, const double* b, double* out);
  static double vectorMagnitude(double x, double y, double z);

  // A cylinder of fLineDiameter from (x1, y1, z1) to (x2, y2, z2): R turns +Y onto the segment,
  // T moves to its midpoint, S is kept; equal z values are first parted by 0.0001. 0 when the
  // points are closer than FLT_MIN (nothing changes), else hrLast. The width is not used.
  int lineCylindCrsDot(float x1, float y1, float z1, float x2, float y2, float z2, float width);

  float fLineDiameter = 3.0f;
};

// An arrow with its own sizes; nothing draws or makes its meshes.
class CShapeTqvArrow : public CShapeTqv {
 public:
  CShapeTqvArrow() = default;
  ~CShapeTqvArrow() override;

  std::unique_ptr<CMeshTqv> arrowMeshA;
  std::unique_ptr<CMeshTqv> arrowMeshB;
  float fShaftDiameter = 10.0f;
  float fShaftLength = 300.0f;
  float fHeadDiameter = 20.0f;
  float fHeadLength = 30.0f;
};

// A placeholder shape that loads, updates and draws nothing.
class CShapeTqvWall {
 public:
  virtual ~CShapeTqvWall() = default;
  int wallLoad() { return 1; }
  int wallUpdate() { return 0; }
  int wallRender() { return 0; }
};
