// The digitiser dataset and its point input.
#include "outside/ph_digital_data/DigitData.h"

#include "afx/MessageBox.h"
#include "afxui/Ui.h"
#include "outside/ph_digital_data/DlgDigitDataManager.h"

#include <mutex>

namespace {
// Guards the newest point and its count as a pair, process-wide. It is separate from a dataset's
// pointsMutex, which guards only that dataset's lists.
std::mutex g_newPoMutex;
CLxyzRxyz g_newPo;
int g_newPoCount = 0;

// Appends after lastIndex and returns 1, or returns 0 with the list untouched. The caller holds
// the dataset's pointsMutex, since the entry and lastIndex must change together for a reader.
int addTo(CDigitPtList& list, int limit, const CLxyzRxyz& point, const CPhRxxFloatSet& raw) {
  const int cap = limit < list.capacity() ? limit : list.capacity();
  // With limit 11 and capacity 720, lastIndex 9 still admits a point at index 10, and lastIndex 10
  // is refused. The second test matters because lastIndex is a public member: −2 would otherwise
  // become a huge unsigned index.
  if (list.lastIndex + 1 >= cap || list.lastIndex < -1) return 0;
  CDigitPtEntry& e = list.entries[size_t(list.lastIndex + 1)];
  e.point = point;
  e.raw = raw;
  ++list.lastIndex;
  return 1;
}
}  // namespace

CDigitData::CDigitData() = default;
CDigitData::~CDigitData() = default;

void CDigitData::setNewPo(CLxyzRxyz point) {
  {
    std::lock_guard lock(g_newPoMutex);
    g_newPo = point;
    ++g_newPoCount;
  }
  // Called after the lock is released, so that g_newPoMutex is not held while the manager list's
  // own mutex is taken. Null addresses the managers of all lists.
  CDlgDigitDataManager::refreshManagers(nullptr);
}

CLxyzRxyz CDigitData::newestPo() {
  std::lock_guard lock(g_newPoMutex);
  return g_newPo;
}

int CDigitData::newPoCount() {
  std::lock_guard lock(g_newPoMutex);
  return g_newPoCount;
}

CDigitData5Manager::CDigitData5Manager() = default;
// The dataset's own managers go with it; the managers of other windows stop reading its lists.
CDigitData5Manager::~CDigitData5Manager() {
  // The own managers are destroyed first and leave the live list by themselves. What forgetDataset
  // then finds are managers held elsewhere. The lists and the mutex belong to the base class, so
  // they still exist here.
  for (auto& m : m_pDlgManager) m.reset();
  CDlgDigitDataManager::forgetDataset(*this);
}

CDlgDigitDataManager* CDigitData5Manager::dataManager(int list) const {
  return list >= 0 && list < 4 ? m_pDlgManager[list].get() : nullptr;
}

int CDigitData5Manager::showManager(int list) {
  // The index is used unchecked: it must be 0 to 3, in the order of the array below.
  ++managerRefreshes[list];
  const CDigitPtList* lists[] = {&fiducials, &sensors, &shapes, &tracks};
  // The address of the first entry identifies the list to the managers, so the entries vector must
  // not be resized while a manager shows it.
  CDlgDigitDataManager::refreshManagers(lists[list]->entries.data());
  // Windows are made and shown on the window thread only; a reading thread's call refreshes
  // the managers that are there.
  if (afxui::isUiThread()) CDlgDigitDataManager::showDigitList(m_pDlgManager[list], *this, list);
  return 1;
}

int CDigitData5Manager::showDlgDataManagerFdc() { return showManager(DIGIT_LIST_FIDUCIAL); }
int CDigitData5Manager::showDlgDataManagerSns() { return showManager(DIGIT_LIST_SENSOR); }
int CDigitData5Manager::showDlgDataManagerShp() { return showManager(DIGIT_LIST_SHAPE); }
int CDigitData5Manager::showDlgDataManagerTrk() { return showManager(DIGIT_LIST_TRACK); }

int CDigitData8Input::addInputRawData2FiducialPoints(CLxyzRxyz& point, CPhRxxFloatSet& raw) {
  std::lock_guard lock(pointsMutex());
  const int slot = currentFiducial + 1;
  // After the sixth fiducial currentFiducial is 5, so slot is 6 and the call is refused until the
  // index is reset.
  if (slot < 0 || slot >= fiducials.capacity()) return 0;
  CDigitPtEntry& e = fiducials.entries[size_t(slot)];
  e.point = point;
  e.raw = raw;
  currentFiducial = slot;
  fiducials.lastIndex = slot;
  // The name list holds one name per stored fiducial, so that a reader sees recorded fiducials
  // by its entries (and asks before starting the set again).
  static const char* const kNames[kFiducials] = {"Left", "Right", "Front", "Top", "Back", "Bottom"};
  // Drops names left from an earlier set: with six names stored and currentFiducial back at −1,
  // slot is 0, the names are cut to none and "Left" is added again.
  if (fiducialNames.GetSize() > slot) fiducialNames.SetSize(slot);
  while (fiducialNames.GetSize() < slot) fiducialNames.Add(kNames[fiducialNames.GetSize()]);
  fiducialNames.Add(kNames[slot]);
  const int s = stage.load();
  // Stage 3 becomes 4 and stage 8 becomes 9. A fiducial stored during another stage leaves the
  // stage alone.
  if (s >= DIGIT_STAGE_LEFT && s <= DIGIT_STAGE_BOTTOM) stage = s + 1;
  return 1;
}

int CDigitData8Input::addInputRawData2SensorPoints(CLxyzRxyz& point, CPhRxxFloatSet& raw) {
  // sensorLimit acts as the last index allowed, so a limit of 64 admits 65 points. addTo still
  // caps this at the list's capacity.
  const int limit = sensorLimitInUse && sensorLimit > 0 ? sensorLimit + 1 : kSensors;
  std::lock_guard lock(pointsMutex());
  return addTo(sensors, limit, point, raw);
}

int CDigitData8Input::addInputRawData2ShapePoints(CLxyzRxyz& point, CPhRxxFloatSet& raw) {
  std::lock_guard lock(pointsMutex());
  return addTo(shapes, kShapes, point, raw);
}

int CDigitData8Input::addInputRawData2TrackPoints(CLxyzRxyz& point, CPhRxxFloatSet& raw) {
  std::lock_guard lock(pointsMutex());
  return addTo(tracks, kTracks, point, raw);
}

int CDigitData9File::_00serializeTransformParm(CArchive& ar) {
  static const CString kTag("DIGITTRANSFORMPARM");
  constexpr int kVersion = 20270101;
  if (ar.IsStoring()) {
    ar << kTag;
    ar << kVersion;
    for (double v : transform) ar << v;
    return 1;
  }
  CString tag;
  int version = 0;
  ar >> tag;
  ar >> version;
  if (tag != kTag || version != kVersion) {
    AfxMessageBox(CString("CDigitData9File:: wrong file format!"));
    return 0;
  }
  // Read into a local array first, so that the matrix is replaced only after all sixteen values
  // have been extracted.
  double read[16];
  for (double& v : read) ar >> v;
  for (int i = 0; i < 16; ++i) transform[i] = read[i];
  return 1;
}

CDigitPtqv* CDigitDataqv::view(const CDigitPtList& list, std::vector<CDigitPtqv>& out, int& count) const {
  std::lock_guard lock(pointsMutex());
  // A last index out of range (the member is writable) counts only the entries that exist.
  const int stored = list.lastIndex < 0 ? 0 : list.lastIndex < list.capacity() ? list.lastIndex + 1 : list.capacity();
  out.resize(size_t(stored));
  // Row-major: m[3], m[7] and m[11] hold the translation. It is added to positions but not to
  // directions, which only rotate or scale. With an identity matrix except m[3] = 10, x = 5
  // becomes 15 while dirX = 1 stays 1.
  const double* m = transform;
  for (int i = 0; i < stored; ++i) {
    const CLxyzRxyz& p = list.entries[size_t(i)].point;
    CDigitPtqv& d = out[size_t(i)];
    d.location[0] = p;
    d.location[1] = p;
    CLxyzRxyz& h = d.location[1];
    h.x = m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3];
    h.y = m[4] * p.x + m[5] * p.y + m[6] * p.z + m[7];
    h.z = m[8] * p.x + m[9] * p.y + m[10] * p.z + m[11];
    h.dirX = m[0] * p.dirX + m[1] * p.dirY + m[2] * p.dirZ;
    h.dirY = m[4] * p.dirX + m[5] * p.dirY + m[6] * p.dirZ;
    h.dirZ = m[8] * p.dirX + m[9] * p.dirY + m[10] * p.dirZ;
  }
  count = stored;
  return stored > 0 ? out.data() : nullptr;
}

CDigitPtqv* CDigitDataqv::getShapePts(int& count) { return view(shapes, m_shapeView, count); }
CDigitPtqv* CDigitDataqv::getSensorPts(int& count) { return view(sensors, m_sensorView, count); }
CDigitPtqv* CDigitDataqv::getFiducialPts(int& count) { return view(fiducials, m_fiducialView, count); }
