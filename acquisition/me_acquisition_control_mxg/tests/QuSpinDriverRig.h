// A QuSpin driver on the fake FTDI tree for the stream, facade and dialog tests: QZFM peers on
// the tree's test clock (every sleep jumps to its end), a dataset and discovery.
#pragma once

#include "QuSpinPeer.h"

#include "acquisition/me_acquisition_control_mxg/QuSpinDriverqv.h"
#include "acquisition/me_acquisition_data/MeAcqDataqv.h"
#include "testsupport/TestSupport.h"

#include <cstdint>
#include <memory>

namespace qzfmtest {

class QuSpinDriverRig : public QuSpinTree {
 protected:
  void TearDown() override;

  // n sensors (serials QZFM-1...) found by the read-status discovery; false when not all were.
  bool discover(int n);
  // The facade's steps after discovery: a dataset of `trials` trials (1 for monitoring) of
  // `perTrial` samples in the test's folder, geometry linked, trials built.
  bool prepareDataset(int trials, int64_t perTrial, bool record);
  // Waits (real time) until the acquisition thread has ended.
  bool waitAcquisitionEnd(int realMs = 20000);

  testsupport::TempDir m_tmp;
  testsupport::MessageBoxRecorder m_boxes;
  std::unique_ptr<CQuSpinDriverqv> m_drv = std::make_unique<CQuSpinDriverqv>();
  CMeAcqDataqv m_data;
};

}  // namespace qzfmtest
