// The opener of the "Full Screen Settings" dialog. That dialog is not part of this library
// yet, so no dialog runs and nothing changes.
#include "display/slice_renderer/DlgFullScreenSettingsOpen.h"

int openFullScreenSettings(CAtmDta2DRnd6Setting&, CDialog*, CButton*, int) { return 0; }
