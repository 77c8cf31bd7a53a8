// CKbMeBase to CKbMeBaseqv: what every knowledge item shares (kind, source channel, rate and the
// filter settings it was taken under) with the "KBMEBASE" archive.
#pragma once

#include "afx/Archive.h"
#include "afx/String.h"
#include "afx/Types.h"

class CFilterDcLtSettingqv;
class CListCtrl;
class CWnd;

class CKbMeBase {
 public:
  CKbMeBase() = default;
  CKbMeBase(const CKbMeBase&) = delete;
  CKbMeBase& operator=(const CKbMeBase&) = delete;
  // Items are deleted through the base by their owner, so the destructor is virtual.
  virtual ~CKbMeBase();

  INT32 kbType = -1;  // 0 wave sample, 1 statistic, 2 criteria
  CString chnlTypeName = CString("Channel Type Name?");
  CString chnlName = CString("Channel Name?");
  INT32 chnlType = 0;  // 0 none, 1 MEG, 2 EEG, 3 ECoG, 4 SEEG
  INT32 chnlIndex = -1;
  INT32 reserved0 = 0;  // not stored
  INT32 reserved1 = 0;
  INT32 reserved2 = 0;
  INT32 reserved3 = 0;
  double sampleRate = 0.0;
  CFilterDcLtSettingqv* filterSetting = nullptr;  // owned when ownsFilter

 protected:
  bool ownsFilter = true;  // false after setFilterParam(filter, 0)
};

class CKbMeBase02Prcs : public CKbMeBase {
 public:
  // copy != 0: copies filter into the own settings (0 for a null filter); copy 0: points at filter
  // without owning it.
  int setFilterParam(CFilterDcLtSettingqv* filter, int copy);
  int cleanFiltdcx();
  // Creates default settings with these pass switches and edges when there are none; returns 0.
  int initFilterHpLp(bool highPassOn, bool lowPassOn, double highPassHz, double lowPassHz);
  // "Waveform", "Statistic", "Criteria" or "Unknown" by kbType.
  CString getDiseaseChnlTypeName() const;
  int reset();
};

class CKbMeBase09File : public CKbMeBase02Prcs {
 public:
  // The "KBMEBASE" archive; 1 on success, 0 on a wrong tag or version.
  int serializeBase(CArchive& ar);

 protected:
  int serialize_20170714(CArchive& ar);
};

class CKbMeBaseqv : public CKbMeBase09File {
 public:
  // Opens the item's setup dialog; this base version says "Virtual function called!?" and returns 0.
  virtual int showDlgSetup1WD(CWnd* parent, CString title, CListCtrl* list, void* oneWaveDisease);
};
