// CPen: the drawing pen of a virtual channel as the four fields of a Windows logical pen.
#pragma once

#include "afx/Geometry.h"
#include "afx/Types.h"

#ifndef PS_SOLID
// Keeps a pen as plain values: both create functions fill the LOGPEN and set created, GetLogPen
// hands the values out only while it is set, and DeleteObject restores the defaults.
#define PS_SOLID 0
#endif

struct LOGPEN {
  UINT lopnStyle = PS_SOLID;
  POINT lopnWidth{1, 0};
  COLORREF lopnColor = 0;
};

class CPen {
 public:
  CPen() = default;
  CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
  BOOL CreatePen(int style, int width, COLORREF color) {
    pen.lopnStyle = static_cast<UINT>(style);
    // The width travels in x alone; y is set to 0.
    pen.lopnWidth = POINT{width, 0};
    pen.lopnColor = color;
    created = true;
    return TRUE;
  }
  BOOL CreatePenIndirect(const LOGPEN* logPen) {
    if (!logPen) return FALSE;
    pen = *logPen;
    created = true;
    return TRUE;
  }
  int GetLogPen(LOGPEN* logPen) const {
    if (!logPen || !created) return 0;
    *logPen = pen;
    return 1;
  }
  BOOL DeleteObject() {
    // Remembered before the reset, so a second call in a row returns FALSE.
    const bool was = created;
    created = false;
    pen = LOGPEN{};
    return was ? TRUE : FALSE;
  }
  bool isCreated() const { return created; }

 private:
  LOGPEN pen;
  bool created = false;
};
