// The current filter of the scan engines' tests: a Butterworth low pass made in a
// data-processing facade, as its filter dialogs make it, and the samples of a trial to check
// that a scan left them alone.
#pragma once

#include "analysis/data_process/MEGDataProcFace.h"
#include "analysis/data_process/MEGFilterqv.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/trial/MDTrialqv.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace scanfilter {

// A low pass at lowHz for records of `samples` samples at `rate` Hz, the facade's current filter.
inline CMEGFilterqv* makeCurrentLowPass(CMEGDataProcFaceqv& face, double rate, int64_t samples, double lowHz) {
  CMEGFilterqv* f = face._01checkInitMEGFilter();
  EXPECT_NE(f, nullptr);
  if (f == nullptr) return nullptr;
  f->settings.sampleRateHz = rate;
  f->settings.totalSamples = samples;
  f->settings.filterAlgorithm = CMEGFilter::methodButterworth;
  f->settings.lowPassOn = 1;
  f->settings.lowPassHz = lowHz;
  f->settings.highPassOn = 0;
  f->settings.bandPassOn = 0;
  f->settings.notchOn = 0;
  f->settings.powerNoiseOn = 0;
  f->settings.dcOffsetBefore = f->settings.dcOffsetAfter = 0;
  f->settings.trendOffBefore = f->settings.trendOffAfter = 0;
  f->settings.loadRawData = 0;
  EXPECT_EQ(f->setCheckButterworthFilterCoeff(), 1);
  EXPECT_EQ(f->computeCoefButterworth(), 1);
  return f;
}

// Every channel of the trial a measurement channel (MEG 101, EEG 302), which the filter filters.
inline void measureEveryChannel(CMDTrialqv& trial, int type = 101) {
  for (int c = 0; c < trial.getTotalChannel(); ++c) trial.getChannel(c)->setChannelType(type);
}

// Every sample of every channel, in channel order.
inline std::vector<double> samplesOf(const CMDTrialqv& trial) {
  std::vector<double> out;
  for (int c = 0; c < trial.getTotalChannel(); ++c) {
    const CMDChannelqv* ch = trial.getChannel(c);
    if (ch != nullptr && ch->getDataWave() != nullptr)
      out.insert(out.end(), ch->getDataWave(), ch->getDataWave() + ch->getTotalSample());
  }
  return out;
}

}  // namespace scanfilter
