// The root of the time-domain beamformers.
#include "source/meg_beamformer/BeamFormer00.h"

#include "core/settings/FilterDcLtSetting.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dsp/filters/DigitFiltCoefMak01Butterworth.h"
#include "dsp/filters/NoiseBandwidth.h"
#include "dsp/filters/SosCascade.h"
#include "source/scan_pipelines/meg_basic_process_cxc/MEGCxcSrcPrcs.h"
#include "source/solver_core/meg/MDataTimeInverse.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <complex>
#include <cmath>
#include <cstring>

CBeamFormer00::CBeamFormer00() = default;

CBeamFormer00::~CBeamFormer00() {
  cleanWorkMatrix();
  if (ownsTimeInverse) delete timeInverse;
  cleanEigSpcMtrx();
}

int CBeamFormer00::cleanDatInvTim() {
  // Data that belong to the host are kept even if ownsTimeInverse is set, because the pointer
  // comparison refuses them first. Owned data without a host also stay; the destructor frees
  // those.
  if (host == nullptr || timeInverse == nullptr || timeInverse == host->timeInverse || !ownsTimeInverse) return 0;
  delete timeInverse;
  timeInverse = nullptr;
  ownsTimeInverse = false;
  return 1;
}

int CBeamFormer00::cleanEigSpcMtrx() {
  delete eigenSpace1;
  delete eigenSpace2;
  // Nulling both pointers makes a second call harmless, since deleting null does nothing.
  eigenSpace1 = eigenSpace2 = nullptr;
  return 1;
}

int CBeamFormer00::cleanWorkMatrix() {
  // Empties covInv2 alone; the other work matrices keep their contents until they are overwritten
  // or the object dies.
  for (CMMatrix2Dqv& m : covInv2) m.cleanMatrixData();
  return 1;
}

CString CBeamFormer00::getBeamformerParameters() const {
  static const char* const names[] = {"LCMV", "pseudo Z", "pseudo T", "Source Power", "Ideal Source"};
  // The range test comes before the lookup: 4 gives "Ideal Source", while 5 and -1 give "Unknown".
  return CString(beamformerType >= 0 && beamformerType < 5 ? names[beamformerType] : "Unknown");
}

double CBeamFormer00::getSamBWFreq(CMEGDataqv* data) {
  if (data == nullptr) return 1.0;
  return filterNoiseBandwidthHz(data->getFilterDcLtSettingqv(), data->getSampleRate());
}
