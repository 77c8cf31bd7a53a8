// The kinds of child that the pattern items' lists add, each with the new facade it needs and the
// setup dialog that designs it in its "new" form.
#pragma once

class CStimFaceqv;

enum PatternChildKind : int {
  kChildAuditory2D,
  kChildAuditory3D,
  kChildRecordSound,
  kChildSensory,
  kChildMotor,
  kChildVideo,
  kChildVisualLanguage,
  kChildVisualImage,
  kChildVisualMotion,
  kChildVisualRandomPixel,
  kChildVisualCapture,
  kChildVisualPattern,
  kChildVisualZoom,
  kChildVisualRandomDot,
  kChildPatternParallel,
};

// The module code of the kind's facade (1000 ... 5000).
int patternChildModule(PatternChildKind kind);
// A new, empty facade for the kind; null when there is no memory for it.
CStimFaceqv* newPatternChild(PatternChildKind kind);
// The kind's setup dialog on a facade that newPatternChild made: non-zero when the user
// designed a stimulus, 0 when the dialog was cancelled or left nothing to present.
int showPatternChildSetup(PatternChildKind kind, CStimFaceqv* child);
