// The generator operations: run the dialog, then hand its samples to the sound object.
#include "stimulus/sound/sound_process/SndGenerate.h"

#include "stimulus/sound/sound_process/DlgGenerateSineDecaySnd.h"
#include "stimulus/sound/sound_process/DlgGenerateSnd.h"

namespace {

// Runs the dialog; on OK the sound adopts the block, which the dialog then no longer holds.
template <class Dialog>
int generate(CSoundBankx* sound, Dialog& dlg) {
  // The null test comes first, so without a sound no dialog opens.
  if (!sound || dlg.DoModal() != IDOK) return 0;
  sound->setNewSndData(dlg.m_pData, dlg.m_dataSize, dlg.m_wfx);
  // The dialog object dies when the caller returns, so it must not keep a pointer to a block that
  // now belongs to the sound.
  dlg.m_pData = nullptr;
  dlg.m_dataSize = 0;
  return 1;
}

}  // namespace

// The dialog types need no common base: the template asks only for DoModal, m_pData, m_dataSize
// and m_wfx.
int CSndGenerateqv::generateSineSndData(CSoundBankx* sound) {
  CDlgGenerateSineSndx dlg;
  return generate(sound, dlg);
}

int CSndGenerateqv::generateNoiseSndData(CSoundBankx* sound) {
  CDlgGenerateWNoisex dlg;
  return generate(sound, dlg);
}

int CSndGenerateqv::generateSquareSndData(CSoundBankx* sound) {
  CDlgSndGeneratorSquare dlg;
  return generate(sound, dlg);
}

// The coefficient is written only after success, so a cancelled dialog leaves the caller's value
// alone. It can still be read after the hand-over, which clears just the block pointer and the
// size.
int CSndGenerateqvx::generateSineSndDataDecay(CSoundBankx* sound, double& decayCoefficient) {
  CDlgGenerateSineDecaySnd dlg;
  if (!generate(sound, dlg)) return 0;
  decayCoefficient = dlg.m_dDecayCoefficient;
  return 1;
}

int CSndGenerateqvx::generateSineSndDataIncreasDecrease(CSoundBankx* sound, double& increasingTime,
                                                         double& decreasingTime) {
  CDlgGenerateSineIncreaseDecaySnd dlg;
  if (!generate(sound, dlg)) return 0;
  increasingTime = dlg.m_dIncreasingTime;
  decreasingTime = dlg.m_dDecreasingTime;
  return 1;
}

// Runs the same dialog as the function above but also reports the plateau time; all three outputs
// stay untouched when 0 is returned.
int CSndGenerateqvx::generateSineSndDataIncrsPlateauDecrs(CSoundBankx* sound, double& increasingTime,
                                                           double& plateauTime, double& decreasingTime) {
  CDlgGenerateSineIncreaseDecaySnd dlg;
  if (!generate(sound, dlg)) return 0;
  increasingTime = dlg.m_dIncreasingTime;
  plateauTime = dlg.m_dPlateauTime;
  decreasingTime = dlg.m_dDecreasingTime;
  return 1;
}
