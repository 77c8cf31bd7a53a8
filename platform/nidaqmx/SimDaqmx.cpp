// The simulated chassis: state under one mutex, released while a read waits for its samples.
#include "nidaqmx/SimDaqmx.h"

#include "afx/Clock.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <condition_variable>
#include <cmath>
#include <cstring>

namespace nidaqmx {

// Simulates the devices and tasks of a DAQ chassis, with sample arrival worked out from the clock
// instead of produced by a thread. A task is created, given channels and timing, then started; a
// read compares the time since the start with the rate to see how many samples exist, waits if
// there are too few, and computes their values from the sample position. The Backend calls enter
// through SIM_ENTER, which locks the state, logs, counts and may return an injected failure.
// Stopping or clearing a task wakes a blocked read.
struct SimDaqmx::Task {
  int id = 0;
  std::string name;
  std::vector<PhysicalChannel> ai;
  std::vector<PhysicalChannel> ao;
  std::vector<std::string> channelNames;
  bool timed = false;
  double rate = 0.0;
  int32 sampleMode = DAQmx_Val_ContSamps;
  uInt64 sampsPerChan = 0;
  bool running = false;
  uint64_t startUs = 0;
  uInt64 readPos = 0;  // samples per channel handed out since the start
  bool overflowed = false;
};

// Everything here is read and written under `mutex`. Test hooks set the fields that inject faults,
// and the calls consume or check them.
struct SimDaqmx::State {
  mutable std::mutex mutex;
  std::condition_variable changed;  // a task stopped or cleared
  SimConfig config;
  // Hides the configured devices without changing `config`, so turning it off brings them back.
  bool noDevice = false;
  // Position in samples per channel beyond which a read reports overflow; the default is never
  // exceeded.
  uInt64 overflowAt = UINT64_MAX;
  // Number of coming isTaskDone answers forced to "not done", shared by all tasks.
  int notDone = 0;
  // Status to return once, keyed by the full library name of the call, such as "DAQmxStartTask".
  std::map<std::string, int32> failNext;
  std::vector<std::string> log;
  // Counted even while logging is off, so long runs can be checked without growing `log`.
  std::map<std::string, uint64_t> counts;
  bool logging = true;
  std::map<int, std::unique_ptr<Task>> tasks;
  // Starts at 1 because a handle is the id itself, and id 0 would be a null handle.
  int nextId = 1;
  int unnamed = 0;
  // Text for getExtendedErrorInfo. A successful call does not clear it, so it describes the latest
  // failure recorded, not the latest call.
  std::string lastError;
};

namespace {

// The arg overloads turn arguments into log text. Strings are quoted so that an empty string and a
// null pointer look different in the log.
std::string arg(const char* s) { return s ? "\"" + std::string(s) + "\"" : "null"; }
// to_chars without a precision writes the shortest text that reads back as the same value and
// ignores the locale, so log lines can be compared exactly: 0.5 gives "0.5".
std::string arg(double v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}
std::string arg(int32 v) { return std::to_string(v); }
std::string arg(uInt32 v) { return std::to_string(v); }
std::string arg(uInt64 v) { return std::to_string(v); }
std::string handleArg(TaskHandle t) {
  return t ? "task" + std::to_string(reinterpret_cast<uintptr_t>(t)) : "null";
}

// Takes arguments already turned into strings by arg or handleArg and joins them with a fold, for
// example DAQmxStartTask(task1).
template <typename... Args>
std::string callText(const char* call, const Args&... args) {
  std::string text = call;
  text += '(';
  bool first = true;
  ((text += (first ? "" : ", ") + args, first = false), ...);
  text += ')';
  return text;
}

// Turns a handle back into its id without dereferencing it, so any pointer value may be passed.
// Null and values outside the int range give 0, which no task has, and the lookup then fails as an
// unknown task.
int taskId(TaskHandle t) {
  const uintptr_t v = reinterpret_cast<uintptr_t>(t);
  return v > 0 && v < static_cast<uintptr_t>(INT_MAX) ? static_cast<int>(v) : 0;
}

std::string trim(const std::string& s) {
  const size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// Accepts one to four decimal digits, so the value is at most 9999 and cannot overflow. Signs,
// spaces and empty text are refused, and `out` is then left unchanged.
bool parseIndex(const std::string& s, int& out) {
  if (s.empty() || s.size() > 4) return false;
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  out = v;
  return true;
}

}  // namespace

// Expands a comma-separated list into single channels, in the order written. "Dev1/ai0:7, ai16:23"
// gives 16 channels, all on Dev1, because an item without a slash takes the device of the item
// before it. Any bad item empties `out` and returns false, so callers see the whole list or
// nothing.
bool parsePhysicalChannels(const std::string& text, std::vector<PhysicalChannel>& out) {
  out.clear();
  size_t pos = 0;
  std::string device;
  // The bound includes text.size() so that empty text, or the empty item after a trailing comma,
  // is still examined and refused. The last item sets `pos` to size + 1, which ends the loop.
  while (pos <= text.size()) {
    const size_t comma = text.find(',', pos);
    const std::string item = trim(text.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos));
    pos = comma == std::string::npos ? text.size() + 1 : comma + 1;
    // "Dev/ai0:7", or after a first item with a device also "ai16:23".
    std::string rest = item;
    const size_t slash = item.find('/');
    if (slash != std::string::npos) {
      device = item.substr(0, slash);
      rest = item.substr(slash + 1);
    }
    // Three characters are the least that can hold a kind and one digit, as in "ai0". The size
    // check also makes the substr calls below valid.
    if (device.empty() || rest.size() < 3) {
      out.clear();
      return false;
    }
    const std::string kind = rest.substr(0, 2);
    if (kind != "ai" && kind != "ao") {
      out.clear();
      return false;
    }
    const std::string range = rest.substr(2);
    const size_t colon = range.find(':');
    int first = 0, last = 0;
    // Without a colon, substr(0, npos) takes the whole range as the first index. With a colon both
    // sides must be numbers, so "ai0:" is refused.
    if (!parseIndex(range.substr(0, colon), first) ||
        (colon != std::string::npos && !parseIndex(range.substr(colon + 1), last))) {
      out.clear();
      return false;
    }
    if (colon == std::string::npos) last = first;
    // A range may run downwards: "ai3:0" gives 3, 2, 1, 0. The loop tests for the last index after
    // adding it, so both ends are included and a single channel is added once.
    const int step = first <= last ? 1 : -1;
    for (int i = first;; i += step) {
      out.push_back({device, kind, i});
      if (i == last) break;
    }
  }
  return !out.empty();
}

SimDaqmx::SimDaqmx(SimConfig config) : m_state(std::make_unique<State>()) { m_state->config = std::move(config); }
// Defined here, where State and Task are complete types, since deleting them through a unique_ptr
// requires that.
SimDaqmx::~SimDaqmx() = default;

// Depends only on the channel and the position, so a test can predict each value read. Channel 7
// at sample 12345 gives 0.008 + 0.012345 = 0.020345 V. The ramp starts again every 100000 samples.
double SimDaqmx::signal(int aiChannel, uint64_t sampleIndex) {
  // A distinct level per channel plus a slow ramp, well inside +-10 V.
  return 0.001 * (aiChannel + 1) + 1e-6 * static_cast<double>(sampleIndex % 100000);
}

void SimDaqmx::setNoDevice(bool on) {
  std::lock_guard lock(m_state->mutex);
  m_state->noDevice = on;
}
// Reads that end exactly at this position still succeed; the first one that would pass it fails.
// The setting stays until it is changed and applies to every task.
void SimDaqmx::injectOverflowAt(uInt64 samplesPerChannel) {
  std::lock_guard lock(m_state->mutex);
  m_state->overflowAt = samplesPerChannel;
}
void SimDaqmx::injectNotDone(int times) {
  std::lock_guard lock(m_state->mutex);
  m_state->notDone = times;
}
// Applies to the next call of that name only, and before its arguments are checked, so the call
// has no effect on tasks. A second setting for the same name replaces the first.
void SimDaqmx::failNext(const std::string& call, int32 status) {
  std::lock_guard lock(m_state->mutex);
  m_state->failNext[call] = status;
}
std::vector<std::string> SimDaqmx::callLog() const {
  std::lock_guard lock(m_state->mutex);
  return m_state->log;
}
// Clears the counts with the log, so callCount starts from 0 again; pending injected failures
// stay.
void SimDaqmx::clearLog() {
  std::lock_guard lock(m_state->mutex);
  m_state->log.clear();
  m_state->counts.clear();
}
uint64_t SimDaqmx::callCount(const std::string& call) const {
  std::lock_guard lock(m_state->mutex);
  const auto it = m_state->counts.find(call);
  return it == m_state->counts.end() ? 0 : it->second;
}
void SimDaqmx::setLogging(bool on) {
  std::lock_guard lock(m_state->mutex);
  m_state->logging = on;
}
// Keeps its value after a stop and returns to 0 at the next start. An unknown or cleared task also
// gives 0.
uInt64 SimDaqmx::samplesRead(TaskHandle task) const {
  std::lock_guard lock(m_state->mutex);
  const auto it = m_state->tasks.find(taskId(task));
  return it == m_state->tasks.end() ? 0 : it->second->readPos;
}
int SimDaqmx::openTasks() const {
  std::lock_guard lock(m_state->mutex);
  return static_cast<int>(m_state->tasks.size());
}

// Logs and counts the call; returns the injected status for it, or 0. The mutex is held.
#define SIM_ENTER(name, ...)                                                      \
  std::unique_lock lock(m_state->mutex);                                          \
  if (m_state->logging) m_state->log.push_back(callText(name __VA_OPT__(,) __VA_ARGS__));    \
  ++m_state->counts[name];                                                        \
  if (auto inj = m_state->failNext.find(name); inj != m_state->failNext.end()) {  \
    const int32 injected = inj->second;                                           \
    m_state->failNext.erase(inj);                                                 \
    m_state->lastError = std::string(name) + ": injected failure";                \
    return injected;                                                              \
  }

namespace {
// Records the reason for getExtendedErrorInfo and passes the status through, so a caller can
// return in one statement. The mutex must be held, as lastError is shared.
int32 fail(std::string& lastError, const char* call, int32 status, const std::string& what) {
  lastError = std::string(call) + ": " + what;
  return status;
}
std::string deviceList(const SimConfig& config, bool noDevice) {
  std::string list;
  if (noDevice) return list;
  for (const auto& d : config.devices) list += (list.empty() ? "" : ", ") + d.name;
  return list;
}
// Names must match exactly, including case. The null test comes first because comparing a
// std::string with a null pointer is undefined. The pointer refers into the configuration.
const SimDevice* findDevice(const SimConfig& config, bool noDevice, const char* name) {
  if (noDevice || !name) return nullptr;
  for (const auto& d : config.devices)
    if (d.name == name) return &d;
  return nullptr;
}
}  // namespace

int32 SimDaqmx::getSystemInfoAttribute(int32 attribute, void* value, uInt32 size) {
  SIM_ENTER("DAQmxGetSystemInfoAttribute", arg(attribute), arg(size));
  if (attribute != DAQmx_Sys_DevNames)
    return fail(m_state->lastError, "DAQmxGetSystemInfoAttribute", kBadAttribute, "unknown attribute");
  // With no device the list is empty, and a size query returns 1, for the terminating NUL.
  return copyStringOut(deviceList(m_state->config, m_state->noDevice).c_str(), static_cast<char*>(value), size);
}

int32 SimDaqmx::getSysDevNames(char* data, uInt32 bufferSize) {
  SIM_ENTER("DAQmxGetSysDevNames", arg(bufferSize));
  // Only the size query fails when there is no device; a read into a real buffer gets an empty
  // string and 0. The attribute form of this call returns 1 for the same query.
  if (m_state->noDevice && (!data || bufferSize == 0))
    return fail(m_state->lastError, "DAQmxGetSysDevNames", kNoDevice, "no device");
  return copyStringOut(deviceList(m_state->config, m_state->noDevice).c_str(), data, bufferSize);
}

int32 SimDaqmx::getDeviceAttribute(const char* device, int32 attribute, void* value, uInt32 size) {
  SIM_ENTER("DAQmxGetDeviceAttribute", arg(device), arg(attribute), arg(size));
  const SimDevice* d = findDevice(m_state->config, m_state->noDevice, device);
  if (!d) return fail(m_state->lastError, "DAQmxGetDeviceAttribute", kNoDevice, "no device " + arg(device));
  if (attribute != DAQmx_Dev_ProductType)
    return fail(m_state->lastError, "DAQmxGetDeviceAttribute", kBadAttribute, "unknown attribute");
  return copyStringOut(d->productType.c_str(), static_cast<char*>(value), size);
}

int32 SimDaqmx::getDevProductType(const char* device, char* data, uInt32 bufferSize) {
  SIM_ENTER("DAQmxGetDevProductType", arg(device), arg(bufferSize));
  const SimDevice* d = findDevice(m_state->config, m_state->noDevice, device);
  if (!d) return fail(m_state->lastError, "DAQmxGetDevProductType", kNoDevice, "no device " + arg(device));
  return copyStringOut(d->productType.c_str(), data, bufferSize);
}

// Creates an empty, stopped task that stays in the table until clearTask. Names are not checked
// for duplicates, since tasks are told apart by id. The handle is written only on success, so
// after an injected failure it keeps its old value.
int32 SimDaqmx::createTask(const char* taskName, TaskHandle* taskHandle) {
  SIM_ENTER("DAQmxCreateTask", arg(taskName));
  if (!taskHandle) return fail(m_state->lastError, "DAQmxCreateTask", kInvalidTask, "no handle pointer");
  auto task = std::make_unique<Task>();
  task->id = m_state->nextId++;
  // A null or empty name gets a numbered one: "_unnamedTask<0>", then "_unnamedTask<1>". The
  // counter goes up only for these tasks.
  task->name = taskName && *taskName ? taskName : "_unnamedTask<" + std::to_string(m_state->unnamed++) + ">";
  *taskHandle = reinterpret_cast<TaskHandle>(static_cast<uintptr_t>(task->id));
  m_state->tasks[task->id] = std::move(task);
  return kOk;
}

// Only the name is taken from the configuration. The task begins without channels or timing, so
// startTask refuses it until a channel is added.
int32 SimDaqmx::loadTask(const char* taskName, TaskHandle* taskHandle) {
  SIM_ENTER("DAQmxLoadTask", arg(taskName));
  const auto& saved = m_state->config.savedTasks;
  if (!taskName || !taskHandle || std::find(saved.begin(), saved.end(), taskName) == saved.end())
    return fail(m_state->lastError, "DAQmxLoadTask", kTaskNotFound, "no saved task " + arg(taskName));
  auto task = std::make_unique<Task>();
  task->id = m_state->nextId++;
  task->name = taskName;
  *taskHandle = reinterpret_cast<TaskHandle>(static_cast<uintptr_t>(task->id));
  m_state->tasks[task->id] = std::move(task);
  return kOk;
}

namespace {
// Checks a voltage channel range against the devices and adds it to `to`.
int32 addChannels(const SimConfig& config, bool noDevice, const char* physical, const char* name, bool output,
                  int32 terminal, float64 minVal, float64 maxVal, int32 units, std::vector<PhysicalChannel>& to,
                  std::vector<std::string>& names, std::string& why) {
  // Channels are collected here first and copied to the task only after all checks pass, so a
  // refused call leaves the task as it was.
  std::vector<PhysicalChannel> chans;
  if (!physical || !parsePhysicalChannels(physical, chans)) {
    why = "physical channels not understood";
    return kBadPhysicalChannel;
  }
  for (const auto& c : chans) {
    const SimDevice* d = findDevice(config, noDevice, c.device.c_str());
    if (!d) {
      why = "no device " + c.device;
      return kNoDevice;
    }
    // Indexes are zero-based, so a device with 32 inputs accepts ai0 to ai31. The kind is checked
    // too, which refuses "ao0" for an input task.
    const int count = output ? d->aoChannels : d->aiChannels;
    if (c.kind != (output ? "ao" : "ai") || c.index >= count) {
      why = "device " + c.device + " has no channel " + c.kind + std::to_string(c.index);
      return kBadPhysicalChannel;
    }
    // A differential input takes the channel 8 above it as its negative input.
    if (!output && terminal == DAQmx_Val_Diff && (c.index % 16) >= 8) {
      why = "ai" + std::to_string(c.index) + " is the negative input of a differential pair";
      return kBadPhysicalChannel;
    }
    // Compares with the channels that earlier calls put into this task.
    for (const auto& have : to)
      if (have.device == c.device && have.index == c.index) {
        why = "channel listed twice";
        return kBadPhysicalChannel;
      }
  }
  // Outputs have no terminal configuration, so the value their caller passes is not examined.
  if (!output && terminal != DAQmx_Val_Diff && terminal != DAQmx_Val_RSE) {
    why = "terminal configuration not supported";
    return kBadAttribute;
  }
  // Written as !(min < max) so that a NaN limit is refused along with equal or reversed limits.
  // Both ends must lie within -10 to 10 V.
  if (units != DAQmx_Val_Volts || !(minVal < maxVal) || minVal < -10.0 || maxVal > 10.0) {
    why = "range or units not supported";
    return kBadAttribute;
  }
  for (const auto& c : chans) {
    to.push_back(c);
    // The given name is used only for a single channel; for a range it would repeat, so each
    // channel is then called by its physical name, such as Dev1/ai3.
    names.push_back(chans.size() == 1 && name && *name ? std::string(name)
                                                       : c.device + "/" + c.kind + std::to_string(c.index));
  }
  return kOk;
}
}  // namespace

int32 SimDaqmx::createAIVoltageChan(TaskHandle task, const char* physicalChannel, const char* name,
                                    int32 terminalConfig, float64 minVal, float64 maxVal, int32 units,
                                    const char* customScaleName) {
  SIM_ENTER("DAQmxCreateAIVoltageChan", handleArg(task), arg(physicalChannel), arg(name), arg(terminalConfig),
            arg(minVal), arg(maxVal), arg(units), arg(customScaleName));
  const auto it = m_state->tasks.find(taskId(task));
  if (it == m_state->tasks.end()) return fail(m_state->lastError, "DAQmxCreateAIVoltageChan", kInvalidTask, "no task");
  Task& t = *it->second;
  // Channels are fixed while the task runs, because the read derives its array layout from their
  // number.
  if (t.running) return fail(m_state->lastError, "DAQmxCreateAIVoltageChan", kInvalidTask, "task is running");
  std::string why;
  const int32 status = addChannels(m_state->config, m_state->noDevice, physicalChannel, name, false, terminalConfig,
                                   minVal, maxVal, units, t.ai, t.channelNames, why);
  return status ? fail(m_state->lastError, "DAQmxCreateAIVoltageChan", status, why) : kOk;
}

int32 SimDaqmx::createAOVoltageChan(TaskHandle task, const char* physicalChannel, const char* name, float64 minVal,
                                    float64 maxVal, int32 units, const char* customScaleName) {
  SIM_ENTER("DAQmxCreateAOVoltageChan", handleArg(task), arg(physicalChannel), arg(name), arg(minVal), arg(maxVal),
            arg(units), arg(customScaleName));
  const auto it = m_state->tasks.find(taskId(task));
  if (it == m_state->tasks.end()) return fail(m_state->lastError, "DAQmxCreateAOVoltageChan", kInvalidTask, "no task");
  Task& t = *it->second;
  std::string why;
  const int32 status = addChannels(m_state->config, m_state->noDevice, physicalChannel, name, true, 0, minVal, maxVal,
                                   units, t.ao, t.channelNames, why);
  return status ? fail(m_state->lastError, "DAQmxCreateAOVoltageChan", status, why) : kOk;
}

int32 SimDaqmx::getTaskName(TaskHandle task, char* data, uInt32 bufferSize) {
  SIM_ENTER("DAQmxGetTaskName", handleArg(task), arg(bufferSize));
  const auto it = m_state->tasks.find(taskId(task));
  if (it == m_state->tasks.end()) return fail(m_state->lastError, "DAQmxGetTaskName", kInvalidTask, "no task");
  return copyStringOut(it->second->name.c_str(), data, bufferSize);
}

int32 SimDaqmx::getTaskNumChans(TaskHandle task, uInt32* data) {
  SIM_ENTER("DAQmxGetTaskNumChans", handleArg(task));
  const auto it = m_state->tasks.find(taskId(task));
  // A null result pointer is reported with the same status as an unknown task.
  if (it == m_state->tasks.end() || !data) return fail(m_state->lastError, "DAQmxGetTaskNumChans", kInvalidTask, "no task");
  *data = static_cast<uInt32>(it->second->channelNames.size());
  return kOk;
}

int32 SimDaqmx::getTaskChannels(TaskHandle task, char* data, uInt32 bufferSize) {
  SIM_ENTER("DAQmxGetTaskChannels", handleArg(task), arg(bufferSize));
  const auto it = m_state->tasks.find(taskId(task));
  if (it == m_state->tasks.end()) return fail(m_state->lastError, "DAQmxGetTaskChannels", kInvalidTask, "no task");
  std::string list;
  // Names appear in the order the channels were added, inputs and outputs together.
  for (const auto& n : it->second->channelNames) list += (list.empty() ? "" : ", ") + n;
  return copyStringOut(list.c_str(), data, bufferSize);
}

// Stores the timing that reads use later, and a repeated call replaces it. Channels must be added
// first, since the rate limit depends on their number. Without this call the task stays on demand
// and a read never waits.
int32 SimDaqmx::cfgSampClkTiming(TaskHandle task, const char* source, float64 rate, int32 activeEdge,
                                 int32 sampleMode, uInt64 sampsPerChan) {
  SIM_ENTER("DAQmxCfgSampClkTiming", handleArg(task), arg(source), arg(rate), arg(activeEdge), arg(sampleMode),
            arg(sampsPerChan));
  const auto it = m_state->tasks.find(taskId(task));
  if (it == m_state->tasks.end()) return fail(m_state->lastError, "DAQmxCfgSampClkTiming", kInvalidTask, "no task");
  Task& t = *it->second;
  const size_t channels = t.ai.size() + t.ao.size();
  if (channels == 0) return fail(m_state->lastError, "DAQmxCfgSampClkTiming", kNoChannels, "task has no channel");
  // !(rate > 0.0) also refuses NaN, and zero must not pass because the read divides by the rate.
  if (!(rate > 0.0) || (activeEdge != DAQmx_Val_Rising && activeEdge != DAQmx_Val_Falling) ||
      (sampleMode != DAQmx_Val_ContSamps && sampleMode != DAQmx_Val_FiniteSamps))
    return fail(m_state->lastError, "DAQmxCfgSampClkTiming", kBadAttribute, "timing not supported");
  // The limit is shared by all inputs: 8 channels at 10000 S/s count as 80000 S/s. Output channels
  // are not counted.
  if (!t.ai.empty() && rate * static_cast<double>(t.ai.size()) > m_state->config.aggregateLimit)
    return fail(m_state->lastError, "DAQmxCfgSampClkTiming", kRateTooHigh,
                "rate x channels above " + arg(m_state->config.aggregateLimit) + " S/s");
  t.timed = true;
  t.rate = rate;
  t.sampleMode = sampleMode;
  t.sampsPerChan = sampsPerChan;
  return kOk;
}

// Checks the arguments but stores nothing, so samples are counted from startTask and not from an
// edge.
int32 SimDaqmx::cfgDigEdgeStartTrig(TaskHandle task, const char* triggerSource, int32 triggerEdge) {
  SIM_ENTER("DAQmxCfgDigEdgeStartTrig", handleArg(task), arg(triggerSource), arg(triggerEdge));
  if (m_state->tasks.find(taskId(task)) == m_state->tasks.end())
    return fail(m_state->lastError, "DAQmxCfgDigEdgeStartTrig", kInvalidTask, "no task");
  if (!triggerSource || !*triggerSource || (triggerEdge != DAQmx_Val_Rising && triggerEdge != DAQmx_Val_Falling))
    return fail(m_state->lastError, "DAQmxCfgDigEdgeStartTrig", kBadAttribute, "trigger not supported");
  return kOk;
}

int32 SimDaqmx::startTask(TaskHandle task) {
  SIM_ENTER("DAQmxStartTask", handleArg(task));
  const auto it = m_state->tasks.find(taskId(task));
  if (it == m_state->tasks.end()) return fail(m_state->lastError, "DAQmxStartTask", kInvalidTask, "no task");
  Task& t = *it->second;
  if (t.channelNames.empty()) return fail(m_state->lastError, "DAQmxStartTask", kNoChannels, "task has no channel");
  // Starting a running task succeeds and changes nothing, so the sample position is not lost.
  // Starting a stopped task begins a new acquisition at position 0 and clears an earlier overflow.
  if (!t.running) {
    t.running = true;
    t.startUs = afx::clock().nowUs();
    t.readPos = 0;
    t.overflowed = false;
  }
  return kOk;
}

int32 SimDaqmx::stopTask(TaskHandle task) {
  SIM_ENTER("DAQmxStopTask", handleArg(task));
  const auto it = m_state->tasks.find(taskId(task));
  if (it == m_state->tasks.end()) return fail(m_state->lastError, "DAQmxStopTask", kInvalidTask, "no task");
  it->second->running = false;
  // Wakes a read that is waiting, which then sees that the task has stopped. Stopping a stopped
  // task also succeeds.
  m_state->changed.notify_all();
  return kOk;
}

int32 SimDaqmx::isTaskDone(TaskHandle task, bool32* isTaskDone) {
  SIM_ENTER("DAQmxIsTaskDone", handleArg(task));
  const auto it = m_state->tasks.find(taskId(task));
  if (it == m_state->tasks.end() || !isTaskDone) return fail(m_state->lastError, "DAQmxIsTaskDone", kInvalidTask, "no task");
  // Forced answers come first and are used up by calls on any valid task, running or not.
  if (m_state->notDone > 0) {
    --m_state->notDone;
    *isTaskDone = 0;
  } else {
    // A running continuous task never finishes by itself.
    *isTaskDone = it->second->running ? 0 : 1;
  }
  return kOk;
}

int32 SimDaqmx::clearTask(TaskHandle task) {
  SIM_ENTER("DAQmxClearTask", handleArg(task));
  // Erasing destroys the Task, so a read blocked in another thread must look it up again by id
  // after waking and not use its old pointer.
  if (m_state->tasks.erase(taskId(task)) == 0) return fail(m_state->lastError, "DAQmxClearTask", kInvalidTask, "no task");
  m_state->changed.notify_all();
  return kOk;
}

// Returns all the samples asked for or none. It works out how many to deliver, waits until the
// clock says they exist, checks for overflow and time-out, then fills the array and moves the
// position. A failed read leaves readPos unchanged, so a retry after a time-out gets the same
// samples.
int32 SimDaqmx::readAnalogF64(TaskHandle task, int32 numSampsPerChan, float64 timeout, bool32 fillMode,
                              float64* readArray, uInt32 arraySizeInSamps, int32* sampsPerChanRead, bool32* reserved) {
  (void)reserved;
  SIM_ENTER("DAQmxReadAnalogF64", handleArg(task), arg(numSampsPerChan), arg(timeout), arg(fillMode),
            arg(arraySizeInSamps));
  // Set before any check below, so those failures report 0 samples.
  if (sampsPerChanRead) *sampsPerChanRead = 0;
  const int id = taskId(task);
  // Used again after the wait, when the task may have been cleared by another thread.
  auto find = [&]() -> Task* {
    const auto it = m_state->tasks.find(id);
    return it == m_state->tasks.end() ? nullptr : it->second.get();
  };
  Task* t = find();
  if (!t) return fail(m_state->lastError, "DAQmxReadAnalogF64", kInvalidTask, "no task");
  if (!t->running) return fail(m_state->lastError, "DAQmxReadAnalogF64", kNotRunning, "task is not started");
  const uInt64 nch = t->ai.size();
  if (nch == 0 || !readArray) return fail(m_state->lastError, "DAQmxReadAnalogF64", kNoChannels, "no input channel");

  // Samples per channel produced since the start: at 1000 S/s, 2500 us gives 2. The small term
  // keeps a product just under a whole number, through rounding, from losing a sample.
  auto available = [&](const Task& task) -> uInt64 {
    if (!task.timed) return UINT64_MAX;  // on demand: a sample whenever asked
    const uint64_t now = afx::clock().nowUs();
    const double elapsed = static_cast<double>(now - task.startUs);
    return static_cast<uInt64>(std::floor(elapsed * task.rate / 1e6 + 1e-9));
  };
  // The inverse of `available`, rounded up to a whole microsecond so that the sample exists on
  // waking: at 3000 S/s the first one is ready after 334 us, not 333.
  auto readyUs = [](const Task& task, uInt64 count) {
    return task.startUs + static_cast<uint64_t>(std::ceil(static_cast<double>(count) * 1e6 / task.rate - 1e-9));
  };
  // Samples per channel that fit in the array; 100 elements for 3 channels give 33. nch is not 0
  // here because of the check above.
  const uInt64 capacity = arraySizeInSamps / nch;
  uInt64 want = numSampsPerChan < 0 ? 0 : static_cast<uInt64>(numSampsPerChan);
  // A negative count means whatever is there now: one sample on demand, or the unread ones of a
  // timed task, limited by the array. With 250 produced, 200 read and room for 32, it takes 32.
  // The inner min keeps the unsigned subtraction from wrapping. The result may be 0, which is a
  // successful empty read.
  if (numSampsPerChan < 0) {
    const uInt64 avail = available(*t);
    want = std::min(avail == UINT64_MAX ? 1 : avail - std::min(avail, t->readPos), capacity);
  }
  if (want > capacity)
    return fail(m_state->lastError, "DAQmxReadAnalogF64", kBufferSizeMismatch, "array smaller than the samples asked");
  // Samples past the end would never arrive, so this fails at once instead of waiting for the
  // time-out.
  if (t->timed && t->sampleMode == DAQmx_Val_FiniteSamps && t->readPos + want > t->sampsPerChan)
    return fail(m_state->lastError, "DAQmxReadAnalogF64", kTimeout, "past the end of a finite acquisition");

  // Wait for the samples or the time-out; a stop or clear of the task from another thread
  // ends the wait at once, as it aborts a blocked read of the library.
  const uint64_t startUs = afx::clock().nowUs();
  // A negative time-out waits without limit, until the samples arrive or the task stops. Zero
  // makes the end equal to the start, so the read only takes what is already there.
  const uint64_t endUs = timeout < 0 ? UINT64_MAX : startUs + static_cast<uint64_t>(std::llround(timeout * 1e6));
  const uInt64 need = t->readPos + want;
  if (t->timed && available(*t) < need && afx::clock().nowUs() < endUs) {
    // Sleeps until the samples are due or the time-out ends, whichever is first, so no polling is
    // needed.
    const uint64_t wake = std::min(readyUs(*t, need), endUs);
    // The mutex is released during the wait, so other threads can stop or clear the task. The
    // predicate therefore finds the task afresh each time.
    afx::clock().waitUntil(lock, m_state->changed, wake, [&] {
      const Task* now = find();
      return !now || !now->running;
    });
    t = find();
    if (!t || !t->running) return fail(m_state->lastError, "DAQmxReadAnalogF64", kNotRunning, "task stopped while reading");
  }
  // Counted again, because time has passed since the test before the wait.
  const uInt64 avail = available(*t);
  // A configured size of 0 selects the default, the largest of sampsPerChan, one second of samples
  // and 10000: at 25000 S/s with 1000 per channel, that is 25000.
  const uInt64 buffer = m_state->config.bufferSamplesPerChannel
                            ? m_state->config.bufferSamplesPerChannel
                            : std::max<uInt64>({t->sampsPerChan, static_cast<uInt64>(t->rate), 10000});
  // The backlog includes the samples this read is about to take; exactly `buffer` unread samples
  // are still accepted. An overflow is remembered, so later reads fail too until the task is
  // stopped and started again.
  if (t->overflowed || (t->timed && avail != UINT64_MAX && avail - t->readPos > buffer) ||
      t->readPos + want > m_state->overflowAt) {
    t->overflowed = true;
    return fail(m_state->lastError, "DAQmxReadAnalogF64", kOverflow,
                "samples were overwritten before they were read; read faster or read larger blocks");
  }
  if (avail < t->readPos + want)
    return fail(m_state->lastError, "DAQmxReadAnalogF64", kTimeout, "the samples did not arrive in time");

  // Grouped by channel, each channel fills `want` neighbouring elements; otherwise the channels
  // alternate. With 2 channels and 3 samples, the first sample of the second channel goes to
  // element 3 or element 1.
  for (uInt64 s = 0; s < want; ++s)
    for (uInt64 c = 0; c < nch; ++c) {
      const double v = signal(t->ai[c].index, t->readPos + s);
      readArray[fillMode == DAQmx_Val_GroupByChannel ? c * want + s : s * nch + c] = v;
    }
  t->readPos += want;
  if (sampsPerChanRead) *sampsPerChanRead = static_cast<int32>(want);
  return kOk;
}

// Accepts the samples without keeping their values and reports the full count as written. It does
// not wait, so the time-out appears only in the log.
int32 SimDaqmx::writeAnalogF64(TaskHandle task, int32 numSampsPerChan, bool32 autoStart, float64 timeout,
                               bool32 dataLayout, const float64* writeArray, int32* sampsPerChanWritten,
                               bool32* reserved) {
  (void)reserved;
  SIM_ENTER("DAQmxWriteAnalogF64", handleArg(task), arg(numSampsPerChan), arg(static_cast<int32>(autoStart)),
            arg(timeout), arg(dataLayout));
  if (sampsPerChanWritten) *sampsPerChanWritten = 0;
  const auto it = m_state->tasks.find(taskId(task));
  if (it == m_state->tasks.end()) return fail(m_state->lastError, "DAQmxWriteAnalogF64", kInvalidTask, "no task");
  if (it->second->ao.empty() || !writeArray || numSampsPerChan < 0)
    return fail(m_state->lastError, "DAQmxWriteAnalogF64", kNoChannels, "no output channel");
  // Without autoStart the task's running state is left alone, and the write succeeds on a stopped
  // task too.
  if (autoStart && !it->second->running) {
    it->second->running = true;
    it->second->startUs = afx::clock().nowUs();
  }
  if (sampsPerChanWritten) *sampsPerChanWritten = numSampsPerChan;
  return kOk;
}

// Checks only that the device exists; tasks and their positions are left alone.
int32 SimDaqmx::resetDevice(const char* deviceName) {
  SIM_ENTER("DAQmxResetDevice", arg(deviceName));
  if (!findDevice(m_state->config, m_state->noDevice, deviceName))
    return fail(m_state->lastError, "DAQmxResetDevice", kNoDevice, "no device " + arg(deviceName));
  return kOk;
}

int32 SimDaqmx::selfTestDevice(const char* deviceName) {
  SIM_ENTER("DAQmxSelfTestDevice", arg(deviceName));
  if (!findDevice(m_state->config, m_state->noDevice, deviceName))
    return fail(m_state->lastError, "DAQmxSelfTestDevice", kNoDevice, "no device " + arg(deviceName));
  return kOk;
}

// Knows the statuses of this layer only; other codes get the general text and are not an error.
int32 SimDaqmx::getErrorString(int32 errorCode, char* errorString, uInt32 bufferSize) {
  SIM_ENTER("DAQmxGetErrorString", arg(errorCode), arg(bufferSize));
  const char* text = "Unknown status.";
  switch (errorCode) {
    case kOk: text = "No error."; break;
    case kBufferTooSmall: text = "The buffer is too small for the text."; break;
    case kInvalidTask: text = "The task handle is not valid."; break;
    case kNoDevice: text = "The device is not present."; break;
    case kBadPhysicalChannel: text = "The physical channels are not valid for the device."; break;
    case kBadAttribute: text = "The attribute or value is not supported."; break;
    case kRateTooHigh: text = "The sample rate is above the module's limit."; break;
    case kNoChannels: text = "The task has no channel for this operation."; break;
    case kNotRunning: text = "The task is not running."; break;
    case kTimeout: text = "The samples did not arrive before the time-out."; break;
    case kOverflow: text = "The input buffer overflowed: samples were lost."; break;
    case kTaskNotFound: text = "No saved task has this name."; break;
    case kBufferSizeMismatch: text = "The read array is smaller than the samples asked."; break;
    case kLibraryMissing: text = "The NI-DAQmx library lacks this call."; break;
    case kInjected: text = "Injected failure."; break;
    default: break;
  }
  const int32 r = copyStringOut(text, errorString, bufferSize);
  // A positive size from a query is passed on, while the negative status for a short buffer
  // becomes kOk: a truncated message still counts as success.
  return r > 0 ? r : kOk;
}

// Gives the text kept by the last recorded failure, empty if there was none. It is shared by all
// tasks and threads, so read it right after the failing call.
int32 SimDaqmx::getExtendedErrorInfo(char* errorString, uInt32 bufferSize) {
  SIM_ENTER("DAQmxGetExtendedErrorInfo", arg(bufferSize));
  const int32 r = copyStringOut(m_state->lastError.c_str(), errorString, bufferSize);
  return r > 0 ? r : kOk;
}

#undef SIM_ENTER

}  // namespace nidaqmx
