// Block reads against one-sample reads of 32 channels at 4460 Hz on the DAQmx simulator: ten
// seconds of samples, read both ways into a trial-sized buffer with the EEG scale, compared by
// DAQmx calls and time, side by side.
#include "afx/Clock.h"
#include "nidaqmx/NiDaqmx.h"
#include "nidaqmx/SimDaqmx.h"

#include <chrono>
#include <cstdio>
#include <vector>

namespace {

// Reads the same simulated run twice, once in 223-sample blocks and once sample by sample, and
// reports the DAQmx call count and wall time of each. Both passes build their own clock, simulator
// and task, so no acquisition state carries over. The exit code is 0 only when the two checksums
// are equal and the one-sample pass makes at least 100 times as many calls.
constexpr double kRate = 4460.0;
constexpr int kChannels = 32;
constexpr int kSamples = 44600;  // ten seconds

struct Result {
  uint64_t calls = 0;
  double ms = 0.0;
  double checksum = 0.0;
};

Result readAll(int32 block) {
  afx::VirtualClock clock;
  afx::ScopedClock useClock(clock);
  nidaqmx::SimConfig config;
  config.bufferSamplesPerChannel = kSamples;  // the whole run is waiting when the reads begin
  nidaqmx::SimDaqmx sim(config);
  sim.setLogging(false);
  nidaqmx::ScopedBackend use(sim);
  TaskHandle task = nullptr;
  DAQmxCreateTask("", &task);
  DAQmxCreateAIVoltageChan(task, "cDAQ1Mod1/ai0:31", "", DAQmx_Val_RSE, -10, 10, DAQmx_Val_Volts, nullptr);
  DAQmxCfgSampClkTiming(task, "", kRate, DAQmx_Val_Rising, DAQmx_Val_ContSamps, static_cast<uInt64>(block));
  DAQmxStartTask(task);
  // kSamples / kRate is 10 s, so the virtual clock jumps 10,000,001 us at once; the extra
  // microsecond covers a fraction lost in the cast.
  clock.advanceUs(static_cast<uint64_t>(kSamples / kRate * 1e6) + 1);

  std::vector<double> buffer(static_cast<size_t>(kChannels) * static_cast<size_t>(block));
  std::vector<std::vector<double>> trial(kChannels, std::vector<double>(kSamples));
  const auto t0 = std::chrono::steady_clock::now();
  int sample = 0;
  while (sample < kSamples) {
    int32 got = 0;
    if (DAQmxReadAnalogF64(task, block, 0.0, DAQmx_Val_GroupByChannel, buffer.data(),
                           static_cast<uInt32>(buffer.size()), &got, nullptr) != 0)
      break;
    // Channel c starts at c * got, so the stride is the count returned, not the block asked for.
    // Full reads end exactly at the trial's last column, since 44600 is both 200 * 223 and 44600 *
    // 1.
    for (int32 s = 0; s < got; ++s)
      for (int c = 0; c < kChannels; ++c) trial[c][sample + s] = 1e6 * buffer[static_cast<size_t>(c) * got + s];
    sample += got;
  }
  Result r;
  r.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  r.calls = sim.callCount("DAQmxReadAnalogF64");
  for (const auto& ch : trial) r.checksum += ch[kSamples - 1];
  DAQmxStopTask(task);
  DAQmxClearTask(task);
  return r;
}

}  // namespace

int main() {
  // 4460 * 0.05 is 223, and the added 0.5 makes the cast round to nearest.
  const int32 block = static_cast<int32>(kRate * 0.05 + 0.5);  // the driver's 50 ms block
  const Result blocks = readAll(block);
  const Result single = readAll(1);
  std::printf("NI DAQ reads, %d channels x %.0f Hz, %d samples per channel\n", kChannels, kRate, kSamples);
  std::printf("%-22s %12s %12s\n", "", "calls", "ms");
  std::printf("%-22s %12llu %12.2f\n", "block reads (223)", static_cast<unsigned long long>(blocks.calls), blocks.ms);
  std::printf("%-22s %12llu %12.2f\n", "one-sample reads", static_cast<unsigned long long>(single.calls), single.ms);
  std::printf("ratio (one-sample / block): calls %.1fx, time %.1fx (goal: calls >= 100x)\n",
              static_cast<double>(single.calls) / static_cast<double>(blocks.calls), single.ms / blocks.ms);
  // Exact comparison works because both passes apply the same scale and add the last samples in
  // the same channel order.
  if (blocks.checksum != single.checksum) {
    std::printf("values differ between the two ways of reading\n");
    return 1;
  }
  return static_cast<double>(single.calls) / static_cast<double>(blocks.calls) >= 100.0 ? 0 : 1;
}
