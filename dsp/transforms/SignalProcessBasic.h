// The data-less bottom layers of the transform classes: buffers, FFT sizes, frequency grids and
// the arithmetic of sliding windows, and the conditioning of waveforms before and after a
// transform (padding, running-mean filters, DC removal, tapers, clearing the edge bins).
#pragma once

#include "afx/String.h"
#include "afx/Types.h"

class CSignalProcessBasic {
 public:
  static double SQR(double x) { return x * x; }

  // Makers return null for sizes below 1 and, after "Has enough memory?" ("Memory issue?!" for
  // 3D buffers), when memory is short, with nothing left allocated. A 2D buffer is a table of
  // separately allocated rows and is always zeroed; newArrayF and mallocMatricF use the C heap
  // (released with free), newBuffer3D takes its top table from it.
  static float* newArrayF(unsigned n, bool zero);
  static double* newBuffer1D(INT64 n, bool zero);
  static double** newBuffer2D(INT64 rows, INT64 cols, bool zero);
  static double*** newBuffer3D(INT64 d1, INT64 d2, INT64 d3, bool zero);
  static float** mallocMatricF(int rows, int cols, bool zero);
  // Releasers set the pointer to null; the 2D and 3D ones return 0 for a null pointer.
  static int freeBuffer1D(double*& p);
  static int freeBuffer2D(INT64 rows, INT64 cols, double**& p);
  static int freeBuffer3D(INT64 d1, INT64 d2, INT64 d3, double***& p);
  // Times i / sampleRate (null when sampleRate <= 0 or n < 0); n values from low to high.
  static double* newTimeVect(int n, double sampleRate);
  static double* newFreqVect(int n, double low, double high);
  int checkInfo(CString text, bool show);

  // A new C-heap array of newSize values: data[from .. to-1], then zeros (mode 0) or the mean of
  // the range (mode 1); null for an empty range, newSize < 1 or another mode.
  float* padSelectData2newSizeF(float* data, int from, int to, int newSize, int mode);
  // The same for data[0 .. count-1] into out, or into a new array when out is null.
  float* padData2newSizeF(float* data, int count, float* out, int newSize, int mode);
  // Centred running means over 2h samples, the record taken as periodic: the low pass keeps
  // the mean, the high pass removes it. 0 when n < 2.
  int lowPassFilter(double* in, double* out, int n, double sampleRate, double cutoff);
  int highPassFilter(double* in, double* out, int n, double sampleRate, double cutoff);
};

class CSignalProcessBasicqv : public CSignalProcessBasic {
 public:
  static int isPowerOfTwo(INT64 n);
  static UINT64 numberOfBitsNeeded(UINT64 n);
  static UINT64 reverseBits(UINT64 index, UINT64 bits);
  static INT64 log2Int(INT64 n);
  static INT64 getSizeFftFloor(INT64 n);
  INT64 HowManyFFTPoints(INT64 n);
  // The smallest power of two >= n, at least 2; 0 when none fits in int64.
  static INT64 getSizeFftCeiling(INT64 n);
  static INT64 getPower2Ceiling(INT64 n);
  static int findPower2Range(INT64 n, INT64& lower, INT64& upper);
  static int checkPointer(void* p, const char* name);

  static INT64 getPts4FreqAtFixedSamplRate(double sampleRate, double freq);
  static double getFreq4PtsAtFixedSamplRate(double sampleRate, INT64 points);
  static double getFreq4BinAtFixedSamplRate(double sampleRate, INT64 fftSize, INT64 bin);
  static double getFreqStepLinearLow2High(double low, double high, INT64 count);
  static double getFreqStepPowerLow2High(double low, double high, INT64 count);
  static INT64 getBand4FreqStepLinear(double low, double step, double high);
  static INT64 getBand4FreqStepPower(double low, double ratio, double high);
  static INT64 estimateTimePoints4ShiftWindow(INT64 total, INT64 window, INT64 shift);
  static INT64 binWndTau2Data(INT64 bins, INT64 window, INT64 tau);
  static int correctDataBlkWndTauSz4Store(INT64 dataSize, INT64& block, INT64& window, INT64& tau, int& halve);
  INT64 borderCut4TimeFreq(INT64 half);
  INT64 getSpctmPts4TmdtszKnlszStep(INT64 dataSize, INT64 half, INT64 step);

  double sub_dc(double* x, INT64 n);
  double GetOffset(double* x, INT64 n);
  double normalize(INT64 n, double s);
  int adjustFourierMagnitue(double* x, INT64 n);
  static int logSignal(double* x, INT64 n);
  // Split cosine bell over percent of the record at each end, with the power lost to the taper
  // given back by a gain; each end is at most half the record.
  void CosineShape(double* x, INT64 n, double percent);
  // Mode 1 applies the taper of CosineShape, any other mode divides it out again.
  void ccshape(double* x, INT64 n, double percent, INT64 mode);
  // Clears the lowest and highest frequency bin (columns 0 and cols - 1) of every row.
  int removeSpctmOutlier(double** a, double** b, double** c, INT64 rows, INT64 cols);
};
