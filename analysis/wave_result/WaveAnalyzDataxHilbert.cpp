// Hilbert record: series handling and archive.
#include "analysis/wave_result/WaveAnalyzDataxHilbert.h"

#include "afx/Archive.h"

CWaveAnalyzDataxHilbert::CWaveAnalyzDataxHilbert(const CWaveAnalyzDataxHilbert& other) : CWaveAnalyzDatax(other) {
  wad::copySeries(slots(), sampleCount, other.slots(), other.sampleCount);
}

CWaveAnalyzDataxHilbert& CWaveAnalyzDataxHilbert::operator=(const CWaveAnalyzDataxHilbert& other) {
  copyFrom(other);
  return *this;
}

CWaveAnalyzDataxHilbert::~CWaveAnalyzDataxHilbert() { clean(); }

int CWaveAnalyzDataxHilbert::copyFrom(const CWaveAnalyzDataxHilbert& other) {
  if (this == &other) return 1;
  if (!wad::copySeries(slots(), sampleCount, other.slots(), other.sampleCount)) return 0;
  CWaveAnalyzDatax::operator=(other);
  return 1;
}

int CWaveAnalyzDataxHilbert::clean() { return wad::cleanSeries(slots(), sampleCount); }

int CWaveAnalyzDataxHilbert::checkInitBuf(long long n) { return wad::initSeries(slots(), sampleCount, n); }

int CWaveAnalyzDataxHilbert::getWad(int series, double*& values, long long& count) const {
  values = seriesAt(series);
  count = sampleCount;
  return 1;
}

double CWaveAnalyzDataxHilbert::getSelectV(int series, long long index) const {
  const double* s = seriesAt(series);
  if (!s || index < 0 || index >= sampleCount) return 0.0;
  return s[index];
}

int CWaveAnalyzDataxHilbert09File::serialize(CArchive& ar) {
  if (ar.IsStoring() && !wad::storable(slots(), sampleCount)) return 0;
  return wad::serializeTagged(ar, "WAVEANALYZDATAFHILBERT", "Reading Hilbert data error!", "Hilbert file format error!",
                              [this](CArchive& a) { return serialize20190609(a); });
}

int CWaveAnalyzDataxHilbert09File::serialize20190609(CArchive& ar) {
  if (ar.IsStoring()) {
    storeHeader(ar);
    ar << sampleCount;
    wad::storeSeries(ar, slots(), sampleCount);
    return 1;
  }
  clean();
  loadHeader(ar);
  ar >> sampleCount;
  return wad::loadSeries(ar, slots(), sampleCount);
}
