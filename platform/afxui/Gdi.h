// GDI drawing objects: CGdiObject, CPen, CBrush, CFont and CBitmap with their logical records
// (LOGPEN, LOGBRUSH, LOGFONT, BITMAP) and the DIB headers that StretchDIBits reads.
#pragma once

#include "afx/Geometry.h"
#include "afx/String.h"
#include "afx/Types.h"

#include <memory>

struct HGDIOBJ__;
typedef HGDIOBJ__* HGDIOBJ;
typedef HGDIOBJ HPEN;
typedef HGDIOBJ HBRUSH;
typedef HGDIOBJ HFONT;
typedef HGDIOBJ HBITMAP;

class CDC;
typedef RECT* LPRECT;
typedef const RECT* LPCRECT;
typedef POINT* LPPOINT;

// Pen styles.
inline constexpr int PS_SOLID = 0;
inline constexpr int PS_DASH = 1;
inline constexpr int PS_DOT = 2;
inline constexpr int PS_DASHDOT = 3;
inline constexpr int PS_DASHDOTDOT = 4;
inline constexpr int PS_NULL = 5;
inline constexpr int PS_INSIDEFRAME = 6;
inline constexpr int PS_STYLE_MASK = 0x0000000F;

// Brush styles and hatches.
inline constexpr UINT BS_SOLID = 0;
inline constexpr UINT BS_NULL = 1;
inline constexpr UINT BS_HOLLOW = BS_NULL;
inline constexpr UINT BS_HATCHED = 2;
inline constexpr int HS_HORIZONTAL = 0;
inline constexpr int HS_VERTICAL = 1;
inline constexpr int HS_FDIAGONAL = 2;
inline constexpr int HS_BDIAGONAL = 3;
inline constexpr int HS_CROSS = 4;
inline constexpr int HS_DIAGCROSS = 5;

// Font weights, qualities and character sets.
inline constexpr int FW_DONTCARE = 0;
inline constexpr int FW_THIN = 100;
inline constexpr int FW_LIGHT = 300;
inline constexpr int FW_NORMAL = 400;
inline constexpr int FW_MEDIUM = 500;
inline constexpr int FW_SEMIBOLD = 600;
inline constexpr int FW_BOLD = 700;
inline constexpr int FW_HEAVY = 900;
inline constexpr BYTE DEFAULT_QUALITY = 0;
inline constexpr BYTE DRAFT_QUALITY = 1;
inline constexpr BYTE PROOF_QUALITY = 2;
inline constexpr BYTE NONANTIALIASED_QUALITY = 3;
inline constexpr BYTE ANTIALIASED_QUALITY = 4;
inline constexpr BYTE CLEARTYPE_QUALITY = 5;
inline constexpr BYTE ANSI_CHARSET = 0;
inline constexpr BYTE DEFAULT_CHARSET = 1;
inline constexpr BYTE GB2312_CHARSET = 134;
inline constexpr BYTE OUT_DEFAULT_PRECIS = 0;
inline constexpr BYTE CLIP_DEFAULT_PRECIS = 0;
inline constexpr BYTE DEFAULT_PITCH = 0;
inline constexpr BYTE FIXED_PITCH = 1;
inline constexpr BYTE VARIABLE_PITCH = 2;
inline constexpr BYTE FF_DONTCARE = 0x00;
inline constexpr BYTE FF_ROMAN = 0x10;
inline constexpr BYTE FF_SWISS = 0x20;
inline constexpr BYTE FF_MODERN = 0x30;
inline constexpr int LF_FACESIZE = 32;

// Stock objects (SelectStockObject, GetStockObject).
inline constexpr int WHITE_BRUSH = 0;
inline constexpr int LTGRAY_BRUSH = 1;
inline constexpr int GRAY_BRUSH = 2;
inline constexpr int DKGRAY_BRUSH = 3;
inline constexpr int BLACK_BRUSH = 4;
inline constexpr int NULL_BRUSH = 5;
inline constexpr int HOLLOW_BRUSH = NULL_BRUSH;
inline constexpr int WHITE_PEN = 6;
inline constexpr int BLACK_PEN = 7;
inline constexpr int NULL_PEN = 8;
inline constexpr int OEM_FIXED_FONT = 10;
inline constexpr int ANSI_FIXED_FONT = 11;
inline constexpr int ANSI_VAR_FONT = 12;
inline constexpr int SYSTEM_FONT = 13;
inline constexpr int DEVICE_DEFAULT_FONT = 14;
inline constexpr int SYSTEM_FIXED_FONT = 16;
inline constexpr int DEFAULT_GUI_FONT = 17;

struct LOGPEN {
  UINT lopnStyle = PS_SOLID;
  POINT lopnWidth{1, 0};
  COLORREF lopnColor = 0;
};

struct LOGBRUSH {
  UINT lbStyle = BS_SOLID;
  COLORREF lbColor = 0;
  ULONG_PTR lbHatch = 0;
};

struct LOGFONT {
  LONG lfHeight = 0;       // < 0: character height in pixels; > 0: cell height; 0: default
  LONG lfWidth = 0;
  LONG lfEscapement = 0;   // text angle in tenths of a degree, counter-clockwise
  LONG lfOrientation = 0;
  LONG lfWeight = FW_NORMAL;
  BYTE lfItalic = 0;
  BYTE lfUnderline = 0;
  BYTE lfStrikeOut = 0;
  BYTE lfCharSet = DEFAULT_CHARSET;
  BYTE lfOutPrecision = OUT_DEFAULT_PRECIS;
  BYTE lfClipPrecision = CLIP_DEFAULT_PRECIS;
  BYTE lfQuality = DEFAULT_QUALITY;
  BYTE lfPitchAndFamily = DEFAULT_PITCH;
  TCHAR lfFaceName[LF_FACESIZE] = {};
};
typedef LOGFONT LOGFONTW;

struct BITMAP {
  LONG bmType = 0;
  LONG bmWidth = 0;
  LONG bmHeight = 0;
  LONG bmWidthBytes = 0;
  WORD bmPlanes = 0;
  WORD bmBitsPixel = 0;
  LPVOID bmBits = nullptr;
};

// Device-independent bitmaps: the header, followed in memory by the colour table (biClrUsed
// entries, or 2^biBitCount when 0, for 1, 4 and 8 bits per pixel). Rows are padded to four
// bytes; a positive height stores the bottom row first.
inline constexpr DWORD BI_RGB = 0;
inline constexpr UINT DIB_RGB_COLORS = 0;
struct BITMAPINFOHEADER {
  DWORD biSize = 40;
  LONG biWidth = 0;
  LONG biHeight = 0;
  WORD biPlanes = 1;
  WORD biBitCount = 0;
  DWORD biCompression = BI_RGB;
  DWORD biSizeImage = 0;
  LONG biXPelsPerMeter = 0;
  LONG biYPelsPerMeter = 0;
  DWORD biClrUsed = 0;
  DWORD biClrImportant = 0;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);
struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
};

namespace afxui::detail {
struct BitmapData;
struct BitmapAccess;
}

// The base of the drawing objects. m_hObject is a unique non-null handle while the object holds
// a created GDI object. Create... on an object that holds one replaces it (what MFC's release
// build does, without leaking the old one); a failed Create... leaves the object as it was.
class CGdiObject {
 public:
  CGdiObject() = default;
  virtual ~CGdiObject() = default;
  CGdiObject(const CGdiObject&) = delete;
  CGdiObject& operator=(const CGdiObject&) = delete;

  HGDIOBJ m_hObject = nullptr;
  HGDIOBJ GetSafeHandle() const { return m_hObject; }
  operator HGDIOBJ() const { return m_hObject; }
  // FALSE when nothing was created. A stock object is never deleted.
  virtual BOOL DeleteObject();
  // Fills a LOGPEN/LOGBRUSH/LOGFONT/BITMAP of the object's kind; the bytes written, 0 when none.
  virtual int GetObject(int count, LPVOID buffer) const = 0;
  bool isStockObject() const { return m_stock; }

 protected:
  // Gives the object a new handle (FALSE for a stock object).
  BOOL attachNewHandle();
  bool m_stock = false;

 private:
  friend class CDC;
  friend struct StockObjects;
};

class CPen : public CGdiObject {
 public:
  CPen() = default;
  CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
  BOOL CreatePen(int style, int width, COLORREF color);
  BOOL CreatePenIndirect(const LOGPEN* logPen);
  // sizeof(LOGPEN) when the pen exists, else 0.
  int GetLogPen(LOGPEN* logPen) const;
  BOOL DeleteObject() override;
  int GetObject(int count, LPVOID buffer) const override;
  bool isCreated() const { return m_hObject != nullptr; }
  // The logical pen (the default one when nothing is created).
  const LOGPEN& logPen() const { return m_pen; }

 private:
  friend struct StockObjects;
  LOGPEN m_pen;
};

class CBrush : public CGdiObject {
 public:
  CBrush() = default;
  explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
  CBrush(int hatch, COLORREF color) { CreateHatchBrush(hatch, color); }
  BOOL CreateSolidBrush(COLORREF color);
  // Hatch lines in the colour on the DC's background (transparent in TRANSPARENT mode).
  BOOL CreateHatchBrush(int hatch, COLORREF color);
  BOOL CreateBrushIndirect(const LOGBRUSH* logBrush);
  int GetLogBrush(LOGBRUSH* logBrush) const;
  BOOL DeleteObject() override;
  int GetObject(int count, LPVOID buffer) const override;
  const LOGBRUSH& logBrush() const { return m_brush; }

 private:
  friend struct StockObjects;
  LOGBRUSH m_brush;
};

// A font by its logical record. Windows face names map to metric-compatible Linux fonts
// ("Arial" to Liberation Sans, "Times New Roman" to Liberation Serif, "Courier New" to
// Liberation Mono, "MS Shell Dlg"/"MS Sans Serif" to Liberation Sans), DejaVu Sans last.
class CFont : public CGdiObject {
 public:
  CFont() = default;
  BOOL CreateFontIndirect(const LOGFONT* logFont);
  BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                  BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                  BYTE quality, BYTE pitchAndFamily, LPCTSTR faceName);
  // Size in tenths of a point at 96 dots per inch (the DC is not needed for that).
  BOOL CreatePointFont(int pointSize, LPCTSTR faceName, CDC* dc = nullptr);
  BOOL CreatePointFont(int pointSize, const char* faceName, CDC* dc = nullptr);
  int GetLogFont(LOGFONT* logFont) const;
  BOOL DeleteObject() override;
  int GetObject(int count, LPVOID buffer) const override;
  const LOGFONT& logFont() const { return m_font; }

 private:
  friend struct StockObjects;
  LOGFONT m_font;
};

// A bitmap of 32-bit pixels (a QImage inside). A memory DC paints on the bitmap selected into
// it; the pixels stay with the bitmap.
class CBitmap : public CGdiObject {
 public:
  CBitmap();
  ~CBitmap() override;
  // A width x height bitmap, black. The DC is not needed (every DC here is 32-bit colour).
  BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
  // From packed rows (each padded to two bytes, top row first) of 1, 8 (grey levels), 16 (5-5-5),
  // 24 (blue, green, red) or 32 bits per pixel; bits may be null (black).
  BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
  BOOL CreateBitmapIndirect(const BITMAP* bitmap);
  int GetBitmap(BITMAP* bitmap) const;
  CSize GetBitmapDimension() const;
  // Pixels as 32-bit blue, green, red, 0 rows (top first); the bytes copied.
  DWORD GetBitmapBits(DWORD count, LPVOID bits) const;
  DWORD SetBitmapBits(DWORD count, const void* bits);
  BOOL DeleteObject() override;
  int GetObject(int count, LPVOID buffer) const override;
  // The colour at (x, y), CLR_INVALID outside the bitmap or without one.
  COLORREF pixel(int x, int y) const;

 private:
  friend class CDC;
  friend struct StockObjects;
  friend struct afxui::detail::BitmapAccess;
  std::shared_ptr<afxui::detail::BitmapData> m_data;
};

inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

namespace afxui {
// True when fontconfig finds the family itself (not a substitute); tests of text metrics skip
// with a clear message when a mapped font is not installed.
bool fontFamilyInstalled(const CString& family);
// The family a LOGFONT face name is drawn with.
CString fontFamilyOf(const CString& faceName);
}  // namespace afxui
