// CHdwrConfig ... CHdwrConfigqv: the acquisition hardware a recording uses: the driver (device
// type of the controller) and the hardware within it (link type of the device records).
#pragma once

#include "afx/String.h"

#include <cstdint>

// Device types of the acquisition controller: one driver each.
enum ACQ_DRIVER_TYPE : int32_t {
  ACQ_DRIVER_SIMULATE = 0,
  ACQ_DRIVER_OPENBCI_DONGLE = 1,
  ACQ_DRIVER_OPENBCI_WIFI = 2,
  ACQ_DRIVER_MULTI_BOARD = 3,
  ACQ_DRIVER_QUSPIN = 4,
  ACQ_DRIVER_NI_DAQ = 5,
  ACQ_DRIVER_BRAIN_FLOW = 6,
  ACQ_DRIVER_NOT_IMPLEMENTED = 7,
};

// Hardware (link) types of the device records, named by the model table (g_strAcqModels).
typedef int DEVICE_LINK_TYPE;
enum : DEVICE_LINK_TYPE {
  LINK_VIRTUAL_MEG_OPM21 = 0,
  LINK_VIRTUAL_EEG21 = 1,
  LINK_OPENBCI8_DONGLE_CYTON = 2,
  LINK_OPENBCI16_DONGLE_DAISY = 3,
  LINK_OPENBCI8_WIFI_CYTON = 4,
  LINK_OPENBCI16_WIFI_DAISY = 5,
  LINK_MULTI_BOARD_EEG8 = 6,
  LINK_MULTI_BOARD_EEG16 = 7,
  LINK_QUSPIN_OPM = 8,
  LINK_NI_EEG32_UNIPOLAR = 9,
  LINK_NI_EEG16_BIPOLAR = 10,
  LINK_NI_MEG32_SC = 11,
  LINK_NI_MEG16_PD = 12,
  LINK_NI_MEG32_SC6_ANIMAL = 13,
  LINK_NI_MEG32_SC9_ANIMAL = 14,
  LINK_NI_MEG32_SC12_ANIMAL = 15,
  LINK_NI_MEG32_SC15_ANIMAL = 16,
  LINK_NI_MEG32_SC18_ANIMAL = 17,
  LINK_NI_MEG32_SC21_ANIMAL = 18,
  LINK_NI_MEG32_SC24_ANIMAL = 19,
  LINK_NI_MEG32_SC27_ANIMAL = 20,
  LINK_BRNFLW_BLECOM_CYTON8 = 21,
  LINK_BRNFLW_BLECOM_DAISY16 = 22,
  LINK_BRNFLW_WIFI_CYTON8 = 23,
  LINK_BRNFLW_WIFI_DAISY16 = 24,
  LINK_BRNFLW_BLECOM_GALEA8 = 25,
  LINK_BRNFLW_WIFI_GALEA8 = 26,
  LINK_BRNFLW_BLECOM_GANGLION4 = 27,
  LINK_BRNFLW_WIFI_GANGLION4 = 28,
  LINK_BRNFLW_GANGLION4_NATIVE = 29,
  LINK_OPENBCI4_WIFI_GANGLION = 30,
  LINK_ZIDORE_OPM = 31,
  LINK_WIFI_DATA_STREAMER = 32,
  LINK_UNIMPLEMENTED = 33,
};

class CHdwrConfig {
 public:
  CHdwrConfig();
  virtual ~CHdwrConfig() = default;
  CHdwrConfig(const CHdwrConfig&) = default;
  CHdwrConfig& operator=(const CHdwrConfig&) = default;

  int init();
  int isDriverValide() const;
  int isDeviceValide() const;
  int isDriverDeviceValide() const;

  CString m_sSection;
  CString m_sDriverName;
  int32_t m_nDriverType = -1;
  int32_t m_nDriverUid = 0;
  CString m_sHardwareName;
  int32_t m_nHardwareType = -1;
  int32_t m_nHardwareUid = 0;
  char m_szDeviceId[65];
  // Words no operation of the configuration reads; a driver that uses one gives it its role.
  int32_t m_nReserved0 = 0;
  int32_t m_nReserved1 = 1;
  int32_t m_nReserved2 = 0;
  int32_t m_nReserved3 = 0;
};

class CHdwrConfig09File : public CHdwrConfig {};

class CHdwrConfigqv : public CHdwrConfig09File {
 public:
  // Profile keys of the configuration.
  static constexpr const char* kKeyDriverName = "DRIVER_NAME";
  static constexpr const char* kKeyDriverType = "DRIVER_TYPE";
  static constexpr const char* kKeyDriverUid = "DRIVER_UID";
  static constexpr const char* kKeyHardwareName = "HARDWARE_NAME";
  static constexpr const char* kKeyHardwareType = "HARDWARE_TYPE";
  static constexpr const char* kKeyHardwareUid = "HARDWARE_UID";

  // Stores (save not 0: result 2) or loads (result 1) the configuration in the application
  // profile under m_sSection; 0 for an empty section, or after "Get App error!?" without an
  // application object.
  int manageInitInfo(int save);
  // The simulated MEG system: driver type 0, hardware type 0, hardware identifier 0, names
  // empty; the driver identifier stays. Returns 1.
  int virtualDevice();
};
