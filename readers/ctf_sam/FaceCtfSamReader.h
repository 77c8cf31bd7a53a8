// CFaceCtfSamReader09File, CFaceCtfSamReaderqv: the import of CTF SAM image files (one, several
// or a whole folder) into new images of a volume source image facade, one reader per file.
#pragma once

#include "afx/String.h"
#include "ui/system/FileTools.h"

#include <vector>

class CFaceVolumSourceImageqv;
class CSAMreaderqv;

class CFaceCtfSamReader09File {
 public:
  static constexpr int kMaxListed = 256;  // paths and names a multi-file import collects

  CFaceCtfSamReader09File() = default;
  CFaceCtfSamReader09File(const CFaceCtfSamReader09File&) = delete;
  CFaceCtfSamReader09File& operator=(const CFaceCtfSamReader09File&) = delete;
  virtual ~CFaceCtfSamReader09File();

  // One file chosen in the reader's open dialog; 1 when it became the facade's current image.
  int importCtfSAMfile(CFaceVolumSourceImageqv* images);
  // Several files chosen in one dialog; 1 when every file was handled (a file that cannot be
  // read is skipped), 0 on Cancel or after a stop (full facade, no memory).
  int importCtfSAMfilesPro(CFaceVolumSourceImageqv* images);
  // The file at path, or (askFolder, after a Yes) every file of its folder with the same
  // extension; the paths are made absolute and the current folder is never changed. 1 when all
  // were handled, 0 for a missing file or after a stop.
  int importCtfSAMfileX(CFaceVolumSourceImageqv* images, CString& path, bool askFolder);

  CSAMreaderqv* reader = nullptr;  // owned; only during the import of one file
  CFileToolsqv fileTools;

  static int filterIndex;  // of the multi-file dialog, kept between imports

 protected:
  // Imports the collected files in order (step 4 of the multi-file import).
  int importListed(CFaceVolumSourceImageqv* images, const std::vector<CString>& paths,
                   const std::vector<CString>& names, bool storeFiducials);
  // Hands the reader's values to a new current image of images and deletes the reader.
  // 0 after the message when the image cannot be made (createMessage) or is missing.
  int transferReader(CFaceVolumSourceImageqv* images, bool storeFiducials, const char* createMessage);
};

class CFaceCtfSamReaderqv : public CFaceCtfSamReader09File {
 public:
  CFaceCtfSamReaderqv() = default;
  ~CFaceCtfSamReaderqv() override = default;
};
