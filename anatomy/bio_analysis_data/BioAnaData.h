// CBioAnaData to CBioAnaData04Coordinates: one bio-image (a picture or small volume held as a
// grid of 32-bit words: bits 0-23 the colour value 0x00BBGGRR, bits 28-31 a mark code) with its
// backup and undo copies, its information fields, its 2D and 3D display settings and its
// placement in millimetres.
#pragma once

#include "afx/String.h"
#include "afx/Types.h"
#include "core/geometry/Fiducial.h"
#include "core/geometry/Sphere.h"
#include "outside/common_analysis_data/AnalysisRecords.h"

#include <memory>

class C3DSelectqv;
class CWnd;

// The 24-bit value of a pixel word and its mark bits.
inline constexpr UINT32 kBioValueMask = 0xFFFFFF;
inline constexpr UINT32 kBioMarkMask = 0xF0000000;

// One owned array of words with its sizes, spacing and voxel fiducials.
struct CBioBlock {
  std::unique_ptr<UINT32[]> words;
  INT64 dimX = 0, dimY = 0, dimZ = 0;
  double spaceX = 0, spaceY = 0, spaceZ = 0;

  bool holdsData() const { return words && dimX > 0 && dimY > 0 && dimZ > 0; }
  // X*Y*Z, or -1 when a size is not above 0 or the product does not fit an array index.
  INT64 count() const;
  void clear();  // releases the words, zeroes sizes and spacing
};

class CBioAnaData {
 public:
  CBioAnaData();
  CBioAnaData(const CBioAnaData&) = delete;
  CBioAnaData& operator=(const CBioAnaData&) = delete;
  CBioAnaData(CBioAnaData&&) = default;
  CBioAnaData& operator=(CBioAnaData&&) = default;
  ~CBioAnaData() = default;

  // X*Y*Z of sizes above 0 that fit an array; -1 otherwise.
  static INT64 wordCount(INT64 x, INT64 y, INT64 z);
  // A new array of n words owned by the caller; null (after "Not enough memory?") when it
  // cannot be allocated or n is not above 0.
  static UINT32* _initLoccalHeapData(INT64 count);

  // Allocates X*Y*Z words (zeroed when zeroFill) as the current array, releasing any array the
  // image held; spacing and the other fields stay. 0 when the count is not above 0 or does not
  // fit; "Not enough memory for data!?" and 0 when it cannot be allocated (image unchanged).
  int checkInitData(INT64 x, INT64 y, INT64 z, int zeroFill);
  int cleanAnaData();
  UINT32* get3DPtData() const { return words.get(); }
  int hasAnaData() const;
  int isPtInVolume(int x, int y, int z) const;
  int correctPt(int& x, int& y, int& z) const;
  int correctRect(int& x0, int& x1, int& y0, int& y1, int& z0, int& z1) const;
  // Normalises a rectangle on the X/Y plane: -1 ends become the plane's edges, the ends are
  // ordered and clamped; whole = 1 when it covers the plane, else small = 1 when it covers at
  // most half of it. The result is in the flags; the return value is always 0.
  int normalizeCoordinates(int& x0, int& y0, int& x1, int& y1, int* whole, int* small) const;
  double getPtRangeMax() const;
  int initEmptyStandard();
  // Installs an array of X*Y*Z words (allocated with new[]); the image owns it from now on.
  void setWords(UINT32* block, INT64 x, INT64 y, INT64 z);

  int _00bkupAnaData(bool force);
  int _00bkupAnaDataReturn();
  int _00cleanBkupAnaData();
  int _00hasBackupData() const;
  int _11keepUdAnaData();
  int _11getUdAnaDataLast();
  int _11cleanUdAnaData();
  int _11hasUdAnaData() const;

  // The backup and undo blocks.
  CBioBlock backup;
  CFiducialqv bkFiducials;
  CBioBlock undo;
  CFiducialqv udFiducials;
  // The current block.
  INT64 dimY = 0, dimX = 0, dimZ = 0;
  double spaceX = 1.0, spaceY = 1.0, spaceZ = 1.0;
  std::unique_ptr<UINT32[]> words;  // word of (x, y, z) at (x*Y + y)*Z + z
  INT64 planeX = 0, planeY = 0, planeZ = 0;
  INT32 dataSetting = 1;
  double loadScaleX = 1.0, loadScaleY = 1.0, loadScaleZ = 1.0;
  double grayScaleFactor = 0;
  INT64 dataMin = 0, dataMax = 0;
  INT32 dataSetting2 = 0;
  CSphereqv sphere;
  double headValue = 1.0;
  CSphereqv sphere2;
  INT32 coordState = 0;
  INT32 coordMode = -1;  // -1 none, 0 image centre, 3 given in mm or by a MEG placement
  CSphereqv translation;
  CSphereqv rotation;
  double matrixA[4][4] = {};
  double matrixB[4][4] = {};
  CFiducialqv fiducialsVoxel;
  CFiducialqv fiducialsMm;
  CSphereqv originMm;     // mm position of voxel (0, 0, 0)
  CSphereqv originVoxel;  // voxel at 0 mm

 protected:
  // X*Y*Z of the current block, -1 when it holds no valid sizes.
  INT64 currentCount() const { return wordCount(dimX, dimY, dimZ); }

 private:
  int keepCopy(CBioBlock& block, CFiducialqv& fiducials);
  int returnCopy(const CBioBlock& block, const CFiducialqv& fiducials);
};

// Image-header information: name, tissue type, texts, date, values and orientation.
class CBioAnaData01Info : public CBioAnaData {
 public:
  CBioAnaData01Info() = default;

  UINT32 getTissueType() const { return tissueType; }
  int setTissueType(UINT32 t) {
    tissueType = t;
    return 1;
  }
  int getDimensionXYZ(INT64* x, INT64* y, INT64* z) const;
  int getSpaceXYZ(double* x, double* y, double* z) const;
  int setNewName(CString s) {
    name = s;
    return 1;
  }
  INT64 getMaxDimensionVoxel() const;
  int resetImageInfo();

  INT32 infoSetting[3] = {0, 1, 0};
  UINT32 tissueType = 0xFFFFFFFF;  // 1 skin, 2 bone, 3 vessel, 5 brain, 6 tumour, 11 on clones
  CString name = CString("Rawdata");
  CString nameTexts[2];
  WORD dateTime[8] = {};  // year, month, day of week, day, hour, minute, second, milliseconds
  CString texts7[7];
  INT64 value7 = 0;
  CString texts28[28];
  INT64 values9[2] = {};
  CString texts10[2];
  INT32 tripleA[3] = {}, tripleB[3] = {}, tripleC[3] = {}, tripleD[3] = {}, tripleE[3] = {};
  BYTE bytes12[2] = {};
  INT64 values13[2] = {};
  CString texts14[2];
  INT32 int15 = 0;
  double orientation[6] = {};  // row cosines x, y, z, then column cosines x, y, z
  INT64 imageInfo[6] = {};
  BYTE bytes18[2] = {};
  INT32 ints18[2] = {};
};

// How the 2D planes show the image: grey window, lookups, mark colours, orientation letters.
class CBioAnaData02Show2D : public CBioAnaData01Info {
 public:
  CBioAnaData02Show2D() = default;

  int getVisibleRange(int* min, int* max) const;
  // The 24-bit value at a millimetre position (indices clamped into the image); windowed: 0
  // outside the display window. 0 without words.
  UINT32 getGrayScaleFidCntMm(double x, double y, double z, int windowed) const;
  int setDisplayFullRange();
  int setDisplayMaximum(int v);
  int setDisplayMinimum(int v);
  CString getRowOrientation4qv() const;
  CString getColumnOrientation() const;
  CString getOrientation(double v[3]) const;
  int checkDataRange();
  int autoFocusView();
  int getDrawSize(double a[3], double b[3]) const;
  int setShowFiducialPt(int v) {
    fiducialsShown = v;
    return 1;
  }
  int getShowFiducialPt() const { return fiducialsShown; }
  CSphereqv* getPt2VxlRatio() const { return nullptr; }
  int showSwitchPts() {
    shown = shown ? 0 : 1;
    return 1;
  }
  int setDisplayPlanes4centerPt(float x, float y, float z);
  int set2DPlanes4voxel(int x, int y, int z);
  int change2DShowDataID();
  // A 24-bit value g maps to g * scale + offset.
  int get2DGrayScale256(double& scale, double& offset) const { return grayScale(256, scale, offset); }
  int get2DGrayScale512(double& scale, double& offset) const { return grayScale(512, scale, offset); }
  int get2DGrayScale768(double& scale, double& offset) const { return grayScale(768, scale, offset); }
  int get2DGrayScale1024(double& scale, double& offset) const { return grayScale(1024, scale, offset); }
  int setDefaultMarkColor();

  // Orientation letters of a direction (R/L on x, A/P on z, F/H on y, strongest first).
  static CString orientationLetters(double u0, double u1, double u2);
  // The index of a millimetre position on one axis, clamped to [0, dim - 1]; false when it was
  // outside (or not a number) and had to be clamped.
  static bool axisIndex(double position, double origin, double spacing, INT64 dim, INT64& index);

  INT64 displayMin = 0, displayMax = 0;
  INT64 level = -30;
  double gain = 0.0;
  INT32 shown = 1;
  INT32 fiducialsShown = 1;
  INT32 change2D = 0;
  INT32 display2DInt = 0;
  INT32 colorBasic = 0;
  INT32 colorMark1 = 0x0000FF, colorMark2 = 0xFF0000, colorMark3 = 0x00FF00, colorMarks = 0x00FFFF;
  INT32 color2DSetting = 0x7FFFFF;

 protected:
  int grayScale(int n, double& scale, double& offset) const;
};

// How a 3D rendering shows the image.
class CBioAnaData03Show3D : public CBioAnaData02Show2D {
 public:
  CBioAnaData03Show3D() = default;

  int set3DSelectqv(C3DSelectqv* box) {
    selector = box;
    return 1;
  }
  int set3DSelect(C3DSelectqv* box) { return set3DSelectqv(box); }
  C3DSelectqv* get3DSelectqv() const { return selector; }
  int set3DPickqv(C3DPickqv* p) {
    pick = p;
    return 1;
  }
  int set3DPick(C3DPickqv* p);
  int synchronizePickSlic();
  int synchronize3DSelect(C3DSelectqv* box);
  int get3DSelectRect(INT64& x0, INT64& x1, INT64& y0, INT64& y1, INT64& z0, INT64& z1, bool) const;
  int getVisibleRange3D(INT64* low, INT64* high) const;
  int setVisibleRange3D(INT64 low, INT64 high);
  int autfit3DVisibleRange();
  int increaseDisplayPointer3D(int step);
  int increaseDisplayRange3D(int step);
  int set3DRendBrightnessContrast(int b, double c, bool relative);
  int autoFit3DrendBrightContrst();
  int get3DGrayScaleCtl(double& c, double& b) const {
    c = contrast3D;
    b = static_cast<double>(brightness3D);
    return 1;
  }
  int get3DRendSteps(INT64& x, INT64& y, INT64& z) const {
    x = stepX;
    y = stepY;
    z = stepZ;
    return 1;
  }
  INT64 get3DRenderStep() const { return stepX; }
  // Steps of at least 1 voxel and at most a third of the axis (1 on axes of fewer than 3).
  int set3DRenderStep(int mode, int step);
  int getMkColors(DWORD& mark1, DWORD& mark2, DWORD& mark3, DWORD& marks, DWORD& basic) const;
  int set3DRendMkCompnents(unsigned v);
  int getMks4MergeMkComponent(unsigned component, unsigned& mark, unsigned& single) const;
  int set3DRendMergeModality(unsigned v);
  int get3DRendMergeModality() const { return mergeModality; }
  int set3DPtCutShow(double x, double y, double z);
  int setVoxelCut3DShow(INT64 x, INT64 y, INT64 z);
  int setFiducialDrawSize(double s);
  double getFiducialDrawSize() const { return fiducialsMm.size3D; }
  double defaultFiducialDrawSize() const { return getPtRangeMax() * 0.0625; }
  int get3DRendCntMoveA3(double& x, double& y, double& z) const {
    x = centreMove[0];
    y = centreMove[1];
    z = centreMove[2];
    return 1;
  }
  int set3DRendCntMoveA3(double x, double y, double z) {
    centreMove[0] = x;
    centreMove[1] = y;
    centreMove[2] = z;
    return 1;
  }
  int setDrawBasicColor() { return chooseColor(colorBasic); }
  int setDrawMark1Color() { return chooseColor(colorMark1); }
  int setDrawMark2Color() { return chooseColor(colorMark2); }
  int setDrawMark3Color() { return chooseColor(colorMark3); }
  int setDrawColorMks() { return chooseColor(colorMarks); }
  int setMaterialTransparency(CWnd* w) {
    material.ownerWindow = w;
    material.transparency = 1;
    return 1;
  }
  int setMaterialParameters(CWnd* w) {
    material.ownerWindow = w;
    return 1;
  }
  int setColorMaterial(CWnd* w) { return setMaterialParameters(w); }
  int setNmlParameterDefault() { return rawVtxNmls.setDefault(); }
  int setSurfaceRender(int v) {
    surfaceFlag = v != 0 ? 1 : 0;
    return 1;
  }
  int getSurfaceRender() const { return surfaceFlag == 1 ? 1 : 0; }
  CRawVtxNmls* getRawVtxNmls() { return &rawVtxNmls; }
  int change3DShowDataID();

  INT32 flag3D = 1;
  INT32 change3D = 0;
  double centreMove[3] = {};
  double companion[3] = {};
  INT32 cutMode = 0;
  INT32 markComponents = 100;
  INT32 mergeModality = 0;
  INT32 int3D = 0;
  INT32 surfaceFlag = 0;
  INT64 visibleLow = 1, visibleHigh = 0xFFFFFF;
  INT64 brightness3D = 255;
  double contrast3D = 1.0;
  INT64 stepX = 1, stepY = 1, stepZ = 1;
  CAMaterialqv material;
  C3DSelectqv* selector = nullptr;  // not owned
  C3DPickqv* pick = nullptr;        // not owned
  INT32 stepMode = 0;
  INT32 flags3D[3] = {1, 1, 0};
  double fiducialDrawSize = 3.0;
  CRawVtxNmls rawVtxNmls;

 private:
  int chooseColor(INT32& colour);
  void correctRange3D();
};

// Voxels and millimetres, the fiducial points and the coordinate origin.
class CBioAnaData04Coordinates : public CBioAnaData03Show3D {
 public:
  CBioAnaData04Coordinates() = default;

  CFiducialqv* getFiducialPtsMm() { return &fiducialsMm; }
  CFiducialqv* getFiducialPtsVoxel() { return &fiducialsVoxel; }
  CSphereqv* getSphere() { return &sphere; }
  int setSphere(double x, double y, double z, double r) { return sphere.setSphere(x, y, z, r); }
  CSphereqv* getLftPstBtmMm() { return &originMm; }
  int getFiducialPtDimensionMm(double out[3]);
  int setFiducial3DPt(int x, int y, int z, unsigned type);
  int setXYZidoMm(double x, double y, double z);
  // 0 with fewer than 3 mm fiducials; with report: 2 front/back, 1 left/right, 3 distortion;
  // else 6.
  int checkFiducialPts(bool report);
  int setDataRotated(double a, double b, double c) { return rotation.setSphere(a, b, c, 1); }
  int setMtro(double* a[4], double* b[4], const double t[3]);
  int getMtro(double* a[4], double* b[4], double t[4]) const;
  int mriVxl2FidCntMm(int x, int y, int z, double* mx, double* my, double* mz, bool clamp) const;
  int centerLocation2Voxel(INT64& vx, INT64& vy, INT64& vz, double x, double y, double z, bool clamp) const;
  int setXYZoMm2SizeCenter();
  int setXYZoMm2FidVxl();
  int setXYZoMm2Best();
  int setDataLocation2MEG(double x0, double x1, double y0, double y1, double z0, double z1, CFiducialqv* meg);
  int resetDataFidCoordinate2work(bool restore, bool refit);
  // The grey of the voxel at a millimetre position through the 256-level window, 0 to 255.
  int getAnaDataPtVoxel(double x, double y, double z, int& grey) const;
  int getAnaDataPtVoxelXD(const double p[3], double& v) const;
  int getAnaDataVoxel4XYZid(INT64 x, INT64 y, INT64 z, double& v) const;

 private:
  // The voxel of a millimetre position when it lies inside the image.
  bool voxelAt(double x, double y, double z, INT64& index) const;
};
