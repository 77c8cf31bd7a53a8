/*
 * Keeps the device records of the Cyton board, with and without Daisy, and copies decoded
 * amplifier packets. Construction fills both geometry sets through rebuildSet; selectChnGeom2Link
 * later links one of them and sets the system name and sample rate that go with it. The sensor
 * queries read the linked list, so their answers follow the last link. Copies share the geometries
 * through a counted pool but hold their own lists, and takeOwnSets repoints the link to those.
 */
#include "acquisition/me_acquisition_control_exg/ExgDevice.h"

#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "acquisition/me_acquisition_data/MeAcqDataqv.h"
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"
#include "acquisition/openbci_board_core/MeBoard.h"
#include "acquisition/openbci_board_core/OpenBciParamV1.h"
#include "afx/MessageBox.h"

#include <cstring>
#include <vector>

// The pool owns the geometries, and the lists merely point at them. Its destructor runs when the
// last record sharing it lets go, so a copy may outlive the record that built them.
struct CExgDevice::GeomPool {
  std::vector<CAcqChnlGeomqv*> geoms;
  ~GeomPool() {
    ACQ_CHNL_GEOM_LIST all;
    for (CAcqChnlGeomqv* g : geoms) all.Add(g);
    openbci::freeBoardGeoms(all);
  }
};

namespace {

constexpr int kTypeCyton = 2;
constexpr int kTypeDaisy = 3;

}  // namespace

// The pool has to exist before the two resets, because rebuildSet pushes the geometries it adds
// into it.
CExgDevice::CExgDevice() : m_pGeomPool(std::make_shared<GeomPool>()) {
  m_sHardwareName = CString("OpenBci");
  m_nHardwareUid = -1;
  resetChnGeomCyton8();
  resetChnGeomDaisy16();
}

// The link goes first: the two lists are members and die before the base part, which must not keep
// a pointer into them.
CExgDevice::~CExgDevice() {
  removePointer2ChnlGeom();
  cleanExgGeom();
}

CExgDevice::CExgDevice(const CExgDevice& other) : CHardWareInfoqv(other) {
  m_pGeomPool = other.m_pGeomPool;
  takeOwnSets(other);
}

CExgDevice& CExgDevice::operator=(const CExgDevice& other) {
  if (this == &other) return *this;
  CHardWareInfoqv::operator=(other);
  m_pGeomPool = other.m_pGeomPool;
  takeOwnSets(other);
  return *this;
}

// Copies the device words and the sets; a selected list or range that pointed into the other
// record's sets points into this record's own copies, so that it never outlives its owner.
void CExgDevice::takeOwnSets(const CExgDevice& other) {
  m_pLockOwner = other.m_pLockOwner;
  m_bEnabled = other.m_bEnabled;
  m_pDeviceDriver = other.m_pDeviceDriver;
  m_eState = other.m_eState;
  m_timeLastAlive = other.m_timeLastAlive;
  m_ePowerSupplyType = other.m_ePowerSupplyType;
  m_dBatteryChargeLevel = other.m_dBatteryChargeLevel;
  m_bHasBatteryIndicator = other.m_bHasBatteryIndicator;
  m_dWirelessSignalQuality = other.m_dWirelessSignalQuality;
  m_bHasWirelessIndicator = other.m_bHasWirelessIndicator;
  m_nBoardWord = other.m_nBoardWord;
  m_sDevicePath = other.m_sDevicePath;
  m_pConfig = other.m_pConfig;
  m_arrChnGeomCyton8 = other.m_arrChnGeomCyton8;
  m_arrChnGeomDaisy16 = other.m_arrChnGeomDaisy16;
  // Runs after the base part was copied. A link to the other record's Daisy list becomes a link to
  // this record's Daisy list; null or a list from elsewhere stays unchanged.
  auto remap = [&](ACQ_CHNL_GEOM_LIST* list) -> ACQ_CHNL_GEOM_LIST* {
    if (list == &other.m_arrChnGeomCyton8) return &m_arrChnGeomCyton8;
    if (list == &other.m_arrChnGeomDaisy16) return &m_arrChnGeomDaisy16;
    return list;
  };
  m_pChnlGeom = remap(m_pChnlGeom);
  m_rangeSns.pList = remap(m_rangeSns.pList);
  m_rangeTsrex.pList = remap(m_rangeTsrex.pList);
}

// Appends, then pools just the entries from the old size on. Pooling the whole list after an
// append to a filled set would enter older geometries twice and free them twice.
int CExgDevice::rebuildSet(ACQ_CHNL_GEOM_LIST& set, bool daisy) {
  const uint32_t before = set.Size();
  const int ok = openbci::appendBoardGeoms(*this, set, daisy, 1);
  for (uint32_t i = before; i < set.Size(); ++i) m_pGeomPool->geoms.push_back(set[i]);
  return ok;
}

int CExgDevice::resetChnGeomCyton8() { return rebuildSet(m_arrChnGeomCyton8, false); }

int CExgDevice::resetChnGeomDaisy16() { return rebuildSet(m_arrChnGeomDaisy16, true); }

int CExgDevice::cleanExgGeom() {
  if (m_pChnlGeom == &m_arrChnGeomCyton8 || m_pChnlGeom == &m_arrChnGeomDaisy16) removePointer2ChnlGeom();
  m_arrChnGeomCyton8.Clear(true);
  m_arrChnGeomDaisy16.Clear(true);
  return 1;
}

// With -1 on a record whose own type is also -1, nothing is linked. The result is 1 even then, so
// it does not tell whether a set was linked.
int CExgDevice::selectChnGeom2Link(DEVICE_LINK_TYPE linkType) {
  const int t = linkType == -1 ? m_nLinkType : linkType;
  const bool daisy = t == kTypeDaisy;
  if (t != kTypeCyton && !daisy) return 1;
  ACQ_CHNL_GEOM_LIST& set = daisy ? m_arrChnGeomDaisy16 : m_arrChnGeomCyton8;
  const uint32_t expected = daisy ? openbci::kDaisyGeomCount : openbci::kCytonGeomCount;
  if (set.Size() != expected) {
    // A set that lost or gained entries is built anew, not appended to.
    set.Clear(true);
    rebuildSet(set, daisy);
  }
  openbci::linkBoardList(*this, &set);
  m_sSystemName = CString(daisy ? "Ble 16 EEG System" : "Ble 8 EEG System");
  m_dSampleRate = daisy ? 125.0 : 250.0;
  return 1;
}

// The name and id are taken over when both flags are non-zero. The pointer is kept in either case,
// so the config must outlive its use here.
void CExgDevice::Configure(CHdwrConfigqv* config) {
  m_pConfig = config;
  if (config && config->m_nReserved2 != 0 && config->m_nReserved3 != 0) {
    m_sHardwareName = config->m_sSection;
    m_nHardwareUid = config->m_nHardwareUid;
  }
}

unsigned int CExgDevice::GetBaseType() const { return static_cast<unsigned int>(m_nLinkType); }

void CExgDevice::Reset() {
  m_bHasBatteryIndicator = 0;
  m_bHasWirelessIndicator = 0;
  m_dBatteryChargeLevel = 0.0;
  m_dWirelessSignalQuality = 0.0;
}

// m_timeLastAlive holds the seconds gathered since KeepAlive zeroed it, not a clock time. With the
// limit at 5.0, steps of 2 s give 2, 4 and 6, and the third sets the time-out state, which
// KeepAlive does not undo.
void CExgDevice::Update(const CDadodavozTime&, const CDadodavozTime& elapsed) {
  m_timeLastAlive = CDadodavozTime(m_timeLastAlive.getSeconds() + elapsed.getSeconds());
  if (m_timeLastAlive > GetTimeoutLimit()) m_eState = stateTimeout;
}

// The two board constructors start in the connected state, so a new board record returns false
// here until Disconnect has run; the same holds after a time-out.
bool CExgDevice::Connect() {
  if (m_eState != stateNotConnected) return false;
  m_eState = stateConnected;
  return true;
}

bool CExgDevice::Disconnect() {
  m_eState = stateNotConnected;
  return true;
}

bool CExgDevice::IsConfigured() const { return m_pConfig && m_pConfig->m_nReserved3 == 1; }

unsigned int CExgDevice::GetNumSensors() const { return m_pChnlGeom ? m_pChnlGeom->Size() : 0; }

bool CExgDevice::AcquireLock(void* owner) {
  if (m_pLockOwner && m_pLockOwner != owner) return false;
  m_pLockOwner = owner;
  return true;
}

bool CExgDevice::ReleaseLock(void* owner) {
  if (!m_pLockOwner || m_pLockOwner != owner) return false;
  m_pLockOwner = nullptr;
  return true;
}

void CExgDevice::SetDeviceId(unsigned int id) {
  m_nHardwareUid = static_cast<int32_t>(id);
  m_sDevicePath.Format(CString("/%s/%i/*"), CString(GetTypeName()), static_cast<int>(id));
}

// Changes within 0.011 of the stored level are ignored: from 0.50, a reading of 0.505 is dropped
// and 0.52 is taken. Slow drift still gets through once it adds up, as the stored value stays put
// meanwhile.
void CExgDevice::SetBatteryChargeLevel(double level) {
  if (level > 0) m_bHasBatteryIndicator = 1;
  const double d = level - m_dBatteryChargeLevel;
  if (d > 0.011 || d < -0.011) m_dBatteryChargeLevel = level;
}

// Mains counts as full. A battery that has not reported yet and an unknown supply both give 0.0,
// so 0.0 need not mean empty.
double CExgDevice::GetBatteryChargeLevel() const {
  if (m_ePowerSupplyType == powerBattery && m_bHasBatteryIndicator) return m_dBatteryChargeLevel;
  if (m_ePowerSupplyType == powerMains) return 1.0;
  return 0.0;
}

bool CExgDevice::IsBatteryCritical() const {
  return m_ePowerSupplyType == powerBattery && m_bHasBatteryIndicator &&
         GetCriticalBatteryLevel() >= m_dBatteryChargeLevel;
}

double CExgDevice::GetWirelessSignalQuality() const {
  return IsWireless() && HasWirelessIndicator() ? m_dWirelessSignalQuality : 0.0;
}

void CExgDevice::SetWirelessSignalQuality(double quality) {
  m_dWirelessSignalQuality = quality;
  if (quality > 0) m_bHasWirelessIndicator = 1;
}

// Channels whose parameters cannot be read are skipped, and without a linked list the result is
// 0.0.
double CExgDevice::FindMaxLatency() {
  double best = 0.0;
  for (unsigned i = 0; i < GetNumSensors(); ++i) {
    OPENBCIPARAMV1 param;
    if (openbci::readParam((*m_pChnlGeom)[i], param) && param.m_dLatency > best) best = param.m_dLatency;
  }
  return best;
}

CAcqChnlGeomqv* CExgDevice::GetElectrodePosition(unsigned int i) const {
  return i < GetNumSensors() ? (*m_pChnlGeom)[i] : nullptr;
}

// The new geometry does not enter the pool, so this record will not free it. An index past the end
// is ignored.
void CExgDevice::SetElectrodePosition(unsigned int i, CAcqChnlGeomqv* geom) {
  if (i < GetNumSensors()) (*m_pChnlGeom)[i] = geom;
}

CExgDeviceBci::CExgDeviceBci() { m_nLinkType = -1; }

void CExgDeviceBci::Configure(CHdwrConfigqv* config) {
  CExgDevice::Configure(config);
  m_bEnabled = 1;
}

bool CExgDeviceBci::ShowNeuroChannels() const { return GetNumSensors() > 1; }

int CExgDeviceBci::initAccelChnl4Trl(CMeAcqTrialqv* trial) { return CHardWareInfo::initAccelRange4Trl(trial); }

int CExgDeviceBci::acgSns2chnl(CMeAcqDataqv* data, int trials, int64_t samples, int record) {
  return initDataForSensors(data, trials, samples, record, true, &CExgDeviceBci::initAccelChnl4Trl);
}

CExgDeviceBciOpenCyton::CExgDeviceBciOpenCyton() {
  m_nBoardWord = 2;
  m_nLinkType = kTypeCyton;
  m_dSampleRate = 250.0;
  m_eState = stateConnected;
}

CExgDeviceBciOpenDaisy::CExgDeviceBciOpenDaisy() {
  m_nBoardWord = 2;
  m_nLinkType = kTypeDaisy;
  m_dSampleRate = 125.0;
  m_eState = stateConnected;
}

CDataPacketADS1299::CDataPacketADS1299()
    : m_nPacketNumber(0), m_nValueCount(0), m_nAuxCount(0), m_nWord(0), m_nByte(0) {
  std::memset(m_nValues, 0, sizeof m_nValues);
  std::memset(m_rawValues, 0, sizeof m_rawValues);
  std::memset(m_nAuxValues, 0, sizeof m_nAuxValues);
  std::memset(m_rawAux, 0, sizeof m_rawAux);
}

int CDataPacketADS1299::copyTo(CDataPacketADS1299& target) {
  target.m_nPacketNumber = m_nPacketNumber;
  return copyValuesAndAuxTo(target, 0, 0);
}

int CDataPacketADS1299::copyTo(CDataPacketADS1299& target, int channelOffset, int auxOffset) {
  target.m_nPacketNumber = m_nPacketNumber;
  return copyValuesAndAuxTo(target, channelOffset, auxOffset);
}

// Two eight-channel packets can fill one target: offset 0 takes places 0 to 7 and offset 8 places
// 8 to 15, as 8 + 8 is within 16, while offset 9 is refused. The check precedes the first write,
// so no values are half copied.
int CDataPacketADS1299::copyValuesAndAuxTo(CDataPacketADS1299& target, int channelOffset, int auxOffset) {
  if (channelOffset < 0 || auxOffset < 0 || m_nValueCount < 0 || m_nAuxCount < 0 ||
      channelOffset + m_nValueCount > 16 || auxOffset + m_nAuxCount > 3)
    return 0;
  for (int i = 0; i < m_nValueCount; ++i) {
    target.m_nValues[channelOffset + i] = m_nValues[i];
    std::memcpy(target.m_rawValues[channelOffset + i], m_rawValues[i], 3);
  }
  for (int j = 0; j < m_nAuxCount; ++j) {
    target.m_nAuxValues[auxOffset + j] = m_nAuxValues[j];
    std::memcpy(target.m_rawAux[auxOffset + j], m_rawAux[j], 2);
  }
  return 1;
}
