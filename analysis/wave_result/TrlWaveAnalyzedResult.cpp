// Trial wave-analysis results: copies, clearing and archive.
#include "analysis/wave_result/TrlWaveAnalyzedResult.h"

#include "afx/Archive.h"

// Each channel result duplicates its own records. One that runs out of memory ends up empty
// without any report, while the two numbers are copied regardless; copyFrom is the form that
// reports failure.
CTrlWaveAnalyzedResult::CTrlWaveAnalyzedResult(const CTrlWaveAnalyzedResult& other)
    : channelResult1(other.channelResult1), channelResult2(other.channelResult2), channelResult3(other.channelResult3) {
  trialValue1 = other.trialValue1;
  trialValue2 = other.trialValue2;
}

CTrlWaveAnalyzedResult& CTrlWaveAnalyzedResult::operator=(const CTrlWaveAnalyzedResult& other) {
  copyFrom(other);
  return *this;
}

CTrlWaveAnalyzedResult::~CTrlWaveAnalyzedResult() {
  channelResult3.cleanAll();
  channelResult2.cleanAll();
  channelResult1.cleanAll();
}

int CTrlWaveAnalyzedResult::copyFrom(const CTrlWaveAnalyzedResult& other) {
  if (this == &other) return 1;
  CChnlWaveAnalyzedResultqv made1, made2, made3;
  if (!made1.copyFrom(other.channelResult1) || !made2.copyFrom(other.channelResult2) ||
      !made3.copyFrom(other.channelResult3)) {
    // Nothing here has changed yet, and the locals free whatever they had already duplicated.
    return 0;
  }
  // The swaps cannot fail, so the three results change together. The locals now hold the old
  // records and free them on return.
  channelResult1.swap(made1);
  channelResult2.swap(made2);
  channelResult3.swap(made3);
  trialValue1 = other.trialValue1;
  trialValue2 = other.trialValue2;
  return 1;
}

int CTrlWaveAnalyzedResult::clean() {
  channelResult1.cleanAll();
  channelResult2.cleanAll();
  channelResult3.cleanAll();
  trialValue1 = 0;
  trialValue2 = 0;
  return 1;
}

// Each level reports its own failure: a channel result whose body cannot be read shows its
// message, then this level shows another.
int CTrlWaveAnalyzedResult09File::serialize(CArchive& ar) {
  return wad::serializeTagged(ar, "TRIALWAVEANALYSISRESULTS", "Reading Channel-wave-analysis data error!",
                              " entropy file format error!", [this](CArchive& a) { return serialize20190609(a); });
}

// Stops at the first channel result that fails: the rest of the data is not where expected.
int CTrlWaveAnalyzedResult09File::serialize20190609(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << trialValue1 << trialValue2;
  } else {
    clean();
    ar >> trialValue1 >> trialValue2;
  }
  // One statement serves both directions, since each channel result asks the archive whether it is
  // storing and frames its data with its own tag and version.
  return channelResult1.serialize(ar) && channelResult2.serialize(ar) && channelResult3.serialize(ar) ? 1 : 0;
}
