// The sensor beams of the spatio-temporal correlation scans: per sensor the three components of
// its lead-field vector with its channel's samples over a time window, a beam correlation
// measure and two magnitude measures. The correlation volume scans themselves are not defined
// and answer "not available".
#pragma once

#include "dsp/algebra/SortItm.h"
#include "source/scan_pipelines/meg_basic_process/MEGVolumLocalqvTimeqv.h"

#include <cstdint>
#include <vector>

class CMDChannelqv;
class CMEGSensorqv;

class CMEGVolumLocal02CorrelSpatioTemp01 : public CMEGVolumLocalqvTimeqv {
 public:
  CMEGVolumLocal02CorrelSpatioTemp01() = default;
  ~CMEGVolumLocal02CorrelSpatioTemp01() { cleanBeam(); }

  // Buffers for nSensors sensors and nTime samples (the former ones freed first); 0 (nothing
  // held) for a count below 1 or when the memory is not there.
  int64_t initBeam(int64_t nSensors, int64_t nTime);
  int64_t cleanBeam();
  // Fills the buffers from n sensors (beams[i]: the three components of sensor i) in reverse
  // order, with samples tStart .. tEnd of each channel (none when tEnd < tStart). 0 (buffers
  // unchanged) for null arrays, more sensors or samples than the buffers hold, or samples a
  // channel does not have.
  int64_t snsrBeamX(double* const* beams, CMDChannelqv* const* channels, CMEGSensorqv* const* sensors, int64_t n,
                    int64_t tStart, int64_t tEnd);
  static double getBeamDataMag(const double* values, int64_t n);
  static double getBeamDataMagLF(const double* a, const double* b, int64_t n);

  CSortDataqv* sortRecords[3] = {};            // one record per sensor and component, owned
  std::vector<CMDChannelqv*> beamChannels;     // per sensor, not owned
  std::vector<CMEGSensorqv*> beamSensors;      // per sensor, not owned
  std::vector<double> beamValues[3];           // [beam position]
  std::vector<double> samplesByTime[3];        // [time * sensors + position]
  std::vector<double> samplesBySensor[3];      // [position * time samples + time]
  std::vector<double> sensorPairs[3];          // sensors x sensors
  int32_t flag = 1;
  int64_t timeSamples = 10;
  int64_t sensorCount = 36;
  int64_t filledSensors = 0;
  int64_t filledSamples = 0;
};

class CMEGVolumLocal02CorrelSpatioTemp02 : public CMEGVolumLocal02CorrelSpatioTemp01 {
 public:
  // The beam correlation at time index t over the first n filled sensors, summed over the
  // components: max(0, x0 y0) plus x_k y_k / | |x0 y_k| - |x_k y0| | for every k with x_k y_k > 0;
  // a term whose denominator is 0 is left out. 0 for t or n outside what was filled.
  double snsBeamLdf(int64_t t, int64_t n) const;
  // Correlation measures of the beams that the system does not define: 0.0.
  double snsBeamLdfCorr(int64_t, int64_t) const { return 0.0; }
  double beamSnsTimDataCorrelat(int64_t, int64_t, int64_t) const { return 0.0; }
  double beamSnsTimDataCorrelat_LfWt(int64_t, int64_t, int64_t) const { return 0.0; }
  double beamSnsTimDataCorrelat_Pure(int64_t, int64_t) const { return 0.0; }
  // The correlation volume scans are not defined: 0 with "not available" in the progress text.
  int64_t scanSpatialCorrelat2volume();
  int64_t scanTemporalCorrelat2volume();
  int64_t scanSpatialTemporalCorrelat2volume();
  int64_t scanTemporalCovariance2volume();
  int64_t cleanSpatialTempCorrData() { return 1; }
};
