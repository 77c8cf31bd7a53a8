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

  void filtersFrom(const CFilterDcLtSettingqv& s) {
    lowPassOn = s.lowPassOn;
    highPassOn = s.highPassOn;
    bandPassOn = s.bandPassOn;
    notchOn = s.notchOn;
    powerLineOn = s.powerNoiseOn;
    lowPassHz = s.lowPassHz;
    highPassHz = s.highPassHz;
    bandPassLowHz = s.bandPassLowHz;
    bandPassHighHz = s.bandPassHighHz;
    notchLowHz = s.notchLowHz;
    notchHighHz = s.notchHighHz;
    powerLineHz = s.powerLineHz;
    powerLineWidthHz = s.powerLineWidthHz;
    powerLineChoice = s.powerLineChoice;
    harmonics = s.powerHarmonics;
  }
  void filtersTo(CFilterDcLtSettingqv& s) const {
    s.lowPassOn = lowPassOn;
    s.highPassOn = highPassOn;
    s.bandPassOn = bandPassOn;
    s.notchOn = notchOn;
    s.powerNoiseOn = powerLineOn;
    s.lowPassHz = lowPassHz;
    s.highPassHz = highPassHz;
    s.bandPassLowHz = bandPassLowHz;
    s.bandPassHighHz = bandPassHighHz;
    s.notchLowHz = notchLowHz;
    s.notchHighHz = notchHighHz;
    s.powerLineHz = powerLineHz;
    s.powerLineWidthHz = powerLineWidthHz;
    s.powerLineChoice = powerLineChoice;
    s.powerHarmonics = harmonics;
  }
  void offsetsFrom(const CFilterDcLtSettingqv& s) {
    dcOffBefore = s.dcOffsetBefore;
    dcOffAfter = s.dcOffsetAfter;
    trendOffBefore = s.trendOffBefore;
    trendOffAfter = s.trendOffAfter;
    offsetBase = s.offsetBaseRange;
    rangeStart = s.rangeStartSample;
    rangeEnd = s.rangeEndSample;
  }
  void offsetsTo(CFilterDcLtSettingqv& s) const {
    s.dcOffsetBefore = dcOffBefore;
    s.dcOffsetAfter = dcOffAfter;
    s.trendOffBefore = trendOffBefore;
    s.trendOffAfter = trendOffAfter;
    s.offsetBaseRange = offsetBase;
    s.rangeStartSample = rangeStart;
    s.rangeEndSample = rangeEnd;
  }
  void virtualFrom(const CFilterDcLtSettingqv& s) {
    filterVirtualChannels = s.filterVirtualChannels;
    applyVirtualChannels = s.offsetVirtualChannels;
    loadRawData = s.loadRawData;
  }
  void virtualTo(CFilterDcLtSettingqv& s) const {
    s.filterVirtualChannels = filterVirtualChannels;
    s.offsetVirtualChannels = applyVirtualChannels;
    s.loadRawData = loadRawData;
  }
};
