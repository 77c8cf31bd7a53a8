// Channel kinds and names, the status link and the in-place processing of an acquired channel.
#include <algorithm>
#include <cmath>
#include <new>

#include "acquisition/me_acquisition_data/ElectrodeStatusqv.h"
#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "core/sensors/electric/ChannelSampleStats.h"
#include "core/sensors/electric/EEGelectrode.h"
#include "core/sensors/magnetic/MEGSensor.h"
#include "outside/common_tool/DadodavozTime.h"

// Classifies a channel by its numeric type code and by the class of its linked geometry object,
// and processes its samples in place. The sensor and electrode getters return the object only if
// geomType and the real class agree, and the gradiometer and coil queries build on them. Sensor
// setup creates a missing MEG sensor on demand. The processing methods work on the working array
// first and then, on request, on the backup, and computeDataRange refreshes the range fields that
// getBitValue and getOffset read. Type codes from 0 to 4000 are accepted here.
int CMeAcgChannel00SensorInfo::setChannelType(int code) {
  if (code < 0 || code > 4000) return 0;
  channelType = code;
  return 1;
}

int CMeAcgChannel00SensorInfo::setGeomType(int kind) {
  // The kind names the class the object is used as: only the linked object's own kind.
  if (!geomHw || kind < kGeomMEGSensor || kind > kGeomMisceSensor) return 0;
  // makeGeom returns null unless the linked object can be cast to the class of this kind, so a
  // throwaway copy serves as the class test. Failing to get memory for the copy also refuses the
  // change.
  const CGeomqv* probe = makeGeom(kind, geomHw);
  if (!probe) return 0;
  delete probe;
  geomType = kind;
  return 1;
}

CString CMeAcgChannel00SensorInfo::typeName(int code) {
  struct Range {
    int from, to;
    const char* name;
  };
  static const Range names[] = {
      {-1, 0, "Unknown"},      {9, 9, "MEG"},          {141, 141, "MEG"},       {200, 200, "MEG"},
      {209, 209, "MEG"},       {10, 13, "MEG Ref"},    {20, 20, "MCG Ref"},     {100, 103, "MEG Sensor"},
      {110, 110, "MEG Average"}, {120, 120, "MEG Average"}, {140, 140, "MEG Average"}, {299, 301, "EEG Ref"},
      {302, 303, "EEG"},       {309, 309, "EEG"},      {352, 354, "EEG"},       {310, 310, "EOG"},
      {320, 320, "EMG"},       {330, 330, "ECG/EKG"},  {340, 340, "ECoG/iEEG"}, {350, 350, "sEEG"},
      {360, 360, "EEG Average"}, {400, 400, "ADC"},    {401, 402, "CDA"},       {600, 602, "Bio"},
      {630, 630, "Bio"},       {631, 631, "Respiration"}, {632, 632, "Misc"},   {670, 679, "Head Position"},
      {800, 800, "Head Position"}, {1000, 1002, "Head Position"}, {680, 682, "System"}, {700, 701, "Time"},
  };
  // The first range that holds the code wins and both ends count: 301 gives "EEG Ref", 302 gives
  // "EEG", and 304 is in no range and gives "Other".
  for (const Range& r : names)
    if (code >= r.from && code <= r.to) return CString(r.name);
  return CString("Other");
}

CString CMeAcgChannel00SensorInfo::chnlType2Name(int code) const {
  // -1 stands for the channel's own type, and a channel whose type is itself -1 yields "Unknown".
  return typeName(code == -1 ? channelType : code);
}

CMEGSensorqv* CMeAcgChannel00SensorInfo::getMEGSensorqv() const {
  // Both tests are needed: geomType states how the object is used, and the cast yields null when
  // the object is missing or of another class.
  return geomType == kGeomMEGSensor ? dynamic_cast<CMEGSensorqv*>(geomHw) : nullptr;
}

CBscMagSnsqv* CMeAcgChannel00SensorInfo::getMEGCoilqv(int index) const {
  const CMEGSensorqv* sensor = getMEGSensorqv();
  return sensor ? sensor->getCoil(index) : nullptr;
}

CEEGelectrodeqv* CMeAcgChannel00SensorInfo::getEegElectrode(int measureOnly) const {
  if (geomType != kGeomEEGElectrode) return nullptr;
  // With measureOnly just code 302 qualifies; otherwise any code that isEEGChannelType accepts.
  const bool typeFits = measureOnly ? channelType == 302 : isEEGChannelType(channelType);
  return typeFits ? dynamic_cast<CEEGelectrodeqv*>(geomHw) : nullptr;
}

// The first argument is ignored. Without an MEG sensor the result is 0 and x, y and z are not
// written.
int CMeAcgChannel00SensorInfo::getSnsCoilWkCpyXYZ(int, double& x, double& y, double& z) const {
  const CMEGSensorqv* sensor = getMEGSensorqv();
  return sensor ? sensor->getSnsPos(-1, 0, x, y, z) : 0;
}

int CMeAcgChannel00SensorInfo::setChannelName(const CString& name, bool raw) {
  (raw ? rawName : showName) = name;
  return 1;
}

int CMeAcgChannel00SensorInfo::replaceDataChannlName(const CString& oldText, const CString& newText,
                                                     bool fromRaw) {
  // Starting again from the raw name discards earlier replacements; without it they add up in
  // showName. rawName itself is never altered here.
  if (fromRaw) showName = rawName;
  return showName.Replace(oldText, newText);
}

namespace {

// The linked MEG sensor, made (geomType 1) when none is linked; another kind's object is dropped.
CMEGSensorqv* ensureSensor(CMeAcgChannel00SensorInfo& ch) {
  if (CMEGSensorqv* sensor = ch.getMEGSensorqv()) return sensor;
  // Only the object is deleted. _cleanGeomHw would also reset channelType, which both callers have
  // just set, and drop the balancing table.
  delete ch.geomHw;
  ch.geomHw = nullptr;
  auto* sensor = new (std::nothrow) CMEGSensorqv;
  if (!sensor) return nullptr;
  ch.geomHw = sensor;
  ch.geomType = CMeAcgChannel::kGeomMEGSensor;
  return sensor;
}

}  // namespace

int CMeAcgChannel00SensorInfo::initSensorBasic(int hwType, int type, CString raw, CString shown, int count,
                                               int* turns, double* areas, double* pos0, double* pos1,
                                               double* unused) {
  // The type is stored before the sensor is obtained, so it stays set even when the call returns
  // 0.
  channelType = type;
  CMEGSensorqv* sensor = ensureSensor(*this);
  if (!sensor) return 0;
  return sensor->initSensorBasic(hwType, raw, shown, count, turns, areas, pos0, pos1, unused);
}

int CMeAcgChannel00SensorInfo::initSensorInfo(int hwType, int type, int runNumber, int gradOrderNo,
                                              double properGain, double gainFactor2, double gainFactor3,
                                              double gainOffset) {
  channelType = type;
  // Only an MEG type may create a sensor, which would replace an object of another kind. For other
  // types an already linked sensor is updated, and without one the result is 0.
  CMEGSensorqv* sensor = isMEGChannelType(type) ? ensureSensor(*this) : getMEGSensorqv();
  if (!sensor) return 0;
  sensor->initSensorInfo(hwType, type, runNumber, gradOrderNo, properGain, gainFactor2, gainFactor3, gainOffset);
  return 1;
}

CElectrodeStatusqv* CMeAcgChannel02Acq::getAcqDataStatus(int create) {
  // Created on first request and then kept, with the channel as owner. Callers must expect null
  // when create is 0 and no object exists yet, or when memory runs out.
  if (!acqDataStatus && create) acqDataStatus = new (std::nothrow) CElectrodeStatusqv;
  return acqDataStatus;
}

int CMeAcgChannel02Acq::update(const CDadodavozTime& elapsed, const CDadodavozTime&) {
  // This is the average rate over the elapsed time: position 1000 after 4 seconds gives 250. A
  // zero time would divide by zero, so the previous rate stays.
  if (elapsed > 0.0) measuredRate = static_cast<double>(currentSample) / elapsed.getSeconds();
  return 1;
}

int CMeAcgChannel07Process::computeDataRange() {
  if (!dataWave || totalSample <= 0) return 0;
  const ChannelSampleRange range = channelSampleRange(dataWave, totalSample, 0.0);
  dataMin = range.min;
  dataMax = range.max;
  dataMaxAbs = range.maxAbs;
  dataMean = range.mean;
  return 1;
}

int CMeAcgChannel07Process::stdDeviat(LONGLONG first, LONGLONG last) {
  // The bounds are inclusive and cut to the buffer: with 10 samples, 5 to 20 becomes 5 to 9 and n
  // is 5. A window wholly past the end gives n below 1 and is refused, leaving the earlier result
  // in place.
  if (first >= last) return 0;
  if (last >= totalSample) last = totalSample - 1;
  if (first < 0) first = 0;
  const LONGLONG n = last - first + 1;
  if (n <= 1 || !dataWave) return 0;
  double sum = 0.0;
  for (LONGLONG i = first; i <= last; ++i) sum += dataWave[i];
  const double mean = sum / static_cast<double>(n);
  double sq = 0.0;
  for (LONGLONG i = first; i <= last; ++i) sq += (dataWave[i] - mean) * (dataWave[i] - mean);
  // Dividing by n gives the population deviation. The bounds are stored with it so that
  // checkValidity4StdDeviat can tell whether they span at least two samples.
  stdDev = std::sqrt(sq / static_cast<double>(n));
  stdDevStart = static_cast<double>(first);
  stdDevEnd = static_cast<double>(last);
  return 1;
}

int CMeAcgChannel07Process::checkValidity4StdDeviat() const {
  return (stdDev >= 0 && stdDevStart >= 0 && stdDevEnd >= 0 && stdDevEnd - stdDevStart >= 1.0) ? 1 : 0;
}

int CMeAcgChannel07Process::scaleWaveData(double factor, int alsoBackup) {
  if (!dataWave || totalSample <= 0) return 0;
  for (LONGLONG i = 0; i < totalSample; ++i) dataWave[i] *= factor;
  if (!alsoBackup) return 1;
  // The working samples are already scaled here, so a 0 caused by a missing backup does not mean
  // that nothing changed.
  if (!bkData || bkDataSample <= 0) return 0;
  for (LONGLONG i = 0; i < bkDataSample; ++i) bkData[i] *= factor;
  return 1;
}

int CMeAcgChannel07Process::stimTrgChnl_Dc(int alsoBackup) {
  if (!dataWave || totalSample <= 0) return 0;
  // Must run before the loop, which reads the dataMean it sets.
  computeDataRange();
  for (LONGLONG i = 0; i < totalSample; ++i) dataWave[i] -= dataMean;
  if (!alsoBackup) return 1;
  if (!bkData || bkDataSample <= 0) return 0;
  // The backup loses its own mean, which can differ from that of the working samples.
  subtractSampleMean(bkData, bkDataSample);
  return 1;
}

namespace {

// Absolute values, then (with subtract) the minimum or the mean of them removed, clamped at 0.
void rectifyArray(double* data, LONGLONG n, bool subtract, bool byMean) {
  double lo = 0.0, sum = 0.0;
  for (LONGLONG i = 0; i < n; ++i) {
    data[i] = std::fabs(data[i]);
    lo = i == 0 ? data[i] : std::min(lo, data[i]);
    sum += data[i];
  }
  if (!subtract) return;
  // The offset comes from the rectified values. From -3, 1, 2 the absolute values are 3, 1, 2:
  // removing the minimum 1 gives 2, 0, 1, and removing the mean 2 gives 1, 0, 0 after the clamp.
  const double offset = byMean ? sum / static_cast<double>(n) : lo;
  for (LONGLONG i = 0; i < n; ++i) data[i] = std::max(0.0, data[i] - offset);
}

}  // namespace

int CMeAcgChannel07Process::rectify(int subtract, int alsoBackup, bool byMean) {
  if (!isTriggerChannel() || !dataWave || totalSample <= 0) return 0;
  rectifyArray(dataWave, totalSample, subtract != 0, byMean);
  // Rectifying changes the extremes and the mean, so the range fields are computed again from the
  // working samples.
  computeDataRange();
  if (!alsoBackup) return 1;
  if (!bkData || bkDataSample <= 0) return 0;
  rectifyArray(bkData, bkDataSample, subtract != 0, byMean);
  return 1;
}

int CMeAcgChannel07Process::stimTrigChnl_AbsDc(int subtract, int alsoBackup) {
  return rectify(subtract, alsoBackup, false);
}

int CMeAcgChannel07Process::stimTrigChnl_AbsDcM(int subtract, int alsoBackup) {
  return rectify(subtract, alsoBackup, true);
}

double CMeAcgChannel07Process::getBitValue() const {
  // Digital steps per data unit: digital -100 to 100 over data -2 to 3 gives 200 / 5 = 40. A flat
  // or unset data range gives 0.0 and avoids the division by zero.
  return dataMax > dataMin ? (digitalMax - digitalMin) / (dataMax - dataMin) : 0.0;
}

double CMeAcgChannel07Process::getOffset() const {
  const double b = getBitValue();
  // The shift that maps dataMax onto digitalMax once scaled. In the same numbers, 100 / 40 - 3 =
  // -0.5, and (3 - 0.5) * 40 = 100.
  return (dataMax > dataMin && b > 0) ? digitalMax / b - dataMax : 0.0;
}

int CMeAcgChannel07Process::isAxialGrad() const {
  const CMEGSensorqv* sensor = getMEGSensorqv();
  return (isMEGChannel() && sensor) ? sensor->isAxialGrad() : 0;
}

int CMeAcgChannel07Process::hasSyntheticGradiometer() const {
  const CMEGSensorqv* sensor = getMEGSensorqv();
  return (isMEGChannel() && sensor && sensor->getGradOrderNo() > 1) ? 1 : 0;
}

double CMeAcgChannel07Process::getCoilBaseLine() const {
  const CMEGSensorqv* sensor = getMEGSensorqv();
  // The base line is asked for only with exactly two coils; any other count gives 0.0.
  return (isMEGChannel() && sensor && sensor->getTotalCoils() == 2) ? sensor->getCoilBaseLine() : 0.0;
}

namespace {
// The position in this table is the EEG type number, so reordering it changes both conversions
// below.
const int kEegTypeCodes[] = {300, 301, 302, 303, 310, 320, 330, 340, 350};
}

int CMeAcgChannel07Process::eegType2ChnlType(int eegType) {
  // Numbers outside the table become 354, which chnlType2eegType turns into 10, and 10 leads back
  // to 354. Another unlisted code such as 352 does not survive the round trip.
  return (eegType >= 0 && eegType <= 8) ? kEegTypeCodes[eegType] : 354;
}

int CMeAcgChannel07Process::chnlType2eegType(int code) {
  for (int i = 0; i <= 8; ++i)
    if (kEegTypeCodes[i] == code) return i;
  return 10;
}
