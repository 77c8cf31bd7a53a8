// ICA data facade: its owned list of ICA results and its archive.
#include "outside/me_ica_data/FaceIca.h"

#include "afx/Archive.h"
#include "afx/File.h"
#include "afx/MessageBox.h"
#include "outside/me_ica_data/DlgIcaManager.h"
#include "outside/me_ica_data/TrialIcaData.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

// Keeps the ICA entries as untyped pointers that it owns, with the index of a current entry.
// Lookups go through getIcaData, where -1 stands for the current entry, and the filter, selection
// and display methods mostly pass their work on to the entry found. The archive code stores the
// list as one record with its length in front, and replaces the list on loading only after the
// whole record has been read. The manager window is made on first use and then kept.
CFaceIca::~CFaceIca() { cleanAll(); }

// Takes ownership: the entry is deleted later by deleteIcaData or cleanAll, so the caller must not
// delete it. Returns its index, or -1 for null; the current entry stays the same.
int64_t CFaceIca::appendIcaData(CTrialIcaDataqv* data) {
  if (data == nullptr) return -1;
  return icaList.Add(data);
}

CTrialIcaDataqv* CFaceIca::getIcaData(int i) const {
  if (i == -1) i = currentIca;
  // Also catches the empty list, where currentIca is 0 but no entry exists.
  if (i < 0 || i >= icaList.GetSize()) return nullptr;
  return static_cast<CTrialIcaDataqv*>(icaList[i]);
}

// Falls back to the last entry in the list when the current index finds none.
CTrialIcaDataqv* CFaceIca::getTrlIcaDataAny() const {
  if (CTrialIcaDataqv* current = getIcaData(-1)) return current;
  return icaList.IsEmpty() ? nullptr : static_cast<CTrialIcaDataqv*>(icaList[icaList.GetSize() - 1]);
}

int CFaceIca::setCurrentIca(int i) {
  if (i < 0 || i >= icaList.GetSize()) return 0;
  currentIca = i;
  return 1;
}

int CFaceIca::deleteIcaData(int i) {
  if (i < 0 || i >= icaList.GetSize()) return 0;
  delete static_cast<CTrialIcaDataqv*>(icaList[i]);
  icaList.RemoveAt(i);
  // Keeps the index on the same entry where possible. With 4 entries and current 2, deleting 0
  // gives 1, the same entry; deleting 2 leaves 2, now the former entry 3. With current 3, deleting
  // 3 gives 2. An emptied list gives 0.
  if (currentIca > i || currentIca >= icaList.GetSize()) currentIca = std::max(0, currentIca - 1);
  return 1;
}

int CFaceIca::cleanAll() {
  for (void* p : icaList) delete static_cast<CTrialIcaDataqv*>(p);
  icaList.RemoveAll();
  currentIca = 0;
  return 1;
}

int CFaceIca02Prcs::setFilterParam(double low, double high, int64_t first, int64_t last) {
  const int64_t n = getTotalIca();
  if (n == 0) return 0;
  // The range is inclusive and cut to the list: with 3 entries, -1 to 10 becomes 0 to 2. A range
  // of 5 to 9 becomes 5 to 2, so nothing is set and the result is 0.
  first = std::max<int64_t>(first, 0);
  last = std::min<int64_t>(last, n - 1);
  for (int64_t i = first; i <= last; ++i) {
    CTrialIcaDataqv* data = getIcaData(static_cast<int>(i));
    data->filterLow = low;
    data->filterHigh = high;
  }
  return first <= last ? 1 : 0;
}

int64_t CFaceIca02Prcs::getSelect(int64_t& first, int64_t& last) const {
  first = last = 0;
  CTrialIcaDataqv* data = getIcaData(-1);
  return data ? data->getSelect(first, last) : 0;
}

int CFaceIca02Prcs::setSelect(int64_t a, int64_t b) {
  CTrialIcaDataqv* data = getIcaData(-1);
  return data ? data->setSelect(a, b) : 0;
}

// Looks at all entries, not just the current one; 0 for an empty list.
int64_t CFaceIca08Show::getMaxSample() const {
  int64_t longest = 0;
  for (void* p : icaList) longest = std::max(longest, static_cast<CTrialIcaDataqv*>(p)->getTotalSample());
  return longest;
}

int CFaceIca08Show::getNumShowSns() const {
  const CTrialIcaDataqv* data = getIcaData(-1);
  return data ? data->getNumShowSns() : 0;
}

CString CFaceIca08Show::getLongestChannelName() const {
  const CTrialIcaDataqv* data = getIcaData(-1);
  return data ? data->getLongestChannelName() : CString();
}

int CFaceIca08Show::showChnlName(const CString& componentName) {
  CTrialIcaDataqv* data = getIcaData(-1);
  if (data == nullptr) return 0;
  for (int c = 0; c < data->getTotalComponent(); ++c) {
    const CChnlIcaData* record = data->getComponent(c);
    // Hidden components are passed over, and of several shown ones with the same name the first
    // becomes current.
    if (record->showFlag && record->name == componentName) {
      data->currentComponent = c;
      return 1;
    }
  }
  return 0;
}

int CFaceIca08Show::getMeasurementResults(double& min, double& mean, double& max, double& rms, int flag) const {
  min = mean = max = rms = 0.0;
  // Only flag 1 measures, and on the current entry; otherwise the four values stay 0 and so does
  // the result.
  CTrialIcaDataqv* data = flag == 1 ? getIcaData(-1) : nullptr;
  return data ? data->getMeasurementResults(min, mean, max, rms) : 0;
}

namespace {

const char kIcaTag[] = "FACEICAQV";

// Returns 0 so that serialize can report and leave in one statement.
int refuse(const char* why) {
  AfxMessageBox(CString("The ICA results of the trial cannot be read: ") + why);
  return 0;
}

}  // namespace

int CFaceIca09File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    // An empty list writes nothing at all, not even the tag.
    if (icaList.IsEmpty()) return 0;
    // The record goes first into memory, so that its length can come before it.
    CMemFile body;
    {
      CArchive out(&body, CArchive::store);
      out << name << amplitudeFactor << static_cast<int32_t>(currentIca) << static_cast<int32_t>(icaList.GetSize());
      for (void* p : icaList) static_cast<CTrialIcaDataqv*>(p)->serialize(out);
      // Flushes what the archive still buffers; the bytes of body are complete only after this.
      out.Close();
    }
    const std::vector<BYTE>& bytes = body.GetData();
    ar << CString(kIcaTag) << static_cast<int32_t>(kVersion) << static_cast<int64_t>(bytes.size());
    ar.Write(bytes.data(), bytes.size());
    return 1;
  }
  CString tag;
  int32_t version = 0;
  int64_t length = 0;
  ar >> tag;
  if (tag != CString(kIcaTag)) return refuse("the record is of another kind.");
  ar >> version >> length;
  // Checked before the buffer is allocated, so that a damaged length cannot ask for a huge block.
  if (length < 0 || !ar.CanHold(static_cast<ULONGLONG>(length), 1)) return refuse("the record runs past the file.");
  std::vector<BYTE> bytes(static_cast<size_t>(length));
  ar.ReadExact(bytes.data(), bytes.size());
  // Tested only after the bytes have been read, so that the archive already stands behind the
  // record when an unknown version is refused.
  if (version != kVersion) return refuse("the record is of an unknown version.");
  // The record is read from its own bytes: whatever it holds, the trial goes on after it.
  CString readName;
  double factor = 1.0;
  int32_t current = 0, count = 0;
  // Owns the new entries until the record is accepted: an early return frees them and leaves the
  // present list as it was.
  std::vector<std::unique_ptr<CTrialIcaDataqv>> entries;
  try {
    CMemFile file(std::move(bytes));
    CArchive in(&file, CArchive::load);
    in >> readName >> factor >> current >> count;
    // Every entry takes at least 71 bytes (its fixed values, two one-byte names, no component).
    if (count < 0 || !in.CanHold(static_cast<ULONGLONG>(count), 71)) return refuse("the record is damaged.");
    for (int32_t i = 0; i < count; ++i) {
      auto entry = std::make_unique<CTrialIcaDataqv>();
      if (!entry->serialize(in)) return refuse("the record is damaged.");
      entries.push_back(std::move(entry));
    }
    // Bytes left over mean that the entries were not read as they were written.
    if (in.GetRemaining() != 0) return refuse("the record is damaged.");
  } catch (const CArchiveException&) {
    return refuse("the record is damaged.");
  } catch (const std::bad_alloc&) {
    return refuse("there is not enough memory.");
  }
  // Nothing is refused from here on, so the old entries can go; release then hands each new one to
  // the list.
  cleanAll();
  for (auto& entry : entries) icaList.Add(entry.release());
  name = readName;
  amplitudeFactor = factor;
  // An index outside the list falls back to the first entry: 5 with 3 entries gives 0.
  currentIca = current >= 0 && current < static_cast<int32_t>(icaList.GetSize()) ? current : 0;
  return 1;
}

CFaceIcaqv::CFaceIcaqv() = default;

// The window goes before the entries it shows.
CFaceIcaqv::~CFaceIcaqv() { manager.reset(); }

int CFaceIcaqv::showDlgIcaManager(CWnd*) {
  if (!manager) {
    auto made = std::unique_ptr<CDlgIcaManager>(new (std::nothrow) CDlgIcaManager(this));
    // On failure the new object is freed and manager stays empty, so the next call tries again.
    if (!made || !made->Create(CDlgIcaManager::IDD, nullptr)) return 0;
    manager = std::move(made);
  }
  // Filled before it becomes visible, as the timer skips a hidden window and its lists may be old.
  manager->refreshLists();
  manager->ShowWindow(SW_SHOW);
  manager->SetForegroundWindow();
  return 1;
}
