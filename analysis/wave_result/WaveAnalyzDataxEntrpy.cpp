// Entropy record: its parameters beside the series, and its archive.
#include "analysis/wave_result/WaveAnalyzDataxEntrpy.h"

#include "afx/Archive.h"

// Keeps the entropy parameters together with two series whose copying, freeing and archive framing
// are done by the base class. Assignment goes through copyFrom, and serialize hands
// serializeSeries a lambda for the three values that belong to this record alone.
CWaveAnalyzDataxEntrpy::CWaveAnalyzDataxEntrpy(const CWaveAnalyzDataxEntrpy& other) = default;

CWaveAnalyzDataxEntrpy& CWaveAnalyzDataxEntrpy::operator=(const CWaveAnalyzDataxEntrpy& other) {
  copyFrom(other);
  return *this;
}

CWaveAnalyzDataxEntrpy::~CWaveAnalyzDataxEntrpy() = default;

int CWaveAnalyzDataxEntrpy::copyFrom(const CWaveAnalyzDataxEntrpy& other) {
  if (this == &other) return 1;
  // The series go first because only this step can fail; a 0 leaves the parameters untouched.
  if (!copySeriesFrom(other)) return 0;
  disperseR = other.disperseR;
  standardDeviation = other.standardDeviation;
  option = other.option;
  return 1;
}

int CWaveAnalyzDataxEntrpy::cleanData() { return freeSeries(); }

// The standard deviation comes before the dispersion ratio, unlike the member order.
int CWaveAnalyzDataxEntrpy09File::serialize(CArchive& ar) {
  return serializeSeries(ar, "WAVEANALYSISDATAENTOPY", "Reading entropy data error!", " entropy file format error!",
                         [this](CArchive& a) {
                           // Loading must read in exactly this order, since the stream carries no
                           // names.
                           if (a.IsStoring()) a << standardDeviation << disperseR << option;
                           else a >> standardDeviation >> disperseR >> option;
                         });
}
