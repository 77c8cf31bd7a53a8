// Shared pieces of the sequencer tests: a trigger-only item facade that keeps its onset
// stamps, registered for every mode, and an entry's stored bytes.
#pragma once

#include "acquisition/ports/trigger_response/ResponsePackage.h"
#include "stimulus/items/stimulus_general/StimFace.h"
#include "stimulus/items/stimulus_general/tests/ItemTestSupport.h"
#include "stimulus/sequencer/AssembleAVSStim.h"
#include "testsupport/ArchiveBytes.h"

#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

namespace seqtest {

// A trigger-only item: it waits, stamps the onset, sends its trigger and logs the onset. Keeps
// every stimulus and interval stamp.
class TriggerFace : public CStimFaceqv {
 public:
  TriggerFace() { m_pStimParaqv = new itemtest::TestItem; }
  int stimPreparation(int) override { return 1; }
  int sendStim(DWORD& t) override {
    if (!CStimPara8Stim::waitPrevious2End()) return 0;
    t = timeGetTime();
    item().sendTrig();
    item().logRecordStim(&t);
    stimStamps.push_back(t);
    return 1;
  }
  int sendInterval(DWORD& t) override {
    const int r = m_pStimParaqv->sendInterval(t);
    if (r) intvlStamps.push_back(t);
    return r;
  }
  int stimClean() override { return 1; }
  int checkResponse(CResponsePackageqv* pkg) override {
    if (pkg && pkg->getResponseDeviceID() == kRespDeviceSound) {
      std::lock_guard<std::mutex> lock(spansLock);
      soundSpans.emplace_back(pkg->m_nSndReadIndex, pkg->m_nSndWriteIndex);
      ++soundChecks;
    } else if (pkg) {
      ++otherChecks;
    }
    return 0;
  }
  int serialize(CArchive& ar) override { return m_pStimParaqv->serialize(ar); }
  itemtest::TestItem& item() { return *static_cast<itemtest::TestItem*>(m_pStimParaqv); }

  std::vector<DWORD> stimStamps, intvlStamps;
  std::atomic<int> soundChecks{0}, otherChecks{0};
  // The read and write index of the sound package at each sound check.
  std::mutex spansLock;
  std::vector<std::pair<int, int>> soundSpans;
};

inline CStimFaceqv* createTriggerFace() { return new TriggerFace; }

// The trigger-only facade as the kind of every mode (the old auditory form too), for a test's
// lifetime; the kinds before it are put back at its end.
struct RegisteredKinds {
  static constexpr int kModes[8] = {1000, 2000, 2600, 3000, 4000, 5000, 6000, 7000};
  explicit RegisteredKinds(bool withOldAuditory = true) {
    for (int k = 0; k < 8; ++k) m_before[k] = CAssembleAVSStim09File::facadeKind(kModes[k]);
    for (int mode : kModes) {
      AVSStimFacadeKind kind;
      kind.create = &createTriggerFace;
      if (mode == 2000 && withOldAuditory)
        kind.serializeOld = [](CStimFaceqv* face, CArchive& ar) { return face->serialize(ar); };
      CAssembleAVSStim09File::registerFacadeKind(mode, kind);
    }
  }
  ~RegisteredKinds() {
    for (int k = 0; k < 8; ++k) CAssembleAVSStim09File::registerFacadeKind(kModes[k], m_before[k]);
  }
  AVSStimFacadeKind m_before[8];
};

inline std::vector<BYTE> storedEntry(CAssembleAVSStimqv& entry) {
  return testsupport::storeWith([&](CArchive& ar) { return entry.serialize(ar); });
}

inline int loadEntry(CAssembleAVSStimqv& entry, const std::vector<BYTE>& bytes, ULONGLONG* remaining = nullptr) {
  return testsupport::loadWith(bytes, [&](CArchive& ar) { return entry.serialize(ar); }, remaining);
}

}  // namespace seqtest
