// The group layer of the view: dragging a trial, or a selected piece of it, into another
// document's view; optimised drawing and the drawer's fast-draw buffers.
#pragma once

#include "app/SoravexView03Spectrum.h"

class CDocument;

class CSoravexView04Group : public CSoravexView03Spectrum {
  DECLARE_DYNAMIC(CSoravexView04Group)
 public:
  ~CSoravexView04Group() override;

  // The trial a drag started on, kept by document and index, never by pointer: the trial may be
  // switched out or its document closed before the drop. Shared by every view of the program.
  struct DragSource {
    const CView* view = nullptr;  // compared only, never used
    CDocument* document = nullptr;
    int dataset = -1;
    int trial = -1;
    bool pending() const { return document != nullptr; }
  };
  static DragSource s_dragSource;
  // 0 entire trial, 1 the selection matched at its begin, 2 at its centre, 3 at its end.
  static int s_nDragMatchMode;
  static void clearDragSource() { s_dragSource = DragSource(); }

  // Drops the pending trial into this view's document; 1 when it was taken.
  int dropTrial();

 protected:
  CSoravexView04Group();
  // Remembers this view's current dataset and trial as the drag's source.
  void startDrag();
  // The pending source's document when it is still open and not this view's.
  CDocument* foreignDragDocument() const;
  void setDragMode(int match);

  afx_msg void onDragEntireTrial();
  afx_msg void onDragMatchBegin();
  afx_msg void onDragMatchCenter();
  afx_msg void onDragMatchEnd();
  afx_msg void onOptimizeView();
  afx_msg void onUpdateOptimizeView(CCmdUI* ui);
  afx_msg void onUseFastDraw();
  afx_msg void onUpdateUseFastDraw(CCmdUI* ui);
  afx_msg void onRefreshFastDraw();
  afx_msg void onUpdateRefreshFastDraw(CCmdUI* ui);
  afx_msg void onViewDrawBegin();
  afx_msg void onUpdateViewDrawBegin(CCmdUI* ui);
  DECLARE_MESSAGE_MAP()
};
