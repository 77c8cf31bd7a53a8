// CAnaData to CAnaData4Coordinates: one anatomical volume (an MRI or CT cube of 16-bit voxel
// words: low 12 bits grey, high 4 bits mark code) with its backup and undo copies, its
// information texts, its 2D and 3D display settings and its head coordinates. The layers hold
// every field that the volume archive stores, and the operations the document and the image
// import use; the rest of each layer's operations come with the volume's other users.
#pragma once

#include "afx/Geometry.h"
#include "afx/String.h"
#include "afx/Types.h"
#include "core/geometry/Fiducial.h"
#include "core/geometry/Sphere.h"
#include "outside/common_analysis_data/AnalysisRecords.h"

class C3DSelectqv;
class C3Dxyz2liqv;
class CWnd;

class CAnaData {
 public:
  CAnaData() = default;
  CAnaData(const CAnaData&) = delete;
  CAnaData& operator=(const CAnaData&) = delete;
  // Releases the backup, the undo copy and the voxel block.
  virtual ~CAnaData();

  // A new block of n zero words owned by the caller; null when n < 1, or (after "Not enough
  // memory?") when it cannot be allocated.
  static WORD* _initLoccalHeapData(INT64 n);
  // The word count of a block of the given sizes; -1 when a size is negative or the product
  // does not fit.
  static INT64 voxelCount(INT64 x, INT64 y, INT64 z);

  // Keeps a copy of the cube, sizes, spacing and voxel fiducials; without force an existing
  // backup stays. 0 without data or (with a message) when the copy cannot be allocated.
  int _00bkupAnaData(bool force);
  // Puts the backup back; 0 without one.
  int _00bkupAnaDataReturn();
  int _00cleanBkupAnaData();
  int _00hasBackupData() const;
  // One level of undo: every keep replaces the previous copy; getting it back leaves it.
  int _11keepUdAnaData();
  int _11getUdAnaDataLast();
  int _11cleanUdAnaData();
  int _11hasUdAnaData() const;
  // Releases the voxel block; sizes and spacings become 0.
  int cleanAnaData();
  int correctPt(int* x, int* y, int* z) const;
  int correctRect(int& x0, int& x1, int& y0, int& y1, int& z0, int& z1) const;
  const WORD* get3DPtData() const { return voxels; }
  WORD* get3DPtData() { return voxels; }
  double getPtRangeMax() const;
  int hasAnaData() const;
  int initEmptyStandard();
  int isPtInVolume(int x, int y, int z) const;
  // Takes over a block of dimX x dimY x dimZ words (allocated with new[]); the old block goes.
  void setVoxels(WORD* block, INT64 x, INT64 y, INT64 z);

  WORD* bkVoxels = nullptr;  // owned
  INT64 bkDimY = 0, bkDimX = 0, bkDimZ = 0;
  double bkSpaceX = 0, bkSpaceY = 0, bkSpaceZ = 0;
  CFiducialqv bkFiducials;
  WORD* udVoxels = nullptr;  // owned
  INT64 udDimY = 0, udDimX = 0, udDimZ = 0;
  double udSpaceX = 0, udSpaceY = 0, udSpaceZ = 0;
  CFiducialqv udFiducials;
  INT64 dimY = 0, dimX = 0, dimZ = 0;
  double spaceX = 1.0, spaceY = 1.0, spaceZ = 1.0;
  WORD* voxels = nullptr;  // owned; word of (x, y, z) at x*dimY*dimZ + y*dimZ + z
  INT64 planeX = 0, planeY = 0, planeZ = 0;
  INT32 dataWord = 1;
  double resampleX = 1.0, resampleY = 1.0, resampleZ = 1.0;
  double grayFactor = 0;
  INT64 grayMin = 0, grayMax = 0;
  INT32 dataWord2 = 0;
  CSphereqv sphere;
  double factor4 = 1.0;
  CSphereqv sphere2;
  INT32 coordWord1 = 0;
  INT32 originKind = -1;  // -1 not set, 0 cube centre, 3 placed by fiducials or given
  CSphereqv mtroVector;
  CSphereqv dataRotation;
  double mtro1[4][4] = {};
  double mtro2[4][4] = {};
  CFiducialqv fiducialsVoxel;
  CFiducialqv fiducialsMm;
  CSphereqv lftPstBtmMm;  // head coordinates (mm) of voxel (0, 0, 0)
  CSphereqv originVoxel;  // voxel coordinates of the head origin
  // A number no other volume made in this run carries, so that a volume made where a freed one
  // lay is told apart from it. Not stored.
  const UINT64 serial = nextSerial();

 private:
  static UINT64 nextSerial();
  // Copies the cube into a kept block of its own sizes (reused when they match).
  int keepCopy(WORD*& block, INT64& kx, INT64& ky, INT64& kz, double& sx, double& sy, double& sz,
               CFiducialqv& fiducials);
  int returnCopy(const WORD* block, INT64 kx, INT64 ky, INT64 kz, double sx, double sy, double sz,
                 const CFiducialqv& fiducials);
};

// The volume's name, tissue type, date and descriptive texts.
class CAnaData1Info : public CAnaData {
 public:
  static constexpr int kTexts = 80;

  CAnaData1Info();
  ~CAnaData1Info() override = default;

  // Text k (1 to 80) in the layer's order; text 1 is name.
  CString& text(int k) { return k == 1 ? name : texts[k - 2]; }
  const CString& text(int k) const { return k == 1 ? name : texts[k - 2]; }

  int getDimensionXYZ(INT64* x, INT64* y, INT64* z) const;
  INT64 getMaxDimensionVoxel() const;
  int getSpaceXYZ(double* x, double* y, double* z) const;
  UINT32 getTissueType() const { return tissueType; }
  int setTissueType(UINT32 t) {
    tissueType = t;
    return 1;
  }
  int resetImageInfo();
  int setNewName(CString s) {
    name = s;
    return 1;
  }

  UINT32 infoWord1 = 0, infoWord2 = 1, infoWord3 = 0;
  UINT32 tissueType = 20;  // 20: raw image data
  CString name;
  CString texts[kTexts - 1];  // texts 2 to 80
  // Year, month, day of week, day, hour, minute, second, milliseconds.
  WORD dateTime[8] = {};
  double infoValue1 = 0, infoValue2 = 0, infoValue3 = 0;
  INT32 infoTable1[3] = {}, infoTable2[3] = {}, infoTable3[3] = {}, infoTable4[3] = {}, infoTable5[3] = {};
  // Held with the volume for the image readers; neither archived nor copied into a clone.
  INT32 infoWord4 = 0, infoWord5 = 0, infoWord6 = 0, infoWord7 = 0;
  BYTE infoFlag1 = 0, infoFlag2 = 0;
  double sliceThickness = 0;
  double infoValue5 = 0;  // held, not archived
  INT32 stateWord = 0;
  double orientation[6] = {};  // row then column direction cosines
  double position[3] = {};
  // Held, not archived.
  double infoVector[3] = {};
  BYTE infoFlag3 = 0, infoFlag4 = 0;
  INT32 infoWord8 = 0, infoWord9 = 0;
};

// How 2D slice views show the volume.
class CAnaData2DShow : public CAnaData1Info {
 public:
  CAnaData2DShow() = default;
  ~CAnaData2DShow() override = default;

  // Grey range of the cube and the 2D window from it; 0 without data.
  int checkDataRange();
  // The grey range, then the default window, brightness and contrast; 1.
  int autoFocusView();
  int setDisplayFullRange();
  // The window end, kept within grayMin + 1 .. grayMax - 1; 1.
  int setDisplayMinimum(int v);
  int setDisplayMaximum(int v);
  int getVisibleRange(int* lo, int* hi) const;
  // Scale and offset of the grey lookup for L display levels: scale = contrast / (window / L),
  // offset = (brightness - window low) * scale. A window of no width counts as one level.
  int get2DGrayScale256(double& scale, double& offset) const { return grayScale(256, scale, offset); }
  int get2DGrayScale512(double& scale, double& offset) const { return grayScale(512, scale, offset); }
  int get2DGrayScale768(double& scale, double& offset) const { return grayScale(768, scale, offset); }
  int get2DGrayScale1024(double& scale, double& offset) const { return grayScale(1024, scale, offset); }
  // Grey value of a voxel (indices clamped into the cube); cut turns values outside the window
  // into 0. 0 without voxels.
  WORD getGrayScaleXyzID(INT64 x, INT64 y, INT64 z, int cut) const;
  WORD getGrayScaleXyzIDCutLowHigh(INT64 x, INT64 y, INT64 z, int cutLow, int cutHigh) const;
  // The same for a point in head millimetres.
  WORD getGrayScaleFidCntMm(double x, double y, double z, int cut) const;
  WORD getGrayScaleFidCntMmCutLowHigh(double x, double y, double z, int cutLow, int cutHigh) const;
  // planeX (sagittal), planeY (axial) and planeZ (coronal) clamped into the cube; 1.
  int set2DPlanes4voxel(int x, int y, int z);
  // The three planes through a point in head millimetres; 1.
  int setDisplayPlanes4centerPt(float x, float y, float z);
  // Counts up, wrapping to 0 at 0x3FFFFFFF.
  int change2DShowDataID();
  int getShowFiducialPt() const { return showFiducialPt; }
  int setShowFiducialPt(int v) {
    showFiducialPt = v;
    return 1;
  }
  int showSwitchPts() {
    switchPts = switchPts ? 0 : 1;
    return 1;
  }
  int setDefaultMarkColor();
  // Orientation letters (R/L, F/H, A/P, strongest component first) of the image rows, the
  // image columns (empty without voxels) or a direction given as (right-left, foot-head,
  // anterior-posterior); getOrientation swaps v[1] and v[2] in the caller's array.
  CString getRowOrientation4qv() const;
  CString getColumnOrientation() const;
  CString getOrientation(double* v) const;
  int getDrawSize(double* a, double* b) const;
  CSphereqv* getPt2VxlRatio() const { return nullptr; }

 private:
  int grayScale(int levels, double& scale, double& offset) const;
  // Voxel index along an axis of a head-millimetre coordinate, clamped into the cube.
  static INT64 mmToIndex(double mm, double corner, double space, INT64 size);

 public:

  INT64 showMin2D = 0, showMax2D = 0;
  INT64 brightness2D = -30;
  double contrast2D = 3.0;
  INT32 switchPts = 1;
  INT32 showFiducialPt = 1;
  INT32 show2DDataID = 0;
  // 1 while the MRI viewer's view toolbar shows the plane display, 0 in its montage.
  INT32 planeDisplay = 0;
  INT32 listIndex = 0;
  COLORREF colorBasic = 0;
  COLORREF colorMark1 = 0x0000FF, colorMark2 = 0xFF0000, colorMark3 = 0x00FF00, colorMark4 = 0x00FFFF;
  WORD markEColorIndex = 2047;
};

// How 3D views show the volume.
class CAnaData3DShow : public CAnaData2DShow {
 public:
  CAnaData3DShow() = default;
  // Deletes the voxel-to-surface index.
  ~CAnaData3DShow() override;

  // The voxel-to-surface index: made when create and missing, its coordinates and normal
  // array built when init; may be null.
  C3Dxyz2liqv* get3Dxyz2liqv(bool create, bool init);
  // Makes the index when missing and builds it for this cube; the zeroed normal array or null.
  double* initPLxyzAllocateNmlSpaceParam();
  // After a change of sizes or spacing: destroy deletes the index (null), else it is emptied
  // and returned. Null without an index.
  C3Dxyz2liqv* invalidateVlmRndParam(bool destroy);

  // The 3D window from the 2D window; 1.
  int autfit3DVisibleRange();
  // Brightness and contrast from the 3D window; 0 (and the neutral pair) for an empty window.
  int autoFit3DrendBrightContrst();
  // Set or add; brightness then kept in -2047..2047, contrast in 0.01..100.
  int set3DRendBrightnessContrast(int b, double c, bool relative);
  int get3DGrayScaleCtl(double& contrast, double& brightness) const;
  // The grey rule of the 3D renderers, which draw a grey level g at g x slope + offset held in
  // 0 .. 1: the 3D contrast and brightness are display levels of 0 .. 255, as the 2D window and
  // the fits above give them, so both are divided by 255. 1.
  int get3DGrayLevelRule(double& slope, double& offset) const;
  int setVisibleRange3D(INT64 lo, INT64 hi);
  // The ends where asked; the width.
  int getVisibleRange3D(INT64* lo, INT64* hi) const;
  // Moves the window by d, kept within the grey range; its centre.
  INT64 increaseDisplayPointer3D(int d);
  // Widens the window by d (narrows for d < 0); half its width.
  INT64 increaseDisplayRange3D(int d);
  // Grey of a point in mm, cut against the 3D window.
  WORD getGrayScaleFidCntMm3D(double x, double y, double z, int cut) const;
  int get3DRendSteps(INT64& x, INT64& y, INT64& z) const;
  int set3DRendCntMoveA3(double x, double y, double z);
  int get3DRendCntMoveA3(double& x, double& y, double& z) const;
  // 0, 1 or 2; another value gives 0 and changes nothing.
  unsigned set3DRendMergeModality(unsigned m);
  unsigned get3DRendMergeModality() const { return static_cast<unsigned>(mergeModality); }
  // 100 to 111; another value gives 0 and changes nothing.
  unsigned set3DRendMkCompnents(unsigned c);
  // The mark code and sense (1 include, 0 exclude) of a mark component; (0, 0) for none.
  static int getMks4MergeMkComponent(unsigned short c, unsigned short& mark, unsigned short& include);
  int setSurfaceRender(int v);
  int getSurfaceRender() const { return surfaceRender == 1 ? 1 : 0; }
  int getMkColors(unsigned long& mark1, unsigned long& mark2, unsigned long& mark3, unsigned long& mark4,
                  unsigned long& basic) const;
  // The colour chooser; the chosen colour is stored when confirmed. 1.
  int setDrawBasicColor() { return chooseColor(colorBasic); }
  int setDrawMark1Color() { return chooseColor(colorMark1); }
  int setDrawMark2Color() { return chooseColor(colorMark2); }
  int setDrawMark3Color() { return chooseColor(colorMark3); }
  int setDrawColorMks() { return chooseColor(colorMark4); }
  int setFiducialDrawSize(double s);
  double getFiducialDrawSize() const;
  double defaultFiducialDrawSize() const { return getPtRangeMax() * 0.0625; }
  int setColorMaterial(CWnd* w) {
    material.ownerWindow = w;
    return 1;
  }
  int setMaterialParameters(CWnd* w) { return setColorMaterial(w); }
  int setMaterialTransparency(CWnd* w) {
    material.ownerWindow = w;
    material.transparency = 1;
    return 1;
  }
  int setNmlParameterDefault() { return rawVtxNmls.setDefault(); }
  CRawVtxNmls* getRawVtxNmls() { return &rawVtxNmls; }
  // Links the selector and fits it to the volume; 0 for null.
  int synchronize3DSelect(C3DSelectqv* s);
  // The voxel ranges the selector covers, each in 0..dim; 0 without a selector.
  int get3DSelectRect(INT64& x0, INT64& x1, INT64& y0, INT64& y1, INT64& z0, INT64& z1, bool) const;
  // The voxel indices of the selector's centre, mapped as get3DSelectRect maps its ends (through
  // the selector's resolution, the volume's corner and its spacing) but not brought into the
  // volume; 0 without a selector.
  int get3DSelectCentre(INT64& x, INT64& y, INT64& z) const;
  // The selector's centre from a point in mm, or from whole voxels; 0 without a selector.
  int set3DPtCutShow(double x, double y, double z);
  int setVoxelCut3DShow(INT64 x, INT64 y, INT64 z);
  // Counts up, wrapping to 0 at 0x3FFFFFFF.
  int change3DShowDataID();
  // Stores the mode; steps of at least 1 and at most dim / 3 per axis (dim / 32 for step < 1).
  int set3DRenderStep(int mode, int step);
  int get3DRenderStep() const { return static_cast<int>(rendStepX); }

 private:
  int chooseColor(COLORREF& colour);
  void keepWindowInRange();

 public:
  int set3DSelect(C3DSelectqv* s) {
    selector = s;
    return 1;
  }
  int set3DSelectqv(C3DSelectqv* s) { return set3DSelect(s); }
  C3DSelectqv* get3DSelectqv() const { return selector; }
  int set3DPick(C3DPickqv* p) {
    pick = p;
    synchronizePickSlic();
    return 1;
  }
  int set3DPickqv(C3DPickqv* p) {
    pick = p;
    return 1;
  }
  // The middle slices, sizes and spacing into the pick; 0 without one.
  int synchronizePickSlic();

  INT32 show3DWord = 1;
  INT32 show3DDataID = 0;
  double rendCntMove[3] = {};
  double rendVector2[3] = {};
  INT32 selectorViewMode = 0;
  INT32 mkComponents = 100;
  INT32 mergeModality = 0;
  INT32 renderModule = 0;
  INT32 surfaceRender = 0;
  INT64 visibleMin3D = 1, visibleMax3D = 4094;
  // The grey window of visibleMin3D .. visibleMax3D over the 256 display levels (the fit of
  // autfit3DVisibleRange on the default window): a brightness of 255 and contrast of 1 would
  // draw every voxel of a fresh volume white.
  INT64 brightness3D = 0;
  double contrast3D = 255.0 / 4093.0;
  INT64 rendStepX = 1, rendStepY = 1, rendStepZ = 1;
  // The boundary term of the boundary-aware normal rule (its absolute value is used).
  INT64 boundaryValue3D = 0;
  CAMaterialqv material;
  C3DSelectqv* selector = nullptr;  // not owned
  C3DPickqv* pick = nullptr;        // not owned
  C3Dxyz2liqv* xyz2li = nullptr;    // owned, made on demand
  INT32 renderState[4] = {0, 1, 1, 0};
  double fiducialDrawSize = 3.0;
  CRawVtxNmls rawVtxNmls;
};

// Voxels to head coordinates and the fiducial points. Head coordinates are millimetres along
// the volume's own axes: x toward the patient's left, y toward superior, z toward posterior,
// with voxel (i, j, k) at (i * spaceX, j * spaceY, k * spaceZ) + lftPstBtmMm.
class CAnaData4Coordinates : public CAnaData3DShow {
 public:
  CAnaData4Coordinates() = default;
  ~CAnaData4Coordinates() override = default;

  // Voxel indices of a point in mm (truncated). With clamp the indices are kept in the cube
  // and the result is 0 when one had to move; 1 otherwise.
  int centerLocation2Voxel(INT64& x, INT64& y, INT64& z, double mx, double my, double mz, bool clamp) const;
  // Millimetres of a voxel; with clamp the indices are kept in the cube (0 when one moved).
  int mriVxl2FidCntMm(int i, int j, int k, double* x, double* y, double* z, bool clamp) const;
  // Display grey (0..254) of the voxel at a point in mm; 0 without voxels or outside.
  int getAnaDataPtVoxel(double x, double y, double z, int& grey) const;
  // The whole word at a point in mm; 0 (value 0) without voxels or outside.
  int getAnaDataPtVoxelXD(const double* p, double& value) const;
  // The whole word of a voxel; 0 without voxels, 1 with value 0 outside the cube.
  int getAnaDataVoxel4XYZid(INT64 x, INT64 y, INT64 z, double& value) const;
  int setSphere(double x, double y, double z, double r) { return sphere.setSphere(x, y, z, r); }
  int setDataRotated(double a, double b, double c) { return dataRotation.setSphere(a, b, c, 1.0); }
  int getMtro(double** m1, double** m2, double* v) const;
  int setMtro(double** m1, double** m2, const double* v);
  // Left ear minus right ear of the mm fiducials; 0 (with a message) below three points.
  int getFiducialPtDimensionMm(double* d);
  // 0 below three mm points; 2 front and back, 1 left and right reversed, 3 distorted (with
  // report, each with its message); 6 otherwise.
  int checkFiducialPts(bool report);
  // Sets voxel fiducial which (0 nasion .. 5 bottom) and places the origin from them.
  int setFiducial3DPt(int x, int y, int z, unsigned which);
  int resetDataFidCoordinate2work(bool restore, bool refit);
  // Places an empty 256-voxel cube (no block allocated) around three or more MEG fiducials,
  // widening the box given by 3 mm; 0 with voxels, without meg or with fewer points.
  int setDataLocation2MEG(double x0, double x1, double y0, double y1, double z0, double z1, CFiducialqv* meg);

  CFiducialqv* getFiducialPtsVoxel() { return &fiducialsVoxel; }
  CFiducialqv* getFiducialPtsMm() { return &fiducialsMm; }
  CSphereqv* getLftPstBtmMm() { return &lftPstBtmMm; }
  CSphereqv* getSphere() { return &sphere; }
  int setXYZidoMm(double x, double y, double z);
  // Between the ears when at least three voxel fiducials are set, else the cube's centre; 1.
  int setXYZoMm2Best();
  int setXYZoMm2SizeCenter();
  // Origin between the ears and the mm fiducials from the voxel ones; 0 without both ears
  // or with fewer than three points.
  int setXYZoMm2FidVxl();
};
