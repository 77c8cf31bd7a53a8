// Volume source image facade: its image slots and the messages of its archive.
#include "source/volume_source_image/FaceVolumSourceImage.h"

#include "source/volume_source_image/SourceImageSlotsImpl.h"
#include "source/volume_source_image/VolumSourcImag.h"

template class CSourceImageSlots<CVolumSourcImagqv>;

int CFaceVolumSourceImage09File::serializeSAMFace(CArchive& ar) {
  return serializeSourceFaceHead(ar, "Unknown MEG/EEG sourc imaging file!", "Unknown CTF SAM file!");
}

int CFaceVolumSourceImage09File::openFaceVolumeSrcImgStd() { return 0; }

int CFaceVolumSourceImage09File::saveFaceVolumeSrcImgStd() { return 0; }

CDialog* CFaceVolumSourceImageqv::showSamManagerDlg(CWnd*, C3DSelectqv*, int (*)(bool), int (*)(int)) {
  return nullptr;
}
