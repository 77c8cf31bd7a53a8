// The window check of the virtual spectrum makers.
#include "virtual_sensors/virtual_sensor_maker_spectrum/VirtSpctmWindow.h"

#include "dataset/spectrum/SpctmTrial.h"

int checkVirtSpctmWindow(const CSpctmTrialqv* s, INT64 timeStart, INT64 timeEnd, INT64& timeCount, INT64 freqStart,
                         INT64 freqEnd, INT64& freqCount) {
  timeCount = timeEnd - timeStart + 1;
  freqCount = freqEnd - freqStart + 1;
  if (!s || s->getTrialSpctmTimePt() < 1 || s->getTrialSpctmFreqPt() < 1) return 0;
  // Negative first indexes would read before the channel spectra.
  if (timeStart < 0 || freqStart < 0) return 0;
  if (timeCount < 2 || timeEnd >= s->getTrialSpctmTimePt()) return 0;
  if (freqCount < 1 || freqEnd >= s->getTrialSpctmFreqPt()) return 0;
  return 1;
}
