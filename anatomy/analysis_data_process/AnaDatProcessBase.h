// CAnaDatProcess: the first layer of the volume processor: the bindings every layer works on,
// the slice edits (clear, cut, swap and move one slice of an axis) and the renderer refresh.
#pragma once

#include "afx/String.h"
#include "afx/Types.h"

class CAnaDataqv;
class CAtmDta2DRndqv;
class CFaceAnaDataqv;

class CAnaDatProcess {
 public:
  CAnaDatProcess() = default;
  CAnaDatProcess(const CAnaDatProcess&) = default;
  CAnaDatProcess& operator=(const CAnaDatProcess&) = default;
  virtual ~CAnaDatProcess() = default;

  // Plane codes: 10 coronal (constant z), 11 sagittal (constant x), 12 axial (constant y).
  // The dispatchers return what the plane's operation returns, 0 for another code.
  int cleanSlice(int index, unsigned plane);
  int cutSlice(int index, unsigned plane);
  int exchangeSlices(int first, int second, unsigned plane);
  int relocateSlices(int source, int destination, unsigned plane);

  // Every word of one slice (-1: the current one) becomes 0; 0 for an index outside the axis.
  int cleanSliceAxial(int index);
  int cleanSliceCoronal(int index);
  int cleanSliceSaggital(int index);
  // Removes one slice (-1: the current one); the current index stays below the new size.
  int cutSliceAxial(int index);
  int cutSliceCoronal(int index);
  int cutSliceSaggital(int index);
  // Swaps two slices (indices clamped into the axis); 0 for axes of 2 slices or fewer and
  // for equal indices.
  int exchangeSlicesAxial(int first, int second);
  int exchangeSlicesCoronal(int first, int second);
  int exchangeSlicesSaggital(int first, int second);
  // Moves one slice to the destination; the slices between close up in order.
  int relocateSlicesAxial(int source, int destination);
  int relocateSlicesCoronal(int source, int destination);
  int relocateSlicesSaggital(int source, int destination);

  // Drops the renderer's cached images and resets its display settings; 1.
  int updateAnaData2DShow();
  CString getSwapFilePath() const { return CString(); }

  static CString m_sSwapFilePath;

  CAnaDataqv* anaData = nullptr;          // the volume worked on; not owned
  CAtmDta2DRndqv* renderer = nullptr;     // the renderer that shows it; not owned
  int operationCode = 1;                  // two-volume operation: 0 subtract, 1 add, 2 times
  CFaceAnaDataqv* volumeListA = nullptr;  // not owned
  CFaceAnaDataqv* volumeListB = nullptr;  // not owned

 protected:
  // Axis 0 x (sagittal), 1 y (axial), 2 z (coronal).
  int cleanSliceOf(int axis, int index);
  int cutSliceOf(int axis, int index);
  int exchangeSlicesOf(int axis, int first, int second);
  int relocateSlicesOf(int axis, int source, int destination);
  // The renderer's full refresh when one is set.
  void refreshSliceDisplay();
};
