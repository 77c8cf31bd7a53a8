/*
 * Opens the design dialogs of stimuli by module code, so that a response-select item can hold
 * other kinds of stimulus without knowing their classes. A design is turned into a module code,
 * the code into a new facade, and the facade is cast back to its concrete class before a dialog
 * opens. Editing and language settings start from an existing facade and ask it for its code. The
 * item's own entries at the end send its current stimulus, and for the language also its result
 * stimuli, through these functions.
 */
#include "stimulus/items/stimulus_response_select/StimDesign.h"

#include "stimulus/items/HearingStimuli/StimFaceAuditory.h"
#include "stimulus/items/stimulus_motor/StimParaMotor.h"
#include "stimulus/items/stimulus_pattern_link/StimParaPatternLink.h"
#include "stimulus/items/stimulus_pattern_parallel/StimParaPatternParallel.h"
#include "stimulus/items/stimulus_response_select/StimParaResponseSelect.h"
#include "stimulus/items/stimulus_sensory/StimParaSensory.h"
#include "stimulus/items/stimulus_video/StimFaceVideo.h"
#include "stimulus/visual/visual_stimulus/StimFaceVisual.h"

#include <new>

namespace rsdesign {

// Several designs share a module, and a design without a case of its own, such as VisualZoom,
// falls to the visual code. A new non-visual design therefore needs a case here, or designNew
// would look for a visual facade.
int moduleOf(Design design) {
  switch (design) {
    case Design::RecordSound:
    case Design::Auditory2D:
    case Design::Auditory3D: return kStimModuleAuditory;
    case Design::Video: return kStimModuleVideo;
    case Design::Sensory: return kStimModuleSensory;
    case Design::Motor: return kStimModuleMotor;
    case Design::PatternParallel: return kStimModuleParallel;
    case Design::PatternLink: return kStimModuleLink;
    case Design::ResponseSelect: return kStimModuleDecision;
    default: return kStimModuleVisual;
  }
}

CStimFaceqv* createFace(int module) {
  switch (module) {
    case kStimModuleLink: return new (std::nothrow) CStimFaceqvPatternLinkqv;
    case kStimModuleDecision: return new (std::nothrow) CStimFaceqvResponseSelectqv;
    default: return newLinkStimFace4Module(module);  // the five single kinds and the parallel item
  }
}

// The design is sorted twice: moduleOf picks the class to cast to, then the design itself picks
// the dialog where a class has several. Auditory2D, for example, reaches the auditory case, is not
// RecordSound and opens showDlgSndDsndSetting.
int designNew(CStimFaceqv* face, Design design) {
  if (!face) return 0;
  switch (moduleOf(design)) {
    case kStimModuleAuditory: {
      auto* f = dynamic_cast<CStimFaceqvAuditory06Settings*>(face);
      if (!f) return 0;
      if (design == Design::RecordSound) return f->showSoundDeck(true);
      if (design == Design::Auditory2D) return f->showDlgSndDsndSetting(true);
      return f->showDlgSnd3DSettings(true);
    }
    case kStimModuleVisual: {
      // Handled before the common visual cast because showOneLangStimulus is called on the
      // language class, not on CStimFaceqvVisual.
      if (design == Design::VisualLanguage) {
        auto* f = dynamic_cast<CStimFaceqvVisual01Language*>(face);
        return f ? f->showOneLangStimulus(true) : 0;
      }
      auto* f = dynamic_cast<CStimFaceqvVisual*>(face);
      if (!f) return 0;
      switch (design) {
        case Design::CaptureImage: return f->showScreenCapturer();
        case Design::VisualImage: return f->show2DImage(true);
        case Design::VisualPattern: return f->showPatternReversal();
        case Design::VisualMotion: return f->showMotion();
        case Design::VisualZoom: return f->showZoom();
        case Design::VisualDots: return f->showRandomDot();
        case Design::VisualPixels: return f->showRandomPixel();
        default: return 0;
      }
    }
    case kStimModuleVideo: {
      auto* f = dynamic_cast<CStimFaceqvVideoqv*>(face);
      // The 1 here and the true in the sensory and motor cases ask for the "new" form;
      // editByModule passes 0 and false to the same dialogs.
      return f ? f->showDlgVideoSettings(1, nullptr) : 0;
    }
    case kStimModuleSensory: {
      auto* f = dynamic_cast<CStimFaceqvSensoryqv*>(face);
      return f ? f->showStimSensoryDlg(true, nullptr) : 0;
    }
    case kStimModuleMotor: {
      auto* f = dynamic_cast<CStimFaceqvMotorqv*>(face);
      return f ? f->showStimMovementDlg(true, nullptr) : 0;
    }
    case kStimModuleParallel: {
      auto* f = dynamic_cast<CStimFaceqvPatternParallelqv*>(face);
      return f ? f->showPatternParallelDlg() : 0;
    }
    case kStimModuleLink: {
      auto* f = dynamic_cast<CStimFaceqvPatternLinkqv*>(face);
      return f ? f->getNewPatternLink() : 0;
    }
    case kStimModuleDecision: {
      auto* f = dynamic_cast<CStimFaceqvResponseSelectqv*>(face);
      return f ? f->showStimResponseSelectSettings() : 0;
    }
    default: return 0;
  }
}

int editByModule(CStimFaceqv* face) {
  if (!face) return 0;
  switch (static_cast<int>(face->getStimModule())) {
    case kStimModuleVisual:
      // The comma operator runs the dialog, drops its result and returns 1, so Cancel also gives
      // 1. A failed cast gives 0, as when the module code and the class of the facade disagree.
      if (auto* f = dynamic_cast<CStimFaceqvVisual*>(face)) return f->desginVisualStimqv(), 1;
      return 0;
    case kStimModuleAuditory:
      if (auto* f = dynamic_cast<CStimFaceqvAuditory06Settings*>(face)) return f->designAuditoryStimqv(), 1;
      return 0;
    case kStimModuleVideo:
      if (auto* f = dynamic_cast<CStimFaceqvVideoqv*>(face)) return f->showDlgVideoSettings(0, nullptr), 1;
      return 0;
    case kStimModuleSensory:
      if (auto* f = dynamic_cast<CStimFaceqvSensoryqv*>(face)) return f->showStimSensoryDlg(false, nullptr), 1;
      return 0;
    case kStimModuleMotor:
      if (auto* f = dynamic_cast<CStimFaceqvMotorqv*>(face)) return f->showStimMovementDlg(false, nullptr), 1;
      return 0;
    case kStimModuleParallel:
      if (auto* f = dynamic_cast<CStimFaceqvPatternParallelqv*>(face)) return f->showPatternParallelDlg(), 1;
      return 0;
    case kStimModuleLink:
      if (auto* f = dynamic_cast<CStimFaceqvPatternLinkqv*>(face)) return f->getNewPatternLink(), 1;
      return 0;
    case kStimModuleDecision:
      if (auto* f = dynamic_cast<CStimFaceqvResponseSelectqv*>(face)) return f->showStimResponseSelectSettings(), 1;
      return 0;
    default: return 0;
  }
}

int langSettingsByModule(CStimFaceqv* face, CDialog* dlg) {
  if (!face) return 0;
  switch (static_cast<int>(face->getStimModule())) {
    case kStimModuleVisual:
      if (auto* f = dynamic_cast<CStimFaceqvVisual01Language*>(face)) return f->setVisualLangSettings(dlg), 1;
      return 0;
    case kStimModuleParallel:
      if (auto* f = dynamic_cast<CStimFaceqvPatternParallelqv*>(face)) return f->setVisualLangSettings(dlg), 1;
      return 0;
    case kStimModuleLink:
      // For a linked pattern the settings go to the parameters, not to the facade. If
      // getStimParaqv gives null, dynamic_cast gives null too and the call returns 0.
      if (auto* p = dynamic_cast<CStimParaqvPatternLinkqv*>(face->getStimParaqv())) return p->setVisualLangSettings(dlg), 1;
      return 0;
    default: return 0;
  }
}

}  // namespace rsdesign

// ---- the item's own entries ----

int CStimParaqvResponseSelect::editCurrentStim() { return rsdesign::editByModule(m_pStimFaceCurrent.get()); }

// The results of the single calls are dropped, so 1 comes back even when no stimulus took the
// settings. Entries without a result stimulus need no test: getResultStim gives null for them,
// also for a null package, and langSettingsByModule returns 0 on null.
int CStimParaqvResponseSelectqv::setVisualLangSettings(CDialog* dlg) {
  rsdesign::langSettingsByModule(m_pStimFaceCurrent.get(), dlg);
  rsdesign::langSettingsByModule(getResultStim(m_pDefaultNoActionRspPkg), dlg);
  for (int i = 0; i < getTotalResponsePkgs(); ++i) rsdesign::langSettingsByModule(getResultStim(getResponsePkg(i)), dlg);
  return 1;
}

int CStimFaceqvResponseSelectqv::setVisualLangSettings(CDialog* dlg) {
  return m_pStimParaqvResponseSelect ? m_pStimParaqvResponseSelect->setVisualLangSettings(dlg) : 0;
}
