// Dispatch of the DAQmx calls to the backend in use, and the backend on the vendor library.
#include "nidaqmx/NiDaqmx.h"

#include "nidaqmx/SimDaqmx.h"

#include <dlfcn.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <type_traits>

namespace nidaqmx {
namespace {

// The vendor library's entry points, found by name. The attribute reads are variadic there
// (the size follows the value pointer for strings).
class VendorBackend final : public Backend {
 public:
  // Returns true only when the library opens, every symbol is found and the library is not this
  // one. On any failure the object must not be called through, since some of its pointers may be
  // null or stale; vendorBackend() keeps to this by returning null.
  bool load() {
    // RTLD_NOW resolves the library's own undefined functions here, so a missing dependency shows
    // up as a failed load and not in the middle of a later call. RTLD_LOCAL keeps its symbols from
    // serving other libraries' lookups.
    m_lib = dlopen("libnidaqmx.so", RTLD_NOW | RTLD_LOCAL);
    // The versioned name is tried only when the plain one cannot be opened.
    if (!m_lib) m_lib = dlopen("libnidaqmx.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!m_lib) return false;
    bool ok = true;
    // The pointer type is taken from the member passed in, so each lookup casts to the signature
    // declared below. A miss clears ok and nothing sets it again, so one missing symbol rejects
    // the whole library even if the rest are found.
    auto find = [&](auto& fn, const char* symbol) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(m_lib, symbol));
      if (!fn) ok = false;
    };
    find(m_getSystemInfoAttribute, "DAQmxGetSystemInfoAttribute");
    find(m_getSysDevNames, "DAQmxGetSysDevNames");
    find(m_getDeviceAttribute, "DAQmxGetDeviceAttribute");
    find(m_getDevProductType, "DAQmxGetDevProductType");
    find(m_createTask, "DAQmxCreateTask");
    find(m_loadTask, "DAQmxLoadTask");
    find(m_createAIVoltageChan, "DAQmxCreateAIVoltageChan");
    find(m_createAOVoltageChan, "DAQmxCreateAOVoltageChan");
    find(m_getTaskName, "DAQmxGetTaskName");
    find(m_getTaskNumChans, "DAQmxGetTaskNumChans");
    find(m_getTaskChannels, "DAQmxGetTaskChannels");
    find(m_cfgSampClkTiming, "DAQmxCfgSampClkTiming");
    find(m_cfgDigEdgeStartTrig, "DAQmxCfgDigEdgeStartTrig");
    find(m_startTask, "DAQmxStartTask");
    find(m_stopTask, "DAQmxStopTask");
    find(m_isTaskDone, "DAQmxIsTaskDone");
    find(m_clearTask, "DAQmxClearTask");
    find(m_readAnalogF64, "DAQmxReadAnalogF64");
    find(m_writeAnalogF64, "DAQmxWriteAnalogF64");
    find(m_resetDevice, "DAQmxResetDevice");
    find(m_selfTestDevice, "DAQmxSelfTestDevice");
    find(m_getErrorString, "DAQmxGetErrorString");
    find(m_getExtendedErrorInfo, "DAQmxGetExtendedErrorInfo");
    // This layer's own library carries the same file name; its calls have C++ names, so the
    // lookups above fail on it, and a symbol that resolves into it is refused here as well.
    Dl_info self{}, found{};
    // Testing ok first means m_createTask is non-null here. dli_fbase is the load address of the
    // object holding an address, so equal bases mean the symbol came from the same binary as this
    // code; accepting it would make the dispatch functions call themselves. If either dladdr
    // fails, the comparison is skipped and the load stands.
    if (ok && dladdr(reinterpret_cast<void*>(&nidaqmx::vendorBackend), &self) &&
        dladdr(reinterpret_cast<void*>(m_createTask), &found) && self.dli_fbase == found.dli_fbase)
      ok = false;
    // Pointers already filled in keep their values after dlclose, which is why a failed load must
    // be the end of this object's use.
    if (!ok) {
      dlclose(m_lib);
      m_lib = nullptr;
    }
    return ok;
  }

  const char* name() const override { return "NI-DAQmx"; }
  // The size always goes along as the variadic argument, for string and fixed-size attributes
  // alike; a callee that does not read it is unaffected.
  int32 getSystemInfoAttribute(int32 a, void* v, uInt32 s) override { return m_getSystemInfoAttribute(a, v, s); }
  int32 getSysDevNames(char* d, uInt32 s) override { return m_getSysDevNames(d, s); }
  int32 getDeviceAttribute(const char* dev, int32 a, void* v, uInt32 s) override {
    return m_getDeviceAttribute(dev, a, v, s);
  }
  int32 getDevProductType(const char* dev, char* d, uInt32 s) override { return m_getDevProductType(dev, d, s); }
  int32 createTask(const char* n, TaskHandle* t) override { return m_createTask(n, t); }
  int32 loadTask(const char* n, TaskHandle* t) override { return m_loadTask(n, t); }
  int32 createAIVoltageChan(TaskHandle t, const char* p, const char* n, int32 tc, float64 mn, float64 mx, int32 u,
                            const char* sc) override {
    return m_createAIVoltageChan(t, p, n, tc, mn, mx, u, sc);
  }
  // Takes one int32 fewer than the AI call: there is no tc between the name and the range.
  int32 createAOVoltageChan(TaskHandle t, const char* p, const char* n, float64 mn, float64 mx, int32 u,
                            const char* sc) override {
    return m_createAOVoltageChan(t, p, n, mn, mx, u, sc);
  }
  int32 getTaskName(TaskHandle t, char* d, uInt32 s) override { return m_getTaskName(t, d, s); }
  int32 getTaskNumChans(TaskHandle t, uInt32* d) override { return m_getTaskNumChans(t, d); }
  int32 getTaskChannels(TaskHandle t, char* d, uInt32 s) override { return m_getTaskChannels(t, d, s); }
  int32 cfgSampClkTiming(TaskHandle t, const char* src, float64 r, int32 e, int32 m, uInt64 n) override {
    return m_cfgSampClkTiming(t, src, r, e, m, n);
  }
  int32 cfgDigEdgeStartTrig(TaskHandle t, const char* src, int32 e) override { return m_cfgDigEdgeStartTrig(t, src, e); }
  int32 startTask(TaskHandle t) override { return m_startTask(t); }
  int32 stopTask(TaskHandle t) override { return m_stopTask(t); }
  int32 isTaskDone(TaskHandle t, bool32* d) override { return m_isTaskDone(t, d); }
  int32 clearTask(TaskHandle t) override { return m_clearTask(t); }
  int32 readAnalogF64(TaskHandle t, int32 n, float64 to, bool32 f, float64* a, uInt32 s, int32* r,
                      bool32* res) override {
    return m_readAnalogF64(t, n, to, f, a, s, r, res);
  }
  int32 writeAnalogF64(TaskHandle t, int32 n, bool32 as, float64 to, bool32 l, const float64* a, int32* w,
                       bool32* res) override {
    return m_writeAnalogF64(t, n, as, to, l, a, w, res);
  }
  int32 resetDevice(const char* d) override { return m_resetDevice(d); }
  int32 selfTestDevice(const char* d) override { return m_selfTestDevice(d); }
  int32 getErrorString(int32 c, char* d, uInt32 s) override { return m_getErrorString(c, d, s); }
  int32 getExtendedErrorInfo(char* d, uInt32 s) override { return m_getExtendedErrorInfo(d, s); }

 private:
  // Stays open after a successful load, because the pointers below lead into the library's code.
  void* m_lib = nullptr;
  // These signatures must match the vendor's C prototypes exactly: dlsym returns an untyped
  // address and the cast checks nothing. The "..." matters too, as calling a variadic function
  // through a non-variadic type is undefined.
  int32 (*m_getSystemInfoAttribute)(int32, void*, ...) = nullptr;
  int32 (*m_getSysDevNames)(char*, uInt32) = nullptr;
  int32 (*m_getDeviceAttribute)(const char*, int32, void*, ...) = nullptr;
  int32 (*m_getDevProductType)(const char*, char*, uInt32) = nullptr;
  int32 (*m_createTask)(const char*, TaskHandle*) = nullptr;
  int32 (*m_loadTask)(const char*, TaskHandle*) = nullptr;
  int32 (*m_createAIVoltageChan)(TaskHandle, const char*, const char*, int32, float64, float64, int32,
                                 const char*) = nullptr;
  int32 (*m_createAOVoltageChan)(TaskHandle, const char*, const char*, float64, float64, int32, const char*) = nullptr;
  int32 (*m_getTaskName)(TaskHandle, char*, uInt32) = nullptr;
  int32 (*m_getTaskNumChans)(TaskHandle, uInt32*) = nullptr;
  int32 (*m_getTaskChannels)(TaskHandle, char*, uInt32) = nullptr;
  int32 (*m_cfgSampClkTiming)(TaskHandle, const char*, float64, int32, int32, uInt64) = nullptr;
  int32 (*m_cfgDigEdgeStartTrig)(TaskHandle, const char*, int32) = nullptr;
  int32 (*m_startTask)(TaskHandle) = nullptr;
  int32 (*m_stopTask)(TaskHandle) = nullptr;
  int32 (*m_isTaskDone)(TaskHandle, bool32*) = nullptr;
  int32 (*m_clearTask)(TaskHandle) = nullptr;
  int32 (*m_readAnalogF64)(TaskHandle, int32, float64, bool32, float64*, uInt32, int32*, bool32*) = nullptr;
  int32 (*m_writeAnalogF64)(TaskHandle, int32, bool32, float64, bool32, const float64*, int32*, bool32*) = nullptr;
  int32 (*m_resetDevice)(const char*) = nullptr;
  int32 (*m_selfTestDevice)(const char*) = nullptr;
  int32 (*m_getErrorString)(int32, char*, uInt32) = nullptr;
  int32 (*m_getExtendedErrorInfo)(char*, uInt32) = nullptr;
};

// Null means no override, and backend() then falls back to defaultBackend().
std::atomic<Backend*> g_backend{nullptr};

// The choice is made once, on the first call that finds no override, and holds for the rest of the
// process. Initialization of a local static is thread-safe, so concurrent first calls agree on one
// backend.
Backend& defaultBackend() {
  static Backend* chosen = [] {
    if (Backend* vendor = vendorBackend()) return vendor;
    // Constructed only when the vendor library could not be used.
    static SimDaqmx sim;
    // The cast is needed because both returns of the lambda must deduce the same type, Backend*.
    return static_cast<Backend*>(&sim);
  }();
  return *chosen;
}

}  // namespace

// Null when the library is absent or was refused. The outcome is cached either way, so a failed
// load is not tried again in this process. The object is static and callers must not delete it.
Backend* vendorBackend() {
  static VendorBackend* vendor = [] {
    static VendorBackend b;
    return b.load() ? &b : nullptr;
  }();
  return vendor;
}

// The acquire load pairs with the release store in setBackend(), so a thread that sees the new
// pointer also sees the object behind it fully set up. With an override in place defaultBackend()
// is not run, and the vendor library is not even looked for from here.
Backend& backend() {
  Backend* b = g_backend.load(std::memory_order_acquire);
  return b ? *b : defaultBackend();
}

// Passing null restores the default. Only the pointer is stored, so the object must outlive its
// use here. Calls already running finish on the old backend, while later ones go to the new one
// even with task handles the old one created, so switch when no tasks are open.
void setBackend(Backend* b) { g_backend.store(b, std::memory_order_release); }

// Answers a size query or copies the text, which must not be null. For "Dev1" a null buffer or
// size 0 returns 5, counting the terminator; size 5 copies it all and returns kOk; size 3 leaves
// "De" and returns kBufferTooSmall.
int32 copyStringOut(const char* text, char* data, uInt32 bufferSize) {
  const size_t needed = std::strlen(text) + 1;
  if (!data || bufferSize == 0) return static_cast<int32>(needed);
  if (needed > bufferSize) {
    // bufferSize is at least 1 here, so the subtraction cannot wrap; with size 1 only the
    // terminator is written.
    std::memcpy(data, text, bufferSize - 1);
    data[bufferSize - 1] = '\0';
    return kBufferTooSmall;
  }
  std::memcpy(data, text, needed);
  return kOk;
}

}  // namespace nidaqmx

using nidaqmx::backend;

// From here on, each public call fetches the current backend anew and passes its arguments and
// result through unchanged, so checks and error codes are the backend's own.
int32 DAQmxGetSystemInfoAttribute(int32 a, void* v, uInt32 s) { return backend().getSystemInfoAttribute(a, v, s); }
int32 DAQmxGetSysDevNames(char* d, uInt32 s) { return backend().getSysDevNames(d, s); }
int32 DAQmxGetDeviceAttribute(const char* dev, int32 a, void* v, uInt32 s) {
  return backend().getDeviceAttribute(dev, a, v, s);
}
int32 DAQmxGetDevProductType(const char* dev, char* d, uInt32 s) { return backend().getDevProductType(dev, d, s); }
// The handle has meaning only to the backend that made it.
int32 DAQmxCreateTask(const char* n, TaskHandle* t) { return backend().createTask(n, t); }
int32 DAQmxLoadTask(const char* n, TaskHandle* t) { return backend().loadTask(n, t); }
int32 DAQmxCreateAIVoltageChan(TaskHandle t, const char* p, const char* n, int32 tc, float64 mn, float64 mx, int32 u,
                               const char* sc) {
  return backend().createAIVoltageChan(t, p, n, tc, mn, mx, u, sc);
}
int32 DAQmxCreateAOVoltageChan(TaskHandle t, const char* p, const char* n, float64 mn, float64 mx, int32 u,
                               const char* sc) {
  return backend().createAOVoltageChan(t, p, n, mn, mx, u, sc);
}
int32 DAQmxGetTaskName(TaskHandle t, char* d, uInt32 s) { return backend().getTaskName(t, d, s); }
int32 DAQmxGetTaskNumChans(TaskHandle t, uInt32* d) { return backend().getTaskNumChans(t, d); }
int32 DAQmxGetTaskChannels(TaskHandle t, char* d, uInt32 s) { return backend().getTaskChannels(t, d, s); }
int32 DAQmxCfgSampClkTiming(TaskHandle t, const char* src, float64 r, int32 e, int32 m, uInt64 n) {
  return backend().cfgSampClkTiming(t, src, r, e, m, n);
}
int32 DAQmxCfgDigEdgeStartTrig(TaskHandle t, const char* src, int32 e) { return backend().cfgDigEdgeStartTrig(t, src, e); }
int32 DAQmxStartTask(TaskHandle t) { return backend().startTask(t); }
int32 DAQmxStopTask(TaskHandle t) { return backend().stopTask(t); }
int32 DAQmxIsTaskDone(TaskHandle t, bool32* d) { return backend().isTaskDone(t, d); }
int32 DAQmxClearTask(TaskHandle t) { return backend().clearTask(t); }
int32 DAQmxReadAnalogF64(TaskHandle t, int32 n, float64 to, bool32 f, float64* a, uInt32 s, int32* r, bool32* res) {
  return backend().readAnalogF64(t, n, to, f, a, s, r, res);
}
int32 DAQmxWriteAnalogF64(TaskHandle t, int32 n, bool32 as, float64 to, bool32 l, const float64* a, int32* w,
                          bool32* res) {
  return backend().writeAnalogF64(t, n, as, to, l, a, w, res);
}
int32 DAQmxResetDevice(const char* d) { return backend().resetDevice(d); }
int32 DAQmxSelfTestDevice(const char* d) { return backend().selfTestDevice(d); }
// The code is explained by the backend in use now, which need not be the one that returned it if
// setBackend() ran in between.
int32 DAQmxGetErrorString(int32 c, char* d, uInt32 s) { return backend().getErrorString(c, d, s); }
int32 DAQmxGetExtendedErrorInfo(char* d, uInt32 s) { return backend().getExtendedErrorInfo(d, s); }
