// Entropy record: series handling and archive.
#include "analysis/wave_result/WaveAnalyzDataxEntrpy.h"

#include "afx/Archive.h"

CWaveAnalyzDataxEntrpy::CWaveAnalyzDataxEntrpy(const CWaveAnalyzDataxEntrpy& other) : CWaveAnalyzDatax(other) {
  disperseR = other.disperseR;
  standardDeviation = other.standardDeviation;
  option = other.option;
  wad::copySeries(slots(), sampleCount, other.slots(), other.sampleCount);
}

CWaveAnalyzDataxEntrpy& CWaveAnalyzDataxEntrpy::operator=(const CWaveAnalyzDataxEntrpy& other) {
  copyFrom(other);
  return *this;
}

CWaveAnalyzDataxEntrpy::~CWaveAnalyzDataxEntrpy() { cleanData(); }

int CWaveAnalyzDataxEntrpy::copyFrom(const CWaveAnalyzDataxEntrpy& other) {
  if (this == &other) return 1;
  if (!wad::copySeries(slots(), sampleCount, other.slots(), other.sampleCount)) return 0;
  CWaveAnalyzDatax::operator=(other);
  disperseR = other.disperseR;
  standardDeviation = other.standardDeviation;
  option = other.option;
  return 1;
}

int CWaveAnalyzDataxEntrpy::cleanData() { return wad::cleanSeries(slots(), sampleCount); }

int CWaveAnalyzDataxEntrpy::getWad(int series, double*& values, long long& count) const {
  values = seriesAt(series);
  count = sampleCount;
  return 1;
}

double CWaveAnalyzDataxEntrpy::getSelectV(int series, long long index) const {
  const double* s = seriesAt(series);
  if (!s || index < 0 || index >= sampleCount) return 0.0;
  return s[index];
}

int CWaveAnalyzDataxEntrpy09File::serialize(CArchive& ar) {
  if (ar.IsStoring() && !wad::storable(slots(), sampleCount)) return 0;
  return wad::serializeTagged(ar, "WAVEANALYSISDATAENTOPY", "Reading entropy data error!", " entropy file format error!",
                              [this](CArchive& a) { return serialize20190609(a); });
}

// The standard deviation comes before the dispersion ratio, unlike the member order.
int CWaveAnalyzDataxEntrpy09File::serialize20190609(CArchive& ar) {
  if (ar.IsStoring()) {
    storeHeader(ar);
    ar << standardDeviation << disperseR << option << sampleCount;
    wad::storeSeries(ar, slots(), sampleCount);
    return 1;
  }
  cleanData();
  loadHeader(ar);
  ar >> standardDeviation >> disperseR >> option >> sampleCount;
  return wad::loadSeries(ar, slots(), sampleCount);
}
