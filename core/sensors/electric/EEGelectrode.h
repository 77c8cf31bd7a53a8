// CEEGelectrode ... CEEGelectrodeqv: one EEG electrode (names, type, position, direction,
// impedance, SEEG numbers, standard place), its position look-ups and its archive record.
#pragma once

#include "core/sensors/electric/Geom.h"

#include "afx/Archive.h"
#include "afx/Collections.h"
#include "afx/String.h"

// A named position: entries of the built-in tables, acquisition position records, results of
// get2DPosition and get3DPosition. Coordinates in millimetres.
struct ELCTD_POS_NAME_PXYZ {
  CString name;
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
  int electrodeType = 0;
  int channelType = 0;
};

class CEEGelectrode : public CGeomqv {
 public:
  CEEGelectrode() { chnlGeomType = geomEEGElectrode; }
  CEEGelectrode(CString name, double azimuthDeg, double elevationDeg);
  CEEGelectrode(const CEEGelectrode&) = default;
  CEEGelectrode& operator=(const CEEGelectrode&) = default;
  ~CEEGelectrode() override = default;

  int getElectrodePositionD(double& x, double& y, double& z) const;
  // Azimuthal projection: the pole (+z) maps to the centre, a polar angle of 108 degrees to
  // radius 1. Uses no field.
  int flatten3Dto2D(double x, double y, double z, double& u, double& v) const;

  // Look electrodeName up in one built-in table (first entry whose lower-cased name occurs in
  // the lower-cased electrode name); on a match take its position and its type value into
  // electrodeType (channelType stays). Index or -1.
  int findPos32();
  int findPos81();
  int findPosMe();
  int findPosEasyCap74();
  // The same on the caller's list of ELCTD_POS_NAME_PXYZ pointers; null elements and elements
  // with an empty name are skipped. Index or -1 (also -1 for a null list).
  int findPosReadPea(CPtrArray* list);
  // findPosEasyCap74, findPosMe, findPos32, findPos81 in turn: 1 at the first match, else -1.
  int findAll();

  int setPosDiir(const double* pos, const double* dir);
  int cleanContacts() { return 0; }
  int setAcqElcParam(const ELCTD_POS_NAME_PXYZ* rec);

  // Type index 0..9 <-> channel type code 300..351.
  static int channel2electrode(int code);
  static int electrode2channel(int index);

  CString givenName = "Electrode";
  CString electrodeName = "Electrode";
  CString auxName = "Electrode";
  double position[4] = {0, 0, 0, 0};
  double direction[4] = {0, 0, 0, 0};
  double auxVector[4] = {0, 0, 0, 0};
  double impedance = 1.0;
  int digitizerId = 0;
  int electrodeType = 2;
  int channelType = 302;
  int nameFromChannel = 0;
  int positionSet = 0;
  double azimuthDeg = 0.0;
  double elevationDeg = 90.0;
  int auxInt = 0;
  int seegProbeId = 0;
  int seegContactId = 0;

 private:
  int findPosInTable(const ELCTD_POS_NAME_PXYZ* table, int count);
  void takePosition(const ELCTD_POS_NAME_PXYZ& entry);
};

class CEEGelectrode02Prcs : public CEEGelectrode {
 public:
  CEEGelectrode02Prcs() = default;
  CEEGelectrode02Prcs(CString name, double azimuthDeg, double elevationDeg)
      : CEEGelectrode(name, azimuthDeg, elevationDeg) {}

  // |(elevationDeg - 90) / 90|: 0 at the vertex, 1 on the circumference.
  double getRadiusFrom3DProjection(double elevationDeg) const;
  ELCTD_POS_NAME_PXYZ get2DPosition(double elevationDeg, double azimuthDeg) const;
  ELCTD_POS_NAME_PXYZ get3DPosition(double radius, double azimuthDeg, double elevationDeg) const;
};

class CEEGelectrode09File : public CEEGelectrode02Prcs {
 public:
  CEEGelectrode09File() = default;
  CEEGelectrode09File(CString name, double azimuthDeg, double elevationDeg)
      : CEEGelectrode02Prcs(name, azimuthDeg, elevationDeg) {}

  // Stores (always version 20230101) or loads the "EEGELECTRODESQV" record; 1, or 0 for a
  // refused record (the electrode is then unchanged).
  int serializeqv(CArchive& ar);

 private:
  int serialize20090701(CArchive& ar);
  int serialize20151013(CArchive& ar);
  int serialize20160216(CArchive& ar);
  int serialize20161122(CArchive& ar);
  int serialize20170725(CArchive& ar);
  int serialize20200210(CArchive& ar);
  int serialize20230101(CArchive& ar);

  void serializeGroups(CArchive& ar, bool withAux);
  void serializeHwParamsAndFlags(CArchive& ar);
  void serializeSeeg(CArchive& ar);
  void serialize20200210Fields(CArchive& ar);
};

class CEEGelectrodeqv : public CEEGelectrode09File {
 public:
  CEEGelectrodeqv() = default;
  CEEGelectrodeqv(const char* name, double azimuthDeg, double elevationDeg)
      : CEEGelectrode09File(CString(name), azimuthDeg, elevationDeg) {}
  CEEGelectrodeqv(const CEEGelectrodeqv&) = default;
  // Copies every electrode field but, of the geometry record, only chnlGeomType.
  CEEGelectrodeqv& operator=(const CEEGelectrodeqv& other);

  // Opens the electrode geometry dialog on this electrode; 1 when it was closed with "OK".
  // What reached the electrode before (the type choice, "Apply") stays in any case.
  int setupElectrode();
};
