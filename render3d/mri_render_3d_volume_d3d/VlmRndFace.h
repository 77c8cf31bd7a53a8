// CVlmRndFace and CVlmRndFaceqv: the entry point of the Direct3D volume rendering. It keeps
// the renderers, checks that memory suffices for the normal field, builds the field once per
// volume, draws the current renderer and opens its normal settings dialog.
#pragma once

#include "afx/Collections.h"
#include "afx/Types.h"

class CAnaDataqv;
class CFaceVolumSourceImageqv;
class CM3Dqv;
class CVlmRndMXFastqv;
class CWnd;

class CVlmRndFace {
 public:
  CVlmRndFace();
  virtual ~CVlmRndFace();
  CVlmRndFace(const CVlmRndFace&) = delete;
  CVlmRndFace& operator=(const CVlmRndFace&) = delete;

  // Every renderer (with its dialog) destroyed, the list emptied, index -1. 1.
  int cleanVlmRndData();
  // 1 when the normal field of the volume fits in the available memory; otherwise the user is
  // asked whether to go on: Yes 1, No 0.
  int checkMemory4VolumeRendering(CAnaDataqv* volume);
  // Makes sure a renderer exists, chooses the current one (index -1 keeps it; the index is
  // clamped into the list) and has it build the volume's normal field. 0 for a null volume,
  // when memory is refused or the renderer cannot be made.
  int initNormal4AnaData(CAnaDataqv* volume, int index);
  // Prepares the current renderer and draws the volume with it. The normal field is built
  // only when the volume has none, and the memory question is asked once per volume.
  int showAllVR(CAnaDataqv* volume, CFaceVolumSourceImageqv* source, int index);
  // The renderer at the index (-1: the current one); null outside the list.
  CVlmRndMXFastqv* getVlmRnd(int index);

  // The engine every renderer draws on (the view's), for the renderers there are and those
  // made later. 1.
  int setEngine(CM3Dqv* engine);
  // The normal mode of every renderer (CVlmRndM::kNml...; the normal field by default). 1.
  int setNormalMode(int mode);

  // Where the available memory is read from (bytes; false when unknown). Tests put their own;
  // null restores the system's. Returns the previous one.
  using MemoryProbe = bool (*)(ULONGLONG& bytes);
  static MemoryProbe setMemoryProbe(MemoryProbe probe);

 protected:
  // The list holds a renderer and the current index points into it; null when none can be made.
  CVlmRndMXFastqv* prepareRenderer(int index);
  static bool hasNormalField(CAnaDataqv* volume);
  // The memory check, asked once for a volume of given sizes: a later call for the same volume
  // gives the first answer.
  int memoryOnce(CAnaDataqv* volume);

  CPtrArray m_arrVlmRnd;  // CVlmRndMXFastqv*, owned
  int m_nCurrent = -1;
  CM3Dqv* m_pEngine = nullptr;  // not owned
  int m_nNormalMode;
  // The last volume asked about (its serial, 0 for none), its sizes and the answer.
  UINT64 m_askedVolume = 0;
  INT64 m_askedDims[3] = {0, 0, 0};
  int m_nMemoryAnswer = 0;
};

class CVlmRndFaceqv : public CVlmRndFace {
 public:
  // The current renderer's normal settings dialog; 0 when there is no current renderer.
  int showNormalSettingDlg(CAnaDataqv* volume, CWnd* view);
};
