// CAtmDta2DRnd01Pmt: the renderer's display parameters: the volume's grey window, brightness and
// contrast, the grey-scale mode presets, the grey rewriting operations (shift and gain), the
// fonts and colours of the texts over a slice, and the three slice bitmap headers.
#pragma once

#include "display/slice_renderer/AtmDta2DRndBase.h"

#include "afx/String.h"
#include "core/colour/ADRindex2Color.h"
#include "display/slice_renderer/PlaneDrawing.h"

#include <memory>

class CDlgImgInfoShowCntrl;
class CWnd;

// A slice bitmap header: the bitmap information header with room for 256 colour entries.
struct SliceBitmapHeader {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[256];
  const BITMAPINFO* info() const { return reinterpret_cast<const BITMAPINFO*>(this); }
};
static_assert(sizeof(SliceBitmapHeader) == 1064);
// A new header of a 32-bit, bottom-up w x h picture (no colour entries set); null when memory
// is short.
SliceBitmapHeader* newSliceHeader(INT64 w, INT64 h);

// Derived from the volume frame (x toward the patient's left, y toward superior, z toward
// posterior) and the plane axes (horizontal to the right, vertical drawn upwards); null for
// another plane code.
const PlaneLetters* planeLetters(int plane);

class CAtmDta2DRnd01Pmt : public CAtmDta2DRnd {
 public:
  CAtmDta2DRnd01Pmt();
  ~CAtmDta2DRnd01Pmt() override;

  // Attaches a volume; the remembered shift and gain belong to the volume they were applied to
  // and start again from 0 and 1.
  int attachAnaData(CAnaDataqv* volume);

  int checkDataRange();
  int autoFocusView();
  int setDefaultDisplayPmt();
  int setShowFocusScale(unsigned mode);
  int increaseDisplayPointer(int step);
  int increaseDisplayRange(int step);
  int setNewDisplayPointer(int centre);
  int setNewDisplayRange(int width);
  int setShowGrayLimits(int low, int high);
  int getShowGrayLimits(int& low, int& high) const;
  int increaseDisplayBrightness(int step);
  int increaseContrast2D_unit(int step);
  int getViewPlaneSpace(float& horizontal, float& vertical) const;
  int getVisibleIndexX(int* low, int* high) const;
  int getVisibleIndexY(int* low, int* high) const;
  int getVisibleIndexZ(int* low, int* high) const;

  // Rewrite the volume's grey values for good (marks stay), after keeping an undo copy; they
  // ask first and return 0 when nothing was changed.
  int imageVoxelShift(int shift);
  int imageVoxelZoom(double gain);
  int imageVoxelFillFull();
  int set3PlaneZoom(float zoom);

  // The four corner lists of the image-information layout, in textFont and textColour: top-left
  // downwards from y0, bottom-left upwards from two line heights above the bottom edge, and the
  // two right lists likewise, right-aligned to x0 + width. 0 (nothing drawn) while the subject
  // information is off or without a text font; the layout is made on first use.
  int drawTextInfoX(HDC hdc, int x0, int y0, int width, int height, bool unused, int unusedPlane);
  // The image-information layout, made on first use; its corners hold the default texts of the
  // volume shown (refilled when another volume is shown).
  CDlgImgInfoShowCntrl* imageInfoLayout();
  int drawTextInfo(HDC hdc, int x0, int y0, int width, int height, bool useOverlayZoom, int plane);
  int drawImgOrientationOpenGL(HDC hdc, int x0, int y0, int width, int height, bool unused, int plane);
  int drawImgOrientationDirect3D(HDC hdc, int x0, int y0, int width, int height, bool unused, int plane);
  int drawImgSpinInfo(HDC hdc, int x, int y, int plane);
  int toggleShowImgOrnt();
  int toggleShowImgSpin();
  int toggleShowSubjectInfo();
  int setShowSubjectInfo(int v);

  bool setupTextFont();
  bool setupTextImgOrntFont();

  int _clean3BMhdr();

  UINT32 animationTime = 60;
  // The MRI viewer's animation period in ms (its timer; its "Animation Settings" edit it).
  INT32 animationInterval = 100;
  bool showSpinInfo = true;
  std::unique_ptr<CDlgImgInfoShowCntrl> infoControl;
  INT32 voxelShift = 0;
  double voxelGain = 1.0;
  float overlayZoom = 1.0f;
  UINT32 showSubjectInfo = 0;
  LOGFONT textLogFont{};
  std::unique_ptr<CFont> textFont;
  UINT32 textPointSize = 90;
  COLORREF textColour = 0xFFFFFF;
  bool showOrientation = true;
  CFont orientationFont;
  COLORREF orientationColour = 0xFFFFFF;
  CADRindex2Colorqv colourMap;
  SliceBitmapHeader* coronalBitmap = nullptr;  // owned
  SliceBitmapHeader* sagittalBitmap = nullptr;
  SliceBitmapHeader* axialBitmap = nullptr;

 private:
  void clampWindow();
  int visibleIndex(int axis, int* low, int* high) const;
  // Rewrites every grey value through `map` after keeping the undo copy; false when the copy
  // could not be kept (the voxels are then unchanged).
  template <class Map>
  bool rewriteGrey(Map map);
  void forgetOtherVolume();
  int drawLetters(CDC& dc, int x0, int y0, int width, int height, int plane, CFont* font, COLORREF colour);

  CAnaDataqv* m_rewrittenVolume = nullptr;  // the volume voxelShift and voxelGain belong to
  CAnaDataqv* m_layoutVolume = nullptr;     // the volume the layout's corner texts come from
};
