// The design dialogs of the stimuli a response-select item holds: a new facade of a module with
// the "new" form of its dialog, editing by module code, and the language settings by module code.
#pragma once

class CDialog;
class CStimFaceqv;

namespace rsdesign {

// The "new" design dialogs the stimulus lists offer.
enum class Design {
  RecordSound,
  Auditory2D,
  Auditory3D,
  CaptureImage,
  VisualImage,
  VisualPattern,
  VisualMotion,
  VisualZoom,
  VisualDots,
  VisualPixels,
  VisualLanguage,
  Video,
  Sensory,
  Motor,
  PatternParallel,
  PatternLink,
  ResponseSelect,
};

// The module code of the facade a design works on.
int moduleOf(Design design);
// A new facade without parameters of the module; null for an unknown code or without memory.
CStimFaceqv* createFace(int module);
// Opens the design on a facade from createFace of its module; the dialog's result (0 on Cancel,
// also when the facade is of another module).
int designNew(CStimFaceqv* face, Design design);
// The design dialog of the facade by its module code: 1 when one was opened (its result is not
// looked at), 0 for a null facade or a code without a dialog.
int editByModule(CStimFaceqv* face);
// The language settings to a visual, parallel or linked pattern facade; 1 when handed on.
int langSettingsByModule(CStimFaceqv* face, CDialog* dlg);

}  // namespace rsdesign
