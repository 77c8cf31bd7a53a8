// The dialog template 6137 and the menu 3162 of the EEG/ECoG amplitude CxC volumetric localisation.
#include "source/meg_volumetric_localize_spectrum_mag_cxc/DlgVolumLocalizeMagCxcResource.h"

namespace {

const afxui::DialogTemplateRegistration registerDialog(
    magcxc::dialogTemplate(6137, "EEG/ECoG Volumetric Localization -- Waveform AmpCxc Data", true));
const afxui::MenuTemplateRegistration registerMenu(magcxc::setupMenu());

}  // namespace
