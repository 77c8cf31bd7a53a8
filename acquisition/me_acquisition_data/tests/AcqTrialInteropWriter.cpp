// Writes the trial file that the interop test reads with the data-set model's reader (its own
// translation unit: the two models' headers declare records of the same name).
#include "acquisition/me_acquisition_data/tests/AcqTrialInteropWriter.h"

#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"
#include "acquisition/me_acquisition_data/tests/TrialFixture.h"
#include "core/sensors/electric/MtgUnit4CommonRef.h"
#include "core/sensors/electric/SeegProbe.h"

namespace interop {

int writeTrial(const CString& path) {
  CMeAcqTrialqv a;
  trialtest::placeSensor(trialtest::add(a, 100, "MEG001", kMeg), 0.01, 0.02, 0.09);
  trialtest::placeElectrode(trialtest::add(a, 302, "Fz", kEeg), 0.0, 0.05, 0.08);
  trialtest::add(a, 600, "STI", kTrig);
  a.currentChannel = 1;
  a.trigMarkValue1 = 5000;
  a.trigMarkLabel = "Stim";
  a.commonRef = new CMtgUnit4CommonRefqv;
  a.commonRef->refName = "CAR";
  a.commonRefApplied = 1;
  a.seegProbes.Add(new CSeegProbeqv);
  a.resampleOn = 1;
  a.resampleFactor = 4;
  CString target = path, folder;
  return a.saveTrialData4Acq(target, folder);
}

}  // namespace interop
