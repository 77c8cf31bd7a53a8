// CStaticAtn to CStaticAtnqv: one view of the template and native viewer, which paints its
// plane of the current pair through the renderer into a memory bitmap; and CDlgTempNatvRegist
// to CDlgTempNatvRegistqv: the modeless window "Template and Native Images" with the coronal,
// axial and sagittal views, a slice scroll bar under each, and its menu to open the template
// and the native volume and to set the zoom.
#pragma once

#include "afx/Geometry.h"
#include "afx/String.h"
#include "afx/Types.h"
#include "afxui/Controls.h"
#include "afxui/DataExchange.h"
#include "afxui/Dialog.h"
#include "afxui/ScrollBar.h"

class CAnaTempNatv2D09File;
class CAnaTempNativeDataqv;
class CAnaDataqv;
class CBitmap;
class CDC;
class CFaceAnaTempNatvDataqv;

namespace tempnative {
// Controls of the viewer.
enum : int {
  IDC_CORONAL_VIEW = 2183, IDC_AXIAL_VIEW = 2185, IDC_SAGITTAL_VIEW = 2187,
  IDC_CORONAL_BAR = 2186, IDC_AXIAL_BAR = 2188, IDC_SAGITTAL_BAR = 2189,
  IDC_ANTERIOR = 2104, IDC_POSTERIOR = 2102, IDC_INFERIOR = 2113, IDC_SUPERIOR = 2115, IDC_RIGHT = 2116,
  IDC_LEFT = 2114, IDC_LIST_A = 2243, IDC_LIST_B = 2240,
};
// Menu 15001 and its commands.
enum : UINT {
  IDM_TEMP_NATIVE = 15001, ID_OPEN_TEMPLATE = 32771, ID_OPEN_NATIVE = 32772, ID_ZOOM_1 = 32774, ID_ZOOM_2 = 32775,
  ID_ZOOM_3 = 32776,
};
}  // namespace tempnative

class CStaticAtn : public CStatic {
  DECLARE_DYNAMIC(CStaticAtn)
 public:
  CStaticAtn() = default;
  CStaticAtn(const CStaticAtn&) = delete;
  CStaticAtn& operator=(const CStaticAtn&) = delete;
  // Deletes the memory bitmap and device context.
  ~CStaticAtn() override;

  CFaceAnaTempNatvDataqv* pairs = nullptr;  // not owned
  CAnaTempNativeDataqv* pair = nullptr;     // not owned; refreshed from pairs on every paint
  CAnaTempNatv2D09File* renderer = nullptr;       // not owned
  CBitmap* memoryBitmap = nullptr;          // owned
  CDC* memoryDC = nullptr;                  // owned
  COLORREF background = 0;
  int fitted = 0;
  int plane = 12;
  CString text1, text2;
  CRect lastRect;
};

class CStaticAtn02Temp : public CStaticAtn {
  DECLARE_DYNAMIC(CStaticAtn02Temp)
};

class CStaticAtn03Native : public CStaticAtn02Temp {
  DECLARE_DYNAMIC(CStaticAtn03Native)
};

class CStaticAtnqv : public CStaticAtn03Native {
  DECLARE_DYNAMIC(CStaticAtnqv)
 public:
  // Paints into the memory bitmap (made for the client size) and returns it; what OnPaint
  // copies to the window. Null when the bitmap cannot be made.
  CDC* render();

 protected:
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()
};

class CDlgTempNatvRegist : public CDialogEx {
  DECLARE_DYNAMIC(CDlgTempNatvRegist)
 public:
  enum { IDD = 15000 };

  explicit CDlgTempNatvRegist(CWnd* parent = nullptr);
  ~CDlgTempNatvRegist() override = default;

  // The renderer's pair and every view's renderer, pair facade and pair from the facade's
  // current pair; nothing without renderer or pair facade.
  void link();
  // Each slice bar's range from the volume it scrolls (0 .. slices - 1) and its position at
  // that volume's current slice.
  void updateScrollBars();
  // The volume the slice bars move: the template's current volume (null without one).
  CAnaDataqv* scrolledVolume() const;

  CFaceAnaTempNatvDataqv* pairs = nullptr;  // not owned
  CAnaTempNatv2D09File* renderer = nullptr;       // not owned (the facade's)
  int created = 0;
  CStaticAtnqv coronalView, axialView, sagittalView;
  CScrollBar coronalBar, axialBar, sagittalBar;
  CStatic anteriorLabel, posteriorLabel, inferiorLabel, superiorLabel, rightLabel, leftLabel;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  DECLARE_MESSAGE_MAP()
};

class CDlgTempNatvRegist2Temp : public CDlgTempNatvRegist {
  DECLARE_DYNAMIC(CDlgTempNatvRegist2Temp)
 public:
  using CDlgTempNatvRegist::CDlgTempNatvRegist;
};

class CDlgTempNatvRegist3Native : public CDlgTempNatvRegist2Temp {
  DECLARE_DYNAMIC(CDlgTempNatvRegist3Native)
 public:
  using CDlgTempNatvRegist2Temp::CDlgTempNatvRegist2Temp;
};

class CDlgTempNatvRegistqv : public CDlgTempNatvRegist3Native {
  DECLARE_DYNAMIC(CDlgTempNatvRegistqv)
 public:
  using CDlgTempNatvRegist3Native::CDlgTempNatvRegist3Native;

 protected:
  afx_msg void OnOpenTemplate();
  afx_msg void OnOpenNative();
  afx_msg void OnZoom(UINT id);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
  DECLARE_MESSAGE_MAP()

 private:
  // Opens the template or the native volume of the current pair, made when missing.
  void openVolume(bool templ);
  void refitAndRedraw();
};
