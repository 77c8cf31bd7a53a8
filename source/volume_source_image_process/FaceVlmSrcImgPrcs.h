// CFaceVlmSrcImgPrcsqv: the facade of the volume source image processing. It owns the
// "Source Vertex Process" dialog and the processing object (whose viewer list names the windows
// repainted after each command), both made on the first showing and kept until the facade ends.
#pragma once

class CDlgVlmSrcImgPrcs;
class CFaceVolumSourceImageqv;
class CVlmSrcImgProcessqv;
class CWnd;

class CFaceVlmSrcImgPrcs {
 public:
  CFaceVlmSrcImgPrcs() = default;
  CFaceVlmSrcImgPrcs(const CFaceVlmSrcImgPrcs&) = delete;
  CFaceVlmSrcImgPrcs& operator=(const CFaceVlmSrcImgPrcs&) = delete;
  // Destroys the dialog with its window and the processing object.
  virtual ~CFaceVlmSrcImgPrcs();

  // Shows the dialog for the images of images (which may change from call to call) and lists
  // viewer (null allowed) for repainting. Every image keeps a copy of its values unless it holds
  // one already: "Load Raw Data" restores it. 0 when the dialog or the processing object
  // cannot be made.
  int showDlgVlmSrcImgPrcs(CFaceVolumSourceImageqv* images, CWnd* viewer);
  // Lists viewer for repainting; 1 when it is listed afterwards, 0 before the first showing.
  int setviewer(CWnd* viewer);

  CDlgVlmSrcImgPrcs* dialog() const { return m_pDlg; }
  CVlmSrcImgProcessqv* process() const { return m_pProcess; }

 protected:
  CDlgVlmSrcImgPrcs* m_pDlg = nullptr;        // owned
  CVlmSrcImgProcessqv* m_pProcess = nullptr;  // owned
};

class CFaceVlmSrcImgPrcs09File : public CFaceVlmSrcImgPrcs {};

class CFaceVlmSrcImgPrcsqv : public CFaceVlmSrcImgPrcs09File {};
