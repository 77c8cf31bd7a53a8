// The volume source image facade a trial holds: up to 99 owned images with a current one, and
// the check of its nested archive.
#pragma once

#include "source/volume_source_image/SourceImageSlots.h"

class CArchive;
class CVolumSourcImagqv;

extern template class CSourceImageSlots<CVolumSourcImagqv>;

class CFaceVolumSourceImage : public CSourceImageSlots<CVolumSourcImagqv> {};

class CFaceVolumSourceImage09File : public CFaceVolumSourceImage {
 public:
  static constexpr int kVersion = 20130328;

  // The facade archive (see serializeSourceFaceHead), written with version 20130328; a loaded
  // record is refused with "Unknown CTF SAM file!" after its tag.
  int serializeSAMFace(CArchive& ar);
};

class CFaceVolumSourceImageqv : public CFaceVolumSourceImage09File {};
