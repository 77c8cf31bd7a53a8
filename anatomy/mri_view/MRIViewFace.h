// CMRIViewFace, CMRIViewFace09File and CMRIViewFaceqv: the facade of the MRI viewer. A facade
// owns at most one viewer window; all facades share the three floating toolbars. The volume
// list, renderer and processor stay the caller's; a list or volume read from the archive
// belongs to the facade.
#pragma once

#include "afx/Types.h"

#include <memory>
#include <vector>

class CAnaDataqv;
class CAnaDatProcessqv;
class CArchive;
class CAtmDta2DRndqv;
class CDialog;
class CDlgDavaredar2DViewerqv;
class CFaceAnaDataqv;
class CWnd;
class CWndManageFaceqv;

class CMRIViewFace {
 public:
  CMRIViewFace();
  CMRIViewFace(const CMRIViewFace&) = delete;
  CMRIViewFace& operator=(const CMRIViewFace&) = delete;
  // Deletes the viewer window; the view and editor toolbars go too while they drive no viewer.
  virtual ~CMRIViewFace();

  // Makes the three shared toolbars once per process and links them to the views; 1.
  int _initialToolbar();
  // The active toolbar pointers of the views follow the shared toolbars; 0 without window.
  int _linkToolbar2Viewer();
  CDialog* getFullScreenDlg() const;
  int hideImagex2DPro();
  int setLocalRemoteFileManager(CWnd* local, CWnd* remote, bool create);
  int showFullScreenDlg(CWnd* parent);
  int showImage(CAnaDataqv* volume);
  int showImage(CFaceAnaDataqv* list, CDialog* owner);
  CDialog* showImage3(CFaceAnaDataqv* list, CDialog* owner);
  CDialog* showImagex2DPro(CDialog* attached, bool show);
  // The viewer of one plane (10 coronal, 11 sagittal, 12 axial), shown maximised.
  CDialog* showZQWImage(CFaceAnaDataqv* list, CAtmDta2DRndqv* renderer, CAnaDatProcessqv* processor,
                        CDialog* owner, int plane, int (*callback)(bool));

  // The viewer window (null until an entry point makes it).
  CDlgDavaredar2DViewerqv* viewer() const { return m_viewer.get(); }

  static CDialog* m_pMITB;
  static CDialog* m_pMITB_Editor;
  static CDialog* m_pMITB_ViewTools;

 protected:
  // Makes the window when there is none; with `caption` false a new window has no caption.
  CDlgDavaredar2DViewerqv* makeViewer(bool caption);
  void adoptActiveViewTools();

  std::unique_ptr<CDlgDavaredar2DViewerqv> m_viewer;
  // The lists and volumes that the archive made for the view; kept while the facade lives, so
  // that nothing the view, renderer or processor was given goes before them.
  std::vector<std::unique_ptr<CFaceAnaDataqv>> m_loadedLists;
  std::vector<std::unique_ptr<CAnaDataqv>> m_loadedVolumes;
  // The renderer and processor of the view forget the volumes read from archives.
  void forgetLoadedVolumes();
};

class CMRIViewFace09File : public CMRIViewFace {
 public:
  CMRIViewFace09File() = default;
  ~CMRIViewFace09File() override = default;

  // Stores or loads "MRIVIEWFACEDATA". A refused load (foreign tag, unknown version, short or
  // damaged data) changes nothing and gives 0.
  int serialize(CArchive& ar);

 private:
  int serialize20221202(CArchive& ar);
};

class CMRIViewFaceqv : public CMRIViewFace09File {
 public:
  CMRIViewFaceqv() = default;
  ~CMRIViewFaceqv() override = default;

  CAnaDataqv* getAnaData() const;
  int setWndManagerFace(CWndManageFaceqv* manager);
};
