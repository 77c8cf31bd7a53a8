// The spectrogram surface: a height field over time (x) and frequency (z) of the current
// channel's spectrum or of a statistic over the channels, written into a COneSpctm3DVtx.
#include "render3d/meg_spectrum_show_3d_d3d/MEGSpctm3DRnd.h"

#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "dataset/spectrum/SumChnlSpctmData.h"
#include "dataset/trial/MDTrialqv.h"
#include "render3d/d3d_11/MDXdefine.h"
#include "render3d/meg_spectrum_show_3d_d3d/OneSpctm3DVtx.h"
#include "render3d/meg_spectrum_show_3d_d3d/SpctmColourIndex.h"

#include <cmath>

using spctmcolour::entryColour;
using spctmcolour::rangeIndex;

// The standard drawings look up the magnitude of the value in the range from m_dColorLow to
// m_dColorHigh. The professional ones use the signed value against m_dProMin and m_dProMax, so
// changing the colour range does not affect them.
DirectX::XMFLOAT4 CMEGSpctm3DRnd06OneChnl::vertexColor(double x, Drawing drawing, const ContourRamps& r) const {
  switch (drawing) {
    case Drawing::Absolute:
      return entryColour(r.single[rangeIndex(std::fabs(x), r.length, m_dColorLow, m_dColorHigh, 1e-7)]);
    case Drawing::Polarity: {
      const int i = rangeIndex(std::fabs(x), r.pairLength, m_dColorLow, m_dColorHigh, 1e-7);
      // The sign picks the table and the magnitude the entry, so -3 and 3 share an index in
      // different tables. Zero counts as positive.
      return entryColour(x < 0 ? r.negative[i] : r.positive[i]);
    }
    case Drawing::WindowView: {
      const int n = r.length;
      int i;
      // View type 1 gives values on or outside the limits the middle entry, so they do not stand
      // out; type 0 sends them through rangeIndex like the rest.
      if (m_nViewType == 1 && (x <= m_dProMin || x >= m_dProMax))
        i = n / 2;
      else
        i = rangeIndex(x, n, m_dProMin, m_dProMax, 1.0);
      return entryColour(r.single[i]);
    }
    case Drawing::PeakView: {
      const int n = r.pairLength;
      // The floor of 1e-7 keeps the divisions below finite when an autofit limit equals its
      // professional limit.
      const double d1 = std::max(std::fabs(m_dAutoFitLow - m_dProMin), 1e-7);
      const double d2 = std::max(std::fabs(m_dAutoFitHigh - m_dProMax), 1e-7);
      // Colour grows with the distance beyond the limit. With m_dProMin = -1, m_dAutoFitLow = -2
      // and n = 100, x = -1.5 gives 0.5 * 100 / 1 = 50 before clamping. The sign test keeps a
      // positive value out of the negative table when m_dProMin is above zero.
      if (x < 0 && x < m_dProMin)
        return entryColour(r.negative[spctmcolour::clampIndex(std::fabs((x - m_dProMin) * n / d1), n)]);
      if (x > 0 && x > m_dProMax)
        return entryColour(r.positive[spctmcolour::clampIndex(std::fabs((x - m_dProMax) * n / d2), n)]);
      // Values between the limits, and zero, share this one colour, so just the peaks are coloured
      // by size.
      return entryColour(r.negative[0]);
    }
  }
  return {0, 0, 0, 1};
}

// Builds the surface as one strip per pair of neighbouring frequency rows. It finds the data and
// its grid size, lets the vertex object provide F - 1 strips, fills positions, colours and
// normals, and has the strips combined. A missing trial, channel, spectrum or plane returns 0
// before the buffers are touched.
int CMEGSpctm3DRnd06OneChnl::drawGrid(COneSpctm3DVtx* vtx, int window, int part, Drawing drawing) {
  if (!vtx || !updateMEGData()) return 0;
  CMDChannelqv* channel = m_pTrial->getChannel(-1);
  if (!channel) return 0;
  CSpctmTrialqv* spectrum = m_pTrial->getSpctmTrial(false, window);
  if (!spectrum) return 0;
  CSumChnlSpctmDataqv* sum = spectrum->getSumChnlSpctmData(part);
  if (!sum) return 0;
  int64_t T = sum->m_timePt, F = sum->m_freqPt;
  const bool polarity = drawing == Drawing::Polarity;
  // An empty summary makes the polarity drawing compute the spectrum and take the grid size from
  // the result. The pointer is replaced too, because the statistic planes are read from it below.
  if (polarity && (T <= 0 || F <= 0)) {
    if (!m_pData) return 0;
    sum = m_pData->computTrialSpctm(m_pTrial, false, false, false, false, window, part);
    if (!sum || sum->m_timePt <= 0 || sum->m_freqPt <= 0) return 0;
    T = sum->m_timePt;
    F = sum->m_freqPt;
  }
  // Polarity and peak views can show a statistic without a spectrum of the current channel; the
  // other two drawings need that spectrum even when a statistic is shown.
  const bool needsChannel = drawing == Drawing::Absolute || drawing == Drawing::WindowView || m_nStatistic == 0;
  CSpctmChnlqv* chnl = channel->getSpctmChnl(false, window);
  if (needsChannel && !chnl) return 0;

  const double* data = nullptr;
  // Indexed by m_nStatistic; entry 0 is a placeholder, as the channel's own data is used for it.
  static constexpr int kPlaneOfStatistic[7] = {-1,
                                               CSumChnlSpctmData::kMean,
                                               CSumChnlSpctmData::kMin,
                                               CSumChnlSpctmData::kMax,
                                               CSumChnlSpctmData::kPositive,
                                               CSumChnlSpctmData::kNegative,
                                               CSumChnlSpctmData::kRms};
  if (m_nStatistic == 0) {
    INT64 ct = 0, cf = 0;
    data = chnl->getSpctmDataPtr(part, &ct, &cf);
    // The channel's own grid sizes its data; reading it with the trial's time count would
    // run past a shorter channel spectrum.
    T = ct;
    F = cf;
  } else if (m_nStatistic >= 1 && m_nStatistic <= 6) {
    data = sum->m_pPlane[kPlaneOfStatistic[m_nStatistic]];
  } else {
    return 0;
  }
  if (!data) return 0;
  CMVBqv* strips = vtx->checkInitVtxBuf(T, F);
  if (!strips) return 0;

  // The absolute-value and window-view drawings leave the border rows and columns out and
  // shift by one; the polarity and peak views draw from index 0.
  const bool inner = drawing == Drawing::Absolute || drawing == Drawing::WindowView;
  // The shift cancels the later start, so both kinds of drawing begin at the same place. With T =
  // 10 the inner one starts at t = 1 and x = 1 - 5 - 1 = -5, the other at t = 0 and x = 0 - 5 =
  // -5.
  const int64_t first = inner ? 1 : 0, shift = inner ? 1 : 0;
  const int64_t halfT = T / 2, halfF = F / 2;
  const float ts = float(m_dTimeScale), fs = float(m_dFreqScale), h = float(m_dHeightScale);
  const ContourRamps tables = ramps();
  const bool stdNormals = drawing == Drawing::WindowView || drawing == Drawing::PeakView || m_nLevel == 1;

  // Clears the counts first: the inner drawings start at strip 1, so strip 0 would otherwise keep
  // an earlier count and could be drawn with old vertices.
  for (int64_t f = 0; f < F - 1; ++f) strips[f].m_nVtxUsed = 0;
  for (int64_t f = first; f <= F - 2; ++f) {
    CMVBqv& strip = strips[f];
    auto* v = static_cast<D3DVTX_PNCd*>(strip.getBufPtr());
    const float z0 = float(f - shift - halfF) * fs, z1 = float(f + 1 - shift - halfF) * fs;
    int64_t used = 0;
    // Two vertices per time step, one on each frequency row, in strip order. Stopping at T - 2,
    // like f at F - 2, keeps the t + 1 and f + 1 reads of normalCmpStdx inside the data. With T =
    // 10 an inner strip gets 16 vertices, a full one 18.
    for (int64_t t = first; t <= T - 2; ++t, used += 2) {
      const float x = float(t - halfT - shift) * ts;
      const double a = data[t * F + f], b = data[t * F + f + 1];
      D3DVTX_PNCd& p = v[used];
      D3DVTX_PNCd& q = v[used + 1];
      // Height is the value times the height scale, so a negative value lies below the zero plane
      // even in the absolute drawing, where just the colour uses the magnitude.
      p.position = {x, float(a) * h, z0, 1.0f};
      q.position = {x, float(b) * h, z1, 1.0f};
      p.color = vertexColor(a, drawing, tables);
      q.color = vertexColor(b, drawing, tables);
      if (stdNormals)
        normalCmpStdx(data, t, f, F, v, used, used + 1);
      else
        normalCmpBsc(v, used, used + 1);
    }
    strip.m_nVtxUsed = used;
  }
  // Level 2 gave the vertices upright normals above. These calls work on whole strips, so they
  // must follow the loop that fills them and sets their counts, and precede the combining.
  if (m_nLevel == 2 && (drawing == Drawing::Absolute || drawing == Drawing::Polarity)) {
    if (drawing == Drawing::Absolute)
      vtx->normalAll();
    else
      vtx->normalOptim();
  }
  vtx->combineVb4Spctm();
  return 1;
}

int CMEGSpctm3DRnd06OneChnl::drawOneSpctmColumn(COneSpctm3DVtx* vtx, CRect rect, int window, int part) {
  return m_nViewType == 0 || m_nViewType == 1 ? drawOneSpctmColumnWindView(vtx, rect, window, part)
                                              : drawOneSpctmColumnPeakView(vtx, rect, window, part);
}

int CMEGSpctm3DRnd06OneChnl::drawOneSpctmColumnWindView(COneSpctm3DVtx* vtx, CRect, int window, int part) {
  return drawGrid(vtx, window, part, Drawing::WindowView);
}

int CMEGSpctm3DRnd06OneChnl::drawOneSpctmColumnPeakView(COneSpctm3DVtx* vtx, CRect, int window, int part) {
  return drawGrid(vtx, window, part, Drawing::PeakView);
}

// Turns the mouse offset from (m_nMouseX, m_nMouseY) into indexes relative to the linked
// selection, with the height scale as pixels per index. With a scale of 2, 7 pixels to the right
// of a linked time of 40 give 43.5, cut to 43. Moving up raises the frequency. The result can be
// negative or past the spectrum's end.
int CMEGSpctm3DRnd06OneChnl::getSpctmOneSelect4MousePt(CPoint point, int64_t& time, int64_t& freq, int, int) {
  if (!updateMEGData()) return 0;
  // A zero or broken height scale would divide by zero: the point then names the linked
  // selection itself.
  const double h = m_dHeightScale;
  const bool usable = h != 0 && std::isfinite(h);
  const double dt = usable ? (point.x - m_nMouseX) / h : 0.0;
  const double df = usable ? (m_nMouseY - point.y) / h : 0.0;
  time = int64_t(std::trunc(dt + double(m_nLinkTime)));
  freq = int64_t(std::trunc(df + double(m_nLinkFreq)));
  return 1;
}

// Copies the current selection as the base for getSpctmOneSelect4MousePt; later moves of the
// selection do not change that base until this is called again.
int CMEGSpctm3DRnd06OneChnl::linkContourmap2OneShow() {
  m_nLinkTime = m_nSelectTime;
  m_nLinkFreq = m_nSelectFreq;
  return 1;
}

int CMEGSpctm3DRnd06OneChnl::drawOneWaveColumn(COneSpctm3DVtx*, CRect, int window, int) {
  // Uses the trial bound by an earlier updateMEGData, without refreshing it.
  CSpctmTrialqv* s = m_pTrial ? m_pTrial->getSpctmTrial(false, window) : nullptr;
  return s && s->isAccumSpctm() ? 1 : 0;
}

int CMEGSpctm3DRnd06OneChnl01Std::drawOneSpctmColumnStd(COneSpctm3DVtx* vtx, CRect rect, int window, int part) {
  return m_nPolarity ? drawOneSpctmColumn2PolarityValue(vtx, rect, window, part)
                     : drawOneSpctmColumn01AbsoluteValue(vtx, rect, window, part);
}

int CMEGSpctm3DRnd06OneChnl01Std::drawOneSpctmColumn01AbsoluteValue(COneSpctm3DVtx* vtx, CRect, int window,
                                                                     int part) {
  return drawGrid(vtx, window, part, Drawing::Absolute);
}

int CMEGSpctm3DRnd06OneChnl01Std::drawOneSpctmColumn2PolarityValue(COneSpctm3DVtx* vtx, CRect, int window,
                                                                    int part) {
  return drawGrid(vtx, window, part, Drawing::Polarity);
}

// The result of the drawing is dropped, so 1 does not tell whether a surface was written.
// m_nStdDraw picks the family; m_nPolarity or m_nViewType then picks the drawing within it.
int CMEGSpctm3DRndqv::showSpctmOneChl(COneSpctm3DVtx* vtx, CRect rect, int window, int part) {
  if (m_nStdDraw)
    drawOneSpctmColumnStd(vtx, rect, window, part);
  else
    drawOneSpctmColumn(vtx, rect, window, part);
  return 1;
}
