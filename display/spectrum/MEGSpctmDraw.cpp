// The spectrum drawer's data binding.
#include "display/spectrum/MEGSpctmDraw.h"

#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"

int CMEGSpctmDraw::setDrawMEGData(CArrayMEDataSetqv* dataSets) {
  m_dataSets = dataSets;
  return updateMEGData();
}

int CMEGSpctmDraw::updateMEGData() {
  if (m_dataSets) m_crntData = m_dataSets->getSessionData(-1);
  m_crntTrial = m_crntData ? m_crntData->getTrialqv(-1) : nullptr;
  return m_crntTrial ? 1 : 0;
}
