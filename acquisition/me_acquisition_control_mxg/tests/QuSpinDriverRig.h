// A QuSpin driver on the fake FTDI tree for the stream, facade and dialog tests: QZFM peers on
// virtual time, a ticker that moves that time on while the driver waits, and discovery.
#pragma once

#include "QuSpinPeer.h"

#include "acquisition/me_acquisition_control_mxg/QuSpinDriverqv.h"
#include "acquisition/me_acquisition_data/MeAcqDataqv.h"
#include "afx/Clock.h"
#include "testsupport/TestSupport.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

namespace qzfmtest {

// Moves a virtual clock on by `stepUs` every 100 real microseconds while it lives.
class Ticker {
 public:
  Ticker(afx::VirtualClock& clock, uint64_t stepUs);
  ~Ticker();
  Ticker(const Ticker&) = delete;
  Ticker& operator=(const Ticker&) = delete;

 private:
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
};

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

  afx::VirtualClock m_clock{1'000'000};
  afx::ScopedClock m_scoped{m_clock};
  testsupport::TempDir m_tmp;
  testsupport::MessageBoxRecorder m_boxes;
  std::unique_ptr<Ticker> m_ticker;
  std::unique_ptr<CQuSpinDriverqv> m_drv = std::make_unique<CQuSpinDriverqv>();
  CMeAcqDataqv m_data;
};

}  // namespace qzfmtest
