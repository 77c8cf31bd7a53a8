// The standard EEG/MEG frequency bands by name ("Delta 1-4 Hz", "Ripple 80-250 Hz", ...), shared
// by the offline and the real-time filters.
#pragma once

#include "afx/String.h"

// The band's high-pass and low-pass switches and edges (Hz) for a name, compared without case; 1.
// For an unknown name both switches off, edges 1 and 100 Hz, and 0.
int findStdFilterBand(const CString& name, int& highPassOn, int& lowPassOn, double& highPassHz, double& lowPassHz);
