// The impedance list: its rows from the trial's EEG channels and how they are painted.
#include "acquisition/me_acquisition_test_impedance/ListEegImpedance.h"

#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"
#include "acquisition/me_acquisition_test_impedance/StaticImpedanceMap.h"
#include "afxui/DC.h"
#include "afxui/SystemColors.h"
#include "afxui/WndClass.h"

namespace {
constexpr DWORD kUseTabStops = 0x0080;  // LBS_USETABSTOPS
}  // namespace

IMPLEMENT_DYNAMIC(CListEegImpedance, CListBox)

int CListEegImpedance::fillImpedanceList(CMeAcqTrialqv* trial) {
  // Cleared before the checks, so the list is empty rather than outdated when the result is 0.
  ResetContent();
  if (trial) m_pTrial = trial;
  if (!m_pTrial) return 0;
  CMeAcqTrialqv* t = m_pTrial;
  if (t->getTotalChannel() <= 0 || !t->channels) return 0;
  const int current = t->currentChannel;
  for (int i = 0; i < t->getTotalChannel(); ++i) {
    CMeAcgChannelqv* c = t->channels[i];
    if (!c || !c->isEEGChannel()) continue;
    // Passing false only looks a status up, so filling the list doesn't create one for channels
    // that were never measured.
    const ImpedanceReading r = m_pMap ? m_pMap->readElectrode(c, false) : ImpedanceReading();
    CString text;
    COLORREF colour = kNoDataColour;
    if (r.hasStatus) {
      text.Format("<%d> %s (EEG:%d Size:%d %f)", i, static_cast<LPCTSTR>(t->getChannelName(i)), r.eegNumber,
                  r.windowSize, r.impedance);
      colour = r.colour;
    } else {
      text.Format("<%d> %s (No impedance data)", i, static_cast<LPCTSTR>(t->getChannelName(i)));
    }
    const int row = AddString(text);
    // AddString reports failure with a negative value; such a channel gets no row.
    if (row < 0) continue;
    // DrawItem gets the colour back from here, so a row keeps it until the list is filled again.
    SetItemData(row, colour);
    // Rows and channel indices differ because other channels are skipped: if channel 0 is not EEG
    // and channel 1 is, the first row stands for channel 1.
    c->eegListNumber = row;
    if (i == current) SetCurSel(row);
  }
  return 1;
}

void CListEegImpedance::MeasureItem(LPMEASUREITEMSTRUCT measureItem) {
  if (measureItem) measureItem->itemHeight = static_cast<UINT>(GetSystemMetrics(SM_CYMENUCHECK));
}

void CListEegImpedance::DrawItem(LPDRAWITEMSTRUCT drawItem) {
  CDC* dc = drawItem ? CDC::FromHandle(drawItem->hDC) : nullptr;
  // An item number of -1 is what Windows sends for a list without rows, where there is no text to
  // fetch.
  if (!dc || drawItem->itemID == static_cast<UINT>(-1)) return;
  CRect rect(drawItem->rcItem);
  const COLORREF colour = static_cast<COLORREF>(drawItem->itemData);
  const bool selected = (drawItem->itemState & ODS_SELECTED) != 0;
  const bool disabled = (drawItem->itemState & ODS_DISABLED) != 0;
  const UINT action = drawItem->itemAction;
  // A selected row is filled with its own electrode colour, which is why its text needs the
  // inverse below.
  if (selected && (action & (ODA_DRAWENTIRE | ODA_SELECT))) dc->FillSolidRect(&rect, colour);
  if (!selected && (action & ODA_SELECT)) dc->FillSolidRect(&rect, GetSysColor(COLOR_WINDOW));
  if (action & ODA_FOCUS) dc->DrawFocusRect(&rect);
  COLORREF text;
  if (colour != 0) {
    // Inverts the 24 colour bits for contrast: 0xFF7D7D gives 0x008282.
    text = selected ? (~colour & 0xFFFFFF) : disabled ? GetSysColor(COLOR_GRAYTEXT) : colour;
  } else {
    // A colour of 0 is treated as no colour of its own and takes the system text colours.
    text = selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : disabled ? GetSysColor(COLOR_GRAYTEXT) : GetSysColor(COLOR_WINDOWTEXT);
  }
  CString label;
  GetText(static_cast<int>(drawItem->itemID), label);
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  const COLORREF oldText = dc->SetTextColor(text);
  UINT format = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
  if (GetStyle() & kUseTabStops) format |= DT_EXPANDTABS;
  dc->DrawText(label, &rect, format);
  // The context belongs to the caller, so its text colour and background mode are put back.
  dc->SetTextColor(oldText);
  dc->SetBkMode(oldMode);
}
