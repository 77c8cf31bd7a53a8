// The minimiser's problem state and the Levenberg-Marquardt run.
#include "dsp/math/meg/MMinimizer.h"

#include "outside/matrix/Vector04VUtil.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

// Minimises the weighted squared difference between measured data and a model supplied through
// callbacks. The caller specifies callbacks, guess and limits, then calls start, which prepares
// the run and repeats damped steps until the cost settles, the tries run out, a stop is requested
// or a step fails. calcAlphaAndBeta turns parameters into cost, curvature and gradient;
// stepTowardMinimum solves for a change and keeps it only if the cost falls. m_current,
// m_lastCost, m_alpha and m_beta describe the last accepted point and must change together.
const std::string CMMinimizer01Basic::ID = "LevMarquardt";

// The context is kept as a bare pointer and handed back to the callback, so it must outlive the
// run. Its const is cast away only to fit the callback's signature. A requiredParams of 0 turns
// off the size checks in the setters.
void CMMinimizer::specifyCostFunc(CostFunc f, const void* context, int requiredParams) {
  m_cost = f;
  m_costContext = const_cast<void*>(context);
  m_nRequiredParams = requiredParams;
}

void CMMinimizer::specifyFitDataFunc(FitDataFunc f, const void* context) {
  m_fitData = f;
  m_fitDataContext = const_cast<void*>(context);
}

void CMMinimizer::specifyReportFunc(ReportFunc f, const void* context) {
  m_report = f;
  m_reportContext = const_cast<void*>(context);
}

// The size is compared with the count known at this moment, so specifyCostFunc has to come first
// for this check to apply.
void CMMinimizer::setInitialGuess(const std::vector<double>& g) {
  if (m_nRequiredParams != 0)
    QV_Assert(g.size() == static_cast<size_t>(m_nRequiredParams),
              "Initial guess does not match required number of parameters");
  m_initialGuess = g;
}

void CMMinimizer::setLimits(const std::vector<double>& l) {
  if (m_nRequiredParams != 0)
    QV_Assert(l.size() == static_cast<size_t>(m_nRequiredParams),
              "Size of limits does not match number of required parameters.");
  m_limits = l;
}

double CMMinimizer::evaluateCost(std::vector<double>& p) {
  incrCostEvalCount();
  return m_cost(m_costContext, p);
}

void CMMinimizer::getFitData(std::vector<double>& p, Matrix** data, Matrix** weights, Matrix* model) {
  m_fitData(m_fitDataContext, p, data, weights, model);
}

void CMMinimizer::reportProgress(CMMinimizer* who, std::vector<double>& p, double cost, int evaluations, bool isDone) {
  if (m_report) m_report(m_reportContext, who, p, cost, evaluations, isDone);
}

// A failed check ends the preparation with false and the run does not start: running on
// would call a missing callback or hand the model a parameter vector of the wrong size.
bool CMMinimizer::prepare() {
  bool ok = QV_Assert(m_cost != nullptr, "Cost function is not defined.");
  // QV_Assert stands to the left of && so that this check is evaluated even when the previous one
  // failed.
  ok = QV_Assert(!m_initialGuess.empty() || m_nRequiredParams != 0,
                 "Initial guess does not match required number of parameters") &&
       ok;
  if (m_nRequiredParams != 0)
    ok = QV_Assert(m_initialGuess.size() == static_cast<size_t>(m_nRequiredParams),
                   "Initial guess does not match required number of parameters") &&
         ok;
  m_iterationCount = 0;
  m_done = false;
  m_converging = true;
  // A stop() made before the run starts is cleared here and has no effect on it.
  m_stopRequested = false;
  return ok;
}

CMMinimizer01Basic::CMMinimizer01Basic() { setMaxTries(250); }

CMMinimizer01Basic::CMMinimizer01Basic(const CMMinimizer01Basic& other) : CMMinimizer(other) { copyStores(other); }

CMMinimizer01Basic& CMMinimizer01Basic::operator=(const CMMinimizer01Basic& other) {
  // Without this test a self-assignment would clear the model lists before copying from them.
  if (this != &other) copyStores(other);
  return *this;
}

void CMMinimizer01Basic::copyStores(const CMMinimizer01Basic& other) {
  m_costTolerance = other.m_costTolerance;
  m_costDivisor = other.m_costDivisor;
  m_lambda = other.m_lambda;
  m_lastCost = other.m_lastCost;
  m_current = other.m_current;
  m_steps = other.m_steps;
  m_alpha = other.m_alpha;
  m_beta = other.m_beta;
  m_model = other.m_model;
  m_plusModels.clear();
  m_minusModels.clear();
  // The lists own their matrices through unique_ptr, so each matrix is cloned and the two objects
  // fill separate stores.
  for (const auto& m : other.m_plusModels) m_plusModels.push_back(std::make_unique<Matrix>(*m));
  for (const auto& m : other.m_minusModels) m_minusModels.push_back(std::make_unique<Matrix>(*m));
}

bool CMMinimizer01Basic::prepare() {
  bool ok = CMMinimizer::prepare();
  const std::vector<double>& guess = getInitialGuess();
  const std::vector<double>& limits = getLimits();
  ok = QV_Assert(!guess.empty(), "Initial guess not specified.") && ok;
  ok = QV_Assert(!limits.empty(), "Limits not specified.") && ok;
  ok = QV_Assert(guess.size() == limits.size(), "Initial guess and limits not the same size.") && ok;
  ok = QV_Assert(hasFitData(), "Fit data function is not defined.") && ok;
  if (!ok) return false;
  const size_t n = guess.size();
  m_current = guess;
  m_steps.resize(n);
  for (size_t i = 0; i < n; ++i) {
    // A limit of 200 gives a step of 0.001. The test below is written as !(step > 0.0) so that
    // not-a-number takes the fallback too; a guess of 3 with an infinite limit gets 3e-6.
    double step = std::fabs(limits[i]) * 5e-6;
    // A zero limit would give a zero step and derivatives of 0/0.
    if (!(step > 0.0) || !std::isfinite(step)) step = guess[i] != 0.0 ? 1e-6 * std::fabs(guess[i]) : 1e-6;
    m_steps[i] = step;
  }
  resetCostEvalCount();
  setOptimalParams(m_current);
  setOptimalCost(DBL_MAX);
  CVector04VUtil::ResizeMatrixIfNecessary(&m_alpha, n, n);
  CVector04VUtil::ResizeVectorIfNecessary(&m_beta, n);
  for (size_t i = 0; i < n; ++i) {
    m_plusModels.push_back(std::make_unique<Matrix>());
    m_minusModels.push_back(std::make_unique<Matrix>());
  }
  // A negative lambda makes the next stepTowardMinimum evaluate the starting point first.
  m_lambda = -1;
  return true;
}

// Calls the model 2n + 1 times: once at params, then twice per parameter with only that one moved.
// The curvature is built from products of first derivatives, so no second derivatives are needed.
double CMMinimizer01Basic::calcAlphaAndBeta(std::vector<double>& params, Matrix& alpha, std::vector<double>& beta) {
  const size_t n = params.size();
  CVector04VUtil::ResizeMatrixIfNecessary(&alpha, n, n);
  CVector04VUtil::ResizeVectorIfNecessary(&beta, n);
  // The sums below accumulate, and stepTowardMinimum passes in matrices and vectors that still
  // hold earlier values.
  CVector04VUtil::ClearMatrix(&alpha);
  std::fill(beta.begin(), beta.end(), 0.0);
  Matrix* data = nullptr;
  Matrix* weights = nullptr;
  getFitData(params, &data, &weights, &m_model);
  // Each preparation appends a set of stores; the first n of each list are used.
  for (size_t i = 0; i < n; ++i) {
    std::vector<double> p = params;
    // Pointers returned by the shifted calls are dropped; the sums use the data and weights of the
    // first call.
    Matrix* ignoredData = nullptr;
    Matrix* ignoredWeights = nullptr;
    p[i] = params[i] + m_steps[i];
    getFitData(p, &ignoredData, &ignoredWeights, m_plusModels[i].get());
    p[i] = params[i] - m_steps[i];
    getFitData(p, &ignoredData, &ignoredWeights, m_minusModels[i].get());
  }
  // All 2n + 1 model calls count as one cost evaluation.
  incrCostEvalCount();
  if (!data || !weights || weights->size() != data->size() || m_model.size() != data->size())
    return std::numeric_limits<double>::quiet_NaN();
  double chi2 = 0.0;
  std::vector<double> dyda(n);
  for (size_t k = 0; k < data->size(); ++k) {
    const size_t cols = (*data)[k].size();
    if ((*weights)[k].size() != cols || m_model[k].size() != cols) return std::numeric_limits<double>::quiet_NaN();
    // Row lengths may differ from one another, so each row is checked in every model before it is
    // indexed.
    for (size_t i = 0; i < n; ++i) {
      const Matrix& P = *m_plusModels[i];
      const Matrix& M = *m_minusModels[i];
      if (P.size() != data->size() || M.size() != data->size() || P[k].size() != cols || M[k].size() != cols)
        return std::numeric_limits<double>::quiet_NaN();
    }
    for (size_t m = 0; m < cols; ++m) {
      const double y = (*data)[k][m], f = m_model[k][m], g = (*weights)[k][m];
      // With a step of 0.001 and model values 10.002 and 9.998 the derivative is 0.004 / 0.002 =
      // 2.
      for (size_t i = 0; i < n; ++i)
        dyda[i] = ((*m_plusModels[i])[k][m] - (*m_minusModels[i])[k][m]) / (2.0 * m_steps[i]);
      for (size_t j = 0; j < n; ++j) {
        for (size_t l = 0; l < n; ++l) alpha[j][l] += g * dyda[j] * dyda[l];
        beta[j] += g * dyda[j] * (y - f);
      }
      chi2 += (y - f) * (y - f) * g;
    }
  }
  return chi2 / m_costDivisor;
}

double CMMinimizer01Basic::stepTowardMinimum() {
  if (m_lambda < 0) {
    m_lambda = 0.01;
    m_lastCost = calcAlphaAndBeta(m_current, m_alpha, m_beta);
    setOptimalParams(m_current);
    setOptimalCost(m_lastCost);
    // Without a finite starting cost no trial could be judged; doMinimization sees converging()
    // false and ends the run.
    if (!std::isfinite(m_lastCost)) {
      converging(false);
      return 1e20;
    }
  }
  // Damping adds lambda times the largest curvature to every diagonal element, so a
  // parameter the model does not depend on still gets a bounded (zero) step.
  const size_t n = m_current.size();
  double maxDiag = 0.0;
  for (size_t j = 0; j < n; ++j) maxDiag = std::max(maxDiag, m_alpha[j][j]);
  // A copy is damped because m_alpha has to stay as computed: after a refused step the next one
  // starts from it again with a larger lambda.
  Matrix covar = m_alpha;
  // With lambda 0.01 and diagonal elements 100 and 0, both grow by 1, to 101 and 1.
  for (size_t j = 0; j < n; ++j) covar[j][j] += m_lambda * maxDiag;
  std::vector<double> da = m_beta;
  if (!CVector04VUtil::GaussJordan(covar, da)) {
    converging(false);
    return 1e20;
  }
  std::vector<double> trial = m_current;
  for (size_t j = 0; j < n; ++j) trial[j] += da[j];
  // covar and da have served their purpose once trial is formed, so they now receive the curvature
  // and gradient at the trial point.
  const double trialCost = calcAlphaAndBeta(trial, covar, da);
  // A not-a-number cost fails this comparison, so a trial with a misshapen model is refused like
  // one that raises the cost.
  if (trialCost < m_lastCost) {
    m_lambda /= 10.0;
    m_lastCost = trialCost;
    m_alpha = covar;
    m_beta = da;
    m_current = trial;
    setOptimalParams(trial);
    setOptimalCost(trialCost);
  } else {
    // The point stays where it was; stronger damping makes the next trial step shorter.
    m_lambda *= 10.0;
  }
  return trialCost;
}

void CMMinimizer01Basic::doMinimization() {
  m_lambda = -1;
  const double t0 = stepTowardMinimum();
  // The first step counts as a try, so a limit of 250 leaves at most 249 passes of the loop.
  iterate();
  if (!converging()) return;
  double b = t0, best = t0;
  int i = 0;
  bool isDone = false;
  do {
    const double t = stepTowardMinimum();
    // t is the cost of the trial, accepted or not, while cost is that of the best accepted point.
    const double cost = getOptimalCost();
    iterate();
    // Difference relative to the mean: 99 after 101 gives 2 / 100 = 0.02. Two costs near zero are
    // taken as equal, which avoids 0 / 0.
    const double r = cost < 1e-20 && b < 1e-20 ? 0.0 : std::fabs(cost - b) / ((std::fabs(cost) + std::fabs(b)) / 2.0);
    // Three practically flat steps mean convergence. From the second pass on, a refused step
    // leaves cost equal to b and so counts too. The count restarts only when the trial cost is
    // more than 0.01 away from b, so flat steps need not be consecutive.
    if (cost - b <= 0 && r < 1e-12) {
      ++i;
    } else if (std::fabs(t - b) > 0.01) {
      i = 0;
    }
    if (m_lambda > 1e20) {
      converging(false);
      isDone = true;
    } else if (i >= 3) {
      converging(true);
      isDone = true;
    } else if (getIterationCount() >= getMaxTries() || stopRequested()) {
      converging(false);
      isDone = true;
    } else {
      isDone = !converging();
    }
    // Comes after the decision, so the last report of the loop carries isDone as true.
    if (hasReport()) reportProgress(this, getOptimalParams(), cost, getCostEvalCount(), isDone);
    best = std::min(best, cost);
    b = cost;
  } while (!isDone);
  if (converging()) setOptimalCost(best);
}

void CMMinimizer01Basic::start() {
  // The base preparation sets converging to true even when a check fails, so it has to be taken
  // back here.
  if (!prepare()) {
    converging(false);
    return;
  }
  doMinimization();
}
