// A dataset in the document's list whose channels are MEG sensors (one SQUID coil each, at
// given positions) and whose current trial carries sensor coherence data: class data of n x n
// cells of T slices, cell (r, c) pairing channel r with channel c and holding value(r, c, t).
// A position with x NaN makes an EEG channel without sensor or electrode. The dataset draws
// links (its coherence-link switch on).
#pragma once

#include "analysis/channel_coherence/SnsCohData.h"
#include "analysis/channel_coherence/SnsCohFace.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "render3d/meg_sensor_source_3d_d3d/tests/SensorDataset.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace cxclinktest {

using Position = std::array<double, 3>;
using Value = std::function<double(int row, int column, int t)>;

struct LinkData {
  explicit LinkData(const std::vector<Position>& sensors, int samples = 4) {
    const int n = int(sensors.size());
    data = new CMEGDataqv;
    EXPECT_EQ(data->initMEGData(1, n, samples), 1);
    for (int c = 0; c < n; ++c) {
      names.push_back("S" + std::to_string(c));
      CMDChannelqv* channel = trial()->getChannel(c);
      channel->setChannelName(CString(names.back().c_str()), false);
      const Position& p = sensors[size_t(c)];
      if (std::isnan(p[0]))
        channel->setChannelType(302);
      else
        sensortest::giveSquid(*channel, {names.back().c_str(), 100, p[0], p[1], p[2]});
    }
    EXPECT_EQ(data->checkInitChnlParam(trial()), 1);
    trial()->setCurrentChannel(0);
    CDatasetDisplay display = data->getDisplaySettings();
    display.sensors.showConnect3D = 1;
    data->setDisplaySettings(display);
    list.addNewData(data);
    list.setCurrentSession(0);
  }
  CMDTrialqv* trial() { return data->getMDTrial(0); }
  CSnsCohFaceqv* face() { return trial()->getCoherenceFaceqvTime(true); }
  // The class data; the selection covers slices first..last.
  CSnsCohDataqv* addClass(int cls, int T, const Value& value, INT64 first = 0, INT64 last = 0) {
    const int n = trial()->getTotalChannel();
    CSnsCohDataqv* d = face()->checkInitSnsCoh4Class(n, T, cls, true);
    EXPECT_NE(d, nullptr);
    if (!d) return nullptr;
    for (int r = 0; r < n; ++r)
      for (int c = 0; c < n; ++c) {
        CWavChnlChnlDataqv& cell = d->matrices[r][c];
        cell.rowChannel = r;
        cell.colChannel = c;
        for (int t = 0; t < T; ++t) cell.data[t] = value(r, c, t);
      }
    d->selectStart = first;
    d->selectEnd = last;
    return d;
  }
  std::vector<std::string> names;  // kept alive for the channel names
  CArrayMEDataSetqv list;
  CMEGDataqv* data = nullptr;  // owned by the list
};

}  // namespace cxclinktest
