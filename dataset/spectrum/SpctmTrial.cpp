// Trial spectrum settings, selections, frequency axis and the archive record "SPCTMTRIALQV".
#include "dataset/spectrum/SpctmTrial.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"
#include "dataset/spectrum/SpctmPlaneIo.h"

#include <algorithm>

namespace {

// Keeps the time-frequency settings and selection of one trial, converts between hertz and
// frequency index, and archives this state with three of the four summed spectra. Point counts
// have to be set before a selection, because the selection setters clamp against them; the getters
// of the frequency and time ranges clamp again and write the corrected range back. On loading, the
// stored version picks the reader, which drops old summed planes before it takes settings, summed
// spectra and plane names in stream order. A 0 from the archive methods can leave members already
// replaced.
constexpr int kVersionToday = 20150707;
const char* const kTag = "SPCTMTRIALQV";
const char* const kOldFormat = "Old file format is not supported!";

// The lower bound is applied last, so an empty axis gives 0 and not -1. With count 10, 12 becomes
// 9 and -3 becomes 0; with count 0 the result is 0 for any value.
INT64 clampIndex(INT64 v, INT64 count) { return std::max<INT64>(0, std::min(v, count - 1)); }

// -1 keeps the current value; anything else is clamped to the axis.
void setClamped(INT64& member, INT64 value, INT64 count) {
  // The test has to come before the clamp, which would turn -1 into index 0. Other negative
  // values, such as -2, do land on 0.
  if (value != -1) member = clampIndex(value, count);
}

}  // namespace

CSpctmTrial::CSpctmTrial() {
  m_planeName[0] = "Real";
  m_planeName[1] = "Imaginary";
  m_planeName[2] = "Magnitude/Power";
  m_planeName[3] = "Angle/Phase";
}

int CSpctmTrial::setSpctmResultType(int type) {
  m_resultType = type;
  return 1;
}

int CSpctmTrial::getSpctmFreqRangeHz(double& low, double& high) const {
  low = m_freqLow;
  high = m_freqHigh;
  return 1;
}

// Returns -1.0 without a frequency axis; otherwise the index is clamped and the result is capped
// at m_freqHigh. On a linear axis from 10 Hz with step 2, index 3 gives 16 Hz. On a logarithmic
// axis the ratio is applied index + 1 times: from 2 Hz with ratio 2, index 2 gives 16 Hz.
double CSpctmTrial::getSpctmFreq4FreqIndex(INT64 index) const {
  if (m_freqPt <= 0) return -1.0;
  index = clampIndex(index, m_freqPt);
  double hz = 0;
  if (m_logFreq) {
    hz = m_freqLow;
    for (INT64 k = 0; k <= index; ++k) hz *= m_freqRatio;
  } else {
    hz = m_freqLow + static_cast<double>(index) * m_freqStep;
  }
  return std::min(hz, m_freqHigh);
}

int CSpctmTrial::getTrialSpctmGivenFreqID4Hz(INT64 indexBegin, INT64 indexEnd, double& hzBegin,
                                             double& hzEnd) const {
  hzBegin = getSpctmFreq4FreqIndex(indexBegin);
  // A single index is widened to the band up to its neighbour: on a linear axis from 10 Hz with
  // step 2, index 3 alone gives 16 to 18 Hz. At the last index the + 1 is clamped back, so both
  // ends are equal. The return value tells this case (1) from a real range (2).
  if (indexBegin == indexEnd) {
    hzEnd = getSpctmFreq4FreqIndex(indexEnd + 1);
    return 1;
  }
  hzEnd = getSpctmFreq4FreqIndex(indexEnd);
  return 2;
}

int CSpctmTrial::getTrialSpctmSelectFreqHz(double& hzBegin, double& hzEnd) const {
  return getTrialSpctmGivenFreqID4Hz(m_selFreqBegin, m_selFreqEnd, hzBegin, hzEnd);
}

// Repairs the stored selection before handing it out, so it is not const. The order matters on an
// empty axis: the end becomes -1, the begin follows it and is then lifted to 0, which makes the
// returned count 0.
int CSpctmTrial::getTrialSpctmSelectFreq(INT64& begin, INT64& end) {
  if (m_selFreqEnd >= m_freqPt) m_selFreqEnd = m_freqPt - 1;
  if (m_selFreqBegin > m_selFreqEnd) m_selFreqBegin = m_selFreqEnd;
  if (m_selFreqBegin < 0) m_selFreqBegin = 0;
  begin = m_selFreqBegin;
  end = m_selFreqEnd;
  return static_cast<int>(end - begin + 1);
}

// Unlike the frequency getter, a reversed pair is settled in favour of the begin: begin 8 and end
// 5 become 8 to 8 here, but 5 to 5 there. With 100 time points, 120 to 150 becomes 99 to 99 and
// the count is 1; with none, the range is 0 to -1 and the count 0.
int CSpctmTrial::getTrialSpctmSelectTime(INT64& begin, INT64& end) {
  if (m_selTimeBegin < 0) m_selTimeBegin = 0;
  if (m_selTimeEnd < m_selTimeBegin) m_selTimeEnd = m_selTimeBegin;
  if (m_selTimeEnd >= m_timePt) m_selTimeEnd = m_timePt - 1;
  // A begin beyond the last time point follows the end back onto the axis.
  if (m_selTimeBegin > m_selTimeEnd) m_selTimeBegin = std::max<INT64>(0, m_selTimeEnd);
  begin = m_selTimeBegin;
  end = m_selTimeEnd;
  return static_cast<int>(end - begin + 1);
}

int CSpctmTrial::getTrialSpctmSelectTimeFreqBB(INT64& timeBegin, INT64& freqBegin) const {
  timeBegin = m_selTimeBegin;
  freqBegin = m_selFreqBegin;
  return 1;
}

int CSpctmTrial::getTrialSpctmSelectTimeFreqEE(INT64& timeEnd, INT64& freqEnd) const {
  timeEnd = m_selTimeEnd;
  freqEnd = m_selFreqEnd;
  return 1;
}

// Each end is clamped on its own and a reversed pair is stored as given; getTrialSpctmSelectFreq
// puts it in order later.
int CSpctmTrial::setTrialSpctmSelectFreq(INT64 begin, INT64 end) {
  setClamped(m_selFreqBegin, begin, m_freqPt);
  setClamped(m_selFreqEnd, end, m_freqPt);
  return 1;
}

int CSpctmTrial::setTrialSpctmSelectTime(INT64 begin, INT64 end) {
  setClamped(m_selTimeBegin, begin, m_timePt);
  setClamped(m_selTimeEnd, end, m_timePt);
  return 1;
}

int CSpctmTrial::setTrialSpctmSelectTimeFreqBB(INT64 timeBegin, INT64 freqBegin) {
  setClamped(m_selTimeBegin, timeBegin, m_timePt);
  setClamped(m_selFreqBegin, freqBegin, m_freqPt);
  return 1;
}

int CSpctmTrial::setTrialSpctmSelectTimeFreqEE(INT64 timeEnd, INT64 freqEnd) {
  setClamped(m_selTimeEnd, timeEnd, m_timePt);
  setClamped(m_selFreqEnd, freqEnd, m_freqPt);
  // The ends are raised to the begins already stored, so setTrialSpctmSelectTimeFreqBB belongs
  // before this call. This also happens when -1 kept the old end.
  m_selTimeEnd = std::max(m_selTimeEnd, m_selTimeBegin);
  m_selFreqEnd = std::max(m_selFreqEnd, m_selFreqBegin);
  return 1;
}

// The stored selection is not clamped to the new counts here; that waits for the next range getter
// or setter.
int CSpctmTrial::setSpctmTimePtFreqPt(INT64 timePt, INT64 freqPt, INT64 timeStep) {
  m_timePt = timePt;
  m_freqPt = freqPt;
  m_timeStep = timeStep;
  return 1;
}

int CSpctmTrial::setTrialFreqRange4Spctm(double low, double high) {
  m_freqLow = low;
  m_freqHigh = high;
  return 1;
}

int CSpctmTrial::setTrialTimeDataRange4Spctm(INT64 begin, INT64 end) {
  m_winBegin = begin;
  m_winEnd = end;
  m_winLength = end - begin;
  return 1;
}

int CSpctmTrial::setTrialSpctmInfo(int, int, double minimum, double maximum, double, double, int,
                                   int kind) {
  CSumChnlSpctmDataqv* sum = getSumChnlSpctmData(kind);
  if (!sum) return 0;
  sum->m_min = minimum;
  sum->m_max = maximum;
  return 1;
}

// The record stays owned by the trial, so callers must not delete it. A kind outside 0 to 3 gives
// null.
CSumChnlSpctmDataqv* CSpctmTrial::getSumChnlSpctmData(int kind) {
  return kind >= 0 && kind < 4 ? &m_sumChnl[kind] : nullptr;
}

// A kind without a record counts as success, since there is nothing to allocate; 0 comes only from
// checkInit.
int CSpctmTrial::_checkInitTrlSpctmData(int kind, INT64 timePt, INT64 freqPt) {
  CSumChnlSpctmDataqv* sum = getSumChnlSpctmData(kind);
  return sum ? sum->checkInit(timePt, freqPt) : 1;
}

// Frees just the minimum, mean and maximum planes of the summed records; their counts and
// statistics stay, as do the trial's settings.
int CSpctmTrial::_cleanAll() {
  for (CSumChnlSpctmDataqv& sum : m_sumChnl) sum._cleanSpctmGlobeRange();
  return 1;
}

// Processing layer.

INT64 CSpctmTrial03Process::getSpctmFreqIndex4Freq(double hz) const {
  // Without frequency points or a usable step there is only index 0.
  if (m_freqPt <= 0) return 0;
  if (hz <= m_freqLow) return 0;
  if (hz >= m_freqHigh) return m_freqPt - 1;
  // Written as a negation so that a NaN step is caught along with zero and negative ones, before
  // the division.
  if (!(m_freqStep > 0)) return 0;
  const double index = (hz - m_freqLow) / m_freqStep;
  // Compared as double before the cast, because a tiny step can give a quotient too large for
  // INT64. Below the limit the cast rounds down: from 0 Hz with step 10, 37 Hz gives index 3.
  if (index >= static_cast<double>(m_freqPt - 1)) return m_freqPt - 1;
  return static_cast<INT64>(index);
}

int CSpctmTrial03Process::getSelectBE4DrawWave(INT64& begin, INT64& end) {
  // Guards the division below against a zero step; the corrected step stays in the object.
  if (m_timeStep <= 0) m_timeStep = 1;
  begin = m_winBegin + m_beginOffset;
  end = m_winEnd - m_beginOffset;
  // An accumulated spectrum returns 0 without a message, though begin and end are already filled
  // in.
  if (isAccumSpctm()) return 0;
  // A window of 0 to 999 with offset 50 leaves 50 to 949, that is 900 samples; at step 10 this
  // matches 90 time points. The division drops a remainder.
  if ((end - begin + 1) / m_timeStep == m_timePt) return 1;
  AfxMessageBox("spectral size error!");
  return 0;
}

int CSpctmTrial03Process::setChnlRIX(int spctmClass, INT64 analysisValue, int flagR, int flagI,
                                     int flagX) {
  m_spctmClass = spctmClass;
  m_analysisValue = analysisValue;
  m_flagR = flagR;
  m_flagI = flagI;
  m_flagX = flagX;
  return 1;
}

// File layer.

int CSpctmTrial09File::serializeTrlSpctmQv(CArchive& ar) {
  // Storing looks up kVersionToday in this table as well, so a new layout needs its entry and the
  // constant changed together. Without a matching entry, a save would write tag and version and
  // then fail.
  return spctmio::serializeTagged(ar, *this, kTag, kVersionToday,
                                  "The opened file is not trial data or corrupted!",
                                  "Wrong trial spectral file format!!?",
                                  {{20150707, &CSpctmTrial09File::serializeTrlSpctm20150707},
                                   {20120423, &CSpctmTrial09File::serializeTrlSpctm20120423},
                                   {20111206, &CSpctmTrial09File::serializeTrlSpctm20111206},
                                   {20111112, &CSpctmTrial09File::serializeTrlSpctm20111112},
                                   {20090726, &CSpctmTrial09File::serializeTrlSpctm20090726}});
}

int CSpctmTrial09File::serializeTrlSpctm20150707(CArchive& ar) {
  // Only on loading: when storing, the planes are still to be written.
  if (ar.IsLoading()) _cleanAll();
  serializeSettings(ar);
  if (!serializeSumChnl3(ar)) return 0;
  // The fourth name is not archived and keeps its present value.
  for (int k = 0; k < 3; ++k) exchange(ar, m_planeName[k]);
  return 1;
}

// Reached only on loading, since storing uses today's form; hence the unconditional clean. Plane
// names are not part of this form and stay as they are.
int CSpctmTrial09File::serializeTrlSpctm20120423(CArchive& ar) {
  _cleanAll();
  serializeSettings(ar);
  return serializeSumChnl3(ar);
}

int CSpctmTrial09File::serializeTrlSpctm20111206(CArchive& ar) {
  _cleanAll();
  // The settings are taken over although the form is then refused, so the object has changed when
  // 0 is returned.
  serializeSettings(ar);
  AfxMessageBox(kOldFormat);
  return 0;
}

// The two oldest forms have a settings layout of their own that is not read here; they are
// refused before anything of them is taken over.
int CSpctmTrial09File::serializeTrlSpctm20111112(CArchive&) {
  _cleanAll();
  AfxMessageBox(kOldFormat);
  return 0;
}

int CSpctmTrial09File::serializeTrlSpctm20090726(CArchive&) {
  _cleanAll();
  AfxMessageBox(kOldFormat);
  return 0;
}

// The sequence and the member types are the file layout, shared by three versions. Inserting,
// reordering or widening a member here would shift every later value in files already stored.
// m_spareFlag is not archived.
int CSpctmTrial09File::serializeSettings(CArchive& ar) {
  exchange(ar, m_cmptType);
  exchange(ar, m_spctmClass);
  exchange(ar, m_cmptMode);
  for (INT64* v : {&m_timePt, &m_freqPt, &m_winLength, &m_winBegin, &m_winEnd, &m_beginOffset,
                   &m_beginOffset2, &m_timeStep}) {
    exchange(ar, *v);
  }
  exchange(ar, m_freqLow);
  exchange(ar, m_freqHigh);
  exchange(ar, m_logFreq);
  for (double* v : {&m_freqStep, &m_freqRatio, &m_sampleRate, &m_sampleRate2}) exchange(ar, *v);
  exchange(ar, m_analysisValue);
  exchange(ar, m_analysisSetting);
  for (int* v : {&m_reserved, &m_resultType, &m_reserved2}) exchange(ar, *v);
  for (INT64* v : {&m_selTimeBegin, &m_selTimeEnd, &m_selFreqBegin, &m_selFreqEnd}) exchange(ar, *v);
  for (int* v : {&m_flagR, &m_flagI, &m_flagX}) exchange(ar, *v);
  exchange(ar, m_chnlCount);
  for (int& v : m_analysisFlag) exchange(ar, v);
  exchange(ar, m_trialCount);
  exchange(ar, m_goodTrialsOnly);
  exchange(ar, m_trialFilter);
  return 1;
}

// The summed spectra of kinds R, I and M; the one of kind A is not archived.
int CSpctmTrial09File::serializeSumChnl3(CArchive& ar) {
  for (int k = 0; k < 3; ++k) {
    if (!m_sumChnl[k].serialSumChnl(ar)) return 0;
  }
  return 1;
}

// Complete class.

int CSpctmTrialqv::setParameters(const CSpctmTrialqv* other) {
  // Members not listed below, such as the channel and trial counts, the trial filter and the plane
  // names, keep their own values.
  if (!other) return 0;
  m_cmptType = other->m_cmptType;
  m_spctmClass = other->m_spctmClass;
  m_cmptMode = other->m_cmptMode;
  m_timePt = other->m_timePt;
  m_freqPt = other->m_freqPt;
  m_winLength = other->m_winLength;
  m_winBegin = other->m_winBegin;
  m_winEnd = other->m_winEnd;
  m_beginOffset = other->m_beginOffset;
  m_beginOffset2 = other->m_beginOffset2;
  m_timeStep = other->m_timeStep;
  m_freqLow = other->m_freqLow;
  m_freqHigh = other->m_freqHigh;
  m_logFreq = other->m_logFreq;
  m_freqStep = other->m_freqStep;
  m_freqRatio = other->m_freqRatio;
  m_sampleRate = other->m_sampleRate;
  m_sampleRate2 = other->m_sampleRate2;
  m_analysisValue = other->m_analysisValue;
  m_analysisSetting = other->m_analysisSetting;
  m_reserved = other->m_reserved;
  m_resultType = other->m_resultType;
  m_reserved2 = other->m_reserved2;
  m_selTimeBegin = other->m_selTimeBegin;
  m_selTimeEnd = other->m_selTimeEnd;
  m_selFreqBegin = other->m_selFreqBegin;
  m_selFreqEnd = other->m_selFreqEnd;
  m_flagR = other->m_flagR;
  m_flagI = other->m_flagI;
  m_flagX = other->m_flagX;
  m_spareFlag = other->m_spareFlag;
  // The sums were made under the previous settings. clean() also resets their sizes and
  // statistics, which _cleanAll would leave.
  for (CSumChnlSpctmDataqv& sum : m_sumChnl) sum.clean();
  return 1;
}
