// The simulated device's two layouts: 21 OPM sensors or 21 cap electrodes, two EKG and two EOG
// electrodes, then the six extra channels.
#include "acquisition/me_acquisition_control_simulate/DeviceVirtual.h"

#include <vector>

#include "core/tables/EegCapTables.h"
#include "core/tables/MegSensorSets.h"

namespace {

// The layout adds up as 21 sensor places, 4 EKG and EOG electrodes and 6 extra channels, 31 in
// total, which must equal kLayoutChannels or buildLayout fails.
constexpr int kSensorPlaces = 21;
constexpr int kMegChannelType = 100;
constexpr int kEegChannelType = 302;
constexpr int kEkgChannelType = 330;
constexpr int kEogChannelType = 310;

}  // namespace

// Owns the geometries (with their sensors) of one build of both layouts.
struct CDeviceVirtual::GeomStore {
  // Holds owning raw pointers, so a geometry may be entered once only; a second entry would be
  // deleted twice.
  std::vector<CAcqChnlGeomqv*> geoms;
  ~GeomStore() {
    for (CAcqChnlGeomqv* g : geoms) {
      g->clean();
      delete g;
    }
  }
  // Passes null through unchanged, which lets buildLayout wrap the creation call directly and test
  // the result afterwards.
  CAcqChnlGeomqv* keep(CAcqChnlGeomqv* g) {
    if (g) geoms.push_back(g);
    return g;
  }
};

// The result is dropped here: if the build fails, the object still exists, with both sets empty.
CDeviceVirtual::CDeviceVirtual() { resetChnGeom2Link(); }

CDeviceVirtual::~CDeviceVirtual() {
  removePointer2ChnlGeom();
  cleanVirtGeom();
}

// Copying the arrays copies pointers, and sharing the store keeps the geometries behind them alive
// until the last copy is gone.
CDeviceVirtual::CDeviceVirtual(const CDeviceVirtual& other)
    : CHardWareInfoqv(other), m_arrGeomMeg(other.m_arrGeomMeg), m_arrGeomEeg(other.m_arrGeomEeg),
      m_pGeomStore(other.m_pGeomStore) {
  // The selected list must be one of this object's sets, not the other's.
  if (other.m_pChnlGeom == &other.m_arrGeomMeg) m_pChnlGeom = &m_arrGeomMeg;
  else if (other.m_pChnlGeom == &other.m_arrGeomEeg) m_pChnlGeom = &m_arrGeomEeg;
}

CDeviceVirtual& CDeviceVirtual::operator=(const CDeviceVirtual& other) {
  if (this == &other) return *this;
  CHardWareInfoqv::operator=(other);
  m_arrGeomMeg = other.m_arrGeomMeg;
  m_arrGeomEeg = other.m_arrGeomEeg;
  // Replaced after both arrays, because dropping the old store may delete the geometries that the
  // old arrays pointed to.
  m_pGeomStore = other.m_pGeomStore;
  if (other.m_pChnlGeom == &other.m_arrGeomMeg) m_pChnlGeom = &m_arrGeomMeg;
  else if (other.m_pChnlGeom == &other.m_arrGeomEeg) m_pChnlGeom = &m_arrGeomEeg;
  return *this;
}

int CDeviceVirtual::cleanVirtGeom() {
  // Deselects before emptying, but only when the selection is one of this object's own sets; a
  // list set from elsewhere stays selected.
  if (m_pChnlGeom == &m_arrGeomMeg || m_pChnlGeom == &m_arrGeomEeg) m_pChnlGeom = nullptr;
  m_arrGeomMeg.Clear(true);
  m_arrGeomEeg.Clear(true);
  return 1;
}

// On failure the set may be left partly filled with pointers into the store, so the caller must
// empty it before the store is destroyed.
bool CDeviceVirtual::buildLayout(bool meg, CDadodavozArray<CAcqChnlGeomqv*>& set, GeomStore& store) {
  for (int row = 0; row < kSensorPlaces; ++row) {
    if (meg) {
      const MEG_OPM_NAME_POS_TYPE& r = g_megSet21[row];
      CAcqChnlGeomqv* g = store.keep(makeChnGeom(CString(r.name), CAcqChnlGeom::kindMagSensor, 0));
      auto* s = g ? g->sensorAs<CMEGSensorqv>() : nullptr;
      if (!s) return false;
      s->channelType = kMegChannelType;
      s->setAcqSnsParam(CMEGSensor::hwOpm, 0, &r, 1, 1, 1, 1);
      set.Add(g);
    } else {
      const ELCTD_POS_NAME_PXYZ& r = g_eegCap21Rows[row];
      CAcqChnlGeomqv* g = store.keep(makeChnGeom(CString(r.name), CAcqChnlGeom::kindElectrode, 0));
      auto* s = g ? g->sensorAs<CEEGelectrodeqv>() : nullptr;
      if (!s) return false;
      s->channelType = kEegChannelType;
      s->setAcqElcParam(&r);
      set.Add(g);
    }
  }
  // The order fixes places 22 to 25. Names repeat within a pair, so a name alone does not identify
  // one of these channels.
  const struct {
    const char* name;
    int type;
  } others[] = {{"EKG", kEkgChannelType}, {"EKG", kEkgChannelType}, {"EOG", kEogChannelType}, {"EOG", kEogChannelType}};
  for (const auto& o : others) {
    CAcqChnlGeomqv* g = store.keep(makeChnGeom(CString(o.name), CAcqChnlGeom::kindElectrode, 0));
    auto* s = g ? g->sensorAs<CEEGelectrodeqv>() : nullptr;
    if (!s) return false;
    s->channelType = o.type;
    set.Add(g);
  }
  const int first = static_cast<int>(set.Size());
  if (addTsrx2chnGem(set) != kExtraCount) return false;
  // The extra channels were appended without passing through keep, so they are adopted here; with
  // 25 entries already present, these are indices 25 to 30.
  for (uint32_t i = static_cast<uint32_t>(first); i < set.Size(); ++i) store.keep(set[i]);
  // An append that could not grow the array leaves it short.
  return set.Size() == static_cast<uint32_t>(kLayoutChannels);
}

int CDeviceVirtual::resetChnGeom2Link() {
  cleanVirtGeom();
  m_nCurGeom = 0;
  auto store = std::make_shared<GeomStore>();
  // The new store stays local until both layouts succeed. On failure the sets are emptied first,
  // and the geometries made so far are deleted when the local store goes out of scope.
  if (!buildLayout(true, m_arrGeomMeg, *store) || !buildLayout(false, m_arrGeomEeg, *store)) {
    cleanVirtGeom();
    m_pGeomStore.reset();
    return 0;
  }
  m_pGeomStore = std::move(store);
  return selectChnGeom2Link(-1);
}

int CDeviceVirtual::selectChnGeom2Link(DEVICE_LINK_TYPE t) {
  // Resolves -1 to the stored type, so a rebuild keeps the layout chosen earlier.
  if (t == -1) t = m_nLinkType;
  m_nLinkType = t;
  CDadodavozArray<CAcqChnlGeomqv*>* set = nullptr;
  if (t == 0) {
    set = &m_arrGeomMeg;
    m_sSystemName = "Virtual 21 MEG System";
  } else if (t == 1) {
    set = &m_arrGeomEeg;
    m_sSystemName = "Virtual 21 EEG System";
  }
  if (set) {
    m_pChnlGeom = set;
    // With 31 channels the current index becomes 30, the sensor range runs from 0 to 24 with 25
    // entries, and the extra range from 25 to 30 with 6. A set shorter than the extra block counts
    // as having no extras.
    const int n = static_cast<int>(set->Size());
    m_nCurGeom = n - 1;
    const int e = n >= kExtraCount ? kExtraCount : 0;
    m_rangeSns = {0, n - e - 1, n - e, 1, set};
    m_rangeTsrex = {n - e, n - 1, e, 1, set};
  }
  // For an unknown type this is the size of the set selected before, or 0 when none is selected.
  return m_pChnlGeom ? static_cast<int>(m_pChnlGeom->Size()) : 0;
}
