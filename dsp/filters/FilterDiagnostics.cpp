// The filter library's diagnostic sink.
#include "dsp/filters/FilterDiagnostics.h"

#include <cstdio>
#include <mutex>

namespace {

std::mutex& sinkMutex() {
  // A local static is built on first use, so diagnostics work even while other files' globals are
  // still being constructed.
  static std::mutex m;
  return m;
}

FilterDiagnosticSink& currentSink();

}  // namespace

FilterDiagnosticSink setFilterDiagnosticSink(FilterDiagnosticSink sink) {
  std::lock_guard<std::mutex> lock(sinkMutex());
  FilterDiagnosticSink previous = std::move(currentSink());
  currentSink() = std::move(sink);
  return previous;
}

FilterDiagnosticSink filterDiagnosticsToStdout() {
  return [](const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
  };
}

namespace {

// The standard output until a caller installs another sink.
FilterDiagnosticSink& currentSink() {
  static FilterDiagnosticSink sink = filterDiagnosticsToStdout();
  return sink;
}

}  // namespace

bool filterDiagnosticsOn() {
  std::lock_guard<std::mutex> lock(sinkMutex());
  return static_cast<bool>(currentSink());
}

void emitFilterDiagnostic(const std::string& text) {
  FilterDiagnosticSink sink;
  {
    std::lock_guard<std::mutex> lock(sinkMutex());
    // The sink is copied under the lock and called after its release, so a sink may itself emit
    // text or install another sink without deadlock. A sink just replaced may still receive this
    // text.
    sink = currentSink();
  }
  if (sink) sink(text);
}
