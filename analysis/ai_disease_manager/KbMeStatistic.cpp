// The statistic knowledge item: its setters, limits and archive.
#include "KbMeStatistic.h"

#include "DlgSetupKbItem.h"
#include "ManageOneWaveDisease.h"

#include <new>

#include "KbMeArchiveTag.h"

#include "afx/MessageBox.h"
#include "afxui/Dialog.h"

namespace {

// Turns the running sums of one window into a parameter set. The threshold starts at factor 3:
// mean 10 and SD 2 give 16. getStatParam and setSdFactorChoice later recompute it with the chosen
// factor.
void store(MeWavStatisParam& set, const CRunStatistic& r) {
  set.dMean = r.Mean();
  set.dSD = r.StandardDeviation();
  set.dThreshold = set.dMean + 3.0 * set.dSD;
  set.dVariance = r.Variance();
  set.dSkewness = r.Skewness();
  set.dKurtosis = r.Kurtosis();
  set.nValues = r.NumDataValues();
}

}  // namespace

// Makes getDiseaseChnlTypeName answer "Statistic".
CKbMeStatistic::CKbMeStatistic() { kbType = 1; }

// The range includes last, so at least four samples are needed: 0 to 3 passes, 0 to 2 returns 0
// and leaves the set as it was. Clearing runStat first keeps an earlier window out of the result.
int CKbMeStatistic02Prcs::setWhole(MeWavStatisParam& set, const double* wave, INT64 first, INT64 last) {
  if (!wave || last - first <= 2) return 0;
  runStat.Clear();
  for (INT64 i = first; i <= last; ++i) runStat.Push(wave[i]);
  store(set, runStat);
  return 1;
}

// Splits the range into two halves and stores each one's statistics and the second minus the
// first. At least seven samples are needed. For 0 to 6 the middle is 3, so the first half takes
// samples 0 to 2 and the second 3 to 6. Local accumulators leave runStat untouched.
int CKbMeStatistic02Prcs::setDual(MeWavStatisParam& one, MeWavStatisParam& two, MeWavStatisParam& change,
                                  const double* wave, INT64 first, INT64 last) {
  if (!wave || last - first <= 5) return 0;
  const INT64 middle = (first + last) / 2;
  CRunStatistic a, b;
  for (INT64 i = first; i < middle; ++i) a.Push(wave[i]);
  for (INT64 i = middle; i <= last; ++i) b.Push(wave[i]);
  store(one, a);
  store(two, b);
  two.dMean = one.dMean;
  // The change set keeps the first half's mean as its baseline, not a difference: getStatParam
  // adds the scaled SD change to it.
  change.dMean = one.dMean;
  change.dSD = two.dSD - one.dSD;
  change.dThreshold = two.dThreshold - one.dThreshold;
  change.dVariance = two.dVariance - one.dVariance;
  change.dSkewness = two.dSkewness - one.dSkewness;
  change.dKurtosis = two.dKurtosis - one.dKurtosis;
  change.nValues = one.nValues + two.nValues;
  return 1;
}

// Runs after the statistics are stored. With copy set and a null filter the result is 0, yet the
// statistics and channel values have already changed.
int CKbMeStatistic02Prcs::commonTail(double rate, CFilterDcLtSettingqv* filter, int copy, CString typeName,
                                     CString name, int type, int index) {
  sampleRate = rate;
  chnlTypeName = typeName;
  chnlName = name;
  chnlType = type;
  chnlIndex = index;
  return setFilterParam(filter, copy) ? 1 : 0;
}

int CKbMeStatistic02Prcs::setWave4StatB(const double* wave, INT64 first, INT64 last, double rate,
                                        CFilterDcLtSettingqv* filter, int copy, CString typeName, CString name,
                                        int type, int index) {
  if (!setWhole(statB, wave, first, last)) return 0;
  return commonTail(rate, filter, copy, typeName, name, type, index);
}

int CKbMeStatistic02Prcs::setWave4StatA(const double* wave, INT64 first, INT64 last, double rate,
                                        CFilterDcLtSettingqv* filter, int copy, CString typeName, CString name,
                                        int type, int index) {
  if (!setWhole(statA, wave, first, last)) return 0;
  return commonTail(rate, filter, copy, typeName, name, type, index);
}

int CKbMeStatistic02Prcs::setWave4StatDwB(const double* wave, INT64 first, INT64 last, double rate,
                                          CFilterDcLtSettingqv* filter, int copy, CString typeName, CString name,
                                          int type, int index) {
  if (!setDual(statDwB1, statDwB2, statDwBChange, wave, first, last)) return 0;
  return commonTail(rate, filter, copy, typeName, name, type, index);
}

int CKbMeStatistic02Prcs::setWave4StatDwA(const double* wave, INT64 first, INT64 last, double rate,
                                          CFilterDcLtSettingqv* filter, int copy, CString typeName, CString name,
                                          int type, int index) {
  if (!setDual(statDwA1, statDwA2, statDwAChange, wave, first, last)) return 0;
  return commonTail(rate, filter, copy, typeName, name, type, index);
}

// Works on the B sets only: the change set in dual window mode, otherwise the whole window. The
// threshold is also written back into the set, so it follows the current factor. With factor 3,
// mean 10, SD 2 and kurtosis 1.5, the threshold is 16 and the kurtosis limit 4.5. The result names
// the mode: 3 for dual, 1 for single.
int CKbMeStatistic02Prcs::getStatParam(double& threshold, double& kurtosisLimit, double& skewnessLimit) {
  MeWavStatisParam& set = dualWindow ? statDwBChange : statB;
  set.dThreshold = sdFactor * set.dSD + set.dMean;
  threshold = set.dThreshold;
  kurtosisLimit = sdFactor * set.dKurtosis;
  skewnessLimit = sdFactor * set.dSkewness;
  return dualWindow ? 3 : 1;
}

// List positions 0 to 8 stand for factors 1 to 9, so position 2 gives mean + 3 SD. Another
// position changes nothing. Only the set of the current window mode gets its threshold recomputed.
int CKbMeStatistic02Prcs::setSdFactorChoice(int position) {
  if (position < 0 || position > 8) return 0;
  sdFactor = position + 1;
  MeWavStatisParam& set = dualWindow ? statDwBChange : statB;
  set.dThreshold = sdFactor * set.dSD + set.dMean;
  return 1;
}

// Clears the eight sets and the channel fields; the factor, window mode and use flags keep their
// values.
int CKbMeStatistic02Prcs::reset() {
  statB = statA = statDwB1 = statDwB2 = statDwBChange = statDwA1 = statDwA2 = statDwAChange = MeWavStatisParam();
  return CKbMeBase02Prcs::reset();
}

// Storing and loading must keep the same field order, with kurtosis ahead of skewness, unlike the
// order in store().
int CKbMeStatistic09File::_01BaseSerializeMeWavStatisParam(MeWavStatisParam& set, CArchive& ar) {
  if (ar.IsStoring()) {
    ar << set.dMean << set.dSD << set.dThreshold << set.dVariance << set.dKurtosis << set.dSkewness << set.nValues;
  } else {
    ar >> set.dMean >> set.dSD >> set.dThreshold >> set.dVariance >> set.dKurtosis >> set.dSkewness >> set.nValues;
  }
  return 1;
}

int CKbMeStatistic09File::serialize_20170712(CArchive& ar) {
  // This order is the file layout: B and A alternate within each kind. Rearranging it would load
  // old records into the wrong sets.
  MeWavStatisParam* sets[8] = {&statB, &statA, &statDwB1, &statDwA1, &statDwB2, &statDwA2, &statDwBChange, &statDwAChange};
  if (ar.IsStoring()) {
    for (MeWavStatisParam* s : sets) _01BaseSerializeMeWavStatisParam(*s, ar);
    ar << sdFactor << dualWindow << useSdPeak << useKurtosis << useSkewness;
    return 1;
  }
  // Read into copies so that a short record leaves the item as it was.
  MeWavStatisParam read[8];
  for (MeWavStatisParam& s : read) _01BaseSerializeMeWavStatisParam(s, ar);
  INT32 ints[5] = {};
  for (INT32& v : ints) ar >> v;
  // Nothing in the item changes until all eight sets and five integers have been read.
  for (int k = 0; k < 8; ++k) *sets[k] = read[k];
  sdFactor = ints[0];
  dualWindow = ints[1];
  useSdPeak = ints[2];
  useKurtosis = ints[3];
  useSkewness = ints[4];
  return 1;
}

// Stores in the newer layout: head, statistics, base record, then sample rate. Loading accepts
// both versions.
int CKbMeStatistic09File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString("KBMESTATISTIC") << kVersionWithBase;
    serialize_20170712(ar);
    if (!serializeBase(ar)) return 0;
    ar << sampleRate;
    return 1;
  }
  INT32 version = 0;
  if (!readKbMeItemHead(ar, "KBMESTATISTIC", {kVersion, kVersionWithBase}, version, "Wrong KbMeBase file format!!?"))
    return 0;
  serialize_20170712(ar);
  // The older layout ends after the statistics, so the channel, filter and rate keep the values
  // the item already had.
  if (version == kVersion) return 1;
  // A failure here comes after the statistics were replaced, so the item may be partly loaded.
  if (!serializeBase(ar)) return 0;
  ar >> sampleRate;
  return 1;
}

// The dialog belongs to the item and may never have been created; deleting null is fine.
CKbMeStatisticqv::~CKbMeStatisticqv() { delete dlgSetup; }

// oneWaveDisease must have been passed as a COneWaveDiseaseqv pointer, because the cast from void*
// checks nothing.
int CKbMeStatisticqv::showDlgSetup1WD(CWnd* parent, CString title, CListCtrl* list, void* oneWaveDisease) {
  if (!oneWaveDisease) {
    AfxMessageBox("Set One Wave Disease error!", MB_OK);
    return 0;
  }
  // Created on first use and kept, so later calls show the same dialog, with the record, list and
  // title given anew.
  if (!dlgSetup) {
    dlgSetup = new (std::nothrow) CDlgWaveStat2DiseasCns;
    if (!dlgSetup) return 0;
  }
  return dlgSetup->showFor(static_cast<COneWaveDiseaseqv*>(oneWaveDisease), list, parent, title);
}
