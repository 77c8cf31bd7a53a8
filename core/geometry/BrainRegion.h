// Brain point labels: labelled spheres in head space with a region, an atlas area and a name,
// their .bpl files and the opening of their editor dialog.
#pragma once

#include "afx/Archive.h"
#include "afx/Collections.h"
#include "afx/String.h"

class CWnd;
class CDlgSetupBrainPointLabel;

// One label; created with new and owned by the list that holds it.
struct ME_BRAIN_POINT_LABEL {
  int listRow = -1;  // row in the editor's list, set when the list is filled; not stored
  int pointId = -1;
  int region = -1;   // 0..13, 0 none
  int area = -1;     // atlas area 0..1105
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
  double range = 0.0;  // radius of the label sphere
  int extraValue[4] = {0, 0, 0, 0};
  CString label = CString("Unknown Brain Area");
};

// The list of labels and the look-ups on it.
class CBrainRegion {
 public:
  CBrainRegion();
  ~CBrainRegion();
  CBrainRegion(const CBrainRegion&) = delete;
  CBrainRegion& operator=(const CBrainRegion&) = delete;

  int cleanAll();
  // Deletes every label of list and empties it; currentIndex is left alone.
  // Deletes every label the list holds (a label held twice once) and empties it.
  static int cleanPtrBal(CPtrArray& list);
  // Index -1 means currentIndex. Returns the new number of labels, 0 for a bad index.
  int deleteBrainPtLabel(int index);
  // Index -1 means currentIndex; the index is clamped into the list; null for an empty list.
  ME_BRAIN_POINT_LABEL* getBrainPtLabel(int index);
  // Atlas label text of area 0..1105; "Unknown Brain Area" outside that range.
  CString getLabel4BrainArea(int area);
  // Region name; "Brain Region" outside 1..13.
  CString getLabel4BrainRegion(int region);
  // 1 when a label of that region holds xyz strictly inside its range.
  int pointInBrainRegion(int region, const double* xyz);
  static int setMsiSelectXyzPtr(double* x, double* y, double* z);
  // Clears every selection pointer that is one of x, y, z (a view calls it before its data
  // goes); pointers another view handed over stay. Returns how many were cleared.
  static int releaseMsiSelectXyzPtr(const double* x, const double* y, const double* z);

  static constexpr int kAreaCount = 1106;

  CPtrArray pointLabels;   // ME_BRAIN_POINT_LABEL*, owned; null slots allowed
  INT64 currentIndex;      // -1 none

  // x, y, z of the current MSI selection of the view that opened the editor.
  static double* m_dMsiSlt[3];
};

class CBrainRegion02Prcs : public CBrainRegion {
 public:
  // No region is determined from a position: 0.
  int getPointBrainRegion(double x, double y, double z);
};

class CBrainRegion09File : public CBrainRegion02Prcs {
 public:
  // Asks for a .bpl file and loads it. 1 once the file was opened, also when its content was
  // rejected (with its message; the labels then stay as they were); 0 for cancel or a file that
  // cannot be opened.
  int openBrainPointLabel();
  // Asks for a name and writes the labels there; 1 when written.
  int saveBrainPointLabel();
  // The .bpl record. Loading clears the labels and appends them as read; a record that ends
  // early raises the archive's exception with the labels read before it kept.
  int serializeBpt(CArchive& ar);

 private:
  int serializeBpt20190912(CArchive& ar);
  int serializeBpt20190917(CArchive& ar);
  // The body of either version; hasRegion is true for 20190917.
  int serializeBody(CArchive& ar, bool hasRegion);
};

class CBrainRegionqv : public CBrainRegion09File {
 public:
  CBrainRegionqv();
  ~CBrainRegionqv();

  // Opens the modeless label editor on this list (created hidden on first use, shown and
  // refilled on every call); x, y, z become the MSI selection the editor can fetch.
  int showDlgBrainAreaPointManager(CWnd* owner, double* x, double* y, double* z);
  // For an owner window that goes away: the editor forgets it and the selection pointers it
  // handed over. 1 when the editor knew that owner.
  int detachOwner(const CWnd* owner);

  CDlgSetupBrainPointLabel* pointManagerDialog;  // owned; null until the editor is first opened
};
