// CFaceAnaTempNativeShow2D to CFaceAnaTempNativeShow2Dqv: the facade of the template and
// native volume viewer. The viewer is not built yet: opening it answers 0.
#pragma once

class CFaceAnaTempNatvDataqv;

class CFaceAnaTempNativeShow2D {
 public:
  CFaceAnaTempNativeShow2D() = default;
  CFaceAnaTempNativeShow2D(const CFaceAnaTempNativeShow2D&) = delete;
  CFaceAnaTempNativeShow2D& operator=(const CFaceAnaTempNativeShow2D&) = delete;
  virtual ~CFaceAnaTempNativeShow2D() = default;
};

class CFaceAnaTempNativeShow2D09File : public CFaceAnaTempNativeShow2D {
 public:
  CFaceAnaTempNativeShow2D09File() = default;
  ~CFaceAnaTempNativeShow2D09File() override = default;
};

class CFaceAnaTempNativeShow2Dqv : public CFaceAnaTempNativeShow2D09File {
 public:
  CFaceAnaTempNativeShow2Dqv() = default;
  ~CFaceAnaTempNativeShow2Dqv() override = default;

  int showDlgTempNative(CFaceAnaTempNatvDataqv* pair);
};
