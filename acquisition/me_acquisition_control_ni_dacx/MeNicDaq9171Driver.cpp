// The driver's data and task housekeeping, the hardware search with the task and its clock,
// and the rate and name lists of the setup dialog.
#include "acquisition/me_acquisition_control_ni_dacx/MeNicDaq9171Driver.h"

#include "acquisition/me_acquisition_control_ni_dacx/MeDeviceNI9205.h"
#include "afx/Clock.h"
#include "afx/MessageBox.h"
#include "afxui/Controls.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

namespace {

// Both tables are indexed by m_nRateIndex and must keep kRateCount entries. Index 7 is 250 Hz in
// both, which matches the default index and default rate of the class; the two tables differ only
// in their first five entries.
constexpr int kRates16[CMeNicDaq9171Driver::kRateCount] = {8930, 6000, 5000, 4460, 2230, 1000, 500, 250, 10, 1};
constexpr int kRates32[CMeNicDaq9171Driver::kRateCount] = {4460, 4000, 3000, 2230, 1480, 1000, 500, 250, 10, 1};

// Gate for the whole driver: a link type outside 9 to 20 gets no rate table, no channel ranges and
// no task.
bool isNiLink(int linkType) { return linkType >= 9 && linkType <= 20; }

CString toCString(const std::string& s) { return CString(s.c_str()); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// CMeNicDaq9171Driver

CMeNicDaq9171Driver::CMeNicDaq9171Driver() { m_sPort2Device = CString("NI9205->Daq9171"); }

// The order matters: the reader uses both the task and the device record, so it is joined before
// either goes away. The task is cleared with ask 0, so no question box appears during destruction.
CMeNicDaq9171Driver::~CMeNicDaq9171Driver() {
  stopJoinReader();
  if (m_hTask) stopCleanTask(0);
  delete m_pDevice;
}

int CMeNicDaq9171Driver::cleanDevice() {
  delete m_pDevice;
  m_pDevice = nullptr;
  return 1;
}

// Returns null when no record exists and create is 0, and also when the allocation fails, so
// callers have to test the result.
CMeDeviceNI9205qv* CMeNicDaq9171Driver::getDevice(int create) {
  if (!m_pDevice && create) m_pDevice = new (std::nothrow) CMeDeviceNI9205qv();
  return m_pDevice;
}

std::string CMeNicDaq9171Driver::daqmxErrorText(int32 status) {
  if (status == 0) return {};
  char text[kNameBuffer] = {0};
  char extended[2 * kNameBuffer] = {0};
  DAQmxGetErrorString(status, text, sizeof text);
  // DAQmx keeps the extended text for the most recent failure only, so this function should run
  // right after the failing call, before another DAQmx call replaces it.
  DAQmxGetExtendedErrorInfo(extended, sizeof extended);
  std::string out = "DAQmx status " + std::to_string(status) + ": " + text;
  if (extended[0] && std::string(extended) != text) out += std::string(" (") + extended + ")";
  return out;
}

// Positive DAQmx statuses are warnings and also give 0 here. Callers that want to go on after a
// warning test status < 0 themselves, as configTimeClock and loadLastTask do.
int CMeNicDaq9171Driver::daqmxStatusOk(int32 status) {
  if (status == 0) return 1;
  // The variable is looked up once, on the first non-zero status; setting it later in the run has
  // no effect.
  static const bool trace = std::getenv("SORAVEX_DAQMX_TRACE") != nullptr;
  if (trace) std::fprintf(stderr, "%s\n", daqmxErrorText(status).c_str());
  return 0;
}

int CMeNicDaq9171Driver::daqMxErrChk(int status) { return daqmxStatusOk(status); }

int CMeNicDaq9171Driver::stopCheckCleanTask() { return stopCleanTask(1); }

// Returns 0 only when there was no task. Otherwise the handle is cleared and the task fields are
// reset, even if DAQmx reported errors on the way.
int CMeNicDaq9171Driver::stopCleanTask(int ask) {
  if (!m_hTask) return 0;
  daqMxErrChk(DAQmxStopTask(m_hTask));
  bool32 done = 0;
  daqMxErrChk(DAQmxIsTaskDone(m_hTask, &done));
  // Each pass sleeps one second and asks DAQmx again. With ask 0, waited runs from 0 to 9, which
  // gives ten sleeps, and the loop ends when it reaches 10. With ask set, the user decides after
  // each second, and a failing status query ends the wait in both cases.
  for (int waited = 0; !done; ++waited) {
    // The reader thread asks nobody: it gives the task ten seconds.
    if (!ask && waited >= 10) break;
    afx::clock().sleepForMs(1000);
    if (!daqMxErrChk(DAQmxIsTaskDone(m_hTask, &done))) break;
    if (!done && ask && AfxMessageBox("Wait for task to complete...?", MB_YESNO) != IDYES) break;
  }
  daqMxErrChk(DAQmxClearTask(m_hTask));
  // Kept before m_sTaskName is emptied below, because loadLastTask uses it to find the task again.
  m_sLastTaskName = m_sTaskName;
  m_hTask = nullptr;
  m_sTaskKind = "Unset";
  m_sTaskName.clear();
  m_nChnlsInTask = 0;
  m_dTaskRate = 0.0;
  m_bTaskStarted = false;
  return 1;
}

int CMeNicDaq9171Driver::loadLastTask() {
  if (m_sLastTaskName.empty()) return 0;
  // The name asked for, before clearing the active task replaces it.
  const std::string name = m_sLastTaskName;
  if (m_hTask) {
    if (AfxMessageBox("Stop and clean the active task?", MB_YESNO) != IDYES) return 0;
    stopCheckCleanTask();
  }
  const int32 status = DAQmxLoadTask(name.c_str(), &m_hTask);
  // Only negative statuses are failures here; a task loaded with a warning is kept. On failure the
  // handle is set to null so that later checks of m_hTask see no task.
  if (status < 0) {
    daqMxErrChk(status);
    m_hTask = nullptr;
    return 0;
  }
  m_sTaskName = name;
  return 1;
}

// Appends to the output without clearing it, so a caller that repeats a search clears the vector
// first. For "cDAQ1, cDAQ1Mod1" the second part has its first non-blank at 1 and its last at 9, so
// nine characters are kept: "cDAQ1Mod1". Parts made only of blanks are dropped.
void CMeNicDaq9171Driver::splitNames(const char* list, std::vector<std::string>& out) {
  std::vector<std::string> parts;
  m_split.splitStrtok(list ? list : "", ',', parts);
  for (auto& p : parts) {
    const size_t b = p.find_first_not_of(" \t");
    if (b == std::string::npos) continue;
    out.push_back(p.substr(b, p.find_last_not_of(" \t") - b + 1));
  }
}

int CMeNicDaq9171Driver::listSysDevNames(std::vector<std::string>& out) {
  // With a null buffer DAQmx returns the size it needs instead of a status, so a positive value is
  // not a warning here. The second call then fills a zeroed buffer one byte larger.
  const int32 needed = DAQmxGetSysDevNames(nullptr, 0);
  if (needed < 0) {
    daqMxErrChk(needed);
    AfxMessageBox("Please check if NI Card is connected!");
    return 0;
  }
  std::unique_ptr<char[]> names(new (std::nothrow) char[static_cast<size_t>(needed) + 1]());
  if (!names) return -1;
  const int32 status = DAQmxGetSysDevNames(names.get(), static_cast<uInt32>(needed) + 1);
  if (status != 0) {
    daqMxErrChk(status);
    AfxMessageBox("Please check if NI Card is connected correctly!");
    return 0;
  }
  splitNames(names.get(), out);
  return 1;
}

int CMeNicDaq9171Driver::resetDevice() {
  std::vector<std::string> devices;
  if (listSysDevNames(devices) != 1) return 0;
  for (const auto& d : devices) {
    char type[kNameBuffer] = {0};
    // The product type itself is not used; reading it serves as a test, so only devices that
    // answer are reset.
    if (daqMxErrChk(DAQmxGetDeviceAttribute(d.c_str(), DAQmx_Dev_ProductType, type, kNameBuffer)))
      daqMxErrChk(DAQmxResetDevice(d.c_str()));
  }
  return 1;
}

int CMeNicDaq9171Driver::resetDeviceB(std::string name) {
  daqMxErrChk(DAQmxResetDevice(name.c_str()));
  daqMxErrChk(DAQmxSelfTestDevice(name.c_str()));
  return 1;
}

int CMeNicDaq9171Driver::read01() {
  if (m_hTask) stopCheckCleanTask();
  daqMxErrChk(DAQmxCreateTask("Meg", &m_hTask));
  return 0;
}

int CMeNicDaq9171Driver::write01() {
  if (m_hTask) stopCheckCleanTask();
  daqMxErrChk(DAQmxCreateTask("Meg", &m_hTask));
  return 1;
}

const int* CMeNicDaq9171Driver::sampleRateTable(int linkType) {
  if (!isNiLink(linkType)) return nullptr;
  return isDiffLayout(linkType) ? kRates16 : kRates32;
}

// The ranges decide the channel order in the task. In the differential layouts the NI 9205 pairs
// ai0 to ai7 with ai8 to ai15, and ai16 to ai23 with ai24 to ai31, so only the positive inputs are
// named: 8 + 8 = 16 channels. The other layouts use all 32 inputs singly.
std::vector<std::string> CMeNicDaq9171Driver::physicalChannels(int linkType, const std::string& module) {
  if (!isNiLink(linkType)) return {};
  const std::string m = module.empty() ? std::string(kDefaultModule) : module;
  if (isDiffLayout(linkType)) return {m + "/ai0:7", m + "/ai16:23"};
  return {m + "/ai0:31"};
}

int32_t CMeNicDaq9171Driver::samplesPerBlock(double rate) {
  // Written as a negated comparison so that NaN is caught along with zero and negative rates.
  if (!(rate > 0.0)) return 1;
  // 1000 Hz gives 50 samples and 250 Hz gives 12.5, rounded to 13. At 1 Hz the product 0.05 rounds
  // to 0 and is raised to 1, since a read needs at least one sample.
  return std::max<int32_t>(1, static_cast<int32_t>(std::lround(rate * 0.05)));
}

std::string CMeNicDaq9171Driver::lastReaderError() const {
  std::lock_guard lock(m_lockReaderError);
  return m_sReaderError;
}

void CMeNicDaq9171Driver::noteReaderError(const std::string& text) {
  {
    std::lock_guard lock(m_lockReaderError);
    m_sReaderError = text;
  }
  // Posted after the lock is released, so the mutex is held only for the copy of the text.
  postError(toCString(text));
}

void CMeNicDaq9171Driver::clearReaderError() {
  std::lock_guard lock(m_lockReaderError);
  m_sReaderError.clear();
}

void CMeNicDaq9171Driver::stopJoinReader() {
  if (!m_threadReader.joinable()) return;
  // The flag must be set before the task is stopped. Stopping the task makes a waiting read fail,
  // and the reader reports that failure as an error only while the flag is still 0.
  m_nStop.store(1, std::memory_order_release);
  if (m_bReaderRunning.load(std::memory_order_acquire) && m_hTask) DAQmxStopTask(m_hTask);
  m_threadReader.join();
}

// A finished std::thread stays joinable until it is joined, and assigning a new thread over a
// joinable one ends the program. This never blocks on a reader that is still running.
void CMeNicDaq9171Driver::joinEndedReader() {
  if (m_threadReader.joinable() && !m_bReaderRunning.load(std::memory_order_acquire)) m_threadReader.join();
}

// ---------------------------------------------------------------------------------------------
// CMeNicDaq9171Driver02FindHdwr

void CMeNicDaq9171Driver02FindHdwr::readProductTypes(const std::vector<std::string>& names, bool attributeCall,
                                                     CStringArray& types) {
  // Names that fail are skipped, so an index into types need not match the same index into names.
  // The found flags are only ever set here, which lets the second pass add to the first;
  // detectDevice resets them.
  for (const auto& name : names) {
    char type[kNameBuffer] = {0};
    const int32 status = attributeCall ? DAQmxGetDeviceAttribute(name.c_str(), DAQmx_Dev_ProductType, type, kNameBuffer)
                                       : DAQmxGetDevProductType(name.c_str(), type, kNameBuffer);
    if (!daqMxErrChk(status)) continue;
    types.Add(CString(type));
    if (std::string(type) == kChassisType) m_nChassisFound = 1;
    if (std::string(type) == kModuleType) {
      m_nModuleFound = 1;
      // The first matching module wins, and later passes do not replace it.
      if (m_sModuleName.empty()) m_sModuleName = name;
    }
  }
}

// Tries up to three ways of listing the devices, each one only if no product type has been read so
// far. The result is 1 when both chassis and module were found or when the user chooses to
// continue anyway; in the latter case m_sModuleName can be empty and the task falls back to
// kDefaultModule.
int CMeNicDaq9171Driver02FindHdwr::detectDevice() {
  m_arrDeviceType.RemoveAll();
  m_arrProduct.RemoveAll();
  m_arrDeviceName.clear();
  m_sModuleName.clear();
  m_nChassisFound = 0;
  m_nModuleFound = 0;

  // 1: the system attribute, sized first.
  const int32 size = DAQmxGetSystemInfoAttribute(DAQmx_Sys_DevNames, nullptr, 0);
  if (size > 0) {
    std::unique_ptr<char[]> names(new (std::nothrow) char[static_cast<size_t>(size)]());
    if (names && daqMxErrChk(DAQmxGetSystemInfoAttribute(DAQmx_Sys_DevNames, names.get(), static_cast<uInt32>(size)))) {
      splitNames(names.get(), m_arrDeviceName);
      readProductTypes(m_arrDeviceName, true, m_arrDeviceType);
    }
  } else {
    daqMxErrChk(size);
  }
  // 2: the device-name list into a fixed buffer.
  if (m_arrDeviceType.GetSize() == 0) {
    // An earlier attempt may have listed names whose types could not be read; since splitNames
    // appends, they would otherwise appear twice.
    m_arrDeviceName.clear();
    char names[kNameBuffer] = {0};
    if (daqMxErrChk(DAQmxGetSysDevNames(names, kNameBuffer))) splitNames(names, m_arrDeviceName);
    readProductTypes(m_arrDeviceName, true, m_arrDeviceType);
  }
  // 3: the device-name list, sized first.
  if (m_arrDeviceType.GetSize() == 0) {
    m_arrDeviceName.clear();
    const int listed = listSysDevNames(m_arrDeviceName);
    // The buffer could not be allocated, so the search ends without asking the user whether to
    // continue.
    if (listed < 0) return 0;
    if (listed == 1) readProductTypes(m_arrDeviceName, true, m_arrDeviceType);
  }
  // Second pass with the product-type call over the names that the listing gave.
  readProductTypes(m_arrDeviceName, false, m_arrProduct);

  // Chassis and module are separate DAQmx devices, each with its own entry, hence at least two
  // types.
  if (m_arrDeviceType.GetSize() >= 2 && m_nChassisFound && m_nModuleFound) return 1;
  return AfxMessageBox("Could not find NI cDAC9171 and DSUB9205! Continue?", MB_YESNO) == IDYES ? 1 : 0;
}

int CMeNicDaq9171Driver02FindHdwr::creatTask4PinChnlTimeClock(int linkType) {
  // -1 stands for the device record's own link type. Without a record it stays -1 and is turned
  // away by the range check.
  if (linkType == -1 && m_pDevice) linkType = m_pDevice->m_nLinkType;
  if (!isNiLink(linkType)) {
    m_nChnlsInTask = 0;
    return 0;
  }
  // DAQmxCreateTask overwrites the handle, so an old task has to be cleared first or it could no
  // longer be reached.
  if (m_hTask) stopCheckCleanTask();
  if (!daqMxErrChk(DAQmxCreateTask("", &m_hTask))) {
    m_hTask = nullptr;
    return 0;
  }
  const bool diff = isDiffLayout(linkType);
  for (const auto& range : physicalChannels(linkType, m_sModuleName)) {
    if (!daqMxErrChk(DAQmxCreateAIVoltageChan(m_hTask, range.c_str(), "", diff ? DAQmx_Val_Diff : DAQmx_Val_RSE,
                                              m_dMinVoltage, m_dMaxVoltage, DAQmx_Val_Volts, nullptr)))
      return 0;
  }
  m_sTaskKind = diff ? "NiAiPair4Diff16" : "NiAiSingle2Com32";
  m_nChnlsInTask = diff ? 16 : 32;
  // The task was created with an empty name, which leaves the naming to DAQmx. The name is read
  // back so that stopCleanTask can keep it as the last task name.
  m_sTaskName = getTaskName();
  return configTimeClock();
}

// Refills the pin list from the active task and returns DAQmx's channel count, or 0 on failure.
// The list is emptied first, so a failure leaves no names of an earlier task.
int CMeNicDaq9171Driver02FindHdwr::checkDaqLinkChnl() {
  m_arrPin2Chnl.RemoveAll();
  if (!m_hTask) return 0;
  uInt32 count = 0;
  if (!daqMxErrChk(DAQmxGetTaskNumChans(m_hTask, &count)) || count == 0) return 0;
  const int32 needed = DAQmxGetTaskChannels(m_hTask, nullptr, 0);
  // Takes the larger of 256 bytes per channel and the size DAQmx asks for plus one; 32 channels
  // give at least 8192 bytes. If the size query fails with a negative value, the first figure
  // alone is used.
  const size_t size = std::max<size_t>(static_cast<size_t>(count) * 256, needed > 0 ? static_cast<size_t>(needed) + 1 : 0);
  std::unique_ptr<char[]> names(new (std::nothrow) char[size]());
  if (!names) return 0;
  if (!daqMxErrChk(DAQmxGetTaskChannels(m_hTask, names.get(), static_cast<uInt32>(size)))) return 0;
  std::vector<std::string> pins;
  splitNames(names.get(), pins);
  for (const auto& p : pins) m_arrPin2Chnl.Add(toCString(p));
  return static_cast<int>(count);
}

std::string CMeNicDaq9171Driver02FindHdwr::getTaskName() {
  if (!m_hTask) return {};
  char name[kNameBuffer] = {0};
  if (!daqMxErrChk(DAQmxGetTaskName(m_hTask, name, kNameBuffer))) return {};
  return name;
}

int CMeNicDaq9171Driver02FindHdwr::configTimeClock() {
  if (!m_hTask) return 0;
  // The clock's buffer: the reader's block at this rate.
  m_nSampsPerRead = std::max(m_nSampsPerRead, samplesPerBlock(m_dSampleRate));
  const int32 status = DAQmxCfgSampClkTiming(m_hTask, "", m_dSampleRate, DAQmx_Val_Rising, DAQmx_Val_ContSamps,
                                             static_cast<uInt64>(m_nSampsPerRead));
  if (status != 0) {
    daqMxErrChk(status);
    if (status < 0) return 0;
  }
  // The reader takes its timing from this copy, so a rate chosen in the dialog afterwards does not
  // alter the block size or time-out of a task already configured.
  m_dTaskRate = m_dSampleRate;
  if (m_pDevice) m_pDevice->m_dSampleRate = m_dSampleRate;
  return 1;
}

// Makes the task wait for a rising edge on PFI0 before it samples. Warnings are traced and still
// count as success.
int CMeNicDaq9171Driver02FindHdwr::configTrig() {
  if (!m_hTask) return 0;
  const int32 status = DAQmxCfgDigEdgeStartTrig(m_hTask, "PFI0", DAQmx_Val_Rising);
  if (status != 0) daqMxErrChk(status);
  return status < 0 ? 0 : 1;
}

// ---------------------------------------------------------------------------------------------
// CMeNicDaq9171Driver03Setup

bool CMeNicDaq9171Driver03Setup::refuseWhileAcquiring() {
  // Only the two running states block a change; idle, connected and both ended states let it
  // through.
  const int32_t s = m_nAcqState.load(std::memory_order_acquire);
  if (s != kNiAcqMonitoring && s != kNiAcqRecording) return false;
  AfxMessageBox("Monitoring/Recording in progress..., No change!");
  return true;
}

// Returns 0 only without a device record. A link type without a rate table gives 1 with an empty
// list and leaves the current rate alone.
int CMeNicDaq9171Driver03Setup::setupSampRate(CComboBox& combo) {
  if (!m_pDevice) return 0;
  combo.ResetContent();
  const int* table = sampleRateTable(m_pDevice->m_nLinkType);
  if (!table) return 1;
  for (int i = 0; i < kRateCount; ++i) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", table[i]);
    combo.AddString(CString(text));
  }
  // The index may come from outside the table's range; clamping it to 0 to 9 keeps the lookup
  // below in bounds. Index 7 gives 250 Hz and a period of 0.004 s.
  m_nRateIndex = std::clamp<int32_t>(m_nRateIndex, 0, kRateCount - 1);
  combo.SetCurSel(m_nRateIndex);
  m_dSampleRate = table[m_nRateIndex];
  m_dSamplePeriod = 1.0 / m_dSampleRate;
  return 1;
}

// 0.0 means that the change was refused or that there is no device record, so callers must not
// take it as a rate. With nothing selected the current rate is returned unchanged. The task's
// clock is not touched here; configTimeClock applies the new rate.
double CMeNicDaq9171Driver03Setup::getSampRate(CComboBox& combo) {
  if (refuseWhileAcquiring()) return 0.0;
  if (!m_pDevice) return 0.0;
  const int* table = sampleRateTable(m_pDevice->m_nLinkType);
  const int sel = combo.GetCurSel();
  if (table && sel >= 0 && sel < kRateCount) {
    m_nRateIndex = sel;
    m_dSampleRate = table[sel];
    m_dSamplePeriod = 1.0 / m_dSampleRate;
  }
  return m_dSampleRate;
}

namespace {
// Fills the list with the names, or with `emptyText` when there are none; selects the first.
int fillNameList(CComboBox& combo, const CStringArray& names, const char* emptyText) {
  combo.ResetContent();
  const bool empty = names.GetSize() == 0;
  if (empty) combo.AddString(CString(emptyText));
  for (INT_PTR i = 0; i < names.GetSize(); ++i) combo.AddString(names[i]);
  // There is at least one entry, a name or the placeholder text, so index 0 exists. The return
  // value tells the two cases apart.
  combo.SetCurSel(0);
  return empty ? 0 : 1;
}
}  // namespace

// Lists the product types gathered by detectDevice, not the device names.
int CMeNicDaq9171Driver03Setup::updateDeviceLIst(CComboBox& combo) {
  return fillNameList(combo, m_arrDeviceType, "No device?!");
}

int CMeNicDaq9171Driver03Setup::updatePin2ChnlList(CComboBox& combo) {
  // Asks DAQmx again only when the list is empty or its length no longer fits the task. Without a
  // task the query empties the list, and the placeholder is shown.
  if (m_arrPin2Chnl.GetSize() == 0 || m_arrPin2Chnl.GetSize() != m_nChnlsInTask) checkDaqLinkChnl();
  return fillNameList(combo, m_arrPin2Chnl, "No pin to channel?!");
}
