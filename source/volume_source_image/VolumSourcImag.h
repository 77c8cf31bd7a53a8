// One volume source image: for every voxel of a regular grid and every time slice one or more
// values, laid out slice by slice, then voxel by voxel ((ix x ny + iy) x nz + iz), then the
// values of a voxel; with the grid's box and step, the kind and moment mode of the scan that
// made it, its frequency range and its name. The image facade keeps these and copies them.
#pragma once

#include "afx/String.h"

#include <cstdint>

class CVolumSourcImag {
 public:
  CVolumSourcImag() = default;
  // A copy is a separate image: samples and settings are copied, nothing is shared (an image
  // whose samples cannot be copied ends without samples).
  CVolumSourcImag(const CVolumSourcImag& other);
  CVolumSourcImag& operator=(const CVolumSourcImag& other);
  ~CVolumSourcImag();

  double* getTimeVoxelPt() const { return timeVoxelData; }
  int64_t getSizeWHD() const { return timeVoxelData != nullptr ? dimX * dimY * dimZ : 0; }
  int64_t getDataPts4Voxel() const { return timeVoxelData != nullptr ? ptsPerVoxel : 0; }
  int64_t getTimeSliceTotal() const { return timeVoxelData != nullptr ? sliceTotal : 0; }
  // Takes over data (slices x nx ny nz x values doubles, from new[]) and the sizes; the former
  // samples are freed. 0 (nothing taken) for null data or a size below 1.
  int setSamTimVxlData(int slices, int64_t nx, int64_t ny, int64_t nz, int64_t values, double* data);

  void getSAMdimension(int64_t& nx, int64_t& ny, int64_t& nz) const;
  void getSAMstartPoint(double& x, double& y, double& z) const;
  double getSAMstep() const { return stepX; }
  void setSAMstartPoint(double x, double y, double z);
  void setSAMendPoint(double x, double y, double z);
  void setSAMstep(double step);  // one step for all axes
  int getSrcMoments() const { return srcMoments; }
  void setSrcMoments(int moments) { srcMoments = moments; }
  void setFreqRange(double low, double high);
  void setSamName(const CString& name) { samName = name; }
  const CString& getSamName() const { return samName; }

  double* timeVoxelData = nullptr;  // owned
  int64_t sliceTotal = 0;
  int64_t sliceCurrent = 0;
  int64_t dimX = 0;
  int64_t dimY = 0;
  int64_t dimZ = 0;
  int64_t ptsPerVoxel = 1;
  double rangeX[3] = {0, 0, 0};  // start, end (millimetres), extent
  double rangeY[3] = {0, 0, 0};
  double rangeZ[3] = {0, 0, 0};
  double stepX = 0.0;
  double stepY = 0.0;
  double stepZ = 0.0;
  int valueKind = 0;  // 0 or 1; two images are added or subtracted only when both have the same
  int srcMoments = 3;
  double actFreqHz[3] = {0, 0, 0};
  CString samName = CString("Unknown");
  CString notes;  // the description of the scan that made the image
  int peakCount = 0;

 private:
  void releaseSamples();
};

class CVolumSourcImag00aTimeWnd : public CVolumSourcImag {};
class CVolumSourcImag00bFreqRange : public CVolumSourcImag00aTimeWnd {};
class CVolumSourcImag01Coordinate : public CVolumSourcImag00bFreqRange {};

class CVolumSourcImag02Prcs01 : public CVolumSourcImag01Coordinate {
 public:
  // Every sample 0; 0 without samples.
  int zeroVolume();
  // The image's peak list cleared.
  int resetSamPeaks();
  // Every sample divided by count (summed over count trials); 0 without samples or for count < 1.
  int multiTrlNml(int count);
};

class CVolumSourcImag02Prcs02 : public CVolumSourcImag02Prcs01 {};
class CVolumSourcImag03Analysis : public CVolumSourcImag02Prcs02 {};
class CVolumSourcImag03Peaks : public CVolumSourcImag03Analysis {};
class CVolumSourcImag04Show2D : public CVolumSourcImag03Peaks {};

class CVolumSourcImag04Show3D : public CVolumSourcImag04Show2D {
 public:
  // The shown slice moves to the slice that holds the largest absolute value; 0 without samples.
  int autoFocusCurrentSlice();
};

class CVolumSourcImag08Measurement : public CVolumSourcImag04Show3D {};
class CVolumSourcImag09File : public CVolumSourcImag08Measurement {};

class CVolumSourcImagqv : public CVolumSourcImag09File {
 public:
  CVolumSourcImagqv() = default;
  CVolumSourcImagqv(const CVolumSourcImagqv&) = default;
  CVolumSourcImagqv& operator=(const CVolumSourcImagqv&) = default;
  virtual ~CVolumSourcImagqv() = default;
};
