// A stereo-EEG depth probe: shaft from base to tip, a row of contacts along it, how it is
// drawn, and its archive record "SEEGPROBE".
#pragma once

#include "afx/Collections.h"
#include "afx/Geometry.h"
#include "afx/String.h"

class CArchive;

// One contact of a probe.
struct SEEG_CONTACT {
  int spareId = -1;
  int chnlId = -1;  // linked recording channel, -1 = none
  double pos[3] = {1.0, 1.0, 1.0};
  double size = 3.0;
  CString cntctName;
  CString chnlName;
  int listRow = -1;  // row in the probe setup dialog's contact list; not stored
};

class CSeegProbe {
 public:
  // A new probe has the user-defined contact row: two contacts at (0,0,0) and (3.5,0,0).
  CSeegProbe();
  CSeegProbe(const CSeegProbe&) = delete;
  CSeegProbe& operator=(const CSeegProbe&) = delete;
  ~CSeegProbe();

  // Colour chooser preset to the current colour; 1 when a colour was chosen, else 0.
  int setupProbeColor();
  int setupContactColor();
  // Replaces the contacts by the row of probe type `mode` (1..4: 8, 10, 12, 16 contacts;
  // any other: two user-defined ones) and sets the dimensions; 0 when the user declines.
  int setProbeMode(int mode);
  int cleanContacts();
  // Places every contact along the shaft from the tip; 0 when the user declines or when a
  // contact could not be placed.
  int computeContactPos();
  int computeExtend();
  int extendTip2Dist(double dist, double out[3]);
  int extendBas2Dist(double dist, double out[3]);
  // The point `dist` from `from` towards `to` (not limited to the segment); 0 when dist <= 0
  // (out = from) or when the two points coincide (out unchanged).
  int lerpByDistance(const double from[3], const double to[3], double dist, double out[3]);
  // The contact at idx (-1: the current one), or null.
  SEEG_CONTACT* getContact(int idx);
  // Replaces the contacts by n contacts dist apart from the tip; returns their number, 0
  // when refused.
  int setUserContact(int n, double dist);

  INT_PTR getContactCount() const { return contacts.GetSize(); }

  double diameter = 0.8;
  double contactDist = 3.5;
  double contactLen = 2.0;
  double activeLen = 33.5;
  double activeLenPlus10 = 43.5;
  double activeLenPlus50 = 83.5;
  double basePoint[4] = {80.0, 80.0, 80.0, 3.0};  // x, y, z, line width of the shaft in 3D
  double tipPoint[4] = {0.0, 0.0, 0.0, 2.0};      // x, y, z, size of the pointing arrow in 3D
  double extendPoint[4] = {-0.8, -0.8, -0.8, 0.0};
  double sparePoint[4] = {0.0, 0.0, 0.0, 0.0};
  double extendPercent = 1.0;  // pointing mark beyond the tip, % of the base-to-tip length
  int crntContactIdx = 0;
  CPtrArray contacts;  // owned SEEG_CONTACT*, index 0 at the tip
  int probeType = 0;
  int baseSet = 0;
  int tipSet = 0;
  int spareFlag = 0;
  int visible = 1;
  int probeSize2D = 2;
  COLORREF probeColor = RGB(0, 0, 250);
  int showContacts = 1;
  COLORREF contactColor = RGB(250, 0, 250);
  double contactSize3D = 4.0;
  int contactSize2D = 2;
  int contactPenSize = 2;
  CString probeName = CString("SEEG Probe");
  CString probeDesc = CString("SEEG depth electrodes");

 protected:
};

class CSeegProbe09File : public CSeegProbe {
 public:
  // Stores or loads the probe: 1 on success, 0 when a loaded record is refused.
  int serializeqv(CArchive& ar);

 private:
  int serialize20160216(CArchive& ar);
  int serialize20170923(CArchive& ar);
};

class CSeegProbeqv : public CSeegProbe09File {
 public:
  CSeegProbeqv() = default;
  CSeegProbeqv(const CSeegProbeqv&) = delete;
  // Copies every field, with copies of the source's contacts in place of this probe's.
  CSeegProbeqv& operator=(const CSeegProbeqv& src);
};
