// The records of the outside analysis-data library that anatomical volumes, their list and the
// slice renderer hold: the pick slice of the 3D windows, the light material and the
// vertex-normal settings of 3D rendering, the point bag, the polygon and the pixel block. Each writes its own small tagged record where its owner's archive places it.
#pragma once

#include "afx/Geometry.h"
#include "afx/Types.h"

#include <vector>

class CArchive;
class CWnd;

// The pick slice shared by the 3D windows: slice indices, sizes and spacing of the volume.
class C3DPickqv {
 public:
  static constexpr int kVersion = 20240601;

  C3DPickqv() = default;
  C3DPickqv(const C3DPickqv&) = default;
  C3DPickqv& operator=(const C3DPickqv&) = default;
  virtual ~C3DPickqv() = default;

  // Record "3DPICKQV": version, the three slice indices, the three sizes (int32 each) and the
  // three spacings (double each). Loading: 1 when read; 0 for another tag or version, with
  // the pick left as it was.
  int serialize(CArchive& ar);

  // Takes the grey value of the voxel just picked: it becomes the value, and the grey range
  // of the picks widens to hold it (the first pick after a reset starts the range). 1.
  int newPick(int grey);
  // Forgets the picks: value, minimum and maximum 0, the next pick starts the range. 1.
  int resetPick();
  // Steps the plane colour through gray, red, green, blue and back to gray. 1.
  int setPickedColor();
  // The grey level (word & 0x0FFF) of the picked voxel in a block of sizeX x sizeY x sizeZ
  // words, the word of (x, y, z) at (x * sizeY + y) * sizeZ + z. 0, leaving grey as it was,
  // without words or when the picked voxel lies outside the sizes; else 1.
  int getPickedGrey(const WORD* words, WORD& grey) const;

  // The slice indices are the picked voxel (x, y, z) of the 3D pick displays; the sizes are the
  // volume's extents; these and the spacings are what the record stores.
  INT32 sliceX = 0, sliceY = 0, sliceZ = 0;
  INT32 sizeX = 0, sizeY = 0, sizeZ = 0;
  double spaceX = 1.0, spaceY = 1.0, spaceZ = 1.0;
  // Not stored: the state of the picker while the program runs.
  INT32 planeColor = 0;  // the colour mode: 0 gray, 1 red, 2 green, 3 blue
  COLORREF color = 0x0000FF;  // the pick's own colour, red in the lowest byte
  INT32 maximum = 0, minimum = 0;
  WORD value = 0;  // the voxel word last picked
  INT32 x = 0, y = 0, z = 0;
  INT32 pickerShown = 1;  // the show switch: 0 hides the pick
  // The sides of the 3D selection box that the pick dialog's radio pairs choose: 0 left, up,
  // front; 1 right, down, back. Kept apart from the slice indices, which the volume moves.
  INT32 sideLR = 0, sideUD = 0, sideFB = 0;
  INT32 dynamic = 0;
  INT32 picks = 0;  // picks since the last reset
};

// The light material of a volume's 3D rendering, which the volume renderers turn into their
// OpenGL material and point style. Colours are four doubles each in the order alpha, blue,
// green, red (the order of the GL colour record).
class CAMaterial {
 public:
  // The OpenGL values of GL_FRONT_AND_BACK and GL_AMBIENT, the defaults of the two modes.
  static constexpr INT32 kFrontAndBack = 0x0408;
  static constexpr INT32 kAmbient = 0x1200;

  CAMaterial() = default;
  CAMaterial(const CAMaterial&) = default;
  CAMaterial& operator=(const CAMaterial&) = default;
  virtual ~CAMaterial() = default;

  CWnd* ownerWindow = nullptr;  // the window its dialogs are owned by; not owned, not stored
  INT32 tissue = 0;
  INT32 transparency = 0;  // the blending switch
  INT32 colorMaterial = 1;
  INT32 pointSmooth = 0;
  double shininess = 0.0;
  double pointSize = 1.0;
  INT32 faceMode = kFrontAndBack;
  INT32 colorMaterialMode = kAmbient;
  double currentColor[4] = {1.0, 0.5, 0.5, 0.5};
  double ambientColor[4] = {1.0, 0.2, 0.2, 0.2};
  double diffuseColor[4] = {1.0, 0.8, 0.8, 0.8};
  double specularColor[4] = {1.0, 0.0, 0.0, 0.0};
  double emissionColor[4] = {1.0, 0.0, 0.0, 0.0};
};

class CAMaterial9File : public CAMaterial {
 public:
  static constexpr int kVersion = 20261230;
  static constexpr int kVersionSwitchOnly = 20240601;

  // Record "AMATERIAL": version; tissue, blending, colour-material and point-smoothing switches
  // (int32); shininess and point size (double); face and colour-material modes (int32); the
  // five colours current, ambient, diffuse, specular, emission (4 doubles each). Loading also
  // takes version 20240601 (the blending switch alone). 0 for another tag or version; a refused
  // or cut-short record leaves the material as it was.
  int serialize(CArchive& ar);
};

class CAMaterialqv : public CAMaterial9File {};

// The vertex-normal settings of a volume's 3D rendering: how the renderers scale, threshold
// and substitute their gradient normals, and the fixed normal of raw-colour points.
class CRawVtxNmls {
 public:
  static constexpr int kVersion = 20261230;
  static constexpr int kVersionEmpty = 20240601;

  CRawVtxNmls() = default;
  CRawVtxNmls(const CRawVtxNmls&) = default;
  CRawVtxNmls& operator=(const CRawVtxNmls&) = default;
  virtual ~CRawVtxNmls() = default;

  // Every field back to its value after construction. 1.
  int setDefault() {
    *this = CRawVtxNmls();
    return 1;
  }
  // Record "RAWVTXNMLS": version, normal scale (double), normal threshold (int32), raw normal
  // (3 doubles), autofit (bool, one byte), the divide, clamp and normalise switches, the mark
  // rule and the substitute grey level (int32 each). Loading also takes version 20240601 (no
  // fields). 0 for another tag or version; a refused or cut-short record leaves the settings
  // as they were.
  int serialize(CArchive& ar);

  double normalScale = 1.0;  // shown as "Normal Ratio"
  INT32 normalThreshold = 0;  // a grey level
  double rawNormal[3] = {0.0, 0.0, 1.0};
  bool autoFit = false;  // raw-colour points take their position as normal
  INT32 divideByVoxelSize = 0;
  INT32 clampSwitch = 0;
  INT32 normalise = 0;
  INT32 markRule = 2;  // 0 or 1: the mark-aware differences; any other: plain grey levels
  INT32 substituteGrey = 0;
};

// The point bag a volume carries: voxel indices with the words they held before a change, in
// the order they were recorded.
class C3DPtBagIqv {
 public:
  struct Entry {
    int voxelIndex;
    unsigned short oldWord;
  };

  C3DPtBagIqv() = default;
  C3DPtBagIqv(const C3DPtBagIqv&) = delete;
  C3DPtBagIqv& operator=(const C3DPtBagIqv&) = delete;
  virtual ~C3DPtBagIqv() = default;

  void addPt(int voxelIndex, unsigned short oldWord) { entries.push_back({voxelIndex, oldWord}); }
  void emptyBag() { entries.clear(); }

  std::vector<Entry> entries;
};

class CDC;

// A closed polygon of integer (u, v) vertices in drawing order.
class CPolyGonqv {
 public:
  static constexpr int kVersion = 20240601;

  CPolyGonqv() = default;
  CPolyGonqv(const CPolyGonqv&) = default;
  CPolyGonqv& operator=(const CPolyGonqv&) = default;
  virtual ~CPolyGonqv() = default;

  // The outline, closed back to the first vertex, with the device context's current pen; 0
  // without a device context, 1 otherwise (nothing is drawn below two vertices).
  int drawPolygon(CDC* dc) const;
  // Non-zero when (u, v) lies inside (even-odd rule; points on the outline count as inside).
  // After initWorkPolygon the working copy is asked, else the drawn vertices.
  int isInPolygon01(int u, int v) const;

  // Empties the drawn vertices and the working copy. 1.
  int resetPolygon();
  // Appends a drawn vertex. 1.
  int addPt2PolygonFill(CPoint p);
  // Closes the outline after the last vertex; 0 below three vertices.
  int closePolygon();
  // Makes the working copy of the drawn vertices; 0 when there are none.
  int initWorkPolygon();
  // Turns the canvas pixels of the working copy into voxel columns and rows: subtracts the
  // image origin and divides by the zoom, rounding down. 0 without a working copy or for a
  // zoom below 1.
  int shiftZoom(int left, int top, int zoom);
  // Replaces each row r of the working copy by n - r; 0 without a working copy.
  int reverseY(int n);
  // Record "POLYGONQV": version, vertex count (int32), then u, v (int32 each) per vertex.
  // Loading: 0 for another tag or version, or a count that is negative or more than the
  // archive holds; the polygon is then left as it was.
  int serialize(CArchive& ar);

  std::vector<POINT> vertices;
  std::vector<POINT> work;  // the working copy; not stored
  bool hasWork = false;
  bool closed = false;
};

// A block of 32-bit pixels with its width and height.
class CMBitmapx {
 public:
  CMBitmapx() = default;
  CMBitmapx(const CMBitmapx&) = delete;
  CMBitmapx& operator=(const CMBitmapx&) = delete;
  virtual ~CMBitmapx();

  // Makes the block width x height pixels (kept when it has that size already); non-zero on
  // success, 0 for a size below 1 or when it cannot be allocated.
  int checkInit(int width, int height);
  // Makes the block width x height and copies those pixels into it; non-zero on success.
  int setColor(const DWORD* source, int width, int height);
  void release();

  DWORD* pixels = nullptr;  // owned; width * height pixels
  int width = 0;
  int height = 0;
};
