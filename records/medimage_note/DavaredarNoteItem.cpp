// One image note: its points and pen, its outline at an origin and zoom (with the staircase
// ellipse of equal area), and its archive record.
#include "records/medimage_note/DavaredarNoteItem.h"

#include "records/medimage_note/MedImageNoteResources.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"
#include "afxui/DC.h"
#include "afxui/Gdi.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

const char* const kItemTag = "MINOTEITEMDATA";
const char* const kItemFormatError = "MINOTEITEMDATA file format error!";
constexpr INT32 kVersion = 20030816;
constexpr int kMaxPenWidth = 40;
// Device coordinates are kept well inside int, so that sums of two never overflow.
constexpr double kCoordinateLimit = 1 << 30;
// An ellipse taller than this many rows each side of its centre is cut to them: no device
// shows more, and a damaged note must not keep the drawing busy.
constexpr long long kMaxEllipseRows = 1 << 16;

// Truncation toward zero, as a conversion to int does, within the device range.
int truncated(double v) {
  if (std::isnan(v)) return 0;
  return static_cast<int>(std::clamp(v, -kCoordinateLimit, kCoordinateLimit));
}

int mapped(int origin, LONG p, float scale) {
  const float product = static_cast<float>(p) * scale;  // formed in single precision
  return truncated(static_cast<double>(origin) + truncated(product));
}

void moveTo(std::vector<NotePathStep>& path, int x, int y) { path.push_back({true, CPoint(x, y)}); }
void lineTo(std::vector<NotePathStep>& path, int x, int y) { path.push_back({false, CPoint(x, y)}); }

// The ellipse with the centre and area of the rectangle spanned by p0 and p1, as horizontal
// segments one row apart; 0 when the rectangle has no extent at all.
int ellipsePath(CPoint p0, CPoint p1, std::vector<NotePathStep>& path) {
  const double a = 2.0 * (static_cast<double>(p1.x) - p0.x) / 1.772453851;
  const double b = 2.0 * (static_cast<double>(p1.y) - p0.y) / 1.772453851;
  if (a == 0 && b == 0) return 0;
  if (a == 0 || b == 0) {
    // A flat ellipse is the straight line between the two points.
    moveTo(path, p0.x, p0.y);
    lineTo(path, p1.x, p1.y);
    return 1;
  }
  double theta = 0, longAxis = a, shortAxis = b;
  if (b > a) theta = 1.570796326794895, longAxis = b, shortAxis = a;
  const int cx = truncated(std::min(p0.x, p1.x) + std::fabs(static_cast<double>(p1.x) - p0.x) * 0.5);
  const int cy = truncated(std::min(p0.y, p1.y) + std::fabs(static_cast<double>(p1.y) - p0.y) * 0.5);
  const double w = 1.0 / ((shortAxis * 0.5) * (shortAxis * 0.5));
  const double q = 1.0 / ((longAxis * 0.5) * (longAxis * 0.5));
  const double s = std::sin(theta), c = std::cos(theta);
  const double cc = w * s * s + q * c * c;
  const double e = (q - w) * s * c;
  const double c2 = q * s * s + w * c * c;
  const double k = -e / cc;
  const double d = 1.0 / cc;
  const double u = (e * e - c2 * cc) / (cc * cc);
  const double rows = std::floor(std::sqrt(std::fabs(d / u)));
  long long n = std::isfinite(rows) ? static_cast<long long>(std::min(rows, static_cast<double>(kMaxEllipseRows))) : 1;
  if (n < 1) n = 1;
  // A negative radicand (a row count raised to 1) gives a half-width of 0.
  auto radius = [&](long long j) {
    const double v = d + u * static_cast<double>(j) * static_cast<double>(j);
    return v > 0 ? std::sqrt(v) : 0.0;
  };
  auto left = [&](long long j) { return truncated(static_cast<double>(j) * k - radius(j)); };
  auto right = [&](long long j) { return truncated(static_cast<double>(j) * k + radius(j)); };
  path.reserve(path.size() + static_cast<size_t>(8 * n));
  // Right side, top to bottom; the first segment closes the top row.
  int prev = left(n - 1);
  for (long long i = -n; i <= n - 1; ++i) {
    const int y = cy + static_cast<int>(i);
    const int v = i < 0 ? right(-i) : -left(i);
    moveTo(path, cx + prev, y);
    lineTo(path, cx + v, y);
    prev = v;
  }
  // Left side, bottom to top; the first segment closes the bottom row.
  for (long long i = n; i >= -n + 1; --i) {
    const int y = cy + static_cast<int>(i);
    const int v = i >= 0 ? -right(i) : left(-i);
    moveTo(path, cx + prev, y);
    lineTo(path, cx + v, y);
    prev = v;
  }
  return 1;
}

}  // namespace

CDavaredarNoteItem::CDavaredarNoteItem() : m_pPen(new CPen(PS_DASHDOT, 2, RGB(255, 0, 0))) {}

CDavaredarNoteItem::CDavaredarNoteItem(const CDavaredarNoteItem& other)
    : m_strNote(other.m_strNote), m_nNoteType(other.m_nNoteType) {
  for (INT_PTR i = 0; i < other.m_arPoints.GetSize(); ++i)
    if (auto* p = static_cast<const CPoint*>(other.m_arPoints[i])) m_arPoints.Add(new CPoint(*p));
  if (other.m_pPen) {
    const LOGPEN& pen = other.m_pPen->logPen();
    m_pPen = new CPen(static_cast<int>(pen.lopnStyle), pen.lopnWidth.x, pen.lopnColor);
  }
}

CDavaredarNoteItem::~CDavaredarNoteItem() {
  for (INT_PTR i = 0; i < m_arPoints.GetSize(); ++i) delete static_cast<CPoint*>(m_arPoints[i]);
  m_arPoints.RemoveAll();
  delete m_pPen;
}

void CDavaredarNoteItem::swap(CDavaredarNoteItem& other) {
  CPtrArray points;
  points.Copy(m_arPoints);
  m_arPoints.Copy(other.m_arPoints);
  other.m_arPoints.Copy(points);
  std::swap(m_strNote, other.m_strNote);
  std::swap(m_nNoteType, other.m_nNoteType);
  std::swap(m_pPen, other.m_pPen);
}

int CDavaredarNoteItem::add2Pts(CPoint p0, CPoint p1) {
  m_arPoints.Add(new CPoint(p0));
  m_arPoints.Add(new CPoint(p1));
  return 1;
}

int CDavaredarNoteItem::addPointsA(CPtrArray& points) {
  for (INT_PTR i = 0; i < points.GetSize(); ++i)
    if (auto* p = static_cast<CPoint*>(points[i])) m_arPoints.Add(new CPoint(*p));
  return 0;
}

int CDavaredarNoteItem::notePath(int x, int y, float scale, bool arrowHead, std::vector<NotePathStep>& path) const {
  path.clear();
  if (m_arPoints.GetSize() < 2 || m_nNoteType < kNoteLine || m_nNoteType > kNotePolygon) return 1;
  std::vector<CPoint> pts;
  for (INT_PTR i = 0; i < m_arPoints.GetSize(); ++i)
    if (auto* p = static_cast<const CPoint*>(m_arPoints[i])) pts.emplace_back(mapped(x, p->x, scale), mapped(y, p->y, scale));
  if (pts.size() < 2) return 1;
  const CPoint p0 = pts[0], p1 = pts[1];
  switch (m_nNoteType) {
    case kNoteLine:
      moveTo(path, p0.x, p0.y);
      lineTo(path, p1.x, p1.y);
      if (arrowHead) {
        // The head is 30 by 15 device units whatever the zoom, pointing along the line at P1.
        const double theta = std::atan2(static_cast<double>(p0.y) - p1.y, static_cast<double>(p0.x) - p1.x);
        const double cs = std::cos(theta), sn = std::sin(theta);
        moveTo(path, p1.x, p1.y);
        lineTo(path, p1.x + truncated(30 * cs - 15 * sn), p1.y + truncated(30 * sn + 15 * cs));
        moveTo(path, p1.x, p1.y);
        lineTo(path, p1.x + truncated(30 * cs + 15 * sn), p1.y - truncated(15 * cs - 30 * sn));
      }
      return 1;
    case kNoteRectangle:
      moveTo(path, p0.x, p0.y);
      lineTo(path, p1.x, p0.y);
      lineTo(path, p1.x, p1.y);
      lineTo(path, p0.x, p1.y);
      lineTo(path, p0.x, p0.y);
      return 1;
    case kNotePolygon:
      moveTo(path, pts[0].x, pts[0].y);
      for (size_t i = 1; i < pts.size(); ++i) lineTo(path, pts[i].x, pts[i].y);
      lineTo(path, pts[0].x, pts[0].y);
      return 1;
    default:
      return ellipsePath(p0, p1, path);
  }
}

int CDavaredarNoteItem::drawWith(CDC* dc, int x, int y, float scale, bool arrowHead) {
  std::vector<NotePathStep> path;
  const int result = notePath(x, y, scale, arrowHead, path);
  for (const NotePathStep& step : path) {
    if (step.move) dc->MoveTo(step.point.x, step.point.y);
    else dc->LineTo(step.point.x, step.point.y);
  }
  return result;
}

int CDavaredarNoteItem::drawNoteItem(CDC* dc, int x, int y, float scale) {
  if (!dc) return 0;
  // A note without a pen is drawn with a light dash-dot-dot pen for this drawing only.
  CPen fallback;
  if (!m_pPen) fallback.CreatePen(PS_DASHDOTDOT, 3, RGB(250, 250, 250));
  CPen* old = dc->SelectObject(m_pPen ? m_pPen : &fallback);
  const int result = drawWith(dc, x, y, scale, true);
  dc->SelectObject(old);
  return result;
}

int CDavaredarNoteItem::drawNoteItem(HDC hdc, int x, int y, float scale) {
  CDC* dc = CDC::FromHandle(hdc);
  if (!dc) return 0;
  // A pen made like the note's, released once the previous pen is back.
  CPen made;
  if (m_pPen) {
    const LOGPEN& pen = m_pPen->logPen();
    made.CreatePen(static_cast<int>(pen.lopnStyle), pen.lopnWidth.x, pen.lopnColor);
  } else {
    made.CreatePen(PS_DASHDOTDOT, 3, RGB(250, 250, 250));
  }
  CPen* old = dc->SelectObject(&made);
  const int result = drawWith(dc, x, y, scale, false);
  dc->SelectObject(old);
  made.DeleteObject();
  return result;
}

// ---- archive ----------------------------------------------------------------------------------

int CDavaredarNoteItem3File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString(kItemTag) << kVersion;
    const int result = serialize2003_8_16(ar);
    ar.Flush();
    return result;
  }
  return load(ar) == LoadResult::withPen ? 1 : 0;
}

CDavaredarNoteItem3File::LoadResult CDavaredarNoteItem3File::load(CArchive& ar) {
  CString tag;
  ar >> tag;
  if (tag.CompareNoCase(CString(kItemTag)) != 0) {
    AfxMessageBox(kItemFormatError, MB_OK);
    return LoadResult::failed;
  }
  INT32 version = 0;
  ar >> version;
  if (version != kVersion) return LoadResult::failed;
  // Read into a fresh note, taken over only when the whole record was read.
  CDavaredarNoteItem3File read;
  const LoadResult result = read.load2003_8_16(ar);
  if (result != LoadResult::failed) swap(read);
  return result;
}

int CDavaredarNoteItem3File::serialize2003_8_16(CArchive& ar) {
  if (!ar.IsStoring()) return load2003_8_16(ar) == LoadResult::withPen ? 1 : 0;
  ar << static_cast<INT32>(m_nNoteType) << m_strNote << static_cast<INT32>(m_arPoints.GetSize());
  for (INT_PTR i = 0; i < m_arPoints.GetSize(); ++i) {
    const auto* p = static_cast<const CPoint*>(m_arPoints[i]);
    if (!p) {
      ar << static_cast<INT32>(0);
      continue;
    }
    ar << static_cast<INT32>(1) << static_cast<INT32>(p->x) << static_cast<INT32>(p->y);
  }
  if (!m_pPen) {
    ar << static_cast<INT32>(0);
    return 0;
  }
  const LOGPEN& pen = m_pPen->logPen();
  ar << static_cast<INT32>(1) << static_cast<UINT32>(pen.lopnColor) << static_cast<INT32>(pen.lopnStyle)
     << static_cast<INT32>(pen.lopnWidth.x);
  return 1;
}

CDavaredarNoteItem3File::LoadResult CDavaredarNoteItem3File::load2003_8_16(CArchive& ar) {
  INT32 kind = 0, count = 0;
  CString text;
  ar >> kind >> text >> count;
  if (count < 0) {
    AfxMessageBox(kItemFormatError, MB_OK);
    return LoadResult::failed;
  }
  // Every point entry takes at least its presence flag: a count beyond the data ends the
  // archive, as reading its points would.
  ar.RequireHold(static_cast<ULONGLONG>(count), sizeof(INT32));
  m_nNoteType = kind;
  m_strNote = text;
  for (INT32 i = 0; i < count; ++i) {
    INT32 present = 0;
    ar >> present;
    if (present == 0) continue;
    if (present != 1) {
      AfxMessageBox(kItemFormatError, MB_OK);
      return LoadResult::failed;
    }
    INT32 px = 0, py = 0;
    ar >> px >> py;
    m_arPoints.Add(new CPoint(px, py));
  }
  INT32 hasPen = 0;
  ar >> hasPen;
  if (hasPen == 0) return LoadResult::withoutPen;
  UINT32 colour = 0;
  INT32 style = 0, width = 0;
  if (hasPen == 1) ar >> colour >> style >> width;
  // Only the five line styles and the widths the pen dialog offers make a note's pen.
  if (hasPen != 1 || style < PS_SOLID || style > PS_DASHDOTDOT || width < 1 || width > kMaxPenWidth) {
    AfxMessageBox(kItemFormatError, MB_OK);
    return LoadResult::failed;
  }
  delete m_pPen;
  m_pPen = new CPen(style, width, static_cast<COLORREF>(colour));
  return LoadResult::withPen;
}
