// CShapeTqvSelector3D, the outline of an axis-aligned box in the engine's scene (a 3D selection
// or region of interest): its twelve edges, each a thin cylinder, in the colour of the box.
#pragma once

#include "afx/Types.h"
#include "d3d11gl/D3D11.h"
#include "dxmath/DirectXMath.h"
#include "render3d/d3d_11/ShapeT.h"

#include <memory>

class CShapeTqvSelector3D : public CShapeTqv {
 public:
  // The box x -135..135, y -144.5..144.5, z -148..148, grey (125, 125, 125), edges 10 thick,
  // no edge meshes yet.
  CShapeTqvSelector3D();
  ~CShapeTqvSelector3D() override = default;

  // Stores the box; the edges follow at the next make. 0.
  int setSelectXYZ(double xMin, double xMax, double yMin, double yMax, double zMin, double zMax);
  // setSelectXYZ, then makeSelect. 0.
  int makeSelectLines(double xMin, double xMax, double yMin, double yMax, double zMin, double zMax);
  // The twelve edge cylinders of the stored box with fEdgeDiameter. They are made again only
  // when the box, the diameter or the engine's device differ from the last make, so a caller
  // that sets the box at every frame does not remake them. Needs a bound engine with a context
  // (else nothing). 0.
  int makeSelect();
  // The colour into nSelectColor and the material: ambient, diffuse and specular (each byte /
  // 256, 1), no emission, power 20. Not uploaded. 0.
  int initMaterialColorDAS(COLORREF colour);
  // The shape's GPU objects and the material buffer when they were not made on the engine's
  // current device, a light buffer when the light set has none, the material from nSelectColor
  // uploaded, then makeSelect. 0; E_FAIL without an engine with device and context.
  int loadContent();
  // Draws the twelve edges in the engine's world. 0; E_FAIL, drawing nothing, without a bound
  // engine, light set and context or while the resources were made on another device.
  int onRender();

  std::unique_ptr<CMeshTqv> edgeMesh[12];
  DirectX::XMMATRIX edgeRotate[12];
  DirectX::XMMATRIX edgeTranslate[12];
  COLORREF nSelectColor = 0x007D7D7D;
  float fEdgeDiameter = 10.0f;
  double dXmin = -135.0, dXmax = 135.0;
  double dYmin = -144.5, dYmax = 144.5;
  double dZmin = -148.0, dZmax = 148.0;

 protected:
  // The cylinder of edge `edge` from p1 to p2 as CShapeTqv2PtLine::lineCylindCrsDot makes its
  // line, with fEdgeDiameter: equal z values parted by 0.0001, R turning +Y onto the edge, T to
  // its midpoint. An edge shorter than FLT_MIN keeps its mesh and matrices and gives 0; else
  // hrLast. The width is not used.
  int bs00LineCylindCrsDot(float x1, float y1, float z1, float x2, float y2, float z2, float width, int edge);

 private:
  // What the edges were last made from.
  struct EdgeSource {
    float box[6] = {};
    float diameter = 0;
    ID3D11Device* device = nullptr;
    bool operator==(const EdgeSource&) const = default;
  };
  EdgeSource edgeSource() const;
  bool m_edgesMade = false;
  EdgeSource m_edgesMadeFrom;
};
