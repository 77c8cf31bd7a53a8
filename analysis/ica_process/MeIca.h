// CMeIcaqv: the run controller of the ICA Std dialog. "Fast ICA" runs FastICA; "Info ICA" and
// "Neur ICA" have no standard algorithm of their own and run the second-order separation (SOBI),
// whose entries say so in their names.
#pragma once

#include "analysis/ica_process_bin/MeIcaRun.h"

#include <memory>

class CIcaBss;
class CIcaFastIca;
class CIcaRowMatrix;
class CTrialIcaDataqv;

class CMeIcaqv : public CMeIcaRun {
 public:
  CMeIcaqv();
  ~CMeIcaqv() override;

  int computeTrial(CMDTrialqv* trial, INT64 first, INT64 last) override;
  // The rows of the trial's ICA channels over first .. last, their channels recorded in the
  // new data's parameters; null when there is nothing to take.
  CIcaRowMatrix* gatherChannelRows(CMDTrialqv* trial, INT64 first, INT64 last, CTrialIcaDataqv* data);
  void releaseEngines();
  void afterRun() override { releaseEngines(); }
  bool hasEngine() const { return bss != nullptr; }

  int lagCount = 40;
  int trainedData = 1;  // also computes the components with the trained unmixing

 private:
  std::unique_ptr<CIcaBss> bss;
  std::unique_ptr<CIcaFastIca> fast;
};
