// The messages of the record archives, shown to the user and kept for the facade, which hands
// the one that stopped a load to its caller.
#pragma once

#include "afx/String.h"

namespace patient_record {

inline constexpr const char* kNotOurFile = "The opened file is not Orvanel file or corrupted!";
inline constexpr const char* kWrongFormat = "Wrong file format!!?";
inline constexpr const char* kWrongImageFormat = "MedicalImageRecordsqv:Wrong file format!!?";

// Shows the text in a message box and keeps it as the last failure of this thread.
void showFailure(const CString& text);
// Keeps the text as the last failure without showing it (its reader showed its own).
void noteFailure(const CString& text);
CString lastFailure();

}  // namespace patient_record
