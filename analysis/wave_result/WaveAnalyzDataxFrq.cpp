// Frequency record: series handling, amplitude and phase, archive.
#include "analysis/wave_result/WaveAnalyzDataxFrq.h"

#include "afx/Archive.h"

#include <cmath>
#include <memory>
#include <new>

// Holds four parallel series of one length, reached together through slots() so that the wad
// helpers can allocate, copy, free and archive them as a set. addRealImag fills them from real and
// imaginary input, getWad and getSelectV read them by number, and serialize writes or reads them
// behind a tag. The series are owned by the record and freed in its destructor.
CWaveAnalyzDataxFrq::CWaveAnalyzDataxFrq(const CWaveAnalyzDataxFrq& other) : CWaveAnalyzDatax(other) {
  frqValue1 = other.frqValue1;
  frqValue2 = other.frqValue2;
  // The member initialisers have already set null pointers and a zero count, so the copy starts
  // from an empty record.
  wad::copySeries(slots(), sampleCount, other.slots(), other.sampleCount);
}

CWaveAnalyzDataxFrq& CWaveAnalyzDataxFrq::operator=(const CWaveAnalyzDataxFrq& other) {
  copyFrom(other);
  return *this;
}

CWaveAnalyzDataxFrq::~CWaveAnalyzDataxFrq() { cleanData(); }

int CWaveAnalyzDataxFrq::copyFrom(const CWaveAnalyzDataxFrq& other) {
  if (this == &other) return 1;
  // Copying the series first lets a lack of memory return before the base part or the two values
  // change.
  if (!wad::copySeries(slots(), sampleCount, other.slots(), other.sampleCount)) return 0;
  CWaveAnalyzDatax::operator=(other);
  frqValue1 = other.frqValue1;
  frqValue2 = other.frqValue2;
  return 1;
}

int CWaveAnalyzDataxFrq::cleanData() { return wad::cleanSeries(slots(), sampleCount); }

int CWaveAnalyzDataxFrq::checkInit(long long n) { return wad::initSeries(slots(), sampleCount, n); }

int CWaveAnalyzDataxFrq::addRealImag(const double* realIn, const double* imagIn, long long n, int, int) {
  if (!realIn || !imagIn || n <= 0) return 0;
  // Filled in a fresh record first: the input may be this record's own series, and a lack
  // of memory must not cost the series already held.
  CWaveAnalyzDataxFrq fresh;
  if (!fresh.checkInit(n)) return 0;
  for (long long i = 0; i < n; ++i) {
    const double re = realIn[i];
    const double im = imagIn[i];
    fresh.real[i] = re;
    fresh.imag[i] = im;
    // For example, re = 3 and im = 4 give amplitude 5 and a phase of about 0.927; the phase lies
    // between -pi and pi.
    fresh.amplitude[i] = std::sqrt(re * re + im * im);
    fresh.phase[i] = std::atan2(im, re);
  }
  auto mine = slots();
  auto theirs = fresh.slots();
  // After the swap the old series belong to fresh, whose destructor frees them on return.
  // frqValue1 and frqValue2 stay as they were.
  for (size_t k = 0; k < mine.size(); ++k) std::swap(*mine[k], *theirs[k]);
  std::swap(sampleCount, fresh.sampleCount);
  return 1;
}

double* CWaveAnalyzDataxFrq::seriesAt(int series) const {
  switch (series) {
    case 0: return real;
    case 1: return imag;
    case 3: return phase;
    default: return amplitude;
  }
}

int CWaveAnalyzDataxFrq::getWad(int series, double*& values, long long& count) const {
  // Hands out the record's own array, not a copy, so the pointer ends with the next cleanData or
  // addRealImag.
  values = seriesAt(series);
  count = sampleCount;
  return 1;
}

double CWaveAnalyzDataxFrq::getSelectV(int series, long long index) const {
  const double* s = seriesAt(series);
  if (!s || index < 0 || index >= sampleCount) return 0.0;
  return s[index];
}

int CWaveAnalyzDataxFrq09File::serialize(CArchive& ar) {
  // Checked before the tag is written, so a refused record puts nothing into the archive.
  if (ar.IsStoring() && !wad::storable(slots(), sampleCount)) return 0;
  return wad::serializeTagged(ar, "WAVEANALYZDATAFREQUNCY", "Reading frequency data error!", "Frequency file format error!",
                              [this](CArchive& a) { return serialize20190609(a); });
}

int CWaveAnalyzDataxFrq09File::serialize20190609(CArchive& ar) {
  if (ar.IsStoring()) {
    storeHeader(ar);
    ar << frqValue1 << frqValue2 << sampleCount;
    wad::storeSeries(ar, slots(), sampleCount);
    return 1;
  }
  // The old series must go before sampleCount is overwritten, while the count still matches the
  // arrays.
  cleanData();
  loadHeader(ar);
  ar >> frqValue1 >> frqValue2 >> sampleCount;
  return wad::loadSeries(ar, slots(), sampleCount);
}
