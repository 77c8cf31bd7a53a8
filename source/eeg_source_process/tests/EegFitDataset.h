// Datasets for the dipole fit tests: one trial of EEG channels with electrodes (and a few other
// channels) whose samples are given, kept in a trial file in a temporary folder, plus a
// simulated dipole in a homogeneous sphere written in the plain closed form.
#pragma once

#include "core/sensors/electric/EEGelectrode.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/megdata/tests/MEGDataTestState.h"
#include "dataset/trial/MDTrialqv.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace eegfittest {

using Vec = std::array<double, 3>;

struct Channel {
  std::string name;
  int type = 302;  // EEG
  bool electrode = true;
  Vec position{};  // millimetres
  std::vector<double> samples;
};

// The dataset's trial 0, current and loaded, holds these channels.
inline void makeDataset(CMEGDataqv& d, const testsupport::TempDir& dir, const std::vector<Channel>& channels,
                        double sampleRate = 1000.0) {
  auto* t = new CMDTrialqv();
  ASSERT_EQ(t->allocateChannels(static_cast<int>(channels.size())), 1);
  for (size_t i = 0; i < channels.size(); ++i) {
    const Channel& s = channels[i];
    CMDChannelqv* c = t->getChannel(static_cast<int>(i));
    c->addData(static_cast<INT64>(s.samples.size()), s.samples.data());
    if (s.electrode) {
      ASSERT_EQ(c->setGeomType(CMDChannel::geomEEGElectrode), 1);
    }
    c->setChannelType(s.type);
    c->setChannelTypeName(s.type == 302 ? "EEG" : "MEG");
    c->setChannelName(s.name.c_str(), false);
    if (CEEGelectrodeqv* e = c->getEegElectrode(0))
      for (int a = 0; a < 3; ++a) e->position[a] = s.position[a];
  }
  t->setTrialName("T0");
  CString path = dir.file("T0.trl");
  ASSERT_EQ(t->saveTrialData(path, nullptr, CString(), true), 1);
  delete t;
  d.setTrialSlots(1, true);
  datasettest::addTrialPath(d, path);
  datasettest::changeFiles(d, [&](CDatasetFiles& files) { files.trialFolder = CString(dir.path().c_str()) + "/"; });
  d.getMEGRecordInfoqv()->samplesPerTrial = channels.empty() ? 0 : static_cast<INT64>(channels[0].samples.size());
  d.getMEGRecordInfoqv()->sampleRate = sampleRate;
  d.setCurrentTrialIndx(0);
  CMDTrialqv* current = d.getTrialqv(0);
  ASSERT_NE(current, nullptr);
  ASSERT_EQ(d.checkInitChnlParam(current), 1);
}

inline double dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline double norm(const Vec& a) { return std::sqrt(dot(a, a)); }

// Potential (V) at r of a current dipole q (A m) at r0 in a homogeneous sphere of conductivity
// sigma (S/m) centred at the origin; lengths in metres.
inline double spherePotential(const Vec& r, const Vec& r0, const Vec& q, double sigma) {
  const Vec d{r[0] - r0[0], r[1] - r0[1], r[2] - r0[2]};
  const double dn = norm(d), rn = norm(r);
  const double f = rn * dn * (rn * dn + dot(r, d));
  Vec g;
  for (int a = 0; a < 3; ++a) g[a] = 2.0 * d[a] / (dn * dn * dn) + (dn * r[a] + rn * d[a]) / f;
  return dot(q, g) / (4.0 * M_PI * sigma);
}

// 64 electrodes on the upper part of a sphere of radius mm about centre (mm).
inline std::vector<Vec> electrodeCap(const Vec& centre, double radius) {
  std::vector<Vec> out;
  for (int ring = 0; ring < 8; ++ring) {
    const double theta = (10.0 + ring * 13.0) * M_PI / 180.0;
    for (int k = 0; k < 8; ++k) {
      const double phi = (k * 45.0 + ring * 11.0) * M_PI / 180.0;
      out.push_back({centre[0] + radius * std::sin(theta) * std::cos(phi),
                     centre[1] + radius * std::sin(theta) * std::sin(phi), centre[2] + radius * std::cos(theta)});
    }
  }
  return out;
}

// EEG channels of the cap whose samples (uV) are a dipole at dipoleMm (moment nAm) in a
// homogeneous sphere of conductivity sigma about centreMm, with amplitude scales per sample;
// then an MEG channel and an EEG channel without electrode, both of which a fit must ignore.
inline std::vector<Channel> simulatedDipole(const Vec& centreMm, const Vec& dipoleMm, const Vec& momentNAm, double sigma,
                                            const std::vector<double>& scales) {
  std::vector<Channel> channels;
  const Vec r0{(dipoleMm[0] - centreMm[0]) / 1000, (dipoleMm[1] - centreMm[1]) / 1000,
               (dipoleMm[2] - centreMm[2]) / 1000};
  int index = 0;
  for (const Vec& e : electrodeCap(centreMm, 90.0)) {
    const Vec r{(e[0] - centreMm[0]) / 1000, (e[1] - centreMm[1]) / 1000, (e[2] - centreMm[2]) / 1000};
    Channel c;
    c.name = "E" + std::to_string(++index);
    c.position = e;
    for (double s : scales) {
      const Vec q{momentNAm[0] * 1e-9 * s, momentNAm[1] * 1e-9 * s, momentNAm[2] * 1e-9 * s};
      c.samples.push_back(1e6 * spherePotential(r, r0, q, sigma));
    }
    channels.push_back(c);
  }
  channels.push_back({"MEG1", 100, false, {}, std::vector<double>(scales.size(), 1e6)});
  channels.push_back({"Cz", 302, false, {}, std::vector<double>(scales.size(), 1e6)});
  return channels;
}

}  // namespace eegfittest
