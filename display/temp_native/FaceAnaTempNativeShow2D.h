// CFaceAnaTempNativeShow2D to CFaceAnaTempNativeShow2Dqv: the facade of the template and native
// viewer: it owns the viewer window and its renderer and shows the window for a pair facade.
#pragma once

class CAnaTempNatv2D09File;
class CDlgTempNatvRegistqv;
class CFaceAnaTempNatvDataqv;

class CFaceAnaTempNativeShow2D {
 public:
  CFaceAnaTempNativeShow2D() = default;
  // The facade owns its window and renderer, so it is neither copied nor assigned.
  CFaceAnaTempNativeShow2D(const CFaceAnaTempNativeShow2D&) = delete;
  CFaceAnaTempNativeShow2D& operator=(const CFaceAnaTempNativeShow2D&) = delete;
  // Deletes the window, then the renderer.
  virtual ~CFaceAnaTempNativeShow2D();

  CDlgTempNatvRegistqv* dialog = nullptr;  // owned; null until first shown
  CAnaTempNatv2D09File* renderer = nullptr;      // owned; null until first shown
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

  // Shows the viewer ("Template and Native Images") for the current pair of pairs, making the
  // renderer and the window on first use; 1 shown, 0 ("Creating viewer failed!") when the
  // renderer or the window cannot be made.
  int showDlgTempNative(CFaceAnaTempNatvDataqv* pairs);
};
