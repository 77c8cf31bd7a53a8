// The impedance test shown through its facade on a rig, with a controller and, when asked, the
// acquisition processing whose filter takes the impedance band.
#pragma once

#include <gtest/gtest.h>

#include "ImpedanceRig.h"
#include "acquisition/me_acquisition_controller/FaceMeAcq.h"
#include "acquisition/me_acquisition_data_process/FaceAcqDataPrcs.h"
#include "acquisition/me_acquisition_test_impedance/DlgImpedanceShow.h"
#include "acquisition/me_acquisition_test_impedance/FaceAcqTestImpedance.h"
#include "testsupport/TestSupport.h"

namespace imptest {

struct ShownTest {
  explicit ShownTest(std::vector<ChannelRow> channels = fourElectrodes(), INT64 samples = 1000, bool filter = false)
      : acq(std::move(channels), samples) {
    face.showDlgImpedanceTopograph(&acq.data, filter ? &prcs : nullptr, &controller, nullptr);
    dlg = face.getDlg();
  }
  CStaticImpedanceMapqv& map() { return dlg->m_map; }
  void startOne() {
    testsupport::clickButton(*dlg, CDlgImpedanceShow::IDC_START_ONE);
    ASSERT_TRUE(testsupport::pumpUntil([&] { return map().m_nRunMode.load() == 1; }));
  }
  // Blocks of 25 samples (0.1 s), each filtered and handed to the test as the host does.
  void feed(INT64 count, const std::function<double(int, INT64)>& signal) {
    for (INT64 k = 0; k < count; k += 25) {
      acq.write(25, signal);
      prcs.acqFilterOffset(&map().m_filterSource);
      face.newData4ImpedanceMeasure(&acq.data);
    }
  }

  testsupport::MessageBoxRecorder boxes;
  AcqRig acq;
  CFaceMeAcqqv controller;
  CFaceAcqDataPrcsqv prcs;
  CFaceAcqTestImpedanceqv face;
  CDlgImpedanceShow* dlg = nullptr;
};

}  // namespace imptest
