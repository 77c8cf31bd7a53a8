// New children of the pattern items: facades by kind and their setup dialogs.
#include "stimulus/items/stimulus_pattern_parallel/PatternChildren.h"

#include "stimulus/items/HearingStimuli/StimFaceAuditory.h"
#include "stimulus/items/stimulus_motor/StimParaMotor.h"
#include "stimulus/items/stimulus_pattern_parallel/StimParaPatternParallel.h"
#include "stimulus/items/stimulus_sensory/StimParaSensory.h"
#include "stimulus/items/stimulus_video/StimFaceVideo.h"
#include "stimulus/visual/visual_stimulus/StimFaceVisual.h"

#include <new>

// Turns a kind of child into its module code, a new facade and the setup dialog that designs it.
// The caller first gets a facade from newPatternChild and then passes the same kind with it to
// showPatternChildSetup, whose casts rely on that match.
int patternChildModule(PatternChildKind kind) {
  switch (kind) {
    case kChildAuditory2D:
    case kChildAuditory3D:
    case kChildRecordSound: return kStimModuleAuditory;
    case kChildSensory: return kStimModuleSensory;
    case kChildMotor: return kStimModuleMotor;
    case kChildVideo: return kStimModuleVideo;
    case kChildPatternParallel: return kStimModuleParallel;
    // All eight visual kinds share one module and differ only in the setup dialog they open.
    default: return kStimModuleVisual;
  }
}

// The parallel facade has to be made here because newStimFace4Module has no case for it and would
// return null. The caller owns the result.
CStimFaceqv* newPatternChild(PatternChildKind kind) {
  switch (patternChildModule(kind)) {
    case kStimModuleVisual: return new (std::nothrow) CStimFaceqvVisualqv;
    case kStimModuleParallel: return new (std::nothrow) CStimFaceqvPatternParallelqv;
    default: return newStimFace4Module(patternChildModule(kind));
  }
}

int showPatternChildSetup(PatternChildKind kind, CStimFaceqv* child) {
  if (!child) return 0;
  // Each cast only in the branch of its own kind (the facade was made for that kind).
  const auto visual = [child] { return static_cast<CStimFaceqvVisualqv*>(child); };
  // Wrapped in a lambda so that the cast runs only when an auditory case calls it.
  const auto auditory = [child] { return static_cast<CStimFaceqvAuditoryqv*>(child); };
  switch (kind) {
    // The first argument asks for the "new" form; editCurrentStim passes false or 0 to the
    // sensory, motor and video dialogs for an existing child.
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
    // A nested pattern counts as designed when its dialog ends with OK and it has at least one
    // child.
    case kChildPatternParallel: return static_cast<CStimFaceqvPatternParallelqv*>(child)->showPatternParallelDlg();
  }
  // Reached for a value outside the enum, which counts as nothing designed.
  return 0;
}
