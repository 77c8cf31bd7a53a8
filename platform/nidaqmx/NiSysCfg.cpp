// The System Configuration stub: a session, one hardware resource and one system, with handles
// that are counted so that tests can see every one closed.
#include "nidaqmx/NiSysCfg.h"

#include "nidaqmx/NiDaqmx.h"

#include <cstring>
#include <map>
#include <mutex>

namespace nisyscfg {
namespace {

// Answers the configuration calls from memory, using a table of numbered handles and one
// StubConfig, both guarded by g_mutex. A caller opens a session, passes it to
// NISysCfgFindHardware, steps that enumeration to its single resource and reads the property text
// from the resource. Handles are looked up by number and kind, so a closed or mismatched one gives
// kNotConnected. Entries are independent: closing a session leaves its enumerations and resources
// open until each is closed too.
enum class Kind { Session, ResourceEnum, Resource, SystemEnum };
struct Handle {
  Kind kind;
  bool taken = false;  // an enumeration handed out its one item
};

std::mutex g_mutex;
StubConfig g_config;
std::map<uintptr_t, Handle> g_handles;
uintptr_t g_next = 0x5000;

// The caller holds g_mutex. Handles are numbers, not addresses: the counter goes up first, so the
// first handle is 0x5001, and a closed number is not handed out again.
void* open(Kind kind) {
  const uintptr_t id = ++g_next;
  g_handles[id] = Handle{kind};
  return reinterpret_cast<void*>(id);
}
// Requires g_mutex. The kind must match as well, so a session passed as a resource is refused. The
// pointer stays good while open() adds entries, because std::map does not move them, but not after
// its own entry is erased.
Handle* find(void* h, Kind kind) {
  const auto it = g_handles.find(reinterpret_cast<uintptr_t>(h));
  return it != g_handles.end() && it->second.kind == kind ? &it->second : nullptr;
}
// copyStringOut answers a size query with a positive number, which would look like a warning here,
// so a missing buffer becomes kBadProperty. A short buffer does too, though it holds the truncated
// text.
NISysCfgStatus copyText(const std::string& text, char* out, uint32_t size) {
  if (!out || size == 0) return kBadProperty;
  return nidaqmx::copyStringOut(text.c_str(), out, size) == 0 ? NISysCfg_OK : kBadProperty;
}

}  // namespace

// Open handles are kept, and resources already open show the new text, because it is read from
// g_config at each property call.
void setStubConfig(const StubConfig& config) {
  std::lock_guard lock(g_mutex);
  g_config = config;
}
StubConfig stubConfig() {
  std::lock_guard lock(g_mutex);
  return g_config;
}
bool usingVendorLibrary() { return false; }
int openHandles() {
  std::lock_guard lock(g_mutex);
  return static_cast<int>(g_handles.size());
}

}  // namespace nisyscfg

using namespace nisyscfg;

NISysCfgStatus NISysCfgInitializeSession(const char* target, const char* user, const char* password,
                                         uint32_t connectTimeoutMs, NISysCfgSessionHandle* session) {
  (void)user;
  (void)password;
  (void)connectTimeoutMs;
  std::lock_guard lock(g_mutex);
  if (!session) return kNotConnected;
  *session = nullptr;
  // Only the local system exists here.
  if (g_config.connectFails || (target && *target && std::strcmp(target, "localhost") != 0)) return kNotConnected;
  *session = open(Kind::Session);
  return NISysCfg_OK;
}

NISysCfgStatus NISysCfgFindHardware(NISysCfgSessionHandle session, int32_t filterMode, NISysCfgFilterHandle filter,
                                    NISysCfgEnumResourceHandle* resources) {
  (void)filterMode;
  (void)filter;
  std::lock_guard lock(g_mutex);
  if (!resources) return kNotConnected;
  *resources = nullptr;
  if (!find(session, Kind::Session)) return kNotConnected;
  *resources = open(Kind::ResourceEnum);
  return NISysCfg_OK;
}

NISysCfgStatus NISysCfgNextResource(NISysCfgSessionHandle session, NISysCfgEnumResourceHandle resources,
                                    NISysCfgResourceHandle* resource) {
  std::lock_guard lock(g_mutex);
  if (!resource) return kNotConnected;
  *resource = nullptr;
  Handle* e = find(resources, Kind::ResourceEnum);
  if (!find(session, Kind::Session) || !e) return kNotConnected;
  // The end is a positive status, so a caller that tests only for negative values must compare
  // with NISysCfg_EndOfEnum to leave its loop.
  if (e->taken) return NISysCfg_EndOfEnum;
  e->taken = true;
  *resource = open(Kind::Resource);
  return NISysCfg_OK;
}

NISysCfgStatus NISysCfgGetResourceProperty(NISysCfgResourceHandle resource, int32_t propertyId, char* value,
                                           uint32_t size) {
  (void)propertyId;
  std::lock_guard lock(g_mutex);
  if (!find(resource, Kind::Resource)) return kNotConnected;
  return copyText(g_config.resourceProperty, value, size);
}

NISysCfgStatus NISysCfgFindSystems(NISysCfgSessionHandle session, uint32_t timeoutMs,
                                   NISysCfgEnumSystemHandle* systems) {
  (void)timeoutMs;
  std::lock_guard lock(g_mutex);
  if (!systems) return kNotConnected;
  *systems = nullptr;
  if (!find(session, Kind::Session)) return kNotConnected;
  *systems = open(Kind::SystemEnum);
  return NISysCfg_OK;
}

NISysCfgStatus NISysCfgGetStatusDescription(NISysCfgSessionHandle session, NISysCfgStatus status, char* description,
                                            uint32_t size) {
  (void)session;
  // No lock is needed, since only the arguments and literals are used.
  const char* text = "Unknown status.";
  if (status == NISysCfg_OK) text = "The operation succeeded.";
  else if (status == NISysCfg_EndOfEnum) text = "No further item.";
  else if (status == kNotConnected) text = "Not connected to the system, or the handle is not valid.";
  else if (status == kBadProperty) text = "The property cannot be read into the buffer.";
  else if (status == kInjected) text = "Injected failure.";
  return copyText(text, description, size);
}

NISysCfgStatus NISysCfgCloseHandle(void* handle) {
  std::lock_guard lock(g_mutex);
  // erase returns 0 for a null, unknown or already closed handle, so a second close gives
  // kNotConnected.
  return g_handles.erase(reinterpret_cast<uintptr_t>(handle)) ? NISysCfg_OK : kNotConnected;
}
