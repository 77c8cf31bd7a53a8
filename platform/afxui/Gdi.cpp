// The drawing objects: handles, logical records, stock objects, fonts through Qt and bitmaps
// on QImage.
#include "afxui/Gdi.h"

#include "afxui/DialogTemplate.h"
#include "afxui/detail/GdiImpl.h"
#include "afxui/detail/WindowImpl.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

using afxui::detail::BitmapData;

namespace {

HGDIOBJ newHandle() {
  static std::atomic<uintptr_t> next{0x20000};
  // The counter only grows, so a handle is neither null nor given out twice, even across threads;
  // the first is 0x20001. It is an identity, not an address, and must not be dereferenced.
  return reinterpret_cast<HGDIOBJ>(next.fetch_add(1) + 1);
}

int mulDiv(int a, int b, int c) {
  long long p = static_cast<long long>(a) * b;
  // Rounds to the nearest whole number, halves away from zero, by working on the magnitude.
  // mulDiv(96, 80, 720) is (7680 + 360) / 720 = 11, and with -80 it is -11. The product is held in
  // 64 bits so that it can't overflow.
  long long q = p >= 0 ? (p + c / 2) / c : -((-p + c / 2) / c);
  return static_cast<int>(q);
}

template <class T>
int copyRecord(const T& record, int count, LPVOID buffer) {
  // A null buffer asks for the size needed.
  if (!buffer) return static_cast<int>(sizeof(T));
  // A buffer that is too small gets nothing at all, not a part of the record.
  if (count < static_cast<int>(sizeof(T))) return 0;
  std::memcpy(buffer, &record, sizeof(T));
  return static_cast<int>(sizeof(T));
}

void setFaceName(LOGFONT& lf, LPCTSTR face) {
  // Clears all 32 units first, so that the name is terminated and no stray units follow it.
  std::fill(std::begin(lf.lfFaceName), std::end(lf.lfFaceName), u'\0');
  if (!face) return;
  // Copies at most 31 units, leaving the last one as terminator.
  for (int i = 0; i < LF_FACESIZE - 1 && face[i]; ++i) lf.lfFaceName[i] = face[i];
}

}  // namespace

// ---- CGdiObject -----------------------------------------------------------------------------

BOOL CGdiObject::attachNewHandle() {
  // Stock objects are shared, so every Create... that comes through here fails on them and leaves
  // their record alone.
  if (m_stock) return FALSE;
  m_hObject = newHandle();
  return TRUE;
}

BOOL CGdiObject::DeleteObject() {
  // The overrides call this first and reset their record only on TRUE, which keeps a stock
  // object's record intact.
  if (!m_hObject || m_stock) return FALSE;
  m_hObject = nullptr;
  return TRUE;
}

// ---- CPen -----------------------------------------------------------------------------------

BOOL CPen::CreatePen(int style, int width, COLORREF color) {
  LOGPEN lp;
  lp.lopnStyle = static_cast<UINT>(style);
  lp.lopnWidth = POINT{width, 0};
  lp.lopnColor = color;
  return CreatePenIndirect(&lp);
}

BOOL CPen::CreatePenIndirect(const LOGPEN* logPen) {
  // The argument is checked before a handle is attached, so a failed call changes neither handle
  // nor record.
  if (!logPen || !attachNewHandle()) return FALSE;
  m_pen = *logPen;
  return TRUE;
}

int CPen::GetLogPen(LOGPEN* logPen) const {
  if (!logPen || !m_hObject) return 0;
  *logPen = m_pen;
  return static_cast<int>(sizeof(LOGPEN));
}

BOOL CPen::DeleteObject() {
  if (!CGdiObject::DeleteObject()) return FALSE;
  // Back to the default pen, which logPen() returns while nothing is created.
  m_pen = LOGPEN{};
  return TRUE;
}

int CPen::GetObject(int count, LPVOID buffer) const { return m_hObject ? copyRecord(m_pen, count, buffer) : 0; }

// ---- CBrush ---------------------------------------------------------------------------------

BOOL CBrush::CreateSolidBrush(COLORREF color) {
  LOGBRUSH lb;
  lb.lbStyle = BS_SOLID;
  lb.lbColor = color;
  return CreateBrushIndirect(&lb);
}

BOOL CBrush::CreateHatchBrush(int hatch, COLORREF color) {
  // Refuses values outside the six hatch patterns, 0 to 5.
  if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return FALSE;
  LOGBRUSH lb;
  lb.lbStyle = BS_HATCHED;
  lb.lbColor = color;
  lb.lbHatch = static_cast<ULONG_PTR>(hatch);
  return CreateBrushIndirect(&lb);
}

BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* logBrush) {
  // Solid, null and hatched are the styles accepted. The order of the tests matters: attaching
  // comes last, since it already replaces the old handle.
  if (!logBrush || logBrush->lbStyle > BS_HATCHED || !attachNewHandle()) return FALSE;
  m_brush = *logBrush;
  return TRUE;
}

int CBrush::GetLogBrush(LOGBRUSH* logBrush) const {
  if (!logBrush || !m_hObject) return 0;
  *logBrush = m_brush;
  return static_cast<int>(sizeof(LOGBRUSH));
}

BOOL CBrush::DeleteObject() {
  if (!CGdiObject::DeleteObject()) return FALSE;
  m_brush = LOGBRUSH{};
  return TRUE;
}

int CBrush::GetObject(int count, LPVOID buffer) const { return m_hObject ? copyRecord(m_brush, count, buffer) : 0; }

// ---- CFont ----------------------------------------------------------------------------------

BOOL CFont::CreateFontIndirect(const LOGFONT* logFont) {
  if (!logFont || !attachNewHandle()) return FALSE;
  m_font = *logFont;
  // A name that fills all 32 units is ended at the last; a shorter one keeps the units after its
  // terminator as they were given, so that a settings file written from the font gets them back.
  TCHAR* const face = m_font.lfFaceName;
  // Looks for a terminator among all 32 units and writes one only if there is none, cutting the
  // name to 31.
  if (std::find(face, face + LF_FACESIZE, TCHAR(0)) == face + LF_FACESIZE) face[LF_FACESIZE - 1] = 0;
  return TRUE;
}

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                       BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                       BYTE quality, BYTE pitchAndFamily, LPCTSTR faceName) {
  LOGFONT lf;
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = escapement;
  lf.lfOrientation = orientation;
  lf.lfWeight = weight;
  lf.lfItalic = italic;
  lf.lfUnderline = underline;
  lf.lfStrikeOut = strikeOut;
  lf.lfCharSet = charSet;
  lf.lfOutPrecision = outPrecision;
  lf.lfClipPrecision = clipPrecision;
  lf.lfQuality = quality;
  lf.lfPitchAndFamily = pitchAndFamily;
  setFaceName(lf, faceName);
  return CreateFontIndirect(&lf);
}

BOOL CFont::CreatePointFont(int pointSize, LPCTSTR faceName, CDC*) {
  LOGFONT lf;
  // The size is in tenths of a point, 720 to the inch: 100 (10 points) gives 9600 / 720, rounded
  // to 13, and so a height of -13. The minus sign marks a character height rather than a cell
  // height, and abs makes the sign of the argument irrelevant.
  lf.lfHeight = -std::abs(mulDiv(96, pointSize, 720));
  setFaceName(lf, faceName);
  return CreateFontIndirect(&lf);
}

BOOL CFont::CreatePointFont(int pointSize, const char* faceName, CDC* dc) {
  CString face(faceName ? faceName : "");
  // Converts the narrow name and goes on to the wide overload; a null name becomes an empty one.
  return CreatePointFont(pointSize, face.GetString(), dc);
}

int CFont::GetLogFont(LOGFONT* logFont) const {
  if (!logFont || !m_hObject) return 0;
  *logFont = m_font;
  return static_cast<int>(sizeof(LOGFONT));
}

BOOL CFont::DeleteObject() {
  if (!CGdiObject::DeleteObject()) return FALSE;
  m_font = LOGFONT{};
  return TRUE;
}

int CFont::GetObject(int count, LPVOID buffer) const { return m_hObject ? copyRecord(m_font, count, buffer) : 0; }

// ---- CBitmap --------------------------------------------------------------------------------

CBitmap::CBitmap() = default;
CBitmap::~CBitmap() = default;

BOOL CBitmap::CreateCompatibleBitmap(CDC*, int width, int height) {
  return CreateBitmap(width, height, 1, 32, nullptr);
}

BOOL CBitmap::CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  // Testing m_stock here is what allows the result of attachNewHandle to be ignored at the end.
  if (m_stock || width <= 0 || height <= 0 || planes != 1) return FALSE;
  if (bitsPerPixel != 1 && bitsPerPixel != 8 && bitsPerPixel != 16 && bitsPerPixel != 24 && bitsPerPixel != 32)
    return FALSE;
  // A bitmap beyond 2^28 pixels is a wrong size, not a picture.
  if (static_cast<long long>(width) * height > (1LL << 28)) return FALSE;
  // The new pixels are built apart from m_data, so that any failure up to here leaves the old
  // bitmap in place.
  auto data = std::make_shared<BitmapData>();
  data->image = QImage(width, height, QImage::Format_RGB32);
  if (data->image.isNull()) return FALSE;
  data->image.fill(qRgb(0, 0, 0));
  if (bits) {
    const auto* src = static_cast<const BYTE*>(bits);
    // Bits per row rounded up to whole 16-bit words, in bytes. Three pixels of 24 bits are 72
    // bits, so (72 + 15) / 16 = 5 words or 10 bytes, the last one padding.
    const size_t stride = ((static_cast<size_t>(width) * bitsPerPixel + 15) / 16) * 2;
    for (int y = 0; y < height; ++y) {
      const BYTE* row = src + stride * static_cast<size_t>(y);
      auto* out = reinterpret_cast<QRgb*>(data->image.scanLine(y));
      for (int x = 0; x < width; ++x) {
        switch (bitsPerPixel) {
          // The leftmost pixel is the highest bit of the byte; a set bit is white.
          case 1: out[x] = (row[x / 8] >> (7 - x % 8)) & 1 ? qRgb(255, 255, 255) : qRgb(0, 0, 0); break;
          case 8: out[x] = qRgb(row[x], row[x], row[x]); break;
          case 16: {
            // Low byte first, then five bits each of red, green and blue from the top down, with
            // the highest bit ignored. Each channel is stretched from 0..31 to 0..255, so 16
            // becomes 131.
            const unsigned v = row[2 * x] | (row[2 * x + 1] << 8);
            out[x] = qRgb(((v >> 10) & 31) * 255 / 31, ((v >> 5) & 31) * 255 / 31, (v & 31) * 255 / 31);
            break;
          }
          case 24: out[x] = qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]); break;
          // 32 bits: the fourth byte of the pixel is ignored.
          default: out[x] = qRgb(row[4 * x + 2], row[4 * x + 1], row[4 * x]); break;
        }
      }
    }
  }
  // Swaps in a new data object instead of writing into the old one, so another holder of the
  // shared pointer keeps the former pixels.
  m_data = std::move(data);
  attachNewHandle();
  return TRUE;
}

BOOL CBitmap::CreateBitmapIndirect(const BITMAP* bitmap) {
  if (!bitmap) return FALSE;
  // bmWidthBytes is not read: the rows have to be padded to two bytes, as CreateBitmap computes
  // it.
  return CreateBitmap(bitmap->bmWidth, bitmap->bmHeight, bitmap->bmPlanes, bitmap->bmBitsPixel, bitmap->bmBits);
}

int CBitmap::GetBitmap(BITMAP* bitmap) const { return GetObject(static_cast<int>(sizeof(BITMAP)), bitmap); }

CSize CBitmap::GetBitmapDimension() const {
  if (!m_data) return CSize(0, 0);
  return CSize(m_data->image.width(), m_data->image.height());
}

DWORD CBitmap::GetBitmapBits(DWORD count, LPVOID bits) const {
  if (!m_data || !bits) return 0;
  const QImage& img = m_data->image;
  const size_t rowBytes = static_cast<size_t>(img.width()) * 4;
  // Never more than the bitmap holds; a smaller count may end in the middle of a row or even of a
  // pixel.
  size_t total = std::min<size_t>(count, rowBytes * static_cast<size_t>(img.height()));
  auto* out = static_cast<BYTE*>(bits);
  for (size_t done = 0; done < total;) {
    const int y = static_cast<int>(done / rowBytes);
    // A whole row, or what is left. For a 2 x 2 bitmap (8 bytes a row) and a count of 10, the
    // first pass copies 8 bytes and the second the blue and green of the first pixel in row 1.
    const size_t n = std::min(rowBytes, total - done);
    const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    for (size_t i = 0; i < n; ++i) {
      const QRgb p = row[i / 4];
      const BYTE channel[4] = {static_cast<BYTE>(qBlue(p)), static_cast<BYTE>(qGreen(p)), static_cast<BYTE>(qRed(p)), 0};
      out[done + i] = channel[i % 4];
    }
    done += n;
  }
  return static_cast<DWORD>(total);
}

DWORD CBitmap::SetBitmapBits(DWORD count, const void* bits) {
  if (!m_data || !bits) return 0;
  QImage& img = m_data->image;
  // Only whole pixels are written: a count of 10 sets two and returns 8. Pixels beyond them keep
  // their colour.
  const size_t pixels = std::min<size_t>(count / 4, static_cast<size_t>(img.width()) * static_cast<size_t>(img.height()));
  const auto* in = static_cast<const BYTE*>(bits);
  for (size_t i = 0; i < pixels; ++i) {
    // Pixels run on from row to row without padding; in a bitmap 3 wide, pixel 4 is at x = 1, y =
    // 1.
    const int y = static_cast<int>(i / static_cast<size_t>(img.width()));
    const int x = static_cast<int>(i % static_cast<size_t>(img.width()));
    reinterpret_cast<QRgb*>(img.scanLine(y))[x] = qRgb(in[4 * i + 2], in[4 * i + 1], in[4 * i]);
  }
  return static_cast<DWORD>(pixels * 4);
}

BOOL CBitmap::DeleteObject() {
  if (!CGdiObject::DeleteObject()) return FALSE;
  m_data.reset();
  return TRUE;
}

int CBitmap::GetObject(int count, LPVOID buffer) const {
  if (!m_hObject || !m_data) return 0;
  BITMAP bm;
  bm.bmType = 0;
  bm.bmWidth = m_data->image.width();
  bm.bmHeight = m_data->image.height();
  // Describes the 32-bit pixels held, whatever depth the bitmap was created from, and so matches
  // the rows that GetBitmapBits gives. bmBits stays null.
  bm.bmWidthBytes = bm.bmWidth * 4;
  bm.bmPlanes = 1;
  bm.bmBitsPixel = 32;
  return copyRecord(bm, count, buffer);
}

COLORREF CBitmap::pixel(int x, int y) const {
  // Coordinates are checked first, as QImage::pixel must not be asked for a point outside the
  // image.
  if (!m_data || x < 0 || y < 0 || x >= m_data->image.width() || y >= m_data->image.height()) return CLR_INVALID;
  return afxui::detail::colorrefOf(m_data->image.pixel(x, y));
}

// ---- Stock objects --------------------------------------------------------------------------

struct StockObjects {
  CPen pens[3];      // WHITE_PEN, BLACK_PEN, NULL_PEN
  CBrush brushes[6]; // WHITE_BRUSH .. NULL_BRUSH
  CFont fonts[8];    // OEM_FIXED_FONT .. DEFAULT_GUI_FONT
  StockObjects() {
    pens[0].CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    pens[1].CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    pens[2].CreatePen(PS_NULL, 1, RGB(0, 0, 0));
    const int greys[5] = {255, 192, 128, 64, 0};
    // The greys follow the order of the brush constants, from WHITE_BRUSH (0) to BLACK_BRUSH (4).
    for (int i = 0; i < 5; ++i) brushes[i].CreateSolidBrush(RGB(greys[i], greys[i], greys[i]));
    LOGBRUSH hollow;
    hollow.lbStyle = BS_NULL;
    brushes[5].CreateBrushIndirect(&hollow);
    // Eight fonts for the constants 10 to 17. Number 15 has no font constant; its slot is filled
    // too, but stockFont doesn't give it out.
    for (int i = 0; i < 8; ++i) {
      const int index = OEM_FIXED_FONT + i;
      const bool fixed = index == OEM_FIXED_FONT || index == ANSI_FIXED_FONT || index == SYSTEM_FIXED_FONT;
      // 100 and 80 tenths of a point become heights of -13 and -11 pixels.
      fonts[i].CreatePointFont(index == SYSTEM_FONT ? 100 : 80, fixed ? u"Courier New" : u"MS Shell Dlg");
      if (index == SYSTEM_FONT) fonts[i].m_font.lfWeight = FW_BOLD;
    }
    // Marked only after everything is created, because attachNewHandle refuses an object already
    // marked as stock.
    for (auto& p : pens) p.m_stock = true;
    for (auto& b : brushes) b.m_stock = true;
    for (auto& f : fonts) f.m_stock = true;
  }
};

namespace {
StockObjects& stock() {
  // Built on first use and then shared, so a stock object keeps the same address and handle for
  // the whole run.
  static StockObjects s;
  return s;
}
}  // namespace

namespace afxui::detail {

CPen* stockPen(int index) {
  // Pens are numbered from WHITE_PEN (6), hence the shift: NULL_PEN (8) is pens[2].
  return index >= WHITE_PEN && index <= NULL_PEN ? &stock().pens[index - WHITE_PEN] : nullptr;
}

CBrush* stockBrush(int index) {
  // No shift is needed, since WHITE_BRUSH is 0.
  return index >= WHITE_BRUSH && index <= NULL_BRUSH ? &stock().brushes[index] : nullptr;
}

CFont* stockFont(int index) {
  if (index < OEM_FIXED_FONT || index > DEFAULT_GUI_FONT || index == 15) return nullptr;
  return &stock().fonts[index - OEM_FIXED_FONT];
}

QFont qfontOf(const LOGFONT& lf) {
  const CString face(lf.lfFaceName);
  QFont font;
  // Qt tries the families in order, so DejaVu Sans steps in when the mapped family is missing.
  font.setFamilies({toQ(afxui::fontFamilyOf(face)), QStringLiteral("DejaVu Sans")});
  font.setStyleStrategy(QFont::PreferMatch);
  int pixels = 13;  // the 10-point default at 96 dots per inch
  if (lf.lfHeight < 0) {
    pixels = static_cast<int>(-static_cast<long long>(lf.lfHeight));
  } else if (lf.lfHeight > 0) {
    // A positive height is the cell height (ascent + descent): scale the em size to it.
    QFont probe = font;
    probe.setPixelSize(100);
    const double cell = QFontMetricsF(probe).height();
    // Font metrics grow about in step with the em size, so one measurement at 100 pixels is
    // enough. If that cell is 115 high, a wanted cell of 23 gives 23 * 100 / 115 = 20 pixels.
    pixels = cell > 0 ? static_cast<int>(std::lround(lf.lfHeight * 100.0 / cell)) : lf.lfHeight;
  }
  // Qt needs a pixel size above zero; the upper bound keeps an absurd height from asking for huge
  // glyphs.
  font.setPixelSize(std::clamp(pixels, 1, 4096));
  // A weight of 0 (FW_DONTCARE) or less counts as normal, 400; others are held within 100 to 900.
  font.setWeight(static_cast<QFont::Weight>(std::clamp<int>(lf.lfWeight > 0 ? lf.lfWeight : FW_NORMAL, 100, 900)));
  font.setItalic(lf.lfItalic != 0);
  font.setUnderline(lf.lfUnderline != 0);
  font.setStrikeOut(lf.lfStrikeOut != 0);
  // This call replaces the strategy set earlier, so PreferMatch has to be named again.
  if (lf.lfQuality == NONANTIALIASED_QUALITY) font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferMatch | QFont::NoAntialias));
  return font;
}

LOGFONT logFontOf(const QFont& f) {
  LOGFONT lf;
  // pixelSize() is -1 for a font set in points; its size is then converted at 96 dots per inch, so
  // 10 points become 13 pixels.
  const int pixels = f.pixelSize() > 0 ? f.pixelSize() : static_cast<int>(std::lround(f.pointSizeF() * 96.0 / 72.0));
  lf.lfHeight = -pixels;
  lf.lfWeight = f.weight();
  lf.lfItalic = f.italic() ? 1 : 0;
  lf.lfUnderline = f.underline() ? 1 : 0;
  lf.lfStrikeOut = f.strikeOut() ? 1 : 0;
  // At most 31 units, so that the last element of the zeroed face name remains the terminator.
  const QString family = f.family().left(LF_FACESIZE - 1);
  for (int i = 0; i < family.size(); ++i) lf.lfFaceName[i] = family[i].unicode();
  return lf;
}

}  // namespace afxui::detail

namespace afxui {

bool fontFamilyInstalled(const CString& family) {
  // The font database can't be queried before the application object exists.
  if (!QGuiApplication::instance()) return false;
  const QString wanted = detail::toQ(family);
  for (const QString& f : QFontDatabase::families())
    if (f.compare(wanted, Qt::CaseInsensitive) == 0) return true;
  return false;
}

CString fontFamilyOf(const CString& faceName) {
  CString mapped = mapFontFamily(faceName);
  // A face without a mapping is drawn in Liberation Sans, so the result is never empty.
  return mapped.IsEmpty() ? CString("Liberation Sans") : mapped;
}

}  // namespace afxui
