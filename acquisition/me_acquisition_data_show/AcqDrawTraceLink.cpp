// The trace drawing's link to the data set, with the one that finds nothing.
#include "acquisition/me_acquisition_data_show/AcqDrawTraceLink.h"

namespace {

// Keeps the link that the trace drawing calls for counters, samples, marks and texts, with a
// built-in one that has nothing to show. Both access functions work on one file-level pointer,
// which the setter replaces without a lock and the getter dereferences on each call.
class NoTraces final : public CAcqDrawTraceLink {
 public:
  INT64 getAcqSampleCount(CMeAcqDataqv*) override { return 0; }
  INT64 getTrialSwitchCount(CMeAcqDataqv*) override { return 0; }
  CMeAcqTrialqv* getTrialPrev2Record(CMeAcqDataqv*, int) override { return nullptr; }
  double* getMonitTrlChnlDataWave(CMeAcqDataqv*, int, bool) override { return nullptr; }
  double getShowZoomChnlMonit(CMeAcqDataqv*, int) override { return 0; }
  int getTotalChnlMonit(CMeAcqDataqv*, bool) override { return 0; }
  CString getChnlNameMonit(CMeAcqDataqv*, int, bool) override { return CString(); }
  CString getSelectUnitMonit(CMeAcqDataqv*, int) override { return CString(); }
  CString getSessionName(CMeAcqDataqv*) override { return CString(); }
  double getSampleRate(CMeAcqDataqv*) override { return 0; }
  double getLatency4ptSecond(CMeAcqDataqv*, INT64) override { return 0; }
  INT64 getPts4LatencyMs(CMeAcqDataqv*, double) override { return 0; }
  int getSelect(CMeAcqDataqv*, INT64& first, INT64& last) override {
    // The outputs are cleared although 0 is returned, so a caller that ignores the result still
    // reads a defined range.
    first = last = 0;
    return 0;
  }
  int setSelect(CMeAcqDataqv*, INT64, INT64) override { return 0; }
  int getCurrentTrialIndex(CMeAcqDataqv*) override { return 0; }
  int getMarkLineKind(CMeAcqDataqv*) override { return 0; }
  CMarkerManagerqv* getShowMarkLineManager(CMeAcqDataqv*, int) override { return nullptr; }
  // -1 means there is no segment marker manager; 0 would claim one without marks.
  int getSegmentMarkCount(CMeAcqDataqv*) override { return -1; }
  int getRecordResample(CMeAcqDataqv*, INT64& resample) override {
    resample = 0;
    return 0;
  }
  int getInvertHighlight(CMeAcqDataqv*) override { return 0; }
  double getZoomMEGSensor(CMeAcqDataqv*) override { return 0; }
};

NoTraces noTraces;
CAcqDrawTraceLink* current = &noTraces;

}  // namespace

CAcqDrawTraceLink& acqDrawTraceLink() { return *current; }

// Null selects the built-in link instead of being stored, which is why the getter can dereference
// without a test. The caller keeps ownership of its link and must reset it here before destroying
// it.
void setAcqDrawTraceLink(CAcqDrawTraceLink* link) { current = link ? link : &noTraces; }
