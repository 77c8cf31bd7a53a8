// The trials of a scan told by their dataset and index, not by the trial objects: opening
// another trial unloads the object a caller holds, and the same trial read again is another
// object, which may even take the address of one unloaded before.
#pragma once

class CMDTrialqv;
class CMEGData;

// One trial of a dataset, such as the trial a normalisation factor belongs to.
class CScanTrialRef {
 public:
  // Refers to `trial` when `data` holds it loaded in one of its slots; otherwise to none, and
  // false.
  bool refer(const CMEGData* data, const CMDTrialqv* trial);
  void clear() { *this = CScanTrialRef(); }
  // A trial object that stands for the trial referred to while a scan reads it (a filtered copy
  // of it); null for none.
  void setStandIn(const CMDTrialqv* copy) { m_standIn = copy; }
  // Whether `trial` is the trial referred to: the object its dataset now holds at its index, or
  // the stand-in.
  bool is(const CMDTrialqv* trial) const;
  const CMEGData* dataset() const { return m_data; }
  int index() const { return m_index; }

 private:
  const CMEGData* m_data = nullptr;  // not owned
  int m_index = -1;
  const CMDTrialqv* m_standIn = nullptr;  // not owned
};

namespace srcscan {

// After a pass over the trials: the trial scanned last (`last`, -1 when the pass opened none)
// stays the dataset's current trial, or else the trial current before the pass (`before`).
// The pass and a work trial's return may have unloaded it, so it is opened again; a dataset
// whose trials have no files to open them from keeps its current trial. The current trial, or
// null when none can be opened.
CMDTrialqv* holdCurrentAfterPass(CMEGData& data, int last, int before);

}  // namespace srcscan
