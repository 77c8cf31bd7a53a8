// Opening the sound editor window.
#include "stimulus/sound/sound_editor/SndEditorFace.h"

#include "stimulus/sound/SoundDeck/SndDataRecordPlay.h"
#include "stimulus/sound/sound_editor/DlgSndEditorMainWnd.h"

// Creates the editor window on demand, hands it a sound, a callback and the shared output device,
// and destroys it together with the face object.
CSndEditorFaceqv::CSndEditorFaceqv() = default;

CSndEditorFaceqv::~CSndEditorFaceqv() {
  // The window must be destroyed before the delete, while its C++ object can still handle the
  // messages that destruction sends.
  if (m_pDlgSndEditorMainWnd) m_pDlgSndEditorMainWnd->DestroyWindow();
  delete m_pDlgSndEditorMainWnd;
}

int CSndEditorFaceqv::showSndEditorMainWnd(CSoundBankx* sound, CDirectSndDeviceqv* device,
                                           int (*callback)(int, void*)) {
  if (!m_pDlgSndEditorMainWnd) {
    m_pDlgSndEditorMainWnd = new CDlgSndEditorMainWndqv();
    m_pDlgSndEditorMainWnd->Create(CDlgSndEditorMainWndqv::IDD, nullptr);
  }
  CDlgSndEditorMainWndqv& wnd = *m_pDlgSndEditorMainWnd;
  wnd.setSndData(sound);
  CSndDataRecordPlayqv4Pdsnd::setDirectSndDevice(device);
  if (sound) wnd.updateScrollBar();
  wnd.m_pCallback = callback;
  wnd.ShowWindow(SW_SHOW);
  wnd.updateScrollBar();
  return 1;
}
