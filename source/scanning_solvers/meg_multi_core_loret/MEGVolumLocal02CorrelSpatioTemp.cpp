// Sensor beam buffers, their filling and the beam measures.
#include "source/scanning_solvers/meg_multi_core_loret/MEGVolumLocal02CorrelSpatioTemp.h"

#include "afx/SystemDevices.h"
#include "dataset/channel/MDChannelqv.h"

#include <algorithm>
#include <cmath>
#include <new>

// Every failure path after the initial clean-up leaves the buffers empty, so a caller can test the
// result alone and call again with smaller counts.
int64_t CMEGVolumLocal02CorrelSpatioTemp01::initBeam(int64_t nSensors, int64_t nTime) {
  cleanBeam();
  if (nSensors < 1 || nTime < 1) return 0;
  // Counts, per component, one value and two sample copies per sensor plus the sensor pairs. 36
  // sensors and 10 samples give 3 x (36 x 21 + 1296) = 6156 doubles. The sum is formed in floating
  // point so that large counts cannot overflow an integer here.
  const double doubles = 3.0 * (static_cast<double>(nSensors) * (1.0 + 2.0 * static_cast<double>(nTime)) +
                                static_cast<double>(nSensors) * static_cast<double>(nSensors));
  ULONGLONG available = 0;
  // When the memory query itself fails the test is skipped, and the allocations below decide.
  if (afx::sys::availableMemory(available) && 8.0 * doubles > static_cast<double>(available)) return 0;
  try {
    for (int c = 0; c < 3; ++c) {
      sortRecords[c] = new CSortDataqv[static_cast<size_t>(nSensors)];
      beamValues[c].assign(static_cast<size_t>(nSensors), 0.0);
      samplesByTime[c].assign(static_cast<size_t>(nSensors * nTime), 0.0);
      samplesBySensor[c].assign(static_cast<size_t>(nSensors * nTime), 0.0);
      sensorPairs[c].assign(static_cast<size_t>(nSensors * nSensors), 0.0);
    }
    beamChannels.assign(static_cast<size_t>(nSensors), nullptr);
    beamSensors.assign(static_cast<size_t>(nSensors), nullptr);
  } catch (const std::bad_alloc&) {
    // A throw can come halfway through the components. The slots not yet reached are still null,
    // so the common clean-up frees just what was obtained.
    cleanBeam();
    return 0;
  }
  // The counts are set only once all buffers exist. cleanBeam does not reset them, which is why
  // snsrBeamX also tests sortRecords[0] before trusting sensorCount.
  sensorCount = nSensors;
  timeSamples = nTime;
  return 1;
}

// May be called repeatedly, since deleting a null pointer does nothing. The destructor and
// initBeam both rely on that.
int64_t CMEGVolumLocal02CorrelSpatioTemp01::cleanBeam() {
  for (int c = 0; c < 3; ++c) {
    delete[] sortRecords[c];
    sortRecords[c] = nullptr;
    for (auto* v : {&beamValues[c], &samplesByTime[c], &samplesBySensor[c], &sensorPairs[c]}) {
      v->clear();
      // clear() alone keeps the capacity; this asks for the memory back, before initBeam measures
      // what is available.
      v->shrink_to_fit();
    }
  }
  beamChannels.clear();
  beamSensors.clear();
  // With both counts at 0, snsBeamLdf rejects every index and does not touch the emptied buffers.
  filledSensors = filledSamples = 0;
  return 1;
}

int64_t CMEGVolumLocal02CorrelSpatioTemp01::snsrBeamX(double* const* beams, CMDChannelqv* const* channels,
                                                      CMEGSensorqv* const* sensors, int64_t n, int64_t tStart,
                                                      int64_t tEnd) {
  if (beams == nullptr || channels == nullptr || sortRecords[0] == nullptr || n < 1 || n > sensorCount) return 0;
  // Both ends are included: 5 .. 14 is 10 samples. With an empty window the channels may be null,
  // as no samples are read.
  const int64_t T = tEnd >= tStart ? tEnd - tStart + 1 : 0;
  if (T > timeSamples || (T > 0 && tStart < 0)) return 0;
  // All sensors are checked before the first write, so a refused call cannot leave the buffers
  // half filled.
  for (int64_t i = 0; i < n; ++i) {
    if (beams[i] == nullptr) return 0;
    if (T > 0 && (channels[i] == nullptr || channels[i]->getDataWave() == nullptr || tEnd >= channels[i]->getTotalSample()))
      return 0;
  }
  for (int64_t i = 0; i < n; ++i)
    for (int c = 0; c < 3; ++c) {
      // The records keep the caller's sensor order, unlike the beam positions below. They hold the
      // squared component and the caller's own beam pointer, so that array must outlive their use.
      CSortDataqv& r = sortRecords[c][i];
      r.m_dValue = beams[i][c] * beams[i][c];
      r.m_pData = beams[i];
      r.m_nIndex = i;
    }
  // Beam position p holds sensor n - 1 - p.
  for (int64_t p = 0; p < n; ++p) {
    const int64_t i = n - 1 - p;
    beamChannels[static_cast<size_t>(p)] = channels[i];
    beamSensors[static_cast<size_t>(p)] = sensors != nullptr ? sensors[i] : nullptr;
    for (int c = 0; c < 3; ++c) {
      beamValues[c][static_cast<size_t>(p)] = beams[i][c];
      for (int64_t s = 0; s < T; ++s) {
        const double x = channels[i]->getDataWave()[tStart + s];
        // The strides are the allocated counts, not n and T, so an entry's place does not depend
        // on how much is filled. With 36 sensors and 10 samples, s = 2 and p = 5 land at 77 here
        // and at 52 in the per-sensor copy.
        samplesByTime[c][static_cast<size_t>(s * sensorCount + p)] = x;
        samplesBySensor[c][static_cast<size_t>(p * timeSamples + s)] = x;
      }
    }
  }
  // Entries beyond these counts may be left from an earlier, larger fill; readers must stay within
  // them.
  filledSensors = n;
  filledSamples = T;
  return 1;
}

double CMEGVolumLocal02CorrelSpatioTemp01::getBeamDataMag(const double* values, int64_t n) {
  if (values == nullptr || n <= 0) return 0.0;
  double s = 0.0;
  for (int64_t k = 0; k < n; ++k) s += std::abs(values[k]);
  return s;
}

double CMEGVolumLocal02CorrelSpatioTemp01::getBeamDataMagLF(const double* a, const double* b, int64_t n) {
  if (a == nullptr || b == nullptr || n <= 0) return 0.0;
  double s = 0.0;
  for (int64_t k = 0; k < n; ++k) s += std::abs(a[k] * b[k]);
  return s;
}

// Position 0 is the reference beam that the others are compared with. Because of the reversed
// filling it is the last sensor given to snsrBeamX.
double CMEGVolumLocal02CorrelSpatioTemp02::snsBeamLdf(int64_t t, int64_t n) const {
  if (t < 0 || t >= filledSamples || n < 1 || n > filledSensors) return 0.0;
  double sum = 0.0;
  for (int c = 0; c < 3; ++c) {
    const double* x = samplesByTime[c].data() + t * sensorCount;
    const double* y = beamValues[c].data();
    sum += std::max(0.0, x[0] * y[0]);
    for (int64_t k = 1; k < n; ++k) {
      const double xy = x[k] * y[k];
      // With x0 = 2, y0 = 1, x_k = 3 and y_k = 4 the denominator is |8 - 3| = 5, so the term is 12
      // / 5 = 2.4. The nearer the two cross products, the larger the term.
      const double den = std::abs(std::abs(x[0] * y[k]) - std::abs(x[k] * y[0]));
      // A term whose two products have equal magnitude is left out: it would make the measure infinite.
      if (xy > 0.0 && den > 0.0) sum += xy / den;
    }
  }
  return sum;
}

namespace {

int64_t notAvailable(CMEGVolumLocal02CorrelSpatioTemp02& scan, const char* what) {
  CString text;
  text.Format("The %s scan is not available.", what);
  scan.setDlgInfo(text);
  return 0;
}

}  // namespace

int64_t CMEGVolumLocal02CorrelSpatioTemp02::scanSpatialCorrelat2volume() { return notAvailable(*this, "spatial correlation"); }
int64_t CMEGVolumLocal02CorrelSpatioTemp02::scanTemporalCorrelat2volume() { return notAvailable(*this, "temporal correlation"); }
int64_t CMEGVolumLocal02CorrelSpatioTemp02::scanSpatialTemporalCorrelat2volume() {
  return notAvailable(*this, "spatio-temporal correlation");
}
int64_t CMEGVolumLocal02CorrelSpatioTemp02::scanTemporalCovariance2volume() {
  return notAvailable(*this, "temporal covariance");
}
