// The complete drawer's views and mouse mappings.
#include "display/spectrum/MEGSpctmDrawqv.h"

#include "afxui/DC.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/spectrum/SpctmDrawTools.h"

#include <algorithm>

// Chooses the drawing routine for each spectrum view from the display switches and translates
// mouse points back into time, frequency and channel indexes. The drawing entries delegate to
// inherited routines, while the mouse entries repeat the placement arithmetic at one pixel per
// point, so a change to the placement has to be made on both sides. showSpctmMC runs the column
// layout before it reads the column members; getChnl_TimeFreqPts4MouseInMC computes no layout and
// answers from the values those members hold.
int CMEGSpctmDrawqv::showSpctmOne(CDC* dc, CRect rect, int spectralClass, int component) {
  m_crntSpctmClass = spectralClass;
  m_crntComponent = component;
  if (dc) dc->FillSolidRect(&rect, m_bkColor);
  if (m_stdDisplay) {
    if (m_polarity) drawOneSpctmColumn2PolarityValue(dc, rect, spectralClass, component);
    else drawOneSpctmColumn01AbsoluteValue(dc, rect, spectralClass, component);
  } else if (m_viewMode == 0 || m_viewMode == 1) {
    drawOneSpctmColumnWindView(dc, rect, spectralClass, component);
  } else {
    drawOneSpctmColumnPeakView(dc, rect, spectralClass, component);
  }
  if (refresh()) drawOneSpctmSelectInfo(dc, rect, spectralClass, component);
  return 1;
}

int CMEGSpctmDrawqv::getSampleID4MouseSpctmX(CDC*, CPoint point, CRect rect, INT64& timeIdx, INT64& freqIdx,
                                             int spectralClass, int component) {
  // Both outputs are set before the first exit, so every return of 0 leaves them defined.
  timeIdx = 0;
  freqIdx = 0;
  if (!refresh() || !m_crntTrial->getAllChannelPt()) return 0;
  const int current = m_crntTrial->getCurntChnlIndx();
  CMDChannelqv* channel = current >= 0 ? m_crntTrial->getChannel(current) : nullptr;
  CSpctmChnlqv* spectrum = channel ? channel->getSpctmChnl(false, spectralClass) : nullptr;
  if (!spectrum) return 0;
  INT64 nt = 0, nf = 0;
  spectrum->getSpctmDataPtr(component, &nt, &nf);
  // Half of the unused width goes to the left: a rectangle from 0 to 400 with 300 time points
  // starts at 50, so x = 120 gives point 70 and x = 350 or more gives 299. With more points than
  // pixels the start falls left of the rectangle.
  const INT64 x0 = static_cast<INT64>((rect.right - rect.left - nt) * 0.5 + rect.left);
  const INT64 yb = static_cast<INT64>(rect.bottom - (rect.bottom - rect.top - nf) * 0.5);
  if (point.x <= x0) timeIdx = 0;
  else if (point.x < x0 + nt) timeIdx = point.x - x0;
  else timeIdx = std::max<INT64>(nt - 1, 0);
  // Frequency grows upwards from yb. With top 0, bottom 200 and 100 points, yb is 150, so y = 140
  // gives 10 and y = 50 or less gives 99. An empty spectrum gives 0, as the maximum keeps -1 out.
  if (point.y >= yb) freqIdx = 0;
  else if (point.y > yb - nf) freqIdx = yb - point.y;
  else freqIdx = std::max<INT64>(nf - 1, 0);
  return 1;
}

int CMEGSpctmDrawqv::showSpctmMC(CDC* dc, CRect rect, int spectralClass, int component) {
  if (!refresh()) return 0;
  if (dc) dc->FillSolidRect(&rect, m_bkColor);
  // Has to run before m_columnCount and m_columnWidth are read below.
  _calculateColumnBlockH(dc, rect, spectralClass, component);
  rect.left = 0;
  _drawColumnChannelBaseLine(dc, rect, spectralClass, component);
  _drawColumnChannelName(dc, rect, spectralClass, component);
  const int columns = std::max(m_columnCount, 0);
  auto columnRect = [&](int k) {
    const int xk = spctmdraw::pixel(columnLeft(rect.left, k));
    return CRect(xk, rect.top, spctmdraw::pixel(xk + static_cast<INT64>(m_columnWidth)), rect.bottom);
  };
  // The scale bars of all columns come before the spectra and the selection lines after them, so
  // the lines end up on top.
  for (int k = 0; k < columns; ++k) _drawTimeDmnScaleBar(dc, columnRect(k), spectralClass, component);
  drawColumnSpctmB(dc, rect, spectralClass, component);
  for (int k = 0; k < columns; ++k) drawSpctmSelectLine(dc, columnRect(k), spectralClass, component);
  return 1;
}

int CMEGSpctmDrawqv::getChnl_TimeFreqPts4MouseInMC(CDC*, CPoint point, CRect rect, INT64& timeOrChnl,
                                                   INT64& freqIdx, int spectralClass, int) {
  if (!refresh()) return -1;
  const INT64 x0 = rect.left;
  const int columns = std::max(m_columnCount, 0);
  const int channels = m_crntTrial->getTotalChannel();
  for (int k = 0; k < columns; ++k) {
    const INT64 xk = columnLeft(x0, k);
    // Both edges are excluded. With xk = 100, a width of 200 and m_beginTimeIdx = 1000, x = 150
    // gives time point 1050.
    if (point.x > xk && point.x < xk + m_columnWidth) {
      timeOrChnl = m_beginTimeIdx + (point.x - xk);
      // The row whose spectrum holds the point: the band from its base line up to the row above.
      if (m_rowsPerColumn > 0 && m_rowHeight > 0) {
        int row = 0;
        for (int j = 0; j < channels; ++j) {
          // Hidden channels and channels without a spectrum of this class take no row, so the row
          // number can be smaller than the channel index.
          if (!m_crntData->isShowChnl4Alltrials(j)) continue;
          CMDChannelqv* channel = m_crntTrial->getChannel(j);
          if (!channel || !channel->getSpctmChnl(false, spectralClass)) continue;
          // Rows fill one column after the other: with 10 rows per column, row 23 is row 3 of
          // column 2. If no band holds the point, freqIdx keeps the caller's value.
          const int r = row % m_rowsPerColumn, column = row / m_rowsPerColumn;
          ++row;
          const INT64 yr = rowBase(r);
          if (column == k && point.y <= yr && point.y > yr - m_rowHeight) {
            freqIdx = m_beginFreqIdx + (yr - point.y);
            break;
          }
        }
      }
      return 1;
    }
  }
  if (m_rowsPerColumn <= 0) return 1;
  // The names as they are drawn: shown channels with a name, one row each.
  int row = 0;
  for (int j = 0; j < channels; ++j) {
    if (!m_crntData->isShowChnl4Alltrials(j) || m_crntData->getChnlName_PhycVirt(j, true).IsEmpty()) continue;
    // The first match wins. With base lines at 20, 40 and 60 and a row height of 20, y = 50 is 30
    // below the first, which is too far, and 10 below the second, which is taken.
    const int r = row % m_rowsPerColumn, k = row / m_rowsPerColumn;
    ++row;
    // The first row in order whose base line lies at most a row height above the point and
    // whose column's spectrum area starts at most a margin left of it.
    if (point.y - rowBase(r) <= m_rowHeight && point.x - columnLeft(x0, k) <= m_marginLeft) {
      m_hitChnlRow = r;
      m_crntTrial->setCurrentChannel(j);
      timeOrChnl = j;
      return 2;
    }
  }
  return 1;
}

int CMEGSpctmDrawqv::showSpctmContourMap(CDC* dc, int left, int bottom, int right, int top, CSpctmChnlqv* chnl,
                                         int spectralClass, int component) {
  // Set before either drawing routine runs: from m_beginTimeIdx = 500, a box from 10 to 60 gives
  // 550.
  m_endTimeIdx = m_beginTimeIdx + (right - left);
  if (m_stdDisplay) return drawSpctmContourmapStd(dc, left, bottom, right, top, chnl, spectralClass, component);
  return drawSpctmContourmapx(dc, left, bottom, right, top, chnl, spectralClass, component);
}

int CMEGSpctmDrawqv::showSpctmColorScale(CDC* dc, CRect rect, int spectralClass, int component, int bandCount) {
  // The horizontal setting is tested first, so m_stdDisplay matters only for the vertical strip.
  // That strip is 30 pixels wide and leaves 60 free at its right: a right edge of 800 gives 710 to
  // 740.
  if (m_colorScaleHorizontal) {
    drawSpctmColorScaleStdHrz(dc, CRect(rect.left, rect.bottom - 20, rect.right, rect.bottom), spectralClass,
                              component, bandCount);
  } else {
    const CRect strip(rect.right - 90, rect.top, rect.right - 60, rect.bottom);
    if (m_stdDisplay) drawSpctmColorScaleStdVtc(dc, strip, spectralClass, component, bandCount);
    else drawSpctmColorScalePro(dc, strip, spectralClass, component, bandCount);
  }
  return 1;
}
