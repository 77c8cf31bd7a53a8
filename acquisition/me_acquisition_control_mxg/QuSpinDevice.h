// CQuSpinDevice ... CQuSpinDeviceqv: the device record of the QuSpin driver, one magnetic-sensor
// geometry per QZFM sensor found, in the order of the driver's sensor list; it builds the
// acquired dataset's trials and channels and reads and writes its settings archive.
//
// A sensor geometry carries no byte block: the sensor record holds ports, strings and
// histories, so no byte image of it is ever written; the record points at its geometry
// (m_pSnsGeom), not the other way round.
#pragma once

#include "acquisition/channel_geometry/DadodavozArray.h"
#include "acquisition/common_hardware_measure/HardWareInfo.h"

#include <cstddef>
#include <cstdint>
#include <memory>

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
  // The geometries go with the last record that shares them.
  ~CQuSpinDevice() override;
  // Copies the hardware information, the list (the copy shares its geometries) and the output
  // scale; a selected list that was the other's list becomes this record's own.
  CQuSpinDevice(const CQuSpinDevice& other);
  CQuSpinDevice& operator=(const CQuSpinDevice& other);

  int configure(CHdwrConfigqv* config);
  // Links m_arrQuspinGeom as the selected list whatever the type; its size.
  int selectChnGeom2Link(DEVICE_LINK_TYPE linkType) override;
  // The geometry of table entry j (0 to 20) for the sensor, appended to m_arrQuspinGeom; 0 for a
  // null sensor, j above 20 or a failed allocation.
  int addAcgSns(int j, QZFM4DTParamV1* sns);
  // Appends a geometry that the record then keeps with the others (it goes with the last record
  // that shares it); 1, or 0 with the geometry deleted.
  int addQuspinGeom(CAcqChnlGeomqv* geom);
  // Empties m_arrQuspinGeom; the geometries are not deleted here (copies and sensor records may
  // still point at them): they go with the last record that shares them. Returns 1.
  int cleanQuspinGeom();
  // Builds the dataset's trials and channels from the linked list: one monitoring trial, or the
  // recording's trials (`trials`, `samples` of 0 or less: the record information's). 1 or 0.
  int acgSns2chnl(CMeAcqDataqv* data, int trials, int64_t samples, int record);
  // Acceleration channels of a new trial get the range -2000 to 1996.1 and the unit "mm/s^2".
  static int initAccelChnl4Trl(CMeAcqTrialqv* trial);

  CDadodavozArray<CAcqChnlGeomqv*> m_arrQuspinGeom;
  double m_dOutScale = 2.696969697;

 protected:
  // Room in the pool for `more` geometries, so that keeping them cannot fail; false without it.
  bool keepRoom(size_t more);
  // Keeps a geometry in the pool; room for it was reserved with keepRoom.
  void keepReserved(CAcqChnlGeomqv* geom);

 private:
  struct GeomPool;
  void takeList(const CQuSpinDevice& other);
  // The geometries this record and its copies built or loaded; deleted with the last of them.
  std::shared_ptr<GeomPool> m_pGeomPool;
};

inline constexpr const char* kQuSpinDeviceTag = "HARDWARE_SETTING_QUSPINDEVICE";
inline constexpr int32_t kQuSpinDeviceVersion = 20220426;

// The tag and version that open the QuSpin archives. Storing writes them; loading checks them
// ("The opened file is not EEG electrodes file or corrupted!" for another tag or a short file,
// "Wrong ACQ Protocol file format!!?" for another version) and returns 1 only when both match.
int serializeQsTagVersion(CArchive& ar, const char* tag, int32_t version);

class CQuSpinDevice09File : public CQuSpinDevice {
 public:
  CQuSpinDevice09File() = default;
  ~CQuSpinDevice09File() override = default;
  // Stores or loads the device record archive; 1 on success. A load that fails leaves the
  // geometry list as it was.
  int serializeQsDvc(CArchive& ar);
  int serializeQsDvc20220426(CArchive& ar);
};

class CQuSpinDeviceqv : public CQuSpinDevice09File {
 public:
  CQuSpinDeviceqv() = default;
  ~CQuSpinDeviceqv() override = default;
};
