// A dataset in the document's list whose channels are MEG sensors (one SQUID coil each, at
// given positions) and whose current trial carries sensor coherence data: class data of n x n
// cells of T slices, cell (r, c) pairing channel r with channel c and holding value(r, c, t).
// A position with x NaN makes an EEG channel without sensor or electrode. The dataset draws
// links (its coherence-link switch on).
#pragma once

#include "analysis/channel_coherence/SnsCohData.h"
#include "display/cc_wave/tests/CxcFixture.h"
#include "render3d/meg_sensor_source_3d_d3d/tests/SensorDataset.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace cxclinktest {

using Position = std::array<double, 3>;

// The channels S0, S1, ... of cxctest::CxcData, given their sensors.
inline std::vector<std::string> channelNames(size_t n) {
  std::vector<std::string> names;
  for (size_t c = 0; c < n; ++c) names.push_back("S" + std::to_string(c));
  return names;
}

struct LinkData : cxctest::CxcData {
  explicit LinkData(const std::vector<Position>& sensors) : cxctest::CxcData(channelNames(sensors.size())) {
    for (size_t c = 0; c < sensors.size(); ++c) {
      CMDChannelqv* channel = trial()->getChannel(int(c));
      const Position& p = sensors[c];
      if (std::isnan(p[0]))
        channel->setChannelType(302);
      else
        sensortest::giveSquid(*channel, {"S", 100, p[0], p[1], p[2]});
    }
    EXPECT_EQ(data->checkInitChnlParam(trial()), 1);
    trial()->setCurrentChannel(0);
    CDatasetDisplay display = data->getDisplaySettings();
    display.sensors.showConnect3D = 1;
    data->setDisplaySettings(display);
  }
  // The class data; the selection covers slices first..last.
  CSnsCohDataqv* addClass(int cls, int T, const cxctest::Value& value, INT64 first = 0, INT64 last = 0) {
    CSnsCohDataqv* d = cxctest::CxcData::addClass(cls, T, value);
    if (d) d->selectStart = first, d->selectEnd = last;
    return d;
  }
};

}  // namespace cxclinktest
