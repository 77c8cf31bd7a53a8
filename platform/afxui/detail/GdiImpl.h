// Private to the afxui sources: the Qt side of the drawing objects shared by Gdi.cpp and DC.cpp.
#pragma once

#include "afxui/Gdi.h"

#include <QFont>
#include <QImage>

namespace afxui::detail {

// The pixels of a CBitmap (Format_RGB32). Shared with the DCs it is selected into.
struct BitmapData {
  QImage image;
};

// The pixels of a bitmap object, for the layer's own painting and snapshots.
struct BitmapAccess {
  static BitmapData* data(CBitmap& b) { return b.m_data.get(); }
};

// The Qt font that draws a logical font (pixel sizes at 96 dots per inch), and back: the
// height as minus the pixel size at 96 dots per inch.
QFont qfontOf(const LOGFONT& logFont);
LOGFONT logFontOf(const QFont& font);

// Stock objects (never deleted).
CPen* stockPen(int index);
CBrush* stockBrush(int index);
CFont* stockFont(int index);

inline QRgb qrgbOf(COLORREF c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }
inline COLORREF colorrefOf(QRgb p) { return RGB(qRed(p), qGreen(p), qBlue(p)); }

}  // namespace afxui::detail
