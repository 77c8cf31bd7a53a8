// C3DSurfaceMakerqv: the facade of the MRI segmentation that the document and the 3D viewers
// create. It opens the segmentation main windows on the document's volume list and prepares the
// volume list for one tissue.
#pragma once

#include "anatomy/segmentation/3DSurfaceMakerToolbars.h"

class C3DSurfaceMakerqv : public C3DSurfaceMaker9CmnTb3D {
 public:
  C3DSurfaceMakerqv() = default;
  ~C3DSurfaceMakerqv() override = default;

  // One segmentation window on the coronal plane; 0 for a null list. parent is not used.
  int show3DPtSegmentStd(CFaceAnaDataqv* faceAna, CWnd* parent, int (*updateViewers)(bool));
  // Three windows (coronal, axial, sagittal) tiling the screen's upper left quarters.
  int show3DPtSegmentProf(CFaceAnaDataqv* faceAna, CWnd* parent, int (*updateViewers)(bool));
  // Tissue presets: a volume item of that tissue, the choice to keep or clear its marks, then
  // the standard window. 0 without a point set or when the item cannot be made.
  int show3DPtExtractSkin(CWnd* parent, int (*updateViewers)(bool));
  int show3DPtExtractBone(CWnd* parent, int (*updateViewers)(bool));
  int show3DPtExtractVessel(CWnd* parent, int (*updateViewers)(bool));
  int show3DPtExtractBrain(CWnd* parent, int (*updateViewers)(bool));
  int show3DPtExtractTumor(CWnd* parent, int (*updateViewers)(bool));
  // A clone of the current volume for another tissue, opened in the standard window.
  int show3DPtExtractOther(CWnd* parent, int (*updateViewers)(bool));
  // The volume's dimensions and spacing in a message box; 1.
  int get3DPtInformation();
  int updateDlgTools() override { return 1; }

 private:
  int extractTissue(const char* name, int code, const char* keptMessage, CWnd* parent, int (*updateViewers)(bool));
};
