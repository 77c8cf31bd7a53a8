// The spectrum renderer's state, data binding, selection moves, autofit and vertex normals.
#include "render3d/meg_spectrum_show_3d_d3d/MEGSpctm3DRnd.h"

#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "dataset/trial/MDTrialqv.h"
#include "render3d/d3d_11/MDXdefine.h"
#include "render3d/meg_spectrum_show_3d_d3d/SpctmColourIndex.h"

#include <algorithm>
#include <cmath>
#include <limits>

// The pointers are cleared, not deleted, because the renderer owns none of the three objects.
CMEGSpctm3DRnd::~CMEGSpctm3DRnd() {
  m_pList = nullptr;
  m_pData = nullptr;
  m_pTrial = nullptr;
}

int CMEGSpctm3DRnd::setDrawMEGData(CArrayMEDataSetqv* list) {
  if (list) m_pList = list;
  return updateMEGData();
}

// Without a list the previous m_pData stays and just the trial is looked up again. A null dataset
// also clears m_pTrial, so no trial of an earlier dataset is kept.
int CMEGSpctm3DRnd::updateMEGData() {
  if (m_pList) m_pData = m_pList->getSessionData(-1);
  m_pTrial = m_pData ? m_pData->getTrialqv(-1) : nullptr;
  return m_pTrial ? 1 : 0;
}

namespace {

// The trial's spectrum of the window when it has time and frequency points.
CSpctmTrialqv* filledSpectrum(CMDTrialqv* trial, int window) {
  CSpctmTrialqv* s = trial ? trial->getSpctmTrial(false, window) : nullptr;
  return s && s->getTrialSpctmTimePt() > 0 && s->getTrialSpctmFreqPt() > 0 ? s : nullptr;
}

}  // namespace

// Both steps must be positive. The binding is refreshed first, so the selection moves within the
// spectrum of the trial that is current now.
int CMEGSpctm3DRnd::animateSpctm(int64_t timeStep, int64_t freqStep, int window) {
  if (!updateMEGData() || timeStep <= 0 || freqStep <= 0) return 0;
  CSpctmTrialqv* s = filledSpectrum(m_pTrial, window);
  if (!s) return 0;
  spctmcolour::stepSelection(*s, m_nSelectTime, m_nSelectFreq, timeStep, freqStep);
  return 1;
}

// Accepts negative moves and moves along one axis, unlike animateSpctm; just a drag of zero in
// both directions is refused.
int CMEGSpctm3DRnd::mouseMoveSpctm(int dTime, int dFreq, int window) {
  if (!updateMEGData() || (dTime == 0 && dFreq == 0)) return 0;
  CSpctmTrialqv* s = filledSpectrum(m_pTrial, window);
  if (!s) return 0;
  spctmcolour::moveSelection(*s, m_nSelectTime, m_nSelectFreq, dTime, dFreq);
  return 1;
}

int CMEGSpctm3DRnd::autoFitStdViewRng4CrntShowStd(CSpctmChnlqv* chnl, int part, int64_t timeFrom, int64_t freqFrom,
                                                  int64_t timeTo, int64_t freqTo) {
  double mean = 0;
  // With polarity view on, the values -3 and 5 average to 1; with it off their magnitudes average
  // to 4. A window without values leaves m_dAutoFitLow unchanged.
  if (spctmcolour::windowMean(chnl, part, timeFrom, freqFrom, timeTo, freqTo, m_nPolarity == 0, mean) <= 0) return 0;
  m_dAutoFitLow = mean;
  return 1;
}

int CMEGSpctm3DRnd::autoFitStdViewRng4CrntShowPro(CSpctmChnlqv* chnl, int part, int64_t timeFrom, int64_t freqFrom,
                                                  int64_t timeTo, int64_t freqTo) {
  if (!chnl || timeTo < timeFrom) return 0;
  INT64 T = 0, F = 0;
  const double* data = chnl->getSpctmDataPtr(part, &T, &F);
  // Starting at plus and minus infinity lets the first value set both ends.
  double lo = std::numeric_limits<double>::infinity(), hi = -lo;
  const int64_t n = spctmcolour::forWindow(data, T, F, timeFrom, freqFrom, timeTo, freqTo, [&](double v) {
    lo = std::min(lo, std::fabs(v));
    hi = std::max(hi, std::fabs(v));
  });
  // Leaves before the infinities could reach the colour range.
  if (n == 0) return 0;
  m_dColorLow = m_dAutoFitLow = lo;
  m_dAutoFitHigh = hi;
  // The colour range ends at the middle of the magnitudes while the autofit range keeps the
  // maximum: magnitudes from 2 to 10 give colours from 2 to 6 and an autofit high of 10.
  m_dColorHigh = lo + (hi - lo) / 2;
  return 1;
}

DirectX::XMFLOAT4 CMEGSpctm3DRnd02Nml::heightNormal(double dvdt, double dvdf) const {
  return spctmcolour::heightNormal(m_dHeightScale, m_dTimeScale, m_dFreqScale, dvdt, dvdf);
}

// Both normals point straight up whatever the heights are, so no data is read.
int CMEGSpctm3DRnd02Nml::normalCmpBsc(D3DVTX_PNCd* vertices, int64_t i, int64_t j) {
  vertices[i].normal = vertices[j].normal = {0, 1, 0, 1};
  return 1;
}

int CMEGSpctm3DRnd02Nml::normalCmpStdx(const double* data, int64_t t, int64_t f, int64_t freqPoints,
                                       D3DVTX_PNCd* vertices, int64_t i, int64_t j) {
  // Rows are time-major: with 50 frequency points, t = 3 and f = 4 read index 154, its frequency
  // neighbour 155 and, one row on, 204 and 205.
  const double* row = data + t * freqPoints;
  const double* next = row + freqPoints;
  // Forward differences over the cell (t .. t + 1, f .. f + 1); both vertices share dv/df.
  const double dvdf = row[f + 1] - row[f];
  vertices[i].normal = heightNormal(next[f] - row[f], dvdf);
  vertices[j].normal = heightNormal(next[f + 1] - row[f + 1], dvdf);
  return 1;
}

// Needs rows[t + 1] and column f + 1 to exist; the rows themselves need not be contiguous in
// memory.
int CMEGSpctm3DRnd02Nml::normalCmpStd(double** rows, int64_t t, int64_t f, D3DVTX_PNCd* vertices, int64_t i,
                                      int64_t j) {
  const double* row = rows[t];
  const double* next = rows[t + 1];
  const double dvdf = row[f + 1] - row[f];
  vertices[i].normal = heightNormal(next[f] - row[f], dvdf);
  vertices[j].normal = heightNormal(next[f + 1] - row[f + 1], dvdf);
  return 1;
}
