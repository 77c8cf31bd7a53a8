// The QuSpin device record: sensor geometries from the built-in OPM table, the selected list,
// the trials and channels of an acquisition, and the record's archive.
#include "acquisition/me_acquisition_control_mxg/QuSpinDevice.h"

#include "acquisition/channel_geometry/AcqChnlGeom.h"
#include "acquisition/common_hardware_measure/HdwrConfig.h"
#include "acquisition/me_acquisition_control_mxg/QuSpinDriver.h"
#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "acquisition/me_acquisition_data/MeAcqDataqv.h"
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"
#include "afx/Archive.h"
#include "afx/Exception.h"
#include "afx/MessageBox.h"
#include "core/tables/MegSensorSets.h"

#include <exception>
#include <memory>
#include <new>
#include <vector>

namespace {
constexpr const char* kCorrupted = "The opened file is not EEG electrodes file or corrupted!";
constexpr const char* kWrongVersion = "Wrong ACQ Protocol file format!!?";

// Deletes the geometries of a list (with their sensor objects and any byte block a loaded
// archive gave them) and empties it.
void deleteGeom(CAcqChnlGeomqv* g) {
  if (!g) return;
  // The byte block is released here and its pointer cleared before clean runs, so that no later
  // step sees the freed block.
  delete[] g->m_pBlock;
  g->m_pBlock = nullptr;
  g->clean();
  delete g;
}

// Meant for geometries that have not entered a pool yet, as after a failed load; used on pooled
// ones it would delete them a second time when the pool goes.
void deleteGeoms(CDadodavozArray<CAcqChnlGeomqv*>& list) {
  for (uint32_t i = 0; i < list.Size(); ++i) deleteGeom(list[i]);
  list.Clear(false);
}
}  // namespace

// A copy shares the list's geometries, and a clean only empties the list: one pool per family of
// copies deletes them once, with the last record.
struct CQuSpinDevice::GeomPool {
  std::vector<CAcqChnlGeomqv*> geoms;
  ~GeomPool() {
    for (CAcqChnlGeomqv* g : geoms) deleteGeom(g);
  }
};

// The sensors stream at 200 Hz: the rate the dataset is told.
CQuSpinDevice::CQuSpinDevice() : m_pGeomPool(std::make_shared<GeomPool>()) {
  m_nLinkType = LINK_QUSPIN_OPM;
  m_dSampleRate = 200.0;
}

// Only the links and the list are taken down here. The geometries are deleted afterwards, when the
// m_pGeomPool member is destroyed, and only if no copy still shares the pool.
CQuSpinDevice::~CQuSpinDevice() {
  removePointer2ChnlGeom();
  cleanQuspinGeom();
  m_arrQuspinGeom.Free();
}

CQuSpinDevice::CQuSpinDevice(const CQuSpinDevice& other) : CHardWareInfoqv(other), m_pGeomPool(other.m_pGeomPool) {
  takeList(other);
}

CQuSpinDevice& CQuSpinDevice::operator=(const CQuSpinDevice& other) {
  if (this == &other) return *this;
  CHardWareInfoqv::operator=(other);
  // Dropping the old pool deletes its geometries if no other record shares it. Until takeList
  // replaces the list, its old entries may point at deleted objects, so nothing between the two
  // lines may follow them.
  m_pGeomPool = other.m_pGeomPool;
  takeList(other);
  return *this;
}

void CQuSpinDevice::takeList(const CQuSpinDevice& other) {
  m_arrQuspinGeom = other.m_arrQuspinGeom;
  m_dOutScale = other.m_dOutScale;
  // After the base copy a selected list may still be the other record's member, which would dangle
  // once that record is gone. Such a pointer is turned to this record's own list; null or a
  // pointer to another list stays unchanged.
  auto remap = [&](ACQ_CHNL_GEOM_LIST* list) { return list == &other.m_arrQuspinGeom ? &m_arrQuspinGeom : list; };
  m_pChnlGeom = remap(m_pChnlGeom);
  m_rangeSns.pList = remap(m_rangeSns.pList);
  m_rangeTsrex.pList = remap(m_rangeTsrex.pList);
}

// Reserving up front moves the only step that can throw ahead of any change: the later push_back
// calls fit the capacity and need no new memory.
bool CQuSpinDevice::keepRoom(size_t more) {
  try {
    m_pGeomPool->geoms.reserve(m_pGeomPool->geoms.size() + more);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

int CQuSpinDevice::configure(CHdwrConfigqv* config) {
  if (!config) return 0;
  m_sHardwareName = config->m_sSection;
  m_nHardwareUid = config->m_nHardwareUid;
  return 1;
}

// Has to run before acgSns2chnl, which refuses to work without a linked, non-empty list. An empty
// list is linked as well and gives 0.
int CQuSpinDevice::selectChnGeom2Link(DEVICE_LINK_TYPE) {
  m_pChnlGeom = &m_arrQuspinGeom;
  return static_cast<int>(m_arrQuspinGeom.Size());
}

int CQuSpinDevice::addAcgSns(int j, QZFM4DTParamV1* sns) {
  if (!sns || j < 0 || j >= kQuspinGeomTableSize) return 0;
  auto geom = std::unique_ptr<CAcqChnlGeomqv>(new (std::nothrow) CAcqChnlGeomqv);
  auto* sensor = new (std::nothrow) CMEGSensorqv;
  if (!geom || !sensor) {
    // The geometry does not own the sensor object yet, so it is deleted by hand; the unique_ptr
    // takes care of the geometry.
    delete sensor;
    return 0;
  }
  sensorSetRowToSensor(&g_megSet21[j], *sensor);
  geom->m_nGeomType = CAcqChnlGeom::kindMagSensor;
  geom->m_pSensor = sensor;
  geom->m_nLink = 4;
  // Ownership is given up before the call because addQuspinGeom either keeps the geometry or
  // deletes it; a unique_ptr still holding it would delete it twice.
  CAcqChnlGeomqv* kept = geom.release();
  if (!addQuspinGeom(kept)) return 0;
  // Set only on success, so after a failure the sensor record keeps its previous pointer. The
  // pointer does not own the geometry, which lives as long as the pool.
  sns->m_pSnsGeom = kept;
  m_sSystemName = "OPM MEG System";
  return 1;
}

int CQuSpinDevice::addQuspinGeom(CAcqChnlGeomqv* geom) {
  if (!geom) return 0;
  // Add's outcome is judged by the list's size: an unchanged size means that either the pool had
  // no room and Add was skipped, or the list did not grow. In both cases the geometry is deleted.
  const uint32_t before = m_arrQuspinGeom.Size();
  if (keepRoom(1)) m_arrQuspinGeom.Add(geom);
  if (m_arrQuspinGeom.Size() == before) {
    deleteGeom(geom);
    return 0;
  }
  keepReserved(geom);
  return 1;
}

void CQuSpinDevice::keepReserved(CAcqChnlGeomqv* geom) { m_pGeomPool->geoms.push_back(geom); }

int CQuSpinDevice::cleanQuspinGeom() {
  m_arrQuspinGeom.Clear(false);
  return 1;
}

// Static, so that acgSns2chnl can pass it as a plain function pointer to the dataset.
int CQuSpinDevice::initAccelChnl4Trl(CMeAcqTrialqv* trial) { return CHardWareInfo::initAccelRange4Trl(trial); }

// The sample rate is written to the dataset before the trials are built. Monitoring always builds
// one trial and ignores `trials`; recording passes on both counts, so trials = 0 with samples =
// 1000 takes only the trial count from the record information.
int CQuSpinDevice::acgSns2chnl(CMeAcqDataqv* data, int trials, int64_t samples, int record) {
  if (!m_pChnlGeom || m_pChnlGeom->Size() == 0) {
    AfxMessageBox("Initialize hardware sensors first!?");
    return 0;
  }
  if (!data) return 0;
  data->recordInfo.sampleRate = m_dSampleRate;
  data->recordInfo.orgSampleRate = m_dSampleRate;
  if (trials <= 0) trials = data->recordInfo.getTrials();
  if (samples <= 0) samples = data->recordInfo.samplesPerTrial;
  if (record)
    return data->acqInitDataTrlChnlGeom4Record(data->recordFolder, data->dataSetName, trials, samples, m_pChnlGeom,
                                               &CQuSpinDevice::initAccelChnl4Trl);
  return data->acqInitDataTrlChnlGeom4Monit(1, samples, m_pChnlGeom, &CQuSpinDevice::initAccelChnl4Trl);
}

int serializeQsTagVersion(CArchive& ar, const char* tag, int32_t version) {
  if (ar.IsStoring()) {
    ar << CString(tag);
    ar << version;
    return 1;
  }
  // The tag is compared before the version is read, so a foreign file is reported as corrupted and
  // not as a wrong version. Archive exceptions are caught only when loading; those raised while
  // storing go on to the caller.
  try {
    CString read;
    ar >> read;
    if (read != CString(tag)) {
      AfxMessageBox(kCorrupted);
      return 0;
    }
    int32_t readVersion = 0;
    ar >> readVersion;
    if (readVersion != version) {
      AfxMessageBox(kWrongVersion);
      return 0;
    }
  } catch (const CArchiveException&) {
    AfxMessageBox(kCorrupted);
    return 0;
  }
  return 1;
}

int CQuSpinDevice09File::serializeQsDvc(CArchive& ar) {
  if (!serializeQsTagVersion(ar, kQuSpinDeviceTag, kQuSpinDeviceVersion)) return 0;
  return serializeQsDvc20220426(ar);
}

int CQuSpinDevice09File::serializeQsDvc20220426(CArchive& ar) {
  if (ar.IsStoring()) {
    // The order of these fields, followed by the geometry list, is the file format: the loading
    // branch reads them in the same order, and a change needs a new version number.
    ar << m_nLinkType << m_sSystemName << m_nCurGeom << m_dOutScale;
    return serializeChnlGeom(ar, m_arrQuspinGeom);
  }
  // The body is read into locals and a list of its own: a file that ends early or holds a
  // damaged list leaves the record as it was.
  int32_t linkType = 0, curGeom = 0;
  CString systemName;
  double outScale = 0;
  try {
    ar >> linkType >> systemName >> curGeom >> outScale;
  } catch (const CArchiveException&) {
    AfxMessageBox(kCorrupted);
    return 0;
  }
  CDadodavozArray<CAcqChnlGeomqv*> loaded;
  if (!serializeChnlGeom(ar, loaded)) {
    // The geometries read before the failure belong to no pool yet, so this is the only place that
    // can delete them.
    deleteGeoms(loaded);
    loaded.Free();
    return 0;
  }
  // Pool room is secured before the current list is touched, so a lack of memory here changes
  // nothing in the record.
  if (!keepRoom(loaded.Size())) {
    deleteGeoms(loaded);
    loaded.Free();
    return 0;
  }
  const bool linked = m_pChnlGeom == &m_arrQuspinGeom;
  // Copies the pointers only, as the way back if the new list cannot be filled. The old geometries
  // stay in the pool, so they remain valid after the list is emptied.
  const CDadodavozArray<CAcqChnlGeomqv*> before = m_arrQuspinGeom;
  cleanQuspinGeom();
  for (uint32_t i = 0; i < loaded.Size(); ++i) m_arrQuspinGeom.Add(loaded[i]);
  if (m_arrQuspinGeom.Size() != loaded.Size()) {
    // The list could not take them all: nothing half loaded stays.
    m_arrQuspinGeom = before;
    // By now the record's list has its old entries back, so none of its pointers refer to the
    // geometries deleted here.
    deleteGeoms(loaded);
    loaded.Free();
    return 0;
  }
  // Ownership passes to the pool here, and cannot fail thanks to the reserved room. From this
  // point `loaded` may only be emptied, never deleted through.
  for (uint32_t i = 0; i < loaded.Size(); ++i) keepReserved(loaded[i]);
  loaded.Clear(false);
  loaded.Free();
  // The plain fields are taken over last, once the list is accepted, so a failed load never mixes
  // new settings with old geometries.
  m_nLinkType = linkType;
  m_sSystemName = systemName;
  m_nCurGeom = curGeom;
  m_dOutScale = outScale;
  if (linked) m_pChnlGeom = &m_arrQuspinGeom;
  return 1;
}
