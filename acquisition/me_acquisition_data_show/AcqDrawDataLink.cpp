// The link of the trace display to the data model, with the one that finds nothing.
#include "acquisition/me_acquisition_data_show/AcqDrawDataLink.h"

namespace {

// Keeps the link through which the trace display reaches the data model, and answers with null,
// zero and empty results while no other link is installed. The setter replaces one file-level
// pointer and the getter dereferences it on each call, so code holding an earlier reference stays
// on the old link.
class NoData final : public CAcqDrawDataLink {
 public:
  CMeAcqTrialqv* getTrialRecord(CMeAcqDataqv*, int, int) override { return nullptr; }
  INT64 getTotalSample(CMeAcqDataqv*) override { return 0; }
  int hasChannelArray(CMeAcqTrialqv*) override { return 0; }
  int getTotalChannel(CMeAcqTrialqv*) override { return 0; }
  int hasChannel(CMeAcqTrialqv*, int) override { return 0; }
  CString showName(CMeAcqTrialqv*, int) override { return CString(); }
  int setCurntChnlIndx(CMeAcqTrialqv*, int) override { return 0; }
  int isShowChnl4Alltrials(CMeAcqDataqv*, int) override { return 0; }
  int isGoodChnl4Alltrials(CMeAcqDataqv*, int) override { return 0; }
  int setShowChnl4Alltrials(CMeAcqDataqv*, int, int) override { return 0; }
  int getChnlShow_PhycVirt(CMeAcqDataqv*, int) override { return 0; }
  CString getSelectDataValueUnitMonit(CMeAcqDataqv*, int, INT64, INT64, int) override { return CString(); }
};

NoData noData;
// Not owned: only the address is kept, so an installed link must outlive its use here.
CAcqDrawDataLink* current = &noData;

}  // namespace

CAcqDrawDataLink& acqDrawDataLink() { return *current; }

void setAcqDrawDataLink(CAcqDrawDataLink* link) { current = link ? link : &noData; }
