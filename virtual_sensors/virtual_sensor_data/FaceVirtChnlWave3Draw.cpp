// Show selection of the virtual wave set and its measures across channels.
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlWave.h"

#include "afx/MessageBox.h"
#include "virtual_sensors/virtual_sensor_data/VirtChnlWave.h"
#include "virtual_sensors/virtual_sensor_data/VirtSnsParam.h"
#include "virtual_sensors/virtual_sensor_data/VirtWavePending.h"

#include <algorithm>
#include <cmath>

using vswave::lengthOf;

// Null slots are skipped, so the result can be smaller than GetSize() even when every channel is
// shown. Any nonzero shown flag counts once, whatever its value.
INT64 CFaceVirtChnlWave3Draw::getNumShowSns() const {
  INT64 n = 0;
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    if (channelAt(i) && channelAt(i)->shown) ++n;
  }
  return n;
}

// The loop does not stop at a match, so a later duplicate wins: with the names A, B, A the name
// "A" sets current to 2. The result is 1 with or without a match, so a caller that needs to know
// has to look at current itself.
int CFaceVirtChnlWave3Draw::showChannel(CString name) {
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    if (channelAt(i) && channelAt(i)->showName == name) current = i;
  }
  return 1;
}

// The flag is stored unchanged in each channel; the readers in this class test it for nonzero.
int CFaceVirtChnlWave3Draw::showAllChannels(int flag) {
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    if (channelAt(i)) channelAt(i)->shown = flag;
  }
  return 1;
}

// This only switches flags on; secondary channels that were already shown stay shown. To see the
// primary channels alone, call showAllChannels(0) first.
int CFaceVirtChnlWave3Draw::showAllPrimaryChannels() {
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    if (channelAt(i) && channelAt(i)->isPrimary()) channelAt(i)->shown = 1;
  }
  return 1;
}

// The complement of showAllPrimaryChannels: it too adds to what is shown and hides nothing, so
// calling both shows every channel.
int CFaceVirtChnlWave3Draw::showAllSecondaryChannels() {
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    if (channelAt(i) && !channelAt(i)->isPrimary()) channelAt(i)->shown = 1;
  }
  return 1;
}

// The kind is kept in the sensor parameters, so a channel without them cannot be matched and keeps
// its flag.
int CFaceVirtChnlWave3Draw::HideSeegExtendChannels() {
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    CVirtChnlWaveqv* c = channelAt(i);
    if (c && c->sensorParam && c->sensorParam->kind == CVirtSnsParam::kindSeegExtended) c->shown = 0;
  }
  return 1;
}

// Hides every channel that is not a mirror channel (no parameters or another kind); the mirror
// channels keep their flag.
int CFaceVirtChnlWave3Draw::HideMirrorChannels() {
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    if (channelAt(i) && !channelAt(i)->isMirror()) channelAt(i)->shown = 0;
  }
  return 1;
}

// Channels that are not surround sensors keep their flag, so this can follow other show or hide
// calls to narrow the view step by step.
int CFaceVirtChnlWave3Draw::HideSurroundChannels() {
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    if (channelAt(i) && channelAt(i)->isSurround()) channelAt(i)->shown = 0;
  }
  return 1;
}

double CFaceVirtChnlWave6Measure::sampleAtSelection(const CVirtChnlWaveqv& channel) const {
  const INT64 n = lengthOf(&channel);
  // This test has to come before the clamp, whose upper bound n - 1 would otherwise be below its
  // lower bound 0, which std::clamp does not allow.
  if (n < 1) return 0.0;
  const INT64 at = selectStart == -1 ? channel.currentSample : selectStart;
  // The clamp matters because channels may differ in length while the selection belongs to the
  // whole set: with selectStart 250, a channel of 100 samples gives its sample 99.
  return channel.samples[std::clamp<INT64>(at, 0, n - 1)];
}

// Shared core of the measures at a single sample. Each channel that passes the filters adds one
// value, and the result is the number of such channels. A null text switches the name filter off;
// otherwise showName has to contain the text somewhere, not equal it.
int CFaceVirtChnlWave6Measure::measureAtSelection(double& min, double& mean, double& max, double& rms,
                                                  bool visibleOnly, const CString* text) {
  min = mean = max = rms = 0;
  double sum = 0, sumSq = 0;
  int count = 0;
  // With no contribution the mean and RMS would be 0/0 (NaN) reported as success; callers get 0.
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    const CVirtChnlWaveqv* c = channelAt(i);
    if (!c || (visibleOnly && !c->shown) || (text && c->showName.Find(*text) < 0)) continue;
    const double v = sampleAtSelection(*c);
    // The first contributing channel seeds both extremes; starting from 0 would give a wrong
    // minimum for values that are all positive. The values 3, -1 and 4 give min -1, max 4, mean 2
    // and RMS sqrt(26 / 3), about 2.944.
    min = count == 0 ? v : std::min(min, v);
    max = count == 0 ? v : std::max(max, v);
    sum += v;
    sumSq += v * v;
    ++count;
  }
  if (count == 0) return 0;
  mean = sum / count;
  rms = std::sqrt(sumSq / count);
  return count;
}

CString CFaceVirtChnlWave6Measure::getMeasurementResultsT() {
  double min, mean, max, rms;
  // The size test comes first, so the four variables are not read for an empty set; otherwise
  // measureAtSelection sets them. Hidden channels are left out here. The number printed as ID is
  // selectStart, which is -1 when each channel was read at its own current sample.
  if (GetSize() < 1 || !measureAtSelection(min, mean, max, rms, true, nullptr)) return CString("No data");
  CString line;
  // "%f" would print moments in A·m as 0.000000; nine significant digits keep them readable.
  line.Format(" Name,ID,Min,Mean,Max,RMS:%s   %I64d   %.9g   %.9g   %.9g   %.9g   \n", setName, selectStart, min, mean, max,
              rms);
  return line;
}

// The channel count from measureAtSelection is reduced to 1 or 0 here. A selectStart of -1 is
// exempt from the order test because each channel then uses its own currentSample.
int CFaceVirtChnlWave6Measure::getMeasurementResultsT(double& min, double& mean, double& max, double& rms,
                                                      bool visibleOnly) {
  min = mean = max = rms = 0;
  // A selection that ends before it starts has no sample at which to measure.
  if (GetSize() < 1 || (selectStart != -1 && selectEnd < selectStart)) return 0;
  return measureAtSelection(min, mean, max, rms, visibleOnly, nullptr) > 0 ? 1 : 0;
}

// Measures the shown channels whose name contains text, so "A1" also picks "A10". The last
// argument has no effect.
int CFaceVirtChnlWave6Measure::getMeasurementResultsTSN(CString text, double& min, double& mean, double& max,
                                                        double& rms, bool) {
  min = mean = max = rms = 0;
  if (GetSize() < 1) return 0;
  return measureAtSelection(min, mean, max, rms, true, &text) > 0 ? 1 : 0;
}

// Shared core of the measures over the selection. A negative group switches the group filter off.
// Mode 0 takes one value per channel, and fourth becomes the RMS of those values; any other mode
// scans the window sample by sample, and fourth becomes the largest mean square of a channel.
// Callers must read fourth according to the mode they passed.
int CFaceVirtChnlWave6Measure::measureSelection(int group, double& min, double& mean, double& max, double& fourth,
                                                bool visibleOnly, int windowMode) {
  min = mean = max = fourth = 0;
  double sum = 0, sumSq = 0;
  int count = 0;
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    const CVirtChnlWaveqv* c = channelAt(i);
    // A channel without samples does not count: its four zeros would pull min, max and mean toward 0.
    if (!c || (visibleOnly && !c->shown) || (group >= 0 && !c->isInGrp(group))) continue;
    const INT64 n = lengthOf(c);
    if (n < 1) continue;
    double lo, hi, m, meanSq;
    if (windowMode == 0) {
      // One value stands for the whole channel, so its extremes and mean coincide. Two channels
      // with the values 3 and 4 end with mean 3.5 and fourth sqrt(12.5), about 3.536.
      lo = hi = m = c->getSelectV(selectStart, selectEnd);
      meanSq = m * m;
    } else {
      // Each bound is resolved per channel: -1 becomes the channel's current sample, and the
      // result is forced into 0..n - 1 so that the loop below stays inside samples.
      auto resolve = [&](INT64 at) { return std::clamp<INT64>(at == -1 ? c->currentSample : at, 0, n - 1); };
      const INT64 s = resolve(selectStart);
      // Keeping e at or above s guarantees at least one sample, so the division below is never by
      // zero. With 100 samples, a selection 90..250 becomes 90..99 (ten samples), and 40..20
      // becomes the single sample 40.
      const INT64 e = std::max(s, resolve(selectEnd));
      lo = hi = c->samples[s];
      double total = 0, totalSq = 0;
      for (INT64 t = s; t <= e; ++t) {
        const double x = c->samples[t];
        lo = std::min(lo, x);
        hi = std::max(hi, x);
        total += x;
        totalSq += x * x;
      }
      const double samples = static_cast<double>(e - s + 1);
      m = total / samples;
      meanSq = totalSq / samples;
    }
    min = count == 0 ? lo : std::min(min, lo);
    max = count == 0 ? hi : std::max(max, hi);
    // Window mode keeps the largest mean square; mode 0 the mean square of the channel values.
    fourth = windowMode == 0 ? fourth : (count == 0 ? meanSq : std::max(fourth, meanSq));
    // Each channel enters with its own mean, so a channel whose window was cut short weighs as
    // much as the others.
    sum += m;
    sumSq += meanSq;
    ++count;
  }
  if (count == 0) return 0;
  mean = sum / count;
  if (windowMode == 0) fourth = std::sqrt(sumSq / count);
  return count;
}

int CFaceVirtChnlWave6Measure::getMeasurementResults(double& min, double& mean, double& max, double& fourth,
                                                     bool visibleOnly, int windowMode, UINT) {
  return measureSelection(-1, min, mean, max, fourth, visibleOnly, windowMode);
}

// A negative group has to be replaced before the call, because measureSelection would take it as
// "no group filter" and measure every channel.
int CFaceVirtChnlWave6Measure::getMeasurementResultsSN(int group, double& min, double& mean, double& max,
                                                       double& fourth, bool visibleOnly, int windowMode, UINT) {
  // Groups outside the six head groups hold no channel.
  if (group < 0) group = 6;
  return measureSelection(group, min, mean, max, fourth, visibleOnly, windowMode);
}

int CFaceVirtChnlWave6Measure::getMeasurementParam1ChnlSD(int channel, INT64 start, INT64 end, double& min,
                                                          double& mean, double& max, double& meanSquare, double& sd,
                                                          double& meanPlus2Sd) {
  min = mean = max = meanSquare = sd = meanPlus2Sd = 0;
  if (GetSize() < 1) return 0;
  // One missing bound replaces both: start 10 with end -1 measures selectStart..selectEnd, and the
  // 10 is dropped.
  if (start == -1 || end == -1) {
    start = selectStart;
    end = selectEnd;
  }
  const CVirtChnlWaveqv* c = getVirtChnlWaveqv(channel);
  if (!c) return 0;
  const INT64 n = c->getSelectMinMeaMaxSdV(start, end, &min, &mean, &max, &meanSquare, &sd, &meanPlus2Sd);
  // The message is a warning and does not end the measurement; the sample count is returned
  // afterwards as usual.
  if (n <= 3) AfxMessageBox("More than 3 samples are typically requred for calcualte Standard deviation!?");
  return static_cast<int>(n);
}
