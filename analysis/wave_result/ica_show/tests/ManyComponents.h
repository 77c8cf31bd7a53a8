// ICA data of many components for the viewer's tests: sines of one amplitude, one forty times
// larger, in the current trial of a one-channel dataset of the same length.
#pragma once

#include "analysis/coherence_process/tests/WaveFixtures.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "outside/me_ica_data/FaceIca.h"
#include "outside/me_ica_data/TrialIcaData.h"

#include <cmath>
#include <vector>

namespace icatest {

// `count` components of `samples` samples each: sines of one amplitude, component 2 (when
// there is one) forty times larger; one dataset channel of the same length.
struct ManyComponents {
  ManyComponents(int count, int samples) {
    data = new CMEGDataqv;
    wavetest::makeMemoryDataset(*data, 1, samples, [](int, int, INT64 t) { return 0.001 * t; });
    list.addNewData(data);
    face = static_cast<CFaceIcaqv*>(data->getTrialqv(0)->getFaceIca(1));
    std::vector<double> u(static_cast<size_t>(count), 1.0), y(static_cast<size_t>(count) * samples);
    std::vector<double*> ur(static_cast<size_t>(count)), yr(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
      const double a = i == 2 ? 40.0 : 1.0;
      for (int k = 0; k < samples; ++k)
        y[static_cast<size_t>(i) * samples + k] = a * std::sin(2 * M_PI * k * (1 + i % 5) / 60.0);
      ur[static_cast<size_t>(i)] = &u[static_cast<size_t>(i)];
      yr[static_cast<size_t>(i)] = &y[static_cast<size_t>(i) * samples];
    }
    double* mixing[1] = {u.data()};
    entry = new CTrialIcaDataqv;
    EXPECT_EQ(entry->addIcaData(count, 1, samples, ur.data(), mixing, yr.data()), 1);
    face->appendIcaData(entry);
  }
  CArrayMEDataSetqv list;
  CMEGDataqv* data = nullptr;
  CFaceIcaqv* face = nullptr;
  CTrialIcaDataqv* entry = nullptr;
};

}  // namespace icatest
