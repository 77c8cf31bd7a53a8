// The multi-chassis NI driver: device and task housekeeping, the per-module tasks, the rate and
// list services, the two output tasks, the block reader and the System Configuration probe.
#include "acquisition/me_acquisition_control_ni_dacx/MultiNicDaq9171Driver.h"

#include <algorithm>
#include <functional>
#include <new>

#include "acquisition/me_acquisition_control_ni_dacx/MeDeviceNI9205.h"
#include "acquisition/me_acquisition_control_ni_dacx/MeNicDaq9171Driver.h"
#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "acquisition/me_acquisition_data/MeAcqDataqv.h"
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"
#include "afx/Clock.h"
#include "afx/MessageBox.h"
#include "afxui/Controls.h"
#include "nidaqmx/NiSysCfg.h"

namespace {

using Single = CMeNicDaq9171Driver;

constexpr uInt32 kNameBuffer = 1024;
// Device-name lists and channel lists larger than this are not believed.
constexpr int32 kMaxListBytes = 1 << 20;
// The status text keeps at most this many bytes; older lines go first.
constexpr size_t kMaxStatusText = 64 * 1024;

// Both ends of the link range are included.
bool isNiLink(int t) { return t >= CMeDeviceNI9205::kFirstLink && t <= CMeDeviceNI9205::kLastLink; }

std::string trim(const std::string& s) {
  // Text of blanks only gives an empty string. For "  Dev1 " a is 2 and b is 5, so four characters
  // are kept.
  const size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return {};
  const size_t b = s.find_last_not_of(" \t\r\n");
  return s.substr(a, b - a + 1);
}

// The comma-separated DAQmx list as trimmed, non-empty names.
std::vector<std::string> splitList(CSplitStdStringqv& split, const std::string& list) {
  // A list such as "Dev1, Dev2,," yields Dev1 and Dev2: blanks are cut and empty pieces dropped.
  std::vector<std::string> pieces, out;
  split.regexTokenIterator(list, ',', pieces);
  for (const std::string& p : pieces)
    if (std::string t = trim(p); !t.empty()) out.push_back(std::move(t));
  return out;
}

// The name is empty for any nonzero status, warnings included. The caller gets the status as well
// and decides whether the device counts.
std::string productTypeOf(const std::string& device, bool attributeCall, int32& status) {
  char buffer[kNameBuffer] = {};
  status = attributeCall ? DAQmxGetDeviceAttribute(device.c_str(), DAQmx_Dev_ProductType, buffer, kNameBuffer)
                         : DAQmxGetDevProductType(device.c_str(), buffer, kNameBuffer);
  buffer[kNameBuffer - 1] = 0;
  return status == 0 ? std::string(buffer) : std::string();
}

// A string read of unknown length: asks for the size, then reads into a buffer of that size.
// False (status set) when the size query fails or is not believable.
bool readSizedString(const std::function<int32(char*, uInt32)>& read, std::string& out, int32& status) {
  // With a null buffer DAQmx returns the size needed as a positive number and an error as a
  // negative one, so the first status is a length, not a warning.
  status = read(nullptr, 0);
  if (status < 0) return false;
  // Size 0 is a success with an empty result. An oversized answer returns false and leaves the
  // size itself in status.
  if (status == 0 || status > kMaxListBytes) {
    out.clear();
    return status == 0;
  }
  // One byte more than asked for, so the terminator forced below never cuts a full-length text: a
  // size of 12 gives 13 bytes.
  std::vector<char> buffer(static_cast<size_t>(status) + 1, 0);
  status = read(buffer.data(), static_cast<uInt32>(buffer.size()));
  buffer.back() = 0;
  out = buffer.data();
  return status == 0;
}

}  // namespace

CMultiNicDaq9171Driver::CMultiNicDaq9171Driver() { m_sPort2Device = CString("NI9205->Daq9171"); }

CMultiNicDaq9171Driver::~CMultiNicDaq9171Driver() {
  // Asks nothing while going away: each task gets the bounded wait.
  for (NiTaskInfo* t : m_arrTask) {
    if (t->task) stopWaitClear(*t, false);
    delete t;
  }
  m_arrTask.clear();
  cleanFoundDvcInfo();
  delete m_pDevice;
}

int CMultiNicDaq9171Driver::cleanDevice() {
  delete m_pDevice;
  m_pDevice = nullptr;
  return 1;
}

// With create 0 this is a plain lookup. Even with create set the result can be null, since the
// allocation does not throw, so callers have to check it.
CMeDeviceNI9205qv* CMultiNicDaq9171Driver::getDevice(int create) {
  if (!m_pDevice && create) m_pDevice = new (std::nothrow) CMeDeviceNI9205qv;
  return m_pDevice;
}

int CMultiNicDaq9171Driver::daqMxErrChk(int status) { return Single::daqmxStatusOk(status); }

int CMultiNicDaq9171Driver::daqErrCheckd() { return daqMxErrChk(m_nLastStatus); }

// Stops, waits and clears one task; t.task must be a live handle. The entry stays in its list with
// its name and channel count, while the handle and the pins are reset.
void CMultiNicDaq9171Driver::stopWaitClear(NiTaskInfo& t, bool ask) {
  daqMxErrChk(DAQmxStopTask(t.task));
  bool32 done = 0;
  if (!daqMxErrChk(DAQmxIsTaskDone(t.task, &done))) done = 1;  // nothing to wait for
  // Without asking, the wait ends after ten seconds.
  for (int waited = 1; !done; ++waited) {
    afx::clock().sleepForUs(1000000);
    // A failed query ends the wait as well, since done could then never be trusted to change.
    if (!daqMxErrChk(DAQmxIsTaskDone(t.task, &done)) || done) break;
    // With ask set, the user is asked after each second and anything but Yes ends the wait.
    // Otherwise the tenth unsuccessful poll ends it.
    if (ask ? AfxMessageBox("Wait for task to complete...?", MB_YESNO) != IDYES : waited >= 10) break;
  }
  daqMxErrChk(DAQmxClearTask(t.task));
  m_sLastTaskName = t.name;
  // Clearing makes the handle invalid, and the other methods take a null handle to mean there is
  // no task to stop.
  t.task = nullptr;
  t.kind = "Unset";
  t.pins.clear();
  t.selectedPin = 0;
}

int CMultiNicDaq9171Driver::stopCheckCleanTask() {
  for (NiTaskInfo* t : m_arrTask)
    if (t->task) stopWaitClear(*t, true);
  m_nTotalChannels = 0;
  return 1;
}

// Loads each entry's task again by its stored name, which stopWaitClear leaves in place. An entry
// whose active task the user keeps is skipped. The first failed load returns 0, with the entries
// before it already loaded.
int CMultiNicDaq9171Driver::loadLastTask() {
  for (NiTaskInfo* t : m_arrTask) {
    if (t->task) {
      if (AfxMessageBox("Stop and clean the active task?", MB_YESNO) != IDYES) continue;
      stopWaitClear(*t, true);
    }
    const int32 status = DAQmxLoadTask(t->name.c_str(), &t->task);
    if (status < 0) {
      t->task = nullptr;
      daqMxErrChk(status);
      return 0;
    }
  }
  return 1;
}

int CMultiNicDaq9171Driver::cleanNiDevice4task() {
  // The tasks must be cleared before the entries are deleted, because the entries hold the only
  // handles kept here.
  stopCheckCleanTask();
  for (NiTaskInfo* t : m_arrTask) delete t;
  m_arrTask.clear();
  return 1;
}

int CMultiNicDaq9171Driver::cleanFoundDvcInfo() {
  for (NiDeviceInfo* d : m_arrFoundDvc) delete d;
  m_arrFoundDvc.clear();
  return 1;
}

// Each stage runs only if the one before it gave no names. False means an empty list; a message
// appears only when the last stage fails.
bool CMultiNicDaq9171Driver::listDeviceNames(std::vector<std::string>& names) {
  names.clear();
  // The system attribute first, then the 1024-byte read, then a read of the size asked for.
  int32 status = DAQmxGetSystemInfoAttribute(DAQmx_Sys_DevNames, nullptr, 0);
  if (status > 0 && status <= kMaxListBytes) {
    std::vector<char> buffer(static_cast<size_t>(status) + 1, 0);
    if (DAQmxGetSystemInfoAttribute(DAQmx_Sys_DevNames, buffer.data(), static_cast<uInt32>(buffer.size())) == 0)
      names = splitList(m_split, buffer.data());
  }
  if (names.empty()) {
    char buffer[kNameBuffer] = {};
    // A list too long for this buffer gives a nonzero status, which leads on to the sized read
    // below.
    if (DAQmxGetSysDevNames(buffer, kNameBuffer) == 0) {
      buffer[kNameBuffer - 1] = 0;
      names = splitList(m_split, buffer);
    }
  }
  if (names.empty()) {
    const int32 size = DAQmxGetSysDevNames(nullptr, 0);
    if (size < 0) {
      AfxMessageBox("Please check if NI Card is connected!", MB_OK);
      return false;
    }
    if (size > 0 && size <= kMaxListBytes) {
      std::vector<char> buffer(static_cast<size_t>(size) + 1, 0);
      const int32 status = DAQmxGetSysDevNames(buffer.data(), static_cast<uInt32>(buffer.size()));
      if (status != 0) {
        daqMxErrChk(status);
        AfxMessageBox("Please check if NI Card is connected correctly!", MB_OK);
        return false;
      }
      buffer.back() = 0;
      names = splitList(m_split, buffer.data());
    }
  }
  return !names.empty();
}

int CMultiNicDaq9171Driver::resetAllDevice() {
  std::string list;
  // This query only separates the message for no card from the one for a failed read;
  // readSizedString asks for the size again itself.
  int32 status = DAQmxGetSysDevNames(nullptr, 0);
  if (status < 0) {
    AfxMessageBox("Please check if NI Card is connected!", MB_OK);
    return 0;
  }
  if (!readSizedString([](char* d, uInt32 n) { return DAQmxGetSysDevNames(d, n); }, list, status)) {
    daqMxErrChk(status);
    AfxMessageBox("Please check if NI Card is connected correctly!", MB_OK);
    return 0;
  }
  for (const std::string& name : splitList(m_split, list)) {
    // The product type is thrown away; the call serves as a test that the device answers. Only a
    // device that passes it is reset.
    productTypeOf(name, true, status);
    if (daqMxErrChk(status)) daqMxErrChk(DAQmxResetDevice(name.c_str()));
  }
  return 1;
}

int CMultiNicDaq9171Driver::resetDeviceB(std::string name) {
  daqMxErrChk(DAQmxResetDevice(name.c_str()));
  daqMxErrChk(DAQmxSelfTestDevice(name.c_str()));
  return 1;
}

std::string CMultiNicDaq9171Driver::getTaskName(TaskHandle task) {
  if (!task) return {};
  char buffer[kNameBuffer] = {};
  if (!daqMxErrChk(DAQmxGetTaskName(task, buffer, kNameBuffer))) return {};
  buffer[kNameBuffer - 1] = 0;
  return buffer;
}

// Sets continuous sampling on the rising edge. A sample count of 0 is raised to 1, and a warning
// still counts as success. The device takes over the rate only after DAQmx has accepted it.
int CMultiNicDaq9171Driver::configTimeClock(TaskHandle task, double rate, uint64_t samples) {
  if (!task) return 0;
  const int32 status =
      DAQmxCfgSampClkTiming(task, "", rate, DAQmx_Val_Rising, DAQmx_Val_ContSamps, samples ? samples : 1);
  if (status < 0) {
    daqMxErrChk(status);
    return 0;
  }
  if (m_pDevice) m_pDevice->m_dSampleRate = rate;
  return 1;
}

// Makes the task wait for a rising edge on PFI0. Only negative codes fail, so a warning returns 1.
int CMultiNicDaq9171Driver::configTrig(TaskHandle task) {
  if (!task) return 0;
  return DAQmxCfgDigEdgeStartTrig(task, "PFI0", DAQmx_Val_Rising) < 0 ? 0 : 1;
}

int CMultiNicDaq9171Driver::getDeviceType(std::string) {
  char buffer[1000] = {};
  if (DAQmxGetSysDevNames(buffer, sizeof buffer) != 0) return 0;
  buffer[sizeof buffer - 1] = 0;
  int32 status = 0;
  for (const std::string& name : splitList(m_split, buffer)) productTypeOf(name, true, status);
  return 0;
}

// Appends the description of *status to the status text. The value returned is that of the
// description call, not the status being described.
int CMultiNicDaq9171Driver::checkCfgStatusDscrip(void** session, int* status) {
  if (!session || !status) return 0;
  char description[kNameBuffer] = {};
  const NISysCfgStatus r = NISysCfgGetStatusDescription(*session, *status, description, kNameBuffer);
  description[kNameBuffer - 1] = 0;
  m_sStatusText += "\n";
  m_sStatusText += description;
  if (m_sStatusText.size() > kMaxStatusText) {
    // Drops whole lines from the front.
    size_t cut = m_sStatusText.size() - kMaxStatusText;
    // The cut moves on to the next line break so that no partial line is left in front. With 64
    // bytes too many and the next break at 80, bytes 0 to 79 go. Without a later break the cut
    // stays where it is, which still keeps the limit.
    const size_t eol = m_sStatusText.find('\n', cut);
    cut = eol == std::string::npos ? cut : eol;
    m_sStatusText.erase(0, cut);
  }
  return r;
}

// Walks through session, hardware and systems. After the session is open, a failing step adds its
// description to the status text and the probe goes on. Each handle obtained is closed on the way
// out, the session last.
int CMultiNicDaq9171Driver::cfgsession() {
  NISysCfgSessionHandle session = nullptr;
  int status = NISysCfgInitializeSession("localhost", "", "", 100000, &session);
  if (status != NISysCfg_OK) {
    checkCfgStatusDscrip(&session, &status);
    if (session) NISysCfgCloseHandle(session);
    return 0;
  }
  NISysCfgEnumResourceHandle resources = nullptr;
  status = NISysCfgFindHardware(session, 2, nullptr, &resources);
  if (status != NISysCfg_OK) checkCfgStatusDscrip(&session, &status);
  if (resources) {
    NISysCfgResourceHandle resource = nullptr;
    // Only the first resource of the enumeration is read.
    status = NISysCfgNextResource(session, resources, &resource);
    if (status != NISysCfg_OK) checkCfgStatusDscrip(&session, &status);
    if (resource) {
      char value[kNameBuffer] = {};
      status = NISysCfgGetResourceProperty(resource, 0x1006000, value, kNameBuffer);
      if (status != NISysCfg_OK) checkCfgStatusDscrip(&session, &status);
      NISysCfgCloseHandle(resource);
    }
    NISysCfgCloseHandle(resources);
  }
  NISysCfgEnumSystemHandle systems = nullptr;
  status = NISysCfgFindSystems(session, 100000, &systems);
  if (status != NISysCfg_OK) checkCfgStatusDscrip(&session, &status);
  if (systems) NISysCfgCloseHandle(systems);
  NISysCfgCloseHandle(session);
  return 0;
}

// Rebuilds the list of found devices that creatTask4PinChnlTimeClock works from. Existing tasks
// are dropped first, so tasks have to be created again after each detection.
int CMultiNicDaq9171Driver02FindHdwr::detectDevice() {
  cleanNiDevice4task();
  cleanFoundDvcInfo();
  std::vector<std::string> names;
  // The result is not needed: an empty list simply leads to the question at the end.
  listDeviceNames(names);
  int chassis = 0, module = 0;
  for (const std::string& name : names) {
    int32 status = 0;
    const std::string type = productTypeOf(name, true, status);
    // A device whose product type cannot be read is left out of the list, and the others are still
    // examined.
    if (!daqMxErrChk(status)) continue;
    auto* d = new (std::nothrow) NiDeviceInfo;
    if (!d) return 0;
    d->deviceName = name;
    d->productType = type;
    d->chassis = type == Single::kChassisType ? 1 : 0;
    d->module = type == Single::kModuleType ? 1 : 0;
    // The flags gather over all devices, so the chassis and the module may appear in any order.
    chassis |= d->chassis;
    module |= d->module;
    m_arrFoundDvc.push_back(d);
  }
  if (m_arrFoundDvc.size() >= 2 && chassis && module) return 1;
  return AfxMessageBox("Could not find NI cDAC9171 and DSUB9205! Continue?", MB_YESNO) == IDYES ? 1 : 0;
}

int CMultiNicDaq9171Driver02FindHdwr::creatTask4PinChnlTimeClock(int linkType) {
  // The value -1 stands for the link type the device already has.
  if (linkType == -1) linkType = m_pDevice ? m_pDevice->m_nLinkType : -1;
  if (!isNiLink(linkType)) return 0;
  // Old tasks go first, since they could still hold the channels the new ones need.
  cleanNiDevice4task();
  const bool diff = Single::isDiffLayout(linkType);
  // One task per module found, on that module's own channels: a chassis has no analog inputs,
  // and two tasks on the same channels could not run together.
  for (const NiDeviceInfo* d : m_arrFoundDvc) {
    if (!d->module) continue;
    auto* t = new (std::nothrow) NiTaskInfo;
    if (!t) return 0;
    if (!daqMxErrChk(DAQmxCreateTask("", &t->task))) {
      delete t;
      continue;
    }
    // Once a range fails, ok stays false and the short circuit adds no further ranges to this
    // task.
    bool ok = true;
    for (const std::string& range : Single::physicalChannels(linkType, d->deviceName))
      ok = ok && daqMxErrChk(DAQmxCreateAIVoltageChan(t->task, range.c_str(), "", diff ? DAQmx_Val_Diff : DAQmx_Val_RSE,
                                                      t->minVoltage, t->maxVoltage, DAQmx_Val_Volts, nullptr));
    const int samples = m_nSampsPerRead > 0 ? m_nSampsPerRead : 1;
    if (ok) {
      t->kind = diff ? "NiAiPair4Diff16" : "NiAiSingle2Com32";
      // A differential channel uses two inputs, so the same module gives 16 channels instead of
      // 32.
      t->channels = diff ? 16 : 32;
      t->name = getTaskName(t->task);
      ok = configTimeClock(t->task, m_dSampleRate, static_cast<uint64_t>(samples)) == 1;
    }
    if (!ok) {
      // A task that could not be completed is not kept.
      daqMxErrChk(DAQmxClearTask(t->task));
      delete t;
      continue;
    }
    m_arrTask.push_back(t);
  }
  m_nTotalChannels = 0;
  // The reader sizes its buffer from this sum: two differential modules give 16 + 16 = 32. A
  // module that failed above adds nothing, and one completed task is enough for success.
  for (const NiTaskInfo* t : m_arrTask) m_nTotalChannels += t->channels;
  return m_arrTask.empty() ? 0 : 1;
}

// Reads pin names and channel counts back from the live tasks and returns the total. Pins are
// cleared first, so a task that cannot be read ends with an empty list and is not counted.
int CMultiNicDaq9171Driver02FindHdwr::checkDaqLinkChnl() {
  int total = 0;
  for (NiTaskInfo* t : m_arrTask) {
    t->pins.clear();
    uInt32 count = 0;
    if (!t->task || !daqMxErrChk(DAQmxGetTaskNumChans(t->task, &count)) || count == 0) continue;
    if (count > 4096) continue;  // not a believable channel count
    const int32 needed = DAQmxGetTaskChannels(t->task, nullptr, 0);
    if (needed < 0 || needed > kMaxListBytes) {
      // A negative answer is reported as it is; an oversized one has no error code of its own and
      // is reported as a buffer that is too small.
      daqMxErrChk(needed < 0 ? needed : nidaqmx::kBufferTooSmall);
      continue;
    }
    // Takes the larger of 256 bytes per channel and the size asked for plus a terminator. For 32
    // channels and a list of 500 bytes that is 8192.
    const size_t size = std::max<size_t>(static_cast<size_t>(count) * 256, static_cast<size_t>(needed) + 1);
    std::vector<char> buffer;
    try {
      buffer.assign(size, 0);
    } catch (const std::bad_alloc&) {
      return 0;
    }
    if (!daqMxErrChk(DAQmxGetTaskChannels(t->task, buffer.data(), static_cast<uInt32>(size)))) continue;
    buffer.back() = 0;
    t->pins = splitList(m_split, buffer.data());
    t->channels = static_cast<int32_t>(count);
    total += static_cast<int>(count);
  }
  m_nTotalChannels = total;
  return total;
}

int CMultiNicDaq9171Driver03Setup::setupSampRate(CComboBox& combo) {
  combo.ResetContent();
  if (!m_pDevice) return 0;
  const int* table = Single::sampleRateTable(m_pDevice->m_nLinkType);
  // A link without a rate table leaves the list empty and the current rate unchanged, yet still
  // returns 1.
  if (!table) return 1;
  // Entries are added in table order, so the selected index can be used directly as the table
  // index here and in getSampRate.
  for (int i = 0; i < Single::kRateCount; ++i) {
    CString text;
    text.Format("%d", table[i]);
    combo.AddString(text);
  }
  m_nRateIndex = std::clamp(m_nRateIndex, 0, Single::kRateCount - 1);
  combo.SetCurSel(m_nRateIndex);
  m_dSampleRate = table[m_nRateIndex];
  m_dSamplePeriod = 1.0 / m_dSampleRate;
  return 1;
}

// Takes the rate chosen in the list. During a run it refuses and returns 0.0; without a valid
// selection the current rate stays. Tasks already created keep their clock, as the rate is handed
// to them only when they are made.
double CMultiNicDaq9171Driver03Setup::getSampRate(CComboBox& combo) {
  if (m_nAcqState == kNiAcqMonitoring || m_nAcqState == kNiAcqRecording) {
    AfxMessageBox("Monitoring/Recording in progress..., No change!", MB_OK);
    return 0.0;
  }
  if (!m_pDevice) return 0.0;
  const int* table = Single::sampleRateTable(m_pDevice->m_nLinkType);
  const int i = combo.GetCurSel();
  if (table && i >= 0 && i < Single::kRateCount) {
    m_nRateIndex = i;
    m_dSampleRate = table[i];
    m_dSamplePeriod = 1.0 / m_dSampleRate;
  }
  return m_dSampleRate;
}

int CMultiNicDaq9171Driver03Setup::updateDeviceLIst(CComboBox& combo) {
  combo.ResetContent();
  if (m_arrFoundDvc.empty()) {
    combo.AddString("No device?!");
    combo.SetCurSel(0);
    return 0;
  }
  for (const NiDeviceInfo* d : m_arrFoundDvc) combo.AddString(CString(d->deviceName.c_str()));
  // The list may have shrunk since the last selection: index 3 becomes 1 when two devices remain.
  m_nSelectDevice = std::clamp(m_nSelectDevice, 0, static_cast<int>(m_arrFoundDvc.size()) - 1);
  combo.SetCurSel(m_nSelectDevice);
  return 1;
}

int CMultiNicDaq9171Driver03Setup::updatePin2ChnlList(CComboBox& combo) {
  combo.ResetContent();
  if (m_arrTask.empty()) {
    combo.AddString("No Task?!");
    combo.SetCurSel(0);
    return 0;
  }
  m_nSelectTask = std::clamp(m_nSelectTask, 0, static_cast<int>(m_arrTask.size()) - 1);
  NiTaskInfo* t = m_arrTask[static_cast<size_t>(m_nSelectTask)];
  // An empty pin list is read from the task first; pins found then are listed at once.
  if (t->pins.empty()) {
    // This refreshes the pins of all tasks, not just the selected one. If the list is still empty,
    // the box stays empty and 0 is returned.
    checkDaqLinkChnl();
    if (t->pins.empty()) return 0;
  }
  for (const std::string& pin : t->pins) combo.AddString(CString(pin.c_str()));
  t->selectedPin = std::clamp(t->selectedPin, 0, static_cast<int>(t->pins.size()) - 1);
  combo.SetCurSel(t->selectedPin);
  return 1;
}

int CMultiNicDaq9171Driver03Setup::setupMutiTasks4SyncTrig() {
  struct Output {
    const char* task;
    const char* channels;
    const char* trigger;
  };
  // Device number 1: Dev1/ao0:1 started by /Dev1/PFI0, Dev1/ao2:3 by /Dev1/PFI12.
  const int device = 1;
  const std::string dev = "Dev" + std::to_string(device);
  const std::string channels[2] = {dev + "/ao0:1", dev + "/ao2:3"};
  const std::string triggers[2] = {"/" + dev + "/PFI0", "/" + dev + "/PFI12"};
  const char* names[2] = {"IndexTapper", "MiddleTapper"};
  const int32 samples = m_nOutSampsPerChnl > 0 ? m_nOutSampsPerChnl : 1;
  // Each task has two output channels and the data is grouped by channel, so 100 samples need 200
  // values: the first 100 for one channel, the rest for the other.
  std::vector<float64> zeros(static_cast<size_t>(samples) * 2, 0.0);
  // Keeps the status in m_nLastStatus, where daqErrCheckd reads it. A failing step is reported,
  // and the steps after it still run.
  auto step = [this](int32 status) {
    m_nLastStatus = status;
    if (status != 0) daqErrCheckd();
  };
  for (int k = 0; k < 2; ++k) {
    TaskHandle task = nullptr;
    step(DAQmxCreateTask(names[k], &task));
    step(DAQmxCreateAOVoltageChan(task, channels[k].c_str(), "", -10.0, 10.0, DAQmx_Val_Volts, nullptr));
    step(DAQmxCfgSampClkTiming(task, "OnboardClock", m_dSampleRate, DAQmx_Val_Rising, DAQmx_Val_FiniteSamps,
                               static_cast<uInt64>(samples)));
    step(DAQmxCfgDigEdgeStartTrig(task, triggers[k].c_str(), DAQmx_Val_Falling));
    int32 written = 0;
    step(DAQmxWriteAnalogF64(task, samples, 0, 10.0, DAQmx_Val_GroupByChannel, zeros.data(), &written, nullptr));
    // DAQmx counts written samples per channel, so the comparison is with samples and not with the
    // doubled buffer size.
    if (written != samples) {
      CString text;
      text.Format("Samples written: %d", written);
      AfxMessageBox(text, MB_OK);
    }
    // The task stays with the library, waiting for its start trigger: the driver keeps no handle to it.
  }
  return 0;
}

// Hands the buffers of the first trigger channel at or after firstChannel to the trigger code. The
// reader passes its hardware channel count, so with 32 pins the search begins at index 32, behind
// the measured channels.
int CMultiNicDaq9171Driver06Record::findSetStimTrigTrlData(int trialIndex, CMeAcqTrialqv* trial, int firstChannel) {
  if (!trial) return 0;
  for (int c = std::max(firstChannel, 0); c < trial->getTotalChannel(); ++c) {
    CMeAcgChannelqv* ch = trial->getChannel(c);
    if (ch && ch->isTriggerChannel())
      return setTrlDataPts4StimTrg(trialIndex, c, ch->getDataWave(), ch->getBkData(), ch->getTotalSample());
  }
  // With no trigger channel the call is still made, with null buffers.
  return setTrlDataPts4StimTrg(0, 0, nullptr, nullptr);
}

// Runs on the reader's thread from task start to task clearing. It returns 0 when it cannot begin
// or a read fails, and 1 for a stop, a finished recording or a trial that was not ready.
int CMultiNicDaq9171Driver06Record::s0ReadNi32SC1() {
  if (m_arrTask.empty()) return 0;
  CMeAcqDataqv* data = m_pAcqData;
  if (!data || !m_pDevice) return 0;
  const int record = data->recordMode;
  CMeAcqTrialqv* trial = data->checkInitTrls4Acq(record, 1, 0);
  if (!trial) return 0;
  const int total = m_nTotalChannels;
  if (total <= 0 || trial->getTotalChannel() < total) {
    postError("Channels in trial should more than DAQ pines?!");
    return 0;
  }
  const INT64 perTrial = trial->getTotalSample(-1);
  if (perTrial <= 0) return 0;

  int started = 0;
  for (NiTaskInfo* t : m_arrTask)
    if (t->task && daqMxErrChk(DAQmxStartTask(t->task))) ++started;
  // One started task is enough to go on; with none, all tasks are cleared and the run ends here.
  if (started == 0) {
    stopCheckCleanTask();
    return 0;
  }
  m_nStop = 0;
  data->reset4Acq();
  // The trigger target is set before its thread starts, and the status is published only after
  // both.
  findSetStimTrigTrlData(0, trial, total);
  threadStartMonitRecordStiTrg();
  data->acqStatus.store(record ? kAcqRecording : kAcqMonitoring, std::memory_order_release);

  // Block reads of about 50 ms: every task in list order into its part of the buffer, channel
  // after channel; a failed read ends the reading instead of storing stale values.
  m_dSamplePeriod = 1.0 / m_dSampleRate;
  const int32 block = Single::samplesPerBlock(m_dSampleRate);
  // The length of the block plus one second of slack: 50 samples at 1000 Hz give 1.05 seconds.
  const double timeout = block * m_dSamplePeriod + 1.0;
  std::vector<float64> buffer(static_cast<size_t>(total) * static_cast<size_t>(block), 0.0);
  std::vector<size_t> offsets;
  size_t offset = 0;
  for (const NiTaskInfo* t : m_arrTask) {
    // Each task's part begins where the one before it ends. Two tasks of 16 channels with blocks
    // of 50 samples start at 0 and 800.
    offsets.push_back(offset);
    offset += static_cast<size_t>(t->channels) * static_cast<size_t>(block);
  }
  const double scale = m_pDevice->m_dScale;
  const int trials = data->trialCount;
  // Channel pointers are kept per trial to avoid a lookup for each sample, so they must be taken
  // again whenever the trial changes.
  std::vector<CMeAcgChannelqv*> channels(static_cast<size_t>(total));
  auto takeChannels = [&](CMeAcqTrialqv* tr) {
    for (int c = 0; c < total; ++c) channels[static_cast<size_t>(c)] = tr->getChannel(c);
  };
  takeChannels(trial);
  // pos is the place within the current trial and returns to 0 at its end; published counts on
  // over the whole run.
  INT64 pos = 0, published = 0;
  int index = 0;
  bool failed = false, endedEarly = false;
  while (!m_nStop.load()) {
    for (size_t k = 0; k < m_arrTask.size() && !failed; ++k) {
      NiTaskInfo* t = m_arrTask[k];
      if (!t->task || t->channels <= 0) continue;
      int32 read = 0;
      const int32 status = DAQmxReadAnalogF64(t->task, block, timeout, DAQmx_Val_GroupByChannel, &buffer[offsets[k]],
                                              static_cast<uInt32>(t->channels * block), &read, nullptr);
      // A short read fails the run even without an error code, and is then reported as a timeout.
      if (status < 0 || read != block) {
        if (m_nStop.load()) break;  // a stop while the read waited is no failure
        CString text("NI reading stopped: ");
        text += CString(Single::daqmxErrorText(status < 0 ? status : nidaqmx::kTimeout).c_str());
        postError(text);
        failed = true;
      }
    }
    // A block is stored only when the loop over the tasks ended without a failure or a stop, so
    // one module's channels never run ahead of another's.
    if (failed || m_nStop.load()) break;
    for (int32 j = 0; j < block && !m_nStop.load(); ++j) {
      size_t k = 0, first = 0;
      for (int c = 0; c < total; ++c) {
        // Moves on to the task that holds channel c; first is the index of that task's first
        // channel.
        while (k + 1 < m_arrTask.size() && c >= static_cast<int>(first) + m_arrTask[k]->channels) {
          first += static_cast<size_t>(m_arrTask[k]->channels);
          ++k;
        }
        // With two tasks of 16 channels and blocks of 50, channel 20 and sample 3 lie in the
        // second task: 800 + (20 - 16) * 50 + 3 = 1003.
        const size_t at = offsets[k] + (static_cast<size_t>(c) - first) * static_cast<size_t>(block) + j;
        if (CMeAcgChannelqv* ch = channels[static_cast<size_t>(c)]) ch->addData1(pos, scale * buffer[at]);
      }
      // The trigger gets the same position as the samples just stored, so this must come before
      // pos moves on.
      setSmp4StimTrg(static_cast<uint64_t>(pos));
      ++pos;
      ++published;
      if (pos < perTrial) continue;
      pos = 0;
      // Monitoring has no next trial: pos is back at 0 and the same trial is written over from its
      // start.
      if (!record) continue;
      // The finished trial's samples are published before the dataset is asked to switch.
      data->publishAcqSamples(published);
      // index counts finished trials here: with three trials it reaches 3 after the last, and the
      // rest of the block is dropped.
      if (++index >= trials) {
        m_nStop = 1;
        break;
      }
      trial = data->switchTrl4Record(index, 0);
      if (!trial) {
        // The next trial was not ready: the dataset says why.
        endedEarly = true;
        m_nStop = 1;
        postError(CString("NI recording stopped early: ") + data->getRecordStopText());
        break;
      }
      // Both the channel pointers and the trigger buffers still belong to the previous trial until
      // these two calls.
      takeChannels(trial);
      findSetStimTrigTrlData(index, trial, total);
    }
    // Publishing once per block covers a block cut short by a stop too.
    data->publishAcqSamples(published);
  }
  // The loop is left only by its condition or a break, so every run that got this far passes
  // through here. A return inside the loop would skip stopping the trigger thread, closing the run
  // and clearing the tasks.
  threadStopMonitRecordStiTrg();
  // A run that stopped early stays marked so after its save.
  endAcqRun4Data(data, record, failed || endedEarly);
  // On the reader's thread nothing is asked: each task gets the bounded wait.
  for (NiTaskInfo* t : m_arrTask)
    if (t->task) stopWaitClear(*t, false);
  // The handles are gone, so the total goes to 0 and the check at the top refuses another run
  // until tasks have been created again.
  m_nTotalChannels = 0;
  return failed ? 0 : 1;
}
