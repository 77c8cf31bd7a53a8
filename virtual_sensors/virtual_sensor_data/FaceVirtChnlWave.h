// One virtual-channel wave set, with the check of its nested archive.
#pragma once

class CArchive;

class CFaceVirtChnlWave9File {
 public:
  static constexpr int kFirstVersion = 20120207;
  static constexpr int kVersion = 20190827;

  CFaceVirtChnlWave9File() = default;
  CFaceVirtChnlWave9File(const CFaceVirtChnlWave9File&) = delete;
  CFaceVirtChnlWave9File& operator=(const CFaceVirtChnlWave9File&) = delete;
  virtual ~CFaceVirtChnlWave9File() = default;

  // Tag "VIRTCHNLWAVEQV"; versions 20120207 to 20190827 are known. The set's body is not built
  // yet: storing writes nothing and returns 0 (the trial then writes presence flag 0), and
  // loading checks tag and version and returns 0.
  int serializeqv(CArchive& ar);
};

class CFaceVirtChnlWaveqv : public CFaceVirtChnlWave9File {};
