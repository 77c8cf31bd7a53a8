// The facade of the Direct3D source-image renderers, CFaceSrcImg3D ... CFaceSrcImg3Dqv: one
// renderer per image slot, the overlay pass over all shown images of a source-image set, the
// single-image show and the settings dialog.
#pragma once

#include "afx/Types.h"

class CDlgSrcImg3DRendSettingsqv;
class CFaceVolumSourceImageqv;
class CM3Dqv;
class CSrcImg3Dqv;
class CVolumSourcImagqv;
class CWnd;

class CFaceSrcImg3D {
 public:
  static constexpr int kSlots = 99;

  CFaceSrcImg3D() = default;
  CFaceSrcImg3D(const CFaceSrcImg3D&) = delete;
  CFaceSrcImg3D& operator=(const CFaceSrcImg3D&) = delete;
  ~CFaceSrcImg3D();

  // Stores the engine and gives it to every renderer. 1.
  int setM3D(CM3Dqv* engine);
  int getTotalRendItems() const { return m_nTotalRendItems; }
  int getCurrentRendID() const { return m_nCurrentRendID; }
  // The renderer of a slot (-1 the current one); null outside 0..98 or when not made.
  CSrcImg3Dqv* getSI3DRender(int index);
  // Releases the buffers and shapes of every renderer (all) or of the current one. 1.
  int refresh(bool all);
  // As refresh for all, else for one slot (-1 the current one); 0 for a slot outside 0..98.
  int releaseMvb(int index, bool all);
  // Deletes every renderer. 1.
  int cleanSI3Ddata();

  CSrcImg3Dqv* m_pRendItems[kSlots] = {};  // owned
  INT32 m_nCurrentRendID = 0;
  INT32 m_nTotalRendItems = 0;
  CFaceVolumSourceImageqv* m_pFaceSam = nullptr;  // not owned
  CVolumSourcImagqv* m_pSam = nullptr;            // not owned
  CM3Dqv* m_pM3D = nullptr;                       // not owned

 protected:
  // The renderer of slot i, made when missing; null when it cannot be made.
  CSrcImg3Dqv* checkRendItem(int i);
};

class CFaceSrcImg3D3Rend : public CFaceSrcImg3D {
 public:
  // Every shown image of the set as a single-colour surface in its basic colour; the number of
  // images drawn (0 for a null or hidden set, or one without images).
  int showSamFace(CFaceVolumSourceImageqv* faces, CM3Dqv* engine, int force);
  // One image in slot 0. 1; 0 only when slot 0 cannot be made.
  int showSam(CVolumSourcImagqv* image, CM3Dqv* engine, int force);
  // The set's next image in slot 0 with the stored engine. 1 when drawn.
  int showNextSam(CFaceVolumSourceImageqv* faces, int force);
};

class CFaceSrcImg3D9File : public CFaceSrcImg3D3Rend {};

class CFaceSrcImg3Dqv : public CFaceSrcImg3D9File {
 public:
  CFaceSrcImg3Dqv() = default;
  ~CFaceSrcImg3Dqv();

  // Opens or raises the settings dialog on this facade and the view. 1.
  int showDlgSrcImg3Dsetup(CWnd* view);

  CDlgSrcImg3DRendSettingsqv* m_pDlgSetup = nullptr;  // owned
};
