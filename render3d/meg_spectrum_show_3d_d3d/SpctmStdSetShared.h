// What the spectrum display-parameter dialogs share: their common template rows (the classes
// use the same control ids), the list of up to 12 repainted windows, the two range scroll
// bars and the scale-size radio choice.
#pragma once

#include "afx/MessageBox.h"
#include "afxui/DataExchange.h"
#include "afxui/DialogTemplate.h"
#include "afxui/MessageMap.h"
#include "afxui/ScrollBar.h"
#include "afxui/Wnd.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

// The message-map entries the display-parameter dialogs share (inside BEGIN_MESSAGE_MAP).
#define SPCTM_STDSET_MESSAGES()                                                      \
  ON_WM_HSCROLL()                                                                    \
  ON_CBN_SELCHANGE(ThisClass::IDC_WINDOW, &ThisClass::OnSelWindow)                   \
  ON_CBN_SELCHANGE(ThisClass::IDC_PART, &ThisClass::OnSelPart)                       \
  ON_CBN_SELCHANGE(ThisClass::IDC_LEVEL, &ThisClass::OnSelLevel)                     \
  ON_BN_CLICKED(ThisClass::IDC_SCALE_256, &ThisClass::OnScale)                       \
  ON_BN_CLICKED(ThisClass::IDC_SCALE_512, &ThisClass::OnScale)                       \
  ON_BN_CLICKED(ThisClass::IDC_SCALE_768, &ThisClass::OnScale)                       \
  ON_BN_CLICKED(ThisClass::IDC_SCALE_1024, &ThisClass::OnScale)                      \
  ON_BN_CLICKED(ThisClass::IDC_POLARITY, &ThisClass::OnPolarity)                     \
  ON_BN_CLICKED(ThisClass::IDC_GET_RANGE, &ThisClass::OnGetRange)                    \
  ON_BN_CLICKED(ThisClass::IDC_SET_TRIAL, &ThisClass::OnSetTrial)                    \
  ON_BN_CLICKED(ThisClass::IDC_SET_CHANNEL, &ThisClass::OnSetChannel)                \
  ON_BN_CLICKED(ThisClass::IDC_FIT_TRIAL, &ThisClass::OnFitTrial)                    \
  ON_BN_CLICKED(ThisClass::IDC_FIT_CHANNEL, &ThisClass::OnFitChannel)                \
  ON_BN_CLICKED(ThisClass::IDC_CHECK_SPECTRUM, &ThisClass::OnCheckSpectrum)          \
  ON_BN_CLICKED(ThisClass::IDC_RAW_DATA, &ThisClass::OnRawData)                      \
  ON_BN_CLICKED(ThisClass::IDC_APPLY, &ThisClass::OnApply)                           \
  ON_BN_CLICKED(ThisClass::IDC_REFRESH, &ThisClass::OnRefresh)                       \
  ON_BN_CLICKED(ThisClass::IDC_UPDATE, &ThisClass::OnUpdate)

namespace spctmstdset {

// The fields of dialog D: labels, the six range edits, the scale choice and the polarity view.
template <class D>
void exchangeFields(CDataExchange* pDX, D& d) {
  DDX_Text(pDX, D::IDC_LOW_TEXT, d.m_strLow);
  DDX_Text(pDX, D::IDC_HIGH_TEXT, d.m_strHigh);
  DDX_Text(pDX, D::IDC_SELECT_LOW, d.m_dSelectLow);
  DDX_Text(pDX, D::IDC_SELECT_HIGH, d.m_dSelectHigh);
  DDX_Text(pDX, D::IDC_TRIAL_MIN, d.m_dTrialMin);
  DDX_Text(pDX, D::IDC_TRIAL_MAX, d.m_dTrialMax);
  DDX_Text(pDX, D::IDC_CHNL_MIN, d.m_dChnlMin);
  DDX_Text(pDX, D::IDC_CHNL_MAX, d.m_dChnlMax);
  DDX_Radio(pDX, D::IDC_SCALE_256, d.m_nScaleChoice);
  DDX_Check(pDX, D::IDC_POLARITY, d.m_bPolarityView);
}

inline constexpr int kMaxWindows = 12;
inline constexpr int kScrollMax = 1024, kScrollPage = 102;

// The rows of dialog D from the labels and scroll bars to the buttons; `sensorBox` adds the
// reference-sensor box D::IDC_SENSOR beside the level box.
template <class D>
std::vector<afxui::DialogControl> templateRows(bool sensorBox) {
  using afxui::Control;
  std::vector<afxui::DialogControl> rows;
  rows.push_back({D::IDC_LOW_TEXT, Control::Text, "Low", 7, 7, 110, 8});
  rows.push_back({D::IDC_SCROLL_LOW, Control::ScrollBar, "", 7, 17, 200, 10});
  rows.push_back({D::IDC_HIGH_TEXT, Control::Text, "High", 7, 31, 110, 8});
  rows.push_back({D::IDC_SCROLL_HIGH, Control::ScrollBar, "", 7, 41, 200, 10});
  const struct {
    int id;
    const char* label;
    int x, y;
    DWORD style;
  } edits[] = {{D::IDC_SELECT_LOW, "Select Min", 7, 57, ES_AUTOHSCROLL},
               {D::IDC_SELECT_HIGH, "Select Max", 107, 57, ES_AUTOHSCROLL},
               {D::IDC_TRIAL_MIN, "Trial Min", 7, 75, ES_AUTOHSCROLL | ES_READONLY},
               {D::IDC_TRIAL_MAX, "Trial Max", 107, 75, ES_AUTOHSCROLL | ES_READONLY},
               {D::IDC_CHNL_MIN, "Chnl Min", 7, 93, ES_AUTOHSCROLL | ES_READONLY},
               {D::IDC_CHNL_MAX, "Chnl Max", 107, 93, ES_AUTOHSCROLL | ES_READONLY}};
  for (const auto& e : edits) {
    rows.push_back({IDC_STATIC, Control::Text, e.label, e.x, e.y + 2, 34, 8});
    rows.push_back({e.id, Control::Edit, "", e.x + 36, e.y, 60, 13, e.style});
  }
  const struct {
    int id;
    const char* text;
  } radios[] = {{D::IDC_SCALE_256, "256"}, {D::IDC_SCALE_512, "512"}, {D::IDC_SCALE_768, "768"},
                {D::IDC_SCALE_1024, "1024"}};
  for (int i = 0; i < 4; ++i)
    rows.push_back({radios[i].id, Control::RadioButton, radios[i].text, 7 + 50 * i, 111, 45, 10,
                    DWORD(i == 0 ? WS_GROUP | WS_TABSTOP : 0)});
  const int boxWidth = sensorBox ? 48 : 64, boxStep = boxWidth + 4;
  rows.push_back({D::IDC_WINDOW, Control::DropDownList, "", 7, 127, boxWidth, 60});
  rows.push_back({D::IDC_PART, Control::DropDownList, "", 7 + boxStep, 127, boxWidth, 60});
  rows.push_back({D::IDC_LEVEL, Control::DropDownList, "", 7 + 2 * boxStep, 127, boxWidth, 60});
  if constexpr (requires { D::IDC_SENSOR; })
    if (sensorBox) rows.push_back({D::IDC_SENSOR, Control::DropDownList, "", 7 + 3 * boxStep, 127, boxWidth, 90});
  rows.push_back({D::IDC_POLARITY, Control::CheckBox, " Polarity View", 7, 145, 80, 10, WS_TABSTOP | WS_GROUP});
  const struct {
    int id;
    const char* text;
  } buttons[] = {{D::IDC_GET_RANGE, "Get Data Range"},        {D::IDC_SET_TRIAL, "Set Trial  to Select"},
                 {D::IDC_SET_CHANNEL, "Set Channel to Select"}, {D::IDC_FIT_TRIAL, "Autofit Trial Data"},
                 {D::IDC_FIT_CHANNEL, "Autofit Channel Data"},  {D::IDC_CHECK_SPECTRUM, "Check Spectrum..."},
                 {D::IDC_RAW_DATA, "Raw Data"},                 {D::IDC_APPLY, "Apply"},
                 {D::IDC_REFRESH, "Refresh"},                   {D::IDC_UPDATE, "Update"},
                 {IDOK, "Exit"}};
  for (int i = 0; i < int(std::size(buttons)); ++i)
    rows.push_back({buttons[i].id, buttons[i].id == IDOK ? Control::DefPushButton : Control::PushButton,
                    buttons[i].text, 7 + (i % 3) * 68, 161 + (i / 3) * 18, 64, 14});
  return rows;
}

// 0 for null or a window already listed; else the first free place and 1; with every place
// taken "Spectral settings control maximum 12 windows!" and 0.
inline int addWindow(CWnd* (&list)[kMaxWindows], CWnd* window) {
  if (!window) return 0;
  if (std::find(std::begin(list), std::end(list), window) != std::end(list)) return 0;
  for (CWnd*& place : list)
    if (!place) {
      place = window;
      return 1;
    }
  AfxMessageBox("Spectral settings control maximum 12 windows!");
  return 0;
}

// Every listed window that exists and is shown, invalidated without erasing. 1.
inline int redrawWindows(CWnd* const (&list)[kMaxWindows]) {
  for (CWnd* w : list)
    if (w && w->GetSafeHwnd() && w->IsWindowVisible()) w->Invalidate(FALSE);
  return 1;
}

inline int scaleOfChoice(int choice);

// The fields of dialog D into its renderer, if any: the selected range and the scale size.
template <class D>
void applyFields(D& d) {
  if (!d.m_pRenderer) return;
  d.m_pRenderer->m_dColorHigh = d.m_dSelectHigh;
  d.m_pRenderer->m_dColorLow = d.m_dSelectLow;
  d.m_pRenderer->m_nScaleSize = scaleOfChoice(d.m_nScaleChoice);
}

inline int scaleOfChoice(int choice) { return choice == 0 ? 256 : choice == 1 ? 512 : choice == 2 ? 768 : 1024; }
inline int choiceOfScale(int scale) { return scale == 256 ? 0 : scale == 512 ? 1 : scale == 768 ? 2 : 3; }

// Both bars: range 0 .. 1024, page 102, in the middle.
inline void initScrollBars(CWnd& dlg, int lowId, int highId) {
  for (int id : {lowId, highId}) {
    auto* bar = static_cast<CScrollBar*>(dlg.GetDlgItem(id));
    if (!bar) continue;
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = kScrollMax;
    info.nPage = kScrollPage;
    info.nPos = kScrollMax / 2;
    bar->SetScrollInfo(&info);
  }
}

// The bars at low and high in steps of |trial max| / 1024; kept when that step is 1e-7 or less.
inline void setScrollPositions(CWnd& dlg, int lowId, int highId, double trialMax, double low, double high) {
  const double unit = std::fabs(trialMax) / kScrollMax;
  if (std::fabs(unit) <= 1e-7 || !dlg.GetSafeHwnd()) return;
  const struct {
    int id;
    double value;
  } bars[] = {{lowId, low}, {highId, high}};
  for (const auto& b : bars)
    if (auto* bar = static_cast<CScrollBar*>(dlg.GetDlgItem(b.id)))
      bar->SetScrollPos(int(std::clamp(b.value / unit, 0.0, double(kScrollMax))));
}

// Moves the bar by a scroll code (lines by 1, pages by the page, the ends, the thumb) within
// the range and answers the value of its new position in steps of |trial max| / 1024.
inline double scrollTo(CScrollBar& bar, UINT code, UINT pos, double trialMax) {
  int at = bar.GetScrollPos();
  switch (code) {
    case SB_LINELEFT: at -= 1; break;
    case SB_LINERIGHT: at += 1; break;
    case SB_PAGELEFT: at -= kScrollPage; break;
    case SB_PAGERIGHT: at += kScrollPage; break;
    case SB_LEFT: at = 0; break;
    case SB_RIGHT: at = kScrollMax; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: at = int(pos); break;
    default: break;
  }
  bar.SetScrollPos(std::clamp(at, 0, kScrollMax));
  return std::fabs(trialMax) / kScrollMax * bar.GetScrollPos();
}

}  // namespace spctmstdset
