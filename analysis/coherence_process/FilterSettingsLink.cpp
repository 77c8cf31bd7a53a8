// The handler through which the cross-channel dialog opens the filter's settings.
#include "analysis/coherence_process/FilterSettingsLink.h"

#include "analysis/data_process/MEGFilterqv.h"

#include <atomic>

namespace cohprocess {

namespace {
std::atomic<FilterSettingsHandler> g_handler{nullptr};
}  // namespace

FilterSettingsHandler setFilterSettingsHandler(FilterSettingsHandler handler) { return g_handler.exchange(handler); }

int openFilterSettings(CMEGFilterqv* filter, CMEGDataqv* dataset, CArrayMEDataSetqv* list, CWnd* parent) {
  FilterSettingsHandler handler = g_handler.load();
  if (!filter) return 0;
  // Without a handler of its own the program opens the filter's Butterworth window.
  if (!handler) return filter->filterButterworthSettings(dataset, list, parent);
  return handler(filter, dataset, list, parent);
}

}  // namespace cohprocess
