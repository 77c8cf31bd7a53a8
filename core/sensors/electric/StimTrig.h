// CStimTrig ... CStimTrigqv: a stimulus/trigger channel definition with its trigger mark sets,
// the triggers received during a run and the "STIMTRIG" archive record.
#pragma once

#include "core/sensors/electric/Geom.h"

#include "afx/Archive.h"
#include "afx/String.h"

#include <atomic>
#include <memory>
#include <vector>

// An ordered list that owns its elements and copies them deeply. Its size may be read from
// another thread while the owning thread appends (the acquisition window reads the received
// counts while the trigger monitor adds triggers); everything else is single-threaded.
template <class T>
class CAcqOwnedList {
 public:
  CAcqOwnedList() = default;
  CAcqOwnedList(const CAcqOwnedList& other) {
    m_items.reserve(other.m_items.size());
    for (const auto& p : other.m_items) m_items.push_back(std::make_unique<T>(*p));
    publish();
  }
  CAcqOwnedList& operator=(const CAcqOwnedList& other) {
    if (this != &other) {
      CAcqOwnedList copy(other);
      m_items.swap(copy.m_items);
      publish();
    }
    return *this;
  }
  ~CAcqOwnedList() = default;

  INT_PTR GetSize() const { return m_count.load(std::memory_order_acquire); }
  INT_PTR GetCount() const { return GetSize(); }
  BOOL IsEmpty() const { return GetSize() == 0; }
  // Null for an index outside the list.
  T* GetAt(INT_PTR i) const {
    return (i >= 0 && i < static_cast<INT_PTR>(m_items.size())) ? m_items[static_cast<size_t>(i)].get() : nullptr;
  }
  T* operator[](INT_PTR i) const { return GetAt(i); }
  // Takes ownership; returns the new index, or -1 for a null element (the list holds none).
  INT_PTR Add(T* item) {
    if (!item) return -1;
    m_items.emplace_back(item);
    publish();
    return static_cast<INT_PTR>(m_items.size()) - 1;
  }
  INT_PTR Add(std::unique_ptr<T> item) { return Add(item.release()); }
  // Removes and frees the element at i; nothing for an index outside the list.
  void RemoveAt(INT_PTR i) {
    if (i < 0 || i >= static_cast<INT_PTR>(m_items.size())) return;
    m_items.erase(m_items.begin() + i);
    publish();
  }
  void RemoveAll() {
    m_items.clear();
    publish();
  }

 private:
  void publish() { m_count.store(static_cast<INT_PTR>(m_items.size()), std::memory_order_release); }
  std::vector<std::unique_ptr<T>> m_items;
  std::atomic<INT_PTR> m_count{0};
};

// One received trigger.
struct ACQ_TRIG_RCV_MARK {
  int trigValue = 0;
  int trialIdx = 0;
  int chnlIdx = 0;
  unsigned long long sampleBefore = 0;
  unsigned long long sampleNow = 0;
};

// One trigger mark set: the expected trigger and the triggers received into it.
struct ACQ_TRIG_MARK_SETS {
  int setFlag = 1;
  CString setName = "Trigger";
  int sourceType = 3;
  int synchronize = 0;
  int average = 0;
  CString avgName = "TrigAverage";
  int pattern = 1;
  int mask = -1;
  int offset = 0;
  int totalExpect = 0;
  int rcvCount = 0;
  CAcqOwnedList<ACQ_TRIG_RCV_MARK> rcvTrigs;
  int listRow = -1;
};

class CStimTrig : public CGeomqv {
 public:
  CStimTrig() { chnlGeomType = geomStimTrig; }
  CStimTrig(const CStimTrig& other);
  CStimTrig& operator=(const CStimTrig& other);
  ~CStimTrig() override = default;

  // With doClean non-zero: frees all sets and makes none current. Returns 1.
  int cleanTrigMk(int unused, int doClean);
  // The first set shown in list row `row`, made current; null when none is.
  ACQ_TRIG_MARK_SETS* getSelectStim(int row);
  // The set at idx (-1: the current one), clamped to the list; null for an empty list.
  ACQ_TRIG_MARK_SETS* getAcqStim(int idx) const;
  // Removes and frees the set at idx (-1: the current one, clamped); the number of sets left.
  int deleteTrig(int idx);
  // Expected / received counts over the synchronising sets; safe during a run.
  int getStimTrigTotalSyn() const;
  int getStimTrigTotalRcv() const;
  // Resets the totals and empties the received triggers of every set; returns totalExpected.
  int ready4MonitRecord();
  // Files one received trigger under the first set with that pattern (1), or under the
  // unmatched set (0).
  int addNewTrg(int trigValue, int trialIdx, int chnlIdx, unsigned long long sampleBefore,
                unsigned long long sampleNow);
  // " ||Trig:expected->received"; safe to call while a run adds triggers.
  CString getRtStimTrigInfo() const;

  CString trigName = "Trig";
  CString acqTrigName = "AcqTrig";
  int reservedValue = 0;
  int channelType = 602;
  int crntSetIdx = -1;
  CAcqOwnedList<ACQ_TRIG_MARK_SETS> trigMarkSets;
  ACQ_TRIG_MARK_SETS unmatchedSet;
  std::atomic<int> totalExpected{0};
  std::atomic<int> totalReceived{0};

 protected:
  // The index that -1 (current set) and out-of-range values stand for; -1 for an empty list.
  INT_PTR clampedIndex(int idx) const;
};

class CStimTrig09File : public CStimTrig {
 public:
  CStimTrig09File() = default;

  // Stores (version 200200210) or loads the "STIMTRIG" record; 1, or 0 for a refused record.
  int serializeqv(CArchive& ar);

 private:
  int serializeqv20090701(CArchive& ar);
  int serializeqv20200210(CArchive& ar);
};

class CStimTrigqv : public CStimTrig09File {
 public:
  CStimTrigqv() = default;
  CStimTrigqv(const CStimTrigqv&) = default;
  // Copies the definition: chnlGeomType, the names, the sets and the current index. The
  // target keeps its other geometry fields, reservedValue, channelType, unmatched set and totals.
  CStimTrigqv& operator=(const CStimTrigqv& other);

  // Opens the trigger setting dialog on this definition, whose sets it edits at once; 1 when
  // it was closed with Exit, 0 otherwise (the edits stay either way).
  int setupTrig();
};
