// The stimulus window's background sound and its preface and end notes.
#include "stimulus/sequencer/WndAVStim.h"

#include "afx/MultimediaTimer.h"
#include "stimulus/items/HearingStimuli/StimFaceAuditory.h"
#include "stimulus/items/stimulus_general/StimPara.h"
#include "stimulus/visual/visual_stimulus/StimFaceVisual.h"

// The playback and note calls here work on items that the window does not own, and an unset item
// or switch makes them do nothing. The background switches are stored first and read when playback
// starts, so a later change does not affect a sound already playing. Stopping ignores the switches
// and cleans up whatever item is set at that moment.
int CWndAVStimqv::setBackgroundSndPlayInfo(bool play, bool loop) {
  m_bPlayBkgrndSnd = play ? 1 : 0;
  m_bLoopBkgrndSnd = loop ? 1 : 0;
  return 1;
}

int CWndAVStimqv::playBackgroundSndLoop() {
  if (!m_bPlayBkgrndSnd || !m_pBkgrndSnd) return 1;
  if (!m_pBkgrndSnd->stimPreparation(-1)) return 0;
  if (m_bLoopBkgrndSnd) return m_pBkgrndSnd->playLoop();
  // Played once, as a stimulus of its own: it is due now, whatever wait the last run left.
  CStimPara8Stim::setRTStimTimePoint(timeGetTime());
  CStimPara8Stim::setRTNextWaitTime(0);
  DWORD t = timeGetTime();
  return m_pBkgrndSnd->sendStim(t);
}

int CWndAVStimqv::stopPlayBackgroundSnd() {
  if (!m_pBkgrndSnd) return 0;
  m_pBkgrndSnd->stopLoop();
  m_pBkgrndSnd->stimClean();
  return 1;
}

int CWndAVStimqv::giveNotes(CStimFaceqvVisualqv* visual, int showVisual, CStimFaceqvAuditoryqv* auditory,
                            int playAuditory) {
  int given = 0;
  if (showVisual && visual && visual->showVisualNote()) ++given;
  // The sound is tried even when the picture failed, and a failed note is left out of the count,
  // so a result of 1 does not tell which was given.
  if (playAuditory && auditory && auditory->deliveryNoticeSound()) ++given;
  return given;
}

int CWndAVStimqv::showPreface() {
  return giveNotes(m_pPrefaceVisual, m_bPrefaceVisual, m_pPrefaceAuditory, m_bPrefaceAuditory);
}

int CWndAVStimqv::showEndnote() {
  return giveNotes(m_pEndnoteVisual, m_bEndnoteVisual, m_pEndnoteAuditory, m_bEndnoteAuditory);
}
