// CStimParaqvVisualqvZoom01Object ... qv: the zoom kind of the visual item: one circle,
// rectangle or loaded picture grown (or shrunk) in place from a start size to an end size in a
// number of steps within one stimulus, and its "STIMPARMZOOM" archive.
#pragma once

#include "stimulus/visual/visual_stimulus/StimParaVisual.h"

#include "afx/Geometry.h"
#include "afx/Types.h"

#include <memory>
#include <vector>

class CBioAnaData2StimImagFaceqv;
class CDC;
class CD3DSurfaceStimqv;

class CStimParaqvVisualqvZoom01Object : public CStimParaqvVisualqv {
  DECLARE_DYNAMIC(CStimParaqvVisualqvZoom01Object)

 public:
  static constexpr int kShapeCircle = 0;
  static constexpr int kShapeRect = 1;
  static constexpr int kShapePicture = 2;

  // The largest picture a step draws, in either direction; larger steps draw no picture.
  static constexpr int kMaxPictureExtent = 16384;

  CStimParaqvVisualqvZoom01Object();
  CStimParaqvVisualqvZoom01Object(const CStimParaqvVisualqvZoom01Object&) = delete;
  CStimParaqvVisualqvZoom01Object& operator=(const CStimParaqvVisualqvZoom01Object&) = delete;
  ~CStimParaqvVisualqvZoom01Object() override;

  CBioAnaData2StimImagFaceqv* getImageqvx() const { return m_pImageqvx.get(); }

  // Steps below 1 count as 1; more than the most a stimulus may have count as that most.
  int stepCount() const;
  // The size at step k: interpolated from the start to the end size, the last step exactly at
  // the end size; one step keeps the start size.
  SIZE stepSize(int k) const;
  // The step's box in a context of w x h, centred where the start-size object is centred,
  // moved right or down to the context's edge and clipped to its size.
  RECT stepBox(int k, int width, int height) const;
  // Background, the object at step k, then the fixation point, over w x h. The picture fills
  // the step's size from the box's top-left corner, not clipped to the context.
  int drawStep(CDC* dc, int k, int width, int height);

  int m_nShape = kShapeCircle;
  COLORREF m_crObject = 0x00FFFFFF;
  int m_nSpeed = 10;  // milliseconds from one step to the next
  int m_nSteps = 20;
  int m_nStartWidth = 60;
  int m_nStartHeight = 60;
  int m_nEndWidth = 600;
  int m_nEndHeight = 600;
  int m_nLocationX = 0;
  int m_nLocationY = 0;
  int m_bStepTrigger = 0;  // every step sends the trigger and is logged; not archived
  std::vector<CD3DSurfaceStimqv*> m_frames;  // owned by the presenter
  std::unique_ptr<CBioAnaData2StimImagFaceqv> m_pImageqvx;  // drawn for the picture shape
};

class CStimParaqvVisualqvZoom02Image : public CStimParaqvVisualqvZoom01Object {
  DECLARE_DYNAMIC(CStimParaqvVisualqvZoom02Image)

 public:
  // The picture file chosen in the file dialog, loaded as loadStimImagePath does; 0 when the
  // dialog is cancelled.
  int loadStimImage();
  // The picture file at the path. Only once it has loaded does it replace the picture held; then
  // the name becomes the file name, the second text the path, the shape the picture, the start
  // size the picture's size (shrunk to fit the screen when larger, keeping its proportions) and
  // the location the one that centres it on the screen: 1. A file that cannot be read changes
  // nothing: 0.
  int loadStimImagePath(const CString& path, const CString& fileName);
};

class CStimParaqvVisualqvZoom09File : public CStimParaqvVisualqvZoom02Image {
  DECLARE_DYNAMIC(CStimParaqvVisualqvZoom09File)

 public:
  static constexpr const char* kTag = "STIMPARMZOOM";
  static constexpr int kVersion20060426 = 20060426;

  // 1; 0 for a foreign or damaged record, which leaves the item unchanged (its picture too).
  // The picture is stored after a flag and read into a new object that replaces the held one
  // only once the whole record has been read. Storing with the step trigger set tells the user
  // that it is not kept.
  int serialize(CArchive& ar) override;
};

class CStimParaqvVisualqvZoomqv : public CStimParaqvVisualqvZoom09File {
  DECLARE_DYNAMIC(CStimParaqvVisualqvZoomqv)

 public:
  // A mode other than -1 becomes the send mode; earlier frames go back first. Mode 2 prepares
  // one frame per step (steps below 1 become 1): 1, or 0 without the present size or with the
  // surface message. Modes 1 and 3: 1. Any other mode: 0.
  int stimPreparation(int mode) override;
  // The whole zoom: the first step is the onset; step k is shown at the first flip at or after
  // onset + k x speed, and triggered and logged when the step trigger is set. 0 for an unknown
  // send mode, no presenter, a stopped run or a failed present.
  int sendStim(DWORD& onset) override;
  int stimClean() override;

 private:
  int prepareFrames();
  int presentStep(CD3Dstimqv* presenter, uint64_t& onsetUs, int k, DWORD& onset);
  int sendStim_Fast(DWORD& onset);
  int sendStim_Safe(DWORD& onset);
};
