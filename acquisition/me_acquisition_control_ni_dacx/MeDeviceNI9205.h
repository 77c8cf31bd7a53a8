// CMeDeviceNI9205 ... CMeDeviceNI9205qv: the device record of the NI 9205 / cDAQ-9171 drivers:
// the twelve channel layouts, the volts-to-unit factor, the dataset set-up and the device
// archive "HARDWARE_SETTING_NIDEVICE".
#pragma once

#include "acquisition/common_hardware_measure/HardWareInfo.h"

#include <cstdint>
#include <memory>

class CArchive;
class CMeAcqDataqv;
class CMeAcqTrialqv;
class CMeDeviceNI9205qv;

class CMeDeviceNI9205 : public CHardWareInfoqv {
 public:
  static constexpr int kLayoutCount = 12;
  static constexpr DEVICE_LINK_TYPE kFirstLink = LINK_NI_EEG32_UNIPOLAR;  // 9
  static constexpr DEVICE_LINK_TYPE kLastLink = LINK_NI_MEG32_SC27_ANIMAL;  // 20
  // Volts to microvolts (EEG) and volts to the magnetic channel unit.
  static constexpr double kScaleEeg = 1000000.0;
  static constexpr double kScaleMag = 2696969697.0;

  CMeDeviceNI9205();
  // Copies the base part, the sets (their pointers), the EEG flag and the scale factor. The
  // geometries stay owned by the record that built them.
  CMeDeviceNI9205(const CMeDeviceNI9205& other);
  CMeDeviceNI9205& operator=(const CMeDeviceNI9205& other);
  ~CMeDeviceNI9205() override;

  // Hardware type, identifier and name of the configuration; 0 for null, else 1.
  int configure(CHdwrConfigqv* config);
  // Rebuilds the twelve sets, then selects the set of the current link type; that result, or
  // 0 when a geometry or sensor cannot be made.
  int resetChnGeom2Link();
  // Selects the layout of the link type (-1: the current one): system name, set, ranges, EEG
  // flag and scale factor. The geometries of the set; 0 (nothing changed) outside 9..20.
  int selectChnGeom2Link(DEVICE_LINK_TYPE linkType) override;
  // Builds the dataset's trials and channels from the selected set: recording with `trials`
  // trials, or one monitoring trial. 1 or 0.
  int acgSns2chnl(CMeAcqDataqv* data, int trials, int64_t samples, int record);
  // Scale factor by mode (-1: from the EEG flag; 0 magnetic; 1 EEG; else 1.0); returns it.
  double setLinkSns(int mode);
  // Empties all sets, deleting the geometries this record made; returns 1.
  int cleanNiGeom();

  // The set of a link type in 9..20, else null.
  ACQ_CHNL_GEOM_LIST* getLinkSet(DEVICE_LINK_TYPE linkType);
  // The layout's system name ("" outside 9..20) and shown count of an animal layout (the
  // set's sensor count for the others).
  static CString layoutSystemName(DEVICE_LINK_TYPE linkType);
  static int layoutShownCount(DEVICE_LINK_TYPE linkType);
  // The per-trial channel callback: acceleration channels (not EEG) get -2000.0 .. 1996.1 and
  // "mm/s^2". 1; 0 for a null trial.
  static int initAccelChnl4Trl(CMeAcqTrialqv* trial);

  // One set per link type, in the order 11, 12, 9, 10, 13 .. 20.
  ACQ_CHNL_GEOM_LIST m_arrGeomMeg32;      // 11
  ACQ_CHNL_GEOM_LIST m_arrGeomMeg16;      // 12
  ACQ_CHNL_GEOM_LIST m_arrGeomEeg32;      // 9
  ACQ_CHNL_GEOM_LIST m_arrGeomEeg16;      // 10
  ACQ_CHNL_GEOM_LIST m_arrGeomAnimal[8];  // 13 .. 20
  int32_t m_nEEG = 0;
  double m_dScale = kScaleMag;

 protected:
  // Deletes the geometries this record made (geometries loaded from a file included) when it
  // is the last holder of them.
  void releaseOwnGeoms();
  // Makes this record the owner of every geometry of the n lists; false (nothing taken)
  // when that cannot be recorded.
  bool adoptGeoms(ACQ_CHNL_GEOM_LIST* lists, int n);
  // The set's slot in file order (11, 12, 9, 10, 13 .. 20); -1 outside 9..20.
  static int slotOfLink(DEVICE_LINK_TYPE linkType);
  ACQ_CHNL_GEOM_LIST* slot(int index);

 private:
  struct GeomOwner;
  // The geometries of the sets, shared by copies (which copy the sets' pointers); the last
  // holder deletes them.
  std::shared_ptr<GeomOwner> m_pGeomOwner;
};

class CMeDeviceNI9205File : public CMeDeviceNI9205 {
 public:
  static constexpr const char* kArchiveTag = "HARDWARE_SETTING_NIDEVICE";
  static constexpr int32_t kArchiveVersion = 20220426;

  CMeDeviceNI9205File() = default;
  CMeDeviceNI9205File(const CMeDeviceNI9205File&) = default;
  CMeDeviceNI9205File& operator=(const CMeDeviceNI9205File&) = default;
  ~CMeDeviceNI9205File() override = default;

  // The device archive: link type, system name, current geometry, EEG flag, scale factor and
  // the sets of link types 11, 12, 9 and 10. 1 when all four lists were read or written.
  int serializeNiDvc(CArchive& ar);

  // The NI settings file ("HARDWARE_SETTING4ACQ_NI", version 20220426, a presence flag, then
  // the device archive): the body of the NI drivers' serializeNi. Loading creates the record
  // when `device` is null and a device archive follows; 1 once tag and version are right.
  static constexpr const char* kSettingTag = "HARDWARE_SETTING4ACQ_NI";
  static constexpr int32_t kSettingVersion = 20220426;
  static int serializeNiSetting(CArchive& ar, CMeDeviceNI9205qv*& device);
  // File steps of the drivers' openChnlDataStd and saveChnlDataStd once a path is chosen:
  // 1 when the file could be opened or created (whatever the archive's result), else 0. The
  // save writes beside the target and renames it over only after a complete write.
  static int loadNiSettingFile(const CString& path, CMeDeviceNI9205qv*& device);
  static int saveNiSettingFile(const CString& path, CMeDeviceNI9205qv* device);
  // The save name: ".rcdNi" appended unless the path already contains it.
  static CString niSettingSaveName(const CString& path);
  static constexpr const char* kSettingFilter = "NI Acq Setting(*.rcdNi)|*.rcdNi|All Files(*.*)|*.*||";
  static constexpr const char* kSettingDefaultName = "AcqSetNI.rcdNi";
};

class CMeDeviceNI9205qv : public CMeDeviceNI9205File {
 public:
  CMeDeviceNI9205qv() = default;
  CMeDeviceNI9205qv(const CMeDeviceNI9205qv&) = default;
  CMeDeviceNI9205qv& operator=(const CMeDeviceNI9205qv&) = default;
  ~CMeDeviceNI9205qv() override = default;
};
