// CBioAnaDataRnd2D01Pmt: the bio-image renderer's display parameters: the image's 2D grey
// window, level and gain, the grey table kind, the permanent value shift and zoom, the fonts
// and colours of the texts over a plane, the colour map and the three plane bitmap headers.
#pragma once

#include "display/bio_render/BioAnaDataRnd2D.h"

#include "afxui/Gdi.h"
#include "core/colour/ADRindex2Color.h"
#include "display/slice_renderer/AtmDta2DRnd01Pmt.h"

#include <memory>

class CDlgBioImgInfoSet;
struct HDC__;
typedef HDC__* HDC;

class CBioAnaDataRnd2D01Pmt : public CBioAnaDataRnd2D {
 public:
  CBioAnaDataRnd2D01Pmt();
  ~CBioAnaDataRnd2D01Pmt();

  int checkDataRange();
  int autoFocusView();
  int setDefaultDisplayPmt();
  int increaseDisplayPointer(int step);
  int increaseDisplayRange(int step);
  int setNewDisplayPointer(int centre);
  int setNewDisplayRange(int range);
  int setShowGrayLimits(int lo, int hi);
  int getShowGrayLimits(int& lo, int& hi) const;
  int increaseDisplayBrightness(int step);
  int increaseContrast2D_unit(int step);
  int setShowFocusScale(unsigned kind);
  int getViewPlaneSpace(float& horizontal, float& vertical) const;
  int set3PlaneZoom(float zoom);
  int getVisibleIndexX(int* lo, int* hi) const;
  int getVisibleIndexY(int* lo, int* hi) const;
  int getVisibleIndexZ(int* lo, int* hi) const;

  // Rewrite the image's values for good (mark bytes kept) after asking; 0 when nothing changed.
  int imageVoxelShift(int shift);
  int imageVoxelZoom(double factor);
  int imageVoxelFillFull();

  int setShowSubjectInfo(int v);
  int toggleShowSubjectInfo();
  int toggleShowImgOrnt();
  int toggleShowImgSpin();
  bool setupTextFont();
  bool setupTextImgOrntFont();

  // The configured information text around a rectangle (the corner lists of the layout, made
  // and filled from the image on first use). 0 while the subject information is off or
  // without an information font.
  int drawTextInfoX(HDC hdc, int left, int top, int width, int height);
  // The fixed information layout; 0 without an image or device context.
  int drawTextInfo(HDC hdc, int left, int top, int width, int height, bool fullScreen, int plane);
  int drawImgOrientationOpenGL(HDC hdc, int left, int top, int width, int height, bool unused, int plane);
  int drawImgOrientationDirect3D(HDC hdc, int left, int top, int width, int height, bool unused, int plane);
  int drawImgSpinInfo(HDC hdc, int x, int y, int plane);

  // Frees the axial, coronal and sagittal bitmap headers. 1.
  int _clean3BMhdr();
  // The bitmap header of a plane, written through; null for another code.
  SliceBitmapHeader** planeHeaderOf(int plane);
  SliceBitmapHeader* planeHeader(int plane) const;

  bool showSpinInfo = true;
  CDlgBioImgInfoSet* infoLayoutDlg = nullptr;  // owned; made on first need
  INT32 voxelShift = 0;
  double voxelZoom = 1.0;
  float fullScreenZoom = 1.0f;
  INT32 showSubjectInfo = 0;
  LOGFONT infoLogFont{};
  CFont* infoFont = nullptr;  // owned
  INT32 infoFontSize = 90;    // tenths of a point
  COLORREF infoTextColor = 0xFFFFFF;
  bool showOrientation = true;
  CFont orientationFont;
  COLORREF orientationTextColor = 0xFFFFFF;
  CADRindex2Colorqv colorMap;
  SliceBitmapHeader* bmiCoronal = nullptr;  // owned
  SliceBitmapHeader* bmiSagittal = nullptr;
  SliceBitmapHeader* bmiAxial = nullptr;

 private:
  void clampWindow();
  int visibleIndex(int axis, int* lo, int* hi) const;
  // Rewrites every word's 24-bit value through map, mark byte kept.
  template <class Map>
  void rewriteValues(Map map);
  int drawLetters(CDC& dc, int left, int top, int width, int height, int plane, bool direct3D, CFont* font,
                  COLORREF colour);
};
