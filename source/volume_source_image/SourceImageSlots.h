// What the volume source image facade and the source-coherence image facade of a trial hold
// alike: up to 99 owned images of one kind with a current one, and the head of their archive.
#pragma once

#include "afx/String.h"

#include <functional>

class C3DSelectqv;
class CArchive;

namespace sourceimageslots {

// The count as the slots can hold it.
inline int liveCount(int count, int maxImages) { return count < 0 ? 0 : (count > maxImages ? maxImages : count); }

}  // namespace sourceimageslots

// The members are defined in SourceImageSlotsImpl.h, which each facade's own source includes,
// with its image class complete, to instantiate them for that class.
template <class Image>
class CSourceImageSlots {
 public:
  static constexpr int kMaxImages = 99;

  CSourceImageSlots() = default;
  CSourceImageSlots(const CSourceImageSlots&) = delete;
  CSourceImageSlots& operator=(const CSourceImageSlots&) = delete;
  // Deletes the image of every slot, also those above the count.
  virtual ~CSourceImageSlots();

  // Adds image as the new current image and returns the new count. With copy set a deep copy is
  // stored and image stays with the caller; with copy clear the facade takes image itself.
  // 0 (with a message) when the facade is full or the copy cannot be made; the image then
  // stays with the caller in both modes. A null image, and with copy clear an image the facade
  // already holds below the count, is refused with 0.
  int addSam3Dqv(Image* image, bool copy);
  // Moves other's images into this facade, other's last one first (so other's first image
  // ends as the current one). When this facade fills up, the images that do not fit are
  // deleted, with the no-space message for each; other ends with count 0 and current -1. 0 for
  // a null other or this facade itself.
  int takeImagesOf(CSourceImageSlots* other);

  int getTotalSamFiles() const { return totalSamFiles; }
  int getCurrentSamFileID() const { return crntSamFileID; }
  // The current index becomes i, brought into 0 .. count-1 (-1 when empty); 1.
  int setCurrentSamFile(int i);
  // 1 when i names one of the images.
  int checkSamFileInvalidateID(int i) const { return totalSamFiles > 0 && i >= 0 && i < totalSamFiles ? 1 : 0; }
  // The current image, after the current index is brought into 0 .. count-1 and written back;
  // null when there are no images or the slot is empty. The const form does not write back.
  Image* getCurrentSam3Dqv();
  Image* getCurrentSam3Dqv() const;
  // Image i (-1: the current one), i brought into 0 .. count-1 without changing the current
  // index; null when there are no images.
  Image* getSam3Dqv(int i) const;
  // The current index moves on by one, back to 0 after the last image; its image.
  Image* getNextSam3Dqv();
  // The current index brought into 0 .. count-1 and written back; -1 when there are no images.
  int clampCurrentSamFileID();

  // Deletes image i, moves the following ones down and keeps the current index on its number
  // (count-1 when it fell off the end); the new count. Nothing happens (the count is returned)
  // for an i outside the images or an empty slot.
  int deleteImageAt(int i);
  // Deletes image i (-1: the current one); the images after it move down one slot. The new
  // count; the count unchanged for an i outside the images or an empty slot; 0 without images.
  int deleteCtfSamFile(int i);
  // Deletes the current image; 0 in every case.
  int deleteCurrentCtfSamFile();

  // The image block of a facade record: count (the live count), current index, then for each
  // slot below the count a presence flag followed by the image's record when it is 1. 0 when
  // an image record cannot be written.
  int storeImageSlots(CArchive& ar) const;
  // Reads count slots as storeImageSlots writes them, after the caller has read and checked
  // count and current; each slot's old image is deleted first. 0 when an image cannot be made
  // (memoryMessage) or its record is refused.
  int loadImageSlots(CArchive& ar, int count, const char* memoryMessage);
  // Takes over the first count slots of read (a facade read whole from a record) with its
  // current index; the images held here before are deleted, slots at and above count keep
  // theirs. box, when given, becomes every image's selection box.
  void takeLoadedImages(CSourceImageSlots& read, int count, C3DSelectqv* box);

  // Stores an image built by the facade as the new current image, as addSam3Dqv takes one;
  // when the facade is full it shows the no-space message, deletes the image and returns 0.
  int appendBuiltImage(Image* image);

  // f(image) for the image of every slot below the count that holds one, in slot order.
  template <class F>
  void forEachImage(F&& f) const {
    const int count = sourceimageslots::liveCount(totalSamFiles, kMaxImages);
    for (int i = 0; i < count; ++i)
      if (samFiles[i]) f(*samFiles[i]);
  }

  int totalSamFiles = 0;   // number of images
  int crntSamFileID = -1;  // index of the current image
  Image* samFiles[kMaxImages] = {};  // owned; slots at and above the count may still hold one
};

// The head of the source-coherence facade's archive, tag "MESRCDATAFACE" (also "CTFSAMDATA" on
// reading); the volume source image facade has its own whole record. The source-coherence body
// is not built yet: storing writes nothing and returns 0 (the trial then writes presence flag 0), and
// loading reads tag and version and returns 0, after tagMessage for another tag and otherwise
// after versionMessage when there is one. The result 0 stops the enclosing reader at this
// section instead of reading on from the wrong place.
int serializeSourceFaceHead(CArchive& ar, const char* tagMessage, const char* versionMessage);

namespace sourceimageslots {

// Opens the file at path and hands its archive to read; read's result, 0 when the file cannot be
// opened, and 0 with damagedMessage when the archive ends before read is done.
int readArchiveFile(const CString& path, const std::function<int(CArchive&)>& read, const char* damagedMessage);

}  // namespace sourceimageslots
