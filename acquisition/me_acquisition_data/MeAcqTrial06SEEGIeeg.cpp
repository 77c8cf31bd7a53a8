// The SEEG probes of a trial: an owned, ordered list with a current probe.
#include <algorithm>

#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"
#include "core/sensors/electric/SeegProbe.h"

namespace {
// Manages the probes through indexes that are clamped rather than refused. An index of -1 means
// the current probe, and others are moved into range: with 3 probes, 7 gives 2. The count must be
// above 0 before clamping, so callers test for an empty list first.
int clampInto(int index, INT_PTR count) { return static_cast<int>(std::clamp<INT_PTR>(index, 0, count - 1)); }
}  // namespace

// Takes ownership and makes the new probe current. The result 0 stands for a null probe as well as
// for the first index.
int CMeAcqTrial06SEEGIeeg::addSeegProbe(CSeegProbeqv* probe) {
  if (!probe) return 0;
  currentSeegProbe = static_cast<int>(seegProbes.Add(probe));
  return currentSeegProbe;
}

CSeegProbeqv* CMeAcqTrial06SEEGIeeg::getSeegProbe(int index) const {
  const INT_PTR count = seegProbes.GetSize();
  if (count == 0) return nullptr;
  if (index == -1) index = currentSeegProbe;
  return static_cast<CSeegProbeqv*>(seegProbes[clampInto(index, count)]);
}

int CMeAcqTrial06SEEGIeeg::getSeegProbeCrntID() {
  const INT_PTR count = seegProbes.GetSize();
  if (count == 0) return 0;
  currentSeegProbe = clampInto(currentSeegProbe, count);
  return currentSeegProbe;
}

int CMeAcqTrial06SEEGIeeg::deleteSeegProbe(int index) {
  INT_PTR count = seegProbes.GetSize();
  if (count == 0) return 0;
  if (index == -1) index = currentSeegProbe;
  index = clampInto(index, count);
  if (auto* probe = static_cast<CSeegProbeqv*>(seegProbes[index])) {
    delete probe;
    seegProbes.RemoveAt(index);
    --count;
  }
  // Deleting the last of 3 probes while it is current moves currentSeegProbe from 2 to 1.
  if (currentSeegProbe < 0 || count == 0) currentSeegProbe = 0;
  else if (currentSeegProbe >= count) currentSeegProbe = static_cast<int>(count - 1);
  return static_cast<int>(count);
}

int CMeAcqTrial06SEEGIeeg::cleanSeegProbe() {
  const INT_PTR count = seegProbes.GetSize();
  for (INT_PTR i = 0; i < count; ++i) delete static_cast<CSeegProbeqv*>(seegProbes[i]);
  seegProbes.RemoveAll();
  return static_cast<int>(count);
}
