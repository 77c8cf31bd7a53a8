// Offline filter and DC-offset settings: defaults, pass-band width and the archive record.
#include "core/settings/FilterDcLtSetting.h"

#include "afx/MessageBox.h"

namespace {
// Matched exactly, case included, when a record is opened, so changing one letter makes all stored
// records unreadable.
const char* const kTag = "FILTERDCSETQV";
// Written by the storing branch. A change to the body layout needs a new number, a new case in the
// loading switch and its own reader; otherwise old bytes would be read into the wrong members.
const int kVersion = 20110116;
const char* const kOpenError = "There is an error in opening filter settings!";
}  // namespace

// These values also serve as fallbacks: a body that lacks a member leaves it alone, so a fresh
// object keeps powerHarmonics 3 after loading an older record. The empty bandDesign() initialiser
// gives each design its in-class defaults, including a stopWeight of 1.0, not the 80.0 of the main
// design.
CFilterDcLtSettingqv::CFilterDcLtSettingqv()
    : filterAlgorithm(1),
      lowPassOn(1),
      highPassOn(1),
      bandPassOn(0),
      notchOn(0),
      powerNoiseOn(0),
      lowPassHz(30.0),
      highPassHz(4.0),
      bandPassLowHz(2.5),
      bandPassHighHz(100.0),
      notchLowHz(55.0),
      notchHighHz(65.0),
      powerLineHz(60.0),
      powerLineWidthHz(5.0),
      powerLineChoice(0),
      powerHarmonics(3),
      filterOrder(12),
      spareParam(42),
      transitionHz(10.0),
      passWeight(1.0),
      stopWeight(80.0),
      remezDensity(16),
      passRippleDb(1.0),
      stopAttenuationDb(40.0),
      passGain(1.0),
      stopGain(0.0),
      bandDesign(),
      movAvgRepeat(1),
      dcOffsetBefore(0),
      dcOffsetAfter(1),
      trendOffBefore(0),
      trendOffAfter(0),
      offsetBaseRange(1),
      rangeStartSample(0),
      rangeEndSample(1),
      filterVirtualChannels(0),
      offsetVirtualChannels(0),
      loadRawData(1),
      sampleRateHz(0.0),
      totalSamples(0),
      spareCount(0) {}

CFilterDcLtSettingqv::~CFilterDcLtSettingqv() {}

// Copies by hand, while the copy constructor is defaulted: a new member reaches the constructor by
// itself but must be added here too.
CFilterDcLtSettingqv& CFilterDcLtSettingqv::operator=(const CFilterDcLtSettingqv& other) {
  if (this == &other) return *this;
  filterAlgorithm = other.filterAlgorithm;
  lowPassOn = other.lowPassOn;
  highPassOn = other.highPassOn;
  bandPassOn = other.bandPassOn;
  notchOn = other.notchOn;
  powerNoiseOn = other.powerNoiseOn;
  lowPassHz = other.lowPassHz;
  highPassHz = other.highPassHz;
  bandPassLowHz = other.bandPassLowHz;
  bandPassHighHz = other.bandPassHighHz;
  notchLowHz = other.notchLowHz;
  notchHighHz = other.notchHighHz;
  powerLineHz = other.powerLineHz;
  powerLineWidthHz = other.powerLineWidthHz;
  powerLineChoice = other.powerLineChoice;
  powerHarmonics = other.powerHarmonics;
  filterOrder = other.filterOrder;
  spareParam = other.spareParam;
  transitionHz = other.transitionHz;
  passWeight = other.passWeight;
  stopWeight = other.stopWeight;
  remezDensity = other.remezDensity;
  passRippleDb = other.passRippleDb;
  stopAttenuationDb = other.stopAttenuationDb;
  passGain = other.passGain;
  stopGain = other.stopGain;
  for (int i = 0; i < kBandDesigns; ++i) bandDesign[i] = other.bandDesign[i];
  movAvgRepeat = other.movAvgRepeat;
  dcOffsetBefore = other.dcOffsetBefore;
  dcOffsetAfter = other.dcOffsetAfter;
  trendOffBefore = other.trendOffBefore;
  trendOffAfter = other.trendOffAfter;
  offsetBaseRange = other.offsetBaseRange;
  rangeStartSample = other.rangeStartSample;
  rangeEndSample = other.rangeEndSample;
  filterVirtualChannels = other.filterVirtualChannels;
  offsetVirtualChannels = other.offsetVirtualChannels;
  loadRawData = other.loadRawData;
  sampleRateHz = other.sampleRateHz;
  totalSamples = other.totalSamples;
  spareCount = other.spareCount;
  return *this;
}

// With the defaults the result is 30 - 4 = 26. Nothing is clamped: high-pass alone with a sample
// rate still at 0 gives 0 - 4 = -4.
double CFilterDcLtSettingqv::getFilterBandWideHz() const {
  if (highPassOn) return (lowPassOn ? lowPassHz : sampleRateHz) - highPassHz;
  return lowPassOn ? lowPassHz : 0.0;
}

// The archive's direction picks the branch. Loading reads tag, then version, then hands the rest
// to the reader for that version, which must start exactly after the version number.
int CFilterDcLtSettingqv::serializeqv(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString(kTag) << kVersion;
    // The body, in its stored order (not the declaration order).
    ar << filterAlgorithm << lowPassOn << highPassOn << bandPassOn << notchOn << powerNoiseOn;
    // The stream carries no member names, so this sequence and the one in serializeqv20110116 must
    // change together, in order and in type.
    ar << lowPassHz << highPassHz << bandPassLowHz << bandPassHighHz << notchLowHz << notchHighHz;
    ar << powerLineHz << powerLineWidthHz;
    ar << powerLineChoice << powerHarmonics << filterOrder << spareParam << movAvgRepeat;
    ar << transitionHz << passWeight << stopWeight;
    // Each design takes 4 + 3 * 8 = 28 bytes, so the five make up 140 of the 380 body bytes.
    for (const FilterDesignParam& d : bandDesign) ar << d.order << d.transitionHz << d.passWeight << d.stopWeight;
    ar << remezDensity << passRippleDb << stopAttenuationDb << passGain << stopGain;
    ar << dcOffsetBefore << dcOffsetAfter << trendOffBefore << trendOffAfter << offsetBaseRange;
    ar << rangeStartSample << rangeEndSample;
    ar << filterVirtualChannels << offsetVirtualChannels << loadRawData;
    ar << sampleRateHz << totalSamples << spareCount;
    // Pushes the buffered bytes to the file now, while the caller still holds the archive open.
    ar.Flush();
    return 1;
  }

  CString tag;
  ar >> tag;
  // Checked before any member is assigned, so a foreign record leaves the settings as they were.
  if (tag != CString(kTag)) {
    AfxMessageBox(kOpenError, MB_OK);
    return 0;
  }
  int version = 0;
  ar >> version;
  switch (version) {
    case 20090728: return serializeqv20090728(ar);
    case 20091007: return serializeqv20091007(ar);
    case 20110116: return serializeqv20110116(ar);
    // A newer number is refused as well: 20110117 has no case and ends here with the members
    // untouched.
    default:
      AfxMessageBox(kOpenError, MB_OK);
      return 0;
  }
}

// Reads straight into the members. If the archive ends midway, its exception passes to the caller
// and the members read so far keep their new values.
int CFilterDcLtSettingqv::serializeqv20110116(CArchive& ar) {
  ar >> filterAlgorithm >> lowPassOn >> highPassOn >> bandPassOn >> notchOn >> powerNoiseOn;
  ar >> lowPassHz >> highPassHz >> bandPassLowHz >> bandPassHighHz >> notchLowHz >> notchHighHz;
  ar >> powerLineHz >> powerLineWidthHz;
  ar >> powerLineChoice >> powerHarmonics >> filterOrder >> spareParam >> movAvgRepeat;
  ar >> transitionHz >> passWeight >> stopWeight;
  for (FilterDesignParam& d : bandDesign) ar >> d.order >> d.transitionHz >> d.passWeight >> d.stopWeight;
  ar >> remezDensity >> passRippleDb >> stopAttenuationDb >> passGain >> stopGain;
  ar >> dcOffsetBefore >> dcOffsetAfter >> trendOffBefore >> trendOffAfter >> offsetBaseRange;
  ar >> rangeStartSample >> rangeEndSample;
  ar >> filterVirtualChannels >> offsetVirtualChannels >> loadRawData;
  ar >> sampleRateHz >> totalSamples >> spareCount;
  return 1;
}

int CFilterDcLtSettingqv::serializeqv20091007(CArchive& ar) {
  loadOldBody(ar, true);
  return 1;
}

int CFilterDcLtSettingqv::serializeqv20090728(CArchive& ar) {
  loadOldBody(ar, false);
  return 1;
}

// No harmonics count, spare parameter, per-filter designs or Remez parameters; the oldest
// body stores the sample range as unsigned 32-bit words.
void CFilterDcLtSettingqv::loadOldBody(CArchive& ar, bool wideRange) {
  ar >> filterAlgorithm >> lowPassOn >> highPassOn >> bandPassOn >> notchOn >> powerNoiseOn;
  ar >> lowPassHz >> highPassHz >> bandPassLowHz >> bandPassHighHz >> notchLowHz >> notchHighHz;
  ar >> powerLineHz >> powerLineWidthHz;
  // powerHarmonics and spareParam, which the current body holds around filterOrder, are absent
  // here and keep their previous values.
  ar >> powerLineChoice >> filterOrder >> movAvgRepeat;
  ar >> transitionHz >> passWeight >> stopWeight;
  ar >> dcOffsetBefore >> dcOffsetAfter >> trendOffBefore >> trendOffAfter >> offsetBaseRange;
  if (wideRange) {
    ar >> rangeStartSample >> rangeEndSample;
  } else {
    // The operand's type sets how many bytes are taken, so 32-bit locals are needed. Being
    // unsigned, they widen without a sign: 0xFFFFFFFF becomes 4294967295, not -1.
    UINT start = 0;
    UINT end = 0;
    ar >> start >> end;
    rangeStartSample = static_cast<LONGLONG>(start);
    rangeEndSample = static_cast<LONGLONG>(end);
  }
  ar >> filterVirtualChannels >> offsetVirtualChannels >> loadRawData;
  ar >> sampleRateHz >> totalSamples >> spareCount;
}
