// CStimParaqvVisualqvPatternReversal ... qv: the pattern-reversal kind of the visual item: two
// checkerboards in opposite phases, shown in turn at successive stimuli, and its
// "STIMPARMPATTERN" archive.
#pragma once

#include "stimulus/visual/visual_stimulus/CheckBoard.h"
#include "stimulus/visual/visual_stimulus/StimParaVisual.h"

class CStimParaqvVisualqvPatternReversal : public CStimParaqvVisualqv {
  DECLARE_DYNAMIC(CStimParaqvVisualqvPatternReversal)

 public:
  CStimParaqvVisualqvPatternReversal();
  ~CStimParaqvVisualqvPatternReversal() override;

  // A mode other than -1 becomes the send mode. Modes 1 and 2 prepare both boards' surfaces
  // (board 1 takes board 0's settings): 1, 0 without presenter. Mode 3 prepares nothing: 1.
  // Any other mode: 0.
  int stimPreparation(int mode) override;
  // Shows the other phase: 1 once presented and triggered. 0 for an unknown send mode, no
  // presenter, no prepared surface, a stopped run or a failed present.
  int sendStim(DWORD& onset) override;
  int stimClean() override;

  int m_nPhaseIndex = 0;  // the board shown last
  int m_nPatternCount = 2;
  CCheckBoardqv m_board[2];  // board 0 in phase 1, board 1 in phase 0

 private:
  int sendStim_Fast(DWORD& onset);
  int sendStim_Safe(DWORD& onset);
};

class CStimParaqvVisualqvPatternReversal09File : public CStimParaqvVisualqvPatternReversal {
  DECLARE_DYNAMIC(CStimParaqvVisualqvPatternReversal09File)

 public:
  static constexpr const char* kTag = "STIMPARMPATTERN";
  static constexpr int kVersion20030309 = 20030309;

  // 1; 0 for a foreign or damaged record, which leaves the item unchanged.
  int serialize(CArchive& ar) override;
};

class CStimParaqvVisualqvPatternReversalqv : public CStimParaqvVisualqvPatternReversal09File {
  DECLARE_DYNAMIC(CStimParaqvVisualqvPatternReversalqv)
};
