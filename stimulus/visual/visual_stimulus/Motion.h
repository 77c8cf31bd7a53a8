// CStimParaqvVisualqvMotion01Object ... qv: the motion kind of the visual item: one rectangle,
// ellipse or loaded picture moved from a start point to an end point in a number of steps within
// one stimulus, and its "STIMPARMMOTION" archive.
#pragma once

#include "stimulus/visual/visual_stimulus/StimParaVisual.h"

#include "afx/Geometry.h"
#include "afx/Types.h"

#include <memory>
#include <vector>

class CBioAnaData2StimImagFaceqv;
class CDC;
class CD3DSurfaceStimqv;

class CStimParaqvVisualqvMotion01Object : public CStimParaqvVisualqv {
  DECLARE_DYNAMIC(CStimParaqvVisualqvMotion01Object)

 public:
  static constexpr int kShapePicture = 0;
  static constexpr int kShapeRect = 1;
  static constexpr int kShapeEllipse = 2;

  CStimParaqvVisualqvMotion01Object();
  CStimParaqvVisualqvMotion01Object(const CStimParaqvVisualqvMotion01Object&) = delete;
  CStimParaqvVisualqvMotion01Object& operator=(const CStimParaqvVisualqvMotion01Object&) = delete;
  ~CStimParaqvVisualqvMotion01Object() override;

  CBioAnaData2StimImagFaceqv* getImageqvx() const { return m_pImageqvx.get(); }

  // The object's top-left corner at step k: interpolated from the start to the end point, the
  // last step exactly at the end; one step stays at the start.
  POINT stepCorner(int k) const;
  // Background, the object at step k, then the fixation point when it is shown, over w x h.
  // The picture is drawn at its own size with its top-left corner at the step's corner; one
  // larger than w x h is shrunk to fit it, keeping its proportions.
  int drawStep(CDC* dc, int k, int width, int height);

  std::vector<CD3DSurfaceStimqv*> m_frames;  // owned by the presenter
  int m_nShape = kShapeRect;
  int m_nEndX = 600;
  int m_nEndY = 600;
  int m_nStartX = 10;
  int m_nStartY = 10;
  COLORREF m_crObject = 0x00FFFFFF;
  int m_nSpeed = 300;  // milliseconds from one step to the next
  int m_nSteps = 10;
  int m_nObjectHeight = 30;
  int m_nObjectWidth = 30;
  std::unique_ptr<CBioAnaData2StimImagFaceqv> m_pImageqvx;  // drawn for the picture shape
};

class CStimParaqvVisualqvMotion02Image : public CStimParaqvVisualqvMotion01Object {
  DECLARE_DYNAMIC(CStimParaqvVisualqvMotion02Image)

 public:
  // The picture file chosen in the file dialog, loaded as loadStimImagePath does; 0 when the
  // dialog is cancelled.
  int loadStimImage();
  // The picture file at the path. Only once it has loaded does it replace the picture held, the
  // name become the file name, the second text the path and the shape the picture: 1. A file
  // that cannot be read changes nothing: 0.
  int loadStimImagePath(const CString& path, const CString& fileName);
};

class CStimParaqvVisualqvMotion09File : public CStimParaqvVisualqvMotion02Image {
  DECLARE_DYNAMIC(CStimParaqvVisualqvMotion09File)

 public:
  static constexpr const char* kTag = "STIMPARMMOTION";
  static constexpr int kVersion20040321 = 20040321;

  // 1; 0 for a foreign or damaged record, which leaves the item unchanged (its picture too).
  // The picture is stored after a flag and read into a new object that replaces the held one
  // only once the whole record has been read.
  int serialize(CArchive& ar) override;
};

class CStimParaqvVisualqvMotionqv : public CStimParaqvVisualqvMotion09File {
  DECLARE_DYNAMIC(CStimParaqvVisualqvMotionqv)

 public:
  // A mode other than -1 becomes the send mode; earlier frames go back first. Modes 1 and 2
  // prepare one frame per step (steps below 1 become 1): 1, or 0 with the surface message when
  // the frames cannot be had. Mode 3: 1. Any other mode: 0.
  int stimPreparation(int mode) override;
  // The whole movement: the first step is the onset (trigger, onset time, log); step k is shown
  // at the first flip at or after onset + k x speed. 0 for an unknown send mode, no presenter, a
  // stopped run or a failed present.
  int sendStim(DWORD& onset) override;
  int stimClean() override;

 private:
  int prepareFrames();
  // Step k > 0: waits for its time counted from the onset flip, then presents; 0 on a stop.
  int presentLaterStep(CD3Dstimqv* presenter, uint64_t onsetUs, int k);
  int sendStim_Fast(DWORD& onset);
  int sendStim_Safe(DWORD& onset);
};
