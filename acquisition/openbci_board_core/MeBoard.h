// CMeBoard, CMeBoardqv: the common base of the EEG board objects: a hardware-information record
// holding the board family's two channel-geometry lists (8-channel Cyton, 16-channel Cyton with
// the Daisy module), one of which it links, the chosen sampling rate and the owning controller.
#pragma once

#include "acquisition/common_hardware_measure/HardWareInfo.h"
#include "afx/String.h"

#include <string>

class CComboBox;
class CFaceBoardShim;
class OPENBCIPARAMV1;

// Link types of the board objects (held in the hardware information's link-type word).
enum BOARD_LINK_TYPE : int {
  boardLinkOwn = -1,
  boardLinkSerialCyton = 2,
  boardLinkSerialDaisy = 3,
  boardLinkWifiCyton = 4,
  boardLinkWifiDaisy = 5,
};

namespace openbci {

inline constexpr unsigned kCytonGeomCount = 20;
inline constexpr unsigned kDaisyGeomCount = 28;

// Appends the board family's geometries to `list`: the EEG electrodes of the 8- or 16-channel
// table (each with a new channel-settings record as its parameter block and the link word
// `eegLink`), the three accelerometer and three analog geometries, then the extra channels of
// `info`. 0 when an allocation fails
// (the list is then partly built), else 1.
int appendBoardGeoms(CHardWareInfo02Process& info, ACQ_CHNL_GEOM_LIST& list, bool daisy, int eegLink);
// Links `list` as the selected list of `info`: current index the last geometry, sensor range
// before the extra channels at its end, extra range those.
void linkBoardList(CHardWareInfo& info, ACQ_CHNL_GEOM_LIST* list);
// Deletes every geometry of `list` with its sensor object and parameter block, and frees the
// list's storage.
void freeBoardGeoms(ACQ_CHNL_GEOM_LIST& list);
// The channel-settings record of an EEG geometry, read from its parameter block; false when the
// geometry carries none.
bool readParam(const CAcqChnlGeomqv* geom, OPENBCIPARAMV1& param);
// Microvolts per count of the first `count` EEG channels of `list` (may be null) at the gain of
// each one's settings record, gain 24 without one; with `electrodesOnly` only an electrode
// geometry's record counts.
void channelScales(ACQ_CHNL_GEOM_LIST* list, int count, bool electrodesOnly, double* scale);

}  // namespace openbci

class CMeBoard : public CHardWareInfoqv {
 public:
  CMeBoard();
  ~CMeBoard() override;
  CMeBoard(const CMeBoard&) = delete;
  CMeBoard& operator=(const CMeBoard&) = delete;

  // 4: the Cyton list ("WiFi 8 EEG System"), 5: the Daisy list ("WiFi 16 EEG System"), -1 the
  // board's own; the count of the linked list, 0 for other types.
  int selectChnGeom2Link(DEVICE_LINK_TYPE linkType) override;

  int resetChnGeomCyton8();
  int resetChnGeomDaisy16();
  // Deletes both lists' geometries and frees their storage; returns 1.
  int cleanOpenBciGeom();
  // The rate of the chosen entry of the five-entry rate list (index from the box when one is
  // remembered, clamped to 0..4); also stored as the hardware information's sample rate.
  double getSampleRate();
  // Posts message and text (each when not empty) to the shared error box, from any thread;
  // nothing without an owner. Returns 1.
  int logError(CString message, std::string text);

  CComboBox* m_pBoxSampleRate = nullptr;  // not owned
  int m_nSampleRateIndex = 0;
  int m_nChannelCount = 0;
  ACQ_CHNL_GEOM_LIST m_arrChnGeomCyton8;
  ACQ_CHNL_GEOM_LIST m_arrChnGeomDaisy16;
  CString m_sText0;
  CString m_sText1;
  CFaceBoardShim* m_pOwner = nullptr;  // not owned
};

class CMeBoardqv : public CMeBoard {
 public:
  // 1 when the application object exists, else "Get App error!?" and 0.
  int registDeviceBoardInfoInfo(int);
  // Examines one SSDP answer of a shield (a NUL-terminated text): recognised only when it names
  // the shield (its device UUID or "OpenBCI_WIFI"), so that other UPnP devices on the network
  // are not taken for it. Takes the LOCATION address and port 80 when present; address and port
  // keep their values when their part is absent. 1 when recognised.
  int checkWifiShieldInfo(const unsigned char* answer, std::string& address, int& port);
};
