// The volume source-coherence (network) image facade a trial holds: up to 99 owned images with a
// current one, and the check of its nested archive.
#pragma once

#include "source/volume_source_image/SourceImageSlots.h"

class CArchive;
class CVolumSourcCoherencImagqv;

extern template class CSourceImageSlots<CVolumSourcCoherencImagqv>;

class CFaceVolumSourceCoherenceImage : public CSourceImageSlots<CVolumSourcCoherencImagqv> {};

class CFaceVolumSourceCoherenceImage09File : public CFaceVolumSourceCoherenceImage {
 public:
  static constexpr int kVersion = 20100928;

  // The facade archive (see serializeSourceFaceHead), written with version 20100928; a loaded
  // record is refused without a message after its tag (this archive has none for a version).
  int serializeFaceVlmSrcNtwk(CArchive& ar);
};

class CFaceVolumSourceCoherenceImageqv : public CFaceVolumSourceCoherenceImage09File {};
