// Small scenes for the source-wave tests: forward data on an nVox x 1 x 1 grid with given lead
// fields (channel j = sensor j), datasets whose samples come from a function, and Morlet kernel
// halves as MNE makes them (exp(2 pi i f t) exp(-t^2 / 2 sigma^2), sigma = cycles / (2 pi f),
// t over 5 sigma each side, scaled to unit norm over sqrt(2)).
#pragma once

#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "platform/testsupport/TestSupport.h"
#include "source/common_forward_leadfield/Grid3D.h"
#include "source/meg_forward_leadfield/MDataForward.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace srcwavetest {

template <class Lf>
inline void makeForward(CMDataForwardqv& fwd, int64_t nVox, int64_t nSns, int64_t nLf, Lf lf) {
  CGrid3D grid;
  grid.width = nVox;
  grid.height = grid.depth = 1;
  grid.step = 10.0;
  grid.endX = grid.step * nVox;
  grid.endY = grid.endZ = grid.step;
  ASSERT_EQ(fwd.initFwdPosGrd(&grid), 1);
  fwd.fwChnl = new CForwardChnlqv;
  fwd.fwChnl->records = new CForwardC0SnsCoilsqv[static_cast<size_t>(nSns)];
  fwd.fwChnl->numChnl = fwd.fwChnl->numMea = nSns;
  fwd.numSns = nSns;
  ASSERT_EQ(fwd.initVoxSnsLfx(nVox, nSns, nLf), 1);
  for (int64_t v = 0; v < nVox; ++v) {
    for (int64_t j = 0; j < nSns; ++j) {
      CFISnsLf& r = fwd.getVoxSnsLfx()[v].snsLf[j];
      r.chnlID = j;
      r.snsID = j;
      for (int64_t k = 0; k < nLf; ++k) r.lf[k] = lf(v, j, k);
    }
  }
}

template <class Value>
inline void makeData(CMEGDataqv& data, int trials, int channels, int64_t samples, Value value,
                     const testsupport::TempDir* folder = nullptr) {
  ASSERT_EQ(data.initMEGData(trials, channels, samples), 1);
  data.setSessionName(CString("S1"));
  if (folder != nullptr) {
    CStringArray paths;
    for (int i = 0; i < trials; ++i) paths.Add(folder->file("trial" + std::to_string(i) + ".trl"));
    ASSERT_EQ(data.setTrialFilePaths(paths), 1);
  }
  for (int i = 0; i < trials; ++i) {
    CMDTrialqv* trial = data.getTrialqv(i);
    ASSERT_NE(trial, nullptr);
    CTrialIdentity id = trial->getTrialIdentity();
    id.index = i;
    trial->setTrialIdentity(id);
    for (int j = 0; j < channels; ++j) {
      double* x = trial->getChannel(j)->getDataWave();
      ASSERT_NE(x, nullptr);
      for (int64_t t = 0; t < samples; ++t) x[t] = value(i, j, t);
    }
  }
}

// Kernel halves [frequency][tap] of every frequency, padded with zeros to the longest.
struct Bank {
  int64_t rows = 0, taps = 0;
  std::vector<std::vector<double>> re, im;
  std::vector<double*> rePtr, imPtr;
  Bank(double sampleRate, const std::vector<double>& freqs, double cycles) {
    rows = static_cast<int64_t>(freqs.size());
    std::vector<int64_t> halves;
    for (double f : freqs) {
      const double sigma = cycles / (2.0 * M_PI * f);
      halves.push_back(static_cast<int64_t>(std::ceil(5.0 * sigma * sampleRate - 1e-9)));
      taps = std::max(taps, halves.back());
    }
    re.assign(freqs.size(), std::vector<double>(static_cast<size_t>(taps), 0.0));
    im = re;
    for (size_t r = 0; r < freqs.size(); ++r) {
      const double sigma = cycles / (2.0 * M_PI * freqs[r]);
      double norm = 0.0;
      for (int64_t m = -(halves[r] - 1); m < halves[r]; ++m) {
        const double t = m / sampleRate, g = std::exp(-t * t / (2.0 * sigma * sigma));
        norm += g * g;
      }
      norm = std::sqrt(0.5) * std::sqrt(norm);
      for (int64_t m = 0; m < halves[r]; ++m) {
        const double t = m / sampleRate, g = std::exp(-t * t / (2.0 * sigma * sigma)) / norm;
        re[r][static_cast<size_t>(m)] = g * std::cos(2.0 * M_PI * freqs[r] * t);
        im[r][static_cast<size_t>(m)] = g * std::sin(2.0 * M_PI * freqs[r] * t);
      }
    }
    for (size_t r = 0; r < freqs.size(); ++r) {
      rePtr.push_back(re[r].data());
      imPtr.push_back(im[r].data());
    }
  }
};

}  // namespace srcwavetest
