// What the spectral and channel-by-channel pipelines share in their dealings with the user and
// their settings image: messages that are kept as the last message and shown unless the scan
// answers its own questions, and the settings image made on demand.
#pragma once

#include "afx/String.h"

class CVolumSourcImagqv;

namespace srcscan {

// The text becomes `last`; it is shown in a message box unless autoConfirm is set.
void tellUser(CString& last, bool autoConfirm, const CString& text);
// The text becomes `last`; under autoConfirm the answer is Yes without asking. 1 for Yes.
int askUser(CString& last, bool autoConfirm, const CString& text);
// The settings image held in `image`, made (empty) when there is none and create is set.
CVolumSourcImagqv* settingsImage(CVolumSourcImagqv*& image, bool create);

}  // namespace srcscan
