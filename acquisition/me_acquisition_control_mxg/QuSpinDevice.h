// CQuSpinDevice ... CQuSpinDeviceqv: the device record of the QuSpin driver, one magnetic-sensor
// geometry per QZFM sensor found, in the order of the driver's sensor list.
//
// Provisional: the discovery layers need the record's construction, its sensor geometries and
// its selected list; the record's archive, the trial set-up and the settings files are added by
// the layers above.
#pragma once

#include "acquisition/channel_geometry/DadodavozArray.h"
#include "acquisition/common_hardware_measure/HardWareInfo.h"

#include <cstdint>

class CAcqChnlGeomqv;
class CArchive;
class CHdwrConfigqv;
class CMeAcqDataqv;
class CMeAcqTrialqv;
struct QZFM4DTParamV1;

// Sensor geometries of the built-in OPM table: entries 0 to 20.
inline constexpr int kQuspinGeomTableSize = 21;

class CQuSpinDevice : public CHardWareInfoqv {
 public:
  CQuSpinDevice();
  // Deletes the sensor geometries the record made.
  ~CQuSpinDevice() override;
  CQuSpinDevice(const CQuSpinDevice&) = delete;
  CQuSpinDevice& operator=(const CQuSpinDevice&) = delete;

  int configure(CHdwrConfigqv* config);
  // Links m_arrQuspinGeom as the selected list whatever the type; its size.
  int selectChnGeom2Link(DEVICE_LINK_TYPE linkType) override;
  // The geometry of table entry j (0 to 20) for the sensor, appended to m_arrQuspinGeom; 0 for a
  // null sensor, j above 20 or a failed allocation.
  int addAcgSns(int j, QZFM4DTParamV1* sns);
  // Empties m_arrQuspinGeom, deleting the geometries (their sensor records go with a new
  // discovery, so that no geometry is left pointing at a freed record).
  int cleanQuspinGeom();
  int acgSns2chnl(CMeAcqDataqv* data, int trials, int64_t samples, int record);
  static int initAccelChnl4Trl(CMeAcqTrialqv* trial);

  CDadodavozArray<CAcqChnlGeomqv*> m_arrQuspinGeom;
  double m_dOutScale = 2.696969697;
};

class CQuSpinDevice09File : public CQuSpinDevice {
 public:
  CQuSpinDevice09File() = default;
  ~CQuSpinDevice09File() override = default;
  int serializeQsDvc(CArchive& ar);
  int serializeQsDvc20220426(CArchive& ar);
};

class CQuSpinDeviceqv : public CQuSpinDevice09File {
 public:
  CQuSpinDeviceqv() = default;
  ~CQuSpinDeviceqv() override = default;
};
