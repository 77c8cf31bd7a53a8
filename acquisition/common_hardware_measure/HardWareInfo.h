// CHardWareInfo ... CHardWareInfoqv: the base of every device record of the acquisition
// drivers: link type, names and rate, the selected channel-geometry list, the six extra
// channels every layout ends with, and the "RECORD_PROTOCOL_HARDWARE" geometry-list archive.
#pragma once

#include "acquisition/channel_geometry/AcqChnlGeom.h"
#include "acquisition/channel_geometry/DadodavozArray.h"
#include "acquisition/common_hardware_measure/HdwrConfig.h"
#include "afx/String.h"
#include "outside/common_tool/DadodavozTime.h"

#include <cstdint>
#include <memory>

class CArchive;
class CMeAcqDataqv;
class CDialog;
class CWnd;
class CDlgHdwrChnlGeomManager;
class CMeAcqTrialqv;

typedef CDadodavozArray<CAcqChnlGeomqv*> ACQ_CHNL_GEOM_LIST;

// A run of channels within a geometry list.
struct ACQ_CHNL_RANGE {
  int32_t nFirst = 0;
  int32_t nLast = 0;
  int32_t nCount = 0;
  int32_t nFlag = 1;
  ACQ_CHNL_GEOM_LIST* pList = nullptr;
};

class CHardWareInfo {
 public:
  static constexpr int kExtraCount = 6;

  CHardWareInfo();
  virtual ~CHardWareInfo();
  // Copies every field; the extra list is copied as pointers (both objects then share the
  // extra geometries) and the selected-list pointer as it is.
  CHardWareInfo(const CHardWareInfo& other);
  CHardWareInfo& operator=(const CHardWareInfo& other);

  // Selects the geometry set of the link type (-1: the current one), sets names, ranges and
  // current index; returns the number of geometries of the selected set.
  virtual int selectChnGeom2Link(DEVICE_LINK_TYPE linkType) = 0;

  // The accelerometer channels of a trial (not the EEG ones) get the boards' range, -2000 to
  // 1996.1 mm/s^2; the trial initialisers of every driver with accelerometers use it. 0 without
  // a trial.
  static int initAccelRange4Trl(CMeAcqTrialqv* trial);

  // Sizes the data set for the device's sensors at the device's rate, trials and samples of 0
  // or less taking the record information's: for recording into the data set's folder,
  // otherwise one monitoring trial; `setup` prepares each trial. With `noteMode` the data set
  // keeps `record` as its record mode. 0 (after the message) without sensors, or without data.
  int initDataForSensors(CMeAcqDataqv* data, int trials, int64_t samples, int record, bool noteMode,
                         int (*setup)(CMeAcqTrialqv*));

  int removePointer2ChnlGeom();
  int checkDeviceType(DEVICE_LINK_TYPE t) const;
  int checkHardwareGeom() const;
  CAcqChnlGeomqv* getSelectChnlGeom(int id);
  CAcqChnlGeomqv* getChnlGeom(int index) const;
  int deleteChnlGeom(int index);
  // A new geometry of the kind with a new sensor object named `name` (kinds 1 to 6); other
  // kinds get no sensor object. The caller owns the result (CAcqChnlGeom::clean frees the
  // sensor). Null when an allocation fails.
  CAcqChnlGeomqv* makeChnGeom(CString name, int kind, int unused) const;
  int cleanTsrex();
  int resetChnGeomTsrex();

  ACQ_CHNL_GEOM_LIST m_arrTsrex;
  int32_t m_nCarried0 = 0;  // carried by copies; never read
  int32_t m_nCarried1 = 0;
  int32_t m_nLinkType = 0;
  int32_t m_nHardwareUid = -1;
  CString m_sHardwareName;
  CString m_sSystemName;
  double m_dSampleRate = 300.0;
  int32_t m_nCurGeom = -1;
  ACQ_CHNL_GEOM_LIST* m_pChnlGeom = nullptr;  // not owned: one of the device's sets
  ACQ_CHNL_RANGE m_rangeSns;
  ACQ_CHNL_RANGE m_rangeTsrex{0, 5, 6, 1, nullptr};
  // Words the device records give their roles; this class never reads them.
  int64_t m_nDeviceWord0 = 0;
  int32_t m_nHwFound = 0;
  int64_t m_nDeviceWord1 = 0;
  int32_t m_nDeviceWord2 = 0;
  CDadodavozTime m_tDevice{0.0};
  int32_t m_nDeviceWord3 = 2;
  double m_dDeviceValue0 = 0.0;
  int32_t m_nDeviceWord4 = 0;
  double m_dDeviceValue1 = 0.0;
  int32_t m_nDeviceWord5 = 0;
  int32_t m_nDeviceWord6 = 0;
  int32_t m_nDeviceWord7 = 1;
  int32_t m_nDeviceWord8 = -1;

 private:
  struct TsrexOwner;
  // The extra geometries are shared by copies (as their pointers are); the last holder frees
  // them.
  std::shared_ptr<TsrexOwner> m_pTsrexOwner;
};

class CHardWareInfo02Process : public CHardWareInfo {
 public:
  // Appends a deep copy of each extra geometry to `list`; the number appended, 0 when an
  // allocation fails (nothing appended then).
  int addTsrx2chnGem(ACQ_CHNL_GEOM_LIST& list);
};

class CHardWareInfo09File : public CHardWareInfo02Process {
 public:
  static constexpr const char* kArchiveTag = "RECORD_PROTOCOL_HARDWARE";
  static constexpr int32_t kArchiveVersion = 20200210;

  // Stores or loads `list` ("RECORD_PROTOCOL_HARDWARE", version 20200210). Loading empties
  // the list first (the geometries it held are not deleted) and appends what it reads; it
  // checks every count and block size against the bytes left in the archive. 1 on success.
  static int serializeChnlGeom(CArchive& ar, ACQ_CHNL_GEOM_LIST& list);
};

class CHardWareInfoqv : public CHardWareInfo09File {
 public:
  CHardWareInfoqv() = default;
  ~CHardWareInfoqv() override;
  // A copy starts without a manager dialog; an assigned object keeps its own.
  CHardWareInfoqv(const CHardWareInfoqv& other) : CHardWareInfo09File(other) {}
  CHardWareInfoqv& operator=(const CHardWareInfoqv& other) {
    CHardWareInfo09File::operator=(other);
    return *this;
  }

  // The channel-geometry manager, modal; 1 when closed with OK.
  int setup(CWnd* parent, CDialog* owner);
  // The modeless manager (created on first use, kept until this record goes); 0 when it cannot
  // be created.
  int showDlgSnsManager(CWnd* parent, CDialog* owner);
  // Keeps the process-wide digitiser facade (a CDigitTrackFaceqv*) for the manager; returns 1.
  static int setDigitizer(void* digitizer);
  static void* getDigitizer();

  static CString m_sPath2HardwareInf;
  CDlgHdwrChnlGeomManager* m_pDlgSnsManager = nullptr;  // owned
};
