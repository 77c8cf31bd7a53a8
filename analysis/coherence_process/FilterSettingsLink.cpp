// The handler through which the cross-channel dialog opens the filter's settings.
#include "analysis/coherence_process/FilterSettingsLink.h"

#include <atomic>

namespace cohprocess {

namespace {
std::atomic<FilterSettingsHandler> g_handler{nullptr};
}  // namespace

FilterSettingsHandler setFilterSettingsHandler(FilterSettingsHandler handler) { return g_handler.exchange(handler); }

int openFilterSettings(CMEGFilterqv* filter, CMEGDataqv* dataset, CArrayMEDataSetqv* list, CWnd* parent) {
  FilterSettingsHandler handler = g_handler.load();
  if (!filter || !handler) return 0;
  return handler(filter, dataset, list, parent);
}

}  // namespace cohprocess
