// The NI device record: the twelve layouts, their selection and the dataset set-up.
#include "acquisition/me_acquisition_control_ni_dacx/MeDeviceNI9205.h"

#include <algorithm>
#include <new>
#include <vector>

#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "acquisition/me_acquisition_data/MeAcqDataqv.h"
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"
#include "afx/MessageBox.h"
#include "core/tables/EegCapTables.h"
#include "core/tables/MegSensorSets.h"

// Every geometry the record's sets hold; copies of the record share them, the last holder
// deletes them.
struct CMeDeviceNI9205::GeomOwner {
  std::vector<CAcqChnlGeomqv*> geoms;
  // Runs when the last record sharing this owner lets go of it, so a geometry must be listed here
  // once only; a second entry would delete it twice.
  ~GeomOwner() {
    for (CAcqChnlGeomqv* g : geoms) {
      g->clean();
      delete g;
    }
  }
  // Returns false instead of throwing when memory runs out. The geometry is then not listed, and
  // the caller still has to delete it.
  bool keep(CAcqChnlGeomqv* g) {
    try {
      geoms.push_back(g);
      return true;
    } catch (const std::bad_alloc&) {
      return false;
    }
  }
};

namespace {

// One row per layout. A row's index in kLayouts is also the index slot() takes, so both orders
// must change together: row 4 (link 13) belongs to m_arrGeomAnimal[0], row 11 (link 20) to
// m_arrGeomAnimal[7].
struct NiLayout {
  DEVICE_LINK_TYPE link;
  const char* systemName;
  int shown;  // sensors shown; the others of an animal layout are hidden
};

// In the order of the sets: 11, 12, 9, 10, 13 .. 20.
const NiLayout kLayouts[CMeDeviceNI9205::kLayoutCount] = {
    {LINK_NI_MEG32_SC, "NIsc 32 MEG System", 32},
    {LINK_NI_MEG16_PD, "NIpd 16 MEG System", 16},
    {LINK_NI_EEG32_UNIPOLAR, "NI Unipolor 32 EEG System", 32},
    {LINK_NI_EEG16_BIPOLAR, "NI Bipolr 16 EEG System", 16},
    {LINK_NI_MEG32_SC6_ANIMAL, "NIsc 6 Mag4Animal", 6},
    {LINK_NI_MEG32_SC9_ANIMAL, "NIsc 9 Mag4Animal", 9},
    {LINK_NI_MEG32_SC12_ANIMAL, "NIsc 12 Mag4Animal", 12},
    {LINK_NI_MEG32_SC15_ANIMAL, "NIsc 15 Mag4Animal", 15},
    {LINK_NI_MEG32_SC18_ANIMAL, "NIsc 18 Mag4Animal", 18},
    {LINK_NI_MEG32_SC21_ANIMAL, "NIsc 21 Mag4Animal", 21},
    {LINK_NI_MEG32_SC24_ANIMAL, "NIsc 24 Mag4Animal", 24},
    {LINK_NI_MEG32_SC27_ANIMAL, "NIsc 27 Mag4Animal", 27},
};

bool isEegLink(DEVICE_LINK_TYPE t) { return t == LINK_NI_EEG32_UNIPOLAR || t == LINK_NI_EEG16_BIPOLAR; }

bool isAnimalLink(DEVICE_LINK_TYPE t) { return t >= LINK_NI_MEG32_SC6_ANIMAL && t <= LINK_NI_MEG32_SC27_ANIMAL; }

// Appends g to the set; false (g not appended) when the set cannot grow.
bool appendGeom(ACQ_CHNL_GEOM_LIST& set, CAcqChnlGeomqv* g) {
  // Success is judged by the size growing by exactly one.
  const uint32_t before = set.Size();
  set.Add(g);
  return set.Size() == before + 1;
}

}  // namespace

CMeDeviceNI9205::CMeDeviceNI9205() {
  // Must be set before the sets are built, because resetChnGeom2Link ends by selecting the layout
  // of m_nLinkType.
  m_nLinkType = LINK_NI_MEG32_SC;
  resetChnGeom2Link();
}

CMeDeviceNI9205::CMeDeviceNI9205(const CMeDeviceNI9205& other) : CHardWareInfoqv(other) {
  *this = other;
}

// The sets take over the other record's pointers before the owner is replaced. Replacing it may
// delete this record's former geometries, and by then no set refers to them any more.
CMeDeviceNI9205& CMeDeviceNI9205::operator=(const CMeDeviceNI9205& other) {
  if (this == &other) return *this;
  CHardWareInfoqv::operator=(other);
  for (int i = 0; i < kLayoutCount; ++i) *slot(i) = *const_cast<CMeDeviceNI9205&>(other).slot(i);
  m_pGeomOwner = other.m_pGeomOwner;
  m_nEEG = other.m_nEEG;
  m_dScale = other.m_dScale;
  // The selection of a copy refers to the copy's own set, so that it outlives the original.
  for (int i = 0; i < kLayoutCount; ++i) {
    // Example: if the other record has link 14 selected, its m_pChnlGeom points to its slot 5, and
    // the copy is redirected to its own slot 5. A pointer to none of the twelve sets stays as
    // copied.
    ACQ_CHNL_GEOM_LIST* theirs = const_cast<CMeDeviceNI9205&>(other).slot(i);
    if (m_pChnlGeom == theirs) m_pChnlGeom = slot(i);
    if (m_rangeSns.pList == theirs) m_rangeSns.pList = slot(i);
  }
  return *this;
}

CMeDeviceNI9205::~CMeDeviceNI9205() { cleanNiGeom(); }

// The search follows the table order, not the numeric one: link 11 gives 0, link 9 gives 2, link
// 13 gives 4 and link 21 gives -1.
int CMeDeviceNI9205::slotOfLink(DEVICE_LINK_TYPE linkType) {
  for (int i = 0; i < kLayoutCount; ++i)
    if (kLayouts[i].link == linkType) return i;
  return -1;
}

// Gives null for an index outside 0..11. getLinkSet relies on this, since it passes on the -1 of
// an unknown link type unchecked.
ACQ_CHNL_GEOM_LIST* CMeDeviceNI9205::slot(int index) {
  switch (index) {
    case 0: return &m_arrGeomMeg32;
    case 1: return &m_arrGeomMeg16;
    case 2: return &m_arrGeomEeg32;
    case 3: return &m_arrGeomEeg16;
    default: return index >= 4 && index < kLayoutCount ? &m_arrGeomAnimal[index - 4] : nullptr;
  }
}

ACQ_CHNL_GEOM_LIST* CMeDeviceNI9205::getLinkSet(DEVICE_LINK_TYPE linkType) { return slot(slotOfLink(linkType)); }

CString CMeDeviceNI9205::layoutSystemName(DEVICE_LINK_TYPE linkType) {
  const int i = slotOfLink(linkType);
  return i < 0 ? CString() : CString(kLayouts[i].systemName);
}

int CMeDeviceNI9205::layoutShownCount(DEVICE_LINK_TYPE linkType) {
  const int i = slotOfLink(linkType);
  return i < 0 ? 0 : kLayouts[i].shown;
}

// Only stores the values. The selected set, ranges and scale factor remain those of the former
// link type until selectChnGeom2Link or resetChnGeom2Link runs.
int CMeDeviceNI9205::configure(CHdwrConfigqv* config) {
  if (!config) return 0;
  m_nLinkType = config->m_nHardwareType;
  m_nHardwareUid = config->m_nHardwareUid;
  m_sHardwareName = config->m_sHardwareName;
  return 1;
}

void CMeDeviceNI9205::releaseOwnGeoms() { m_pGeomOwner.reset(); }

// Adds to the owner already in place, if there is one, so the adopted geometries live as long as
// any copy sharing it. Null entries are skipped.
bool CMeDeviceNI9205::adoptGeoms(ACQ_CHNL_GEOM_LIST* lists, int n) {
  if (!m_pGeomOwner) m_pGeomOwner = std::shared_ptr<GeomOwner>(new (std::nothrow) GeomOwner);
  if (!m_pGeomOwner) return false;
  std::vector<CAcqChnlGeomqv*>& geoms = m_pGeomOwner->geoms;
  const size_t before = geoms.size();
  try {
    for (int i = 0; i < n; ++i)
      for (uint32_t k = 0; k < lists[i].Size(); ++k)
        if (lists[i][k]) geoms.push_back(lists[i][k]);
  } catch (const std::bad_alloc&) {
    // Forgets the part already listed, so that after a failure the caller still owns all the
    // geometries, not just some of them.
    geoms.resize(before);
    return false;
  }
  return true;
}

// Empties the sets before giving up the owner, so that no set is left with pointers to deleted
// geometries. Geometries shared with a copy live on there. m_pChnlGeom may still point to a set,
// now empty, which acgSns2chnl refuses.
int CMeDeviceNI9205::cleanNiGeom() {
  for (int i = 0; i < kLayoutCount; ++i) slot(i)->Free();
  releaseOwnGeoms();
  return 1;
}

// Each geometry is entered with the owner before it joins its set. An early return of 0 can
// therefore leave the sets partly filled, but what they hold is still deleted with the owner.
int CMeDeviceNI9205::resetChnGeom2Link() {
  cleanNiGeom();
  auto owner = std::shared_ptr<GeomOwner>(new (std::nothrow) GeomOwner);
  if (!owner) return 0;
  m_pGeomOwner = owner;
  for (int i = 0; i < kLayoutCount; ++i) {
    const NiLayout& layout = kLayouts[i];
    ACQ_CHNL_GEOM_LIST& set = *slot(i);
    if (isEegLink(layout.link)) {
      // The bipolar layout uses only the first 16 rows of its table, as the loop stops at the
      // shown count.
      const ELCTD_POS_NAME_PXYZ* rows = layout.link == LINK_NI_EEG32_UNIPOLAR ? g_eegCap32 : g_eegCap18;
      for (int k = 0; k < layout.shown; ++k) {
        CAcqChnlGeomqv* g = makeChnGeom(rows[k].name, CAcqChnlGeom::kindElectrode, 1);
        if (!g) continue;  // an electrode that cannot be made is left out
        if (!owner->keep(g)) {
          g->clean();
          delete g;
          continue;
        }
        if (auto* e = g->sensorAs<CEEGelectrodeqv>()) capRowToElectrode(&rows[k], *e, true);
        g->m_pBlock = nullptr;
        g->m_nLink = 5;
        g->m_nBlockSize = 0;
        appendGeom(set, g);
      }
    } else {
      // Both MEG layouts take the 32-sensor MEG table, the animal layouts the OPM table.
      const MEG_OPM_NAME_POS_TYPE* rows =
          (layout.link == LINK_NI_MEG32_SC || layout.link == LINK_NI_MEG16_PD) ? g_megSet32 : g_megSet33;
      // Animal layouts always get 32 sensors, whatever their shown count, so channel positions are
      // the same in all of them.
      const int count = isAnimalLink(layout.link) ? 32 : layout.shown;
      for (int k = 0; k < count; ++k) {
        CAcqChnlGeomqv* g = new (std::nothrow) CAcqChnlGeomqv;
        if (!g) return 0;
        auto* s = new (std::nothrow) CMEGSensorqv;
        // The sensor is not attached to g yet, so the two are deleted separately; deleting a null
        // s does nothing.
        if (!s || !owner->keep(g)) {
          delete s;
          delete g;
          return 0;
        }
        g->m_nGeomType = CAcqChnlGeom::kindMagSensor;
        g->m_pSensor = s;
        sensorSetRowToSensor(&rows[k], *s);
        g->m_pBlock = nullptr;
        // For link 13 with 6 shown, sensors 0 to 5 keep their setting and 6 to 31 are marked
        // unused but stay in the set.
        if (isAnimalLink(layout.link) && k >= layout.shown) g->m_nUsed = 0;
        // No delete is needed here, as the owner already holds g.
        if (!appendGeom(set, g)) return 0;
      }
    }
    // The copies of the extra geometries belong to this record too.
    const uint32_t before = set.Size();
    addTsrx2chnGem(set);
    for (uint32_t k = before; k < set.Size(); ++k)
      if (!owner->keep(set[k])) {
        // Entries from k on have no owner and are deleted by hand. Those below k belong to the
        // owner, and deleting them here would free them twice.
        for (uint32_t j = k; j < set.Size(); ++j) {
          set[j]->clean();
          delete set[j];
        }
        set.Grow(k);
        return 0;
      }
  }
  return selectChnGeom2Link(-1);
}

// Expects the extra geometries at the end of the set, where resetChnGeom2Link puts them. With 32
// sensors and 3 extras, n is 35: the sensors take 0 to 31, the extras 32 to 34, and the current
// geometry is 34. An empty set gives counts of 0 and last indexes of -1. Hidden animal sensors
// count as sensors. m_nLinkType is not changed.
int CMeDeviceNI9205::selectChnGeom2Link(DEVICE_LINK_TYPE linkType) {
  if (linkType == -1) linkType = m_nLinkType;
  const int i = slotOfLink(linkType);
  if (i < 0) return 0;
  ACQ_CHNL_GEOM_LIST* set = slot(i);
  const int n = static_cast<int>(set->Size());
  // A set emptied by cleanNiGeom has no extra geometries either: no range goes negative.
  const int e = std::min(static_cast<int>(m_arrTsrex.Size()), n);
  m_sSystemName = kLayouts[i].systemName;
  m_pChnlGeom = set;
  m_nCurGeom = n - 1;
  m_rangeSns.nFirst = 0;
  m_rangeSns.nLast = n - e - 1;
  m_rangeSns.nCount = n - e;
  m_rangeSns.pList = set;
  m_rangeTsrex.nFirst = n - e;
  m_rangeTsrex.nLast = n - 1;
  m_rangeTsrex.nCount = e;
  const bool eeg = isEegLink(linkType);
  m_nEEG = eeg ? 1 : 0;
  m_dScale = eeg ? kScaleEeg : kScaleMag;
  return n;
}

// Changes the factor but not m_nEEG, so the next layout selection sets the factor anew. On an EEG
// record, -1 becomes mode 1 and gives 1000000.0; mode 2 gives 1.0.
double CMeDeviceNI9205::setLinkSns(int mode) {
  if (mode == -1) mode = m_nEEG ? 1 : 0;
  m_dScale = mode == 0 ? kScaleMag : mode == 1 ? kScaleEeg : 1.0;
  return m_dScale;
}

int CMeDeviceNI9205::initAccelChnl4Trl(CMeAcqTrialqv* trial) { return CHardWareInfo::initAccelRange4Trl(trial); }

// Needs a selected, filled set, so resetChnGeom2Link must have succeeded first. The sampling rate
// is written to the record information before the trials and channels are built.
int CMeDeviceNI9205::acgSns2chnl(CMeAcqDataqv* data, int trials, int64_t samples, int record) {
  if (!m_pChnlGeom || m_pChnlGeom->Size() == 0) {
    AfxMessageBox("Initialize hardware sensors first!?", MB_OK);
    return 0;
  }
  if (!data) return 0;
  CMEGRecordInfoqv* info = data->getMEGRecordInfoqv();
  info->sampleRate = m_dSampleRate;
  info->orgSampleRate = m_dSampleRate;
  // Zero or negative arguments mean the values already in the record information. The trial count
  // matters only for recording, since monitoring always passes 1.
  if (trials <= 0) trials = info->trials;
  if (samples <= 0) samples = info->samplesPerTrial;
  data->recordMode = record;
  const int ok = record ? data->acqInitDataTrlChnlGeom4Record(data->recordFolder, data->dataSetName, trials, samples,
                                                             m_pChnlGeom, &initAccelChnl4Trl)
                        : data->acqInitDataTrlChnlGeom4Monit(1, samples, m_pChnlGeom, &initAccelChnl4Trl);
  return ok ? 1 : 0;
}
