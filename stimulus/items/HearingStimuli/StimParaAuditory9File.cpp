// The "SNDSTIMPARMQV" archive of the auditory item: four read versions; a load reads into new
// objects and puts them in place only when the whole record was read.
#include "stimulus/items/HearingStimuli/StimParaAuditory.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"
#include "stimulus/sound/SoundDeck/DirectSnd3DBuff.h"

#include <memory>
#include <new>
#include <utility>

namespace {
constexpr const char* kBadFormat = "CStimParaqvAuditoryqv: bad format!";
}

CStimParaqvAuditory9File& CStimParaqvAuditory9File::operator=(const CStimParaqvAuditory9File& other) {
  if (this == &other) return *this;
  CStimParaqvAuditory::operator=(other);
  m_nSoundMode = other.m_nSoundMode;
  return *this;
}

int CStimParaqvAuditory9File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString(kTag) << static_cast<int32_t>(kVersion20140908);
    return serialize20140908(ar);
  }
  int32_t version = 0;
  try {
    CString tag;
    ar >> tag;
    if (tag == CString(kTag)) ar >> version;
    if (tag != CString(kTag)) version = 0;
  } catch (const CArchiveException&) {
    AfxMessageBox(kBadFormat);
    return 0;
  }
  switch (version) {
    case kVersion20040318:
      return serialize20040318(ar);
    case kVersion20050816:
      return serialize20050816(ar);
    case kVersion20060516:
      return serialize20060516(ar);
    case kVersion20140908:
      return serialize20140908(ar);
    default:
      AfxMessageBox(kBadFormat);
      return 0;
  }
}

int CStimParaqvAuditory9File::serialize20040318(CArchive&) { return 1; }
int CStimParaqvAuditory9File::serialize20050816(CArchive&) { return 1; }
int CStimParaqvAuditory9File::serialize20060516(CArchive& ar) { return serializeBody(ar, kVersion20060516); }
int CStimParaqvAuditory9File::serialize20140908(CArchive& ar) { return serializeBody(ar, kVersion20140908); }

int CStimParaqvAuditory9File::serializeBody(CArchive& ar, int version) {
  if (ar.IsStoring()) {
    if (!serializeParaqv(ar)) return 0;
    ar << static_cast<int32_t>(m_nSoundMode) << static_cast<int32_t>(m_nSourceKind) << static_cast<int32_t>(m_nEar);
    ar << static_cast<int32_t>(m_p3DBuff ? 1 : 0);
    if (m_p3DBuff && !m_p3DBuff->serialize(ar)) return 0;
    return m_sndHolder.serialize(ar);
  }
  // The base part loads whole or not at all; what follows is read into new objects, and the
  // base part is put back when the rest fails.
  const CStimPara before(static_cast<const CStimPara&>(*this));
  if (!serializeParaqv(ar)) return 0;
  auto restore = [&] {
    static_cast<CStimPara&>(*this) = before;
    return 0;
  };
  try {
    int32_t mode = 0, kind = 0, ear = 0, has3D = 0;
    ar >> mode >> kind >> ear >> has3D;
    std::unique_ptr<CDirectSnd3DBuffqv> buffer3D;
    if (has3D == 1) {
      buffer3D.reset(new (std::nothrow) CDirectSnd3DBuffqv());
      if (!buffer3D || !buffer3D->serialize(ar)) return restore();
    }
    CSnd2StimAuditoryFaceqv holder;
    if (version == kVersion20060516) {
      std::unique_ptr<CSoundBankx> sound(new (std::nothrow) CSoundBankx());
      if (!sound || !sound->serialize(ar) || !holder.setSoundBank(sound.get())) return restore();
    } else if (!holder.serialize(ar)) {
      return restore();
    }
    // Everything was read: the item takes it over.
    cleanData();
    m_sndHolder = holder;
    m_nSoundMode = mode;
    m_nSourceKind = kind;
    m_nEar = ear;
    delete m_p3DBuff;
    m_p3DBuff = buffer3D.release();
    m_fPlayTime = m_sndHolder.getPlayTime() * 1000.0f;
    return 1;
  } catch (const CArchiveException&) {
    // A cut archive goes to the caller; the item keeps what it held.
    restore();
    throw;
  }
}
