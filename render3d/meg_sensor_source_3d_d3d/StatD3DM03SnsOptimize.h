// The sensor-fan layer of the sensor and source 3D control: plain fans (one vertex buffer per
// channel, neighbours chained nearest to nearest) and ordered fans (one shared buffer per kind,
// each fan the centre and its k nearest neighbours in angular order around it). The fan
// operations issue no primitives; the derived views draw the shared buffer themselves.
#pragma once

#include "render3d/meg_sensor_source_3d_d3d/SnsFanData4ContourMap.h"
#include "render3d/meg_sensor_source_3d_d3d/StatD3DM02Coils.h"

#include <vector>

class CMDChannelqv;
class CMDTrialqv;

class CStatD3DM03SnsOptimize : public CStatD3DM03SnsEegProbe {
 public:
  // Plain fan arrays of count records, each a buffer and a channel-index array of count
  // entries. A new count or `renew` frees the array first; an existing array gives 1; 0 for a
  // count of 0 or less or a failed allocation (nothing is left allocated).
  int initTriMegSnsVtx(int count, bool renew);
  int initTriEegEltVtx(int count, bool renew);
  // Makes the normal calculator when absent (0 when it cannot be had); deletes it. 1.
  int initKsrNmlqv();
  int cleanKsrnml();

  // Build the plain fans of the kind, then chain them; the chaining's result.
  int triMegSnsFan01init(CMEGDataqv*);
  int triEegEltFan01init(CMEGDataqv*);
  // Chain each plain fan: every next neighbour is the nearest remaining one to its predecessor.
  int triMegSnsFan02SortTriVtx();
  int triEegEltFan02SortTriVtx();
  // Check the plain fans against the current trial and selection; nothing changes.
  int triMegSnsFan02UpdateSelect();
  int triEegEltFan02UpdateSelect();
  // Build the plain fans and make the surface material current; no primitives.
  int triMegSnsFan03draw(CMEGDataqv*);
  int triEegEltFan03draw(CMEGDataqv*);

  // Build the ordered fans of the kind; the dataset given (or the current one) becomes current.
  int triMegSnsFan11initx(CMEGDataqv*);
  int triEegEltFan11initx(CMEGDataqv*);
  // The same without the angular ordering, the limit counted without the centre.
  int triMegSnsFan11initb(CMEGDataqv*);
  int triEegEltFan11initb(CMEGDataqv*);
  // Check the ordered fans against the current trial and selection; nothing changes.
  int triMegSnsFan12UpdateSelect();
  int triEegEltFan12UpdateSelect();
  // The ordering lives in the build. 1.
  int triMegSnsFan12SortTriVtx() { return 1; }
  // Rebuild the ordered fans, set the colour source and the surface material; no primitives.
  int triMegSnsFan13draw(CMEGDataqv*);
  int triEegEltFan13draw(CMEGDataqv*);

  // 36 (fans). The ordered MEG and EEG fans.
  CSnsFanData4ContourMapx m_snsFanMeg;
  CSnsFanData4ContourMapx m_snsFanEeg;

 protected:
  // The position of the channel's first coil (kind 0) or electrode (kind 1); false without one.
  // kind 0: the first coil's position; 1: the electrode's, with eegMeasuringOnly only that of
  // an EEG measuring channel.
  static bool sensorPosition(CMDChannelqv* channel, int kind, double p[3], int eegMeasuringOnly = 0);
  // The kind's fitted sphere: its centre, and its smallest extent as the radius; false when it
  // cannot be fitted.
  bool surfaceSphere(CMEGDataqv* dataset, int kind, double centre[3], double& radius);
  // The positions of the channels of the kind that pass the filter and have one, with their
  // channel indices, in channel order.
  int kindPositions(CMEGDataqv* dataset, int kind, std::vector<int>& channels, std::vector<double>& xyz,
                    int eegMeasuringOnly = 0);
  // Whether the ordered fans take the channel as a centre or a neighbour: every visible one
  // here; the spectral views take only channels with a spectrum.
  virtual bool fanTakesChannel(int channel) const {
    (void)channel;
    return true;
  }
  // With the sensor surface shown: the dataset (null: the current one) and its current trial;
  // else, or without them, null.
  CMDTrialqv* surfaceTrial(CMEGDataqv*& dataset);
  // Makes the surface material current and sets the colour source (vertex colours or none).
  void applySurfaceMaterial(bool vertexColours);

 private:
  int fan01init(CMEGDataqv* dataset, int kind);
  int fan02sort(int kind);
  int fan02update(int kind);
  int fan11init(CMEGDataqv* dataset, int kind, bool ordered);
  int fan12update(int kind);
  int fan13draw(CMEGDataqv* dataset, int kind);
  int initPlain(int kind, int count, bool renew);
};
