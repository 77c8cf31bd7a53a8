// The co-registration structure classes, layer by layer: the head frame of three landmarks,
// MRI voxel <-> head conversions and a downhill simplex (CMIStructure01Utils); the ellipsoid
// fit and its plane sections (CMIStructure02Ellipsoid); the head-shape point set
// (CMIStructure03Shape); volume and view-orientation conversions (CMIStructure04Conversions);
// CMIStructureqv is the complete class. All coordinates of a head frame are in millimetres:
// landmarks given in voxels are scaled by the voxel size before the frame is built.
#pragma once

#include "afx/String.h"
#include "core/geometry/Point3Du.h"
#include "dsp/math/meg/MFitUtils.h"
#include "outside/matrix/Vector03Meg.h"

#include <cstdint>
#include <string>
#include <vector>

class CWnd;

class CMIStructure : public CMFitUtilsqv {};

class CMIStructure01Utils : public CMIStructure {
 public:
  using Function = double (*)(double*);

  // Head frame of the landmarks (CTF convention): origin midway between the ears, x toward the
  // nasion, y toward the left ear made orthogonal to x, z = x cross y. The rotation holds the
  // axes as columns; the full transform is the rotation with the origin in column 3.
  static void MakeCTFCoordinateSystem(const Fid3Points& fid, MATRIX4X4d* full, MATRIX4X4d* rotation,
                                      CPoint3Du* origin);
  // Landmarks in MRI voxels -> head coordinates (mm).
  static void ConvertMRIFidToHead(Fid3Points* fid, const CPoint3Du& voxelSize);
  // Landmarks in dewar coordinates -> head coordinates.
  static void ConvertFidDewarToHead(Fid3Points* fid);
  // Head (mm) <-> MRI voxels with the frame of landmarks taken in voxels and scaled to mm
  // (origin in mm). The vector flag leaves the origin out; rounding takes whole voxels/mm.
  static void HeadToMRI(CPoint3Du* p, const MATRIX4X4d& full, const MATRIX4X4d& rotation, const CPoint3Du& voxelSize,
                        bool isVector, bool round);
  static void MRIToHead(CPoint3Du* p, const MATRIX4X4d& full, const MATRIX4X4d& rotation, const CPoint3Du& voxelSize,
                        bool isVector, bool round);
  // Sizes below 1e-7 in magnitude count as 1e-7; a null point is ignored.
  static void MMToVoxels(CPoint3Du* p, float sagittal, float coronal, float axial);
  static void VoxelsToMM(CPoint3Du* p, float sagittal, float coronal, float axial);
  // True when the largest distance between corresponding landmarks is within the tolerance.
  static bool CompareFidPoints(const Fid3Points& a, const Fid3Points& b, double tolerance, double* largest);
  static bool SortDoubleVector(std::vector<double>& values, int32_t descending);
  static int32_t CompareDouble(const void* a, const void* b);
  // Nelder-Mead from start (receives the best vertex of the last improvement). True when the
  // tolerance test or the iteration limit stopped the search; false when the arguments are
  // unusable (start unchanged then).
  static bool DoSimplexMinimization(int32_t n, double* start, const double* steps, int32_t maxIter, double tol,
                                    Function f);

  static bool isDirectory(const CString& path);
  static bool ProvideExportedMriFolder(const CString& path);
  static void StripFilePath(CString& in, CString& out);
  static void ExtractFilePath(CString& in, CString& out);
  static void RemoveDotExtension(CString& in, CString& out);
};

class CMIStructure02Ellipsoid : public CMIStructure01Utils {
 public:
  // Fits an ellipsoid about the coordinate origin to the points, keeping the given percentage
  // of them nearest the origin (the array is compacted and turned): axes along the cloud's
  // directions, semi-axes grown from half the median absolute coordinates until every point
  // lies inside. False when no point is kept or all lie at the origin.
  static bool FitEllipsoidToPoints(CPoint3Du* axis1, CPoint3Du* axis2, CPoint3Du* axis3, CPoint3Du* centre,
                                   CPoint3Du* points, int32_t n, double keepPercent);
  static double GetVolume(CPoint3Du a1, CPoint3Du a2, CPoint3Du a3);
  static int16_t GetRange(double a, double b, double c, double* hi, double* lo);
  // Coefficients of v = (D u + E +- sqrt(A u^2 + B u + C)) / F for the section with the plane
  // x, y or z = value, written as A, B, C, D, E, F.
  static int16_t GetConstantsX(double l1, double l2, double l3, double u1x, double u1y, double u1z, double u2x,
                               double u2y, double u2z, double value, double* A, double* B, double* C, double* D,
                               double* E, double* F);
  static int16_t GetConstantsY(double l1, double l2, double l3, double u1x, double u1y, double u1z, double u2x,
                               double u2y, double u2z, double value, double* A, double* B, double* C, double* D,
                               double* E, double* F);
  static int16_t GetConstantsZ(double l1, double l2, double l3, double u1x, double u1y, double u1z, double u2x,
                               double u2y, double u2z, double value, double* A, double* B, double* C, double* D,
                               double* E, double* F);
  static int16_t EvaluateYofX(CPoint3Du a1, CPoint3Du a2, CPoint3Du a3, double value, double step, double* upper,
                              double* lower, double* abscissa, int* count);
  static int16_t EvaluateYofZ(CPoint3Du a1, CPoint3Du a2, CPoint3Du a3, double value, double step, double* upper,
                              double* lower, double* abscissa, int* count);
  static int16_t EvaluateZofX(CPoint3Du a1, CPoint3Du a2, CPoint3Du a3, double value, double step, double* upper,
                              double* lower, double* abscissa, int* count);
};

class CMIStructure03Shape : public CMIStructure02Ellipsoid {
 public:
  enum ShapeCoordinates : int32_t { MRI = 0, HEAD = 1 };
  enum ShapeSurfaceType : int32_t { UNDEFINED = 0, SCALP = 1, CORTICAL_HULL = 2, SKULL = 3 };
  enum ShapeFileVersion : int32_t { SHAPE_VERSION_1 = 1, SHAPE_VERSION_2 = 2 };
  using Progress = void (*)(void* caller, void* step);

  static const char* const ShapeCoordinateSystem[2];
  static const CString ShapeSurfaceTypeStrs[4];

  CMIStructure03Shape();
  CMIStructure03Shape(const CMIStructure03Shape&) = default;
  CMIStructure03Shape& operator=(const CMIStructure03Shape&) = default;
  // True for the same object; two different objects raise "Not implemented".
  bool operator==(const CMIStructure03Shape& other) const;

  std::vector<CPoint3Du>& getShapeData() { return m_points; }
  int32_t getNumPoints() const { return static_cast<int32_t>(m_points.size()); }
  void copyData(const std::vector<CPoint3Du>& points, bool replace);
  void makeDataCopy(std::vector<CPoint3Du>& target) const { target = m_points; }
  void deleteHeadShapeData() { m_points.clear(); }
  void setFidPoints(CPoint3Du nasion, CPoint3Du leftEar, CPoint3Du rightEar);
  void getFidPoints(CPoint3Du* nasion, CPoint3Du* leftEar, CPoint3Du* rightEar) const;
  bool hasFidPoints() const { return m_fidSet; }
  bool fidPointsMatch(const CPoint3Du& nasion, const CPoint3Du& leftEar, const CPoint3Du& rightEar) const;
  void setDimensions(double d0, double d1, double d2);
  void getDimensions(double* d0, double* d1, double* d2) const;
  void setMRIName(const CString& name) { m_mriName = name; }
  const CString& getMRIName() const { return m_mriName; }
  bool namesMatch(const CString& name) const { return name == m_mriName; }
  void setSurfaceType(ShapeSurfaceType type) { m_surfaceType = type; }
  ShapeSurfaceType getSurfaceType() const { return m_surfaceType; }
  static const CString& getSurfaceTypeName(ShapeSurfaceType type);
  ShapeFileVersion getVersion() const { return m_version; }
  ShapeCoordinates getCoordinates() const { return m_coordinates; }
  // Switches the points between MRI voxels and head millimetres with the frame of the
  // landmarks (voxels, scaled to mm first).
  void setCoordinates(ShapeCoordinates target);
  bool readHeadShapeFiles(const CString& path);
  bool saveHeadShapeFile(const CString& path);
  // Drops the points whose distance from the fitted sphere is an outlier by the median
  // absolute deviation; keeps every point when the set is too small to judge.
  void removeOutliers(Progress progress, void* caller);

 private:
  void initDefaults();

  std::vector<CPoint3Du> m_points;
  ShapeFileVersion m_version = SHAPE_VERSION_2;
  CString m_mriName;
  ShapeCoordinates m_coordinates = HEAD;
  ShapeSurfaceType m_surfaceType = UNDEFINED;
  bool m_fidSet = false;
  CPoint3Du m_nasion, m_leftEar, m_rightEar;
  double m_dimensions[3] = {0.0, 0.0, 0.0};
};

class CMIStructure04Conversions : public CMIStructure03Shape {
 public:
  static const double m_dAcceptableRotation;

  // The volume operations are the slice-stack ones the volume processor uses too. Erosion keeps
  // the row pass alone when its first copy cannot be allocated, and skips the slice pass without
  // its second; true.
  static bool ErodeSurface(uint16_t** volume, int32_t n, bool onePass, CWnd* wnd);
  // The results replace the volume once all are computed; false when their buffer cannot be
  // allocated.
  static bool SobelTransformDataArray(uint16_t** volume, int32_t n, int* smallest, int* largest, CWnd* wnd);
  static bool ThresholdDataArray(uint16_t** volume, int32_t n, int32_t threshold, int32_t value, CWnd* wnd);
  // Widths 1 or 2; the middle slice of an odd count keeps its place and is not mirrored; false
  // when the two slice buffers cannot be allocated.
  static bool ReverseImageInMemory(wchar_t** volume, int32_t n, int32_t width, CWnd* wnd);
  static bool getVectorsFromView(int32_t view, CPoint3Du& row, CPoint3Du& column);
  static bool getViewFromVectors(CPoint3Du row, CPoint3Du column, int& view);
  static bool isOrientationVectorRotated(const CPoint3Du& v);
  static bool isValidOrientationVector(const CPoint3Du& v);
  static bool updateImageLocation(CPoint3Du location, CPoint3Du oldRow, CPoint3Du oldColumn, CPoint3Du newRow,
                                  CPoint3Du newColumn, CPoint3Du size, CPoint3Du& newLocation);
  static int32_t CompareInt(const void* a, const void* b);
  static std::string GetTemporaryFilePath();
  static bool CenterImage(uint16_t** volume, int32_t n, int32_t mode, CWnd* wnd);
  static bool InterpolateDataArray(uint16_t** volume, int32_t n, float f, double scale1, double scale2, CWnd* wnd);
  static bool TransposeDataArray(wchar_t** volume, int32_t n, int32_t width, int32_t mode, CWnd* wnd);
};

class CMIStructureqv : public CMIStructure04Conversions {};
