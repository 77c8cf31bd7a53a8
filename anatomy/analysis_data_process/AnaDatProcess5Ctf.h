// CAnaDatProcess5Ctf: static utilities on a cubic stack of square slices (n slices of n x n
// voxels, voxel (slice s, row r, column c) at element r * n + c of slice s): centring,
// resampling across slices, 3D Sobel magnitude, surface erosion, reversal and transposes, and the
// six standard viewer orientations with the move of an image's corner between them.
#pragma once

#include "anatomy/analysis_data_process/AnaDatProcess4GrayV.h"
#include "afx/String.h"
#include "core/geometry/Point3Du.h"

class CDialog;
class CWnd;

class CAnaDatProcess5Ctf : public CAnaDatProcess4GrayV {
 public:
  CAnaDatProcess5Ctf() = default;
  ~CAnaDatProcess5Ctf() override = default;

  // The stack rebuilds go through the scratch file named by CAnaDatProcess::m_sSwapFilePath;
  // empty: an anonymous temporary file.
  // Radians; sin of it is the tolerance of the orientation tests.
  static double sAcceptableRotation;

  static void Add_Vect(const CPoint3Du* a, const CPoint3Du* b, CPoint3Du* out);
  static void Subtract_Vect(const CPoint3Du* a, const CPoint3Du* b, CPoint3Du* out);
  // Each component rounded half away from zero to a 16-bit integer value.
  static void Round(const CPoint3Du& in, CPoint3Du& out);
  static int CompareInt(const void* a, const void* b);

  // Row and column vectors of view 1 ... 6; zero vectors and false for other views.
  static bool getVectorsFromView(int view, CPoint3Du& row, CPoint3Du& column);
  // The view of a pair, components snapped to 0 or +-1 within the tolerance; 0 and false when
  // the pair is no view.
  static bool getViewFromVectors(CPoint3Du row, CPoint3Du column, int& view);
  // True when a component's magnitude lies between the tolerance and 1 - tolerance.
  static bool isOrientationVectorRotated(const CPoint3Du& v);
  // True when |x| + |y| + |z| is exactly 1.
  static bool isValidOrientationVector(const CPoint3Du& v);

  // Voxels above the threshold (both as 16-bit words) become value, the others 0; true.
  static bool ThresholdDataArray(unsigned short** slices, int n, int threshold, int value, CWnd* wnd);
  // The first m slices centred in the n-slice stack between zero slices.
  static bool CenterImage(unsigned short** slices, int n, int m, CDialog* dlg);
  // m slices of spacing oldSpace resampled linearly to newSpace, centred in the stack.
  static bool InterpolateDataArray(unsigned short** slices, int n, int m, double oldSpace, double newSpace,
                                   CDialog* dlg);
  // The magnitude of the 3D Sobel gradient (weights x 0.1); the border becomes 0.
  static bool SobelTransformDataArray(unsigned short** slices, int n, int* smallest, int* largest, CDialog* dlg);
  // Keeps the outline of the non-zero region along rows, columns and across slices; true.
  static bool ErodeSurface(unsigned short** slices, int n, bool singlePass, CDialog* dlg);
  // Reverses the slice order and the columns of every row (an odd count's middle slice stays as
  // it is); bytes per voxel 1 or 2; false when the slice buffers cannot be allocated.
  static bool ReverseImageInMemory(unsigned char** slices, int n, int bytesPerVoxel);
  // Mode 1 nothing; mode 2 exchanges the slice and column axes; other modes put old (slice i,
  // row r, column s) at new (slice s, row i, column r). Bytes per voxel 1 or 2.
  static bool TransposeDataArray(unsigned char** slices, int n, int bytesPerVoxel, int mode, CDialog* dlg);
  // The corner point of an image moved from the old view to the new view.
  static bool updateImageLocation(CPoint3Du location, CPoint3Du oldRow, CPoint3Du oldColumn, CPoint3Du newRow,
                                  CPoint3Du newColumn, CPoint3Du extent, CPoint3Du& out);
};
