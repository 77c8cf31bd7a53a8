// Wave sets for the statistics tests: the courses of the scipy goldens in in-memory trials, and
// the goldens themselves.
#pragma once

#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "virtual_sensors/virtual_sensor_analysis/VirtualSensorAnalyzWave.h"
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlWave.h"
#include "virtual_sensors/virtual_sensor_data/PkgFaceVirtChnlWave.h"
#include "virtual_sensors/virtual_sensor_data/VirtChnlWave.h"
#include "virtual_sensors/virtual_sensor_data/VirtSnsParam.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace vsstatstest {

struct Goldens {
  std::vector<std::vector<double>> channels;
  std::map<std::string, std::vector<double>> windows;  // 11 measures
};

inline Goldens readGoldens() {
  Goldens g;
  std::ifstream in(SORAVEX_VS_STATS_GOLDENS);
  EXPECT_TRUE(in.good()) << SORAVEX_VS_STATS_GOLDENS;
  std::string head, values;
  while (std::getline(in, head) && std::getline(in, values)) {
    std::istringstream h(head), v(values);
    std::string kind, name;
    h >> kind >> name;
    std::vector<double> numbers;
    for (double x; v >> x;) numbers.push_back(x);
    if (kind == "channel") g.channels.push_back(numbers);
    else g.windows[name] = numbers;
  }
  return g;
}

// The measures of a record in the goldens' order.
inline std::vector<double> measuresOf(const WAVE_PARAMX& p) {
  return {p.kurtosis,       p.skewness,       p.variance,     p.standardDeviation, p.valueTriple[0], p.valueTriple[1],
          p.valueTriple[2], p.absTriple[0],   p.absTriple[1], p.absTriple[2],      p.rms};
}

inline void expectNear(const std::vector<double>& got, const std::vector<double>& want, const char* what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (size_t i = 0; i < got.size(); ++i)
    EXPECT_NEAR(got[i], want[i], 1e-10 * std::max(1.0, std::abs(want[i]))) << what << " measure " << i;
}

// scipy's bias=False forms for the whole test; the process-wide switch is put back after.
class WaveStatistics : public ::testing::Test {
 protected:
  void SetUp() override { saved = CRunStatistic::getAdjustSample(); CRunStatistic::setAdjustSample(1); }
  void TearDown() override { CRunStatistic::setAdjustSample(saved); }
  int saved = 0;
};

// Channel locations: 0 and 1 in Left_frontal and Left_temporal, 2 in Left_temporal and
// Left_occipital, 3 without a sensor record (All_Channels only).
inline const double kLocations[3][3] = {{10, 20, -5}, {10, 30, -5}, {10, 20, 5}};

// A dataset of `trials` trials, each with one wave set holding the golden courses.
struct Fixture {
  explicit Fixture(const Goldens& g, int trials = 1) {
    data = new CMEGDataqv;
    EXPECT_EQ(data->initMEGData(trials, 1, 4), 1);
    CStringArray paths;
    for (int t = 0; t < trials; ++t) {
      paths.Add(CString(("/nonexistent/T" + std::to_string(t) + ".trl").c_str()));
      data->getMDTrial(t)->setTrialName(CString(("T" + std::to_string(t)).c_str()));
    }
    data->setTrialFilePaths(paths);
    data->setTrialRecordVirtual(trials, 0);
    list.addNewData(data);
    for (int t = 0; t < trials; ++t) {
      CMDTrialqv& trial = *data->getMDTrial(t);
      trial.getPkgFaceVirtChnlWave()->newFaceVirtChnlWave();
      CFaceVirtChnlWaveqv* set = trial.getFaceVirtChnlWave(0, 0);
      for (size_t i = 0; i < g.channels.size(); ++i) {
        auto* w = new CVirtChnlWaveqv;
        w->addData(static_cast<INT64>(g.channels[i].size()), g.channels[i].data());
        if (i < 3) {
          CVirtSnsParamqv p;
          p.setChannelLOciDir(kLocations[i], nullptr);
          w->setVirtSnsParamqv(&p);
        }
        set->Add(w);
      }
    }
    analyzer.dataSets = &list;
    analyzer.holdResultWindow = 1;
  }
  CFaceVirtChnlWaveqv* set(int t = 0) { return data->getMDTrial(t)->getFaceVirtChnlWave(0, 0); }
  CVirtChnlWaveqv* channel(int i, int t = 0) { return set(t)->channelAt(i); }
  CArrayMEDataSetqv list;
  CMEGDataqv* data = nullptr;
  CVirtualSensorAnalyzWaveqvStatisticqv analyzer;
};

}  // namespace vsstatstest
