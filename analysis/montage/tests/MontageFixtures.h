// Small trials of named EEG channels for the montage tests.
#pragma once

#include "dataset/channel/MDChannelqv.h"
#include "dataset/trial/MDTrialqv.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace mtgfix {

constexpr int kEeg = 302;
constexpr int kEog = 310;

struct Chan {
  std::string name;
  std::vector<double> samples;
  int type = kEeg;
};

// A trial whose channels hold the samples given, with equal backups (the raw copy).
inline std::unique_ptr<CMDTrialqv> trial(const std::vector<Chan>& chans) {
  auto t = std::make_unique<CMDTrialqv>();
  EXPECT_EQ(t->allocateChannels(static_cast<int>(chans.size())), 1);
  for (size_t i = 0; i < chans.size(); ++i) {
    CMDChannelqv* c = t->getChannel(static_cast<int>(i));
    c->addData(static_cast<INT64>(chans[i].samples.size()), chans[i].samples.data());
    c->backup2RawData();
    c->setChannelType(chans[i].type);
    c->setChannelName(CString(chans[i].name.c_str()), false);
  }
  t->setTrialName("T");
  return t;
}

// Channels named as given, channel c holding (c + 1) * (1, 2, ..., n) + c * c.
inline std::vector<Chan> ramps(const std::vector<std::string>& names, int n = 4) {
  std::vector<Chan> out;
  for (size_t c = 0; c < names.size(); ++c) {
    Chan ch{names[c], {}};
    for (int i = 0; i < n; ++i) ch.samples.push_back(static_cast<double>(c + 1) * (i + 1) + static_cast<double>(c * c));
    out.push_back(ch);
  }
  return out;
}

inline std::vector<double> samples(const CMDTrialqv& t, int c) {
  const CMDChannelqv* ch = t.getChannel(c);
  if (!ch || !ch->getDataWave()) return {};
  return std::vector<double>(ch->getDataWave(), ch->getDataWave() + ch->getTotalSample());
}

inline std::vector<double> backup(const CMDTrialqv& t, int c) {
  const CMDChannelqv* ch = t.getChannel(c);
  if (!ch || !ch->getBkData()) return {};
  return std::vector<double>(ch->getBkData(), ch->getBkData() + ch->getBkDataSample());
}

}  // namespace mtgfix
