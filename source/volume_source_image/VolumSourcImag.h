// One volume source image: for every voxel of a regular grid and every time slice one or more
// values, laid out slice by slice, then voxel by voxel ((ix x ny + iy) x nz + iz), then the
// values of a voxel; with the grid's box, steps and coordinate frame, the scan windows, the
// display settings, peaks, notes and a backup of the samples. The image facade keeps these,
// copies them and stores them in the image record "SAM3DDATA".
#pragma once

#include "afx/String.h"
#include "core/colour/ADRindex2Color.h"
#include "core/geometry/Fiducial.h"
#include "core/geometry/Sphere.h"
#include "source/volume_source_image/SrcPeakPkg.h"

#include <cstdint>
#include <initializer_list>
#include <memory>

#include <vector>

class CArchive;
class C3DSelectqv;

// One frequency band of a multi-band image.
struct CSrcFreqBand {
  double low = 0;
  double high = 0;
  double width = 0;  // high - low
};

class CVolumSourcImag {
 public:
  CVolumSourcImag() = default;
  // A copy is a separate image: samples and settings are copied, nothing is shared (an image
  // whose samples cannot be copied ends without samples).
  CVolumSourcImag(const CVolumSourcImag& other);
  CVolumSourcImag& operator=(const CVolumSourcImag& other);
  ~CVolumSourcImag();

  // The sample block for these sizes: the present one when the sizes are the image's (not
  // zeroed), else a new one (zero-filled when asked) after the old samples are dropped. Null
  // for a size below 1, a product that overflows, or a failed allocation.
  double* checkInit(int64_t values, int64_t nx, int64_t ny, int64_t nz, int64_t slices, bool zero);
  // Drops the samples and zeroes the five sizes and the current slice.
  int _clean();
  // Takes over data (slices x nx ny nz x values doubles, from new[]) and the sizes; the former
  // samples are freed. 0 (nothing taken) for null data or a size below 1.
  int setSamTimVxlData(int slices, int64_t nx, int64_t ny, int64_t nz, int64_t values, double* data);
  double* getTimeVoxelPt() const { return timeVoxelData; }
  // First sample of a slice (-1: the current one), the index brought into range; null without
  // samples.
  double* getTimeSliceData(int64_t slice) const;
  // Makes a slice current (the index brought into range); 0 without samples.
  int setTimeSliceData(int64_t slice);
  int64_t getTimeSliceID() const { return timeVoxelData != nullptr && sliceData != nullptr ? sliceCurrent : -1; }
  int64_t getTimeSliceTotal() const { return timeVoxelData != nullptr && sliceData != nullptr ? sliceTotal : 0; }
  int64_t getSizeWHD() const { return dimX * dimY * dimZ; }
  // Sets the values per voxel and brings the view mode and shown components inside them.
  int64_t setDataPts4Voxel(int64_t n);
  int64_t getDataPts4Voxel() const { return ptsPerVoxel; }
  int checkViewMode();

  int setSAMstartPoint(double x, double y, double z);
  int setSAMendPoint(double x, double y, double z);
  int getSAMstartPoint(double& x, double& y, double& z) const;
  int getSAMendPoint(double& x, double& y, double& z) const;
  // The grid size; refused (0) while samples are held whose voxel count it would change.
  int setSAMdimension(int64_t nx, int64_t ny, int64_t nz);
  int getSAMdimension(int64_t& nx, int64_t& ny, int64_t& nz) const;
  // One step for all axes; returns the former X step.
  double setSAMstep(double step);
  double getSAMstep() const { return stepX; }
  double getSamDimensionRange() const { return 2 * meanHalfExtent; }
  void setSamName(const CString& name) { samName = name; }
  const CString& getSamName() const { return samName; }
  void setSrcMoments(int moments) { srcMoments = moments; }
  int getSrcMoments() const { return srcMoments; }
  // The active frequency range; the control range is left as it is.
  int setFreqRange(double low, double high);
  int getFreqRange(double& low, double& high) const;
  int addMFB4SI(double low, double high);
  int _cleanMFB4SI();
  int setNewColorScaleRatio(double ratio);
  int setSamPeakCurrent2ListID(int listID) { return peaks.setSrcPeakCurrent2ListID(listID); }
  int cleanAbsNormData();
  // Value 0 of the voxel that holds a millimetre position in a slice (-1: the current one);
  // null outside the grid or the slices.
  double* getPositionDataPoint(const double position[3], int64_t slice) const;

  // The backup of the samples, taken before processing changes them: kept when one is held.
  int _00bkStoreData(int reset);
  // Restores the samples and sizes of the backup; the present samples stay when the backup
  // cannot be allocated.
  int _00bkLoadData();
  // 1 when bkData holds the whole block its five counts describe.
  int _00bkHasData() const;
  int _00bkDataSame2Load() const;
  int _00bkCleanData();
  int _00bkStoreFids();
  int _00bkLoadFids();

  // Backup record.
  int64_t bkSliceTotal = 0;
  int64_t bkDimX = 0, bkDimY = 0, bkDimZ = 0;
  int64_t bkPtsPerVoxel = 0;
  std::vector<double> bkData;  // same layout as the samples
  double bkStepX = 1.0, bkStepY = 1.0, bkStepZ = 1.0;
  CSphereqv bkOriginSphere;
  CFiducialqv bkFiducials;

  double* timeVoxelData = nullptr;  // owned
  double* sliceData = nullptr;      // view: first sample of the current slice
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
  CFiducialqv fidMegSns;    // MEG sensor frame of the scan
  CFiducialqv fidMriVoxel;  // the same points in MRI voxels
  CFiducialqv fidSamWork;   // working set of the image
  CSphereqv originSphere;   // its centre: millimetre position of voxel (0, 0, 0)
  CSphereqv rotationSphere; // its centre: the three rotation angles
  CSrcPeakPkgqv peaks;
  int nmlRangeDone = 0;  // 1 after a normalisation to -100..100
  double nmlPosScale = 1.0;
  double nmlNegScale = 1.0;
  int nmlAbsDone = 0;               // 1 after the per-component absolute normalisation
  std::vector<double> nmlAbsMax;    // largest absolute value of each component
  std::vector<double> nmlAbsScale;  // 100 / nmlAbsMax, 0 where the maximum is not positive
  int listItemIndex = -1;
  CString mriName;
  int valueKind = 0;  // 0 or 1; two images are added or subtracted only when both have the same
  int64_t origDataCount = 1;
  int srcMoments = 3;
  // Scan windows: element 0 start, element 1 end.
  int64_t ctlPoints[3] = {0, 0, 0};
  int64_t actPoints[3] = {0, 0, 0};
  double ctlLatencyMs[3] = {0, 0, 0};
  double actLatencyMs[3] = {0, 0, 0};
  double actFreqHz[3] = {0, 0, 0};
  double ctlFreqHz[3] = {0, 0, 0};
  std::vector<std::unique_ptr<CSrcFreqBand>> freqBands;  // an entry may be empty
  // Display settings; three-element arrays by shown component.
  int viewMode = 0;  // 0, 1 or 2: one, two or three shown values per voxel
  int showComp[3] = {0, 0, 0};
  double compMax[3] = {0, 0, 0};
  double compMin[3] = {0, 0, 0};
  double cutPos[3] = {0, 0, 0};
  double cutNeg[3] = {0, 0, 0};
  double showLow[3] = {0, -1.0, -1.0};
  double showHigh[3] = {0, 1.0, 1.0};
  double colorScaleRatio[3] = {1.0, 1.0, 1.0};
  double absThreshold[3] = {0.1, 0.1, 0.1};
  int shown = 1;
  int colorMode = 3;
  int colorOne = 0x00FF00;
  int colorSuppressive = 0xFF0000;
  int colorActive = 0x0000FF;
  int showDataID = 0;
  int64_t mousePtVoxel[3] = {0, 0, 0};
  CString mousePtMeasure;
  int dispSpareA = 0;
  int showFiducialPt = 1;
  C3DSelectqv* select3D = nullptr;  // not owned
  int hideSelectRegion = 0;
  int dispSpareB = 0;
  double meanHalfExtent = 0;
  CString samName = CString("Unknown");
  CString notes;  // the description of the scan that made the image (the scans append to it)
  CString notesExtra;
  CString clinicalNotes = CString("Clinical Notes");
  CString analysisNotes = CString("Data Analysis Notes");
  CString acquisitionNotes = CString("Data Acquisition Notes");
  int peakCount = 0;
  CSrcDataParamqv param;       // per-component value statistics
  CADRindex2Colorqv colorMap;  // index-to-colour map of the display layers

  // Points sliceData at the current slice (the index brought into 0 .. sliceTotal - 1 first);
  // null without samples.
  void pointSliceDataAtCurrent();

 private:
  void releaseSamples();
};

class CVolumSourcImag00aTimeWnd : public CVolumSourcImag {
 public:
  // Start of a slice (-1: the current one) in milliseconds: the active window cut into
  // sliceTotal equal parts; 0 without slices.
  double getSliceLatency(int64_t slice) const;
  // 1 when from..to lies inside the control or the active window.
  int isSamLatency(double from, double to) const;
};

class CVolumSourcImag00bFreqRange : public CVolumSourcImag00aTimeWnd {
 public:
};

class CVolumSourcImag01Coordinate : public CVolumSourcImag00bFreqRange {
 public:
  // Takes the sensor frame's fiducials and places the image at its grid start; null is ignored.
  int setMegSnsFiducialqv(const CFiducialqv* fiducials);
  CFiducialqv* getFiducialSamWk() { return &fidSamWork; }
  // Working fiducials := sensor fiducials, origin := grid start, mean half extent of the grid.
  int setMegSnsCoordinate();
  int resetSamPosFid2MegPosFid();
  int setSamPos2Default();
  int setSamPos2SizeCenter();
  // Voxel indices of a millimetre position, each truncated toward zero with its own axis'
  // step and brought into the grid; 1 when no index had to be brought in.
  int fidCntPtMm2SamVoxel(double x, double y, double z, int64_t& ix, int64_t& iy, int64_t& iz) const;
  int samVoxel2fidCntPtMm(int64_t ix, int64_t iy, int64_t iz, double& x, double& y, double& z) const;
  int setSamOriginal(double x, double y, double z);
  int getSamOriginal(double& x, double& y, double& z) const;
  int setRotattion(double a, double b, double c);
  int getRotation(double& a, double& b, double& c) const;
  int transferSam3D_CtfHeadSelfContain() { return 1; }
};

class CVolumSourcImag02Prcs01 : public CVolumSourcImag01Coordinate {
 public:
  // Every sample 0; 0 without samples.
  int zeroVolume();
  // The image's peak list cleared.
  int resetSamPeaks();
  // Every sample divided by count (summed over count trials); 0 without samples or for count < 1.
  int multiTrlNml(int count);
};

class CVolumSourcImag02Prcs02 : public CVolumSourcImag02Prcs01 {
 public:
};

class CVolumSourcImag03Analysis : public CVolumSourcImag02Prcs02 {
 public:
};

class CVolumSourcImag03Peaks : public CVolumSourcImag03Analysis {
 public:
};

class CVolumSourcImag04Show2D : public CVolumSourcImag03Peaks {
 public:
};

class CVolumSourcImag04Show3D : public CVolumSourcImag04Show2D {
 public:
  // The shown slice moves to the slice that holds the largest absolute value; 0 without samples.
  int autoFocusCurrentSlice();
};

class CVolumSourcImag08Measurement : public CVolumSourcImag04Show3D {
 public:
};

class CVolumSourcImag09File : public CVolumSourcImag08Measurement {
 public:
  static constexpr int kVersion = 20180804;
  // The image record "SAM3DDATA": written as version 20180804; read in versions 20110412,
  // 20130117, 20130126, 20131003 and 20180804. Sizes and counts from the file are checked
  // against the bytes left before anything is allocated; a record that cannot be read, or an
  // image too large for the record (a block of 4 GiB or more), gives 0 with a message. A
  // stream cut short raises CArchiveException.
  int serializeSam3D(CArchive& ar);

  // The layouts of the stored versions, both directions for 20180807 (written as 20180804).
  int serialize20110412(CArchive& ar);
  int serialize20130126(CArchive& ar);
  int serialize20131003(CArchive& ar);
  int serialize20140117(CArchive& ar);
  int serialize20180807(CArchive& ar);

 private:
  int runSections(CArchive& ar, std::initializer_list<int (CVolumSourcImag09File::*)(CArchive&)> sections);
  int readVersion(CArchive& ar, int version);
  int _00serializeSamHdr_obsolete(CArchive& ar);
  int _01serializeSamVoxel(CArchive& ar);
  int _02serializePeaks(CArchive& ar);
  int _02serializePeaks_obsolete(CArchive& ar);
  int _03serializeBkVlmSrcImg(CArchive& ar);
  int _03serializeSamBackup_obsolete(CArchive& ar);
  int _04serializeOthers(CArchive& ar);
  int _05serializeOrigDataInfo(CArchive& ar);
  int _06serializeShowParameters(CArchive& ar);
  int _07serializeCoordinates(CArchive& ar);
  int _08serializeInfoNotes(CArchive& ar);
};

class CVolumSourcImagqv : public CVolumSourcImag09File {
 public:
  CVolumSourcImagqv() = default;
  CVolumSourcImagqv(const CVolumSourcImagqv&) = default;
  CVolumSourcImagqv& operator=(const CVolumSourcImagqv&) = default;
  virtual ~CVolumSourcImagqv() = default;
};
