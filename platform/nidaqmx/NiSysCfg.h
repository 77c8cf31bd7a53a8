// The NI System Configuration calls that the multi-chassis NI driver uses: a session on the
// local system, its hardware resources, one property and a status description. A stub answers
// them with one resource; the vendor's configuration library is never loaded.
#pragma once

#include <cstdint>
#include <string>

typedef int32_t NISysCfgStatus;  // 0 success, negative error, positive warning
typedef void* NISysCfgSessionHandle;
typedef void* NISysCfgEnumResourceHandle;
typedef void* NISysCfgResourceHandle;
typedef void* NISysCfgEnumSystemHandle;
typedef void* NISysCfgFilterHandle;

constexpr NISysCfgStatus NISysCfg_OK = 0;
constexpr NISysCfgStatus NISysCfg_EndOfEnum = 1;  // no further item (a warning)

NISysCfgStatus NISysCfgInitializeSession(const char* target, const char* user, const char* password,
                                         uint32_t connectTimeoutMs, NISysCfgSessionHandle* session);
// `filterMode` and `filter` as the caller passes them (2 and null in the driver).
NISysCfgStatus NISysCfgFindHardware(NISysCfgSessionHandle session, int32_t filterMode, NISysCfgFilterHandle filter,
                                    NISysCfgEnumResourceHandle* resources);
NISysCfgStatus NISysCfgNextResource(NISysCfgSessionHandle session, NISysCfgEnumResourceHandle resources,
                                    NISysCfgResourceHandle* resource);
// A text property into `value` (`size` bytes, terminated).
NISysCfgStatus NISysCfgGetResourceProperty(NISysCfgResourceHandle resource, int32_t propertyId, char* value,
                                           uint32_t size);
NISysCfgStatus NISysCfgFindSystems(NISysCfgSessionHandle session, uint32_t timeoutMs,
                                   NISysCfgEnumSystemHandle* systems);
// The description of `status` into `description` (`size` bytes, terminated).
NISysCfgStatus NISysCfgGetStatusDescription(NISysCfgSessionHandle session, NISysCfgStatus status,
                                            char* description, uint32_t size);
NISysCfgStatus NISysCfgCloseHandle(void* handle);

namespace nisyscfg {

constexpr NISysCfgStatus kNotConnected = -53001;  // no session, or an unknown handle
constexpr NISysCfgStatus kBadProperty = -53002;
constexpr NISysCfgStatus kInjected = -53099;

// The stub: one resource whose every text property is
// `resourceProperty`, one system; calls are counted and may be made to fail.
struct StubConfig {
  bool connectFails = false;
  std::string resourceName = "cDAQ1";
  std::string resourceProperty = "cDAQ-9171";
};
void setStubConfig(const StubConfig& config);
StubConfig stubConfig();
// True when the vendor library answers the calls; always false, the stub answers them.
bool usingVendorLibrary();
// Handles that are open now (the stub's; tests check that every handle is closed).
int openHandles();

}  // namespace nisyscfg
