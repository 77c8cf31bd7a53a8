// The scan window of the MEG wave-amplitude cross-channel volumetric localisation, its dialog
// template 6136 and menu 3162.
#include "outside/meg_volumetric_localize_amplitude_cxc/DlgVolumLocalizeWaveAmpCxc.h"

#include "dataset/megdata/MEGDataqv.h"
#include "source/cai_engines/meg_cell_assemble_image_amplitude_cxc/MEGVolumScanAmpCxc.h"
#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/meg_volumetric_localize_spectrum_mag_cxc/DlgVolumLocalizeAmpCxcTwinT.h"
#include "source/scan_pipelines/meg_basic_process_amplitude_cxc/MEGAmpCxcSrcPrcs.h"
#include "source/solver_core/meg/MDataTimeInverse.h"
#include "source/volume_source_image/VolumSourcImag.h"

// The Setup commands the shared menu runs reach their objects of the pipeline.
static_assert(vlscan::opens<CMEGAmpCxcSrcPrcsqv>({vlscan::kCmdForwardSettings, vlscan::kCmdInverseSettings,
                                                  vlscan::kCmdMomentMode, vlscan::kCmdVoxelAcumMode,
                                                  vlscan::kCmdMatrixOperation, vlscan::kCmdSvdOperation,
                                                  vlscan::kCmdSourceModeling}));

namespace {

constexpr const char* kCaption = "Volumetric Localization -- Waveform AmpCxc Data";
const afxui::DialogTemplateRegistration registerDialog(
    magcxc::dialogTemplate(CDlgVolumLocalizeWaveAmpCxc::IDD, kCaption, true));
const afxui::MenuTemplateRegistration registerMenu(magcxc::setupMenu());

}  // namespace

template class CDlgVolumLocalizeMagCxcTwin<CMEGAmpCxcSrcPrcsqv, CMEGVolumScanAmpCxcqv>;
template class CDlgVolumLocalizeAmpCxcTwin<CMEGAmpCxcSrcPrcsqv, CMEGVolumScanAmpCxcqv>;

CDlgVolumLocalizeWaveAmpCxc::CDlgVolumLocalizeWaveAmpCxc(CWnd* parent)
    : CDlgVolumLocalizeAmpCxcTwin(IDD, kCaption, parent) {}
