// Volume source-coherence image facade: its image slots and the messages of its archive.
#include "source/volume_source_coherence_image/FaceVolumSourceCoherenceImage.h"

#include "source/volume_source_coherence_image/VolumSourcCoherencImag.h"
#include "source/volume_source_image/SourceImageSlotsImpl.h"

template class CSourceImageSlots<CVolumSourcCoherencImagqv>;

int CFaceVolumSourceCoherenceImage09File::serializeFaceVlmSrcNtwk(CArchive& ar) {
  return serializeSourceFaceHead(ar, "Unknown MEG/EEG sourc network imaging file!", nullptr);
}

int CFaceVolumSourceCoherenceImage09File::openFaceVlmSrcNetwkStd() { return 0; }

int CFaceVolumSourceCoherenceImage09File::saveFaceVlmSrcNetwkStd() { return 0; }

CDialog* CFaceVolumSourceCoherenceImageqv::showSamManagerDlg(CWnd*, C3DSelectqv*, int (*)(bool), int (*)(int)) {
  return nullptr;
}
