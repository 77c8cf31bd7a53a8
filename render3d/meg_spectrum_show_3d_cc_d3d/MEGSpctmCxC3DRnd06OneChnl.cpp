// The one-channel surface of a cross-channel spectrum (a height field over time, x, and
// frequency, z), the window colour of one sensor pair, and the renderer's show operations.
#include "render3d/meg_spectrum_show_3d_cc_d3d/MEGSpctmCxC3DRnd.h"

#include "afx/MessageBox.h"
#include "analysis/spectrum_cc/SpctmTrlCCData.h"
#include "analysis/spectrum_cc/SumCCSpctmData.h"
#include "render3d/d3d_11/MDXdefine.h"
#include "render3d/d3d_11/MMaterial.h"
#include "render3d/meg_spectrum_show_3d_cc_d3d/OneSpctmCxC3DVtx.h"

#include <cmath>

namespace {

// Red, green and blue of a colour reference (red in the low byte) over 255, alpha 1.
DirectX::XMFLOAT4 entryColour(DWORD entry) {
  // COLORREF order is kept, so the same table entry serves here and in initMaterialColorDAS. For
  // example 0x00804020 gives red 0x20 / 255 = 0.125, green 0x40 / 255 = 0.251 and blue 0x80 / 255
  // = 0.502.
  return {float(entry & 0xFF) / 255.0f, float((entry >> 8) & 0xFF) / 255.0f, float((entry >> 16) & 0xFF) / 255.0f,
          1.0f};
}

}  // namespace

// Fills the strips in three stages: find the value grid, size the strips for it, then write
// positions, colours and normals. Every check on the data comes before checkInitVtxBuf, so a
// refusal up to there leaves the previous surface in vtx untouched.
int CMEGSpctmCxC3DRnd06OneChnl01Std::drawSurface(COneSpctmCxC3DVtx* vtx, int window, int part, bool polarity) {
  // The refresh comes first because the spectra fetched next belong to the current trial.
  if (!vtx || !updateMEGData()) return 0;
  CSpctmTrlCCDataqv* d = getSpctmTrlCCData(window);
  CSumCCSpctmDataqv* sum = d ? d->getSumCCSpctmData(part) : nullptr;
  if (!sum) return 0;
  // These sizes hold for the three summary grids; the single-pair case overwrites both with the
  // pair's own.
  INT64 m = sum->timePt, c = sum->freqPt;
  double** data = nullptr;
  switch (m_nStatistic) {
    case 0: {
      CSpctmChnChnDataqv* pair = d->getSnsActCC(-1, -1);
      // The pair's own grid sizes its data; the summary's sizes could run past it.
      data = pair ? pair->getSpctmDataPtr(part, &m, &c) : nullptr;
      break;
    }
    case 1: data = sum->gridMean; break;
    case 2: data = sum->gridMin; break;
    case 3: data = sum->gridMax; break;
    default: return 0;
  }
  if (!data || m <= 0 || c <= 0) return 0;
  // The fill loop below reads the rows without testing them, so one null row refuses the whole
  // grid.
  for (INT64 r = 0; r < m; ++r)
    if (!data[r]) return 0;
  // Gives c - 1 strips of 2 * m vertices, or null when the grid has fewer than two rows or
  // columns.
  CMVBqv* strips = vtx->checkInitVtxBuf(m, c);
  if (!strips) return 0;

  // The one-sided view leaves the border rows and columns out.
  const int64_t first = polarity ? 0 : 1;
  // Strip i joins columns i and i + 1, so the last one is c - 2. Rows stop at m - 2 because
  // normalCmpStd needs row + 1 inside. With m = 100 and c = 50 the signed view fills strips 0 to
  // 48 with 198 vertices each, the one-sided view strips 1 to 48 with 196.
  const int64_t lastStrip = c - 2, lastRow = m - 2;
  const ContourRamps tables = ramps();
  auto colour = [&](double v) {
    if (!polarity) return entryColour(tables.single[colourIndex(v, tables.length)]);
    const int i = colourIndex(v, tables.pairLength);
    // colourIndex works on |v|, so the sign survives only in the choice of table; zero takes the
    // positive one.
    return entryColour(v < 0 ? tables.negative[i] : tables.positive[i]);
  };
  const float ts = float(m_dTimeScale), fs = float(m_dFreqScale), h = float(m_dHeightScale);
  // Strips are reused while the grid size stays the same. Without this reset, strip 0, which the
  // one-sided view skips, would keep the count of an earlier signed fill.
  for (int64_t i = 0; i < vtx->m_stripCount; ++i) strips[i].m_nVtxUsed = 0;
  // i addresses the data and the strip, ns the position. ns starts at 0 in both views, so the
  // surface begins at the same corner even when the border is left out.
  for (int64_t i = first, ns = 0; i <= lastStrip; ++i, ++ns) {
    CMVBqv& strip = strips[i];
    auto* v = static_cast<D3DVTX_PNCd*>(strip.getBufPtr());
    if (!v) return 0;
    // Integer halving centres the grid about z = 0: with c = 50 and a scale of 0.1, ns = 0 lies at
    // -2.5 and ns = 25 at 0.
    const float zA = float(ns - c / 2) * fs;
    int64_t used = 0;
    // Each row adds a pair, even index on column i and odd index on column i + 1, which is the
    // order a triangle strip needs.
    for (int64_t r = first, nr = 0; r <= lastRow; ++r, ++nr, used += 2) {
      const float x = float(nr - m / 2) * ts;
      // The height keeps the sign of the value in both views; polarity changes only the colours,
      // the border and the choice of level 2 normals.
      const double a = data[r][i], b = data[r][i + 1];
      v[used].position = {x, float(a * h), zA, 1.0f};
      v[used + 1].position = {x, float(b * h), zA + fs, 1.0f};
      v[used].color = colour(a);
      v[used + 1].color = colour(b);
      if (m_nLevel == 0)
        normalCmpBsc(v, used, used + 1);
      else if (m_nLevel == 1)
        normalCmpStd(data, r, i, v, used, used + 1);
    }
    // Set only once the strip is complete, so a return on a missing buffer leaves that strip and
    // the later ones marked empty.
    strip.m_nVtxUsed = used;
  }
  // Level 2 normals use neighbouring strips as well, so they have to wait until all positions are
  // written.
  if (m_nLevel == 2) polarity ? vtx->normalOptim() : vtx->normalAll();
  return 1;
}

int CMEGSpctmCxC3DRnd06OneChnl01Std::drawOneSpctmColumn01AbsoluteValue(COneSpctmCxC3DVtx* vtx, CRect, int window,
                                                                       int part) {
  return drawSurface(vtx, window, part, false);
}

int CMEGSpctmCxC3DRnd06OneChnl01Std::drawOneSpctmColumn2PolarityValue(COneSpctmCxC3DVtx* vtx, CRect, int window,
                                                                      int part) {
  return drawSurface(vtx, window, part, true);
}

int CMEGSpctmCxC3DRnd06OneChnl01Std::drawOneSpctmColumnStd(COneSpctmCxC3DVtx* vtx, CRect rect, int window,
                                                           int part) {
  // Only the value 1 selects the signed view; any other value falls to magnitudes.
  return m_nPolarity == 1 ? drawOneSpctmColumn2PolarityValue(vtx, rect, window, part)
                          : drawOneSpctmColumn01AbsoluteValue(vtx, rect, window, part);
}

int CMEGSpctmCxC3DRnd08Contourmap01Std::windowColour(int64_t timeFrom, int64_t freqFrom, int64_t timeTo,
                                                     int64_t freqTo, CSpctmChnChnDataqv* pair, int part,
                                                     bool polarity, CMMaterialqv* material, DirectX::XMFLOAT4* rgba) {
  double mean = 0;
  // The one-sided view averages magnitudes, so opposite signs do not cancel: cells -3 and 3 give a
  // mean of 3 here, but 0 in the signed view.
  const int64_t n = windowMean(pair, part, timeFrom, freqFrom, timeTo, freqTo, !polarity, mean);
  // Without data neither output is written, so material and rgba keep their former colour. A
  // window with no cell inside the spectrum gives n = 0 and goes on to receive entry 0 of a table.
  if (n < 0) return 0;
  const ContourRamps tables = ramps();
  // In the signed view a mean of exactly 0 uses the negative table, the same one an empty window
  // takes.
  DWORD entry;
  if (!polarity)
    entry = tables.single[n ? colourIndex(mean, tables.length) : 0];
  else if (n == 0)
    entry = tables.negative[0];
  else
    entry = (mean > 0 ? tables.positive : tables.negative)[colourIndex(mean, tables.pairLength)];
  // Both outputs are optional and come from the same entry, so a material and a vertex colour for
  // one pair agree.
  if (material) material->initMaterialColorDAS(COLORREF(entry));
  if (rgba) *rgba = entryColour(entry);
  return 1;
}

int CMEGSpctmCxC3DRnd08Contourmap01Std::drawSpctmContourmap01AbsoluteValue(
    int64_t timeFrom, int64_t freqFrom, int64_t timeTo, int64_t freqTo, CSpctmChnChnDataqv* pair, int, int part,
    CMMaterialqv* material, DirectX::XMFLOAT4* rgba) {
  return windowColour(timeFrom, freqFrom, timeTo, freqTo, pair, part, false, material, rgba);
}

int CMEGSpctmCxC3DRnd08Contourmap01Std::drawSpctmContourmap02PolarityValue(
    int64_t timeFrom, int64_t freqFrom, int64_t timeTo, int64_t freqTo, CSpctmChnChnDataqv* pair, int, int part,
    CMMaterialqv* material, DirectX::XMFLOAT4* rgba) {
  return windowColour(timeFrom, freqFrom, timeTo, freqTo, pair, part, true, material, rgba);
}

int CMEGSpctmCxC3DRnd08Contourmap01Std::drawSpctmContourmapStd(int64_t timeFrom, int64_t freqFrom, int64_t timeTo,
                                                               int64_t freqTo, CSpctmChnChnDataqv* pair, int window,
                                                               int part, CMMaterialqv* material,
                                                               DirectX::XMFLOAT4* rgba) {
  if (!updateMEGData()) {
    AfxMessageBox("No MEG data? \n");
    return 0;
  }
  return m_nPolarity == 1
             ? drawSpctmContourmap02PolarityValue(timeFrom, freqFrom, timeTo, freqTo, pair, window, part, material,
                                                  rgba)
             : drawSpctmContourmap01AbsoluteValue(timeFrom, freqFrom, timeTo, freqTo, pair, window, part, material,
                                                  rgba);
}

// The answer is 1 even when no surface was filled; the strips' m_nVtxUsed shows what was written.
int CMEGSpctmCxC3DRndqv::showSpctmOneChl(COneSpctmCxC3DVtx* vtx, CRect rect, int window, int part) {
  drawOneSpctmColumnStd(vtx, rect, window, part);
  return 1;
}

int CMEGSpctmCxC3DRndqv::showSpctmContourMap(int64_t timeFrom, int64_t freqFrom, int64_t timeTo, int64_t freqTo,
                                             CSpctmChnChnDataqv* pair, int window, int part, CMMaterialqv* material,
                                             DirectX::XMFLOAT4* rgba) {
  drawSpctmContourmapStd(timeFrom, freqFrom, timeTo, freqTo, pair, window, part, material, rgba);
  return 0;
}
