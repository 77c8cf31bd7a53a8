// CFaceIcaBin to CFaceIcaBinqv: the facade of the ICA processing with the binary engine. The
// engine and its settings dialog are not built yet: opening the settings answers 0.
#pragma once

class CArrayMEDataSetqv;
class CMEGFilterqv;

class CFaceIcaBin {
 public:
  CFaceIcaBin() = default;
  CFaceIcaBin(const CFaceIcaBin&) = delete;
  CFaceIcaBin& operator=(const CFaceIcaBin&) = delete;
  virtual ~CFaceIcaBin() = default;
};

class CFaceIcaBinqv : public CFaceIcaBin {
 public:
  CFaceIcaBinqv() = default;
  ~CFaceIcaBinqv() override = default;

  // The binary ICA settings for the list.
  int computIcaBin(CArrayMEDataSetqv* list, CMEGFilterqv* filter);
};
