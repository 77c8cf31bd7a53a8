// The pattern-reversal kind: preparation, the Fast and Safe send paths and its archive.
#include "stimulus/visual/visual_stimulus/PatternReversal.h"

#include "stimulus/d3d/D3Dstim.h"
#include "stimulus/items/stimulus_general/StimArchive.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"
#include "afx/String.h"

// Shows two checkerboards in turn, one per send, so that successive stimuli reverse the pattern.
// m_nPhaseIndex remembers which board was shown last and is turned before each send. The Fast path
// copies the board surfaces made by stimPreparation, so that has to run first; the Safe path has
// the board drawn at send time. Both boards and the phase index are kept in the archive.
IMPLEMENT_DYNAMIC(CStimParaqvVisualqvPatternReversal, CStimParaqvVisualqv)
IMPLEMENT_DYNAMIC(CStimParaqvVisualqvPatternReversal09File, CStimParaqvVisualqvPatternReversal)
IMPLEMENT_DYNAMIC(CStimParaqvVisualqvPatternReversalqv, CStimParaqvVisualqvPatternReversal09File)

CStimParaqvVisualqvPatternReversal::CStimParaqvVisualqvPatternReversal() {
  m_strStimName = CString("Pattern Reversal");
  m_nTrial = 30;
  m_fStimTime = 300.0f;
  m_fIntvlTime = 0.0f;
  m_bShowIntvl = false;
}

CStimParaqvVisualqvPatternReversal::~CStimParaqvVisualqvPatternReversal() {
  // The presenter may still hold surfaces this item asked for; give them back.
  stimClean();
}

int CStimParaqvVisualqvPatternReversal::stimPreparation(int mode) {
  if (mode != -1) m_nReserved2 = mode;
  CD3Dstimqv* presenter = getStaticD3Dstimqv();
  // The surfaces go back before the boards are overwritten and new ones made, and also when the
  // mode needs none.
  stimClean();
  if (m_nReserved2 != 1 && m_nReserved2 != 2) return m_nReserved2 == 3 ? 1 : 0;
  if (!presenter) return 0;
  // The second board is made from the first, so its own earlier settings do not survive a
  // preparation. This happens before either board gets its new surface.
  m_board[1] = m_board[0];
  m_board[0].initCheckBoardSurface(presenter, m_pFixPoint.get(), 1);
  m_board[1].initCheckBoardSurface(presenter, m_pFixPoint.get(), 0);
  return 1;
}

int CStimParaqvVisualqvPatternReversal::sendStim(DWORD& onset) {
  return sendForMode(
      onset, true, [this](DWORD& t) { return sendStim_Fast(t); }, [this](DWORD& t) { return sendStim_Safe(t); });
}

int CStimParaqvVisualqvPatternReversal::sendStim_Fast(DWORD& onset) {
  CD3Dstimqv* presenter = getStaticD3Dstimqv();
  if (!presenter) return 0;
  // Starting from 0, the sends show board 1, 0, 1 and so on. Any non-zero value turns to 0, so the
  // index is valid for m_board whatever was loaded. It has turned even if the send then fails.
  m_nPhaseIndex = m_nPhaseIndex ? 0 : 1;
  CD3DSurfaceStimqv* surface = m_board[m_nPhaseIndex].getCheckBoardSurface();
  if (!surface || !presenter->blitOffScrnSurfce2DDVS(surface)) return 0;
  return presentStimOnset(presenter, onset);
}

int CStimParaqvVisualqvPatternReversal::sendStim_Safe(DWORD& onset) {
  CD3Dstimqv* presenter = getStaticD3Dstimqv();
  if (!presenter) return 0;
  m_nPhaseIndex = m_nPhaseIndex ? 0 : 1;
  // Board 0 is drawn with phase 1 and board 1 with phase 0, the same pairing as in
  // stimPreparation, so both paths show the same sequence.
  const int phase = m_nPhaseIndex == 0 ? 1 : 0;
  if (!m_board[m_nPhaseIndex].sendCheckBoardSafe(presenter, m_pFixPoint.get(), phase)) return 0;
  return presentStimOnset(presenter, onset);
}

int CStimParaqvVisualqvPatternReversal::stimClean() {
  CD3Dstimqv* presenter = getStaticD3Dstimqv();
  for (CCheckBoardqv& board : m_board) board.cleanCheckBoardSurface(presenter);
  return 1;
}

int CStimParaqvVisualqvPatternReversal09File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString(kTag) << kVersion20030309;
    if (!serializeStimParaqvVisualqv_obsolete20060507(ar)) return 0;
    ar << m_nPhaseIndex << m_nPatternCount;
    m_board[0].serialize(ar);
    m_board[1].serialize(ar);
    return 1;
  }
  if (!readStimArchiveTagWhole(ar, kTag, kVersion20030309, "CStimParaqvVisualqvPatternReversalqv")) return 0;
  return loadKindRecord(ar, [this](CArchive& ar) {
    int phase = 0, count = 0;
    ar >> phase >> count;
    // Read into local boards, so an unreadable second board does not leave the item with a new
    // first one.
    CCheckBoardqv boards[2];
    // A board that cannot be read makes the whole record unreadable.
    if (!boards[0].serialize(ar) || !boards[1].serialize(ar)) return false;
    // Not checked here, because the send paths bring it to 0 or 1 before using it as an index.
    m_nPhaseIndex = phase;
    m_nPatternCount = count;
    m_board[0] = boards[0];
    m_board[1] = boards[1];
    m_board[0].m_rcArea = boards[0].m_rcArea;
    m_board[1].m_rcArea = boards[1].m_rcArea;
    return true;
  });
}
