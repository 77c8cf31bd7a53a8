// The test recording's 151 CTF gradiometers (two coils each) as the only trial of a dataset, the
// forward data set up as a scan sets them (the user sphere at the reference origin, metres), and
// MNE's sphere lead fields of 16 sources for these sensors (make_forward_solution, formula 3,
// integration order 2), for the forward side of the amplitude CxC pipelines.
#pragma once

#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/meg_forward_leadfield/MForwardqv.h"
#include "source/meg_forward_leadfield/tests/ForwardFixtures.h"
#include "virtual_sensors/virtual_sensor_data/VirtSnsPOXlist.h"
#include "virtual_sensors/virtual_sensor_data/VirtSnsParam.h"

#include <algorithm>
#include <vector>

namespace golden {
#include "source/meg_forward_leadfield/tests/data/MegForwardGoldens.inc"
}

namespace ampcxctest {

struct CtfArray {
  explicit CtfArray(int64_t samples) {
    if (data.initMEGData(1, golden::kSensors, 4) != 1) return;
    trial = data.getTrialqv(0);
    std::vector<fwdtest::Channel> channels;
    for (int s = 0; s < golden::kSensors; ++s) {
      fwdtest::Channel ch;
      ch.type = 101;
      for (int c = 0; c < golden::kCoilsPerSensor; ++c) {
        const double* v = golden::kCoilData + 16 * s + 8 * c;
        ch.coils.push_back(fwdtest::Coil{{v[0], v[1], v[2]}, {v[3], v[4], v[5]}, static_cast<int>(v[6]), v[7]});
      }
      channels.push_back(ch);
    }
    fwdtest::build(*trial, channels);
    const std::vector<double> zeros(static_cast<size_t>(samples), 0.0);
    for (int s = 0; s < golden::kSensors; ++s) trial->getChannel(s)->addData(samples, zeros.data());
    for (int s = 0; s < golden::kSources; ++s) {
      auto* item = new CVirtSnsParamqv;
      std::copy(golden::kSourceMm + 3 * s, golden::kSourceMm + 3 * s + 3, item->location);
      sources.Add(item);
    }
  }

  static void setUp(CMDataForwardqv& fwd) {
    fwd.sphereModel = 1;
    fwd.userSphere.setSphere(golden::kOriginMm[0], golden::kOriginMm[1], golden::kOriginMm[2], 90.0);
    fwd.constrained = 0;
    fwd.toMetre = 1;
    fwd.unitFactor = 0.001;
    fwd.applySnsGain = 0;
  }
  static void setUp(CMForwardqv& model) {
    model.coilModel = 3;
    model.integrationOrder = 2;
    model.useReferenceSensors = 0;
    model.forwardExpress = 1;
  }
  // MNE's lead field of sensor j, source s, component k.
  static double mne(int j, int s, int k) { return golden::kLeadFieldOrder2[3 * golden::kSources * j + 3 * s + k]; }

  CMEGDataqv data;
  CMDTrialqv* trial = nullptr;
  CVirtSnsPOXlistqv sources;
};

}  // namespace ampcxctest
