// The dataset hookup and the array copies of the spectral processing core.
#include "analysis/spectral_post/data_process/SpctmDataBasic.h"

#include "afx/MessageBox.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "dataset/trial/MDTrialqv.h"

#include <cstdint>
#include <new>

// A null list is stored too, but the dataset found earlier then stays in use, as updateMEGData
// replaces it only from a list.
int CSpctmDataBasic::setMEGData(CArrayMEDataSetqv* list) {
  m_pDataSetList = list;
  return updateMEGData();
}

int CSpctmDataBasic::updateMEGData() {
  if (m_pDataSetList) m_pMEGData = m_pDataSetList->getSessionData(m_pDataSetList->getCurrentID());
  // The trial is read again on each call, even when the dataset is kept, so a trial pointer from
  // before a trial change is not carried on.
  m_pTrial = m_pMEGData ? m_pMEGData->getCurrentTrialPt() : nullptr;
  return m_pTrial ? 1 : 0;
}

double** CSpctmDataPrcs01Cmptx::sNewCrossChnlData(INT64 n) {
  if (n <= 0) return nullptr;
  double** rows = CSpctmChnl::tryNewArray<double*>(static_cast<size_t>(n));
  if (!rows) return nullptr;
  for (INT64 i = 0; i < n; ++i) rows[i] = nullptr;
  for (INT64 i = 0; i < n; ++i) {
    rows[i] = CSpctmChnl::tryNewArray<double>(static_cast<size_t>(n));
    if (!rows[i]) {
      AfxMessageBox("Is memory enough?!");
      // Only the rows before i exist: a failure at i = 2 frees rows 0 and 1 and then the pointer
      // array.
      sFreeCrossChnlData(i, rows);
      return nullptr;
    }
    for (INT64 j = 0; j < n; ++j) rows[i][j] = 0;
  }
  return rows;
}

// n must be the count the buffer was made with: a smaller one leaks rows, a larger one reads past
// the pointer array.
int CSpctmDataPrcs01Cmptx::sFreeCrossChnlData(INT64 n, double** buffer) {
  if (!buffer) return 0;
  for (INT64 i = 0; i < n; ++i) delete[] buffer[i];
  delete[] buffer;
  return 1;
}

// Copies and transposes with both ends of each range included. With a = 2 and s = 10,
// source[2][10] lands in destination[0][0]. Nothing checks the sizes, so destination needs e - s +
// 1 rows of b - a + 1 values.
int CSpctmDataPrcs01Cmptx::getChlSpctmData(const double* const* source, INT64 a, INT64 b,
                                           INT64 s, INT64 e, double** destination) {
  if (!source || !destination) return 0;
  for (INT64 i = s; i <= e; ++i) {
    for (INT64 j = a; j <= b; ++j) destination[i - s][j - a] = source[j][i];
  }
  return 1;
}

double*** CSpctmDataPrcs01Cmptx::getTrialChlSpctmData(CMDTrialqv* trial, INT64 a, INT64 b,
                                                       INT64 s, INT64 e) {
  if (!trial || a < 0 || s < 0 || e < s) return nullptr;
  // A range with b < a gives a count below 1 and is refused by the next line.
  const INT64 times = b - a + 1;
  if (times < 1 || times > INT32_MAX) return nullptr;
  const int channels = trial->getTotalChannel();
  if (channels <= 0) return nullptr;
  const INT64 freqs = e - s + 1;
  double*** table = CSpctmChnl::tryNewArray<double**>(static_cast<size_t>(channels));
  if (!table) {
    AfxMessageBox("Is memory enough?!");
    return nullptr;
  }
  // Entries start null so that clearSpctmData can release a partly filled table and pass over the
  // channels left out.
  for (int c = 0; c < channels; ++c) table[c] = nullptr;
  for (int c = 0; c < channels; ++c) {
    // The shown test needs a dataset; without one every channel is taken, even with m_shownOnly
    // set.
    if (m_shownOnly && m_pMEGData && !m_pMEGData->isShowChnl4Alltrials(c)) continue;
    CMDChannelqv* channel = trial->getChannel(c);
    CSpctmChnlqv* spectrum = channel ? channel->getSpctmChnl(false, m_layer) : nullptr;
    INT64 nt = 0, nf = 0;
    const double* plane = spectrum ? spectrum->getSpctmDataPtr(m_part, &nt, &nf) : nullptr;
    // Ranges outside the channel's plane would read past it.
    if (!plane || b >= nt || e >= nf) {
      clearSpctmData(channels, freqs, table);
      return nullptr;
    }
    table[c] = CSpctmChnl::newBufferF2d(freqs, times, 0);
    if (!table[c]) {
      clearSpctmData(channels, freqs, table);
      return nullptr;
    }
    for (INT64 f = s; f <= e; ++f) {
      // The plane holds nf frequencies per time row, and the copy turns this round. With nf = 100,
      // t = 3 and f = 7 the value comes from plane[307] and goes to [7 - s][3 - a].
      for (INT64 t = a; t <= b; ++t) table[c][f - s][t - a] = plane[t * nf + f];
    }
  }
  return table;
}

// channels is the trial's full channel count, left-out ones included, and rows the frequency count
// used to make the table.
int CSpctmDataPrcs01Cmptx::clearSpctmData(INT64 channels, INT64 rows, double*** table) {
  if (channels <= 0 || rows <= 0 || !table) return 0;
  for (INT64 c = 0; c < channels; ++c) {
    if (table[c]) CSpctmChnl::freeBufferF2d(rows, 0, table[c]);
  }
  delete[] table;
  return 1;
}
