// The unit-gain LCMV filters and waves of CLcmvWaveMakerqv, on Eigen.
#include "outside/virtual_sensor_maker_wave/LcmvWaveMaker.h"

#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlWave.h"
#include "virtual_sensors/virtual_sensor_data/VirtChnlWave.h"
#include "virtual_sensors/virtual_sensor_data/VirtSnsParam.h"

#include <Eigen/Dense>

#include <cmath>
#include <cstdint>
#include <new>

namespace {

using RowMatrix = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;
using ConstMap = Eigen::Map<const RowMatrix>;

// A single NaN or infinity would spread through the eigen decompositions into every filter, so
// inputs are scanned in full before any matrix work. An empty vector passes here; sizeFits refuses
// it first.
bool allFinite(const std::vector<double>& v) {
  for (double x : v)
    if (!std::isfinite(x)) return false;
  return true;
}

// The product is taken in 64 bits so that large dimensions cannot wrap round to a false match. The
// maps built afterwards read without bounds checks and rely on this exact size.
bool sizeFits(const std::vector<double>& v, int rows, int cols) {
  return rows > 0 && cols > 0 && static_cast<int64_t>(v.size()) == static_cast<int64_t>(rows) * cols;
}

}  // namespace

bool CLcmvWaveMakerqv::covariance(const std::vector<double>& data, int sensors, int samples,
                                  std::vector<double>& out, std::string* error) {
  auto refuse = [&](const char* message) {
    if (error) *error = message;
    return false;
  };
  if (samples < 2) return refuse("The data needs at least two samples for a covariance.");
  if (!sizeFits(data, sensors, samples)) return refuse("The data does not have sensors x samples values.");
  if (!allFinite(data)) return refuse("The data holds values that are not finite.");
  ConstMap x(data.data(), sensors, samples);
  // For one sensor with samples 1 and 3 the mean is 2, the centred row is -1, 1 and the covariance
  // is 2 / (2 - 1) = 2.
  RowMatrix centred = x.colwise() - x.rowwise().mean();
  RowMatrix c = (centred * centred.transpose()) / static_cast<double>(samples - 1);
  out.assign(c.data(), c.data() + c.size());
  return true;
}

// Clears before storing the message, so a failed rebuild leaves ready() false instead of keeping
// filters from an earlier call.
bool CLcmvWaveMakerqv::fail(const std::string& message) {
  clear();
  m_error = message;
  return false;
}

// Zero sensors is what makes ready() false. m_error is left alone, since fail() sets it straight
// after.
void CLcmvWaveMakerqv::clear() {
  m_sensors = 0;
  m_weights.clear();
  m_status.clear();
}

bool CLcmvWaveMakerqv::makeWeightsFromData(const std::vector<double>& gain, int sensors, int sources,
                                           const std::vector<double>& data, int samples) {
  std::vector<double> cov;
  std::string message;
  // covariance() is static and cannot touch the object, so its message goes through fail() to
  // reach error() and to drop old filters.
  if (!covariance(data, sensors, samples, cov, &message)) return fail(message);
  return makeWeights(gain, sensors, sources, cov);
}

bool CLcmvWaveMakerqv::makeWeights(const std::vector<double>& gain, int sensors, int sources,
                                   const std::vector<double>& cov) {
  m_error.clear();
  if (sensors <= 0 || sources <= 0) return fail("The beamformer needs at least one sensor and one source.");
  if (!sizeFits(gain, sensors, 3 * sources)) return fail("The gain does not have sensors x 3 sources values.");
  if (!sizeFits(cov, sensors, sensors)) return fail("The covariance does not have sensors x sensors values.");
  if (!allFinite(gain)) return fail("The gain holds values that are not finite.");
  if (!allFinite(cov)) return fail("The covariance holds values that are not finite.");

  ConstMap g(gain.data(), sensors, 3 * sources);
  ConstMap c(cov.data(), sensors, sensors);
  // The symmetry tolerance is relative to the largest entry, so it works whatever the units of the
  // data. An all-zero matrix passes this test and is refused by the trace test.
  const double scale = c.cwiseAbs().maxCoeff();
  if ((c - c.transpose()).cwiseAbs().maxCoeff() > 1e-12 * scale) return fail("The covariance is not symmetric.");
  const double trace = c.trace();
  if (!(trace > 0.0)) return fail("The covariance has no positive trace: the data is flat.");

  // Diagonal loading makes the covariance positive definite whatever the rank of the data.
  RowMatrix loaded = c;
  // Adds 5% of the mean sensor variance to each diagonal entry. With two sensors of variance 1 and
  // 3 the trace is 4, the load is 0.05 * 4 / 2 = 0.1, and the diagonal becomes 1.1 and 3.1.
  loaded.diagonal().array() += kRegularisation * trace / sensors;
  Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> eig(loaded);
  // A symmetric matrix passed in by a caller can have a positive trace and still a negative
  // eigenvalue larger than the load, so the smallest one is checked before the reciprocals are
  // taken.
  if (eig.info() != Eigen::Success || !(eig.eigenvalues().minCoeff() > 0.0))
    return fail("The loaded covariance could not be inverted.");
  const Eigen::MatrixXd& v = eig.eigenvectors();
  Eigen::MatrixXd ci = v * eig.eigenvalues().cwiseInverse().asDiagonal() * v.transpose();

  // Members change only once every test for the whole input has passed. From here on a source can
  // fail alone: its rows keep the zeros assigned here and its status stays false.
  m_sensors = sensors;
  m_weights.assign(static_cast<size_t>(3) * sources * sensors, 0.0);
  m_status.assign(static_cast<size_t>(sources), false);
  Eigen::Map<RowMatrix> w(m_weights.data(), 3 * sources, sensors);
  for (int s = 0; s < sources; ++s) {
    Eigen::MatrixXd gs = g.middleCols(3 * s, 3);
    Eigen::MatrixXd numer = gs.transpose() * ci;  // 3 x sensors
    Eigen::Matrix3d denom = numer * gs;
    // Rounding can leave the product slightly asymmetric, and the solver reads only one triangle.
    // The eval() finishes the sum before denom is overwritten, as its transpose is read on the
    // same line.
    denom = 0.5 * (denom + denom.transpose()).eval();
    Eigen::SelfAdjointEigenSolver<Eigen::Matrix3d> e(denom);
    const Eigen::Vector3d& ev = e.eigenvalues();  // ascending
    // Rank below two: no plane of the source is sensed, no filter.
    if (e.info() != Eigen::Success || !(ev(2) > 0.0) || !(ev(1) > ev(2) * 1e-10)) continue;
    // Eigenvalues ascend, so the last two columns span the sensed plane and the weakest direction
    // is dropped. Eigenvalues 0.001, 2 and 4 give the pseudo-inverse 0, 0.5 and 0.25 along their
    // vectors.
    Eigen::Matrix<double, 3, 2> u = e.eigenvectors().rightCols(2);
    Eigen::Matrix3d pinv = u * ev.tail(2).cwiseInverse().asDiagonal() * u.transpose();
    w.middleRows(3 * s, 3) = pinv * numer;
    m_status[static_cast<size_t>(s)] = true;
  }
  return true;
}

// Unlike makeWeights(), a refusal here only sets the message: the filters stay usable for the next
// block of data. `waves` must be a different vector from `data`, because it is resized while
// `data` is still mapped.
bool CLcmvWaveMakerqv::apply(const std::vector<double>& data, int samples, std::vector<double>& waves) {
  if (!ready()) {
    m_error = "The beamformer has no filters.";
    return false;
  }
  if (!sizeFits(data, m_sensors, samples)) {
    m_error = "The data does not have one row per sensor of the filters.";
    return false;
  }
  ConstMap x(data.data(), m_sensors, samples);
  ConstMap w(m_weights.data(), 3 * sources(), m_sensors);
  waves.resize(static_cast<size_t>(3) * sources() * samples);
  Eigen::Map<RowMatrix> y(waves.data(), 3 * sources(), samples);
  y.noalias() = w * x;
  return true;
}

int CLcmvWaveMakerqv::fillVirtWaves(const std::vector<CVirtSnsParamqv>& params, const std::vector<double>& data,
                                    int samples, CFaceVirtChnlWave& set, std::vector<int>* statuses) {
  std::vector<double> waves;
  // Both tests that answer -1 come before `set` or `statuses` is touched, so the caller's objects
  // are unchanged in that case.
  if (!apply(data, samples, waves)) return -1;
  if (static_cast<int>(params.size()) != sources()) {
    m_error = "There is not one virtual sensor record per source.";
    return -1;
  }
  if (statuses) statuses->assign(params.size(), 0);
  Eigen::Map<const RowMatrix> y(waves.data(), 3 * sources(), samples);
  Eigen::Map<const RowMatrix> w(m_weights.data(), 3 * sources(), m_sensors);
  int added = 0;
  std::vector<double> wave(static_cast<size_t>(samples));
  for (int s = 0; s < sources(); ++s) {
    if (!sourceOk(s)) continue;
    const CVirtSnsParamqv& param = params[static_cast<size_t>(s)];
    Eigen::Vector3d d(param.direction[0], param.direction[1], param.direction[2]);
    if (!d.allFinite()) continue;
    const RowMatrix ys = y.middleRows(3 * s, 3);
    if (d.norm() > 0.0) {
      d.normalize();
      // The filters answer only on the sensed plane: a direction off it gives no wave.
      const double reach = (w.middleRows(3 * s, 3).transpose() * d).norm();
      // The limit is relative to the strongest of the three filter rows. If the x and y rows have
      // norm 5 and the z row is zero, direction (0, 0, 1) reaches 0 and is skipped, while (1, 0,
      // 0) reaches 5.
      const double scale = w.middleRows(3 * s, 3).rowwise().norm().maxCoeff();
      if (!(reach > 1e-6 * scale)) continue;
    } else {
      // The means are removed only to find the direction, so that a constant offset does not
      // decide it; the wave below is taken from the uncentred ys.
      RowMatrix centred = ys.colwise() - ys.rowwise().mean();
      Eigen::Matrix3d power = centred * centred.transpose();
      Eigen::SelfAdjointEigenSolver<Eigen::Matrix3d> e(power);
      if (e.info() != Eigen::Success) continue;
      d = e.eigenvectors().col(2);
      Eigen::Index big = 0;
      // An eigenvector's sign is arbitrary, so it is fixed by the largest component: (-0.8, 0.6,
      // 0) becomes (0.8, -0.6, 0).
      d.cwiseAbs().maxCoeff(&big);
      if (d(big) < 0.0) d = -d;
    }
    Eigen::Map<Eigen::RowVectorXd>(wave.data(), samples) = d.transpose() * ys;

    auto* channel = new (std::nothrow) CVirtChnlWaveqv;
    if (!channel) continue;
    // The channel belongs to this loop until Add() returns, so each failing path deletes it and
    // goes on to the next source.
    if (!channel->addData(samples, wave.data()) || !channel->setVirtSnsParamqv(&param)) {
      delete channel;
      continue;
    }
    channel->setNameRawShow(param.name);
    try {
      set.Add(channel);
    } catch (const std::bad_alloc&) {
      delete channel;
      continue;
    }
    // Counted only after Add() succeeded, so the result equals the number of ones in `statuses`.
    ++added;
    if (statuses) (*statuses)[static_cast<size_t>(s)] = 1;
  }
  set.updateSampleRange();
  return added;
}
