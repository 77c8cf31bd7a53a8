// The device-context canvas, and the Qt painter canvas over a PDF writer or a printer.
#include "records/medimage_report/ReportCanvas.h"

#include "afxui/DC.h"
#include "afxui/DialogTemplate.h"
#include "display/bio_view/BioAnaDataView2Dface.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <algorithm>
#include <string>
#include <vector>

namespace medreport {

DCCanvas::DCCanvas(CDC* dc, bool printer) : m_dc(dc), m_printer(printer) {}

DCCanvas::~DCCanvas() {
  if (m_oldFont) m_dc->SelectObject(m_oldFont);
}

int DCCanvas::dpiX() const { return m_dc->GetDeviceCaps(LOGPIXELSX); }
int DCCanvas::dpiY() const { return m_dc->GetDeviceCaps(LOGPIXELSY); }

void DCCanvas::fillRect(const CRect& rect, COLORREF color) {
  const COLORREF bk = m_dc->GetBkColor();
  m_dc->FillSolidRect(&rect, color);
  m_dc->SetBkColor(bk);
}

void DCCanvas::line(int x0, int y0, int x1, int y1, int width, COLORREF color) {
  CPen pen(PS_SOLID, std::max(1, width), color);
  CPen* old = m_dc->SelectObject(&pen);
  m_dc->MoveTo(x0, y0);
  m_dc->LineTo(x1, y1);
  m_dc->SelectObject(old);
}

void DCCanvas::selectFont(const LOGFONT& font) {
  // The DC keeps a copy of the selected font's values, so the font may be remade while selected.
  m_font.DeleteObject();
  m_font.CreateFontIndirect(&font);
  CFont* old = m_dc->SelectObject(&m_font);
  if (!m_oldFont) m_oldFont = old;
}

CSize DCCanvas::textExtent(const CString& text) {
  if (text.IsEmpty()) return CSize(0, m_dc->GetTextExtent(CString(" ")).cy);
  return m_dc->GetTextExtent(text);
}

void DCCanvas::text(int x, int y, const CString& text, COLORREF color, COLORREF background) {
  m_dc->SetTextColor(color);
  m_dc->SetBkColor(background);
  m_dc->SetBkMode(OPAQUE);
  m_dc->SetTextAlign(TA_LEFT | TA_TOP);
  m_dc->TextOut(x, y, text);
}

void DCCanvas::image(CBioAnaDataView2Dfaceqv* view, int x, int y, int w, int h) {
  if (view) view->draw2XYWH(m_dc, x, y, w, h);
}

void DCCanvas::invertRect(const CRect& rect) { m_dc->InvertRect(&rect); }

void DCCanvas::frameRect(const CRect& rect, int width, COLORREF color) {
  CPen pen(PS_SOLID, width, color);
  CPen* old = m_dc->SelectObject(&pen);
  CGdiObject* oldBrush = m_dc->SelectStockObject(NULL_BRUSH);
  m_dc->Rectangle(&rect);
  m_dc->SelectObject(oldBrush);
  m_dc->SelectObject(old);
}

namespace {

QColor qcolor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

QString qtext(const CString& s) {
  const std::u16string u = s.toUtf16();
  return QString::fromUtf16(u.data(), static_cast<qsizetype>(u.size()));
}

// The report's fonts as the device context makes them: the Windows face mapped to its
// metric-compatible family, Noto CJK for Chinese text, DejaVu last; heights in device pixels.
QFont qfont(const LOGFONT& lf) {
  QFont font;
  font.setFamilies({qtext(afxui::fontFamilyOf(CString(lf.lfFaceName))), QStringLiteral("Noto Sans CJK SC"),
                    QStringLiteral("DejaVu Sans")});
  font.setStyleStrategy(QFont::PreferMatch);
  int pixels = 13;
  if (lf.lfHeight < 0) {
    pixels = static_cast<int>(-static_cast<long long>(lf.lfHeight));
  } else if (lf.lfHeight > 0) {
    QFont probe = font;
    probe.setPixelSize(100);
    const double cell = QFontMetricsF(probe).height();
    pixels = cell > 0 ? static_cast<int>(std::lround(lf.lfHeight * 100.0 / cell)) : static_cast<int>(lf.lfHeight);
  }
  font.setPixelSize(std::clamp(pixels, 1, 4096));
  font.setWeight(static_cast<QFont::Weight>(std::clamp<int>(lf.lfWeight > 0 ? lf.lfWeight : FW_NORMAL, 100, 900)));
  font.setItalic(lf.lfItalic != 0);
  font.setUnderline(lf.lfUnderline != 0);
  font.setStrikeOut(lf.lfStrikeOut != 0);
  return font;
}

// Drawing on an open painter of a PDF writer or a printer.
class PainterCanvas : public ReportCanvas {
 public:
  PainterCanvas(QPainter& painter, int dpi, bool printer) : m_p(painter), m_dpi(dpi), m_printer(printer) {}
  int dpiX() const override { return m_dpi; }
  int dpiY() const override { return m_dpi; }
  bool isPrinter() const override { return m_printer; }
  void fillRect(const CRect& r, COLORREF c) override {
    m_p.fillRect(QRect(r.left, r.top, r.Width(), r.Height()), qcolor(c));
  }
  void line(int x0, int y0, int x1, int y1, int width, COLORREF c) override {
    // As the device context's wide pens: `width` pixels across, centred half a pixel below.
    const double w = std::max(1, width);
    if (y0 == y1) {
      m_p.fillRect(QRectF(std::min(x0, x1), y0 - w / 2 + (width % 2 ? 0.5 : 0.0), std::abs(x1 - x0), w), qcolor(c));
    } else {
      QPen pen(qcolor(c));
      pen.setWidthF(w);
      m_p.setPen(pen);
      m_p.drawLine(QPointF(x0, y0), QPointF(x1, y1));
    }
  }
  void selectFont(const LOGFONT& lf) override {
    m_font = qfont(lf);
    m_p.setFont(m_font);
    // Text is measured in the font of the same size on the 96-dpi screen and scaled, so that the
    // page breaks and positions come out as in the preview (the printer's own rounding of each
    // size would shift them by a pixel here and there, and more over many lines).
    m_screenFont = m_font;
    m_screenFont.setPixelSize(std::max(1, static_cast<int>(std::lround(m_font.pixelSize() * 96.0 / m_dpi))));
  }
  CSize textExtent(const CString& s) override {
    const QFontMetrics fm(m_screenFont);
    return CSize(toDevice(fm.horizontalAdvance(qtext(s))), toDevice(fm.ascent() + fm.descent()));
  }
  void text(int x, int y, const CString& s, COLORREF c, COLORREF background) override {
    const QFontMetrics fm(m_screenFont);
    const QString t = qtext(s);
    m_p.fillRect(QRect(x, y, toDevice(fm.horizontalAdvance(t)), toDevice(fm.ascent() + fm.descent())), qcolor(background));
    m_p.setPen(qcolor(c));
    m_p.drawText(QPointF(x, y + fm.ascent() * (m_dpi / 96.0)), t);
  }
  void image(CBioAnaDataView2Dfaceqv* view, int x, int y, int w, int h) override {
    // The view draws into device contexts only: it draws into a bitmap, which goes onto the
    // page scaled to the cell. A picture smaller than the cell is drawn at its own size (the
    // page scales it; a printer's resolution adds nothing to it), a larger one at the cell's.
    if (!view || w <= 0 || h <= 0) return;
    int bw = w, bh = h;
    const int W = view->getWidth(), H = view->getHeight();
    if (W > 0 && H > 0 && W <= w && H <= h) {
      bw = W;
      bh = H;
    }
    if (bw > 16384 || bh > 16384) return;  // a page cannot ask for gigabytes
    CDC mem;
    mem.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    if (!bitmap.CreateBitmap(bw, bh, 1, 32, nullptr)) return;
    CBitmap* old = mem.SelectObject(&bitmap);
    mem.FillSolidRect(0, 0, bw, bh, RGB(255, 255, 255));
    view->draw2XYWH(&mem, 0, 0, bw, bh);
    mem.SelectObject(old);
    std::vector<unsigned char> bits(static_cast<size_t>(bw) * static_cast<size_t>(bh) * 4);
    bitmap.GetBitmapBits(static_cast<DWORD>(bits.size()), bits.data());
    for (size_t i = 3; i < bits.size(); i += 4) bits[i] = 0xFF;
    // A copy that owns its pixels, since the painter's engine may keep the image past this call.
    const QImage picture = QImage(bits.data(), bw, bh, bw * 4, QImage::Format_RGB32).copy();
    m_p.drawImage(QRect(x, y, w, h), picture);
  }
  void invertRect(const CRect& r) override {
    m_p.save();
    m_p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    m_p.fillRect(QRect(r.left, r.top, r.Width(), r.Height()), Qt::white);
    m_p.restore();
  }
  void frameRect(const CRect& r, int width, COLORREF c) override {
    QPen pen(qcolor(c));
    pen.setWidth(width);
    m_p.setPen(pen);
    m_p.setBrush(Qt::NoBrush);
    m_p.drawRect(QRect(r.left, r.top, r.Width() - 1, r.Height() - 1));
  }

 private:
  QPainter& m_p;
  int m_dpi;
  bool m_printer;
  QFont m_font;
  QFont m_screenFont;
  int toDevice(int screenPixels) const { return static_cast<int>(std::lround(screenPixels * (m_dpi / 96.0))); }
};

QPageSize pageSizeOf(double widthInches, double heightInches) {
  return QPageSize(QSizeF(std::max(widthInches, 0.1), std::max(heightInches, 0.1)), QPageSize::Inch, QString(),
                   QPageSize::ExactMatch);
}

class PdfJob : public PrintJob {
 public:
  PdfJob(const CString& path, double w, double h, int dpi) : m_writer(qtext(path)), m_canvas(m_painter, dpi, false) {
    m_writer.setResolution(dpi);
    m_writer.setPageLayout(QPageLayout(pageSizeOf(w, h), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    m_writer.setCreator(QStringLiteral("Soravex medical report"));
  }
  bool ok() const override { return !m_failed; }
  bool beginPage() override {
    if (m_failed) return false;
    if (!m_painter.isActive()) {
      if (!m_painter.begin(&m_writer)) {
        m_failed = true;
        return false;
      }
      return true;
    }
    return m_writer.newPage();
  }
  ReportCanvas& canvas() override { return m_canvas; }
  CRect pageRect() const override { return CRect(0, 0, m_writer.width(), m_writer.height()); }
  bool finish() override { return m_painter.isActive() ? m_painter.end() : false; }

 private:
  QPdfWriter m_writer;
  QPainter m_painter;
  PainterCanvas m_canvas;
  bool m_failed = false;
};

class PrinterJob : public PrintJob {
 public:
  PrinterJob(const CString& name, const CString& file, double w, double h, int dpi)
      : m_printer(QPrinter::HighResolution), m_canvas(m_painter, dpi, file.IsEmpty()) {
    if (!file.IsEmpty()) {
      m_printer.setOutputFormat(QPrinter::PdfFormat);
      m_printer.setOutputFileName(qtext(file));
    } else if (!name.IsEmpty()) {
      m_printer.setPrinterName(qtext(name));
    }
    m_printer.setResolution(dpi);
    m_printer.setFullPage(true);
    m_printer.setPageLayout(QPageLayout(pageSizeOf(w, h), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
  }
  bool ok() const override { return !m_failed && m_printer.isValid(); }
  bool beginPage() override {
    if (m_failed) return false;
    if (!m_painter.isActive()) {
      if (!m_painter.begin(&m_printer)) {
        m_failed = true;
        return false;
      }
      return true;
    }
    return m_printer.newPage();
  }
  ReportCanvas& canvas() override { return m_canvas; }
  CRect pageRect() const override { return CRect(0, 0, m_printer.width(), m_printer.height()); }
  bool finish() override { return m_painter.isActive() ? m_painter.end() : false; }

 private:
  QPrinter m_printer;
  QPainter m_painter;
  PainterCanvas m_canvas;
  bool m_failed = false;
};

}  // namespace

std::unique_ptr<PrintJob> PrintJob::pdf(const CString& path, double widthInches, double heightInches, int dpi) {
  return std::make_unique<PdfJob>(path, widthInches, heightInches, std::clamp(dpi, 72, 1200));
}

std::unique_ptr<PrintJob> PrintJob::printer(const CString& printerName, const CString& outputFile, double widthInches,
                                            double heightInches, int dpi) {
  return std::make_unique<PrinterJob>(printerName, outputFile, widthInches, heightInches, std::clamp(dpi, 72, 1200));
}

std::vector<CString> wrapText(ReportCanvas& canvas, const CString& text, int width, bool trailingSpace) {
  std::vector<CString> lines;
  const std::u16string all = text.toUtf16();
  size_t start = 0;
  while (start <= all.size()) {
    size_t end = all.find(u'\n', start);
    if (end == std::u16string::npos) end = all.size();
    std::u16string para = all.substr(start, end - start);
    if (!para.empty() && para.back() == u'\r') para.pop_back();
    std::u16string line;
    auto fits = [&](const std::u16string& s) { return canvas.textExtent(CString(s.c_str())).cx <= width; };
    size_t i = 0;
    bool any = false;
    while (i < para.size() || (trailingSpace && i == para.size())) {
      size_t j = para.find(u' ', i);
      if (j == std::u16string::npos) j = para.size();
      const std::u16string word = para.substr(i, j - i);
      std::u16string candidate = line.empty() ? word : line + u' ' + word;
      if (fits(candidate)) {
        line = candidate;
      } else {
        if (!line.empty()) {
          lines.emplace_back(line.c_str());
          any = true;
          line.clear();
        }
        // The word alone, broken between characters where it is still too wide.
        std::u16string part;
        for (char16_t c : word) {
          std::u16string more = part + c;
          if (!part.empty() && !fits(more)) {
            lines.emplace_back(part.c_str());
            any = true;
            part.assign(1, c);
          } else {
            part = more;
          }
        }
        line = part;
      }
      i = j + 1;
    }
    if (!line.empty() || !any) lines.emplace_back(line.c_str());
    start = end + 1;
  }
  return lines;
}

}  // namespace medreport
