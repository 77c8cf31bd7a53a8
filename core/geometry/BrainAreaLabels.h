// The atlas area texts of the brain point labels, indexed by area code.
#pragma once

inline constexpr int kBrainAreaLabelCount = 1106;

// Talairach Daemon atlas labels in the list's own numbering; most end in a tab, which belongs to
// the text.
extern const char* const kBrainAreaLabels[kBrainAreaLabelCount];
