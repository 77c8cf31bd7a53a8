// Hilbert record: series handling and archive.
#include "analysis/wave_result/WaveAnalyzDataxHilbert.h"

#include "afx/Archive.h"

// Adds no data of its own to the two series of the base class, so copying, freeing and archiving
// all pass straight to the shared series helpers.
CWaveAnalyzDataxHilbert::CWaveAnalyzDataxHilbert(const CWaveAnalyzDataxHilbert& other) = default;

CWaveAnalyzDataxHilbert& CWaveAnalyzDataxHilbert::operator=(const CWaveAnalyzDataxHilbert& other) {
  copyFrom(other);
  return *this;
}

CWaveAnalyzDataxHilbert::~CWaveAnalyzDataxHilbert() = default;

int CWaveAnalyzDataxHilbert::copyFrom(const CWaveAnalyzDataxHilbert& other) {
  if (this == &other) return 1;
  return copySeriesFrom(other);
}

int CWaveAnalyzDataxHilbert::clean() { return freeSeries(); }

int CWaveAnalyzDataxHilbert::checkInitBuf(long long n) { return wad::initSeries(slots(), sampleCount, n); }

int CWaveAnalyzDataxHilbert09File::serialize(CArchive& ar) {
  // The empty lambda stands where other records archive their parameters; a new field would have
  // to be stored and loaded there.
  return serializeSeries(ar, "WAVEANALYZDATAFHILBERT", "Reading Hilbert data error!", "Hilbert file format error!",
                         [](CArchive&) {});
}
