// The hardware configuration: validity of driver and hardware types, and its profile entry.
#include "acquisition/common_hardware_measure/HdwrConfig.h"

#include "afx/MessageBox.h"
#include "afxui/WinApp.h"

#include <cstring>

// Holds which driver and hardware are chosen, tests whether their type numbers are in range and
// fit together, and moves them to and from the application profile. Both types start at -1, which
// the range tests reject, until a load, virtualDevice or the owner sets them. The profile needs
// m_sSection filled first, and init empties it. The device identifier is zeroed here because its
// declaration gives it no initial value.
CHdwrConfig::CHdwrConfig() { std::memset(m_szDeviceId, 0, sizeof(m_szDeviceId)); }

// The device identifier is not touched. With the section now empty, manageInitInfo returns 0 until
// a new one is set.
int CHdwrConfig::init() {
  m_sSection.Empty();
  m_sDriverName.Empty();
  m_sHardwareName.Empty();
  m_nDriverType = -1;
  m_nHardwareType = -1;
  m_nDriverUid = 0;
  m_nHardwareUid = 0;
  m_nReserved1 = 1;
  m_nReserved2 = 0;
  m_nReserved3 = 0;
  return 1;
}

// The cast folds both bounds into one test: -1 becomes 4294967295 and fails, while 0 to 7 pass.
int CHdwrConfig::isDriverValide() const { return static_cast<uint32_t>(m_nDriverType) <= 7 ? 1 : 0; }

// The same unsigned test; the bound of 32 keeps LINK_UNIMPLEMENTED (33) out.
int CHdwrConfig::isDeviceValide() const { return static_cast<uint32_t>(m_nHardwareType) <= 32 ? 1 : 0; }

// Types in range are not enough, the pair must be listed here: driver 1 passes with hardware 2 or
// 3 but not with 4, and driver 5 has no case, so it gives 0 with any hardware.
int CHdwrConfig::isDriverDeviceValide() const {
  if (!isDriverValide() || !isDeviceValide()) return 0;
  switch (m_nDriverType) {
    case ACQ_DRIVER_SIMULATE:
      return (m_nHardwareType == LINK_VIRTUAL_MEG_OPM21 || m_nHardwareType == LINK_VIRTUAL_EEG21) ? 1 : 0;
    case ACQ_DRIVER_OPENBCI_DONGLE:
      return (m_nHardwareType == LINK_OPENBCI8_DONGLE_CYTON || m_nHardwareType == LINK_OPENBCI16_DONGLE_DAISY) ? 1
                                                                                                                : 0;
    case ACQ_DRIVER_OPENBCI_WIFI:
      // The board on the Wi-Fi shield has its own two models.
      return (m_nHardwareType == LINK_OPENBCI8_WIFI_CYTON || m_nHardwareType == LINK_OPENBCI16_WIFI_DAISY) ? 1 : 0;
    case ACQ_DRIVER_QUSPIN: return m_nHardwareType == LINK_QUSPIN_OPM ? 1 : 0;
    default: return 0;
  }
}

int CHdwrConfigqv::manageInitInfo(int save) {
  if (m_sSection.IsEmpty()) return 0;
  CWinApp* app = AfxGetApp();
  if (!app) {
    AfxMessageBox(CString("Get App error!?"));
    return 0;
  }
  const CString sec = m_sSection;
  auto key = [](const char* k) { return CString(k); };
  // An empty name or a type out of range is not written, so the value stored earlier stays in the
  // profile. An identifier is written only along with a valid type.
  if (save) {
    if (!m_sDriverName.IsEmpty())
      app->WriteProfileString(sec.GetString(), key(kKeyDriverName).GetString(), m_sDriverName.GetString());
    if (isDriverValide()) {
      app->WriteProfileInt(sec.GetString(), key(kKeyDriverType).GetString(), m_nDriverType);
      app->WriteProfileInt(sec.GetString(), key(kKeyDriverUid).GetString(), m_nDriverUid);
    }
    if (!m_sHardwareName.IsEmpty())
      app->WriteProfileString(sec.GetString(), key(kKeyHardwareName).GetString(), m_sHardwareName.GetString());
    if (isDeviceValide()) {
      app->WriteProfileInt(sec.GetString(), key(kKeyHardwareType).GetString(), m_nHardwareType);
      app->WriteProfileInt(sec.GetString(), key(kKeyHardwareUid).GetString(), m_nHardwareUid);
    }
    return 2;
  }
  const CString empty;
  m_sDriverName = app->GetProfileString(sec.GetString(), key(kKeyDriverName).GetString(), empty.GetString());
  // A missing entry gives -1, which isDriverValide rejects, while a missing identifier gives 0.
  // Loaded types are not checked here; a caller has to ask the validity methods.
  m_nDriverType = static_cast<int32_t>(app->GetProfileInt(sec.GetString(), key(kKeyDriverType).GetString(), -1));
  m_nDriverUid = static_cast<int32_t>(app->GetProfileInt(sec.GetString(), key(kKeyDriverUid).GetString(), 0));
  m_sHardwareName = app->GetProfileString(sec.GetString(), key(kKeyHardwareName).GetString(), empty.GetString());
  m_nHardwareType = static_cast<int32_t>(app->GetProfileInt(sec.GetString(), key(kKeyHardwareType).GetString(), -1));
  m_nHardwareUid = static_cast<int32_t>(app->GetProfileInt(sec.GetString(), key(kKeyHardwareUid).GetString(), 0));
  return 1;
}

// The pair set here is one that isDriverDeviceValide accepts. The profile changes only when
// manageInitInfo saves, and the empty names then leave the stored names as they are.
int CHdwrConfigqv::virtualDevice() {
  m_sDriverName.Empty();
  m_sHardwareName.Empty();
  m_nDriverType = ACQ_DRIVER_SIMULATE;
  m_nHardwareType = LINK_VIRTUAL_MEG_OPM21;
  m_nHardwareUid = 0;
  return 1;
}
