// The filter and offset options that the filter settings dialogs show, one member for each
// control, with their transfer from and to the filter settings by groups.
#pragma once

#include "afx/Types.h"
#include "core/settings/FilterDcLtSetting.h"

struct FilterDialogOptions {
  // The five switches, edges and widths of the filters, and the power-line choice and count.
  int lowPassOn = 1;
  int highPassOn = 1;
  int bandPassOn = 0;
  int notchOn = 0;
  int powerLineOn = 0;
  double lowPassHz = 100;
  double highPassHz = 1;
  double bandPassLowHz = 1.25;
  double bandPassHighHz = 100;
  double notchLowHz = 55;
  double notchHighHz = 65;
  double powerLineHz = 60;
  double powerLineWidthHz = 5;
  int powerLineChoice = 0;
  int harmonics = 3;
  // Offset and trend removal, its base and range.
  int dcOffBefore = 0;
  int dcOffAfter = 1;
  int trendOffBefore = 0;
  int trendOffAfter = 0;
  int offsetBase = 1;
  INT64 rangeStart = 0;
  INT64 rangeEnd = 0;
  // Virtual channels and the raw reload.
  int filterVirtualChannels = 0;
  int applyVirtualChannels = 0;
  int loadRawData = 1;

  // Each group's members paired with the settings' members they mirror; the transfers below
  // walk these pairs one way or the other.
  template <class Self, class Settings, class F>
  static void filterPairs(Self& o, Settings& s, F f) {
    f(o.lowPassOn, s.lowPassOn);
    f(o.highPassOn, s.highPassOn);
    f(o.bandPassOn, s.bandPassOn);
    f(o.notchOn, s.notchOn);
    f(o.powerLineOn, s.powerNoiseOn);
    f(o.lowPassHz, s.lowPassHz);
    f(o.highPassHz, s.highPassHz);
    f(o.bandPassLowHz, s.bandPassLowHz);
    f(o.bandPassHighHz, s.bandPassHighHz);
    f(o.notchLowHz, s.notchLowHz);
    f(o.notchHighHz, s.notchHighHz);
    f(o.powerLineHz, s.powerLineHz);
    f(o.powerLineWidthHz, s.powerLineWidthHz);
    f(o.powerLineChoice, s.powerLineChoice);
    f(o.harmonics, s.powerHarmonics);
  }
  template <class Self, class Settings, class F>
  static void offsetPairs(Self& o, Settings& s, F f) {
    f(o.dcOffBefore, s.dcOffsetBefore);
    f(o.dcOffAfter, s.dcOffsetAfter);
    f(o.trendOffBefore, s.trendOffBefore);
    f(o.trendOffAfter, s.trendOffAfter);
    f(o.offsetBase, s.offsetBaseRange);
    f(o.rangeStart, s.rangeStartSample);
    f(o.rangeEnd, s.rangeEndSample);
  }
  template <class Self, class Settings, class F>
  static void virtualPairs(Self& o, Settings& s, F f) {
    f(o.filterVirtualChannels, s.filterVirtualChannels);
    f(o.applyVirtualChannels, s.offsetVirtualChannels);
    f(o.loadRawData, s.loadRawData);
  }
  static constexpr auto takeSetting = [](auto& mine, const auto& setting) { mine = setting; };
  static constexpr auto giveSetting = [](const auto& mine, auto& setting) { setting = mine; };

  void filtersFrom(const CFilterDcLtSettingqv& s) { filterPairs(*this, s, takeSetting); }
  void filtersTo(CFilterDcLtSettingqv& s) const { filterPairs(*this, s, giveSetting); }
  void offsetsFrom(const CFilterDcLtSettingqv& s) { offsetPairs(*this, s, takeSetting); }
  void offsetsTo(CFilterDcLtSettingqv& s) const { offsetPairs(*this, s, giveSetting); }
  void virtualFrom(const CFilterDcLtSettingqv& s) { virtualPairs(*this, s, takeSetting); }
  void virtualTo(CFilterDcLtSettingqv& s) const { virtualPairs(*this, s, giveSetting); }
};
