// Small helpers of the spectrum drawings: the drawing tools selected for a call and restored
// after it, the number texts of times and frequencies, and clamped conversions to pixels.
#pragma once

#include "afx/String.h"
#include "afx/Types.h"
#include "afxui/DC.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace spctmdraw {

// Selects a pen, a font and the text colours into the DC for one drawing and puts back what
// was selected before.
class DrawTools {
 public:
  DrawTools(CDC* dc, CPen* pen, CFont* font, COLORREF text, COLORREF textBk) : m_dc(dc) {
    if (!dc) return;
    m_pen = pen && pen->m_hObject ? dc->SelectObject(pen) : nullptr;
    m_font = font && font->m_hObject ? dc->SelectObject(font) : nullptr;
    m_text = dc->SetTextColor(text);
    m_textBk = dc->SetBkColor(textBk);
  }
  ~DrawTools() {
    if (!m_dc) return;
    if (m_pen) m_dc->SelectObject(m_pen);
    if (m_font) m_dc->SelectObject(m_font);
    m_dc->SetTextColor(m_text);
    if (m_restoreBk) m_dc->SetBkColor(m_textBk);
  }
  // Ends the drawing with the background colour c instead of restoring the one found.
  void leaveBkColor(COLORREF c) {
    if (!m_dc) return;
    m_dc->SetBkColor(c);
    m_restoreBk = false;
  }
  DrawTools(const DrawTools&) = delete;
  DrawTools& operator=(const DrawTools&) = delete;

 private:
  CDC* m_dc;
  CPen* m_pen = nullptr;
  CFont* m_font = nullptr;
  COLORREF m_text = 0;
  COLORREF m_textBk = 0;
  bool m_restoreBk = true;
};

// trunc(v) as a pixel coordinate, held within a million pixels; 0 for a value that is not a
// number, so that no conversion overflows.
inline int pixel(double v) {
  if (std::isnan(v)) return 0;
  constexpr double limit = 1e6;
  return static_cast<int>(std::clamp(v, -limit, limit));
}
inline int pixel(INT64 v) { return static_cast<int>(std::clamp<INT64>(v, -1000000, 1000000)); }

// "%0.3f ms" below 1000 ms, else seconds; "%0.3f Hz" below 1000 Hz, else kHz.
inline CString latencyText(double ms) {
  CString s;
  if (ms < 1000) s.Format("%0.3f ms", ms);
  else s.Format("%0.3f s", ms / 1000);
  return s;
}
inline CString frequencyText(double hz) {
  CString s;
  if (hz < 1000) s.Format("%0.3f Hz", hz);
  else s.Format("%0.3f kHz", hz / 1000);
  return s;
}
// A frequency axis text in the unit its axis chose: kHz or Hz. The two ends of an axis share
// one unit, kHz when the lower end lies above 1000 Hz.
inline CString frequencyAxisText(double hz, bool kHz) {
  CString s;
  if (kHz) s.Format("%0.3f kHz", hz / 1000);
  else s.Format("%0.3f Hz", hz);
  return s;
}
inline void frequencyAxisTexts(double low, double high, CString& lowText, CString& highText) {
  const bool kHz = low > 1000;
  lowText = frequencyAxisText(low, kHz);
  highText = frequencyAxisText(high, kHz);
}

// The texts at both ends of a spectrogram's time axis: "Accum:0" and the last point for
// accumulated spectra, else the latencies latencyMs(0) and latencyMs(lastPoint).
template <class Latency>
void timeAxisTexts(bool accumulated, INT64 lastPoint, Latency latencyMs, CString& first, CString& last) {
  if (accumulated) {
    first.Format("Accum:%I64d", INT64{0});
    last.Format("%I64d", lastPoint);
  } else {
    first = latencyText(latencyMs(INT64{0}));
    last = latencyText(latencyMs(lastPoint));
  }
}

// The summary of a selection written beside it: its first and last points (accumulated spectra)
// or its latencies (in seconds when both ends lie beyond 1000 ms), with the sum of its values
// and their number; and its band, in kHz when the lower edge lies above 1000 Hz.
inline CString selectedPointsText(INT64 first, INT64 last, double sum, INT64 points) {
  CString s;
  s.Format("%I64d->%I64d (sum/points =  %0.3f/%d)", first, last, sum, static_cast<int>(points));
  return s;
}
inline CString selectedLatencyText(double fromMs, double toMs, double sum, INT64 points) {
  CString s;
  if (fromMs > 1000 && toMs > 1000)
    s.Format("%0.3f->%0.3f s  (sum/points =  %0.3f/%d)", fromMs / 1000, toMs / 1000, sum, static_cast<int>(points));
  else
    s.Format("%0.3f->%0.3f ms (sum/points =  %0.3f/%d)", fromMs, toMs, sum, static_cast<int>(points));
  return s;
}
inline CString selectedBandText(double lowHz, double highHz) {
  CString s;
  if (lowHz > 1000) s.Format("%0.3f - %.3f kHz", lowHz / 1000, highHz / 1000);
  else s.Format("%0.3f - %.3f Hz", lowHz, highHz);
  return s;
}

// Inverts the pixels of a rectangle given by any two corners.
inline void invertRect(CDC* dc, int x0, int y0, int x1, int y1) {
  const int l = std::min(x0, x1), r = std::max(x0, x1), t = std::min(y0, y1), b = std::max(y0, y1);
  if (r > l && b > t) dc->BitBlt(l, t, r - l, b - t, nullptr, 0, 0, DSTINVERT);
}

// Inverts a one-pixel column at x and row at y across the rectangle.
inline void invertCrossHair(CDC* dc, const CRect& rect, int x, int y) {
  invertRect(dc, x, rect.top, x + 1, rect.bottom);
  invertRect(dc, rect.left, y, rect.right, y + 1);
}

// A square cell of size pixels at (x, y): single pixels where that is cheaper than a fill.
inline void fillCell(CDC* dc, int x, int y, int size, COLORREF c) {
  if (size <= 0) return;
  if (size <= 3) {
    for (int j = 0; j < size; ++j)
      for (int i = 0; i < size; ++i) dc->SetPixelV(x + i, y + j, c);
    return;
  }
  dc->FillSolidRect(x, y, size, size, c);
}

// A block of pixels set one by one and drawn with one transfer: what would otherwise be one
// SetPixel call a pixel. Rows count from the bottom, as in a bottom-up DIB.
class PixelBlock {
 public:
  PixelBlock(int width, int height)
      : m_width(std::max(width, 0)), m_height(std::max(height, 0)),
        m_pixels(static_cast<size_t>(m_width) * static_cast<size_t>(m_height)) {
    m_info.bmiHeader.biWidth = m_width;
    m_info.bmiHeader.biHeight = m_height;
    m_info.bmiHeader.biPlanes = 1;
    m_info.bmiHeader.biBitCount = 32;
  }
  void set(int x, int fromBottom, COLORREF c) {
    RGBQUAD& q = m_pixels[static_cast<size_t>(fromBottom) * static_cast<size_t>(m_width) + static_cast<size_t>(x)];
    q.rgbRed = static_cast<BYTE>(c & 0xFF);
    q.rgbGreen = static_cast<BYTE>((c >> 8) & 0xFF);
    q.rgbBlue = static_cast<BYTE>((c >> 16) & 0xFF);
    q.rgbReserved = 0;
  }
  // Every block pixel as a square of `scale` pixels, the top-left one at (x, top).
  void draw(CDC* dc, int x, int top, int scale) const {
    if (!dc || m_width <= 0 || m_height <= 0 || scale <= 0) return;
    dc->StretchDIBits(x, top, m_width * scale, m_height * scale, 0, 0, m_width, m_height, m_pixels.data(), &m_info,
                      DIB_RGB_COLORS, SRCCOPY);
  }

 private:
  int m_width, m_height;
  std::vector<RGBQUAD> m_pixels;
  BITMAPINFO m_info;
};

// Paints a spectrum window: a note without a current trial or while its dataset is being
// processed, otherwise paint(client) into the window's memory DC, copied to the screen when
// it drew (non-zero) and the memory DC exists. `data` and `memDC` are read only after the
// trial check and the paint that may set them.
template <class Wnd, class Data, class Paint>
void paintWindow(Wnd& wnd, CDC& dc, bool hasTrial, Data* const& data, CDC* const& memDC, Paint paint) {
  if (!hasTrial) {
    dc.TextOut(10, 10, CString("No MEG data"));
    return;
  }
  if (data->getProcessing()) {
    dc.TextOut(10, 10, CString("MEG data processing in progress..."));
    return;
  }
  CRect client;
  wnd.GetClientRect(&client);
  if (paint(client) && memDC) dc.BitBlt(0, 0, client.Width(), client.Height(), memDC, 0, 0, SRCCOPY);
}

// The off-screen picture of a one-channel window: dropped (both deleted and null), or made at
// the rectangle's size (at least 1 x 1) when either is missing; a pair that exists is kept
// whatever the size.
inline void releaseMemoryPicture(CBitmap*& bitmap, CDC*& memDC) {
  delete memDC;
  memDC = nullptr;
  delete bitmap;
  bitmap = nullptr;
}
inline void keepMemoryPicture(CDC* paintDC, const CRect& r, CBitmap*& bitmap, CDC*& memDC) {
  if (bitmap && memDC) return;
  releaseMemoryPicture(bitmap, memDC);
  bitmap = new CBitmap();
  memDC = new CDC();
  bitmap->CreateCompatibleBitmap(paintDC, std::max(r.Width(), 1), std::max(r.Height(), 1));
  memDC->CreateCompatibleDC(paintDC);
  memDC->SelectObject(bitmap);
}

}  // namespace spctmdraw
