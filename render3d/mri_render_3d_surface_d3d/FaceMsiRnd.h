// CFaceMsiRnd ... CFaceMsiRndqv: the entry of the surface renderers for the 3D view of the
// source-imaging viewer. One renderer per volume item of a volume list, in a fixed table of 99
// slots made on first use; the current item; the count of surfaces drawn last; the
// "FACE4SRFCRND" archive of all renderers; and the settings dialog of the current item.
#pragma once

#include "afx/Types.h"

class CAnaDataqv;
class CArchive;
class CDlgMSI3DRendSettings;
class CFaceAnaDataqv;
class CFaceVolumSourceImageqv;
class CM3Dqv;
class CSfcRndqv;
class CWnd;

class CFaceMsiRnd {
 public:
  static constexpr int kSlots = 99;

  CFaceMsiRnd() = default;
  // Copies would share the owned renderers.
  CFaceMsiRnd(const CFaceMsiRnd&) = delete;
  CFaceMsiRnd& operator=(const CFaceMsiRnd&) = delete;
  // Deletes every renderer.
  ~CFaceMsiRnd();

  // Deletes every renderer and empties the slots; 1.
  int cleanFmrData();
  // Frees the vertex buffers (MRI/MSI and both cut-edge buffers) of every renderer with all,
  // else of slot id (-1 the current one); renderers, grids and settings stay. 0 for an id
  // outside 0 to 98 (when not all), else 1.
  int releaseMvb(int id, bool all);
  int getCurrentRendID() const { return m_nCurrentRendID; }
  // The step given to renderers made from now on, limited to 1 to 8; the stored value.
  int setDefaultSfcRndStep(int step);

  CSfcRndqv* m_pSfcRnd[kSlots] = {};  // slot i renders volume item i; owned
  INT32 m_nCurrentRendID = 0;
  INT32 m_nDefaultStep = 3;
  CFaceAnaDataqv* m_pFaceAnaData = nullptr;  // the list of the last all-volumes draw; not owned
  CAnaDataqv* m_pAnaData = nullptr;          // the volume of the last single draw; not owned
  INT32 m_nRendItems = 0;                    // surfaces drawn by the last draw

 protected:
  // The renderer of a slot, made with the default step when the slot is empty; null (after
  // `message`) when it cannot be had.
  CSfcRndqv* slotRenderer(int slot, const char* message);
};

class CFaceMsiRnd8Show3D : public CFaceMsiRnd {
 public:
  // The renderer of slot id (-1 the current one); null outside 0 to 98 or for an empty slot.
  CSfcRndqv* getMsiRnd(int id) const;
  // The current item := id limited to 0 to 98; the stored value. Makes nothing.
  int setMsiRnd(int id);
  // Draws volume items 0 to 98 of the list (with visibleOnly, only those shown in 3D), each
  // in its slot; the first drawn item, or the list's current one when drawn, becomes current.
  // The list takes the drawn count, show-all on and the current item. 0 for a null list or when
  // a renderer cannot be made, else 1.
  int showFacAnaAllVisible(CFaceAnaDataqv* list, CFaceVolumSourceImageqv* sources, CM3Dqv* engine, int visibleOnly);
  // Draws one volume in slot id (-1 the current one, limited to 0 to 98), which becomes
  // current; a list drawn before takes show-all off, the count and the slot. 0 for a null or
  // (with visibleOnly) hidden volume or when a renderer cannot be made; else 1, also when
  // nothing was drawn.
  int showAnaDataSelect(CAnaDataqv* volume, int id, CFaceVolumSourceImageqv* sources, CM3Dqv* engine,
                        int visibleOnly);
  int getRendItems() const { return m_nRendItems; }

  // Where the list keeps its show-all-volumes switch and its count of drawn surfaces.
  static INT32& showAllSwitch(CFaceAnaDataqv& list);
  static INT32& drawnSurfaces(CFaceAnaDataqv& list);
};

class CFaceMsiRnd9File : public CFaceMsiRnd8Show3D {
 public:
  // Stores or loads every renderer and the current item. A load reads the whole record into a
  // new table before anything changes: a wrong tag ("CFaceMsiRnd9File File format error"),
  // another version, a refused renderer or a cut record (CArchiveException) leave the facade
  // as it was. 1 on success, else 0.
  int serialize(CArchive& ar);

 private:
  int serialize20130327(CArchive& ar);
};

class CFaceMsiRndqv : public CFaceMsiRnd9File {
 public:
  CFaceMsiRndqv() = default;
  // Destroys the dialog, then the renderers.
  ~CFaceMsiRndqv();

  // Opens the settings dialog (made once) on item id (-1 the current one, limited to 0 to 98),
  // with parent as the owner of its sub-dialogs, loads it and brings it to the front; 1.
  int showDlgMSI3Dsetup(CWnd* parent, int id);

  CDlgMSI3DRendSettings* m_pDlgSettings = nullptr;  // owned
};
