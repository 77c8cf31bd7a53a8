// What the filter settings dialogs share of their templates and their data exchange: the filter
// group, the offset and trend switches, and the exchange of the filter and offset options. D is
// the dialog class; its control ids have the same names in every such dialog.
#pragma once

#include "afxui/afxui.h"
#include "analysis/data_process/FilterDialogOptions.h"

#include <vector>

namespace filterdlg {

// What the filter groups of the templates write differently.
struct FilterGroupTexts {
  const char* lowPass;
  const char* highPass;
  const char* notch;
  int switchWidth;  // the low, high and band pass switches
  int notchWidth;
  int edgeX;  // the low and high pass edits; their limit labels follow them to the group's edge
  const char* notchLowEdge;
  const char* notchHighEdge;
  const char* powerCenter;
};

// The "Filters" group: five filters with their edges, the power line's centre, width, choice and
// harmonics.
template <class D>
void addFilterGroup(std::vector<afxui::DialogControl>& c, const FilterGroupTexts& t) {
  using afxui::Control;
  const int labelX = t.edgeX + 39, labelWidth = 155 - labelX;
  const afxui::DialogControl group[] = {
      {IDC_STATIC, Control::GroupBox, "Filters", 7, 30, 150, 142},
      {D::IDC_LOW_ON, Control::CheckBox, t.lowPass, 13, 42, t.switchWidth, 10, WS_GROUP},
      {D::IDC_LOW_HZ, Control::Edit, "", t.edgeX, 40, 36, 13, ES_AUTOHSCROLL},
      {D::IDC_LOW_LABEL, Control::Text, "Hz", labelX, 42, labelWidth, 8},
      {D::IDC_HIGH_ON, Control::CheckBox, t.highPass, 13, 57, t.switchWidth, 10},
      {D::IDC_HIGH_HZ, Control::Edit, "", t.edgeX, 55, 36, 13, ES_AUTOHSCROLL},
      {D::IDC_HIGH_LABEL, Control::Text, "Hz", labelX, 57, labelWidth, 8},
      {D::IDC_BAND_ON, Control::CheckBox, "Band Pass", 13, 72, t.switchWidth, 10},
      {IDC_STATIC, Control::Text, "Low Edge (Hz)", 13, 86, 50, 8},
      {D::IDC_BAND_LOW, Control::Edit, "", 64, 84, 30, 13, ES_AUTOHSCROLL},
      {IDC_STATIC, Control::Text, "High Edge(Hz)", 97, 86, 27, 8},
      {D::IDC_BAND_HIGH, Control::Edit, "", 125, 84, 28, 13, ES_AUTOHSCROLL},
      {D::IDC_NOTCH_ON, Control::CheckBox, t.notch, 13, 100, t.notchWidth, 10},
      {IDC_STATIC, Control::Text, t.notchLowEdge, 13, 114, 50, 8},
      {D::IDC_NOTCH_LOW, Control::Edit, "", 64, 112, 30, 13, ES_AUTOHSCROLL},
      {IDC_STATIC, Control::Text, t.notchHighEdge, 97, 114, 27, 8},
      {D::IDC_NOTCH_HIGH, Control::Edit, "", 125, 112, 28, 13, ES_AUTOHSCROLL},
      {D::IDC_POWER_ON, Control::CheckBox, "Power  Noise", 13, 128, 60, 10},
      {IDC_STATIC, Control::Text, t.powerCenter, 13, 142, 40, 8},
      {D::IDC_POWER_HZ, Control::Edit, "", 54, 140, 26, 13, ES_AUTOHSCROLL},
      {IDC_STATIC, Control::Text, "Width (Hz)", 83, 142, 36, 8},
      {D::IDC_POWER_WIDTH, Control::Edit, "", 121, 140, 30, 13, ES_AUTOHSCROLL},
      {D::IDC_60HZ, Control::RadioButton, "60 Hz", 13, 157, 32, 10, WS_GROUP},
      {D::IDC_50HZ, Control::RadioButton, "50 Hz", 47, 157, 32, 10},
      {D::IDC_OTHER_HZ, Control::RadioButton, "Other", 81, 157, 32, 10},
      {IDC_STATIC, Control::Text, "Harmonic", 115, 128, 32, 8},
      {D::IDC_HARMONICS, Control::Edit, "", 126, 155, 25, 13, ES_AUTOHSCROLL | WS_GROUP},
  };
  c.insert(c.end(), std::begin(group), std::end(group));
}

// The "Offset and trend" group of groupHeight: the four removal switches and the three bases.
template <class D>
void addOffsetSwitches(std::vector<afxui::DialogControl>& c, int groupHeight) {
  using afxui::Control;
  const afxui::DialogControl group[] = {
      {IDC_STATIC, Control::GroupBox, "Offset and trend", 164, 4, 159, groupHeight},
      {D::IDC_DC_BEFORE, Control::CheckBox, "Remove DC Offset (Before Filter)", 170, 16, 150, 10},
      {D::IDC_TREND_BEFORE, Control::CheckBox, "Remove Linear Trend (Before Filter)", 170, 30, 150, 10},
      {D::IDC_DC_AFTER, Control::CheckBox, "Remove DC Offset (After Filter)", 170, 44, 150, 10},
      {D::IDC_TREND_AFTER, Control::CheckBox, "Remove Linear Trend (After Filter)", 170, 58, 150, 10},
      {D::IDC_BASE_PRE, Control::RadioButton, "Pre-trigger", 170, 74, 50, 10, WS_GROUP},
      {D::IDC_BASE_WHOLE, Control::RadioButton, "Whole trial", 222, 74, 50, 10},
      {D::IDC_BASE_RANGE, Control::RadioButton, "Range", 274, 74, 40, 10},
  };
  c.insert(c.end(), std::begin(group), std::end(group));
}

// The switches and edges of the low, high, band and notch filters.
template <class D>
void exchangeFilters(CDataExchange* pDX, FilterDialogOptions& o) {
  DDX_Check(pDX, D::IDC_LOW_ON, o.lowPassOn);
  DDX_Text(pDX, D::IDC_LOW_HZ, o.lowPassHz);
  DDX_Check(pDX, D::IDC_HIGH_ON, o.highPassOn);
  DDX_Text(pDX, D::IDC_HIGH_HZ, o.highPassHz);
  DDX_Check(pDX, D::IDC_BAND_ON, o.bandPassOn);
  DDX_Text(pDX, D::IDC_BAND_LOW, o.bandPassLowHz);
  DDX_Text(pDX, D::IDC_BAND_HIGH, o.bandPassHighHz);
  DDX_Check(pDX, D::IDC_NOTCH_ON, o.notchOn);
  DDX_Text(pDX, D::IDC_NOTCH_LOW, o.notchLowHz);
  DDX_Text(pDX, D::IDC_NOTCH_HIGH, o.notchHighHz);
}

// The power-line filter: switch, centre, width, harmonics and the choice of line frequency.
template <class D>
void exchangePowerLine(CDataExchange* pDX, FilterDialogOptions& o) {
  DDX_Check(pDX, D::IDC_POWER_ON, o.powerLineOn);
  DDX_Text(pDX, D::IDC_POWER_HZ, o.powerLineHz);
  DDX_Text(pDX, D::IDC_POWER_WIDTH, o.powerLineWidthHz);
  DDX_Text(pDX, D::IDC_HARMONICS, o.harmonics);
  DDX_Radio(pDX, D::IDC_60HZ, o.powerLineChoice);
}

// The offset and trend switches, the base and its range.
template <class D>
void exchangeOffsets(CDataExchange* pDX, FilterDialogOptions& o) {
  DDX_Check(pDX, D::IDC_DC_BEFORE, o.dcOffBefore);
  DDX_Check(pDX, D::IDC_TREND_BEFORE, o.trendOffBefore);
  DDX_Check(pDX, D::IDC_DC_AFTER, o.dcOffAfter);
  DDX_Check(pDX, D::IDC_TREND_AFTER, o.trendOffAfter);
  DDX_Radio(pDX, D::IDC_BASE_PRE, o.offsetBase);
  DDX_Text(pDX, D::IDC_RANGE_START, o.rangeStart);
  DDX_Text(pDX, D::IDC_RANGE_END, o.rangeEnd);
}

}  // namespace filterdlg
