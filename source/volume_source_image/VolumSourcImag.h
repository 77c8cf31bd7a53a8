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
#include "source/volume_source_image/SrcDataParamStandIn.h"

#include <cstdint>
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

  // The backup of the samples, taken before processing changes them.
  int64_t bkSliceTotal = 0;
  int64_t bkDimX = 0, bkDimY = 0, bkDimZ = 0;
  int64_t bkPtsPerVoxel = 0;
  std::vector<double> bkData;  // same layout as the samples
  double bkStepX = 1.0, bkStepY = 1.0, bkStepZ = 1.0;
  CSphereqv bkOriginSphere;
  CFiducialqv bkFiducials;
  // 1 when bkData holds the whole block its five counts describe.
  int _00bkHasData() const;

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
};

class CVolumSourcImag00bFreqRange : public CVolumSourcImag00aTimeWnd {
 public:
};

class CVolumSourcImag01Coordinate : public CVolumSourcImag00bFreqRange {
 public:
};

class CVolumSourcImag02Prcs01 : public CVolumSourcImag01Coordinate {
 public:
  // Axis exchanges and mirrorings over every slice and value; an exchange also exchanges the
  // two steps, so every voxel keeps its size. 0 without samples or sizes.
  int flipX2Y();
  int flipX2Z();
  int flipY2Z();
  int reverseX();
  int reverseY();
  int reverseZ();
  // Doubles one axis with linear mid-samples (the last mid-sample is half the last value) and
  // halves its step; thicker01 doubles X, then Y, then Z and stops at the first failure.
  int double01X();
  int double01Y();
  int double01Z();
  int thicker01();
  // Every sample 0; 0 without samples.
  int zeroVolume();
  // The selection box in voxel indices, both ends inside it and brought into the grid; 0 (all
  // six 0) without a selection.
  int getSelectedRegion(int64_t& xMin, int64_t& xMax, int64_t& yMin, int64_t& yMax, int64_t& zMin, int64_t& zMax);
  // Zeroes the voxels inside (inside nonzero) or outside the selection box in every slice.
  int cut3DSelct(int inside);
  // Slice t divided by divisors[t] (sliceTotal of them; count is not read). acumNml leaves
  // skipSlice as it is and zeroes a slice whose divisor is 0; acumNmlX zeroes every slice
  // whose divisor is not positive.
  int acumNml(const double* divisors, int64_t count, int64_t skipSlice);
  int acumNmlX(const double* divisors, int64_t count);
  // Every sample divided by trials; 0 for trials <= 1 or without samples.
  int multiTrlNml(int trials);
  // Every peak record emptied.
  int resetSamPeaks();
  // Steps to the next (wrapping to the first) or the previous (stopping at the first) peak of
  // the current component; null without peak records.
  SAM_PEAK* getNexSamPeak();
  SAM_PEAK* getPreviousSamPeak();

 protected:
  // Number of samples of the present sizes; 0 when a size is not positive or the product
  // overflows.
  int64_t blockCount() const;
  // Makes the sample block the image's own (adopting sliceData when only that is set); 0 when
  // there is none.
  int adoptSamples();
  // Installs a new block of these sizes in place of the old one, keeping sliceCurrent.
  void installBlock(double* block, int64_t nx, int64_t ny, int64_t nz);
  // A new block of count doubles, or null after the message when the count overflows, does
  // not fit the memory that is left, or cannot be allocated.
  static double* allocateBlock(int64_t count, bool zero, const char* message);

 private:
  enum class GridMove { X2Y, X2Z, Y2Z, RevX, RevY, RevZ };
  int moveVoxels(GridMove move);

 protected:
  // Doubles axis 0 (X), 1 (Y) or 2 (Z); rule 0 linear, 1 gradient, 2 non-negative gradient.
  int doubleAxis(int axis, int rule);
};

class CVolumSourcImag02Prcs02 : public CVolumSourcImag02Prcs01 {
 public:
  // Doubling with gradient-corrected mid-samples, and the same with the corrections kept
  // non-negative; the combined ones stop at the first failure.
  int double02X();
  int double02Y();
  int double02Z();
  int double02Xpositive();
  int double02Ypositive();
  int double02Zpositive();
  int thiicker02RawPositiveNegative();  // X, then Y, then Z
  int thicker02Positive();              // Z, then Y, then X
  // Resamples onto a grid whose three steps are the smallest step (nearest lower sample); the
  // origin moves by the centring offsets, so the content stays where it was.
  int spatial3Dformat();
  // Each component scaled to -100 .. 100 by its largest magnitude.
  int normalizeSAM_Rng100Abs();
  // Each component shifted so that its range is centred on 0; the display range is that of
  // the first shown component.
  int normalizeSAM_MidMinus();

 protected:
  // Negative values to -100 .. 0 and positive ones to 0 .. 100 over all components together.
  int normalizeSAM_Rng100();
};

class CVolumSourcImag03Analysis : public CVolumSourcImag02Prcs02 {
 public:
  // compMax and compMin of the shown components over the current slice or all slices.
  int checkCurrentSamRange();
  int checkAllSamRange();
  // Fills param with per-component statistics and sets compMax and compMin from it.
  int checkDataParam();
  // absThreshold[i] from the range by the peak type, and returned.
  double getAbsoluteThreshold(int i);
  double getMinSeparatD() const { return peaks.separation; }
  // cutNeg[i] and cutPos[i] kept inside the range of shown component i; a NaN leaves its cut.
  int setShowCutLimits(int i, double negCut, double posCut);
  // 1 when the four show parameters of component 0 are numbers; repairs the first bad one.
  int checkSamShowParm(int repair);
  int checkData2show() const;
  // Count, sum, mean and volume (cubic millimetres) of the current slice's voxels beyond the
  // positive and the negative show cut.
  int getSamAnalyze(double positive[4], double negative[4]);

 private:
  int clampShowComp(int i);
};

class CVolumSourcImag03Peaks : public CVolumSourcImag03Analysis {
 public:
  // Stores the separation and runs the search of the package's peak type; its result.
  int setSamPeaks(const double* thresholds, double separation, int64_t peaksPerComponent, int useThreshold,
                  int allSlices);
  // Greedy searches, peaksPerComponent peaks per component, each farther than separation
  // millimetres from the earlier ones; 0 when refused.
  int setSamPeaksActive(const double* thresholds, double separation, int64_t peaksPerComponent, int useThreshold,
                        int allSlices);
  int setSamPeaksSuppressiong(const double* thresholds, double separation, int64_t peaksPerComponent,
                              int useThreshold, int allSlices);
  int setSamPeaksBoth(const double* thresholds, double separation, int64_t peaksPerComponent, int useThreshold,
                      int allSlices);

 private:
  int searchPeaks(int kind, const double* thresholds, double separation, int64_t peaksPerComponent, int useThreshold,
                  int allSlices);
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

 private:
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
  // Copies every stored field: samples (into the present block when the sizes match), grid,
  // windows, bands, display settings, notes, backup and peaks. The selection box, the
  // statistics, the colour map and the mouse text stay the target's own.
  CVolumSourcImagqv& operator=(const CVolumSourcImagqv& other);
  virtual ~CVolumSourcImagqv() = default;

  // Adds other's samples value by value; 0 when the sizes or slice counts differ.
  int addVlmSrcSizeSame(const CVolumSourcImagqv* other);
  // Adds other's values by millimetre position, slice by slice; 0 (with the slices before
  // added) when other has fewer slices.
  int addVlmSrcSizeDiffer(const CVolumSourcImagqv* other);
  // Every sample divided by x; 0 for x <= 0 or without samples.
  int operatorDivide(double x);
  // 1 when other has the same grid sizes and values per voxel (and slices, when asked).
  int isSameParameters(const CVolumSourcImagqv* other, bool withSlices) const;
};
