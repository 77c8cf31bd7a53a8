/*
 * Turns a class number into one of three lazily created filters and passes calls on through their
 * common base. Settings go in first: setCheckCoefs creates the selected filter if needed, while
 * the other forwarding calls use what exists and return a neutral value when there is none.
 * Changing the class deletes nothing, so an earlier filter keeps its sections and states until
 * cleanFlt, assignment or destruction.
 */
#include "dsp/filters/RtfBiquadFace.h"

#include <new>

CRtfBiquadFace::~CRtfBiquadFace() { cleanFlt(); }

int CRtfBiquadFace::cleanFlt() {
  delete biquad1;
  delete biquad2;
  delete biquad3;
  biquad1 = nullptr;
  biquad2 = nullptr;
  biquad3 = nullptr;
  return 1;
}

CRtfBiquadFace& CRtfBiquadFace::operator=(const CRtfBiquadFace& other) {
  // Without this test, self-assignment would delete the very filter it is about to copy.
  if (this == &other) return *this;
  cleanFlt();
  biquadClass = other.biquadClass;
  // Only the filter of the other's selected class is copied. If it has none, or allocation fails,
  // the class is still taken over and all three pointers stay null.
  if (biquadClass == 0 && other.biquad1) {
    biquad1 = new (std::nothrow) CRtf1Biquad;
    if (biquad1) *biquad1 = *other.biquad1;
  } else if (biquadClass == 1 && other.biquad2) {
    biquad2 = new (std::nothrow) CRtf2Biquad;
    if (biquad2) *biquad2 = *other.biquad2;
  } else if (biquadClass == 2 && other.biquad3) {
    biquad3 = new (std::nothrow) CRtf3Biquad;
    if (biquad3) *biquad3 = *other.biquad3;
  }
  return *this;
}

CRtf0Basic* CRtfBiquadFace::current() const {
  switch (biquadClass) {
    case 0: return biquad1;
    case 1: return biquad2;
    case 2: return biquad3;
    default: return nullptr;
  }
}

int CRtfBiquadFace::setBiquadClass(int cls, int create) {
  if (cls < 0 || cls > 2) return 0;
  biquadClass = cls;
  if (create) getBiquad(1);
  return 1;
}

CRtf0Basic* CRtfBiquadFace::getBiquad(int create) {
  if (create) {
    if (biquadClass == 0 && !biquad1) biquad1 = new (std::nothrow) CRtf1Biquad;
    if (biquadClass == 1 && !biquad2) biquad2 = new (std::nothrow) CRtf2Biquad;
    if (biquadClass == 2 && !biquad3) biquad3 = new (std::nothrow) CRtf3Biquad;
  }
  return current();
}

int CRtfBiquadFace::setCheckCoefs(CFilterDcLtSetAcqqv& settings) {
  CRtf0Basic* f = getBiquad(1);
  return f ? f->setCheckCoefs(settings) : 0;
}

int CRtfBiquadFace::cleanCoefs() {
  CRtf0Basic* f = current();
  return f ? f->cleanCoefs() : 0;
}

int CRtfBiquadFace::makeAllBiquadCoeffs(int onlyEnabled) {
  CRtf0Basic* f = current();
  return f ? f->makeAllBiquadCoeffs(onlyEnabled) : 0;
}

// Resets only the bookkeeping; the sections are not touched here.
int CRtfBiquadFace::reset() {
  CRtf0Basic* f = current();
  if (!f) return 0;
  f->lastFilteredPoint = 0;
  f->filteredChannel = -1;
  return 1;
}

// Unlike reset, keeps lastFilteredPoint, and a valid class gives 1 even before its filter exists.
int CRtfBiquadFace::ready2filter() {
  if (biquadClass < 0 || biquadClass > 2) return 0;
  if (CRtf0Basic* f = current()) f->filteredChannel = -1;
  return 1;
}

int CRtfBiquadFace::filtDataAcq(double* values, INT64 count, INT64 start, INT64 end, int option1, int option2,
                                int channel) {
  CRtf0Basic* f = current();
  if (!f || !values) return 0;
  return f->filtDataAcq(values, count, start, end, option1, option2, channel);
}

int CRtfBiquadFace::getEnableFilters() {
  CRtf0Basic* f = current();
  return f ? f->getEnableFilters() : 0;
}

CStringA CRtfBiquadFace::getFilterInfo(int option) {
  CRtf0Basic* f = current();
  return f ? f->getFilterInfo(option) : CStringA();
}

int CRtfBiquadFace::setLastFilterPt(INT64 point, int) {
  if (CRtf0Basic* f = current()) f->lastFilteredPoint = point;
  return 0;
}

// Gives 0 for an invalid class but -1 for a valid one without a filter.
INT64 CRtfBiquadFace::getLastFilterPt() {
  if (biquadClass < 0 || biquadClass > 2) return 0;
  CRtf0Basic* f = current();
  return f ? f->lastFilteredPoint : -1;
}

int CRtfBiquadFace::getFilteredChnl() {
  CRtf0Basic* f = current();
  return f ? f->filteredChannel : -1;
}
