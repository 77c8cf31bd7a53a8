// CListEegImpedance: the owner-drawn list of the impedance dialog, one row per EEG channel of
// the trial with its window size and impedance, painted in the electrode's colour.
#pragma once

#include "afxui/afxui.h"

class CMeAcqTrialqv;
class CStaticImpedanceMap;

class CListEegImpedance : public CListBox {
  DECLARE_DYNAMIC(CListEegImpedance)
 public:
  // Colour of a row whose channel has no electrode status yet.
  static constexpr COLORREF kNoDataColour = 0xFF7D7D;

  // Rebuilds the rows from the trial (null: the remembered one); 0 without trial or channels.
  int fillImpedanceList(CMeAcqTrialqv* trial);
  void DrawItem(LPDRAWITEMSTRUCT drawItem) override;
  void MeasureItem(LPMEASUREITEMSTRUCT measureItem) override;

  CMeAcqTrialqv* m_pTrial = nullptr;
  // Reads the electrode values under the map's window lock; without a map no row has data.
  CStaticImpedanceMap* m_pMap = nullptr;
};
