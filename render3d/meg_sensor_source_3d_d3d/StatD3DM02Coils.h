// The shape layers of the sensor and source 3D control: coil, direction, mark and electrode
// shapes (CStatD3DM02Coils), all MEG sensors and EEG electrodes (CStatD3DM03Sns) and SEEG
// probes and contacts (CStatD3DM03SnsEegProbe). The meshes of the control's basic shapes are
// sized first, then one instance is placed per sensor; an instance takes the material last given
// to its mesh, so the value colours colour the sensors.
#pragma once

#include "render3d/meg_sensor_source_3d_d3d/StatD3DM01Basic.h"

class CEEGelectrodeqv;
class CMEGSensorqv;
class CSeegProbeqv;

// The dataset's 3D display settings of the sensor drawings.
struct CSnsShow3DSettings {
  int showMegSensors = 1;
  int colourByValue = 1;
  int showDirection = 1;
  double coilSize = 4.0;
  double dirLineLength = 1.0;
  double dirLineSize = 1.0;
  int showElectrodes = 1;
  double electrodeSize = 3.0;
  int showSeegProbes = 1;
  int probeColours = 1;
  int showSeegContacts = 0;
};

// The settings of the dataset; the defaults without one.
CSnsShow3DSettings getSnsShow3DSettings(const CMEGDataqv* dataset);

class CStatD3DM02Coils : public CStatD3DM01Basic {
 public:
  // The sensor's coils (all with the show-all-coils switch, else coil 0), each with its direction
  // when showDirection is set. 0 for a null sensor or a null coil 0.
  int drawSnsCoils(CMEGSensorqv* sensor, int showDirection);
  // The electrode mesh at the electrode's position; the second argument is not used. 0 for a
  // null electrode or without an engine.
  int drawElectrode(CEEGelectrodeqv* electrode, int showDirection);
  // Coil shape 0 -> 1 -> 2 -> 0; electrode shape 1 <-> 0. 1.
  int toggleMegSnsShape();
  int toggleEegEltShape();

  // Divisions of the torus coils and the direction arrows (rings and tubes); the engine's own
  // meshes (32) for 0 or less.
  INT32 m_iSnsMeshDivisions = 8;
  // The sensor and electrode arrays drawn in a few batched calls (0: a call per mesh and
  // sensor; the picture is the same).
  INT32 m_iBatchSensors = 1;

 protected:
  // Size the meshes of the current coil, direction, mark and electrode shapes. 0 without an
  // engine, else 1.
  int makeCoilShape(float size);
  int makeDirShape(float lineSize, float lineLength);
  int makeMarkShape(float lineSize, float length);
  int makeEltShape(float size);
  // Place one instance of the current coil shape, direction shape, cross and electrode shape.
  // 0 without an engine, else 1.
  int rendcoilRr(float x, float y, float z, float a, float b, float c, float d);
  int rendVctRrDir(float x, float y, float z, float a, float b, float c, float d, float nx, float ny, float nz);
  int rendMark(float x, float y, float z);
  int rendElt(float x, float y, float z);
  // The dataset given becomes current; a null one refreshes the binding. false without a
  // dataset and trial.
  bool takeDataset(CMEGDataqv* dataset);
  // Gathers the basic shapes' draws while it lives (with m_iBatchSensors on) and draws them
  // together when it ends, whichever way the drawing returns.
  class BatchScope {
   public:
    explicit BatchScope(CStatD3DM02Coils& owner);
    ~BatchScope();
    BatchScope(const BatchScope&) = delete;
    BatchScope& operator=(const BatchScope&) = delete;

   private:
    CStatD3DM02Coils& m_owner;
    bool m_on;
  };

 private:
  // Replace the engine's torus and arrow meshes by ones of m_iSnsMeshDivisions divisions, once
  // for every mesh the engine makes.
  void coarsenTorus();
  void coarsenArrow(const float sizes[4]);
  const void* m_pCoarseTorus = nullptr;  // the meshes put in; identity only
  const void* m_pCoarseArrow = nullptr;
};

class CStatD3DM03Sns : public CStatD3DM02Coils {
 public:
  // Every MEG sensor of the dataset.
  int drawDewarSns(CMEGDataqv* dataset);
  // Every EEG electrode of the dataset.
  int drawArayElt(CMEGDataqv* dataset);
};

class CStatD3DM03SnsEegProbe : public CStatD3DM03Sns {
 public:
  // Every shown SEEG probe of the current trial.
  int drawAraySeegProbes(CMEGDataqv* dataset);
  // The probe's shaft from base to tip and an arrow from the tip to its extension point. 0 for
  // null.
  int drawSeegProbe(CSeegProbeqv* probe);
  // The contacts of every probe whose contacts are shown.
  int drawAraySeegContact(CMEGDataqv* dataset);
};
