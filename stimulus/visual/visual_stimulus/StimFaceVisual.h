// CStimFaceqvVisual ... CStimFaceqvVisualqv: the facade of the visual item: it owns one
// parameters object of one kind, opens the dialogs that create and edit it, forwards the
// run-time calls to it and archives it ("VISUALSTIMQV").
#pragma once

#include "afx/String.h"
#include "stimulus/items/stimulus_general/StimFace.h"

class CArchive;
class CD3Dstimqv;
class CDialog;
class CStimParaqvVisualqv;

// The kind codes of the visual item.
enum VisualKindCode : int {
  kVisualKindNone = 0,
  kVisualKindImage2D = 1,
  kVisualKindLanguage = 2,
  kVisualKindPatternReversal = 3,
  kVisualKindMotion = 4,
  kVisualKindZoom = 6,
  kVisualKindRandomDot = 7,
  kVisualKindRandomPixel = 8,
};

class CStimFaceqvVisual : public CStimFaceqv {
  DECLARE_DYNAMIC(CStimFaceqvVisual)

 public:
  CStimFaceqvVisual() = default;
  ~CStimFaceqvVisual() override;  // deletes the parameters, kind 0

  // Algorithm of every kind dialog: creates the kind's parameters when there are none, refuses
  // (0) parameters of another kind, opens the dialog; on OK stimPreparation(-1), on Cancel 0.
  int showRandomDot();
  int showPatternReversal();  // deletes its parameters on Cancel
  int showRandomPixel();
  int showMotion();
  int showZoom();
  // The image dialog on the item's picture parameters, made first when there are none and
  // `create` is set (0 without create, or with parameters of another kind). OK with a picture:
  // stimPreparation(-1); OK without one says "No image as a stimulus!". Parameters this call
  // made are dropped again when it gives 0; parameters held before stay.
  int show2DImage(bool create);
  // The 3D image dialog, without parameters; the item is not touched. 1 on OK, else 0.
  int show3DImage();
  // New picture parameters from the file dialog, or from the picture file at the path, in place
  // of whatever the item held: 1 when loaded; 0 and the item as it was when not.
  int loadImage();
  int readImagePathWizard(CString& path);
  // New picture parameters from a region of the screen replace the item's: their
  // stimPreparation(-1); 0 and the item as it was when nothing was captured.
  int showScreenCapturer();
  // 1 and the parameters deleted; the facade is empty.
  int cleanStimuli();
  // Opens the dialog of the kind held on its parameters: 1 on OK, 0 on Cancel or without one.
  int desginVisualStimqv();
  CStimParaqvVisualqv* getStimParaqvVisualqv() const;
  int getVisualKind() const { return m_nKind; }
  static int setD3DStim(CD3Dstimqv* presenter);

  // New parameters of a kind, or null for a kind that has none here.
  static CStimParaqvVisualqv* createKindParameters(int kind);

 protected:
  // Deletes the parameters and takes the new ones with their kind.
  void replaceParameters(CStimParaqvVisualqv* para, int kind);
  // Runs the kind's editing dialog on the parameters held: IDOK, IDCANCEL, or -1 when the kind
  // has no dialog here.
  int runKindDialog(int kind);
  int showKind(int kind);

  int m_nKind = kVisualKindNone;
};

class CStimFaceqvVisual01Language : public CStimFaceqvVisual {
  DECLARE_DYNAMIC(CStimFaceqvVisual01Language)

 public:
  // The process-wide "Language Multiple Settings" dialog, opened modally: it on OK, else null.
  static CDialog* getVisualLangSettings();
  // The settings' chosen parts into language parameters: 1; 0 without settings or language.
  int setVisualLangSettings(CDialog* settings);
  // The language dialog on the item, creating it when asked: 1 on OK; Cancel forgets parameters
  // this call made.
  int showOneLangStimulus(bool create);
  // The process-wide language dialog for many stimuli: it on OK with count the number of lines
  // (1 with multiple off); null and count 0 otherwise.
  static CDialog* showMultiVisualLangStimuli(int& count, bool multiple);
  // New language parameters from the dialog: the line `index` with multiple on, the dialog's
  // text with it off. 0 without dialog, for an index past the lines, or a negative one.
  int makeNewVisualLangStimuli(CDialog* dialog, int index);
  // The item's trimString with language parameters, else 0.
  int trimString(const CString& chars);
};

class CStimFaceqvVisual06MultipleSettings : public CStimFaceqvVisual01Language {
  DECLARE_DYNAMIC(CStimFaceqvVisual06MultipleSettings)

 public:
  CStimFaceqvVisual06MultipleSettings() = default;
};

class CStimFaceqvVisual08Stim : public CStimFaceqvVisual06MultipleSettings {
  DECLARE_DYNAMIC(CStimFaceqvVisual08Stim)

 public:
  // Forwarded to the parameters; 0 without them (stimClean: 1).
  int stimPreparation(int mode) override;
  int sendStim(DWORD& onset) override;
  int sendInterval(DWORD& onset) override;
  int stimClean() override;
};

class CStimFaceqvVisual09File : public CStimFaceqvVisual08Stim {
  DECLARE_DYNAMIC(CStimFaceqvVisual09File)

 public:
  static constexpr const char* kTag = "VISUALSTIMQV";
  static constexpr int kVersion20030309 = 20030309;
  static constexpr int kVersion20060507 = 20060507;

  // Stores version 20060507; loads 20030309 and 20060507. The new parameters are read in full
  // before they replace the old ones: a refused or damaged record gives 0 and leaves the facade
  // as it was.
  int serialize(CArchive& ar) override;
};

class CStimFaceqvVisualqv : public CStimFaceqvVisual09File {
  DECLARE_DYNAMIC(CStimFaceqvVisualqv)

 public:
  // The "Visual Angle Calculator" with its start values; 1 on OK.
  static int visualAngleCalculate();
  // The "Visual Note" dialog on image parameters (made when missing): on OK with a picture, the
  // background flag and show time taken and the result of stimPreparation(3); otherwise 0,
  // and parameters this call made are dropped. 0 at once for parameters of another kind.
  int setUpVisualNote();
  // The note shown for its time (image parameters only); 0 without them.
  int showVisualNote();
};
