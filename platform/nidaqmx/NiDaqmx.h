// The NI-DAQmx C calls that the NI drivers use, under the library's names and status convention
// (0 success, negative error, positive warning). Each call goes to the backend in use: the
// vendor library loaded at run time when it is installed, else the simulated chassis
// (SimDaqmx.h), or whatever backend a test sets.
#pragma once

#include <cstdint>

typedef int32_t int32;
typedef uint32_t uInt32;
typedef uint64_t uInt64;
typedef double float64;
typedef uint32_t bool32;
typedef void* TaskHandle;

// Attribute, value and option numbers used by the drivers.
constexpr int32 DAQmx_Sys_DevNames = 6459;
constexpr int32 DAQmx_Dev_ProductType = 1585;
constexpr int32 DAQmx_Val_Diff = 10106;
constexpr int32 DAQmx_Val_RSE = 10083;
constexpr int32 DAQmx_Val_Volts = 10348;
constexpr int32 DAQmx_Val_Rising = 10280;
constexpr int32 DAQmx_Val_Falling = 10171;
constexpr int32 DAQmx_Val_ContSamps = 10123;
constexpr int32 DAQmx_Val_FiniteSamps = 10178;
constexpr bool32 DAQmx_Val_GroupByChannel = 0;

// Attribute reads: with a null value (or size 0) they return the size a string needs.
int32 DAQmxGetSystemInfoAttribute(int32 attribute, void* value, uInt32 size);
int32 DAQmxGetSysDevNames(char* data, uInt32 bufferSize);
int32 DAQmxGetDeviceAttribute(const char* device, int32 attribute, void* value, uInt32 size);
int32 DAQmxGetDevProductType(const char* device, char* data, uInt32 bufferSize);

int32 DAQmxCreateTask(const char* taskName, TaskHandle* taskHandle);
int32 DAQmxLoadTask(const char* taskName, TaskHandle* taskHandle);
int32 DAQmxCreateAIVoltageChan(TaskHandle task, const char* physicalChannel, const char* nameToAssignToChannel,
                               int32 terminalConfig, float64 minVal, float64 maxVal, int32 units,
                               const char* customScaleName);
int32 DAQmxCreateAOVoltageChan(TaskHandle task, const char* physicalChannel, const char* nameToAssignToChannel,
                               float64 minVal, float64 maxVal, int32 units, const char* customScaleName);
int32 DAQmxGetTaskName(TaskHandle task, char* data, uInt32 bufferSize);
int32 DAQmxGetTaskNumChans(TaskHandle task, uInt32* data);
int32 DAQmxGetTaskChannels(TaskHandle task, char* data, uInt32 bufferSize);
int32 DAQmxCfgSampClkTiming(TaskHandle task, const char* source, float64 rate, int32 activeEdge, int32 sampleMode,
                            uInt64 sampsPerChan);
int32 DAQmxCfgDigEdgeStartTrig(TaskHandle task, const char* triggerSource, int32 triggerEdge);
int32 DAQmxStartTask(TaskHandle task);
int32 DAQmxStopTask(TaskHandle task);
int32 DAQmxIsTaskDone(TaskHandle task, bool32* isTaskDone);
int32 DAQmxClearTask(TaskHandle task);
int32 DAQmxReadAnalogF64(TaskHandle task, int32 numSampsPerChan, float64 timeout, bool32 fillMode,
                         float64* readArray, uInt32 arraySizeInSamps, int32* sampsPerChanRead, bool32* reserved);
int32 DAQmxWriteAnalogF64(TaskHandle task, int32 numSampsPerChan, bool32 autoStart, float64 timeout,
                          bool32 dataLayout, const float64* writeArray, int32* sampsPerChanWritten, bool32* reserved);
int32 DAQmxResetDevice(const char* deviceName);
int32 DAQmxSelfTestDevice(const char* deviceName);
int32 DAQmxGetErrorString(int32 errorCode, char* errorString, uInt32 bufferSize);
int32 DAQmxGetExtendedErrorInfo(char* errorString, uInt32 bufferSize);

namespace nidaqmx {

// Statuses of the simulator and of this layer (the vendor library has its own numbers; callers
// test only the sign).
enum Status : int32 {
  kOk = 0,
  kBufferTooSmall = -52001,    // a string read got a buffer shorter than the text
  kInvalidTask = -52002,       // unknown or cleared task handle
  kNoDevice = -52003,          // no device listed, or a name that no device has
  kBadPhysicalChannel = -52004,// range text not understood, or channels the device lacks
  kBadAttribute = -52005,
  kRateTooHigh = -52006,       // rate x channels above the module's aggregate limit
  kNoChannels = -52007,        // start or timing on a task without channels
  kNotRunning = -52008,        // read on a task that is not started
  kTimeout = -52009,           // fewer samples than asked before the time-out
  kOverflow = -52010,          // the reader fell behind and the buffer was overwritten
  kTaskNotFound = -52011,      // load of a task name that is not saved
  kBufferSizeMismatch = -52012,// read array smaller than channels x samples
  kLibraryMissing = -52013,    // the vendor library lacks the call
  kInjected = -52099,          // default status of an injected failure
};

// One implementation of the calls above, with the same arguments and results.
class Backend {
 public:
  virtual ~Backend() = default;
  // "NI-DAQmx" for the vendor library, "simulated" for SimDaqmx.
  virtual const char* name() const = 0;

  virtual int32 getSystemInfoAttribute(int32 attribute, void* value, uInt32 size) = 0;
  virtual int32 getSysDevNames(char* data, uInt32 bufferSize) = 0;
  virtual int32 getDeviceAttribute(const char* device, int32 attribute, void* value, uInt32 size) = 0;
  virtual int32 getDevProductType(const char* device, char* data, uInt32 bufferSize) = 0;
  virtual int32 createTask(const char* taskName, TaskHandle* taskHandle) = 0;
  virtual int32 loadTask(const char* taskName, TaskHandle* taskHandle) = 0;
  virtual int32 createAIVoltageChan(TaskHandle task, const char* physicalChannel, const char* name,
                                    int32 terminalConfig, float64 minVal, float64 maxVal, int32 units,
                                    const char* customScaleName) = 0;
  virtual int32 createAOVoltageChan(TaskHandle task, const char* physicalChannel, const char* name, float64 minVal,
                                    float64 maxVal, int32 units, const char* customScaleName) = 0;
  virtual int32 getTaskName(TaskHandle task, char* data, uInt32 bufferSize) = 0;
  virtual int32 getTaskNumChans(TaskHandle task, uInt32* data) = 0;
  virtual int32 getTaskChannels(TaskHandle task, char* data, uInt32 bufferSize) = 0;
  virtual int32 cfgSampClkTiming(TaskHandle task, const char* source, float64 rate, int32 activeEdge,
                                 int32 sampleMode, uInt64 sampsPerChan) = 0;
  virtual int32 cfgDigEdgeStartTrig(TaskHandle task, const char* triggerSource, int32 triggerEdge) = 0;
  virtual int32 startTask(TaskHandle task) = 0;
  virtual int32 stopTask(TaskHandle task) = 0;
  virtual int32 isTaskDone(TaskHandle task, bool32* isTaskDone) = 0;
  virtual int32 clearTask(TaskHandle task) = 0;
  virtual int32 readAnalogF64(TaskHandle task, int32 numSampsPerChan, float64 timeout, bool32 fillMode,
                              float64* readArray, uInt32 arraySizeInSamps, int32* sampsPerChanRead,
                              bool32* reserved) = 0;
  virtual int32 writeAnalogF64(TaskHandle task, int32 numSampsPerChan, bool32 autoStart, float64 timeout,
                               bool32 dataLayout, const float64* writeArray, int32* sampsPerChanWritten,
                               bool32* reserved) = 0;
  virtual int32 resetDevice(const char* deviceName) = 0;
  virtual int32 selfTestDevice(const char* deviceName) = 0;
  virtual int32 getErrorString(int32 errorCode, char* errorString, uInt32 bufferSize) = 0;
  virtual int32 getExtendedErrorInfo(char* errorString, uInt32 bufferSize) = 0;
};

// The backend in use: the one a test set, else the vendor library when "libnidaqmx.so" loads,
// else a process-wide simulator with its default devices.
Backend& backend();
// Puts a backend in use (nullptr: the default again). It must outlive every call made through it.
void setBackend(Backend* backend);
// The vendor library, loaded on first use; nullptr when it is not installed or lacks a call.
Backend* vendorBackend();

// Puts a backend in use for a scope (tests).
class ScopedBackend {
 public:
  explicit ScopedBackend(Backend& b) { setBackend(&b); }
  ~ScopedBackend() { setBackend(nullptr); }
  ScopedBackend(const ScopedBackend&) = delete;
  ScopedBackend& operator=(const ScopedBackend&) = delete;
};

// Copies `text` with its terminating NUL into `data` the way the string reads do: with a null
// buffer or size 0 returns the size needed (length + 1); with a buffer too small fills it,
// truncated and terminated, and returns kBufferTooSmall; else 0.
int32 copyStringOut(const char* text, char* data, uInt32 bufferSize);

}  // namespace nidaqmx
