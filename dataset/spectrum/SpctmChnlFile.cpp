// The archive record "SPCTMCHNLQV" of a channel spectrum: today's form and every older one.
#include "dataset/spectrum/SpctmChnl.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"
#include "dataset/spectrum/SpctmPlaneIo.h"

using namespace spctmio;

namespace {

// Moves a channel spectrum to and from an archive, with one pair of section methods per record
// version. A record holds the working section first, with range values, counts and planes, then
// the backup section with its own counts and planes. serializeSpctmCqv hands serializeTagged a
// table from version number to method, and that method runs the two sections in stream order. The
// two oldest layouts and 20131218 keep only the numbers, 20131219 loads three planes, and 20190609
// loads four and is the one with a storing branch.
constexpr int kVersionToday = 20190609;
const char* const kTag = "SPCTMCHNLQV";
const char* const kFormatError = "Channel spectral fileformat error !!!?";
const char* const kFirstMemory = "Has enough memory?";
const char* const kOtherMemory = "Not enough memory!";

}  // namespace

// A further version needs its own table entry; kVersionToday has to name the entry whose methods
// can also store.
int CSpctmChnl09File::serializeSpctmCqv(CArchive& ar) {
  return serializeTagged(ar, *this, kTag, kVersionToday, "This is error in opening channel spectral data!",
                         kFormatError,
                         {{20090726, &CSpctmChnl09File::serializeSpctmC20090726},
                          {20120725, &CSpctmChnl09File::serializeSpctmC20120725},
                          {20131218, &CSpctmChnl09File::serializeSpctmC20131218},
                          {20131219, &CSpctmChnl09File::serializeSpctmC20131219},
                          {20190609, &CSpctmChnl09File::serializeSpctmC20190609}});
}

int CSpctmChnl09File::serializeSpctmC20090726(CArchive& ar) {
  // The && stops after a failed working section, because the stream position is then no longer
  // known to be at the backup section.
  return _01serializeSpctmData(ar) && _02serializeSpctm2BkFile(ar) ? 1 : 0;
}

int CSpctmChnl09File::serializeSpctmC20120725(CArchive& ar) {
  return _01serializeSpctmData_New(ar) && _02serializeSpctm2BkFile_new(ar) ? 1 : 0;
}

int CSpctmChnl09File::serializeSpctmC20131218(CArchive& ar) {
  return _01serializeSpctmData_New2(ar) && _02serializeSpctm2BkFile_new2(ar) ? 1 : 0;
}

int CSpctmChnl09File::serializeSpctmC20131219(CArchive& ar) {
  return _01serializeSpctmData_Fast_obsolete201906(ar) &&
                 _02serializeSpctm2BkFile_Fast_obsolete201906(ar)
             ? 1
             : 0;
}

int CSpctmChnl09File::serializeSpctmC20190609(CArchive& ar) {
  return _01serializeSpctmData_Fast(ar) && _02serializeSpctm2BkFile_Fast(ar) ? 1 : 0;
}

void CSpctmChnl09File::readRangeAndCounts(CArchive& ar) {
  // Cleaning sets the counts to 0, so it has to run before they are read. The field order must
  // match what _01serializeSpctmData_Fast stores.
  _cleanSpctmData();
  ar >> m_rangeMax >> m_rangeMin >> m_rangeMean;
  ar >> m_timePt >> m_freqPt;
}

int CSpctmChnl09File::_01serializeSpctmData(CArchive& ar) {
  readRangeAndCounts(ar);
  for (int k = 0; k < 3; ++k) {
    // Nothing is put into m_pSpctm, so after loading this version the counts can be positive while
    // getSpctmDataPtr gives null. Code that uses a plane has to test the pointer, not only the
    // counts.
    if (!skipRowPlane(ar, m_timePt, m_freqPt, kOtherMemory)) return 0;
  }
  return 1;
}

int CSpctmChnl09File::_02serializeSpctm2BkFile(CArchive& ar) {
  _cleanBkSpctmData();
  // The backup has counts of its own and may lie on a different grid from the working planes.
  ar >> m_bkTimePt >> m_bkFreqPt;
  for (int k = 0; k < 3; ++k) {
    if (!skipRowPlane(ar, m_bkTimePt, m_bkFreqPt, kOtherMemory)) return 0;
  }
  return 1;
}

int CSpctmChnl09File::_01serializeSpctmData_New(CArchive& ar) {
  readRangeAndCounts(ar);
  for (int k = 0; k < 3; ++k) {
    if (!skipPlane(ar, m_timePt, m_freqPt, kFormatError, kOtherMemory)) return 0;
  }
  return 1;
}

int CSpctmChnl09File::_02serializeSpctm2BkFile_new(CArchive& ar) {
  _cleanBkSpctmData();
  ar >> m_bkTimePt >> m_bkFreqPt;
  for (int k = 0; k < 3; ++k) {
    if (!skipPlane(ar, m_bkTimePt, m_bkFreqPt, kFormatError, kOtherMemory)) return 0;
  }
  return 1;
}

// 20131218 has the layout of 20120725; its planes are dropped as well.
int CSpctmChnl09File::_01serializeSpctmData_New2(CArchive& ar) {
  return _01serializeSpctmData_New(ar);
}

int CSpctmChnl09File::_02serializeSpctm2BkFile_new2(CArchive& ar) {
  return _02serializeSpctm2BkFile_new(ar);
}

int CSpctmChnl09File::_01serializeSpctmData_Fast_obsolete201906(CArchive& ar) {
  readRangeAndCounts(ar);
  for (int k = 0; k < 3; ++k) {
    if (!readPlane(ar, m_pSpctm[k], m_timePt, m_freqPt, kFormatError, k == 0 ? kFirstMemory : kOtherMemory)) {
      return 0;
    }
  }
  return 1;
}

int CSpctmChnl09File::_02serializeSpctm2BkFile_Fast_obsolete201906(CArchive& ar) {
  _cleanBkSpctmData();
  ar >> m_bkTimePt >> m_bkFreqPt;
  for (int k = 0; k < 3; ++k) {
    if (!readPlane(ar, m_pBkSpctm[k], m_bkTimePt, m_bkFreqPt, kFormatError, kFirstMemory)) return 0;
  }
  return 1;
}

int CSpctmChnl09File::_01serializeSpctmData_Fast(CArchive& ar) {
  if (ar.IsStoring()) {
    // The range values are stored as they stand, without recomputing, so they describe whichever
    // plane getSpctmRange last measured.
    ar << m_rangeMax << m_rangeMin << m_rangeMean << m_timePt << m_freqPt;
    for (const double* p : m_pSpctm) writePlane(ar, p, m_timePt, m_freqPt);
    return 1;
  }
  readRangeAndCounts(ar);
  // Four planes here against three in 20131219; the loop count is part of the format, and changing
  // it would shift what follows in the stream.
  for (int k = 0; k < 4; ++k) {
    if (!readPlane(ar, m_pSpctm[k], m_timePt, m_freqPt, kFormatError, k == 0 ? kFirstMemory : kOtherMemory)) {
      return 0;
    }
  }
  return 1;
}

int CSpctmChnl09File::_02serializeSpctm2BkFile_Fast(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << m_bkTimePt << m_bkFreqPt;
    for (const double* p : m_pBkSpctm) writePlane(ar, p, m_bkTimePt, m_bkFreqPt);
    return 1;
  }
  // The old backup is freed while its counts are still its own; the new counts then size the
  // planes read below.
  _cleanBkSpctmData();
  ar >> m_bkTimePt >> m_bkFreqPt;
  for (int k = 0; k < 4; ++k) {
    if (!readPlane(ar, m_pBkSpctm[k], m_bkTimePt, m_bkFreqPt, kFormatError, kFirstMemory)) return 0;
  }
  return 1;
}
