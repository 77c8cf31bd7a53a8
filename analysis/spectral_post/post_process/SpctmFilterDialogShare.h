// What the spectral filter settings dialogs share: the controls of their templates, the
// hand-over of the filter and offset settings to and from their members, and the spectra they
// work on. D is the dialog class; its members have the same names in every such dialog.
#pragma once

#include "afxui/DialogTemplate.h"
#include "analysis/spectral_post/post_process/MEGSpctmFilter.h"
#include "core/settings/FilterDcLtSetting.h"
#include "dataset/megdata/MEGDataqv.h"

namespace spctmfilterdlg {

using afxui::Control;
using afxui::DialogControl;

inline DialogControl text(int id, int x, int y, int w, const char* t) { return {id, Control::Text, t, x, y, w, 8, 0}; }
inline DialogControl check(int id, int x, int y, int w, const char* t) {
  return {id, Control::CheckBox, t, x, y, w, 10, WS_TABSTOP};
}
inline DialogControl radio(int id, int x, int y, int w, const char* t, DWORD extra = 0) {
  return {id, Control::RadioButton, t, x, y, w, 10, WS_TABSTOP | extra};
}
inline DialogControl edit(int id, int x, int y, int w) {
  return {id, Control::Edit, "", x, y, w, 12, ES_AUTOHSCROLL | WS_TABSTOP};
}
inline DialogControl button(int id, int x, int y, int w, const char* t) {
  return {id, Control::PushButton, t, x, y, w, 14, WS_TABSTOP};
}

// The five filters' switches and edges and the power line's centre, width, harmonics and choice.
template <class D>
void filtersFrom(D& d, const CFilterDcLtSettingqv& s) {
  d.m_lowOn = s.lowPassOn;
  d.m_highOn = s.highPassOn;
  d.m_bandOn = s.bandPassOn;
  d.m_notchOn = s.notchOn;
  d.m_powerOn = s.powerNoiseOn;
  d.m_lowHz = s.lowPassHz;
  d.m_highHz = s.highPassHz;
  d.m_bandLow = s.bandPassLowHz;
  d.m_bandHigh = s.bandPassHighHz;
  d.m_notchLow = s.notchLowHz;
  d.m_notchHigh = s.notchHighHz;
  d.m_powerCentre = s.powerLineHz;
  d.m_powerWidth = s.powerLineWidthHz;
  d.m_harmonics = s.powerHarmonics;
  d.m_powerChoice = s.powerLineChoice;
}
template <class D>
void filtersTo(const D& d, CFilterDcLtSettingqv& s) {
  s.lowPassOn = d.m_lowOn;
  s.highPassOn = d.m_highOn;
  s.bandPassOn = d.m_bandOn;
  s.notchOn = d.m_notchOn;
  s.powerNoiseOn = d.m_powerOn;
  s.lowPassHz = d.m_lowHz;
  s.highPassHz = d.m_highHz;
  s.bandPassLowHz = d.m_bandLow;
  s.bandPassHighHz = d.m_bandHigh;
  s.notchLowHz = d.m_notchLow;
  s.notchHighHz = d.m_notchHigh;
  s.powerLineHz = d.m_powerCentre;
  s.powerLineWidthHz = d.m_powerWidth;
  s.powerHarmonics = d.m_harmonics;
  s.powerLineChoice = d.m_powerChoice;
}

// The DC offset, its base (whole trial or range) and range, the raw reload, the trials.
template <class D>
void offsetFrom(D& d, const CFilterDcLtSettingqv& s) {
  d.m_dc = s.dcOffsetAfter;
  d.m_rangeMode = s.offsetBaseRange == 1 ? 1 : 0;
  d.m_rangeBegin = s.rangeStartSample;
  d.m_rangeEnd = s.rangeEndSample;
  d.m_loadRaw = s.loadRawData;
  d.m_allTrials = d.m_pFilter->m_allTrials;
}
template <class D>
void offsetTo(const D& d, CFilterDcLtSettingqv& s) {
  s.dcOffsetAfter = d.m_dc;
  s.offsetBaseRange = d.m_rangeMode;
  s.rangeStartSample = d.m_rangeBegin;
  s.rangeEndSample = d.m_rangeEnd;
  s.loadRawData = d.m_loadRaw;
  d.m_pFilter->m_allTrials = d.m_allTrials;
}

// The dataset and spectra of the list through the filter, and the rate of the spectra's rows
// (the dataset's over their time step, else the dataset's); false without spectra.
template <class D>
bool takeData(D& d) {
  if (!d.m_pFilter) return false;
  d.m_pFilter->m_pDataSetList = d.m_pDataSetList;
  d.m_pFilter->updateMEGData();
  d.m_pMEGData = d.m_pFilter->m_pMEGData;
  d.m_pSpctmTrial = d.m_pFilter->m_pSpctmTrial;
  if (!d.m_pMEGData || !d.m_pSpctmTrial) return false;
  d.m_rate = CMEGSpctmFilter::rowRate(d.m_pMEGData, d.m_pMEGData->getCurrentTrialPt());
  if (!(d.m_rate > 0)) d.m_rate = d.m_pMEGData->getSampleRate();
  return true;
}

}  // namespace spctmfilterdlg
