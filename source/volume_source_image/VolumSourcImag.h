// One volume source image: for every voxel of a regular grid and every time slice one or more
// values, laid out slice by slice, then voxel by voxel ((ix x ny + iy) x nz + iz), then the
// values of a voxel; with the grid's box, steps and coordinate frame, the scan windows, the
// display settings, peaks, notes and a backup of the samples. The image facade keeps these,
// copies them and stores them in the image record "SAM3DDATA".
#pragma once

#include "afx/Geometry.h"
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
class CDC;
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
  CString notes = CString("None");  // the description of the scan that made the image (the scans append to it)
  CString notesExtra;
  CString clinicalNotes = CString("Clinical Notes");
  CString analysisNotes = CString("Data Analysis Notes");
  CString acquisitionNotes = CString("Data Acquisition Notes");
  int peakCount = 0;
  CSrcDataParamqv param;       // per-component value statistics
  // Index-to-colour map of the display layers: one map, the same for every image and never
  // written, so it is built once rather than with each image.
  const CADRindex2Colorqv& colorMap = sharedColorMap();
  static const CADRindex2Colorqv& sharedColorMap();

  // Points sliceData at the current slice (the index brought into 0 .. sliceTotal - 1 first);
  // null without samples.
  void pointSliceDataAtCurrent();

 protected:
  // The fields an image assignment takes: every field but the samples and their sizes, the
  // backup samples, the peak package, the selection box, the measurement point, the statistics,
  // the peak count and the fields of copyOwnFields.
  void copyFields(const CVolumSourcImag& other);
  // The fields a whole copy takes and an assignment leaves to the target: the value kind, the
  // MRI name, the frequency bands, the absolute normalisation, the shown data, the second
  // display spare and the clinical, analysis and acquisition notes.
  void copyOwnFields(const CVolumSourcImag& other);
  // A new block of count doubles, or null after the message when the count overflows, does
  // not fit the memory that is left, or cannot be allocated; large blocks ask for huge pages.
  static double* allocateBlock(int64_t count, bool zero, const char* message);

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
  // The location of peak b of component a (-1: the current ones) from the peak package.
  int getSamPeaks(int64_t a, int64_t b, double& x, double& y, double& z);
  // Every peak record emptied.
  int resetSamPeaks();
  // Steps to the next (wrapping to the first) or the previous (stopping at the first) peak of
  // the current component; null without peak records.
  SAM_PEAK* getNexSamPeak();
  SAM_PEAK* getPreviousSamPeak();
  // Number of samples of the present sizes; 0 when a size is not positive or the product
  // overflows.
  int64_t blockCount() const;

 protected:
  // Makes the sample block the image's own (adopting sliceData when only that is set); 0 when
  // there is none.
  int adoptSamples();
  // Installs a new block of these sizes in place of the old one, keeping sliceCurrent.
  void installBlock(double* block, int64_t nx, int64_t ny, int64_t nz);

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

// Voxel colours (values 0x00BBGGRR, 0 for no colour) and the colour scale bar.
class CVolumSourcImag04Show2D : public CVolumSourcImag03Peaks {
 public:
  // The current slice's samples with step, origin and dimensions; null without samples (the
  // outputs are then left as they were).
  double* getSam2DView(double& step, double& originX, double& originY, double& originZ, int64_t& nx, int64_t& ny,
                       int64_t& nz);
  // Colour of one value of component 0 in the image's colour scheme.
  unsigned int getRGB4VoxelV1D1(double value);
  // Colour of a voxel shown with two components (red, green).
  unsigned int getRGB4VoxelV1D2all(double a, double b);
  // Colour of a voxel shown with three components (red, green, blue).
  unsigned int getRGB4VoxelV1D3all(double a, double b, double c);
  unsigned int getRGB4VoxelV1D3(double a, double b, double c) { return getRGB4VoxelV1D3all(a, b, c); }
  // Colour of the voxel at grid indices in the current slice; 0 outside the grid.
  unsigned int getRGB4VoxelW(int64_t ix, int64_t iy, int64_t iz);
  // Colour of the peak voxel that absorbs the voxel; 0 when no peak does.
  unsigned int getRGB4VoxelP(int64_t ix, int64_t iy, int64_t iz);
  unsigned int getRGB4Voxel(int64_t ix, int64_t iy, int64_t iz);
  // The bar with its value labels; 1 drawn (or nothing to draw for the scheme), 0 without
  // samples, device context or a rectangle larger than 4 x 4 pixels. The component-0 ranges are
  // repaired in the image first, so that compMax[0] > cutPos[0] and compMin[0] < cutNeg[0].
  int drawSamColorScaleV(CDC* dc, CRect rect, int steps);
  int drawSamColorScaleH(CDC* dc, CRect rect, int steps);
  // viewMode into 0 .. min(2, ptsPerVoxel - 1) and the shown components into 0 .. ptsPerVoxel - 1,
  // stored, so that a voxel's shown values are always inside the voxel.
  void clampShownComponents();

 private:
  // Bar preparation shared by both orientations: n steps per side and the band thickness b.
  int prepareColorScale(CDC* dc, const CRect& rect, int steps, int extent, int& n, int& band);
  unsigned int barColorActive(double v) const;
  unsigned int barColorSuppressive(double t) const;
};

// Colours and values at points in millimetres for the 3D views, display limits, auto focus and
// the scheme colours. A point's voxel is trunc((p - origin) / step) on each axis with that
// axis's own step; a point outside the grid has no colour.
class CVolumSourcImag04Show3D : public CVolumSourcImag04Show2D {
 public:
  // Point colours: red, green, blue 0 to 255 of getRGB4VoxelW at the point's voxel; 1 when the
  // point lies in the grid. F, FX and DW hand over to their peak form when peaks are merged.
  int getSamPtColorF(const double* point, float* rgb);
  int getSamPtColorFX(const double* point, float& red, float& green, float& blue);
  int getSamPtColorDW(const double* point, uint32_t* rgb);
  int getSamPtColorUC(const double* point, unsigned char* rgb);
  int getSamPtColor(const double* point, double* rgb);
  // The colour of the peak voxel that absorbs the point; 0 when no peak does.
  int getSamPtColorF_peak(const double* point, float* rgb);
  int getSamPtColorFX_peak(const double* point, float& red, float& green, float& blue);
  int getSamPtColorDW_peak(const double* point, uint32_t* rgb);
  // Magnitude of the shown components at the point (by viewMode); 0 outside or without samples.
  int getSamPtVoxelD(const double* point, double& value);
  // showHigh[c] within cutPos[c] .. compMax[c], showLow[c] within compMin[c] .. cutNeg[c];
  // c is brought into 0 .. 2.
  int setShowMaxLimits(int c, double upper, double lower);
  int getShowMaxLimits(int c, double& upper, double& lower) const;
  // Ranges of the current slice (or all slices), then display limits at the ranges, cuts at
  // half of them and colour ratios 1.
  int autoFocusCurrentSlice();
  int autoFocusAllSlices();
  // 0, 0, 0, or 256 each with samples and a known scheme; always 0.
  int getSamColorRange(double* range) const;
  bool isMergeSamPeak() const { return peaks.mergePeak != 0; }
  int setHideSelectRegion(bool hide);
  // -1 advances the id (wrapping to 0 at 1073741823); any other id is stored.
  int changeShowDataID(int id);
  int getShowFiducialPt() const { return showFiducialPt; }
  int setShowFiducialPt(int flag);
  // The colour chooser for colorActive, colorSuppressive or colorOne; cancel keeps it. 1.
  int setActiveColor();
  int setSuppressiveColor();
  int setBasicColor();

 protected:
  // The voxel of a point (per-axis steps); false outside the grid.
  bool pointToVoxel(const double* point, int64_t& ix, int64_t& iy, int64_t& iz) const;

 private:
  int colorPointPeak(const double* point, unsigned int& color);
  // Display limits at the ranges, cuts at half of them, colour ratios 1.
  void fitDisplayToRanges();
};

// Measurement texts: values at a point, the analysis summary, region and slice statistics
// (minimum, mean, maximum, root mean square) and the text export of every voxel.
class CVolumSourcImag08Measurement : public CVolumSourcImag04Show3D {
 public:
  // Value showComp[0] of the point's voxel; 0 without samples or outside the grid.
  int getSamPtVoxel(const double* point, double& value);
  CString getItem01AnalyzeInfo();
  // The values of the point's voxel; with record also mousePtMeasure and mousePtVoxel.
  CString getPointItmMMMR(const double* point, bool record);
  CString getPointItmMMMR(double x, double y, double z, bool record);
  // The full point line, always recorded.
  CString getPointItmMMMRx(const double* point);
  // Bounds in millimetres, each axis with its own step, clamped to the grid.
  CString getRegionItemMMMR(double xFrom, double xTo, double yFrom, double yTo, double zFrom, double zTo);
  CString getRegionCrntShresholdItemMMMR(double xFrom, double xTo, double yFrom, double yTo, double zFrom,
                                         double zTo);
  CString getAllItemMMMR();
  CString getAllCrntShresholdItemMMMR();
  CString getMousePtMeasure() const { return mousePtMeasure; }
  int getMousePtXYZ(double& x, double& y, double& z) const;
  // One line per voxel: indices, position and its values (with threshold set only values >= A
  // or <= S; a voxel without any gives no line); precise writes 16 decimals.
  CString exportVolumeSrcData(int threshold, double activation, double suppression, int precise);

 private:
  bool regionIndices(double xFrom, double xTo, double yFrom, double yTo, double zFrom, double zTo, int64_t* lo,
                     int64_t* hi) const;
  void recordPoint(const double* point, int64_t ix, int64_t iy, int64_t iz, bool leadingSpace);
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
  // The image assignment: name, grid, windows, display settings, notes, backup, peaks (the
  // target's peak slice range stays) and the samples (into the present block when the sizes
  // match; without source samples the target has none and its sizes are 0). The fields of
  // copyOwnFields, the selection box, the statistics, the colour map and the mouse text stay the
  // target's own. A copy constructed from an image takes every field.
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
