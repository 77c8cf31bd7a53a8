// The video item's facade.
#include "stimulus/items/stimulus_video/StimFaceVideo.h"

#include "stimulus/items/stimulus_video/DlgVideoStimDesigner.h"
#include "stimulus/items/stimulus_video/StimParaVideo.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"
#include "stimulus/items/stimulus_general/StimArchive.h"

#include <memory>
#include <new>

// Owns the parameter object of a video item and passes preparation, onset, interval and clean-up
// calls on to it, answering 0 while there is none. Loading and opening a movie build a separate
// object first and hand it over through attach only on success. The designer works directly on the
// attached object.
IMPLEMENT_DYNAMIC(CStimFaceqvVideo, CStimFaceqv)

int CStimFaceqvVideo::setWndStim(CWnd* wnd) { return CStimParaqvVideo06Settings::setWndStim(wnd); }

int CStimFaceqvVideo::setDirectSndDevice(CDirectSndDeviceqv* device) {
  return CStimParaqvVideo06Settings::setDirectSndDevice(device);
}

// The base's pointer is switched before the old object is deleted, so neither pointer is left
// dangling. The object already held must not be passed in again.
void CStimFaceqvVideo::attach(CStimParaqvVideoqv* para) {
  CStimParaqvVideoqv* old = m_pStimParaqvVideoqv;
  m_pStimParaqvVideoqv = para;
  setStimParaqv(para);
  delete old;
}

int CStimFaceqvVideo::_cleanStimParaqvData() {
  attach(nullptr);
  return 1;
}

IMPLEMENT_DYNAMIC(CStimFaceqvVideo08Stim, CStimFaceqvVideo)

int CStimFaceqvVideo08Stim::stimPreparation(int) {
  return m_pStimParaqvVideoqv ? m_pStimParaqvVideoqv->stimPreparation() : 0;
}

int CStimFaceqvVideo08Stim::sendStim(DWORD& t) {
  return m_pStimParaqvVideoqv ? m_pStimParaqvVideoqv->sendStim(t) : 0;
}

int CStimFaceqvVideo08Stim::sendInterval(DWORD& t) {
  return m_pStimParaqvVideoqv ? m_pStimParaqvVideoqv->sendInterval(t) : 0;
}

int CStimFaceqvVideo08Stim::stimClean() { return m_pStimParaqvVideoqv ? m_pStimParaqvVideoqv->stimClean() : 0; }

IMPLEMENT_DYNAMIC(CStimFaceqvVideo09File, CStimFaceqvVideo08Stim)

int CStimFaceqvVideo09File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString(kTag) << kVersion20080402;
    return serialize20080402(ar);
  }
  try {
    if (!readStimArchiveTag(ar, kTag, kVersion20080402, "CStimFaceqvVideo09File")) return 0;
    return serialize20080402(ar);
  } catch (const CArchiveException&) {
    return 0;
  }
}

int CStimFaceqvVideo09File::serialize20080402(CArchive& ar) {
  if (ar.IsStoring()) {
    const int present = m_pStimParaqvVideoqv ? 1 : 0;
    ar << present;
    return present ? m_pStimParaqvVideoqv->serialize(ar) : 1;
  }
  int present = 0;
  ar >> present;
  // A stored flag of 0 means the item had no parameters: the current ones are dropped and the load
  // still succeeds.
  if (present != 1) {
    attach(nullptr);
    return 1;
  }
  std::unique_ptr<CStimParaqvVideoqv> para(new (std::nothrow) CStimParaqvVideoqv);
  // A movie missing from disk does not fail the load, since the parameters' serialize ignores the
  // result of its file check; a bad tag, version or short record does.
  if (!para || !para->serialize(ar)) return 0;
  attach(para.release());
  return 1;
}

int CStimFaceqvVideo09File::openVideoFile(const CString& path) {
  std::unique_ptr<CStimParaqvVideoqv> para(new (std::nothrow) CStimParaqvVideoqv);
  if (!para || !para->openVideoFile(path)) return 0;
  attach(para.release());
  return 1;
}

int CStimFaceqvVideo09File::openVideoFilePro() {
  std::unique_ptr<CStimParaqvVideoqv> para(new (std::nothrow) CStimParaqvVideoqv);
  if (!para || !para->openVideoFilePro()) return 0;
  // The file dialog only records the path, so the movie is opened here to prove it plays and to
  // take its length. The graph is then released either way, and stimPreparation opens the movie
  // again.
  const int ok = para->initDirectShow() && para->renderFile() ? 1 : 0;
  para->releaseDirectShow();
  if (!ok) return 0;
  attach(para.release());
  return 1;
}

IMPLEMENT_DYNAMIC(CStimFaceqvVideoqv, CStimFaceqvVideo09File)

int CStimFaceqvVideoqv::showDlgVideoSettings(int create, CTriggerResponseFaceqv* face) {
  // Remembered so that Cancel removes only parameters made by this call; ones that existed before
  // stay attached.
  const bool created = !m_pStimParaqvVideoqv;
  if (created) {
    if (!create) return 0;
    CStimParaqvVideoqv* para = new (std::nothrow) CStimParaqvVideoqv;
    if (!para) return 0;
    attach(para);
  }
  // The designer's facade is also the one the items send their triggers through.
  if (face) {
    CStimParaqvV00::seTriggerResponseFace(face);
    CStimPara2Trigger::seTriggerResponseFace(face);
  }
  CDlgVideoStimDesigner dlg(m_pStimParaqvVideoqv);
  if (dlg.DoModal() == IDOK) return 1;
  if (created) attach(nullptr);
  return 0;
}
