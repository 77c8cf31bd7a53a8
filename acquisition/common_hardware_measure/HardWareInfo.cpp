// The device-record base: list operations on the selected geometry list and the six extra
// channels.
#include "acquisition/common_hardware_measure/HardWareInfo.h"

#include "acquisition/common_hardware_measure/DlgHdwrChnlGeomManager.h"
#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "acquisition/me_acquisition_data/MeAcqDataqv.h"
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"
#include "afx/MessageBox.h"

#include <new>

// Holds the extra geometries built by one resetChnGeomTsrex; copies of the record share it.
struct CHardWareInfo::TsrexOwner {
  ACQ_CHNL_GEOM_LIST geoms;
  // Runs when the last record sharing these extras lets go of them. clean() frees each sensor
  // before the geometry pointing to it is deleted.
  ~TsrexOwner() {
    for (uint32_t i = 0; i < geoms.Size(); ++i) {
      if (!geoms[i]) continue;
      geoms[i]->clean();
      delete geoms[i];
    }
  }
};

CHardWareInfo::CHardWareInfo() {
  // Set before the reset, which can return early when memory runs out; the range then still refers
  // to this object's list.
  m_rangeTsrex.pList = &m_arrTsrex;
  resetChnGeomTsrex();
}

// The selected list belongs to the device and is merely forgotten. Emptying m_arrTsrex drops
// pointers; the extra geometries go with m_pTsrexOwner if no copy of the record still holds it.
CHardWareInfo::~CHardWareInfo() {
  removePointer2ChnlGeom();
  m_arrTsrex.Free();
}

CHardWareInfo::CHardWareInfo(const CHardWareInfo& other) { *this = other; }

CHardWareInfo& CHardWareInfo::operator=(const CHardWareInfo& other) {
  if (this == &other) return *this;
  // The pointer list is replaced before the owner: the next assignment may free the old extras,
  // and no pointer to them must be left in the list by then.
  m_arrTsrex = other.m_arrTsrex;
  m_pTsrexOwner = other.m_pTsrexOwner;
  m_nCarried0 = other.m_nCarried0;
  m_nCarried1 = other.m_nCarried1;
  m_nLinkType = other.m_nLinkType;
  m_nHardwareUid = other.m_nHardwareUid;
  m_sHardwareName = other.m_sHardwareName;
  m_sSystemName = other.m_sSystemName;
  m_dSampleRate = other.m_dSampleRate;
  m_nCurGeom = other.m_nCurGeom;
  // The copy keeps looking at the list the source had selected, so that list must stay alive for
  // as long as the copy uses it.
  m_pChnlGeom = other.m_pChnlGeom;
  m_rangeSns = other.m_rangeSns;
  m_rangeTsrex = other.m_rangeTsrex;
  // The extra range of a copy refers to the copy's own extra list.
  if (other.m_rangeTsrex.pList == &other.m_arrTsrex) m_rangeTsrex.pList = &m_arrTsrex;
  m_nDeviceWord0 = other.m_nDeviceWord0;
  m_nHwFound = other.m_nHwFound;
  m_nDeviceWord1 = other.m_nDeviceWord1;
  m_nDeviceWord2 = other.m_nDeviceWord2;
  m_tDevice = other.m_tDevice;
  m_nDeviceWord3 = other.m_nDeviceWord3;
  m_dDeviceValue0 = other.m_dDeviceValue0;
  m_nDeviceWord4 = other.m_nDeviceWord4;
  m_dDeviceValue1 = other.m_dDeviceValue1;
  m_nDeviceWord5 = other.m_nDeviceWord5;
  m_nDeviceWord6 = other.m_nDeviceWord6;
  m_nDeviceWord7 = other.m_nDeviceWord7;
  m_nDeviceWord8 = other.m_nDeviceWord8;
  return *this;
}

int CHardWareInfo::removePointer2ChnlGeom() {
  m_pChnlGeom = nullptr;
  m_nCurGeom = -1;
  return 1;
}

int CHardWareInfo::checkDeviceType(DEVICE_LINK_TYPE t) const {
  const int32_t v = (t == -1) ? m_nLinkType : t;
  // The unsigned comparison covers both ends: 0 to 32 pass, 33 fails, and a negative value such as
  // -5 turns into a huge number and fails too.
  return static_cast<uint32_t>(v) < 33u ? 1 : 0;
}

// Counts the geometries that have a sensor object. -1 means no list is selected, which differs
// from 0, a list without sensors.
int CHardWareInfo::checkHardwareGeom() const {
  if (!m_pChnlGeom) return -1;
  int n = 0;
  for (uint32_t i = 0; i < m_pChnlGeom->Size(); ++i)
    if ((*m_pChnlGeom)[i] && (*m_pChnlGeom)[i]->m_pSensor) ++n;
  return n;
}

// More than a lookup: a hit also becomes the current geometry. The first of several equal ids
// wins, and a miss leaves the current index alone.
CAcqChnlGeomqv* CHardWareInfo::getSelectChnlGeom(int id) {
  if (!m_pChnlGeom) return nullptr;
  for (uint32_t i = 0; i < m_pChnlGeom->Size(); ++i) {
    CAcqChnlGeomqv* g = (*m_pChnlGeom)[i];
    if (g && g->m_nChnlId == id) {
      m_nCurGeom = static_cast<int32_t>(i);
      return g;
    }
  }
  return nullptr;
}

namespace {
// -1: the current index; below 0 reads as 0, at or past the end as the last index.
uint32_t clampGeomIndex(int index, int32_t current, uint32_t size) {
  // The caller must rule out size 0, for which the last index would be -1 and wrap around as
  // unsigned. With 5 geometries, index -1 and current 7 give 4; index -1 and current -1 give 0.
  int64_t i = (index == -1) ? current : index;
  if (i < 0) i = 0;
  if (i >= static_cast<int64_t>(size)) i = static_cast<int64_t>(size) - 1;
  return static_cast<uint32_t>(i);
}
}  // namespace

// The clamped index is used for this access alone; m_nCurGeom stays unchanged, unlike in the
// manager's selectedGeom().
CAcqChnlGeomqv* CHardWareInfo::getChnlGeom(int index) const {
  if (!m_pChnlGeom || m_pChnlGeom->Size() == 0) return nullptr;
  return (*m_pChnlGeom)[clampGeomIndex(index, m_nCurGeom, m_pChnlGeom->Size())];
}

// Returns how many geometries remain, so 0 means either that the last one was removed or that
// there was none. m_nCurGeom is not adjusted and may now lie past the end, which the clamping
// readers absorb.
int CHardWareInfo::deleteChnlGeom(int index) {
  if (!m_pChnlGeom || m_pChnlGeom->Size() == 0) return 0;
  m_pChnlGeom->Remove(clampGeomIndex(index, m_nCurGeom, m_pChnlGeom->Size()));
  return static_cast<int>(m_pChnlGeom->Size());
}

CAcqChnlGeomqv* CHardWareInfo::makeChnGeom(CString name, int kind, int) const {
  CAcqChnlGeomqv* g = new (std::nothrow) CAcqChnlGeomqv;
  if (!g) return nullptr;
  g->m_nGeomType = kind;
  CGeomqv* sensor = nullptr;
  switch (kind) {
    case CAcqChnlGeom::kindMagSensor:
      // The concrete type is needed for its name fields, which differ between the sensor classes;
      // the common pointer `sensor` stays null if the allocation fails and is checked once after
      // the switch.
      if (auto* s = new (std::nothrow) CMEGSensorqv) {
        s->rawName = name;
        s->showName = name;
        sensor = s;
      }
      break;
    case CAcqChnlGeom::kindElectrode:
      if (auto* s = new (std::nothrow) CEEGelectrodeqv) {
        s->electrodeName = name;
        s->givenName = name;
        sensor = s;
      }
      break;
    case CAcqChnlGeom::kindTrigger:
      if (auto* s = new (std::nothrow) CStimTrigqv) {
        s->trigName = name;
        s->acqTrigName = name;
        sensor = s;
      }
      break;
    case CAcqChnlGeom::kindMisc:
      if (auto* s = new (std::nothrow) CMisceSnsrqv) {
        s->sensorName = name;
        s->acqSensorName = name;
        sensor = s;
      }
      break;
    case CAcqChnlGeom::kindAccelerator:
      if (auto* s = new (std::nothrow) CSensorAcceleratorqv) {
        s->sensorName = name;
        s->acqSensorName = name;
        sensor = s;
      }
      break;
    case CAcqChnlGeom::kindAnalog:
      if (auto* s = new (std::nothrow) CSensorAnalogqv) {
        s->sensorName = name;
        s->acqSensorName = name;
        sensor = s;
      }
      break;
    // Returning here skips the null check below, which would take the absent sensor for a failed
    // allocation.
    default: return g;
  }
  if (!sensor) {
    delete g;
    return nullptr;
  }
  g->m_pSensor = sensor;
  return g;
}

// Empties this record's pointer list only; m_pTsrexOwner still holds the geometries, so copies of
// the record can go on using them.
int CHardWareInfo::cleanTsrex() {
  m_arrTsrex.Free();
  return 1;
}

int CHardWareInfo::resetChnGeomTsrex() {
  // The pointers go before the owner that may free their targets. Copies made earlier hold their
  // own share and keep the old extras.
  m_arrTsrex.Free();
  m_pTsrexOwner.reset();
  auto owner = std::shared_ptr<TsrexOwner>(new (std::nothrow) TsrexOwner);
  if (!owner) return 0;
  struct Extra {
    int kind;
    const char* name;
  };
  // The order fixes the place of each extra in the list, and the table must have kExtraCount
  // entries to match the range set at the end.
  static const Extra extras[kExtraCount] = {
      {CAcqChnlGeom::kindMisc, "Timer"},       {CAcqChnlGeom::kindTrigger, "StimTrig"},
      {CAcqChnlGeom::kindMisc, "Response"},    {CAcqChnlGeom::kindMisc, "Future Use1"},
      {CAcqChnlGeom::kindMisc, "Future Use2"}, {CAcqChnlGeom::kindMisc, "Future Use3"},
  };
  for (const Extra& e : extras) {
    CAcqChnlGeomqv* g = makeChnGeom(CString(e.name), e.kind, 0);
    if (!g) return 0;  // the owner frees what was made; the extra list stays empty
    owner->geoms.Add(g);
    // Add's success is read from the list itself: the last element must be the new pointer. If it
    // is not, the owner does not know the geometry, so it is freed here.
    if (owner->geoms.Size() == 0 || owner->geoms[owner->geoms.Size() - 1] != g) {
      g->clean();
      delete g;
      return 0;
    }
    g->m_nUsed = 0;
    if (auto* trig = g->sensorAs<CStimTrigqv>()) trig->channelType = 602;
  }
  m_arrTsrex = owner->geoms;
  if (m_arrTsrex.Size() != owner->geoms.Size()) {
    // The local owner frees the geometries on return, so a partly copied list must not keep
    // pointers to them.
    m_arrTsrex.Free();
    return 0;
  }
  // The member takes the owner only after the list is complete; each earlier return frees what was
  // made.
  m_pTsrexOwner = std::move(owner);
  m_rangeTsrex.nFirst = 0;
  // nLast is inclusive: six extras run from 0 to 5.
  m_rangeTsrex.nLast = kExtraCount - 1;
  m_rangeTsrex.nCount = kExtraCount;
  m_rangeTsrex.pList = &m_arrTsrex;
  return 1;
}

// Works in two stages so that `list` gains either every copy or none: the copies are first
// collected in a scratch list, then appended once room for them is certain.
int CHardWareInfo02Process::addTsrx2chnGem(ACQ_CHNL_GEOM_LIST& list) {
  const uint32_t n = m_arrTsrex.Size();
  ACQ_CHNL_GEOM_LIST copies;
  for (uint32_t i = 0; i < n; ++i) {
    CAcqChnlGeomqv* c = nullptr;
    if (m_arrTsrex[i]) {
      c = new (std::nothrow) CAcqChnlGeomqv;
      if (c) *c = *m_arrTsrex[i];
    }
    // A null extra counts as a failure like a failed allocation: the copies stay fewer than n, and
    // the clean-up at the end frees them.
    if (!c) break;
    copies.Add(c);
    if (copies.Size() != i + 1) {
      c->clean();
      delete c;
      break;
    }
  }
  const uint32_t before = list.Size();
  // Room is reserved for the full size before the first Add, for example 64 + 6 = 70, so that the
  // appending does not stop halfway. From then on the copies belong to `list`.
  if (copies.Size() == n && list.Realloc(before + n)) {
    for (uint32_t i = 0; i < n; ++i) list.Add(copies[i]);
    return static_cast<int>(n);
  }
  for (uint32_t i = 0; i < copies.Size(); ++i) {
    copies[i]->clean();
    delete copies[i];
  }
  return 0;
}

CString CHardWareInfoqv::m_sPath2HardwareInf;

namespace {
// One pointer for the whole process, shared by all device records. It is not owned, so whoever set
// it must keep the digitiser alive or set null.
void* g_pDigitizer = nullptr;
}

CHardWareInfoqv::~CHardWareInfoqv() {
  if (m_pDlgSnsManager) {
    // The window has to go before the object behind it, and both before the record that the
    // dialog's list points to.
    m_pDlgSnsManager->DestroyWindow();
    delete m_pDlgSnsManager;
    m_pDlgSnsManager = nullptr;
  }
}

int CHardWareInfoqv::setup(CWnd* parent, CDialog* owner) {
  (void)owner;
  CDlgHdwrChnlGeomManager dlg(parent);
  dlg.m_pParent = parent;
  // Must precede DoModal, whose OnInitDialog already fills the controls from the record. Applied
  // edits go straight into the geometries, so they remain even when the result is 0.
  dlg.setHardware(this);
  return dlg.DoModal() == IDOK ? 1 : 0;
}

int CHardWareInfoqv::showDlgSnsManager(CWnd* parent, CDialog* owner) {
  (void)owner;
  if (!m_pDlgSnsManager) {
    auto* dlg = new (std::nothrow) CDlgHdwrChnlGeomManager(parent);
    if (!dlg) return 0;
    // Create runs OnInitDialog, which reads the record, so the record is set first.
    dlg->setHardware(this);
    if (!dlg->Create(CDlgHdwrChnlGeomManager::IDD, parent)) {
      delete dlg;
      return 0;
    }
    // The member is set only once the window exists; after a failed Create the next call simply
    // tries again.
    m_pDlgSnsManager = dlg;
  }
  m_pDlgSnsManager->setHardware(this);
  if (parent) m_pDlgSnsManager->m_pParent = parent;
  m_pDlgSnsManager->ShowWindow(SW_SHOW);
  // A dialog that was hidden may show old values, since the geometries can have changed meanwhile.
  m_pDlgSnsManager->refresh();
  return 1;
}

int CHardWareInfoqv::setDigitizer(void* digitizer) {
  g_pDigitizer = digitizer;
  return 1;
}

void* CHardWareInfoqv::getDigitizer() { return g_pDigitizer; }

int CHardWareInfo::initDataForSensors(CMeAcqDataqv* data, int trials, int64_t samples, int record, bool noteMode,
                                      int (*setup)(CMeAcqTrialqv*)) {
  if (!m_pChnlGeom || m_pChnlGeom->Size() == 0) {
    AfxMessageBox(CString("Initialize hardware sensors first!?"));
    return 0;
  }
  if (!data) return 0;
  data->getTotalMEGChannel(false, false);
  CMEGRecordInfoqv* info = data->getMEGRecordInfoqv();
  info->sampleRate = m_dSampleRate;
  info->orgSampleRate = m_dSampleRate;
  // Zero or negative counts fall back to the record information. The trial count matters for
  // recording only, as monitoring below passes 1.
  if (trials <= 0) trials = info->getTrials();
  if (samples <= 0) samples = info->samplesPerTrial;
  if (noteMode) data->recordMode = record;
  const int ok = record ? data->acqInitDataTrlChnlGeom4Record(data->recordFolder, data->dataSetName, trials, samples,
                                                               m_pChnlGeom, setup)
                        : data->acqInitDataTrlChnlGeom4Monit(1, samples, m_pChnlGeom, setup);
  return ok ? 1 : 0;
}

int CHardWareInfo::initAccelRange4Trl(CMeAcqTrialqv* trial) {
  if (!trial) return 0;
  for (int c = 0; c < trial->getTotalChannel(); ++c) {
    CMeAcgChannelqv* channel = trial->getChannel(c);
    // The EEG test comes first, so a channel that reports itself as EEG keeps its range even if it
    // also counts as an accelerometer.
    if (!channel || channel->isEEGChannel() || !channel->isAcceleratChnl()) continue;
    channel->digitalMin = -2000.0;
    channel->digitalMax = 1996.1;
    channel->rangeText1 = CString("mm/s^2");
  }
  return 1;
}
