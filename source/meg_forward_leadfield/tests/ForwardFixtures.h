// Small MEG trials for the forward tests: axial gradiometers of two coils (outward normals,
// the far coil with the reversed normal, as a CTF recording stores them), reference
// magnetometers and channels of other kinds, placed where each test needs them.
#pragma once

#include "core/sensors/magnetic/BscMagSns.h"
#include "core/sensors/magnetic/MEGSensor.h"
#include "core/sensors/magnetic/MegSquid.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace fwdtest {

struct Coil {
  double pos[3];
  double normal[3];
  int turns = 1;
  double radius = 0.0;
  double area = 1.0;
};

struct Channel {
  int type = 100;           // 100 measuring, 10 reference, others not MEG
  std::vector<Coil> coils;  // empty: no sensor
  std::vector<MEG_BalInfo> balancing;
};

// A sensor of the channel's coils (a SQUID with that many coils).
inline void attachSensor(CMDChannelqv* ch, const Channel& spec) {
  ASSERT_EQ(ch->setGeomType(CMDChannel::geomMEGSensor), 1);
  CMEGSensorqv* s = ch->getMEGSensorqv();
  ASSERT_NE(s, nullptr);
  for (size_t i = 0; i < spec.coils.size(); ++i) {
    const Coil& c = spec.coils[i];
    ASSERT_EQ(s->setSnsPos(CMEGSensor::hwSquid, static_cast<int>(i), c.pos[0], c.pos[1], c.pos[2]), 1);
    ASSERT_EQ(s->setSnsOrn(CMEGSensor::hwSquid, static_cast<int>(i), c.normal[0], c.normal[1], c.normal[2]), 1);
    CBscMagSnsqv* coil = s->getCoil(static_cast<int>(i));
    coil->coilTurns = c.turns;
    coil->coilRadius = c.radius;
    coil->coilArea = c.area;
  }
  s->getSquidModel()->coilCount = static_cast<int>(spec.coils.size());
}

inline void build(CMDTrialqv& trial, const std::vector<Channel>& channels) {
  ASSERT_EQ(trial.allocateChannels(static_cast<int>(channels.size())), 1);
  const double samples[4] = {0, 0, 0, 0};
  for (size_t j = 0; j < channels.size(); ++j) {
    CMDChannelqv* ch = trial.getChannel(static_cast<int>(j));
    ch->addData(4, samples);
    if (!channels[j].coils.empty()) attachSensor(ch, channels[j]);
    ch->setChannelType(channels[j].type);
    const auto& bal = channels[j].balancing;
    if (!bal.empty()) {
      ch->balanceList = new MEG_BalInfo[bal.size()];
      for (size_t k = 0; k < bal.size(); ++k) ch->balanceList[k] = bal[k];
      ch->balanceCount = static_cast<int>(bal.size());
    }
  }
}

// A radial axial gradiometer whose near coil sits at distance r from c in direction u,
// baseline b further out; the far coil's normal is reversed.
inline Channel radialGradiometer(const double c[3], const double u[3], double r, double b, double radius = 0.0) {
  Channel ch;
  Coil near{{c[0] + r * u[0], c[1] + r * u[1], c[2] + r * u[2]}, {u[0], u[1], u[2]}, 1, radius};
  Coil far{{c[0] + (r + b) * u[0], c[1] + (r + b) * u[1], c[2] + (r + b) * u[2]}, {-u[0], -u[1], -u[2]}, 1, radius};
  ch.coils = {near, far};
  return ch;
}

// Unit directions spread over the upper half sphere (y up, as in the 3D views' frame).
inline std::vector<std::array<double, 3>> helmetDirections(int n) {
  std::vector<std::array<double, 3>> out;
  const double golden = 2.399963229728653;  // pi (3 - sqrt 5)
  for (int i = 0; i < n; ++i) {
    const double y = 1.0 - 0.85 * (i + 0.5) / n;
    const double s = std::sqrt(1.0 - y * y);
    out.push_back({s * std::cos(golden * i), y, s * std::sin(golden * i)});
  }
  return out;
}

// n radial gradiometers around c at distance r (baseline b), then `refs` reference
// magnetometers further out.
inline std::vector<Channel> helmet(int n, const double c[3], double r, double b, int refs = 0, double radius = 0.0) {
  std::vector<Channel> out;
  for (const auto& u : helmetDirections(n)) out.push_back(radialGradiometer(c, u.data(), r, b, radius));
  for (int k = 0; k < refs; ++k) {
    Channel ref;
    ref.type = 10;
    const double a = 0.7 * k;
    ref.coils = {Coil{{c[0] + 30 * std::cos(a), c[1] + 2 * r, c[2] + 30 * std::sin(a)}, {0, 1, 0}}};
    out.push_back(ref);
  }
  return out;
}

}  // namespace fwdtest
