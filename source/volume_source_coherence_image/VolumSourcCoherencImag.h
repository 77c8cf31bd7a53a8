// One volume source network image: a regular grid of W x H x D source voxels (N voxels, index
// (ix * H + iy) * D + iz) and, for each of T time slices, an N x N matrix of connection
// strengths, held as T slice arrays of N row pointers to N doubles each; with the grid's box,
// steps and coordinate frame, peaks, display and network drawing settings. The network image
// set keeps these; the image record is "SAM3DDATA".
#pragma once

#include "afx/Geometry.h"
#include "afx/String.h"
#include "core/colour/ADRindex2Color.h"
#include "core/geometry/Fiducial.h"
#include "core/geometry/Sphere.h"
#include "source/volume_source_coherence_image/NtwkRegion.h"
#include "source/volume_source_image/SrcPeakPkg.h"

#include <cstdint>
#include <memory>
#include <vector>

class CArchive;
class CDC;
class CFile;
class C3DSelectqv;

// One frequency band of the band list: low, high and width (high - low).
struct CNetFreqBand {
  double low = 0;
  double high = 0;
  double width = 0;
};

class CVolumSourcCoherencImag {
 public:
  CVolumSourcCoherencImag();
  CVolumSourcCoherencImag(const CVolumSourcCoherencImag&) = delete;
  CVolumSourcCoherencImag& operator=(const CVolumSourcCoherencImag&) = delete;
  // Cleans the data and the band list (an open backup file is closed and removed). Virtual so
  // that an image of a derived kind is released whole through the set's pointers.
  virtual ~CVolumSourcCoherencImag();

  // Frees the data and zeroes T, the current slice and the sizes; closes, deletes and removes
  // an open backup file.
  int _clean();
  // The open back file closed, deleted and removed from the disk; 1.
  int dropBackFile();
  int _cleanMFB4SI();
  int addMFB4SI(double low, double high);

  // N row pointers to N doubles each (N = w h d); null for N <= 0 (no message), or after
  // "Is memory enough?!" when the block does not fit the memory that is left or cannot be made.
  static double** newMatrix2D(int64_t w, int64_t h, int64_t d, bool zero);
  // t such matrices; null for t <= 0 or N <= 0 (no message), else as newMatrix2D, with the
  // message once more when a slice fails.
  static double*** newMatrix3D(int64_t t, int64_t w, int64_t h, int64_t d, bool zero);
  // Frees data made as newMatrix3D makes it (each level from new[]).
  static void freeMatrix3D(double*** data, int64_t t, int64_t n);
  // The data for these sizes: the present data when T and the sizes are the image's (values
  // kept), else new data after a clean. Null on failure.
  double*** checkInit(int64_t t, int64_t w, int64_t h, int64_t d, bool zero);
  // Takes over t x N x N data laid out as newMatrix3D makes it; slice 0 becomes current.
  // 0 (nothing taken, the image unchanged) for null data or a size below 1.
  int setNetTimVxlData(int t, int64_t w, int64_t h, int64_t d, double*** data);
  double*** getTimeVoxelPt() const { return netTimVxlData; }
  // Rows of a slice (-1: the current one), the index brought into 0 .. T - 1; null without data.
  double** getTimeSliceData(int64_t index) const;
  int setTimeSliceData(int64_t index);
  int64_t getTimeSliceID() const { return netTimVxlData ? timeSliceID : -1; }
  int64_t getTimeSliceTotal() const { return netTimVxlData && crntSliceData ? timeSliceTotal : 0; }
  int getSAMdimension(int64_t& w, int64_t& h, int64_t& d) const;
  int setSAMdimension(int64_t w, int64_t h, int64_t d);
  double getSAMstep() const { return samStep[0]; }
  double setSAMstep(double s);
  int getSAMstartPoint(double& x, double& y, double& z) const;
  int setSAMstartPoint(double x, double y, double z);
  int getSAMendPoint(double& x, double& y, double& z) const;
  int setSAMendPoint(double x, double y, double z);
  int64_t getSizeWHD() const { return sizeW * sizeH * sizeD; }
  const CString& getSamName() const { return samName; }
  void setSamName(const CString& name) { samName = name; }
  int getSrcMoments() const { return srcMoments; }
  void setSrcMoments(int n) { srcMoments = n; }
  int getFreqRange(double& low, double& high) const;
  int setFreqRange(double low, double high);
  double getSamDimensionRange() const { return 2 * halfExtent; }
  int setNewColorScaleRatio(double r);
  int setSamPeakCurrent2ListID(int id);
  int cleanAbsNormData();
  int checkViewMode() { return 1; }

  // Backup file.
  CFile* bkFile = nullptr;  // owned
  CString bkFileName;
  int64_t bkSizeW = 0, bkSizeH = 0, bkSizeD = 0, bkTimeSlices = 0;
  double bkStep = 1.0;
  CFiducialqv bkFiducial;

  double*** netTimVxlData = nullptr;  // owned, T x N x N
  // Raised by every change of the network values (new data, edits in place, clean), so that
  // what is drawn from them can tell that they changed; in memory only.
  uint64_t valueEdits = 0;
  uint64_t getValueEdits() const { return valueEdits; }
  void noteValuesChanged() { ++valueEdits; }
  double** crntSliceData = nullptr;   // rows of the current slice
  int64_t timeSliceTotal = 0;
  int64_t timeSliceID = 0;
  int64_t sizeW = 0, sizeH = 0, sizeD = 0;
  double samRangeX[3] = {0, 0, 0};  // start, end (mm), carried
  double samRangeY[3] = {0, 0, 0};
  double samRangeZ[3] = {0, 0, 0};
  double samStep[3] = {0, 0, 0};
  CFiducialqv megSnsFiducial;
  CFiducialqv mriFiducialVoxel;
  CFiducialqv samFiducialWk;
  CSphereqv samOriginal;  // centre: origin of the grid (mm)
  CSphereqv samRotation;  // centre: rotation angles about x, y, z
  SAM_PEAK samPeaks[12];
  double minSeparatD = 2.0;
  int64_t crntPeakID = -1;
  int64_t totalPeaks = 0;
  int peakMode = 2;
  int mergeSamPeak = 0;
  int nearestPeak = 0;
  double peakSize = 10.0;
  int normalized = 0;
  double normFactorPositive = 1.0, normFactorNegative = 1.0;
  int absNormCount = 0;
  double* absNormData1 = nullptr;  // owned
  double* absNormData2 = nullptr;  // owned
  CString samName = CString("Unknown");
  int listItemID = -1;
  CString mriName;
  int origDataKind = 0;
  int64_t origDataCount = 1;
  int srcMoments = 3;
  // Range 2 and 3: the latency windows; range 4: frequency band (low, high); range 5 [0]: width.
  double origRanges[6][3] = {};
  std::vector<std::unique_ptr<CNetFreqBand>> mfb4SI;
  int showComponentID = 0;
  int componentOffset[3] = {0, 0, 0};
  double samMax[3] = {0, 0, 0};
  double samMin[3] = {0, 0, 0};
  double cutActive[3] = {0, 0, 0};
  double cutSuppress[3] = {0, 0, 0};
  double limitSuppress[3] = {0, -1.0, -1.0};
  double limitActive[3] = {0, 1.0, 1.0};
  double colorRatio[3] = {1.0, 1.0, 1.0};
  int samShown = 1;
  int colorMode = 3;
  int colorBasic = 0x00FF00;
  int colorSuppress = 0xFF0000;
  int colorActive = 0x0000FF;
  int showDataID = 0;
  double showExtraD[3] = {0, 0, 0};
  int showExtraI = 0;
  int showFiducialPt = 1;
  C3DSelectqv* select3D = nullptr;  // not owned
  int hideSelectRegion = 0;
  int showExtraI2 = 0;
  double halfExtent = 0;
  CString note = CString("None");
  CString computeInfo;
  int showExtraI3[3] = {0, 0, 0};
  CSrcCohDataParamqv cohDataParam;
  // The colour tables are the same for every image and never written: one shared set.
  const CADRindex2Colorqv& indexColor;
  int netSliceMode = 1;
  int netExtraI = 1;
  double cohRangeMin = 0, cohRangeMax = 1.0;
  double netThreshold[3] = {0.1, 0.1, 0.1};
  int showConnect = 1;
  int connectMax = 300;
  int connectDirection = 0;
  int connectColor = 1;
  double connectSize = 6.0;
  int connectWeighted = 0;
  double linkSizeMax = 9.0, linkSizeMin = 3.0;
  int showSources = 1;
  int sourceSize = 6;
  int netExtraI2 = 0;
  int netColor1 = 0x00FFFF, netColor2 = 0xFF00FF;
};

class CVolumSourcCoherencImag01Coordinate : public CVolumSourcCoherencImag {
 public:
  int setMegSnsFiducialqv(const CFiducialqv* fiducials);
  CFiducialqv* getFiducialSamWk() { return &samFiducialWk; }
  int setMegSnsCoordinate();
  int resetSamPosFid2MegPosFid();
  int setSamPos2Default();
  int setSamPos2SizeCenter();
  // The voxel nearest a millimetre position (voxel centres lie at index * step + origin, each
  // axis with its own step), each index brought into 0 .. size - 1; 1 when none had to be.
  int fidCntPtMm2SamVoxel(double x, double y, double z, int64_t& ix, int64_t& iy, int64_t& iz) const;
  int samVoxel2fidCntPtMm(int64_t ix, int64_t iy, int64_t iz, double& x, double& y, double& z) const;
  int setSamOriginal(double x, double y, double z);
  int getSamOriginal(double& x, double& y, double& z) const;
  int setRotattion(double a, double b, double c);
  int getRotation(double& a, double& b, double& c) const;
  int transferSam3D_CtfHeadSelfContain() { return 1; }
};

// The source image's processing interface on a network. Operations that mean something for a
// network change it; the voxel-image transforms (flips, reversals, doublings) keep their names
// and results and leave the network as it is.
class CVolumSourcCoherencImag02Prcs01 : public CVolumSourcCoherencImag01Coordinate {
 public:
  // Every value of every slice 0; 0 without data or sizes.
  int zeroVolume();
  // Slice t divided by divisors[t] where that is > 0; 0 (nothing changed) without data, or
  // when divisors is null or holds fewer than T values (count).
  int acumNmlX(const double* divisors, int64_t count);
  int acumNml(const double*, int64_t, int64_t) { return 1; }
  int multiTrlNml(int) { return 1; }
  int flipX2Y() { return 1; }
  int flipX2Z() { return 1; }
  int flipY2Z() { return 1; }
  int reverseX() { return crntSliceData ? 1 : 0; }
  int reverseY() { return crntSliceData ? 1 : 0; }
  int reverseZ() { return crntSliceData ? 1 : 0; }
  int double01X() { return hasValidSizes() ? 1 : 0; }
  int double01Y() { return hasValidSizes() && crntSliceData ? 1 : 0; }
  int double01Z() { return hasValidSizes() ? 1 : 0; }
  int thicker01() { return hasValidSizes() && crntSliceData ? 1 : 0; }

  // Every peak entry off at voxel (0, 0, 0); no peaks, none current.
  int resetSamPeaks();
  // Millimetre position of a peak (-1: the current one); 0 without peaks, and after "Get
  // Source Imaging peak index error!" for an index outside the list.
  int getSamPeaks(int64_t index, double& x, double& y, double& z);
  // The next peak (wrapping to the first) or the previous one (wrapping to the last) becomes
  // current; null without peaks.
  SAM_PEAK* getNexSamPeak();
  SAM_PEAK* getPreviousSamPeak();
  // The selection box in voxel indices (nearest voxel centre per axis, brought into the grid);
  // 0 (all six 0) without a box.
  int getSelectedRegion(int64_t& xFrom, int64_t& xTo, int64_t& yFrom, int64_t& yTo, int64_t& zFrom, int64_t& zTo);
  // Nothing is cut from a network; 1 when a selection box gives a region.
  int cut3DSelct(int inside);

 protected:
  static constexpr const char* kPeakIndexError = "Get Source Imaging peak index error!";
  // Data, T and the three sizes all present.
  bool hasValidSizes() const { return netTimVxlData && timeSliceTotal > 0 && sizeW > 0 && sizeH > 0 && sizeD > 0; }
  // The peak entries in use: totalPeaks brought into 0 .. 12.
  int64_t peaksInUse() const { return totalPeaks < 0 ? 0 : (totalPeaks > 12 ? 12 : totalPeaks); }
  // Voxel indices of a millimetre point (nearest voxel centre, each axis with its own step);
  // false for a null point or one outside the grid.
  bool pointInGrid(const double* point, int64_t& ix, int64_t& iy, int64_t& iz) const;
};

class CVolumSourcCoherencImag02Prcs02 : public CVolumSourcCoherencImag02Prcs01 {
 public:
  // Each voxel's connection with itself ([t][n][n]) set to 0 in every slice; 0 without data.
  int zeroSamePoint_3Ddiagonal();
  int double02X() { return 0; }
  int double02Xpositive() { return 0; }
  int double02Y() { return 0; }
  int double02Z() { return 0; }
  int thicker02Positive() { return 0; }
  int thiicker02RawPositiveNegative() { return 0; }
  int double02Ypositive() { return hasValidSizes() && crntSliceData ? 1 : 0; }
  int double02Zpositive() { return hasValidSizes() ? 1 : 0; }
  int normalizeSAM_MidMinus() { return hasSizes() ? 1 : 0; }
  int normalizeSAM_Rng100() { return hasSizes() ? 1 : 0; }
  int normalizeSAM_Rng100Abs() { return hasSizes() ? 1 : 0; }

 private:
  bool hasSizes() const { return timeSliceTotal > 0 && sizeW > 0 && sizeH > 0 && sizeD > 0; }
};

class CVolumSourcCoherencImag03Analysis : public CVolumSourcCoherencImag02Prcs02 {
 public:
  int checkCurrentSamRange() { return crntSliceData ? 1 : 0; }
  int checkAllSamRange() { return netTimVxlData ? 1 : 0; }
  // The value range (samMax, samMin of every component) from the current slice, after its
  // values were made or changed; 1 (the range as it was without a current slice).
  int checkDataParam();
  int rawSAMValue() { return 1; }
  int checkData2show() const { return hasValidSizes() && crntSliceData ? 1 : 0; }
  // Stores the connection threshold and the peak separation; the peak search of a network
  // finds no peaks.
  int setSamPeaks(double threshold, double separation);
  int setSamPeaksActive(double threshold, double separation);
  int setSamPeaksSuppressiong(double threshold, double separation);
  int setSamPeaksBoth(double threshold, double separation);
  // netThreshold[i] from the range by peakMode, and returned; 0 for i outside 0 .. 2.
  double getAbsoluteThreshold(int i);
  double getMinSeparatD() const { return minSeparatD; }
  // The activation cut kept in 0 .. samMax[i], the suppression cut in samMin[i] .. 0; a cut
  // that is not a number stays. 0 for i outside 0 .. 2.
  int setShowCutLimits(int i, double suppression, double activation);
  // 1 when the four show parameters of component 0 are numbers; the first that is not is
  // repaired when asked, and 0 returned.
  int checkSamShowParm(int repair);
  // Points, voxels, average (0 / 0) and volume beyond each cut: a network has no voxel values.
  int getSamAnalyze(double activation[4], double suppression[4]);

 private:
  int findNoPeaks();
};

// Colour queries of the 2D views: colours for values, link sizes, the coherence range and the
// legend. A network is drawn as links and sources, so voxel colours are black.
class CVolumSourcCoherencImag04Show2D : public CVolumSourcCoherencImag03Analysis {
 public:
  // Rows of the current slice with step x, the origin and the sizes; null (outputs left as
  // they were) without a current slice.
  double** getSam2DView(double& step, double& originX, double& originY, double& originZ, int64_t& w, int64_t& h,
                        int64_t& d);
  // Link size of a connection value between linkSizeMin and linkSizeMax, over the range from
  // the threshold to cohRangeMax; 1.0 when that range is empty.
  double getConnectSz4CohValue(double v) const;
  // cohRangeMin and cohRangeMax from the absolute values of the current slice (its diagonal
  // left out when asked), the threshold between them; 0 without data.
  int autoFitColor2Sci(int excludeDiagonal);
  // The colour legend of component 0 beside rect; 0 without a current slice or device context
  // or for a rectangle not larger than 4 x 4.
  int drawSamColorScale(CDC* dc, CRect rect, int steps);
  // Colour (0x00BBGGRR) of one value of component 0 in the colour mode; a value beyond a cut
  // whose range to the extreme is empty takes the end of the ramp.
  unsigned int getRGB4VoxelV1D1(double v);
  unsigned int getRGB4VoxelV1D2all(double a, double b);
  unsigned int getRGB4VoxelV1D3all(double a, double b, double c);
  unsigned int getRGB4VoxelV1D3(double a, double b, double c) { return getRGB4VoxelV1D3all(a, b, c); }
  // Black; with a current slice and a grid the shown component is brought into 0 .. 2.
  unsigned int getRGB4Voxel(int64_t ix, int64_t iy, int64_t iz);
  unsigned int getRGB4VoxelW(int64_t ix, int64_t iy, int64_t iz);
  unsigned int getRGB4VoxelP(int64_t ix, int64_t iy, int64_t iz);

 protected:
  void clampShowComponent();
};

// Point queries of the 3D views (black inside the grid), display limits, focus and colours.
class CVolumSourcCoherencImag04Show3D : public CVolumSourcCoherencImag04Show2D {
 public:
  int getShowFiducialPt() const { return showFiducialPt; }
  int setShowFiducialPt(int flag);
  // The colour chooser for colorActive, colorSuppress or colorBasic; cancel keeps it. 1.
  int setActiveColor();
  int setSuppressiveColor();
  int setBasicColor();
  int getShowMaxLimits(int i, double& active, double& suppress) const;
  // limitActive[i] within cutActive[i] .. samMax[i], limitSuppress[i] within samMin[i] ..
  // cutSuppress[i]; i brought into 0 .. 2.
  int setShowMaxLimits(int i, double active, double suppress);
  // Limits at the ranges, cuts at half of them, colour ratios 1.
  int autoFocusCurrentSlice();
  int autoFocusAllSlices();
  // 0, 0, 0, or 256 each with a current slice and a known colour mode; always 0.
  int getSamColorRange(double* out) const;
  // Point queries: the outputs are 0 (black); 1 when the point lies in the grid (see each).
  int getSamPtVoxelD(const double* point, double& value);
  int getSamPtColorF(const double* point, float* rgb);
  int getSamPtColorFX(const double* point, float& red, float& green, float& blue);
  int getSamPtColorDW(const double* point, uint32_t* rgb);
  int getSamPtColor(const double* point, double* rgb);
  int getSamPtColorUC(const double* point, unsigned char* rgb);
  // Peak route: 1 when the point lies within peakSize of the nearest (nearestPeak set) or the
  // current peak and that peak is on.
  int getSamPtColorF_peak(const double* point, float* rgb);
  int getSamPtColorDW_peak(const double* point, uint32_t* rgb);
  int getSamPtColorFX_peak(const double* point, float& red, float& green, float& blue);
  bool isMergeSamPeak() const { return mergeSamPeak != 0; }
  int setHideSelectRegion(bool hide);
  // -1 advances the id (wrapping to 0 at 1073741823); any other id is stored.
  int changeShowDataID(int id);

 private:
  int peakRoute(const double* point);
  int gridRoute(const double* point, bool needSlice);
};

class CVolumSourcCoherencImag06TimeWnd : public CVolumSourcCoherencImag04Show3D {
 public:
  // 1 when from .. to lies inside one of the two latency windows.
  int isSamLatency(double from, double to) const;
  // The T slices replaced by one: their mean, or per pair the value of largest magnitude (the
  // earliest of equal ones). 1 without change for T = 1; 0 without data, and after the
  // messages when the new slice cannot be allocated (the image unchanged).
  int compressTime_average();
  int compressTime_best();

 private:
  int compressTime(bool best);
};
class CVolumSourcCoherencImag07FreqRange : public CVolumSourcCoherencImag06TimeWnd {};
// Graph measures of the current slice as text. useThreshold: an entry is an edge only when its
// absolute value reaches netThreshold[0]; directed: 0 reads the network as undirected (a and b
// are joined when either entry is an edge) for clustering and path lengths; precise: "%.16f".
// Path lengths are shortest paths in edges (breadth-first search); hub values come from each
// seed's final number of edges. A clustering run of more than 10^10 pair tests is asked first.
class CVolumSourcCoherencImag08Measurement : public CVolumSourcCoherencImag07FreqRange {
 public:
  CString getGraphTheoryVvalueEpathDnc(int useThreshold, int directed, int precise);
  // The same restricted to a region's seeds and targets; the region's voxel bounds are
  // recomputed from its boxes and kept in it.
  CString getGraphTheoryVvalueEpathDncRgn(int useThreshold, int directed, int precise, CNtwkRegionqv* region);
  // One line per seed voxel.
  CString getGraphTheoryVvalueEpathDncAll(int useThreshold, int directed, int precise);
  CString getGraphTheoryVvalueEpathDncAllRgn(int useThreshold, int directed, int precise, CNtwkRegionqv* region);

  // Connection value of the current slice from point p's voxel to point q's voxel (nearest
  // voxel centres, per-axis steps), both indices moved by componentOffset[0]; 0 (value 0) when
  // a point or a moved index lies outside the grid or there is no current slice.
  int getSamPtVoxel(const double* p, const double* q, double& value);
  CString getItem01AnalyzeInfo();
  // "No data" without a current slice, else empty.
  CString getPointItmMMMR();
  CString getPointItmMMMR(double x, double y);
  CString getRegionItemMMMR() { return CString("Error"); }
  CString getAllItemMMMR() { return CString("Error"); }
  // The number of operations above which the graph measures ask before they run (1e10); tests
  // lower it to reach the question on small networks. 0 restores the default.
  static void setLongRunForTests(double operations);

 private:
  struct Graph;
  // The text of a failed precondition; rows stays null when the measures cannot run.
  CString graphPreconditions(bool regionOp, const CNtwkRegionqv* region, double**& rows);
  // The graph of the current slice after its preconditions; false with the text to show in
  // failed (a precondition's, kCancelled when the user declined a long run, kNoData when memory
  // ran out).
  bool measureGraph(int useThreshold, int directed, CNtwkRegionqv* region, bool regionOp, Graph& g, CString& failed);
  // 1 when measured; 0 when the user declined a long run.
  int measureGraphIn(double** rows, int useThreshold, int directed, CNtwkRegionqv* region, Graph& g);
  CString graphTotals(int useThreshold, int directed, int precise, CNtwkRegionqv* region, bool regionOp);
  CString graphPerSeed(int useThreshold, int directed, int precise, CNtwkRegionqv* region, bool regionOp);
};
class CVolumSourcCoherencImag09File : public CVolumSourcCoherencImag08Measurement {
 public:
  static constexpr int kVersion = 20150703;
  // Writes or reads one image record "SAM3DDATA" (versions 20110412, 20130126, 20150328 and
  // 20150703 on reading, 20150703 on writing). A record that ends early throws the archive
  // exception; counts the record cannot hold are refused with a message and result 0.
  int serializeSam3D(CArchive& ar);
  int serialize20110412(CArchive& ar);
  int serialize20130126(CArchive& ar);
  int serialize20150328(CArchive& ar);
  int serialize20150703(CArchive& ar);
  int _00serializeSamHdr_obsolete(CArchive& ar);
  int _01serializeSamVoxel(CArchive& ar);
  int _02serializeMarks(CArchive& ar);
  int _03serializeSamBackup(CArchive& ar);
  int _04serializeOthers(CArchive& ar);
  int _05serializeOrigDataInfo(CArchive& ar);
  int _06serializeShowParameters_obsolete20150702(CArchive& ar);
  int _06serializeShowParameters(CArchive& ar);
  int _07serializeCoordinates(CArchive& ar);
  int _08serializeNetwk(CArchive& ar);

  // Creates a new backup file of its own (a unique name in the temporary folder) open for
  // reading and writing; a backup file already open is closed and removed first.
  int _bkFileOpen();
  // Closes the backup file and removes it from disk.
  int _bkFileClose();
  int _sameBkSrcSize() const;
  // Writes the current data into the backup file.
  int _bkStoreFvData();
  // Restores the data from the backup file; the image is left as it was when the file does not
  // hold what its header says.
  int _bkLoadFvData();
  int _bkSerialize(CArchive& ar);
};

class CVolumSourcCoherencImagqv : public CVolumSourcCoherencImag09File {
 public:
  CVolumSourcCoherencImagqv() = default;
  // A copy holds the parameters of the original and no network data (as operator=).
  CVolumSourcCoherencImagqv(const CVolumSourcCoherencImagqv& other) : CVolumSourcCoherencImagqv() { *this = other; }
  // Copies the parameters; the network data is not copied: afterwards this image has no data
  // and T and the sizes are 0. Its own backup file stays as it was.
  CVolumSourcCoherencImagqv& operator=(const CVolumSourcCoherencImagqv& other);

  // 1 when other exists and has the same grid size (and, when withSlices, the same T).
  int isSameParameters(const CVolumSourcCoherencImagqv* other, bool withSlices) const;
  // Copies other's values [t][n][m] for t and n, m below other's T and N; 0 when either has no
  // data or this image is smaller.
  int operatorAddSam3D4File(const CVolumSourcCoherencImagqv* other);
  // Divides every value; 0 for a divisor <= 0 or without data.
  int operatorDivide(double divisor);
  int operatorAddSamVox() { return 1; }
};
