// CSpctmCxcTimFreqLink: the frequency-domain cross-channel facade as the time-frequency
// analysers see it. Each call hands the analyser's names and counters to the facade and runs
// the facade's own trial operations; the trials' cross-channel data are those of subsystem 19.
#pragma once

#include "analysis/time_frequency/TimFreqLinks.h"

class CSpctmCCDataPrcsFaceqv;

class CSpctmCxcTimFreqLink : public CTimFreqCrossChnl {
 public:
  explicit CSpctmCxcTimFreqLink(CSpctmCCDataPrcsFaceqv* face) : m_face(face) {}

  int cmpTrlSpctmCCDataX(CMDTrialqv* trial, CMDTrialqv* rslt, int type) override;
  int cmpTrlSpctmCCData2TrlSum(CMDTrialqv* rslt, int type) override;
  int hasCCData(CMDTrialqv* trial, int cls) override;
  int scaleCCData(CMDTrialqv* trial, int cls, double factor) override;
  int addCCData(CMDTrialqv* into, CMDTrialqv* from, int cls, bool initialise) override;
  int showDlgCwtGbtCCDSet(CArrayMEDataSetqv* list) override;

 private:
  void handOver();
  CSpctmCCDataPrcsFaceqv* m_face;
};
