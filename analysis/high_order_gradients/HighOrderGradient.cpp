// The gradient correction of computed values.
#include "analysis/high_order_gradients/HighOrderGradient.h"

#include "core/sensors/magnetic/MEGSensor.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/coefficients/CoefficientData.h"
#include "dataset/coefficients/CoefficientManager.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/recordinfo/MEGRecordInfoqvPro.h"
#include "dataset/trial/MDTrialqv.h"

#include <vector>

namespace {

// Σ w_j · v[r_j] over the record's references found in the trial, with
// w_j = reference gain x coefficient / channel gain, from the values given.
double referenceSum(CMDTrialqv* trial, const CCoefficientData* record, double channelGain,
                    const std::vector<double>& v) {
  double sum = 0;
  for (int j = 0; j < record->m_nCoef && j < CCoefficientData::kSlotCount; ++j) {
    const int r = trial->getChannelID4Name(record->m_refName[j]);
    if (r < 0 || r >= static_cast<int>(v.size())) continue;
    const double w = trial->getReferenceSensorGain(record->m_refName[j]) * record->m_coef[j] / channelGain;
    sum += w * v[r];
  }
  return sum;
}

// The sensor's own record of the order and modes. The manager also answers with a record whose
// sensor name merely contains the name asked for ("MLP11-606" for "P11-606"): another sensor's
// balancing, which would correct a reference gradiometer with a measurement channel's weights.
const CCoefficientData* ownRecord(CCoefficientManagerqv* manager, const CString& name, int order, bool real,
                                  bool adaptive) {
  const CCoefficientData* record = manager->getSensorCoefRecord(name, order, real, adaptive);
  return record && record->m_sensorName.Find(name) == 0 ? record : nullptr;
}

struct Prepared {
  CMDTrialqv* trial = nullptr;
  CCoefficientManagerqv* manager = nullptr;
  std::vector<double> original;
};

bool prepare(CMEGDataqv* data, double** values, Prepared& p) {
  if (!data || !values) return false;
  p.manager = data->getMEGRecordInfoqv()->getSensorCoefficientqv();
  if (!p.manager || p.manager->getCoefficientsData()->GetSize() <= 0) return false;
  p.trial = data->getCurrentTrialPt();
  if (!p.trial) return false;
  const int C = p.trial->getTotalChannel();
  p.original.resize(static_cast<size_t>(C));
  for (int i = 0; i < C; ++i) p.original[i] = values[i] ? values[i][3] : 0.0;
  return true;
}

}  // namespace

int CHighOrderGradient::setGradient2Non2ComputedData(CMEGDataqv* data, double** values, bool goodOnly) {
  Prepared p;
  if (!prepare(data, values, p)) return 0;
  for (int i = 0; i < p.trial->getTotalChannel(); ++i) {
    CMDChannelqv* ch = p.trial->getChannel(i);
    CMEGSensorqv* sensor = ch ? ch->getMEGSensorqv() : nullptr;
    if (!sensor || !values[i] || !ch->isMEGMeasureChannel() || (goodOnly && !data->isGoodChnl4Alltrials(i))) continue;
    const CCoefficientData* record = ownRecord(p.manager, sensor->getSensorName(), sensor->getGradOrderNo(),
                                               sensor->getRealIdealCoefMode(), sensor->getAdaptiveBalance());
    const double gain = sensor->sensorGain();
    if (!record || gain == 0) continue;
    // Computed values carry no gradient: the present order's reference sum is taken away, so
    // that they compare with the data as the dataset now holds it.
    values[i][3] -= referenceSum(p.trial, record, gain, p.original);
  }
  return 1;
}

int CHighOrderGradient::setHigherOrderGradient2ComputedData(CMEGDataqv* data, double** values, int order, bool real,
                                                            bool adaptive, bool goodOnly) {
  if (order < 0 || order > 3) return 0;
  (void)goodOnly;
  Prepared p;
  if (!prepare(data, values, p)) return 0;
  for (int i = 0; i < p.trial->getTotalChannel(); ++i) {
    CMDChannelqv* ch = p.trial->getChannel(i);
    CMEGSensorqv* sensor = ch ? ch->getMEGSensorqv() : nullptr;
    if (!sensor || !values[i]) continue;
    const double gain = sensor->sensorGain();
    if (gain == 0) continue;
    // Only the order asked for is applied, with every sum from the values as given: taking the
    // present order's sum away as well would leave the values corrected twice, at no order, and
    // sums from values already changed would carry a corrected reference into other channels.
    if (const CCoefficientData* wanted = ownRecord(p.manager, sensor->getSensorName(), order, real, adaptive))
      values[i][3] -= referenceSum(p.trial, wanted, gain, p.original);
  }
  return 1;
}
