// New children of the pattern items: facades by kind and their setup dialogs, including the
// picture and screen-capture entries of a new visual child.
#include "stimulus/items/stimulus_pattern_parallel/PatternChildren.h"

#include "afx/MessageBox.h"
#include "stimulus/items/HearingStimuli/StimFaceAuditory.h"
#include "stimulus/items/stimulus_motor/StimParaMotor.h"
#include "stimulus/items/stimulus_pattern_parallel/StimParaPatternParallel.h"
#include "stimulus/items/stimulus_sensory/StimParaSensory.h"
#include "stimulus/items/stimulus_video/StimFaceVideo.h"
#include "stimulus/visual/visual_stimulus/Image2D.h"
#include "stimulus/visual/visual_stimulus/StimFaceVisual.h"

#include <memory>
#include <new>

namespace {

// A new visual child with the two entries that make a picture stimulus: a picture chosen in the
// image dialog, or a region of the screen. It is a plain visual facade in every other respect
// (its archive, its run and its later editing through desginVisualStimqv).
class CStimFaceqvVisualNewChild : public CStimFaceqvVisualqv {
 public:
  // The image dialog on the facade's picture parameters (made when there are none and `create`
  // is set): the preparation's result on OK with a picture; "No image as a stimulus!" on OK
  // without one. Parameters this call made are dropped again when it gives 0.
  int show2DImage(bool create) {
    bool created = false;
    if (!m_pStimParaqv) {
      if (!create) return 0;
      CStimParaqvVisualqv* para = createKindParameters(kVisualKindImage2D);
      if (!para) return 0;
      replaceParameters(para, kVisualKindImage2D);
      created = true;
    } else if (m_nKind != kVisualKindImage2D) {
      return 0;
    }
    if (runKindDialog(kVisualKindImage2D) == IDOK) {
      auto* image = static_cast<CStimParaqvVisualqvImage2D*>(getStimParaqvVisualqv());
      if (image->getImageqvx()) return image->stimPreparation(-1);
      AfxMessageBox(CString("No image as a stimulus!"));
    }
    if (created) replaceParameters(nullptr, kVisualKindNone);
    return 0;
  }

  // A region of the screen becomes the picture of new parameters, which replace the facade's
  // only when the capture succeeded.
  int showScreenCapturer() {
    std::unique_ptr<CStimParaqvVisualqv> para(createKindParameters(kVisualKindImage2D));
    if (!para) return 0;
    if (!static_cast<CStimParaqvVisualqvImage2D*>(para.get())->showScreenCapturer()) return 0;
    replaceParameters(para.release(), kVisualKindImage2D);
    return getStimParaqvVisualqv()->stimPreparation(-1);
  }
};

}  // namespace

int patternChildModule(PatternChildKind kind) {
  switch (kind) {
    case kChildAuditory2D:
    case kChildAuditory3D:
    case kChildRecordSound: return kStimModuleAuditory;
    case kChildSensory: return kStimModuleSensory;
    case kChildMotor: return kStimModuleMotor;
    case kChildVideo: return kStimModuleVideo;
    case kChildPatternParallel: return kStimModuleParallel;
    default: return kStimModuleVisual;
  }
}

CStimFaceqv* newPatternChild(PatternChildKind kind) {
  switch (patternChildModule(kind)) {
    case kStimModuleVisual: return new (std::nothrow) CStimFaceqvVisualNewChild;
    case kStimModuleParallel: return new (std::nothrow) CStimFaceqvPatternParallelqv;
    default: return newStimFace4Module(patternChildModule(kind));
  }
}

int showPatternChildSetup(PatternChildKind kind, CStimFaceqv* child) {
  if (!child) return 0;
  // Each cast only in the branch of its own kind (the facade was made for that kind).
  const auto visual = [child] { return static_cast<CStimFaceqvVisualNewChild*>(child); };
  const auto auditory = [child] { return static_cast<CStimFaceqvAuditoryqv*>(child); };
  switch (kind) {
    case kChildAuditory2D: return auditory()->showDlgSndDsndSetting(true);
    case kChildAuditory3D: return auditory()->showDlgSnd3DSettings(true);
    case kChildRecordSound: return auditory()->showSoundDeck(true);
    case kChildSensory: return static_cast<CStimFaceqvSensoryqv*>(child)->showStimSensoryDlg(true, nullptr);
    case kChildMotor: return static_cast<CStimFaceqvMotorqv*>(child)->showStimMovementDlg(true, nullptr);
    case kChildVideo: return static_cast<CStimFaceqvVideoqv*>(child)->showDlgVideoSettings(1, nullptr);
    case kChildVisualLanguage: return visual()->showOneLangStimulus(true);
    case kChildVisualImage: return visual()->show2DImage(true);
    case kChildVisualMotion: return visual()->showMotion();
    case kChildVisualRandomPixel: return visual()->showRandomPixel();
    case kChildVisualCapture: return visual()->showScreenCapturer();
    case kChildVisualPattern: return visual()->showPatternReversal();
    case kChildVisualZoom: return visual()->showZoom();
    case kChildVisualRandomDot: return visual()->showRandomDot();
    case kChildPatternParallel: return static_cast<CStimFaceqvPatternParallelqv*>(child)->showPatternParallelDlg();
  }
  return 0;
}
