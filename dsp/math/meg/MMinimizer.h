// A non-linear fitter: the problem and run state with caller-supplied callbacks (CMMinimizer)
// and a Levenberg-Marquardt fit of a model to measured data with central-difference
// derivatives (CMMinimizer01Basic, complete class CMMinimizerqv).
#pragma once

#include "afx/CopyableAtomic.h"
#include "outside/matrix/Vector.h"

#include <memory>
#include <string>
#include <vector>

class CMMinimizer : public CVectorqv {
 public:
  using Matrix = std::vector<std::vector<double>>;
  using CostFunc = double (*)(void* context, std::vector<double>& params);
  // Fills model (shaped like the data) at params and points data and weights at the measured
  // values and their weights, which stay valid during the run.
  using FitDataFunc = void (*)(void* context, std::vector<double>& params, Matrix** data, Matrix** weights,
                               Matrix* model);
  using ReportFunc = void (*)(void* context, CMMinimizer* who, std::vector<double>& params, double cost,
                              int costEvaluations, bool done);

  CMMinimizer() = default;
  CMMinimizer(const CMMinimizer&) = default;
  CMMinimizer& operator=(const CMMinimizer&) { return *this; }  // copies nothing
  virtual ~CMMinimizer() = default;

  void specifyCostFunc(CostFunc f, const void* context, int requiredParams);
  void specifyFitDataFunc(FitDataFunc f, const void* context);
  void specifyReportFunc(ReportFunc f, const void* context);
  // With a required parameter count, a guess (limits) of another size is reported; it is
  // copied all the same, and the preparation of the next run refuses it.
  void setInitialGuess(const std::vector<double>& g);
  void setLimits(const std::vector<double>& l);

  virtual void start() = 0;
  virtual void stop() { m_stopRequested = true; }  // takes effect after the current step

  const std::string& getType() const { return m_type; }
  int getNumRequiredParams() const { return m_nRequiredParams; }
  const std::vector<double>& getInitialGuess() const { return m_initialGuess; }
  const std::vector<double>& getLimits() const { return m_limits; }
  std::vector<double>& getOptimalParams() { return m_optimalParams; }
  double getOptimalCost() const { return m_optimalCost; }
  bool done() const { return m_done; }
  bool converging() const { return m_converging; }
  int getIterationCount() const { return m_iterationCount; }
  int getMaxTries() const { return m_maxTries; }
  int operator==(const CMMinimizer&) const { return 0; }

 protected:
  void setOptimalParams(const std::vector<double>& p) { m_optimalParams = p; }
  void setOptimalCost(double c) { m_optimalCost = c; }
  void done(bool d) { m_done = d; }
  void converging(bool c) { m_converging = c; }
  void iterate() { ++m_iterationCount; }
  void setMaxTries(int n) { m_maxTries = n; }
  void requestStop() { m_stopRequested = true; }
  void requestStop(bool s) { m_stopRequested = s; }
  bool stopRequested() const { return m_stopRequested; }
  void resetCostEvalCount() { m_costEvaluations = 0; }
  void incrCostEvalCount() { ++m_costEvaluations; }
  int getCostEvalCount() const { return m_costEvaluations; }
  double evaluateCost(std::vector<double>& p);
  void getFitData(std::vector<double>& p, Matrix** data, Matrix** weights, Matrix* model);
  void reportProgress(CMMinimizer* who, std::vector<double>& p, double cost, int evaluations, bool isDone);
  bool hasFitData() const { return m_fitData != nullptr; }
  bool hasReport() const { return m_report != nullptr; }
  // Checks the problem and resets the run state; false when a check failed, and the run
  // does not start then.
  virtual bool prepare();

 private:
  int m_nRequiredParams = 0;
  std::vector<double> m_initialGuess;
  std::vector<double> m_limits;
  std::vector<double> m_optimalParams;
  double m_optimalCost = 0;
  // Set by stop() from another thread while the run polls it; a copy takes its value.
  CopyableAtomic<bool> m_stopRequested{false};
  bool m_done = false;
  bool m_converging = true;
  int m_iterationCount = 0;
  int m_maxTries = 0;
  int m_costEvaluations = 0;
  std::string m_type;
  CostFunc m_cost = nullptr;
  void* m_costContext = nullptr;
  FitDataFunc m_fitData = nullptr;
  void* m_fitDataContext = nullptr;
  ReportFunc m_report = nullptr;
  void* m_reportContext = nullptr;
};

class CMMinimizer01Basic : public CMMinimizer {
 public:
  static const std::string ID;  // "LevMarquardt"

  CMMinimizer01Basic();
  CMMinimizer01Basic(const CMMinimizer01Basic& other);
  // This layer's own members only; the base stays.
  CMMinimizer01Basic& operator=(const CMMinimizer01Basic& other);

  void start() override;
  double getCostTolerance() const { return m_costTolerance; }
  void setCostTolerance(double t) { m_costTolerance = t; }

 protected:
  // Also needs a guess and limits of one size and a fit-data function. The derivative step of
  // a parameter is 5e-6 of its limit; a zero limit takes 1e-6 of the guess (or 1e-6).
  bool prepare() override;
  // chi^2 / divisor at params, with the curvature alpha and gradient beta; not-a-number when
  // the model's shape differs from the data's.
  double calcAlphaAndBeta(std::vector<double>& params, Matrix& alpha, std::vector<double>& beta);
  double stepTowardMinimum();
  void doMinimization();

  double m_costTolerance = 1e-12;
  int m_costDivisor = 1;
  double m_lambda = -1;
  double m_lastCost = 0;
  std::vector<double> m_current;
  std::vector<double> m_steps;
  Matrix m_alpha;
  std::vector<double> m_beta;
  Matrix m_model;
  std::vector<std::unique_ptr<Matrix>> m_plusModels;
  std::vector<std::unique_ptr<Matrix>> m_minusModels;

 private:
  void copyStores(const CMMinimizer01Basic& other);
};

class CMMinimizerqv : public CMMinimizer01Basic {};
