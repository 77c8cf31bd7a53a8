// Shared rig of the parallel trigger driver tests: a fake port tree with two ports on fake
// registers, message boxes recorded, archive helpers and a pulse run under a virtual clock.
#pragma once

#include "acquisition/ports/parallel_port_trig/TrigParalPort.h"

#include "afx/Archive.h"
#include "afx/Clock.h"
#include "afx/File.h"
#include "parport/testing/FakeParport.h"
#include "parport/testing/FakeParportTree.h"
#include "testsupport/GoldenBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

namespace partrigtest {

using parport::Register;

// LPT1 = parport0 at 0x378 (ECP), LPT2 = parport1 at 0x278 (SPP).
struct PortRig {
  parport::testing::FakeParportTree tree;
  parport::testing::FakeParportBus bus;
  testsupport::MessageBoxRecorder boxes;
  PortRig() {
    tree.addPort(0, 0x378, 0x778, "PCSPP,TRISTATE,COMPAT,ECP");
    tree.addPort(1, 0x278, 0, "PCSPP");
    bus.registers(0);
    bus.registers(1);
  }
  parport::testing::FakeRegisters& lpt1() { return bus.registers(0); }
};

template <class Serialize>
std::vector<BYTE> store(Serialize serialize) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    EXPECT_EQ(serialize(ar), 1);
    ar.Close();
  }
  return file.Detach();
}

template <class Serialize>
int load(Serialize serialize, const std::vector<BYTE>& bytes) {
  CMemFile file(bytes.data(), bytes.size());
  CArchive ar(&file, CArchive::load);
  return serialize(ar);
}

// Runs `send` on a thread under a virtual clock; once it sleeps in its pulse hold, `during` runs,
// then the clock moves on by holdUs and the send finishes. Returns the send's result.
inline int runPulse(const std::function<int()>& send, uint64_t holdUs, const std::function<void()>& during = {}) {
  afx::VirtualClock vc;
  afx::ScopedClock scoped(vc);
  int result = -1;
  std::thread t([&] { result = send(); });
  const bool slept = vc.waitForSleepers(1, 5000);
  EXPECT_TRUE(slept) << "the send never held its pulse";
  if (during) during();
  vc.advanceUs(holdUs);
  t.join();
  return result;
}

// Starts of the pulses in a log of data writes (0, v, 0 each): times and values of the v writes.
struct Train {
  std::vector<uint64_t> starts;
  std::vector<uint8_t> values;
};
inline Train trainOf(const std::vector<parport::testing::Access>& dataWrites) {
  Train t;
  for (size_t i = 0; i + 2 < dataWrites.size(); i += 3) {
    t.starts.push_back(dataWrites[i].tUs);
    t.values.push_back(dataWrites[i + 1].value);
  }
  return t;
}

}  // namespace partrigtest
