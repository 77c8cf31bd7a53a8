// The opener of the "Full Screen Settings" dialog.
#include "display/slice_renderer/DlgFullScreenSettingsOpen.h"

#include "display/slice_renderer/AtmDta2DRnd6Setting.h"
#include "display/slice_renderer/DlgFullScreenSettings.h"

int openFullScreenSettings(CAtmDta2DRnd6Setting& renderer, CDialog* owner, CButton* button, int plane) {
  CDlgFullScreenSettings dialog(&renderer, owner, button, plane);
  return static_cast<int>(dialog.DoModal());
}
