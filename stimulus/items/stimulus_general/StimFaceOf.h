// What every item facade does the same way with its own parameter type: the typed pointer kept
// beside the base's, creation on demand, the tagged archive with its presence flag, and the
// settings dialog that drops parameters it created when cancelled.
#pragma once

#include "afx/Archive.h"
#include "afx/Exception.h"
#include "afx/MessageBox.h"
#include "afxui/afxui.h"
#include "stimulus/items/stimulus_general/StimArchive.h"
#include "stimulus/items/stimulus_general/StimFace.h"
#include "stimulus/items/stimulus_general/StimPara.h"

#include <memory>
#include <new>

// Sets the facade's typed pointer and the base's (which owns the object).
template <class Para>
void attachStimPara(CStimFace& face, Para*& held, Para* para) {
  held = para;
  face.setStimParaqv(para);
}

// Deletes the parameters; the facade has none after.
template <class Para>
void dropStimPara(CStimFace& face, Para*& held) {
  delete held;
  attachStimPara<Para>(face, held, nullptr);
}

// The parameters, created when absent and `create` is set. A failed allocation says `noMemory`
// (none when null) and gives null.
template <class Para>
Para* stimParaOrNew(CStimFace& face, Para*& held, int create, const char* noMemory) {
  if (!held && create) {
    auto* para = new (std::nothrow) Para;
    if (!para) {
      if (noMemory) AfxMessageBox(CString(noMemory));
      return nullptr;
    }
    attachStimPara(face, held, para);
  }
  return held;
}

// How one facade's archive reads: its tag, version and class name for the message, whether a
// load reads into parameters already held (else new ones replace them once read whole), and
// whether a record stored without parameters drops the ones held.
struct StimFaceArchive {
  const char* tag;
  int version;
  const char* who;
  bool readIntoHeld;
  bool dropWhenAbsent;
  const char* noMemory;  // said when new parameters cannot be allocated; null: silent
};

// The tag, the version, a presence flag (1) and the parameter record. 1; 0 for a wrong tag or
// version (with the message), a damaged record or an archive that ends early, which leave the
// facade as it was.
template <class Para>
int serializeStimFace(CArchive& ar, CStimFace& face, Para*& held, const StimFaceArchive& fmt) {
  if (ar.IsStoring()) {
    ar << CString(fmt.tag) << fmt.version;
    const int present = held ? 1 : 0;
    ar << present;
    const int ok = present ? held->serialize(ar) : 1;
    ar.Flush();
    return ok;
  }
  try {
    if (!readStimArchiveTag(ar, fmt.tag, fmt.version, fmt.who)) return 0;
    int present = 0;
    ar >> present;
    if (present != 1) {
      if (fmt.dropWhenAbsent) dropStimPara(face, held);
      return 1;
    }
    if (held && fmt.readIntoHeld) return held->serialize(ar);
    std::unique_ptr<Para> para(new (std::nothrow) Para);
    if (!para) {
      if (fmt.noMemory) AfxMessageBox(CString(fmt.noMemory));
      return 0;
    }
    if (!para->serialize(ar)) return 0;
    dropStimPara(face, held);
    attachStimPara(face, held, para.release());
    return 1;
  } catch (const CArchiveException&) {
    return 0;
  }
}

// The item's settings dialog `Dlg` on its parameters; 1 on OK. Parameters this call created are
// dropped again when it is cancelled. A given facade becomes the items' trigger facade.
template <class Dlg, class Para>
int showStimParaDlg(CStimFace& face, Para*& held, bool create, CTriggerResponseFaceqv* trig,
                    const char* noMemory) {
  const bool created = !held;
  if (created && !create) return 0;
  Para* para = stimParaOrNew(face, held, 1, noMemory);
  if (!para) return 0;
  if (trig) CStimPara2Trigger::seTriggerResponseFace(trig);
  Dlg dlg(para);
  if (dlg.DoModal() == IDOK) return 1;
  if (created) dropStimPara(face, held);
  return 0;
}

// A facade whose parameters are of its own type `Para`: the typed pointer beside the base's and
// the steps above on it.
template <class Para>
class CStimFaceParaOf : public CStimFaceqv {
 protected:
  Para* paraOrNew(int create, const char* noMemory) { return stimParaOrNew(*this, m_pPara, create, noMemory); }
  void attach(Para* para) { attachStimPara(*this, m_pPara, para); }
  void dropPara() { dropStimPara(*this, m_pPara); }
  int serializeFace(CArchive& ar, const StimFaceArchive& fmt) { return serializeStimFace(ar, *this, m_pPara, fmt); }
  template <class Dlg>
  int showParaDlg(bool create, CTriggerResponseFaceqv* trig, const char* noMemory) {
    return showStimParaDlg<Dlg>(*this, m_pPara, create, trig, noMemory);
  }

  Para* m_pPara = nullptr;  // the base's m_pStimParaqv, typed
};

// The run calls of a `CStimFaceParaOf` facade handed to its parameters; 0 without them. Where
// `ParaPrepares` is false the parameters have nothing to prepare or clean and both answer 1.
template <class Face, bool ParaPrepares>
class CStimFaceRunOf : public Face {
 public:
  int checkResponse(CResponsePackageqv* pkg) override { return this->m_pPara ? this->m_pPara->checkResponse(pkg) : 0; }
  int stimPreparation(int mode) override {
    if constexpr (ParaPrepares) return this->m_pPara ? this->m_pPara->stimPreparation(mode) : 0;
    return 1;
  }
  int sendStim(DWORD& t) override { return this->m_pPara ? this->m_pPara->sendStim(t) : 0; }
  int sendInterval(DWORD& t) override { return this->m_pPara ? this->m_pPara->sendInterval(t) : 0; }
  int stimClean() override {
    if constexpr (ParaPrepares) return this->m_pPara ? this->m_pPara->stimClean() : 0;
    return 1;
  }
};

// The archive of a `CStimFaceParaOf` facade in the format `Fmt`.
template <class Face, const StimFaceArchive& Fmt>
class CStimFaceFileOf : public Face {
 public:
  int serialize(CArchive& ar) override { return this->serializeFace(ar, Fmt); }
};
