// The cross-channel spectrum renderer's state, data binding, selection moves, window means,
// vertex normals and threshold test.
#include "render3d/meg_spectrum_show_3d_cc_d3d/MEGSpctmCxC3DRnd.h"

#include "analysis/spectrum_cc/MEGSpctmCCDataFace.h"
#include "analysis/spectrum_cc/SpctmTrlCCData.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "render3d/d3d_11/MDXdefine.h"
#include "render3d/meg_spectrum_show_3d_d3d/SpctmColourIndex.h"

#include <algorithm>
#include <cmath>

// Finds the current trial's cross-channel spectra through a borrowed dataset list, moves the time
// and frequency selection over them, and turns blocks of values into means, colour entries,
// normals and a threshold test. updateMEGData resolves list, dataset and trial again, and the data
// getters run it on entry, so stored pointers are renewed before use. windowMean is the shared
// measure behind the automatic low limit and the threshold test. The list, dataset and trial
// belong to others, so destruction only clears the pointers.
CMEGSpctmCxC3DRnd::~CMEGSpctmCxC3DRnd() {
  m_pList = nullptr;
  m_pData = nullptr;
  m_pTrial = nullptr;
}

int CMEGSpctmCxC3DRnd::setDrawMEGData(CArrayMEDataSetqv* list) {
  // Null keeps the list bound earlier and merely refreshes the binding.
  if (list) m_pList = list;
  return updateMEGData();
}

int CMEGSpctmCxC3DRnd::updateMEGData() {
  if (m_pList) m_pData = m_pList->getSessionData(-1);
  // Without a dataset the trial is cleared too, so no trial of an earlier binding is left behind.
  m_pTrial = m_pData ? m_pData->getTrialqv(-1) : nullptr;
  return m_pTrial ? 1 : 0;
}

CMEGSpctmCCDataFaceqv* CMEGSpctmCxC3DRnd::getSpctmCCDataFace(bool create) {
  if (!updateMEGData()) return nullptr;
  return m_pTrial->getTrlSpctmCCDataFace(create ? 1 : 0);
}

CSpctmTrlCCDataqv* CMEGSpctmCxC3DRnd::getSpctmTrlCCData(int window) {
  CMEGSpctmCCDataFaceqv* face = getSpctmCCDataFace(false);
  return face ? face->getCCSpctmTrlData4Class(false, window) : nullptr;
}

namespace {

// The spectra of the window when they have time and frequency points.
CSpctmTrlCCDataqv* filled(CSpctmTrlCCDataqv* d) {
  return d && d->getTrialSpctmTimePt() > 0 && d->getTrialSpctmFreqPt() > 0 ? d : nullptr;
}

}  // namespace

int CMEGSpctmCxC3DRnd::animateSpctm(int64_t timeStep, int64_t freqStep, int window) {
  // Both steps have to be positive; the 0 answered otherwise tells the animation that nothing
  // moved.
  if (!updateMEGData() || timeStep <= 0 || freqStep <= 0) return 0;
  CSpctmTrlCCDataqv* d = filled(getSpctmTrlCCData(window));
  if (!d) return 0;
  spctmcolour::stepSelection(*d, m_nSelectTime, m_nSelectFreq, timeStep, freqStep);
  return 1;
}

int CMEGSpctmCxC3DRnd::mouseMoveSpctm(int dTime, int dFreq, int window) {
  // Offsets may be negative, and one of them may be 0: (0, -3) moves the frequency alone.
  if (!updateMEGData() || (dTime == 0 && dFreq == 0)) return 0;
  CSpctmTrlCCDataqv* d = filled(getSpctmTrlCCData(window));
  if (!d) return 0;
  spctmcolour::moveSelection(*d, m_nSelectTime, m_nSelectFreq, dTime, dFreq);
  return 1;
}

// Both ends of the block are inclusive and cut to the data: times -2 to 1 and frequencies 0 to 2
// cover 2 x 3 = 6 values. The answer is the count of values used. It is -1 without data, leaving
// mean untouched, and 0 with mean 0 when the block misses the data. Null rows are neither summed
// nor counted.
int64_t CMEGSpctmCxC3DRnd::windowMean(const CSpctmChnChnDataqv* pair, int part, int64_t timeFrom, int64_t freqFrom,
                                      int64_t timeTo, int64_t freqTo, bool magnitude, double& mean) {
  INT64 rows = 0, cols = 0;
  double** data = pair ? pair->getSpctmDataPtr(part, &rows, &cols) : nullptr;
  if (!data || rows <= 0 || cols <= 0) return -1;
  double sum = 0;
  int64_t n = 0;
  for (int64_t t = std::max<int64_t>(timeFrom, 0); t <= timeTo && t < rows; ++t) {
    if (!data[t]) continue;
    for (int64_t f = std::max<int64_t>(freqFrom, 0); f <= freqTo && f < cols; ++f) {
      // The values -2 and 2 average to 2 as magnitudes but to 0 with their signs.
      sum += magnitude ? std::fabs(data[t][f]) : data[t][f];
      ++n;
    }
  }
  mean = n ? sum / double(n) : 0.0;
  return n;
}

int CMEGSpctmCxC3DRnd::colourIndex(double v, int n) const {
  double range = m_dColorHigh - m_dColorLow;
  if (range == 0) range = 1e-7;
  const double a = std::fabs(v);
  if (!(a > m_dColorLow)) return 0;  // a NaN value takes the first entry as well
  if (a >= m_dColorHigh) return n - 1;
  // With limits 1 and 5 and n = 8, a value of -3 gives 8 / 4 * (3 - 1) = entry 4.
  const double i = std::fabs(double(n) / range * (a - m_dColorLow));
  return i >= double(n - 1) ? n - 1 : int(i);
}

int CMEGSpctmCxC3DRnd::autoFitStdViewRng4CrntShowStd(CSpctmChnChnDataqv* pair, int part, int64_t timeFrom,
                                                     int64_t freqFrom, int64_t timeTo, int64_t freqTo) {
  double mean = 0;
  // A count of 0 or less covers both missing data and an empty block; m_dAutoFitLow then keeps its
  // value.
  if (windowMean(pair, part, timeFrom, freqFrom, timeTo, freqTo, m_nPolarity == 0, mean) <= 0) return 0;
  m_dAutoFitLow = mean;
  return 1;
}

DirectX::XMFLOAT4 CMEGSpctmCxC3DRnd02Nml::heightNormal(double dvdt, double dvdf) const {
  return spctmcolour::heightNormal(m_dHeightScale, m_dTimeScale, m_dFreqScale, dvdt, dvdf);
}

int CMEGSpctmCxC3DRnd02Nml::normalCmpBsc(D3DVTX_PNCd* vertices, int64_t a, int64_t b) {
  vertices[a].normal = vertices[b].normal = {0, 1, 0, 1};
  return 1;
}

// Row + 1 and col + 1 must exist, so the last row or column cannot be passed. For values 1, 4 over
// 3, 5 the shared frequency slope is 3, and the time slopes are 2 for a and 1 for b.
int CMEGSpctmCxC3DRnd02Nml::normalCmpStd(double** rows, int64_t row, int64_t col, D3DVTX_PNCd* vertices, int64_t a,
                                         int64_t b) {
  const double* v = rows[row];
  const double* next = rows[row + 1];
  // Forward differences over the cell (row .. row + 1, col .. col + 1); both vertices share
  // the frequency slope.
  const double dvdf = v[col + 1] - v[col];
  vertices[a].normal = heightNormal(next[col] - v[col], dvdf);
  vertices[b].normal = heightNormal(next[col + 1] - v[col + 1], dvdf);
  return 1;
}

int CMEGSpctmCxC3DRnd04FiberConnect::drawSpctmFibConnectAboveMaxAbs(int64_t timeFrom, int64_t freqFrom,
                                                                    int64_t timeTo, int64_t freqTo,
                                                                    CSpctmChnChnDataqv* pair, int, int part,
                                                                    double& mean) {
  // 0 means there was nothing to average, 1 a mean under the threshold, 2 one that reaches it. At
  // threshold 0.6 a signed mean of -0.7 gives 2, since its magnitude is compared.
  if (windowMean(pair, part, timeFrom, freqFrom, timeTo, freqTo, m_nPolarity == 0, mean) <= 0) return 0;
  return m_dFibThreshold <= std::fabs(mean) ? 2 : 1;
}
