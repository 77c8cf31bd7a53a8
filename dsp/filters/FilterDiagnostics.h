// Diagnostic text of the filter library (rejected real-time FIR calls, Remez frequency-response
// listings): one replaceable sink, the standard output by default; an empty sink silences it.
#pragma once

#include "afx/String.h"

#include <functional>
#include <string>

using FilterDiagnosticSink = std::function<void(const std::string& text)>;

// Installs a sink and returns the previous one; an empty sink makes the diagnostics silent.
FilterDiagnosticSink setFilterDiagnosticSink(FilterDiagnosticSink sink);

// The sink that writes every text to the standard output unchanged.
FilterDiagnosticSink filterDiagnosticsToStdout();

bool filterDiagnosticsOn();
void emitFilterDiagnostic(const std::string& text);

// Formats printf-style in the C locale and hands the text to the sink, if one is installed.
template <class... A>
void filterDiagnostic(const char* format, const A&... args) {
  if (!filterDiagnosticsOn()) return;
  CStringA text;
  text.Format(format, args...);
  emitFilterDiagnostic(std::string(text.GetString(), static_cast<size_t>(text.GetLength())));
}
