// The dialog template 6143 and the menu 3162 of the spectral-magnitude CxC volumetric localisation.
#include "source/meg_volumetric_localize_spectrum_mag_cxc/DlgVolumLocalizeMagCxcResource.h"

namespace {

const afxui::DialogTemplateRegistration registerDialog(
    magcxc::dialogTemplate(6143, "Volumetric Localization -- Spectral Mag Cxc Data", false));
const afxui::MenuTemplateRegistration registerMenu(magcxc::setupMenu());

}  // namespace
