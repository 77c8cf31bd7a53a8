// The one service of the document's filter that the waveform cross-channel dialog uses: its
// Butterworth settings window, opened on the filter itself unless a handler is set in its place.
#pragma once

class CArrayMEDataSetqv;
class CMEGDataqv;
class CMEGFilterqv;
class CWnd;

namespace cohprocess {

using FilterSettingsHandler = int (*)(CMEGFilterqv* filter, CMEGDataqv* dataset, CArrayMEDataSetqv* list, CWnd* parent);

// Sets the handler and gives the one it replaces.
FilterSettingsHandler setFilterSettingsHandler(FilterSettingsHandler handler);
// The filter's Butterworth settings for the dataset (null: the list's current one), through the
// handler when one is set; 0 without a filter.
int openFilterSettings(CMEGFilterqv* filter, CMEGDataqv* dataset, CArrayMEDataSetqv* list, CWnd* parent);

}  // namespace cohprocess
