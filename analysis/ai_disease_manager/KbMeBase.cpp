// The shared part of the knowledge items and the "KBMEBASE" archive.
#include "KbMeBase.h"

#include "KbMeArchiveTag.h"

#include <memory>

#include "afx/MessageBox.h"
#include "core/settings/FilterDcLtSetting.h"

namespace {
// Written after the tag on store and the only number accepted on load, so a changed field layout
// needs a new number and its own reading branch.
constexpr int kBaseVersion = 20170714;
}

// Settings that were only pointed at stay with their owner.
CKbMeBase::~CKbMeBase() {
  if (ownsFilter) delete filterSetting;
}

int CKbMeBase02Prcs::setFilterParam(CFilterDcLtSettingqv* filter, int copy) {
  if (!copy) {
    // Without the comparison, cleanFiltdcx could delete the very settings about to be pointed at.
    if (filterSetting != filter) cleanFiltdcx();
    filterSetting = filter;
    ownsFilter = false;
    return 1;
  }
  if (!filter) return 0;
  if (filterSetting == filter) return 1;
  // Borrowed settings are never written through: the item first gets its own object, and the copy
  // goes there.
  if (!filterSetting || !ownsFilter) {
    filterSetting = new CFilterDcLtSettingqv;
    ownsFilter = true;
  }
  *filterSetting = *filter;
  return 1;
}

int CKbMeBase02Prcs::cleanFiltdcx() {
  if (ownsFilter) delete filterSetting;
  filterSetting = nullptr;
  // With a null pointer the owning state is harmless, since deleting null does nothing.
  ownsFilter = true;
  return 1;
}

int CKbMeBase02Prcs::initFilterHpLp(bool highPassOn, bool lowPassOn, double highPassHz, double lowPassHz) {
  // Existing settings win over the arguments, and the result is 0 either way, so it doesn't tell
  // whether settings were created.
  if (filterSetting) return 0;
  filterSetting = new CFilterDcLtSettingqv;
  ownsFilter = true;
  filterSetting->highPassOn = highPassOn ? 1 : 0;
  filterSetting->highPassHz = highPassHz;
  filterSetting->lowPassOn = lowPassOn ? 1 : 0;
  filterSetting->lowPassHz = lowPassHz;
  return 0;
}

CString CKbMeBase02Prcs::getDiseaseChnlTypeName() const {
  switch (kbType) {
    case 0: return CString("Waveform");
    case 1: return CString("Statistic");
    case 2: return CString("Criteria");
    default: return CString("Unknown");
  }
}

// Only the channel fields go back to their defaults; kbType, the rate and the filter settings
// stay.
int CKbMeBase02Prcs::reset() {
  chnlType = 0;
  chnlIndex = -1;
  chnlTypeName = CString("Channel Type Name?");
  chnlName = CString("Channel Name?");
  return 1;
}

// The sample rate is not in this record; the statistic item, for one, writes it right after.
int CKbMeBase09File::serializeBase(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString("KBMEBASE") << INT32(kBaseVersion);
    return serialize_20170714(ar);
  }
  INT32 version = 0;
  if (!readKbMeItemHead(ar, "KBMEBASE", {INT32(kBaseVersion)}, version, "Wrong KbMeChnl file format!!?")) return 0;
  return serialize_20170714(ar);
}

int CKbMeBase09File::serialize_20170714(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << chnlTypeName << chnlName << chnlType << chnlIndex << reserved1 << reserved2 << reserved3;
    ar << INT32(filterSetting ? 1 : 0);
    if (filterSetting) return filterSetting->serializeqv(ar) ? 1 : 0;
    return 1;
  }
  ar >> chnlTypeName >> chnlName >> chnlType >> chnlIndex >> reserved1 >> reserved2 >> reserved3;
  INT32 hasFilter = 0;
  ar >> hasFilter;
  if (hasFilter == 0) return 1;
  // The flag is stored as 0 or 1 only, so another value means the stream is out of step. The
  // channel fields have already been replaced by then.
  if (hasFilter != 1) {
    AfxMessageBox("The opened file is not channel file or corrupted!", MB_OK);
    return 0;
  }
  // Read into fresh settings so that a damaged record leaves the old ones intact.
  auto read = std::make_unique<CFilterDcLtSettingqv>();
  if (!read->serializeqv(ar)) return 0;
  cleanFiltdcx();
  filterSetting = read.release();
  ownsFilter = true;
  return 1;
}

int CKbMeBaseqv::showDlgSetup1WD(CWnd*, CString, CListCtrl*, void*) {
  AfxMessageBox("Virtual function called!?", MB_OK);
  return 0;
}
