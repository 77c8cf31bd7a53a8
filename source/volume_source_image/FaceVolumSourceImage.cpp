// Volume source image facade: owned image slots and the tag and version check of its archive.
#include "source/volume_source_image/FaceVolumSourceImage.h"

#include "source/volume_source_image/VolumSourcImag.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"

#include <new>

CFaceVolumSourceImage::~CFaceVolumSourceImage() {
  for (CVolumSourcImagqv*& image : samFiles) {
    delete image;
    image = nullptr;
  }
}

int CFaceVolumSourceImage::addSam3Dqv(CVolumSourcImagqv* image, bool copy) {
  if (!image) return 0;
  if (totalSamFiles < 0) totalSamFiles = 0;
  if (totalSamFiles >= kMaxImages) {
    AfxMessageBox("This is no space for new Source Imaging Images, please delete one and try again!");
    return 0;
  }
  CVolumSourcImagqv* stored = image;
  if (!copy) {
    // Taking an image the facade already holds would delete it twice later.
    for (int i = 0; i < totalSamFiles; ++i) {
      if (samFiles[i] == image) return 0;
    }
  } else {
    stored = new (std::nothrow) CVolumSourcImagqv;
    if (!stored) {
      AfxMessageBox("Preparing Source Imaging for copying error: is memory enough?");
      return 0;
    }
    *stored = *image;
  }
  CVolumSourcImagqv*& slot = samFiles[totalSamFiles];
  if (slot != stored) delete slot;  // an image left above the count, unless it is the one taken
  slot = stored;
  crntSamFileID = totalSamFiles;
  return ++totalSamFiles;
}

int CFaceVolumSourceImage09File::serializeSAMFace(CArchive& ar) {
  if (ar.IsStoring()) return 0;
  CString tag;
  ar >> tag;
  if (tag != "MESRCDATAFACE" && tag != "CTFSAMDATA") {
    AfxMessageBox("Unknown MEG/EEG sourc imaging file!");
    return 0;
  }
  int version = 0;
  ar >> version;
  // Not even version 20130328 has a body reader yet, so every version is refused: the result 0
  // stops the enclosing reader at this section instead of reading on from the wrong place.
  AfxMessageBox("Unknown CTF SAM file!");
  return 0;
}
