// CDeviceVirtual ... CDeviceVirtualqv: the simulated device record with its two fixed 31-channel
// layouts, the "Virtual 21 MEG System" (link type 0) and the "Virtual 21 EEG System" (link type 1).
#pragma once

#include "acquisition/channel_geometry/AcqChnlGeom.h"
#include "acquisition/channel_geometry/DadodavozArray.h"
#include "acquisition/common_hardware_measure/HardWareInfo.h"

#include <memory>

class CDeviceVirtual : public CHardWareInfoqv {
 public:
  // Places 1-21 sensors, 22-23 "EKG", 24-25 "EOG", 26-31 the six extra channels.
  static constexpr int kSignalChannels = 25;
  static constexpr int kLayoutChannels = 31;

  CDeviceVirtual();
  // Empties both sets (storage only): the geometries belong to whoever built them.
  ~CDeviceVirtual() override;
  // The base and both sets by array assignment: the copies share their geometries.
  CDeviceVirtual(const CDeviceVirtual& other);
  CDeviceVirtual& operator=(const CDeviceVirtual& other);

  // Empties both sets (storage only); returns 1.
  int cleanVirtGeom();
  // Rebuilds both layouts and selects the current link type's set; 0 when a geometry or sensor
  // cannot be made.
  int resetChnGeom2Link();
  // -1 means the current link type. 0 selects the MEG set, 1 the EEG set (names, ranges and
  // current index follow); any other type is stored and changes nothing else. Returns the size
  // of the selected set.
  int selectChnGeom2Link(DEVICE_LINK_TYPE t) override;

  CDadodavozArray<CAcqChnlGeomqv*> m_arrGeomMeg;
  CDadodavozArray<CAcqChnlGeomqv*> m_arrGeomEeg;

 protected:
  struct GeomStore;
  // Builds one layout into set, the geometries kept in store; false when one cannot be made.
  bool buildLayout(bool meg, CDadodavozArray<CAcqChnlGeomqv*>& set, GeomStore& store);
  // The geometries of both sets, shared by the copies that share the sets and deleted with the
  // last of them (the sets themselves only hold pointers).
  std::shared_ptr<GeomStore> m_pGeomStore;
};

class CDeviceVirtualqv : public CDeviceVirtual {
 public:
  CDeviceVirtualqv() = default;
  ~CDeviceVirtualqv() override = default;
  CDeviceVirtualqv(const CDeviceVirtualqv&) = default;
  CDeviceVirtualqv& operator=(const CDeviceVirtualqv&) = default;
};
