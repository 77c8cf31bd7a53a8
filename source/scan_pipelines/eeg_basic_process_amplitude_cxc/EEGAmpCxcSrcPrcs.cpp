/*
 * Fits the shared amplitude CxC pipeline to average-referenced electrodes. The constructor
 * switches on the reference and the electrode matching. The slot set-up then creates the inverse
 * data that the slot codes call for, and the pick step runs it first, reads the counts back from
 * that data and caps the amplitude count before handing over to the base class.
 */
#include "source/scan_pipelines/eeg_basic_process_amplitude_cxc/EEGAmpCxcSrcPrcs.h"

#include "afxui/Dialog.h"
#include "dataset/megdata/MEGDataqv.h"
#include "source/common_forward_leadfield/ForwardSrc.h"
#include "source/eeg_forward_leadfield/EegForwardqv.h"
#include "source/eeg_forward_leadfield/MeDataForward.h"
#include "source/pattern_match/source_sensor_pattern_match_e/SrcSEldEcmPickMatch.h"
#include "source/scan_pipelines/meg_basic_process_amplitude_cxc/AmpCxcBeamPickT.h"
#include "source/scan_pipelines/meg_basic_process_amplitude_cxc/AmpCxcForward.h"
#include "source/scan_pipelines/meg_basic_process_amplitude_cxc/AmpCxcPipelineT.h"
#include "source/solver_core/eeg/EDataTimeInverse.h"
#include "source/solver_core/eeg/EInverseqv.h"
#include "virtual_sensors/virtual_sensor_data/VirtSnsPOXlist.h"

#include <new>

// Pairs with the extern template declaration in the header: the member bodies are generated here
// only, so files that include the header link against this instantiation.
template class CAmpCxcPipeline<CMEGAmpCxcSrcPrcs, CMeDataForwardqv, CEegForwardqv, CEDataTimeInverseqv, CEInverseqv>;

CEEGAmpCxcSrcPrcsqv::CEEGAmpCxcSrcPrcsqv() {
  m_averageReference = true;
  m_electrodeMatch = true;
  // The electrode beam pick, its picked potentials referenced to their own average.
  beamPick.reset(std::make_unique<ampcxc::BeamPickT<CSrcSnsEcmCvCPickMatchqv, CFISrcElectrodeLf>>(true));
}

int CEEGAmpCxcSrcPrcsqv::checkInitDataInvAmpCxc() {
  // The base call comes first because the loop below reads the slot codes.
  if (!CMEGAmpCxcSrcPrcs::checkInitDataInvAmpCxc()) return 0;
  ampcxc::InverseSlots<CEDataTimeInverseqv>& s = *m_inverse;
  const int64_t E = shared()->sensors > 0 ? shared()->sensors : 18;
  if (s.amp == nullptr) {
    s.amp.reset(new (std::nothrow) CEDataTimeInverseqv);
    if (s.amp == nullptr) {
      showMessage(CString("Is memory enough?!"));
      return 0;
    }
    // With 32 electrodes this gives 31, with the fallback of 18 it gives 17. Existing data skip
    // this block and keep their counts.
    s.amp->m_nTotalSns = s.amp->m_nNormalSns = static_cast<int32_t>(E - 1);
    s.amp->m_nVectorSns = 0;
  }
  // An amplitude scan makes slot 0 and leaves slots 1 and 2 as they are.
  const int slots = scanMode == kAmplitude ? 1 : 3;
  for (int k = 0; k < slots; ++k) {
    // A slot out of use loses its inverse data.
    if (slotCode[k] < 0 || slotCode[k] > 9) {
      s.slot[k].reset();
      continue;
    }
    if (s.slot[k] != nullptr) continue;
    s.slot[k].reset(new (std::nothrow) CEDataTimeInverseqv);
    if (s.slot[k] == nullptr) {
      showMessage(CString("Is memory enough?!"));
      // What was already made stays in place, so a later call continues from there.
      return 0;
    }
    // The counts are copied once, at creation; later changes to the amplitude data do not reach an
    // existing slot.
    s.slot[k]->m_nTotalSns = s.amp->m_nTotalSns;
    s.slot[k]->m_nNormalSns = s.amp->m_nNormalSns;
    s.slot[k]->m_nVectorSns = s.amp->m_nVectorSns;
  }
  return 1;
}

int CEEGAmpCxcSrcPrcsqv::fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf() {
  if (!checkInitDataInvAmpCxc()) return 0;
  // This must precede the cap, since it overwrites the count with the one in the inverse data: a
  // stored 40 with 6 electrodes is read back as 40, then lowered to 5.
  ampcxc::takeInverseCounts(*this, *m_inverse);
  const int64_t E = shared()->sensors;
  if (E < 1) return 0;
  // The average reference leaves E - 1 independent electrodes for the amplitude pick; the
  // pair slots keep their totals.
  if (ampTotalSensors > E - 1) ampTotalSensors = E - 1;
  // A single electrode is capped to 0 and also ends here, unless the scan is pure CxC.
  if (ampTotalSensors <= 0 && scanMode != kCxc) return 0;
  return CMEGAmpCxcSrcPrcs::fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf();
}
