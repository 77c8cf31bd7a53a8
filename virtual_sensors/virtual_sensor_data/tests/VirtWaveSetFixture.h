// Small wave sets for the processing, show, measure and group tests: channels built from
// literal samples, with an optional sensor record (kind, link, position).
#pragma once

#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlWave.h"
#include "virtual_sensors/virtual_sensor_data/VirtChnlWave.h"
#include "virtual_sensors/virtual_sensor_data/VirtSnsParam.h"

#include <gtest/gtest.h>

#include <vector>

namespace vsfix {

using Samples = std::vector<double>;

constexpr int kPrimary = CVirtSnsParam::kindPrimary;
constexpr int kMirror = CVirtSnsParam::kindMirror;
constexpr int kMirror2 = CVirtSnsParam::kindMirrorLast;
constexpr int kSurround = CVirtSnsParam::kindSurround;

struct Sensor {
  int kind = CVirtSnsParam::kindPrimary;
  INT64 link = 0;
  double x = 0, y = 0, z = 0;
};

// Appends a channel named name with these samples; shown 0 hides it.
inline CVirtChnlWaveqv* add(CFaceVirtChnlWave& set, const Samples& v, const char* name = "vc", int shown = 1) {
  auto* w = new CVirtChnlWaveqv;
  if (!v.empty()) w->addData(static_cast<INT64>(v.size()), v.data());
  w->rawName = name;
  w->showName = name;
  w->shown = shown;
  set.Add(w);
  return w;
}

inline CVirtChnlWaveqv* add(CFaceVirtChnlWave& set, const Samples& v, const Sensor& s, int shown = 1,
                            const char* name = "vc") {
  CVirtChnlWaveqv* w = add(set, v, name, shown);
  CVirtSnsParamqv p;
  p.kind = s.kind;
  p.linkID = s.link;
  p.location[0] = s.x;
  p.location[1] = s.y;
  p.location[2] = s.z;
  w->setVirtSnsParamqv(&p);
  return w;
}

inline Samples samplesOf(const CVirtChnlWaveqv* w) {
  return w && w->samples ? Samples(w->samples, w->samples + w->totalSamples) : Samples();
}

inline Samples rawOf(const CVirtChnlWaveqv* w) {
  return w && w->backupSamples ? Samples(w->backupSamples, w->backupSamples + w->backupCount) : Samples();
}

// Every channel's working samples, in list order (an empty slot gives an empty row).
inline std::vector<Samples> allSamples(const CFaceVirtChnlWave& set) {
  std::vector<Samples> out;
  for (INT_PTR i = 0; i < set.GetSize(); ++i) out.push_back(samplesOf(set.channelAt(i)));
  return out;
}

}  // namespace vsfix
