// CNiftiReadFaceqv: the reader of NIfTI-1 images into source images or the volume list. It is
// not built yet: opening asks for nothing and answers 0 (cancelled).
#pragma once

class CAnaDatProcessqv;
class CFaceAnaDataqv;
class CFaceVolumSourceImageqv;

class CNiftiReadFaceqv {
 public:
  CNiftiReadFaceqv() = default;
  CNiftiReadFaceqv(const CNiftiReadFaceqv&) = delete;
  CNiftiReadFaceqv& operator=(const CNiftiReadFaceqv&) = delete;
  virtual ~CNiftiReadFaceqv() = default;

  int openReadNIfTi2FaceVlmSrc(CFaceVolumSourceImageqv* images, CFaceAnaDataqv* volumes, CAnaDatProcessqv* processing);
};
