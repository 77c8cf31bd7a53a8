// Private to the afxui sources: the state of a device context, shared by DC.cpp and
// DCTransfer.cpp.
#pragma once

#include "afxui/DC.h"
#include "afxui/MessageMap.h"
#include "afxui/detail/GdiImpl.h"

#include <QRect>

#include <memory>
#include <vector>

namespace afxui::detail {

constexpr QRgb kRgbMask = 0x00FFFFFF;

struct DCState {
  std::shared_ptr<BitmapData> target;  // where the DC paints (null: not created)
  std::unique_ptr<CBitmap> defaultBitmap;
  CBitmap* bitmapObj = nullptr;
  CPen* penObj = nullptr;
  LOGPEN pen;
  CBrush* brushObj = nullptr;
  LOGBRUSH brush;
  CFont* fontObj = nullptr;
  LOGFONT font;
  COLORREF textColor = RGB(0, 0, 0);
  COLORREF bkColor = RGB(255, 255, 255);
  int bkMode = OPAQUE;
  UINT textAlign = TA_LEFT | TA_TOP;
  int rop2 = R2_COPYPEN;
  int stretchMode = COLORONCOLOR;
  CPoint position;
  CPoint origin;
  bool hasClip = false;
  QRect clip;           // device coordinates
  int styleCounter = 0; // position in the dash pattern, continued along connected lines
  HWND window = nullptr;

  // What SaveDC keeps.
  struct Saved {
    CBitmap* bitmapObj;
    std::shared_ptr<BitmapData> target;
    CPen* penObj;
    LOGPEN pen;
    CBrush* brushObj;
    LOGBRUSH brush;
    CFont* fontObj;
    LOGFONT font;
    COLORREF textColor, bkColor;
    int bkMode;
    UINT textAlign;
    int rop2;
    CPoint position, origin;
    int stretchMode;
    bool hasClip;
    QRect clip;
  };
  std::vector<Saved> saved;
};


// Whether pixel (x, y) lies on a line of the 8 x 8 hatch pattern.
inline bool hatchOn(ULONG_PTR hatch, int x, int y) {
  const int xm = ((x % 8) + 8) % 8, ym = ((y % 8) + 8) % 8;
  switch (hatch) {
    case HS_HORIZONTAL: return ym == 0;
    case HS_VERTICAL: return xm == 0;
    case HS_FDIAGONAL: return xm == ym;
    case HS_BDIAGONAL: return xm == 7 - ym;
    case HS_CROSS: return xm == 0 || ym == 0;
    case HS_DIAGCROSS: return xm == ym || xm == 7 - ym;
    default: return false;
  }
}

}  // namespace afxui::detail
