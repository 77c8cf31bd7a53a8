// CLcmvWaveMakerqv: the unit-gain LCMV beamformer that fills virtual sensor waves. Each virtual
// sensor is a free-orientation source with a sensors x 3 lead field; its filter is
// W = pinv2(G^T Ci G) G^T Ci with Ci the inverse of C + 0.05 tr(C)/n I, where pinv2 keeps the two
// largest eigenvalues of the 3 x 3 denominator (in a spherical head the radial direction is
// silent), so that W G = I on the sensed plane.
#pragma once

#include <string>
#include <vector>

class CFaceVirtChnlWave;
class CVirtSnsParamqv;

class CLcmvWaveMakerqv {
 public:
  static constexpr double kRegularisation = 0.05;

  // The sample covariance of row-major sensors x samples data, each row's mean removed, divided
  // by samples - 1. Answers false with a message for fewer than two samples, a size mismatch or a
  // value that is not finite.
  static bool covariance(const std::vector<double>& data, int sensors, int samples, std::vector<double>& out,
                         std::string* error);

  // Builds the filters from a row-major sensors x (3 * sources) gain, columns x, y, z per source,
  // and a sensors x sensors data covariance. Input that cannot give filters (sizes, values that
  // are not finite, a covariance that is not symmetric or has no positive trace) answers false
  // with error() set and leaves no filters. A source whose lead field has rank below 2 gets zero
  // filters and a false status; the others are still made.
  bool makeWeights(const std::vector<double>& gain, int sensors, int sources, const std::vector<double>& cov);
  // As makeWeights, with the covariance of the data (see covariance).
  bool makeWeightsFromData(const std::vector<double>& gain, int sensors, int sources,
                           const std::vector<double>& data, int samples);

  // The virtual waves (3 * sources) x samples of row-major sensors x samples data. Answers false
  // with error() set when there are no filters or the data does not fit them.
  bool apply(const std::vector<double>& data, int samples, std::vector<double>& waves);

  // Appends to `set` one channel per source, its wave taken along params[s].direction (made unit
  // length) or, when that direction is zero, along the direction of largest power of the source's
  // three waves, signed so that its largest component is positive. Each channel gets a copy of
  // params[s] and its name. statuses[s] is 1 for a channel made, 0 when the source has no filter,
  // its direction is not finite or lies outside the sensed plane (the radial direction in a
  // sphere), or memory ran out. The set's own channels stay. The number of channels added, or -1
  // with error() set when there are no filters, params do not match the sources or the data does
  // not fit.
  int fillVirtWaves(const std::vector<CVirtSnsParamqv>& params, const std::vector<double>& data, int samples,
                    CFaceVirtChnlWave& set, std::vector<int>* statuses);

  void clear();
  bool ready() const { return m_sensors > 0; }
  int sensors() const { return m_sensors; }
  int sources() const { return static_cast<int>(m_status.size()); }
  // Row-major (3 * sources) x sensors.
  const std::vector<double>& weights() const { return m_weights; }
  // Whether source s has filters (its lead field has rank 2 or more).
  bool sourceOk(int s) const { return s >= 0 && s < sources() && m_status[static_cast<size_t>(s)]; }
  const std::string& error() const { return m_error; }

 private:
  bool fail(const std::string& message);

  int m_sensors = 0;
  std::vector<double> m_weights;
  std::vector<bool> m_status;
  std::string m_error;
};
