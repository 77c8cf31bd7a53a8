// CFaceVlmSrcImgPrcsqv: the facade of the volume source image processing. Its dialog is not
// built yet: opening it answers 0.
#pragma once

class CFaceVolumSourceImageqv;
class CWnd;

class CFaceVlmSrcImgPrcsqv {
 public:
  CFaceVlmSrcImgPrcsqv() = default;
  CFaceVlmSrcImgPrcsqv(const CFaceVlmSrcImgPrcsqv&) = delete;
  CFaceVlmSrcImgPrcsqv& operator=(const CFaceVlmSrcImgPrcsqv&) = delete;
  virtual ~CFaceVlmSrcImgPrcsqv() = default;

  int showDlgVlmSrcImgPrcs(CFaceVolumSourceImageqv* images, CWnd* parent);
};
