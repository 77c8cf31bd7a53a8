// The column view: layout, base lines, names, the time-domain scale bar and the spectra.
#include "display/spectrum/MEGSpctmDraw7MColumns.h"

#include "afxui/DC.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/spectrum/SpctmDrawTools.h"

#include <algorithm>

using spctmdraw::DrawTools;
using spctmdraw::pixel;

int CMEGSpctmDraw7MColumns::_calculateColumnBlockH(CDC*, CRect rect, int, int) {
  // No columns would divide by zero.
  if (!refresh() || !m_showChnlNames || m_columnCount <= 0) return 0;
  const int n = m_crntData->getTotalChnl_Visible(true);
  m_visibleChnlCount = n;
  if (n <= 0) return 0;
  m_rowsPerColumn = std::max(n / m_columnCount + (n % m_columnCount ? 1 : 0), 1);
  const INT64 usable = rect.Height() - m_marginTop - m_marginBottom;
  m_rowHeight = static_cast<int>(std::clamp<INT64>(usable / (m_rowsPerColumn + 1), -1000000, 1000000));
  m_columnWidth =
      static_cast<int>(std::clamp<INT64>(rect.Width() / m_columnCount - m_marginLeft - m_columnGap, -1000000, 1000000));
  return 1;
}

int CMEGSpctmDraw7MColumns::_drawColumnChannelBaseLine(CDC* dc, CRect rect, int, int) {
  if (!dc || !m_showBaseLines || m_rowsPerColumn <= 0) return 0;
  DrawTools tools(dc, &m_pens[2], nullptr, m_textColor, m_textBkColor);
  for (int i = 0; i < m_visibleChnlCount; ++i) {
    const int r = i % m_rowsPerColumn, k = i / m_rowsPerColumn;
    const int x = pixel(columnLeft(rect.left, k)), y = pixel(rowBase(r));
    dc->MoveTo(x, y);
    dc->LineTo(pixel(x + static_cast<INT64>(m_columnWidth)), y);
  }
  return 1;
}

int CMEGSpctmDraw7MColumns::_drawColumnChannelName(CDC* dc, CRect rect, int, int) {
  if (!dc || !m_showChnlNames || m_rowsPerColumn <= 0 || !refresh()) return 0;
  DrawTools tools(dc, nullptr, m_font, m_textColor, m_textBkColor);
  const int current = m_crntTrial->getCurntChnlIndx();
  const int channels = m_crntTrial->getTotalChannel();
  int row = 0;
  for (int j = 0; j < channels; ++j) {
    if (!m_crntData->isShowChnl4Alltrials(j)) continue;
    const CString name = m_crntData->getChnlName_PhycVirt(j, true);
    if (name.IsEmpty()) continue;
    const int r = row % m_rowsPerColumn, k = row / m_rowsPerColumn;
    ++row;
    dc->SetTextColor(j == current ? RGB(255, 0, 0) : m_textColor);
    dc->TextOut(pixel(rect.left + k * columnPitch()), pixel(rowBase(r)), name);
  }
  return 1;
}

int CMEGSpctmDraw7MColumns::_drawTimeDmnScaleBar(CDC* dc, CRect rect, int, int) {
  if (!dc || !m_showTimeScaleBar || m_timeTickStep <= 0) return 0;
  DrawTools tools(dc, &m_pens[6], m_font, m_textColor, m_textBkColor);
  INT64 run = 0;
  for (INT64 x = rect.left; x < rect.right; x += m_timeTickStep) {
    if (run < m_timeTickMajor) {
      dc->SelectObject(&m_pens[3]);
      run += m_timeTickStep;
    } else {
      dc->SelectObject(&m_pens[4]);
      run = 0;
    }
    dc->MoveTo(pixel(x), rect.top);
    dc->LineTo(pixel(x), rect.bottom);
    dc->SelectStockObject(BLACK_PEN);
  }
  return 1;
}

template <class Place>
void CMEGSpctmDraw7MColumns::forEachDrawnChannel(int spectralClass, int component, bool shownData, Place place) {
  if (m_rowsPerColumn <= 0) return;
  const int channels = m_crntTrial->getTotalChannel();
  int drawn = 0;
  for (int j = 0; j < channels; ++j) {
    const double* data = nullptr;
    INT64 nt = 0, nf = 0;
    if (shownData) {
      data = m_crntData->getChnlSpctmData(j, true, spectralClass, component, &nt, &nf);
    } else if (m_crntData->isShowChnl4Alltrials(j)) {
      CMDChannelqv* channel = m_crntTrial->getChannel(j);
      CSpctmChnlqv* spectrum = channel ? channel->getSpctmChnl(false, spectralClass) : nullptr;
      if (spectrum) data = spectrum->getSpctmDataPtr(component, &nt, &nf);
    }
    if (!data || nt <= 0 || nf <= 0) continue;
    place(data, nt, nf, drawn % m_rowsPerColumn, drawn / m_rowsPerColumn);
    ++drawn;
  }
}

int CMEGSpctmDraw7MColumns::drawColumns(CDC* dc, const CRect& rect, int spectralClass, int component, bool peak) {
  if (!dc || !refresh()) return 0;
  if (!peak && !m_crntTrial->getAllChannelPt()) return 0;
  const SpctmColourRule rule = peak ? peakRule(false) : windowRule(false);
  DrawTools tools(dc, &m_pens[1], m_font, m_textColor, m_textBkColor);
  const INT64 t0 = std::max<INT64>(m_beginTimeIdx, 0), f0 = std::max<INT64>(m_beginFreqIdx, 0);
  forEachDrawnChannel(spectralClass, component, peak, [&](const double* data, INT64 nt, INT64 nf, int r, int k) {
    const INT64 xk = columnLeft(rect.left, k), y = rowBase(r), above = rowBase(r - 1) + 1;
    // Time points up to m_columnWidth past the begin, frequency points while below the row above
    // and above the picture's top: one block of pixels.
    constexpr INT64 far = INT64(1) << 40;
    const INT64 t1 = std::min(nt - 1, std::clamp(m_beginTimeIdx, -far, far) + m_columnWidth);
    const INT64 rows = std::min({nf - f0, y, y - above});
    if (t1 < t0 || rows <= 0) return;
    spctmdraw::PixelBlock block(static_cast<int>(t1 - t0 + 1), static_cast<int>(rows));
    for (INT64 t = t0; t <= t1; ++t) {
      const double* column = data + t * nf;
      for (INT64 up = 0; up < rows; ++up) block.set(static_cast<int>(t - t0), static_cast<int>(up), rule(column[f0 + up]));
    }
    block.draw(dc, pixel(xk + (t0 - m_beginTimeIdx)), pixel(y - (rows - 1)), 1);
  });
  return 1;
}

int CMEGSpctmDraw7MColumns::drawColumnSpctmWindView(CDC* dc, CRect rect, int spectralClass, int component) {
  return drawColumns(dc, rect, spectralClass, component, false);
}

int CMEGSpctmDraw7MColumns::drawColumnSpctmPeakView(CDC* dc, CRect rect, int spectralClass, int component) {
  return drawColumns(dc, rect, spectralClass, component, true);
}

int CMEGSpctmDraw7MColumns::drawColumnSpctmB(CDC* dc, CRect rect, int spectralClass, int component) {
  if (m_viewMode == 0 || m_viewMode == 1) return drawColumnSpctmWindView(dc, rect, spectralClass, component);
  return drawColumnSpctmPeakView(dc, rect, spectralClass, component);
}
