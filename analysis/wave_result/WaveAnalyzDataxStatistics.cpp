// Statistics record: series handling and archive.
#include "analysis/wave_result/WaveAnalyzDataxStatistics.h"

#include "afx/Archive.h"

// Holds four series of one length and three options, with slots() presenting the series as one set
// to the wad helpers that copy, free and archive them. Reading goes through seriesAt, which turns
// a number into an array, and serialize wraps the versioned body in a tag. The record owns its
// arrays and frees them in its destructor.
CWaveAnalyzDataxStatistics::CWaveAnalyzDataxStatistics(const CWaveAnalyzDataxStatistics& other)
    : CWaveAnalyzDatax(other) {
  option1 = other.option1;
  option2 = other.option2;
  option3 = other.option3;
  wad::copySeries(slots(), sampleCount, other.slots(), other.sampleCount);
}

CWaveAnalyzDataxStatistics& CWaveAnalyzDataxStatistics::operator=(const CWaveAnalyzDataxStatistics& other) {
  copyFrom(other);
  return *this;
}

CWaveAnalyzDataxStatistics::~CWaveAnalyzDataxStatistics() { clean(); }

int CWaveAnalyzDataxStatistics::copyFrom(const CWaveAnalyzDataxStatistics& other) {
  if (this == &other) return 1;
  // The one step that can fail comes first, so a 0 leaves the options and the base part unchanged.
  if (!wad::copySeries(slots(), sampleCount, other.slots(), other.sampleCount)) return 0;
  CWaveAnalyzDatax::operator=(other);
  option1 = other.option1;
  option2 = other.option2;
  option3 = other.option3;
  return 1;
}

int CWaveAnalyzDataxStatistics::clean() { return wad::cleanSeries(slots(), sampleCount); }

double* CWaveAnalyzDataxStatistics::seriesAt(int series) const {
  switch (series) {
    case 1: return series1;
    case 2: return series2;
    case 3: return series3;
    default: return series0;
  }
}

int CWaveAnalyzDataxStatistics::getWad(int series, double*& values, long long& count) const {
  values = seriesAt(series);
  count = sampleCount;
  return 1;
}

double CWaveAnalyzDataxStatistics::getSelectV(int series, long long index) const {
  const double* s = seriesAt(series);
  // A missing series and an index outside 0 to sampleCount - 1 both give 0.0, which a caller
  // cannot tell from a stored zero.
  if (!s || index < 0 || index >= sampleCount) return 0.0;
  return s[index];
}

int CWaveAnalyzDataxStatistics09File::serialize(CArchive& ar) {
  if (ar.IsStoring() && !wad::storable(slots(), sampleCount)) return 0;
  return wad::serializeTagged(ar, "WAVEANALYZDATASTATISTIC", "Reading Statistic data error!", "Statistic file format error!",
                              [this](CArchive& a) { return serialize20190609(a); });
}

int CWaveAnalyzDataxStatistics09File::serialize20190609(CArchive& ar) {
  if (ar.IsStoring()) {
    storeHeader(ar);
    ar << option1 << option2 << option3 << sampleCount;
    wad::storeSeries(ar, slots(), sampleCount);
    return 1;
  }
  // Frees the arrays while sampleCount still describes them; the load below replaces the count
  // before loadSeries fills the slots.
  clean();
  loadHeader(ar);
  ar >> option1 >> option2 >> option3 >> sampleCount;
  return wad::loadSeries(ar, slots(), sampleCount);
}
