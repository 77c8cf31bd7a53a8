// CStaticVirtSpctm1C: the map control of the one-channel virtual spectrum window. It paints the
// current virtual spectrum (or a summary of the set) through the facade's drawer into an
// off-screen bitmap, with the axes and the colour bar as asked, and moves the drawn part of the
// map with the keys.
#pragma once

#include "afx/Geometry.h"
#include "afx/Types.h"
#include "afxui/Controls.h"
#include "afxui/Keyboard.h"

class CArrayMEDataSetqv;
class CBitmap;
class CDC;
class CFaceVirtChnlSpctmqv;
class CMDTrialqv;
class CMEGDataqv;
class CVirtSpctmDrawqv;

class CStaticVirtSpctm1C : public CStatic {
  DECLARE_DYNAMIC(CStaticVirtSpctm1C)
 public:
  CStaticVirtSpctm1C() = default;
  ~CStaticVirtSpctm1C() override;

  // The list's current dataset (kept without a list), its current trial and the trial's
  // virtual spectrum set; 1 when the set exists.
  int fetchSpectrumFace();
  // The map, the axes and the colour bar into the off-screen bitmap, made at the rectangle's
  // size when missing (a pair that exists is reused whatever the size). 0 without the data, a
  // drawer or data to draw.
  int paintSpectrum(CDC* paintDC, CRect client);
  // Drops the off-screen bitmap and context, so that the next paint makes them at the new size.
  void releaseMemoryDC();
  // The keys that move the drawn part: the keypad digits 4, 6, 8, 2 (key handler) or the
  // arrows (before dispatch). 1 when the key moved it.
  int moveDrawnPart(UINT key, bool arrows);
  BOOL PreTranslateMessage(MSG* pMsg) override;

  bool showBar = true;
  int showMeasures = 0;
  double zoomCopy = 2.0;
  INT64 timeKeyStep = 40;
  INT64 bandKeyStep = 40;
  int dataKind = 0;
  CBitmap* memBitmap = nullptr;  // owned
  CDC* memDC = nullptr;          // owned
  CVirtSpctmDrawqv* drawer = nullptr;
  CArrayMEDataSetqv* dataSetList = nullptr;
  CMEGDataqv* dataSet = nullptr;
  CMDTrialqv* trial = nullptr;
  CFaceVirtChnlSpctmqv* spectrumSet = nullptr;
  CWnd* parent = nullptr;

 protected:
  afx_msg void OnPaint();
  afx_msg LRESULT OnKeyDown(WPARAM key, LPARAM flags);
  DECLARE_MESSAGE_MAP()
};

namespace virtspctm {
// The data refresh both windows and the settings dialog share: the list's current dataset
// (kept as it was without a list), its current trial and that trial's virtual spectrum set
// (never made here); 1 when the set exists.
int fetchSpectrumFace(CArrayMEDataSetqv* list, CMEGDataqv*& dataSet, CMDTrialqv*& trial,
                      CFaceVirtChnlSpctmqv*& spectrumSet);
// The set has a current spectrum (an index inside the set whose slot holds one).
bool hasCurrentSpectrum(const CFaceVirtChnlSpctmqv* spectrumSet);
}  // namespace virtspctm
