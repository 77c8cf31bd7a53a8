// The engine's basic-shape toolkit CMBasicShape ... CMBasicShapeqv: lines, cubes, spheres, tori,
// cylinders, arrows and axis crosses, each drawn with one call at a given position and
// orientation inside a frame that the engine has begun.
//
// Each member shape is prepared once per device (bound to the engine, its content loaded, a mesh
// of unit size built) and then only placed: its scale matrix S carries the sizes of each call,
// so a later call with other sizes draws at those sizes without building a new mesh. The
// standard-size draws (CMBasicShape03MSI) use the sizes a builder (makeM...) last gave the
// shape, else their standard sizes; a two-point draw always spans its own segment.
#pragma once

#include "d3d11gl/D3D11.h"
#include "dxmath/DirectXMath.h"
#include "render3d/d3d_11/ShapeBatch.h"
#include "render3d/d3d_11/ShapeT.h"
#include "render3d/d3d_11/ShapeTqvArrowXYZ.h"
#include "render3d/d3d_11/ShapeTqvSelector3D.h"

#include <array>

class CM3Dqv;
class CMMaterialqv;

namespace basicshape {

// The rotation (row vectors) about the axis (ax, ay, az), normalised, by `angle` radians.
DirectX::XMMATRIX rotationAbout(double ax, double ay, double az, double angle);
// The turn of +Y onto (dx, dy, dz): about Y x d = (dz, 0, -dx) by acos(dy / |d|); the identity
// when Y x d is zero or not finite.
DirectX::XMMATRIX turnYOnto(double dx, double dy, double dz);

}  // namespace basicshape

class CMBasicShape {
 public:
  CMBasicShape() = default;
  CMBasicShape(const CMBasicShape&) = delete;
  CMBasicShape& operator=(const CMBasicShape&) = delete;
  ~CMBasicShape() = default;

  // The builders prepare their shape when it is not prepared on the engine's current device
  // (the material, when given, becomes the shape's own before its content is loaded) and give
  // it their sizes for the standard-size draws. makeMLine and makeMTorus also give an already
  // prepared shape the material (uploaded and bound at b1). A negative size does nothing. 0;
  // E_FAIL without an engine with device and context. The counts are not used.
  int makeMLine(float diameter, float height, int, int, CMMaterialqv* material);
  int makeMCross(float diameter, float height, int, int, CMMaterialqv* material);
  // A cube whose edge is the mean of the three.
  int makeMCube(float x, float y, float z, CMMaterialqv* material);
  int makeMSphere(float diameter, unsigned, unsigned, CMMaterialqv* material);
  int makeMTorus(float thickness, float diameter, unsigned, unsigned, CMMaterialqv* material);
  int makeMArrow(float shaftDiameter, float shaftLength, float headDiameter, float headLength, unsigned, unsigned,
                 CMMaterialqv* material);
  // Every shape drops its device binding, so the next draw prepares it again (the batch its
  // pipeline too); meshes, engine bindings and builder sizes stay. 1.
  int releaseAll();
  // The use-own-material switch of all eight shapes. 1.
  int setShapeMatUse(int use);
  // The direction of a segment: equal z values are first parted by 0.0001; out[0..2] = Y x d,
  // out[3] = |d|, angle = acos(dy / |d|) in radians; returns the angle in degrees. A segment
  // shorter than FLT_MIN writes nothing and gives 0.
  static double twoPts2AxisAngle(double x1, double y1, double z1, double x2, double y2, double z2, double out[4],
                                 double& angle);
  static double dotProduct(const double* a, const double* b);
  // out = a x b.
  static void crossProduct(const double* a, const double* b, double* out);
  static double vectorMagnitude(double x, double y, double z);

  // From beginBatch to endBatch the member shapes' draws are gathered and then drawn together,
  // a few calls for all of them (see CShapeBatch); without the batched pipeline on the engine
  // they draw one by one as before. endBatch returns the number of batched draw calls.
  void beginBatch() { m_batch.begin(engineReady() ? m_pEngine : nullptr); }
  int endBatch() { return m_batch.flush(); }

  int m_nStatus = 0;             // returned by the two-point arrow and cylinder draws
  CM3Dqv* m_pEngine = nullptr;   // set by the owner before the first draw; not owned
  CShapeTqv m_shapeArrow;
  CShapeTqvTorus m_shapeTorus;
  CShapeTqv m_shapeSphere;
  CShapeTqv m_shapeCube;
  CShapeTqv m_shapeCylinder;     // also the cross and the line of the builders
  CShapeTqv2PtLine m_shape2PtLine;
  CShapeTqvArrowXYZ m_shapeArrowXYZ;
  CShapeTqvSelector3D m_shapeSelector;  // held for the owner; nothing here draws it
  double m_dStdSize = 2.0;         // edge, diameter and shaft diameter of the standard solids
  double m_dStdArrowLength = 20.0;

 protected:
  // The sizes a builder last gave a shape.
  struct BuiltSizes {
    bool set = false;
    float v[4] = {};
  };
  // A segment's turn of +Y onto it, its midpoint and length (ok false below FLT_MIN).
  struct Segment {
    bool ok = false;
    DirectX::XMMATRIX turn;
    float mid[3] = {};
    float length = 0;
  };
  static Segment segmentOf(float x1, float y1, float z1, float x2, float y2, float z2);
  // The rotation guards: zero (axis not zero and finite), magnitude (|axis|^2 and |angle| at
  // least FLT_MIN) and positive-angle (|axis|^2 at least FLT_MIN and angle > 0); else identity.
  static DirectX::XMMATRIX zeroTurn(float ax, float ay, float az, float angle);
  static DirectX::XMMATRIX magnitudeTurn(float ax, float ay, float az, float angle);
  static DirectX::XMMATRIX positiveTurn(float ax, float ay, float az, float angle);
  static float degrees2radians(float angle) { return angle * 0.017453292f; }

  // The eight member shapes.
  std::array<CShapeT*, 8> allShapes();
  bool engineReady() const;
  // Bound to this engine, resources made on its current device, a mesh of `kind`.
  bool isPrepared(const CShapeT& shape, int kind) const;
  // Binds the shape, gives it the material (when given) and loads its content.
  void prepare(CShapeT& shape, const CMMaterialqv* material);
  // The material's values (not its buffer or engine) into the shape's own.
  static void assignMaterial(CShapeT& shape, const CMMaterialqv* material);
  // assignMaterial, then the shape's buffer (when it has one) updated and bound at b1.
  static void giveMaterial(CShapeT& shape, const CMMaterialqv* material);
  // Prepares the member shape of a kind with its unit mesh when needed; false when it has none.
  bool readyCube(const CMMaterialqv* material);
  bool readySphere(const CMMaterialqv* material);
  bool readyCylinder(const CMMaterialqv* material);
  // The torus mesh has the proportions of (diameter, thickness) and `scale` makes it that size.
  bool readyTorus(float diameter, float thickness, float& scale, const CMMaterialqv* material);
  // The arrow mesh has the proportions of the four sizes and `scale` makes it that size.
  bool readyArrow(const float sizes[4], DirectX::XMMATRIX& scale, const CMMaterialqv* material);
  // Resets the shape's matrices, sets S, R and T = (x, y, z) and draws it (or hands it to the
  // batch while one gathers). 0.
  int put(CShapeT& shape, DirectX::FXMMATRIX scale, DirectX::CXMMATRIX rotate, float x, float y, float z);
  // The member solids at a size, turned and placed; E_FAIL without engine, 0 otherwise.
  int drawCube(float edge, float x, float y, float z);
  int drawSphere(float diameter, float x, float y, float z);
  int drawCylinder(float diameter, float height, DirectX::FXMMATRIX rotate, float x, float y, float z);
  int drawTorus(float diameter, float thickness, DirectX::FXMMATRIX rotate, float x, float y, float z);
  int drawArrow(float shaftDiameter, float shaftLength, float headDiameter, float headLength,
                DirectX::FXMMATRIX rotate, float x, float y, float z);
  // A caller's shape drawn at the origin, built with `make` at its first use.
  template <class Make>
  int drawCallersShape(CShapeTqv** shape, int kind, Make make);

  BuiltSizes m_builtCube, m_builtSphere, m_builtCylinder, m_builtTorus, m_builtArrow;
  float m_arrowMesh[4] = {-1, -1, -1, -1};  // the sizes of the arrow mesh
  float m_crossSizes[4] = {-1, -1, -1, -1};  // the axis cross as last made
  ID3D11Device* m_crossDevice = nullptr;     // and the device it was made on
  CShapeBatch m_batch;
};

class CMBasicShape01std : public CMBasicShape {
 public:
  // A cylinder of the two-point line's diameter from (x1, y1, z1) to (x2, y2, z2). 0.
  int _b00drawLinePts(float x1, float y1, float z1, float x2, float y2, float z2, float width);
  // The caller's shape at the origin: a sphere (a cube with the mean edge) built at its first
  // use. 0 for a null shape.
  int _b01drawSphere(float diameter, unsigned, unsigned, CShapeTqv** shape);
  int _b02drawCube(float x, float y, float z, CShapeTqv** shape);
  int _b02drawCubeXYZ(float x, float y, float z, float edge);
  int _b03drawSelectMark(float x, float y, float z, float edge);
  // The axis cross at (x, y, z) in the colour: shafts `thickness` wide and 2 x halfLength long,
  // heads twice as wide and a tenth of the shaft long. The matrix is not used.
  int _b04drawSphereCross(float x, float y, float z, float halfLength, float thickness, float r, float g, float b,
                          float a, DirectX::XMMATRIX* matrix);
  // A torus at P turned about A by the angle (radians).
  int _b06drawTorusRr(float px, float py, float pz, float ax, float ay, float az, float angle, float thickness,
                      float diameter);
  int _b07drawCylinder1Rr(float px, float py, float pz, float ax, float ay, float az, float angle, float thickness,
                          float diameter, float);
  // An arrow of the standard arrow length centred on the segment's midpoint along it.
  int _b08drawCylinder2Arrow(float x1, float y1, float z1, float x2, float y2, float z2, float shaftDiameter,
                             float headDiameter);
};

class CMBasicShape02Meg : public CMBasicShape01std {
 public:
  int bs00LineCylindPO_Rr(float px, float py, float pz, float diameter, float ax, float ay, float az, float angle,
                          float length);
  int bs00LineCylindPO_Rd(float px, float py, float pz, float diameter, float ax, float ay, float az, float angle,
                          float length);
  // The cylinder's centre at P + D x length / 2.
  int bs00LineCylindPOD_Rr(float px, float py, float pz, float diameter, float ax, float ay, float az, float angle,
                           float length, float dx, float dy, float dz);
  int bs00LineCylindPOD_Rd(float px, float py, float pz, float diameter, float ax, float ay, float az, float angle,
                           float length, float dx, float dy, float dz);
  int bs01Cube(float x, float y, float z, float edge);
  int bs02Sphere(float x, float y, float z, float diameter);
  // A torus of the diameter and half its thickness.
  int bs03TorusRr(float px, float py, float pz, float diameter, float ax, float ay, float az, float angle);
  int bs03TorusRd(float px, float py, float pz, float diameter, float ax, float ay, float az, float angle);
  // An arrow centred at P: shaft d x L, head 2d x L/10. The direction is not used.
  int bs04ArrowPOD_Rr(float px, float py, float pz, float diameter, float ax, float ay, float az, float angle,
                      float length, float dx, float dy, float dz);
  int bs04ArrowPOD_Rd(float px, float py, float pz, float diameter, float ax, float ay, float az, float angle,
                      float length, float dx, float dy, float dz);
  // An arrow along the segment, centred on its midpoint: shaft d x L, head 2d x L/10.
  int bs04ArrowP2R(float x1, float y1, float z1, float x2, float y2, float z2, float diameter);
};

class CMBasicShape03MSI : public CMBasicShape02Meg {
 public:
  // A cylinder along the segment (diameter 3, or the builder's).
  int fs00LineCylindP2(float x1, float y1, float z1, float x2, float y2, float z2);
  // A cylinder 2 x 20 (or the builder's) at P turned about A.
  int fs00LineCylindPO_Rr(float px, float py, float pz, float ax, float ay, float az, float angle);
  int fs00LineCylindPO_Rd(float px, float py, float pz, float ax, float ay, float az, float angle);
  // The same centred at P + D x height / 2.
  int fs00LineCylindPOD_Rr(float px, float py, float pz, float ax, float ay, float az, float angle, float dx,
                           float dy, float dz);
  int fs00LineCylindPOD_Rd(float px, float py, float pz, float ax, float ay, float az, float angle, float dx,
                           float dy, float dz);
  // The standard cube and sphere (or the builder's size).
  int fs01Cube(float x, float y, float z);
  int fs01CubeDx11(const DirectX::XMVECTOR& position);
  int fs02Sphere(float x, float y, float z);
  int fs02SphereDx11(const DirectX::XMVECTOR& position);
  // A torus 6 x 3 (or the builder's), turned only by a positive angle.
  int fs03TorusRr(float px, float py, float pz, float ax, float ay, float az, float angle);
  int fs03TorusRd(float px, float py, float pz, float ax, float ay, float az, float angle);
  // The standard arrow (or the builder's) centred at P + D x shaft length / 2.
  int fs04ArrowPOD_Rr(float px, float py, float pz, float ax, float ay, float az, float angle, float dx, float dy,
                      float dz);
  int fs04ArrowPOD_Rd(float px, float py, float pz, float ax, float ay, float az, float angle, float dx, float dy,
                      float dz);
  // bs04ArrowP2R with the standard shaft diameter (or the builder's).
  int fs04ArrowP2(float x1, float y1, float z1, float x2, float y2, float z2);
  // The cross cylinder at (x, y, z): built by makeMCross(1, 20) when no builder has sized it.
  int fs06CrossLC(float x, float y, float z);
};

class CMBasicShapeqv : public CMBasicShape03MSI {};
