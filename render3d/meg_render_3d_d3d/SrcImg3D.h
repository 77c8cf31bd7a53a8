// The Direct3D renderer of one volume source image, CSrcImg3D ... CSrcImg3Dqv: the voxels beyond
// the image's cut limits as one closed surface (the grid polygoniser over a padded value grid) or
// as one cube or sphere per voxel, coloured by the image's colour mode and optionally limited to
// the inside or the outside of the image's selection box. All state lives in the base.
#pragma once

#include "afx/Types.h"
#include "core/geometry/Cube8Pt.h"
#include "core/geometry/Sphere.h"
#include "render3d/common_3d_render_d3d/FaceFiducialD3D.h"
#include "render3d/d3d_11/D3DIndex2Color.h"
#include "render3d/d3d_11/MBasicShape.h"
#include "render3d/d3d_11/MMaterial.h"
#include "render3d/d3d_11/MOutputMerg.h"
#include "render3d/d3d_11/MVB.h"
#include "render3d/d3d_grid_polygon/FaceGridPolygon.h"
#include "render3d/d3d_grid_polygon/KSR.h"
#include "render3d/d3d_grid_polygon/KSRNmlqv.h"
#include "render3d/d3d_grid_polygon/SmoothData.h"
#include "ui/3DSelect.h"

#include <cstdint>

class CArchive;
class CM3Dqv;
class CVolumSourcImagqv;

class CSrcImg3D {
 public:
  CSrcImg3D();
  CSrcImg3D(const CSrcImg3D&) = delete;
  CSrcImg3D& operator=(const CSrcImg3D&) = delete;
  ~CSrcImg3D();

  // The node array for the image's voxel counts plus a one-node border on every side: kept when
  // the counts match, else made anew. 0 after "There is no SAM grid data for  surface rendering !"
  // for an image without voxels, after "Memory is not enough!" when the array cannot be had.
  int checkInitRndGrid4Sam(CVolumSourcImagqv* image);
  // Frees the node array. 1.
  int cleanRndGrid();
  // The vertex format for the image's colour mode (0 without colours for colour mode 0, else 1;
  // a change releases the buffer). The polygoniser sizes the buffer itself from its count of
  // the triangles. 0 without an engine with a device or without a node array.
  int checkInitMvb4Sam(CVolumSourcImagqv* image);
  // Frees the vertex memory and the shapes' device binding, so that the next show rebuilds them.
  int _bVtxBufRelease();
  // Takes the image's selected region, region mode and selection box (an image whose box
  // reports no region is set back to "All"). 0 without an image or a box.
  int set3DSelect4Rend();
  // 1 when the image's region mode shows voxel (x, y, z), else 0 (0 also without an image).
  int selectSrcXYZ(int64_t x, int64_t y, int64_t z);

  CVolumSourcImagqv* m_pSam = nullptr;  // the image last shown; not owned
  RNDATA4AD m_rndGrid;                  // owns m_rndGrid.pData
  CMVBqv m_mvb;
  CSmoothDataqv m_smoothData;
  CMBasicShapeqv m_shapes;
  INT32 m_bShowShape = 0;      // 0 surface, else one shape per voxel
  INT32 m_nShapeKind = 1;      // 0 cube, 1 sphere
  float m_fShapeSize = 3.0f;   // in the image's units
  INT32 m_nColorMode = 3;      // of the last parse
  INT32 m_nViewMode = 0;       // of the last parse
  INT32 m_nComponent = 0;      // of the last parse
  INT64 m_nTimeSliceID = -1;   // of the last parse
  CFaceGridPolygonqv m_polygon;
  CKSRNmlqv m_nml;
  INT32 m_bAutoColor = 1;      // 1 vertex colours from the grid, 0 the material only
  CMOutputMergqv m_outputMerg;
  uint32_t m_clrBasic = 0xFF00FF00u;        // ARGB, colour mode 0
  uint32_t m_clrActive = 0xFFFF0000u;       // ARGB, colour mode 1 above the positive cut
  uint32_t m_clrSuppressive = 0xFF0000FFu;  // ARGB, colour mode 1 below the negative cut
  double m_dColorFactor[6] = {1, 1, 1, 1, 1, 1};  // positive and negative factor of modes 2, 3, 4
  CMMaterialqv m_material;
  CM3Dqv* m_pM3D = nullptr;  // not owned
  CFaceFiducialD3Dqv m_fidRend;
  CD3DIndex2Color m_colors;
  INT32 m_bSmooth = 0;
  INT32 m_nShowDataID = -1;  // of the last parse
  INT32 m_nRegionMode = 0;   // of the last parse: 0 all, 1 inside the box, 2 outside
  C3DSelectqv m_select;      // of the last parse
  CCube8Ptqv m_cube;
  int64_t m_nRegion[6] = {0, 0, 0, 0, 0, 0};  // inclusive voxel bounds: x0, x1, y0, y1, z0, z1

  // Grid bookkeeping beside the polygoniser's record.
  double m_dCutAlloc[2] = {0, 0};  // negative and positive cut when the grid was made
  double m_dCutParse[2] = {0, 0};  // negative and positive cut of the last parse
  CSphereqv m_headSphere;          // the image's head sphere when the grid was made
  INT32 m_nGridState = 1;          // 1 allocating, 0 made, 2 multi-image parse, 3 grid normals
};

class CSrcImg3D1SetNormal : public CSrcImg3D {
 public:
  // Grid normals when there is a node array (state 3 then). Always 0.
  int computeNmlDataGrd();
  int computeNmlTriVtx();
  // Smooth on; with vertices, normals averaged over seven cubes.
  int averageNormal();
};

class CSrcImg3D2Color : public CSrcImg3D1SetNormal {
 public:
  // The colour-mode colours and factors from the stored image. 0 without an image.
  int autoFitColor4SrcImg();
  // The basic, active and suppressive colours of the image. 0 without an image.
  int set3DColor4SrcImg(CVolumSourcImagqv* image);
  // The colour word of a value of the first component by the last parse's colour mode and the
  // node value that goes with it; null (node value 0) when the value is not shown.
  const uint32_t* getD3DColorPt4V(double value, double ref, double& nodeValue);
  // Opaque ARGB words, each component truncated and held within 0..255.
  static uint32_t getD3DColor4dRGB(double r, double g, double b);
  static uint32_t getD3DColor4iRGB256(int r, int g, int b);
  static uint32_t getD3DColor4pdV3(const double rgb[3]);

  // The colour index of a value against its own cut and range: t = |v - cut| * n / |end - cut|
  // times the scale, held within 0..n-1; an empty range gives n-1. Shared by the view modes.
  static int rampIndex(double v, double cut, double end, double n, double scale);

 protected:
  uint32_t m_clrWord = 0;  // the word getD3DColorPt4V points to
};

class CSrcImg3D2SetVertexs : public CSrcImg3D2Color {
 protected:
  int samToRndGridV1D1();
  int samToRndGridV1D1MltVlm();
  int samToRndGridV1D2();
  int samToRndGridV1D3();

  // Position, normal placeholder and value 0 of every node; colours reset to opaque black when
  // `resetColor`; the iso level and `ref` = the larger cut magnitude. The image's current
  // slice, or null.
  const double* resetNodes(bool resetColor, double& ref);
  // Value and colour of interior node (x, y, z), the voxel's node.
  M3DSRP* nodeOf(int64_t x, int64_t y, int64_t z) { return m_rndGrid.at(x + 1, y + 1, z + 1); }
  // The remembered region rule for voxel (x, y, z).
  bool regionKeeps(int64_t x, int64_t y, int64_t z) const;
  // The node colour from an ARGB word, each component / 255.
  static void setNodeColor(M3DSRP& node, uint32_t argb);
  // Fills from getD3DColorPt4V for view mode 0 (colours reset) and the multi-image parse (the
  // colours of nodes not shown kept).
  int fillOneValue(bool resetColor);
};

class CSrcImg3D3RndGrid : public CSrcImg3D2SetVertexs {
 public:
  int parseSam2RndGrid();
  int parseSamMltVlm2RndGrid();
  // 0 (with the message) for an image without voxels, 1 when the grid must be made, 2 when its
  // counts match.
  int check4RndGridSizChange(CVolumSourcImagqv* image);
  // 0 without an image, 1 when a view parameter differs from the last parse, else 2.
  int check4ViewParamChange(CVolumSourcImagqv* image);

 protected:
  // Steps 1 to 3 of a parse: checks, view mode and component clamps, region, the record.
  int beginParse();
};

class CSrcImg3D4PolygonRndData : public CSrcImg3D3RndGrid {
 public:
  // The grid polygonised into the vertex buffer. 0 when the buffer cannot be set up or the
  // polygoniser fails (the buffer then holds nothing).
  int triangleRndGrid2VBmc();
};

class CSrcImg3D6RendBufVtx : public CSrcImg3D4PolygonRndData {
 public:
  // The surface with the light, the material and the colour sources. 1; 0 without an engine.
  int drawSam3DMvb(int);
  // The image's fiducial set when its show-fiducials flag is set; else 0.
  int drawSamFidPt3D(CVolumSourcImagqv* image, CM3Dqv* engine);

 protected:
  // The surface material: the basic colour for single-colour and overlaid images, else the
  // renderer's material; bound on the engine.
  int setSurfaceMaterial(bool overlay);
  int drawSurface(bool overlay);
};

class CSrcImg3D6RendShape : public CSrcImg3D6RendBufVtx {
 public:
  // One cube or sphere at every node with a value. 1; 0 for another shape kind or without an
  // engine.
  int drawSam3DShape(int);
};

class CSrcImg3D8Show : public CSrcImg3D6RendShape {
 public:
  int showSam3D(CVolumSourcImagqv* image, CM3Dqv* engine, int force);
  int showSam3DMltVlm(CVolumSourcImagqv* image, CM3Dqv* engine, int force);

 private:
  int show(CVolumSourcImagqv* image, CM3Dqv* engine, int force, bool overlay);
};

class CSrcImg3D9File : public CSrcImg3D8Show {
 public:
  // "SRCD3DIMAGREND" and its version; a load of another tag or version shows "Source 3D image
  // render File format error" and gives 0.
  int serializeSrc3DImg(CArchive& ar);
};

class CSrcImg3Dqv : public CSrcImg3D9File {
 public:
  CSrcImg3Dqv() = default;
  // The material, the shape size, the buffer's format, stride and vertex count and the
  // fiducial renderer's settings; image, grid and buffer memory stay.
  CSrcImg3Dqv& operator=(const CSrcImg3Dqv& other);
};
