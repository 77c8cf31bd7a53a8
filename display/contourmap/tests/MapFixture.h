// Datasets with a laid-out sensor array and memory pictures, shared by the contour-map tests.
#pragma once

#include "afxui/DC.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/contourmap/StaticContourMapqv.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace maptest {

// One channel: its 2D layout position, its value at every sample, its type code and name.
struct Sensor {
  Sensor(double x_, double y_, double value_, int type_ = 100, const CString& name_ = CString())
      : x(x_), y(y_), value(value_), type(type_), name(name_) {}
  double x, y;
  double value;
  int type;
  CString name;
};

// A list holding one dataset of one trial whose channels are the sensors, with their 2D
// positions already laid out (MEG and EEG alike), `samples` samples each (sample k of channel
// i is sampleValue(i, k), by default the sensor's value), 1000 Hz, no pre-trigger, selection
// at sample 0.
struct MapData {
  explicit MapData(const std::vector<Sensor>& sensors, INT64 samples = 1,
                   std::function<double(int, INT64)> sampleValue = nullptr) {
    data = new CMEGDataqv();
    const int n = static_cast<int>(sensors.size());
    EXPECT_EQ(data->initMEGData(1, n, 1), 1);
    CMDTrialqv* t = data->getMDTrial(0);
    for (int i = 0; i < n; ++i) {
      const Sensor& s = sensors[static_cast<size_t>(i)];
      CMDChannelqv* ch = t->getChannel(i);
      ch->setChannelType(s.type);
      CString name = s.name;
      if (name.IsEmpty()) name.Format("S%03d", i);
      ch->setChannelName(name, false);
      ch->_cleanTimeDataC(true);
      std::vector<double> v(static_cast<size_t>(samples));
      for (INT64 k = 0; k < samples; ++k) v[static_cast<size_t>(k)] = sampleValue ? sampleValue(i, k) : s.value;
      EXPECT_EQ(ch->addData(samples, v.data()), samples);
      ch->meg2DX = ch->eeg2DX = s.x;
      ch->meg2DY = ch->eeg2DY = s.y;
    }
    CTrialSensorLayout layout = t->getSensorLayout();
    layout.megLaidOut2D = 1;
    layout.eegLaidOut2D = 1;
    t->setSensorLayout(layout);
    EXPECT_EQ(data->checkInitChnlParam(t), 1);
    data->getMEGRecordInfoqv()->sampleRate = 1000.0;
    data->getMEGRecordInfoqv()->preTrigPts = 0;
    list.addNewData(data);
    list.setCurrentSession(0);
    data->setSelect(0, 0);
  }
  CMDTrialqv* trial() { return data->getMDTrial(0); }

  CArrayMEDataSetqv list;
  CMEGDataqv* data = nullptr;  // owned by list
};


// A map bound to the data, painting offscreen at width x height.
inline void bind(CStaticContourMapqv& map, MapData& data, int width = 600, int height = 600) {
  map.clientRect = RECT{0, 0, width, height};
  map.setDrawMEGData(&data.list);
}

// A DC to make the map's pictures compatible with.
struct Screen {
  Screen() { dc.CreateCompatibleDC(nullptr); }
  CDC dc;
};

}  // namespace maptest
