// The auditory item's facade: parameters made on demand, forwarding, the sound editor, the
// notice-sound set-up and the "STIMFACEAUDITORY" archive.
#include "stimulus/items/HearingStimuli/StimFaceAuditory.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"
#include "stimulus/items/HearingStimuli/DlgSndStim.h"
#include "stimulus/items/HearingStimuli/StimParaAuditory.h"
#include "stimulus/sound/sound_editor/SndEditorFace.h"

#include <memory>
#include <new>

// Stands in front of one auditory parameter object, which it owns and creates only when a call
// needs it. Loading a sound creates the object, while playing, preparing and sending merely
// forward to it and return 0 when there is none. The classes form a single inheritance chain, so
// all layers share the same pointer, and the base class holds a second pointer to the same object
// that has to change with it. Archives are read in steps: tag and version, a presence flag, then
// the parameters.
IMPLEMENT_DYNAMIC(CStimFaceqvAuditory, CStimFaceqv)
IMPLEMENT_DYNAMIC(CStimFaceqvAuditory04Data, CStimFaceqvAuditory)
IMPLEMENT_DYNAMIC(CStimFaceqvAuditory06Settings, CStimFaceqvAuditory04Data)
IMPLEMENT_DYNAMIC(CStimFaceqvAuditory07PlayLoop, CStimFaceqvAuditory06Settings)
IMPLEMENT_DYNAMIC(CStimFaceqvAuditory08Stim, CStimFaceqvAuditory07PlayLoop)
IMPLEMENT_DYNAMIC(CStimFaceqvAuditory09File, CStimFaceqvAuditory08Stim)
IMPLEMENT_DYNAMIC(CStimFaceqvAuditoryqv, CStimFaceqvAuditory09File)

namespace {
constexpr const char* kNoMemory = "Not enough memory!";
}

// ---- CStimFaceqvAuditory ----

CStimFaceqvAuditory::~CStimFaceqvAuditory() {
  _cleanStimParaqvData();
  delete m_pSndEditorFaceqv;
}

// The device pointer is a static member, so one call sets it for every auditory item. The facade's
// destructor does not release it.
int CStimFaceqvAuditory::setDirectSndDevice(CDirectSndDeviceqv* device) {
  CStimParaqvAuditory::m_pDirectSndDeviceqv = device;
  return 1;
}

float CStimFaceqvAuditory::getPlayTime() const {
  return m_pStimParaqvAuditoryqv ? m_pStimParaqvAuditoryqv->getPlayTime() : 0.0f;
}

// Clears both pointers to the deleted object, so that the base class is not left with a dangling
// one. Calling it again is harmless, because deleting null does nothing, and a later createParaqv
// starts afresh.
int CStimFaceqvAuditory::_cleanStimParaqvData() {
  delete m_pStimParaqvAuditoryqv;
  m_pStimParaqvAuditoryqv = nullptr;
  m_pStimParaqv = nullptr;
  return 1;
}

// Returns the existing object or makes one. The flag decides only whether a failed allocation
// shows a message; null comes back in either case, so callers must test the result.
CStimParaqvAuditoryqv* CStimFaceqvAuditory::createParaqv(bool say) {
  if (!m_pStimParaqvAuditoryqv) {
    auto* para = new (std::nothrow) CStimParaqvAuditoryqv();
    if (!para) {
      if (say) AfxMessageBox(kNoMemory);
      return nullptr;
    }
    adoptParaqv(para);
  }
  return m_pStimParaqvAuditoryqv;
}

void CStimFaceqvAuditory::adoptParaqv(CStimParaqvAuditoryqv* para) {
  // Takes ownership and drops the previous object. The comparison protects the case where the
  // current object is passed in again, which would otherwise be deleted and then kept.
  if (para != m_pStimParaqvAuditoryqv) delete m_pStimParaqvAuditoryqv;
  m_pStimParaqvAuditoryqv = para;
  m_pStimParaqv = para;
}

// ---- CStimFaceqvAuditory04Data ----

int CStimFaceqvAuditory04Data::loadSndFile() {
  CStimParaqvAuditoryqv* para = createParaqv(true);
  return para ? para->loadSndFile() : 0;
}

int CStimFaceqvAuditory04Data::openSndFile(const CString& path) {
  CStimParaqvAuditoryqv* para = createParaqv(true);
  return para ? para->openSndFile(path) : 0;
}

int CStimFaceqvAuditory04Data::setSndData(CSoundBankx* sound) {
  CStimParaqvAuditoryqv* para = createParaqv(true);
  return para ? para->setSndData(sound) : 0;
}

// ---- CStimFaceqvAuditory06Settings ----

int CStimFaceqvAuditory06Settings::designAuditoryStimqv() {
  return m_pStimParaqvAuditoryqv ? m_pStimParaqvAuditoryqv->designAuditoryStimqv() : 0;
}

int CStimFaceqvAuditory06Settings::showDlgSnd3DSettings(bool create) {
  // Without parameters and with create false, this returns 0 and allocates nothing. With create
  // true, the object is made first, and 0 is returned only if that fails.
  if (!m_pStimParaqvAuditoryqv && (!create || !createParaqv(true))) return 0;
  return m_pStimParaqvAuditoryqv->showDlgSnd3DSettings(create);
}

int CStimFaceqvAuditory06Settings::showDlgSndDsndSetting(bool create) {
  // Same rule as for the 3D settings, except that a failed allocation gives no message here.
  if (!m_pStimParaqvAuditoryqv && (!create || !createParaqv(false))) return 0;
  return m_pStimParaqvAuditoryqv->showDlgSndDsndSetting(create);
}

int CStimFaceqvAuditory06Settings::showSoundDeck(bool create) {
  if (!m_pStimParaqvAuditoryqv && (!create || !createParaqv(false))) return 0;
  return m_pStimParaqvAuditoryqv->showSoundDeck(create);
}

int CStimFaceqvAuditory06Settings::showSndEditorMainWnd(EditorCallback callback) {
  // The editor gets the first sound bank. This is checked before the editor is created, so a
  // missing sound costs no allocation.
  CSoundBankx* sound = m_pStimParaqvAuditoryqv ? m_pStimParaqvAuditoryqv->getSndHolder().getSoundBank(0) : nullptr;
  if (!sound) {
    AfxMessageBox("No sound data for editing!");
    return 0;
  }
  // Made on first use, then kept for later calls until the destructor deletes it.
  if (!m_pSndEditorFaceqv) m_pSndEditorFaceqv = new (std::nothrow) CSndEditorFaceqv();
  if (!m_pSndEditorFaceqv) {
    AfxMessageBox("Creatking Sound Editor error!?");
    return 0;
  }
  m_pSndEditorFaceqv->showSndEditorMainWnd(sound, CStimParaqvAuditory::m_pDirectSndDeviceqv, callback);
  return 1;
}

// ---- CStimFaceqvAuditory07PlayLoop ----

int CStimFaceqvAuditory07PlayLoop::playLoop() { return m_pStimParaqvAuditoryqv ? m_pStimParaqvAuditoryqv->playLoop() : 0; }

int CStimFaceqvAuditory07PlayLoop::stopLoop() { return m_pStimParaqvAuditoryqv ? m_pStimParaqvAuditoryqv->stopLoop() : 0; }

// ---- CStimFaceqvAuditory08Stim ----

int CStimFaceqvAuditory08Stim::stimPreparation(int) {
  return m_pStimParaqvAuditoryqv ? m_pStimParaqvAuditoryqv->initDirectSndBuffer() : 0;
}

int CStimFaceqvAuditory08Stim::sendStim(DWORD& t) { return m_pStimParaqvAuditoryqv ? m_pStimParaqvAuditoryqv->sendStim(t) : 0; }

int CStimFaceqvAuditory08Stim::sendInterval(DWORD& t) {
  return m_pStimParaqvAuditoryqv ? m_pStimParaqvAuditoryqv->sendInterval(t) : 0;
}

// Counterpart of stimPreparation: releases the sound buffers that were set up there.
int CStimFaceqvAuditory08Stim::stimClean() {
  return m_pStimParaqvAuditoryqv ? m_pStimParaqvAuditoryqv->releaseDSndRelatedBuffer() : 0;
}

// ---- CStimFaceqvAuditory09File ----

int CStimFaceqvAuditory09File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString(kTag) << static_cast<int32_t>(kVersion);
    return serialize20050818(ar);
  }
  // An archive that ends early raises its exception to the caller.
  CString tag;
  ar >> tag;
  int32_t version = 0;
  // The version is read only after the tag matches, so nothing beyond the tag is consumed from an
  // archive of another kind.
  if (tag == CString(kTag)) ar >> version;
  if (tag != CString(kTag) || version != kVersion) {
    AfxMessageBox("CStimFaceqvAuditory09File:: wrong file format!");
    return 0;
  }
  return serialize20050818(ar);
}

int CStimFaceqvAuditory09File::serialize20050818(CArchive& ar) {
  if (ar.IsStoring()) {
    // The flag is written even without parameters. An empty facade therefore stores 0 and reports
    // success, and loading that archive clears the parameters.
    ar << static_cast<int32_t>(m_pStimParaqvAuditoryqv ? 1 : 0);
    return m_pStimParaqvAuditoryqv ? m_pStimParaqvAuditoryqv->serialize(ar) : 1;
  }
  int32_t present = 0;
  ar >> present;
  // Only a flag of 1 brings parameters; any other value leaves the facade without them.
  if (present != 1) {
    _cleanStimParaqvData();
    return 1;
  }
  return serialize20050818_obsolete(ar);
}

int CStimFaceqvAuditory09File::serialize20050818_obsolete(CArchive& ar) {
  if (ar.IsStoring()) return 1;
  // Reads into a separate object held by a unique_ptr, so a failed read or an archive exception
  // frees it and never leaves the facade with half-read parameters.
  std::unique_ptr<CStimParaqvAuditoryqv> fresh(new (std::nothrow) CStimParaqvAuditoryqv());
  if (!fresh) {
    AfxMessageBox(kNoMemory);
    return 0;
  }
  // A failed read of the parameters fails the facade: a 1 would have its caller read on from
  // inside their damaged record (a failure reported as success); the old parameters stay.
  if (!fresh->serialize(ar)) return 0;
  // release gives up the pointer just as adoptParaqv takes it over, so the object has one owner.
  adoptParaqv(fresh.release());
  return 1;
}

// ---- CStimFaceqvAuditoryqv ----

int CStimFaceqvAuditoryqv::deliveryNoticeSound() {
  return m_pStimParaqvAuditoryqv ? m_pStimParaqvAuditoryqv->deliveryNoticeSound() : 0;
}

int CStimFaceqvAuditoryqv::setupNoticeSound() {
  CStimParaqvAuditoryqv* para = createParaqv(true);
  if (!para) return 0;
  // Set before the dialog opens, so that sounds loaded or played in it meet an item already in 2D
  // mode. The mode remains after Cancel.
  para->setSoundMode(CStimParaqvAuditory::kMode2D);
  CDlgSndNote dialog(para);
  dialog.DoModal();
  return 0;
}
