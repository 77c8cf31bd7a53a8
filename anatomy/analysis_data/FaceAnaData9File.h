// CFaceAnaData9File and CFaceAnaDataqv: the volume list record "FACEANADATA" (every volume item
// with its voxels, the list's state, the shared selection box and pick slice), nested in the
// document archive and standing alone as a ".m3d" file; written in version 20170303, read in
// 20170303 and 20101003.
#pragma once

#include "afx/String.h"
#include "anatomy/analysis_data/FaceAnaData.h"

class CArchive;
class CDialog;
class CDlgAnaData3DSelectqv;
class CDlgAnaDataCoordinates;
class CDlgAnaDataDrawOption;
class CDlgAnaDataViewCtl;

class CFaceAnaData9File : public CFaceAnaData8Show {
 public:
  static constexpr int kVersion = 20170303;

  CFaceAnaData9File() = default;
  ~CFaceAnaData9File() override = default;

  // Storing: 1 (0 when an item's record cannot be written). Loading: 1 when every item, the
  // selector and the pick were read, and only then is the list replaced by what was read; 0
  // with "AnaData File format error" for another tag, version or a count the list cannot hold,
  // or with the failing record's message, the list as it was.
  int serialize(CArchive& ar);
  // Lets the user choose a ".m3d" file and loads it; 1 when a file was chosen and read.
  int openFaceAnaDataStd();
  // Loads the file; 1 when it was read. The list changes only when the whole file was read.
  int openFaceAnaDataX(CString path);
  // Lets the user choose where to write the list (".m3d" added when the name lacks it); 1
  // when written. An existing file is replaced only by a complete write.
  int saveFaceAnaData();

 private:
  int serialize20170303(CArchive& ar);
  int serialize20101003(CArchive& ar);
  // The presence words and records of the items; 0 when the count is out of range or an
  // item fails.
  int serializeItems(CArchive& ar);
  // Reads the file (serialize); 1 when the file could be opened, read tells whether the list
  // was read.
  int loadFile(const CString& path, int& read);
  // Moves every item and field of other into this list; other is left empty.
  void takeOver(CFaceAnaData9File& other);
};

class CDlgAnaData3DSelectqv;
class CDlgAnaDataViewCtl;
class CDlgAnaDataCoordinates;
class CDlgAnadataManager;
class CDlgAnaDataDrawOption;
class CWnd;

// The complete volume list: owns its modeless tool dialogs (made on first use, deleted with
// the list) and opens them.
class CFaceAnaDataqv : public CFaceAnaData9File {
 public:
  CFaceAnaDataqv() = default;
  ~CFaceAnaDataqv() override;  // deletes the manager and the tool dialogs

  // Opens the volume manager on this list (made on first use, modeless, no parent) and
  // remembers the owner and the callback told of display changes (may be null); 1.
  int showVolumeManagerDlg(CWnd* ownerWnd, int (*onChanged)(bool));
  // Points a visible manager (and mark option dialog) at this list and refills it; 1.
  int updateDlgTools();

  // The 3D tool dialogs, made on first use, shown for window and filled from the current item
  // (FaceAnaData3DTools.cpp).
  int show3DSelectDlg(CWnd* window, C3DSelectqv* source);
  CDialog* show3DRenderModuleOptionDlg(CWnd* window);
  int show3DDrawOptionDlg(CWnd* window);
  int showDlg3DViewCtl(CWnd* window);
  int show3DPtCoordinateDlg(CWnd* window);

  CDlgAnaData3DSelectqv* dlg3DSelect = nullptr;
  CDlgAnaDataViewCtl* dlgViewCtl = nullptr;
  CDlgAnaDataCoordinates* dlgCoordinates = nullptr;
  CDlgAnadataManager* dlgManager = nullptr;
  CDlgAnaDataDrawOption* dlgDrawOption = nullptr;
};
