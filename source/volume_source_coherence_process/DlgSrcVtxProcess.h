// CDlgSrcVtxProcess: the modeless "Source Vertex Process" dialog, which applies the source
// image operations and the image enhancement to every image of a source image set.
#pragma once

#include "afxui/afxui.h"

#include <cstdint>
#include <memory>

class CFaceVolumSourceImageqv;
class CSrcImgProcessqv;

class CDlgSrcVtxProcess : public CDialogEx {
  DECLARE_DYNAMIC(CDlgSrcVtxProcess)
 public:
  enum { IDD = 3031 };
  enum {
    IDC_ENHANCE = 3006,
    IDC_LOCAL_FOCUS = 3007,
    IDC_NORMAL100 = 3008,
    IDC_NORMAL_MO = 3009,
    IDC_RANGE = 3010,
    IDC_INVERSE = 3011,
    IDC_VOXEL_ID = 3012,
  };

  CDlgSrcVtxProcess();
  ~CDlgSrcVtxProcess() override = default;

  // Binds the set, the processing object and the refresh callback (none owned; each may be
  // null), creating the window on first use, then shows it and brings it to the front. 1, or
  // 0 when the window cannot be created.
  int showOn(CFaceVolumSourceImageqv* set, CSrcImgProcessqv* processor, int (*refresh)(bool));
  void setProcessor(CSrcImgProcessqv* p) { processor = p; }
  // The set is forgotten when it ends while the dialog is open: attachedSet() is null then.
  void setImageSet(CFaceVolumSourceImageqv* set);
  CFaceVolumSourceImageqv* attachedSet() const { return setLife.expired() ? nullptr : imageSet; }
  void setRefreshCallback(int (*refresh)(bool)) { refreshCallback = refresh; }

  long long voxelId = 0;
  int range = 1;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnEnhance();
  afx_msg void OnLocalFocus();
  afx_msg void OnNormal100();
  afx_msg void OnNormalMO();
  afx_msg void OnInverse();
  DECLARE_MESSAGE_MAP()

 private:
  // Reads the fields and, when the set (and, unless onlySet, the processing object) is bound,
  // runs op on every image of the set in index order, then calls the refresh callback.
  template <class Op>
  void command(bool onlySet, Op op);

  CSrcImgProcessqv* processor = nullptr;        // not owned
  CFaceVolumSourceImageqv* imageSet = nullptr;  // not owned; read through attachedSet()
  std::weak_ptr<const void> setLife;            // the set's end-of-life notice
  int (*refreshCallback)(bool) = nullptr;
};
