// A simulated CompactDAQ chassis with its analog modules behind the NI-DAQmx calls: device
// listing, physical channel ranges, tasks, a sample clock on the process clock (afx::clock(),
// so tests run on virtual time), a known signal per channel, injected errors and a log of
// every call.
#pragma once

#include "nidaqmx/NiDaqmx.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace nidaqmx {

struct SimDevice {
  std::string name;         // "cDAQ1Mod1"
  std::string productType;  // "NI 9205 (DSUB)"
  int aiChannels = 0;       // 32 for the NI 9205; 0 for a chassis
  int aoChannels = 0;
};

struct SimConfig {
  // Listed in this order by the device-name reads.
  std::vector<SimDevice> devices{{"cDAQ1", "cDAQ-9171", 0, 0}, {"cDAQ1Mod1", "NI 9205 (DSUB)", 32, 0}};
  // Samples per second summed over a task's channels.
  double aggregateLimit = 250000.0;
  // Samples per channel that the task's buffer holds; 0: the larger of the timing call's
  // samples per channel and one second of samples (at least 10000).
  uInt64 bufferSamplesPerChannel = 0;
  // Task names that DAQmxLoadTask finds.
  std::vector<std::string> savedTasks;
};

class SimDaqmx final : public Backend {
 public:
  explicit SimDaqmx(SimConfig config = {});
  ~SimDaqmx() override;

  // The value in volts of physical channel `aiChannel` (0..31) at sample `sampleIndex`; a test
  // computes the expected values with the same function.
  static double signal(int aiChannel, uint64_t sampleIndex);

  // --- injected faults ---
  // The device reads list nothing, and the size query of DAQmxGetSysDevNames fails.
  void setNoDevice(bool on);
  // The read that would reach sample `samplesPerChannel` (counted from the start) reports an
  // overflow, and every later read of that task too.
  void injectOverflowAt(uInt64 samplesPerChannel);
  // DAQmxIsTaskDone reports "not done" this many times before it reports done.
  void injectNotDone(int times);
  // The next call of `call` (a DAQmx name, e.g. "DAQmxStartTask") returns `status` and does nothing.
  void failNext(const std::string& call, int32 status = kInjected);

  // --- call log ---
  // Every call as "DAQmxName(arguments)", strings quoted, handles as task1, task2 ...
  std::vector<std::string> callLog() const;
  void clearLog();
  // Calls of one name since construction or the last clearLog; counted also while logging is off.
  uint64_t callCount(const std::string& call) const;
  // Off: calls are counted but not logged (long readings).
  void setLogging(bool on);
  // Samples per channel read so far by the task (0 for an unknown handle).
  uInt64 samplesRead(TaskHandle task) const;
  // Tasks that exist now.
  int openTasks() const;

  const char* name() const override { return "simulated"; }
  int32 getSystemInfoAttribute(int32 attribute, void* value, uInt32 size) override;
  int32 getSysDevNames(char* data, uInt32 bufferSize) override;
  int32 getDeviceAttribute(const char* device, int32 attribute, void* value, uInt32 size) override;
  int32 getDevProductType(const char* device, char* data, uInt32 bufferSize) override;
  int32 createTask(const char* taskName, TaskHandle* taskHandle) override;
  int32 loadTask(const char* taskName, TaskHandle* taskHandle) override;
  int32 createAIVoltageChan(TaskHandle task, const char* physicalChannel, const char* name, int32 terminalConfig,
                            float64 minVal, float64 maxVal, int32 units, const char* customScaleName) override;
  int32 createAOVoltageChan(TaskHandle task, const char* physicalChannel, const char* name, float64 minVal,
                            float64 maxVal, int32 units, const char* customScaleName) override;
  int32 getTaskName(TaskHandle task, char* data, uInt32 bufferSize) override;
  int32 getTaskNumChans(TaskHandle task, uInt32* data) override;
  int32 getTaskChannels(TaskHandle task, char* data, uInt32 bufferSize) override;
  int32 cfgSampClkTiming(TaskHandle task, const char* source, float64 rate, int32 activeEdge, int32 sampleMode,
                         uInt64 sampsPerChan) override;
  int32 cfgDigEdgeStartTrig(TaskHandle task, const char* triggerSource, int32 triggerEdge) override;
  int32 startTask(TaskHandle task) override;
  int32 stopTask(TaskHandle task) override;
  int32 isTaskDone(TaskHandle task, bool32* isTaskDone) override;
  int32 clearTask(TaskHandle task) override;
  int32 readAnalogF64(TaskHandle task, int32 numSampsPerChan, float64 timeout, bool32 fillMode, float64* readArray,
                      uInt32 arraySizeInSamps, int32* sampsPerChanRead, bool32* reserved) override;
  int32 writeAnalogF64(TaskHandle task, int32 numSampsPerChan, bool32 autoStart, float64 timeout, bool32 dataLayout,
                       const float64* writeArray, int32* sampsPerChanWritten, bool32* reserved) override;
  int32 resetDevice(const char* deviceName) override;
  int32 selfTestDevice(const char* deviceName) override;
  int32 getErrorString(int32 errorCode, char* errorString, uInt32 bufferSize) override;
  int32 getExtendedErrorInfo(char* errorString, uInt32 bufferSize) override;

 private:
  struct Task;
  struct State;
  std::unique_ptr<State> m_state;
};

// One channel of a physical channel text such as "cDAQ1Mod1/ai0:7,cDAQ1Mod1/ai16".
struct PhysicalChannel {
  std::string device;
  std::string kind;  // "ai" or "ao"
  int index = 0;
};
// Splits the text into channels in order; false (and `out` empty) when it is not understood.
bool parsePhysicalChannels(const std::string& text, std::vector<PhysicalChannel>& out);

}  // namespace nidaqmx
