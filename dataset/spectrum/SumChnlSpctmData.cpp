// Channel-summed spectrum statistics of a trial and their archive record "SUMCHNLQV".
#include "dataset/spectrum/SumChnlSpctmData.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "dataset/spectrum/SpctmPlaneIo.h"

using namespace spctmio;

namespace {

// Holds the planes and statistics of a channel-summed spectrum and archives them as a tagged
// record of their own. checkInit sizes the planes, clean releases them, and the load methods call
// clean before taking sizes from the archive. Planes come first in the stream and the statistics
// after them. Today's form restores both, the middle one drops the planes and keeps sizes and
// statistics, and the oldest is refused after reading.
constexpr int kVersionToday = 20131220;
const char* const kTag = "SUMCHNLQV";
const char* const kWrongVersion = "Wrong trial sum-channel spectrum!!?";
const char* const kMemory = "Has enough memory?";

}  // namespace

CSumChnlSpctmData::~CSumChnlSpctmData() { clean(); }

// Planes are released with delete[] and set to null, so repeated calls do no harm and the
// destructor can rely on it.
int CSumChnlSpctmData::clean() {
  for (double*& p : m_pPlane) {
    delete[] p;
    p = nullptr;
  }
  m_timePt = 0;
  m_freqPt = 0;
  m_computed = 0;
  m_chnlCount = 0;
  m_max = m_mean = m_min = 0;
  m_positiveMean = m_negativeMean = m_rms = 0;
  for (double& v : m_more) v = 0;
  m_absRangeValid = 0;
  return 1;
}

// Sizes and statistics stay, so a later checkInit with the same size allocates just the freed
// planes again.
int CSumChnlSpctmData::_cleanSpctmGlobeRange() {
  for (int k : {kMin, kMean, kMax}) {
    delete[] m_pPlane[k];
    m_pPlane[k] = nullptr;
  }
  return 1;
}

// With an unchanged size, existing planes keep their contents and only missing ones are allocated;
// a new size empties everything, statistics included.
int CSumChnlSpctmData::checkInit(INT64 timePt, INT64 freqPt) {
  // Has to precede the assignments below, because clean() sets both counts to 0.
  if (timePt != m_timePt || freqPt != m_freqPt) clean();
  if (timePt <= 0 || freqPt <= 0) return 0;
  m_timePt = timePt;
  m_freqPt = freqPt;
  for (double*& p : m_pPlane) {
    if (p) continue;
    p = CSpctmChnl::newPlane(timePt, freqPt, true);
    if (!p) {
      // All planes or none: one failed allocation also gives up those already made.
      clean();
      return 0;
    }
  }
  return 1;
}

int CSumChnlSpctmData09File::serialSumChnl(CArchive& ar) {
  return serializeTagged(ar, *this, kTag, kVersionToday, "The opened file is not trial data or corrupted!",
                         kWrongVersion,
                         {{20131220, &CSumChnlSpctmData09File::serialSumChnl20131220},
                          {20120725, &CSumChnlSpctmData09File::serialSumChnl20120725},
                          {20120423, &CSumChnlSpctmData09File::serialSumChnl20120423}});
}

int CSumChnlSpctmData09File::serialSumChnl20131220(CArchive& ar) {
  // Planes must come before the statistics, also because loading them runs clean(), which would
  // wipe statistics read earlier.
  return b00serialSumChnData_Fast(ar) && b01serialInfo_New(ar) ? 1 : 0;
}

int CSumChnlSpctmData09File::serialSumChnl20120725(CArchive& ar) {
  // The planes are skipped, so the record ends up with sizes and statistics but null planes.
  return b00serialSumChnData_New(ar) && b01serialInfo_New(ar) ? 1 : 0;
}

// The oldest form is read to its end of statistics and then refused: its planes and peak
// values are not kept.
int CSumChnlSpctmData09File::serialSumChnl20120423(CArchive& ar) {
  if (!b00serialSumChnData(ar) || !b01serialInfo(ar) || !b03serialPeakFreqValue(ar)) return 0;
  // Shown only when all sections could be read; a failure in the planes has returned 0 before.
  AfxMessageBox("Old file format is not supported!");
  return 0;
}

int CSumChnlSpctmData09File::b00serialSumChnData(CArchive& ar) {
  clean();
  ar >> m_timePt >> m_freqPt;
  for (int k = 0; k < kPlaneCount; ++k) {
    if (!skipRowPlane(ar, m_timePt, m_freqPt)) return 0;
  }
  return 1;
}

int CSumChnlSpctmData09File::b00serialSumChnData_New(CArchive& ar) {
  clean();
  ar >> m_timePt >> m_freqPt;
  for (int k = 0; k < kPlaneCount; ++k) {
    if (!skipPlane(ar, m_timePt, m_freqPt, kWrongVersion)) return 0;
  }
  return 1;
}

int CSumChnlSpctmData09File::b00serialSumChnData_Fast(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << m_timePt << m_freqPt;
    // A null plane still writes its 0 flag, so the reader finds one entry per plane. A plane of
    // 200 x 50 takes the flag and 10000 doubles, 80000 bytes.
    for (const double* p : m_pPlane) writePlane(ar, p, m_timePt, m_freqPt);
    return 1;
  }
  // readPlane overwrites the pointer without freeing it, and a 0 flag leaves it untouched, so the
  // pointers must be null by now.
  clean();
  ar >> m_timePt >> m_freqPt;
  for (double*& p : m_pPlane) {
    // Planes read before a failure stay in the record and are freed by the next clean().
    if (!readPlane(ar, p, m_timePt, m_freqPt, kWrongVersion, kMemory)) return 0;
  }
  return 1;
}

// The oldest information section has no positive mean, negative mean and RMS.
int CSumChnlSpctmData09File::b01serialInfo(CArchive& ar) {
  ar >> m_computed >> m_chnlCount >> m_min >> m_mean >> m_max;
  return 1;
}

// The two groups of further values of the oldest form, the second one last member first.
int CSumChnlSpctmData09File::b03serialPeakFreqValue(CArchive& ar) {
  ar >> m_further[0] >> m_further[1] >> m_further[2];
  ar >> m_more[2] >> m_more[1] >> m_more[0];
  return 1;
}

// Both branches must list the members in the same order, m_more backwards included; a swap between
// doubles would load wrong values without any error. The 20120725 form reads this section too, so
// its layout is fixed for both versions.
int CSumChnlSpctmData09File::b01serialInfo_New(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << m_computed << m_chnlCount << m_min << m_mean << m_max;
    ar << m_positiveMean << m_negativeMean << m_rms;
    ar << m_further[0] << m_further[1] << m_further[2];
    ar << m_more[2] << m_more[1] << m_more[0];
    return 1;
  }
  ar >> m_computed >> m_chnlCount >> m_min >> m_mean >> m_max;
  ar >> m_positiveMean >> m_negativeMean >> m_rms;
  ar >> m_further[0] >> m_further[1] >> m_further[2];
  ar >> m_more[2] >> m_more[1] >> m_more[0];
  return 1;
}
