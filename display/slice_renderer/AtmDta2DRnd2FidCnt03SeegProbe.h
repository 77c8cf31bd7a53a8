// CAtmDta2DRnd2FidCnt03SeegProbe: the stereo-EEG depth probes of the current trial over a
// slice: each probe as the piece of its shaft inside the current slab, its contacts as circles.
#pragma once

#include "display/slice_renderer/AtmDta2DRnd2FidCnt03Electrode.h"

class CSeegProbeqv;
struct SEEG_CONTACT;

class CAtmDta2DRnd2FidCnt03SeegProbe : public CAtmDta2DRnd2FidCnt03Electrode {
 public:
  CAtmDta2DRnd2FidCnt03SeegProbe() = default;
  ~CAtmDta2DRnd2FidCnt03SeegProbe() override = default;

  // Every shown probe of the current trial (plane -1: the current view plane). 0 without
  // dataset, current trial or probes; else 1 (nothing is drawn without a volume).
  int showSeegProbe(CMEGDataqv* data, CDC* dc, CRect rect, int plane);
  // The contacts of every probe whose contacts are shown; results as showSeegProbe.
  int showSeegContact(CMEGDataqv* data, CDC* dc, CRect rect, int plane);

 private:
  // Draws the shown probes (contacts false) or the shown contacts of the current trial.
  int eachProbe(CMEGDataqv* data, CDC* dc, bool contacts, int plane);
  int drawSeegProbe(CDC* dc, int plane, int width, CSeegProbeqv* probe);
  int drawSeegContacts(CDC* dc, int plane, int radius, SEEG_CONTACT* contact);
  // The dataset's switches: probes, contacts drawn whole on every slice.
  bool probesOnAllSlices() const;
  bool contactsOnAllSlices() const;
};
