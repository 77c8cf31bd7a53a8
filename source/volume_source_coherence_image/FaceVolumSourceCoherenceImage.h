// The volume source-coherence (network) image facade a trial holds: up to 99 owned images with a
// current one, and the check of its nested archive. The network archive's body and the manager
// dialog are not built yet: opening and saving network files and opening the manager answer 0
// or null without asking for a file.
#pragma once

#include "source/volume_source_image/SourceImageSlots.h"

class C3DSelectqv;
class CArchive;
class CDialog;
class CVolumSourcCoherencImagqv;
class CWnd;

extern template class CSourceImageSlots<CVolumSourcCoherencImagqv>;

class CFaceVolumSourceCoherenceImage : public CSourceImageSlots<CVolumSourcCoherencImagqv> {};

class CFaceVolumSourceCoherenceImage09File : public CFaceVolumSourceCoherenceImage {
 public:
  static constexpr int kVersion = 20100928;

  // The facade archive (see serializeSourceFaceHead), written with version 20100928; a loaded
  // record is refused without a message after its tag (this archive has none for a version).
  int serializeFaceVlmSrcNtwk(CArchive& ar);
  int openFaceVlmSrcNetwkStd();
  int saveFaceVlmSrcNetwkStd();
};

class CFaceVolumSourceCoherenceImageqv : public CFaceVolumSourceCoherenceImage09File {
 public:
  // Moves other's networks into this facade (at most 99 in all); 0 when other is null.
  int addFaceVolumeSourceCoherenceImageqv(CFaceVolumSourceCoherenceImageqv* other) { return takeImagesOf(other); }
  CDialog* showSamManagerDlg(CWnd* viewer, C3DSelectqv* box, int (*updateViewers)(bool), int (*refresh3D)(int));
};
