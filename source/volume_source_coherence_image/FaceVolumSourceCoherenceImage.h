// The volume source-coherence (network) image facade a trial holds: up to 99 owned images with a
// current one, and the check of its nested archive.
#pragma once

class CArchive;
class CVolumSourcCoherencImagqv;

class CFaceVolumSourceCoherenceImage {
 public:
  static constexpr int kMaxImages = 99;

  CFaceVolumSourceCoherenceImage() = default;
  CFaceVolumSourceCoherenceImage(const CFaceVolumSourceCoherenceImage&) = delete;
  CFaceVolumSourceCoherenceImage& operator=(const CFaceVolumSourceCoherenceImage&) = delete;
  // Deletes the image of every slot, also those above the count.
  virtual ~CFaceVolumSourceCoherenceImage();

  // Adds image as the new current image and returns the new count. With copy set a deep copy is
  // stored and image stays with the caller; with copy clear the facade takes image itself.
  // 0 (with a message) when the facade is full or the copy cannot be made; the image then
  // stays with the caller in both modes. A null image, and with copy clear an image the facade
  // already holds below the count, is refused with 0.
  int addSam3Dqv(CVolumSourcCoherencImagqv* image, bool copy);

  int totalSamFiles = 0;   // number of images
  int crntSamFileID = -1;  // index of the current image
  CVolumSourcCoherencImagqv* samFiles[kMaxImages] = {};  // owned; slots at and above the count may still hold one
};

class CFaceVolumSourceCoherenceImage09File : public CFaceVolumSourceCoherenceImage {
 public:
  static constexpr int kVersion = 20100928;

  // Tag "MESRCDATAFACE" (also "CTFSAMDATA" on reading), written with version 20100928. The
  // facade's body is not built yet: storing writes nothing and returns 0 (the trial then writes
  // presence flag 0), and loading checks tag and version and returns 0.
  int serializeFaceVlmSrcNtwk(CArchive& ar);
};

class CFaceVolumSourceCoherenceImageqv : public CFaceVolumSourceCoherenceImage09File {};
