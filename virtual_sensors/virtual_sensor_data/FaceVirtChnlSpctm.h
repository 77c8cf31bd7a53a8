// The virtual-channel spectrum facade a trial holds, with the check of its nested archive.
#pragma once

class CArchive;

class CFaceVirtChnlSpctm9File {
 public:
  static constexpr int kVersion = 20120228;

  CFaceVirtChnlSpctm9File() = default;
  CFaceVirtChnlSpctm9File(const CFaceVirtChnlSpctm9File&) = delete;
  CFaceVirtChnlSpctm9File& operator=(const CFaceVirtChnlSpctm9File&) = delete;
  virtual ~CFaceVirtChnlSpctm9File() = default;

  // Tag "VIRTSPCTMCHNLQV", version 20120228. The facade's body is not built yet: storing writes
  // nothing and returns 0 (the trial then writes presence flag 0), and loading checks tag and
  // version and returns 0.
  int serializeSpctmC(CArchive& ar);
};

class CFaceVirtChnlSpctmqv : public CFaceVirtChnlSpctm9File {};
