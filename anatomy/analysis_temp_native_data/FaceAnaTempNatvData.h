// CFaceAnaTempNatvDataqv: a pair of a template volume and a native volume, which the template
// coordinates command hands to its viewer. The pair is not built yet; the facade holds nothing.
#pragma once

class CFaceAnaTempNatvDataqv {
 public:
  CFaceAnaTempNatvDataqv() = default;
  CFaceAnaTempNatvDataqv(const CFaceAnaTempNatvDataqv&) = delete;
  CFaceAnaTempNatvDataqv& operator=(const CFaceAnaTempNatvDataqv&) = delete;
  virtual ~CFaceAnaTempNatvDataqv() = default;
};
