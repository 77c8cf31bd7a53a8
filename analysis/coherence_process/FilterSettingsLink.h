// The one service of the document's filter that the waveform cross-channel dialog uses: its
// Butterworth settings window. The filter library is not part of this build yet, so the call
// goes through a handler that the program sets once that library is there.
#pragma once

class CArrayMEDataSetqv;
class CMEGDataqv;
class CMEGFilterqv;
class CWnd;

namespace cohprocess {

using FilterSettingsHandler = int (*)(CMEGFilterqv* filter, CMEGDataqv* dataset, CArrayMEDataSetqv* list, CWnd* parent);

// Sets the handler and gives the one it replaces.
FilterSettingsHandler setFilterSettingsHandler(FilterSettingsHandler handler);
// The filter's Butterworth settings for the dataset (null: the list's current one); 0 without a
// filter or while no handler is set.
int openFilterSettings(CMEGFilterqv* filter, CMEGDataqv* dataset, CArrayMEDataSetqv* list, CWnd* parent);

}  // namespace cohprocess
