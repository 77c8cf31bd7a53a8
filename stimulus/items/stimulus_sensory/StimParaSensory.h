// CStimParaSensory ... CStimParaSensoryqv and CStimFaceqvSensory ... CStimFaceqvSensoryqv: the
// sensory item, whose whole effect is its trigger at the onset, with its two archives.
#pragma once

#include "stimulus/items/stimulus_general/StimFace.h"
#include "stimulus/items/stimulus_general/StimFaceOf.h"
#include "stimulus/items/stimulus_general/StimPara.h"

class CTriggerResponseFaceqv;

class CStimParaSensory : public CStimParaqv {
  DECLARE_DYNAMIC(CStimParaSensory)

 public:
  CStimParaSensory();  // name "Sensory", module 3000
};

class CStimParaSensory8Stim : public CStimParaSensory {
  DECLARE_DYNAMIC(CStimParaSensory8Stim)

 public:
  int checkResponse(CResponsePackageqv* pkg) override;  // 1 for any package
  // Waits for the previous presentation, sends the trigger, stamps and logs the onset; 0 on stop.
  int sendStim(DWORD& t) override;
  int sendInterval(DWORD& t) override;
};

class CStimParaSensory9File : public CStimParaSensory8Stim {
  DECLARE_DYNAMIC(CStimParaSensory9File)

 public:
  static constexpr const char* kTag = "STIMPARASENSORY";
  static constexpr int kVersion20070307 = 20070307;
  // "STIMPARASENSORY", version 20070307, then the base record. 1; 0 for a wrong tag or version
  // (with the message) or a base record that could not be read, which leave the item.
  int serialize(CArchive& ar) override;
};

class CStimParaSensoryqv : public CStimParaSensory9File {
  DECLARE_DYNAMIC(CStimParaSensoryqv)
};

class CStimFaceqvSensory : public CStimFaceParaOf<CStimParaSensoryqv> {
  DECLARE_DYNAMIC(CStimFaceqvSensory)

 public:
  // The parameters; created when absent and `create` is not 0.
  CStimParaSensoryqv* getStimParaSensoryqv(int create) { return paraOrNew(create, "Not enough memory!"); }
};

// Every run call goes to the parameters, which prepare and clean nothing.
class CStimFaceqvSensory8Stim : public CStimFaceRunOf<CStimFaceqvSensory, false> {
  DECLARE_DYNAMIC(CStimFaceqvSensory8Stim)
};

// "STIMFACESENSORY", 20070307, a presence flag and the parameter record, read in place into
// parameters already held. 1; 0 for a wrong tag or version (with the message) or a damaged
// record, which leave the facade as it was.
inline constexpr StimFaceArchive kSensoryFaceArchive{"STIMFACESENSORY", 20070307,
                                                 "CStimFaceqvSensory9File", true, true, "Not enough memory!"};

class CStimFaceqvSensory9File : public CStimFaceFileOf<CStimFaceqvSensory8Stim, kSensoryFaceArchive> {
  DECLARE_DYNAMIC(CStimFaceqvSensory9File)
};

class CStimFaceqvSensoryqv : public CStimFaceqvSensory9File {
  DECLARE_DYNAMIC(CStimFaceqvSensoryqv)

 public:
  // The "Sensory Stimulation Settings" dialog; 1 on OK. Parameters this call created are dropped
  // again when the dialog is cancelled. A given facade becomes the items' trigger facade.
  int showStimSensoryDlg(bool create, CTriggerResponseFaceqv* face);
};
