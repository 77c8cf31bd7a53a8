// CDC, the GDI device context on QPainter: memory DCs painting on a selected CBitmap, and
// CPaintDC/CClientDC painting on a window; raster operations, text and bitmap transfers.
//
// Painting a window: a class with ON_WM_PAINT() in its message map gets OnPaint whenever the
// window is painted; a CPaintDC made there paints the client area (already cleared to the
// window's background colour):
//
//   BEGIN_MESSAGE_MAP(CMyView, CDialogEx) ON_WM_PAINT() END_MESSAGE_MAP()
//   void CMyView::OnPaint() { CPaintDC dc(this); dc.Rectangle(10, 10, 50, 30); }
//
// A CClientDC paints the window outside OnPaint (rubber bands); what it draws stays on the
// window until it is painted again. Window DCs work on the user-interface thread only (made on
// another thread they draw nothing); memory DCs work on any thread.
#pragma once

#include "afxui/Gdi.h"

#include <memory>

class CWnd;
struct HDC__;
typedef HDC__* HDC;

// Mix modes of SetROP2.
inline constexpr int R2_BLACK = 1;
inline constexpr int R2_NOTMERGEPEN = 2;
inline constexpr int R2_MASKNOTPEN = 3;
inline constexpr int R2_NOTCOPYPEN = 4;
inline constexpr int R2_MASKPENNOT = 5;
inline constexpr int R2_NOT = 6;
inline constexpr int R2_XORPEN = 7;
inline constexpr int R2_NOTMASKPEN = 8;
inline constexpr int R2_MASKPEN = 9;
inline constexpr int R2_NOTXORPEN = 10;
inline constexpr int R2_NOP = 11;
inline constexpr int R2_MERGENOTPEN = 12;
inline constexpr int R2_COPYPEN = 13;
inline constexpr int R2_MERGEPENNOT = 14;
inline constexpr int R2_MERGEPEN = 15;
inline constexpr int R2_WHITE = 16;

// Ternary raster operations of BitBlt/StretchBlt/StretchDIBits (any of the 256 is accepted).
inline constexpr DWORD SRCCOPY = 0x00CC0020;
inline constexpr DWORD SRCPAINT = 0x00EE0086;
inline constexpr DWORD SRCAND = 0x008800C6;
inline constexpr DWORD SRCINVERT = 0x00660046;
inline constexpr DWORD SRCERASE = 0x00440328;
inline constexpr DWORD NOTSRCCOPY = 0x00330008;
inline constexpr DWORD NOTSRCERASE = 0x001100A6;
inline constexpr DWORD MERGECOPY = 0x00C000CA;
inline constexpr DWORD MERGEPAINT = 0x00BB0226;
inline constexpr DWORD PATCOPY = 0x00F00021;
inline constexpr DWORD PATPAINT = 0x00FB0A09;
inline constexpr DWORD PATINVERT = 0x005A0049;
inline constexpr DWORD DSTINVERT = 0x00550009;
inline constexpr DWORD BLACKNESS = 0x00000042;
inline constexpr DWORD WHITENESS = 0x00FF0062;

// Background modes.
inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;

// Text alignment.
inline constexpr UINT TA_NOUPDATECP = 0;
inline constexpr UINT TA_UPDATECP = 1;
inline constexpr UINT TA_LEFT = 0;
inline constexpr UINT TA_RIGHT = 2;
inline constexpr UINT TA_CENTER = 6;
inline constexpr UINT TA_TOP = 0;
inline constexpr UINT TA_BOTTOM = 8;
inline constexpr UINT TA_BASELINE = 24;

// DrawText formats.
inline constexpr UINT DT_TOP = 0x0000;
inline constexpr UINT DT_LEFT = 0x0000;
inline constexpr UINT DT_CENTER = 0x0001;
inline constexpr UINT DT_RIGHT = 0x0002;
inline constexpr UINT DT_VCENTER = 0x0004;
inline constexpr UINT DT_BOTTOM = 0x0008;
inline constexpr UINT DT_WORDBREAK = 0x0010;
inline constexpr UINT DT_SINGLELINE = 0x0020;
inline constexpr UINT DT_EXPANDTABS = 0x0040;
inline constexpr UINT DT_NOCLIP = 0x0100;
inline constexpr UINT DT_CALCRECT = 0x0400;
inline constexpr UINT DT_NOPREFIX = 0x0800;
inline constexpr UINT DT_END_ELLIPSIS = 0x8000;

// GetDeviceCaps indexes.
inline constexpr int HORZRES = 8;
inline constexpr int VERTRES = 10;
inline constexpr int BITSPIXEL = 12;
inline constexpr int PLANES = 14;
inline constexpr int LOGPIXELSX = 88;
inline constexpr int LOGPIXELSY = 90;

struct TEXTMETRIC {
  LONG tmHeight = 0;
  LONG tmAscent = 0;
  LONG tmDescent = 0;
  LONG tmInternalLeading = 0;
  LONG tmExternalLeading = 0;
  LONG tmAveCharWidth = 0;
  LONG tmMaxCharWidth = 0;
  LONG tmWeight = 0;
};

struct PAINTSTRUCT {
  HDC hdc = nullptr;
  BOOL fErase = TRUE;
  RECT rcPaint;
};

namespace afxui::detail {
struct DCState;
}

class CDC {
 public:
  CDC();
  virtual ~CDC();
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;

  HDC m_hDC = nullptr;
  HDC GetSafeHdc() const { return m_hDC; }
  operator HDC() const { return m_hDC; }
  // The DC object of a live handle (an owner-draw payload's hDC); null for any other.
  static CDC* FromHandle(HDC handle);

  // A memory DC (the other DC is not needed). It paints on the bitmap selected into it; until
  // then on a 1 x 1 black bitmap. FALSE when this DC exists already.
  BOOL CreateCompatibleDC(CDC* dc);
  BOOL DeleteDC();
  // Wraps the handle of another live DC: both objects then paint with one state (surface,
  // selected objects, colours, position), as two wrappers of one Windows DC do. FALSE when this
  // DC has a handle already or no DC holds that one.
  BOOL Attach(HDC handle);
  // Lets go of an attached handle and returns it (the DC that made it keeps it); null when no
  // handle was attached.
  HDC Detach();

  // Selection returns the object selected before (the stock one at first); the DC keeps a copy
  // of a pen's, brush's or font's values, so an object deleted while selected cannot break it.
  CPen* SelectObject(CPen* pen);
  CBrush* SelectObject(CBrush* brush);
  CFont* SelectObject(CFont* font);
  CBitmap* SelectObject(CBitmap* bitmap);
  CGdiObject* SelectObject(CGdiObject* object);
  CGdiObject* SelectStockObject(int index);
  CPen* GetCurrentPen() const;
  CBrush* GetCurrentBrush() const;
  CFont* GetCurrentFont() const;
  CBitmap* GetCurrentBitmap() const;

  // Saves the selected objects, colours, modes, position, origin and clip; the level saved
  // (0 on failure). RestoreDC(-1) restores the last one saved, RestoreDC(n) level n, dropping
  // those saved after it.
  int SaveDC();
  BOOL RestoreDC(int savedDC);
  // 96 dots per inch, 32 bits per pixel, the size of the bitmap or window painted.
  int GetDeviceCaps(int index) const;

  // Attributes.
  COLORREF SetTextColor(COLORREF color);
  COLORREF GetTextColor() const;
  COLORREF SetBkColor(COLORREF color);
  COLORREF GetBkColor() const;
  int SetBkMode(int mode);
  int GetBkMode() const;
  UINT SetTextAlign(UINT flags);
  UINT GetTextAlign() const;
  int SetROP2(int mode);
  int GetROP2() const;
  // Where the image's origin (0, 0) appears; logical coordinates are shifted by it.
  CPoint SetViewportOrg(int x, int y);
  CPoint GetViewportOrg() const;
  // Limits drawing to the rectangle (with the clip already in force); returns SIMPLEREGION.
  int IntersectClipRect(int left, int top, int right, int bottom);
  int IntersectClipRect(LPCRECT rect);

  // Lines from the current position; the last point is not drawn, as in GDI.
  CPoint MoveTo(int x, int y);
  CPoint MoveTo(POINT point) { return MoveTo(point.x, point.y); }
  BOOL LineTo(int x, int y);
  BOOL LineTo(POINT point) { return LineTo(point.x, point.y); }
  CPoint GetCurrentPosition() const;
  BOOL Polyline(const POINT* points, int count);
  // The lines of LineTo to each point in turn (wide pens join them into one line).
  BOOL PolylineTo(const POINT* points, int count);

  // Filled shapes: outlined with the pen and filled with the brush; the right and bottom edges
  // of the rectangle are outside the shape.
  BOOL Rectangle(int left, int top, int right, int bottom);
  BOOL Rectangle(LPCRECT rect);
  BOOL Ellipse(int left, int top, int right, int bottom);
  BOOL Ellipse(LPCRECT rect);
  BOOL Polygon(const POINT* points, int count);
  void FillRect(LPCRECT rect, CBrush* brush);
  void FrameRect(LPCRECT rect, CBrush* brush);
  // Fills with the colour and, as MFC does, leaves it as the background colour.
  void FillSolidRect(LPCRECT rect, COLORREF color);
  void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
  // The focus rectangle: every other pixel of the rectangle's edge inverted, so that drawing
  // it twice removes it.
  void DrawFocusRect(LPCRECT rect);
  void Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight);
  void Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight);
  COLORREF SetPixel(int x, int y, COLORREF color);
  COLORREF SetPixel(POINT point, COLORREF color) { return SetPixel(point.x, point.y, color); }
  BOOL SetPixelV(int x, int y, COLORREF color);
  COLORREF GetPixel(int x, int y) const;
  COLORREF GetPixel(POINT point) const { return GetPixel(point.x, point.y); }

  // Text with the selected font, the text colour and, in OPAQUE mode, the background colour
  // behind it. TextOut places the reference point by SetTextAlign.
  BOOL TextOut(int x, int y, const CString& text);
  BOOL TextOut(int x, int y, LPCTSTR text, int count);
  // The height of the text drawn (or measured with DT_CALCRECT, which only updates rect).
  int DrawText(const CString& text, LPRECT rect, UINT format);
  int DrawText(LPCTSTR text, int count, LPRECT rect, UINT format);
  CSize GetTextExtent(const CString& text) const;
  CSize GetTextExtent(LPCTSTR text, int count) const;
  BOOL GetTextMetrics(TEXTMETRIC* metrics) const;

  // Bitmap transfers. The pattern is the selected brush. A null source DC is allowed for
  // operations that do not use the source (PATCOPY, DSTINVERT, BLACKNESS...).
  BOOL BitBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, DWORD rop);
  BOOL StretchBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, int srcWidth,
                  int srcHeight, DWORD rop);
  // Pixels of the source equal to the transparent colour leave the destination as it was.
  BOOL TransparentBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, int srcWidth,
                      int srcHeight, UINT transparent);
  // From a device-independent bitmap of 1, 4, 8 (colour table), 24 or 32 bits per pixel. The
  // source rectangle is given with the origin at the DIB's lower-left corner for a bottom-up
  // DIB, as in GDI. The number of scan lines drawn, 0 for a header that cannot be drawn.
  int StretchDIBits(int x, int y, int width, int height, int xSrc, int ySrc, int srcWidth, int srcHeight,
                    const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop);

  // A DIB's rectangle copied unscaled with its upper-left corner at (x, y) (DCDevice.cpp). bits
  // holds only the scan lines startScan .. startScan + lines - 1 of the DIB (counted from the
  // bottom of a bottom-up DIB, from the top of a top-down one); ySrc counts as in StretchDIBits.
  // Parts of the rectangle outside the DIB or the lines held are left as they were. The number
  // of scan lines held, 0 for a header or bits that cannot be drawn.
  int SetDIBitsToDevice(int x, int y, DWORD width, DWORD height, int xSrc, int ySrc, UINT startScan, UINT lines,
                        const void* bits, const BITMAPINFO* info, UINT usage);
  // Inverts every colour of the rectangle (right and bottom edges outside), so that a second call
  // restores it.
  void InvertRect(LPCRECT rect);

  // Arcs (DCArcs.cpp), drawn with the pen as runs of short lines. Arc: the part of the ellipse
  // inscribed in the rectangle from the ray through the start point counter-clockwise to the
  // ray through the end point, the whole ellipse when both rays are equal; the current
  // position stays. AngleArc: a line from the current position to the start of the arc of the
  // circle, then the arc (counter-clockwise for a positive sweep, degrees); the current
  // position becomes the arc's end.
  BOOL Arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
  BOOL AngleArc(int x, int y, int radius, float startAngle, float sweepAngle);
  // Stretch mode, COLORONCOLOR at first; the mode before, 0 for no DC or a mode outside 1..4 (not
  // taken). HALFTONE makes a stretched pixel the mean of those it covers; others keep whole pixels.
  int SetStretchBltMode(int mode);
  int GetStretchBltMode() const;

 protected:
  // Window DCs: paint on the window's surface (see CPaintDC, CClientDC).
  void attachWindow(CWnd* window, bool paint);
  void detachWindow();

 private:
  std::shared_ptr<afxui::detail::DCState> d;
  std::shared_ptr<afxui::detail::DCState> m_own;  // this DC's own state while another's is attached
};

// The DC of OnPaint: paints the part of the window that needs painting.
class CPaintDC : public CDC {
 public:
  explicit CPaintDC(CWnd* window);
  ~CPaintDC() override;
  PAINTSTRUCT m_ps;

 private:
  CWnd* m_pWnd = nullptr;
};

// The DC of a window's client area outside OnPaint.
class CClientDC : public CDC {
 public:
  explicit CClientDC(CWnd* window);
  ~CClientDC() override;

 private:
  CWnd* m_pWnd = nullptr;
};

inline constexpr int BLACKONWHITE = 1;
inline constexpr int WHITEONBLACK = 2;
inline constexpr int COLORONCOLOR = 3;
inline constexpr int HALFTONE = 4;

inline constexpr int SIMPLEREGION = 2;
inline constexpr int NULLREGION = 1;

namespace afxui {
// Renders the window as it would appear now (its own painting, OnPaint included) into the
// bitmap, which is made the window's client size; FALSE without a window. For tests and
// snapshots.
BOOL renderWindow(CWnd* window, CBitmap& bitmap);
}  // namespace afxui
