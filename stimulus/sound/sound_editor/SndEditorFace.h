// CSndEditorFaceqv: how callers open the sound editor window on one of their sounds.
#pragma once

#include "afx/Object.h"

class CSoundBankx;
class CDirectSndDeviceqv;
class CDlgSndEditorMainWndqv;

class CSndEditorFace : public CObject {
 public:
  ~CSndEditorFace() override = default;
};

class CSndEditorFaceqv : public CSndEditorFace {
 public:
  CSndEditorFaceqv();
  ~CSndEditorFaceqv() override;
  CSndEditorFaceqv(const CSndEditorFaceqv&) = delete;
  CSndEditorFaceqv& operator=(const CSndEditorFaceqv&) = delete;

  // Makes the window on the first call (modeless, without a parent) and reuses it after:
  // gives it the sound (not owned; null allowed), the output device of every record/play
  // object, and the callback that "Past As Sti..." calls with code 1 and the clipboard's
  // sound; shows it. 1.
  int showSndEditorMainWnd(CSoundBankx* sound, CDirectSndDeviceqv* device, int (*callback)(int, void*));
  CDlgSndEditorMainWndqv* getSndEditorMainWnd() const { return m_pDlgSndEditorMainWnd; }

 private:
  CDlgSndEditorMainWndqv* m_pDlgSndEditorMainWnd = nullptr;
};
