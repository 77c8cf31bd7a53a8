// C3DSurfaceMaker to C3DSurfaceMaker8File: the lower layers of the segmentation facade. The
// facade owns one point set; these layers create it, bind it to the document's volume list,
// forward the whole-volume mark operations to it, register viewers with its volume and store
// the facade's settings block.
#pragma once

class C3DPtBqv;
class C3DSelectqv;
class CArchive;
class CFaceAnaDataqv;
class CFaceVolumSourceImageqv;
class CWnd;

class C3DSurfaceMaker {
 public:
  C3DSurfaceMaker() = default;
  C3DSurfaceMaker(const C3DSurfaceMaker&) = delete;
  C3DSurfaceMaker& operator=(const C3DSurfaceMaker&) = delete;
  // Deletes the point set.
  virtual ~C3DSurfaceMaker();

  // Creates the point set if there is none and makes sure it has its slice renderer; the
  // point set, or null when either cannot be made.
  C3DPtBqv* initSurfaceMake();
  // Binds the volume list to the point set (made first when needed); 0 for a null list or
  // without a point set.
  int setFaceAna(CFaceAnaDataqv* faceAna);
  // The point set, possibly null.
  C3DPtBqv* get3DPtBqv() const { return m_p3DPtB; }
  // Deletes the point set; 1.
  int clean3DPts();
  // The octant beyond the voxel cut open in the 3D views; 0 without a point set.
  int cutEdgeShow(int x, int y, int z, CWnd* view);
  // Shows "Should not call C3DSurfaceMaker::updateDlgTools() "; 1. The facade overrides it.
  virtual int updateDlgTools();

  C3DPtBqv* m_p3DPtB = nullptr;  // owned
  int (*m_cbfUpdateViewers)(bool) = nullptr;

 protected:
  // Called after the point set was deleted or replaced (old is no longer valid), so that
  // windows and toolbars that hold it let it go.
  virtual void pointSetGone(C3DPtBqv* old);
  // Replaces the point set by points (may be null), deleting the old one.
  void replacePointSet(C3DPtBqv* points);
};

class C3DSurfaceMaker1Display : public C3DSurfaceMaker {
 public:
  // The first and last tissue voxel of every line get Mk1; 1.
  int markSurfacePoints();
  // Mk1 for the voxels the source images show; 0 without a point set.
  int markVisibleSam2VolumeMk1(CFaceVolumSourceImageqv* images, int);
  // Makes sure there is a point set; 1 when there is one. The images are not kept.
  int setSam2Volume(CFaceVolumSourceImageqv* images);
};

// Viewer registration goes to the point set's current volume; each answers 0 without a point
// set or volume.
class C3DSurfaceMaker2AViewer : public C3DSurfaceMaker1Display {
 public:
  int viewer3DAdd(CWnd* view);
  int viewer3DInvalidate(int erase, CWnd* view, bool all);
  int viewer3DRemove(CWnd* view, bool all);
  int viewerSgmnt2DAdd(CWnd* view);
  int viewerSgmnt2DInvalidate(int erase, CWnd* view, bool all);
  int viewerSgmnt2DRemove(CWnd*, bool) { return 0; }
  int viewer2DInvalidate(int, CWnd*, bool) { return 0; }
  int setCbfUpdateViewers(int (*cbf)(bool)) {
    m_cbfUpdateViewers = cbf;
    return 1;
  }
  // The renderer's planes moved to a point; the segmentation and analysis 2D viewers of the
  // volume repaint. 0 without a point set, renderer or volume.
  int set2DPlanes4DigitTrack(float x, float y, float z);
  int set2DPlanes4Dipole(float x, float y, float z);
  int set2DPlanes4voxel(int x, int y, int z);

 private:
  void invalidate2DViewers();
};

// Whole-volume deletions and mark changes of the point set; each answers 1, also without a
// point set. The mark-all operations then let the facade refresh its tools.
class C3DSurfaceMaker2Process : public C3DSurfaceMaker2AViewer {
 public:
  int deleteMk1Pt3D();
  int deleteMk2Pt3D();
  int deleteNonMk1Pt3D();
  int deleteNonMk2Pt3D();
  int doMk1ToMk2();
  int doMk2ToMk1();
  int doMkExchange1_2();
  int reverseMk1Pt3D();
  int reverseMk2Pt3D();
  int markAllPtMk1(int on);
  int markAllPtMk2(int on);
  int markMkMkAllPt(unsigned short mark, bool on);
  int expandXYZ(bool, bool, bool) { return 1; }
  int shrinkXYZ(bool, bool, bool) { return 1; }
  int scaleTo32() { return 1; }
  int scaleTo64() { return 1; }
  int scaleTo128() { return 1; }
  int scaleTo256() { return 1; }
  int squeeze3DPts() { return 1; }
};

class C3DSurfaceMaker2Process1 : public C3DSurfaceMaker2Process {
 public:
  // The volume's 3D render merge modality: 2 (dipoles) when merge, else 0; 1.
  int setMergeDpl(bool merge);
  // Hooks of the 3D views that have nothing to do here; 1.
  int cutEgeShowAllVlmItm(C3DSelectqv*, bool) { return 1; }
  int virtualScopeAllVlmItm(C3DSelectqv*, int) { return 1; }
  int virtualEndScopeX(int, int, int) { return 1; }
  int virtualEndScopeY(int, int, int) { return 1; }
  int virtualEndScopeZ(int, int, int) { return 1; }

 protected:
  int selectCurrentVlmItm() { return 0; }

 private:
  int exploreVlm(int, int, int, int, int, int, int) { return 1; }
};

class C3DSurfaceMaker6Operation : public C3DSurfaceMaker2Process1 {};
class C3DSurfaceMaker7Edit : public C3DSurfaceMaker6Operation {};

// The facade's settings block "FACESEGAMENTDATA", nesting its point set's block.
class C3DSurfaceMaker8File : public C3DSurfaceMaker7Edit {
 public:
  static constexpr int kVersion = 20101004;

  // Stores or loads the block: tag, version, a flag, the point set's block when the flag is
  // set. Loading: 0 with a message for another tag (case does not matter) or version; a flag
  // of 0 removes the point set; otherwise a new point set is read and replaces the old one
  // only when its block was read whole (0 when it was refused, the old point set kept).
  int serialize(CArchive& ar);

 private:
  int serialize20101004(CArchive& ar);
};
