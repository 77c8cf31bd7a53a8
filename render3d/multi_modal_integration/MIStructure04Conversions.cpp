// Volume conversions (surface erosion, gradient magnitude, threshold, reversal) and the view
// codes of axis-aligned image orientations.
#include "render3d/multi_modal_integration/MIStructure.h"

#include "anatomy/analysis_data_process/SliceStack.h"

#include <cstring>
#include <memory>
#include <new>

// Shared by getViewFromVectors and isOrientationVectorRotated, so that both judge an orientation
// with the same tolerance.
const double CMIStructure04Conversions::m_dAcceptableRotation = 0.004;

bool CMIStructure04Conversions::ErodeSurface(uint16_t** volume, int32_t n, bool onePass, CWnd*) {
  slice_stack::erodeSurface(volume, n, onePass);
  return true;
}

// Replaces the volume, n slices of n x n values, with its gradient magnitude and reports the range
// found. On failure the volume is untouched, yet the two range outputs are still written when they
// are not null.
bool CMIStructure04Conversions::SobelTransformDataArray(uint16_t** volume, int32_t n, int* smallest, int* largest,
                                                        CWnd*) {
  // Starts as an inverted range so that the first values can narrow it. A failed call reports
  // 32767 and 0, a smallest above the largest, which shows that nothing was measured.
  int lo = 32767, hi = 0;
  // Captures by reference, so it writes the values lo and hi hold when it is called, not those at
  // its definition.
  const auto report = [&] {
    if (smallest != nullptr) *smallest = lo;
    if (largest != nullptr) *largest = hi;
  };
  if (volume == nullptr || n < 1) {
    report();
    return false;
  }
  // Every result comes from the input; the volume takes them once all slices are done.
  const size_t plane = size_t(n) * size_t(n);
  // The size is computed in size_t because n cubed soon exceeds 32 bits: n = 1300 already gives
  // 2197000000 values. The nothrow form turns a failed allocation into a null pointer, handled
  // below by returning false.
  std::unique_ptr<uint16_t[]> out(new (std::nothrow) uint16_t[plane * size_t(n)]);
  if (!out) {
    report();
    return false;
  }
  for (int32_t s = 0; s < n; ++s) slice_stack::sobelSlice(volume, n, s, out.get() + s * plane, lo, hi);
  // Slice s starts at s * plane in the buffer; for n = 256, slice 3 starts at 196608. Each
  // volume[s] must have room for n x n values.
  for (int32_t s = 0; s < n; ++s) std::memcpy(volume[s], out.get() + s * plane, plane * sizeof(uint16_t));
  report();
  return true;
}

bool CMIStructure04Conversions::ThresholdDataArray(uint16_t** volume, int32_t n, int32_t threshold, int32_t value,
                                                   CWnd*) {
  slice_stack::threshold(volume, n, threshold, value);
  return true;
}

// The width is checked before the volume, so a width of 3 fails even for a null volume, whereas a
// null or empty volume with width 1 or 2 counts as success with nothing to reverse.
bool CMIStructure04Conversions::ReverseImageInMemory(wchar_t** volume, int32_t n, int32_t width, CWnd*) {
  if (width != 1 && width != 2) return false;
  if (volume == nullptr || n < 1) return true;
  return slice_stack::reverse(volume, n, size_t(width));
}

bool CMIStructure04Conversions::getVectorsFromView(int32_t view, CPoint3Du& row, CPoint3Du& column) {
  return slice_stack::vectorsFromView(view, row, column);
}

bool CMIStructure04Conversions::getViewFromVectors(CPoint3Du row, CPoint3Du column, int& view) {
  return slice_stack::viewFromVectors(row, column, m_dAcceptableRotation, view);
}

bool CMIStructure04Conversions::isOrientationVectorRotated(const CPoint3Du& v) {
  return slice_stack::isRotated(v, m_dAcceptableRotation);
}

bool CMIStructure04Conversions::isValidOrientationVector(const CPoint3Du& v) {
  return slice_stack::isValidOrientation(v);
}

bool CMIStructure04Conversions::updateImageLocation(CPoint3Du location, CPoint3Du oldRow, CPoint3Du oldColumn,
                                                    CPoint3Du newRow, CPoint3Du newColumn, CPoint3Du size,
                                                    CPoint3Du& newLocation) {
  return slice_stack::updateImageLocation(location, oldRow, oldColumn, newRow, newColumn, size, newLocation);
}

// Has the two untyped pointer parameters that a qsort comparator needs.
int32_t CMIStructure04Conversions::CompareInt(const void* a, const void* b) { return slice_stack::compareInt(a, b); }

std::string CMIStructure04Conversions::GetTemporaryFilePath() { return {}; }

bool CMIStructure04Conversions::CenterImage(uint16_t**, int32_t, int32_t, CWnd*) { return false; }

bool CMIStructure04Conversions::InterpolateDataArray(uint16_t**, int32_t, float, double scale1, double scale2, CWnd*) {
  return scale1 == scale2;
}

bool CMIStructure04Conversions::TransposeDataArray(wchar_t**, int32_t, int32_t width, int32_t mode, CWnd*) {
  if (width != 1 && width != 2) return false;
  return mode == 1;
}
