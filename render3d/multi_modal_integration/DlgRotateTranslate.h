// The four modeless coordinate settings dialogs of the multimodal utility: each shows how far
// its object's fiducials lie from the head frame and moves the object into it or by a typed
// translation (mm) and rotation (degrees). Every command that changes the object calls the
// caller's redraw callback with true. A command whose typed values do not parse stops after
// the data exchange's message, so no move runs on stale values.
#pragma once

#include "anatomy/analysis_data_process/AnaDatProcess.h"

#include "afx/String.h"

#include <vector>
#include "afxui/Controls.h"
#include "afxui/Dialog.h"

class CAnaDataqv;
class CFaceVolumSourceCoherenceImageqv;
class CFaceVolumSourceImageqv;
class CMEGDataqv;
class CMultiModalUtilityqv;
class CVolumSourcCoherencImagqv;
class CVolumSourcImagqv;

using RedrawCallback = int (*)(bool);

// "MRI/CT Coordinate Settings": an anatomical volume.
class CDlgRotateTranslateAI : public CDialog {
  DECLARE_DYNAMIC(CDlgRotateTranslateAI)
 public:
  enum { IDD = 3000 };
  CDlgRotateTranslateAI();
  ~CDlgRotateTranslateAI() override;

  // The read-out into the two labels and the utility's rounding switch into "Round Off".
  void refresh();

  CAnaDatProcessqv processor;
  CAnaDataqv* volume = nullptr;
  CMultiModalUtilityqv* utility = nullptr;
  CWnd* window = nullptr;  // kept, not used
  RedrawCallback redraw = nullptr;
  double translation[3] = {0, 0, 0};
  double rotation[3] = {0, 0, 0};
  int roundOff = 0;
  int noiseSize = 1;
  CString locationText;
  CString orientationText;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  // The data exchange, then the rounding switch to the utility; false when a field failed.
  bool readControls();
  void callRedraw() const;
  void move(bool translate, bool rotate);

  afx_msg void onCheckCoord();
  afx_msg void onFitCenter();
  afx_msg void onTranslate() { move(true, false); }
  afx_msg void onRotate() { move(false, true); }
  afx_msg void onTranslateRotate() { move(true, true); }
  afx_msg void onNoiseMini();
  afx_msg void onResetCoord();
  afx_msg void onRoundOff();
  DECLARE_MESSAGE_MAP()
};

// "MEG/EEG Coordinate Settings": the MEG sensors and working fiducials of a dataset.
class CDlgRotateTranslateFI : public CDialog {
  DECLARE_DYNAMIC(CDlgRotateTranslateFI)
 public:
  enum { IDD = 3001 };
  CDlgRotateTranslateFI();
  ~CDlgRotateTranslateFI() override;

  // The read-out into the labels and the dataset's fiducial work mode into the combo box.
  void refresh();

  CMEGDataqv* dataset = nullptr;
  CMultiModalUtilityqv* utility = nullptr;
  CWnd* window = nullptr;  // kept, not used
  RedrawCallback redraw = nullptr;
  CString positionText;
  CString orientationText;
  CComboBox modeList;  // "Standard", "Dewar", "Head": the fiducial work mode
  double translation[3] = {0, 0, 0};
  double rotation[3] = {0, 0, 0};
  int roundOff = 0;  // kept in the dialog
  int loadRaw = 0;   // kept in the dialog

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void callRedraw() const;
  void move(bool translate, bool rotate);

  afx_msg void onCheckCoord();
  afx_msg void onTranslate() { move(true, false); }
  afx_msg void onRotate() { move(false, true); }
  afx_msg void onTranslateRotate() { move(true, true); }
  afx_msg void onFitCenter();
  afx_msg void onResetCoord();
  afx_msg void onModeChanged();
  afx_msg void onCheckBox();
  afx_msg void onExit();
  afx_msg void onEnter() {}
  DECLARE_MESSAGE_MAP()
};

// The source and network dialogs: the same controls and commands on the images of a facade
// (Face) of one kind (Image); Base is the dialog class each derives from.
template <class Base, class Face, class Image>
class CDlgRotateTranslateImages : public Base {
 public:
  explicit CDlgRotateTranslateImages(UINT templateId) : Base(templateId, nullptr) {}
  ~CDlgRotateTranslateImages() override { Base::DestroyWindow(); }

  // The read-out of the facade's current image into the labels.
  void refresh();

  Face* face = nullptr;
  CMultiModalUtilityqv* utility = nullptr;
  CWnd* window = nullptr;  // kept, not used
  RedrawCallback redraw = nullptr;
  double translation[3] = {0, 0, 0};
  CString positionText;
  double rotation[3] = {0, 0, 0};
  CString orientationText;
  int roundOff = 0;  // kept in the dialog
  int loadRaw = 0;   // the utility's raw switch of this kind
  int allImages = 0;

 protected:
  void exchange(CDataExchange* pDX, int allImagesId);
  // The data exchange, then "Load Raw" to the utility's raw switch; false when a field failed.
  bool readControls();
  // With allImages every image of the facade (missing ones skipped), else the current one.
  std::vector<Image*> targets() const;
  void callRedraw() const;
  void move(bool translate, bool rotate);

  afx_msg void onCheckCoord();
  afx_msg void onTranslate() { move(true, false); }
  afx_msg void onRotate() { move(false, true); }
  afx_msg void onTranslateRotate() { move(true, true); }
  afx_msg void onResetCoord();
  afx_msg void onCheckBox() { Base::UpdateData(TRUE); }
};

// "Source Coordinate Settings": the volume source images of a source image facade.
class CDlgRotateTranslateSI
    : public CDlgRotateTranslateImages<CDialog, CFaceVolumSourceImageqv, CVolumSourcImagqv> {
  DECLARE_DYNAMIC(CDlgRotateTranslateSI)
 public:
  enum { IDD = 3773 };
  CDlgRotateTranslateSI();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  DECLARE_MESSAGE_MAP()
};

// "Net (Graph Theory, Small World) Coordinate Settings": the network images of a facade.
class CDlgRotateTranslateNet
    : public CDlgRotateTranslateImages<CDialogEx, CFaceVolumSourceCoherenceImageqv, CVolumSourcCoherencImagqv> {
  DECLARE_DYNAMIC(CDlgRotateTranslateNet)
 public:
  enum { IDD = 3774 };
  CDlgRotateTranslateNet();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  DECLARE_MESSAGE_MAP()
};
