// The sensor and dewar layers of the MEG forward model. A sensor layer computes, for one MEG
// sensor, the computed field of a dipole (the flux-weighted field, one value) or the lead field
// of a source (two or three values), over the coil centres (sensor models other than 1) or the
// integration points of every coil (sensor model 1). A dewar layer runs a sensor layer over the
// measuring sensors of the forward channel set into a source's holder; the reference forms
// first evaluate the reference sensors and subtract their weighted outputs.
//
// Positions are taken relative to the origin given, the sensor's local-sphere centre. order -1
// means integrationOrder.
#pragma once

#include "source/meg_forward_leadfield/MForward02Coil.h"

class CForwardChnlqv;
class CFISrcSnsLf;
struct MAGFIELD;

class CMForward03Snsr01Bpo : public CMForward02Coil08QornSph {
 public:
  // Computed field of src; 0.0 also when a formula fails (the dewar layers see the failure).
  double sns31Q6B1_AllPasSphere(CMEGSensorqv* sensor, const MAGFIELD* src, const double* origin, int order);
  // Over the integration points: sum over coils of turns_i sum_j w_j n . B(P_j), divided by
  // |turns| of the first coil (when not 0); each B is kept in its point record.
  double sns31Q6B1_psCtf(CMEGSensorqv* sensor, const MAGFIELD* src, const double* origin, int order);
  // Over the coil centres: sum alpha_i n . B(c_i) / sum alpha_i, alpha = turns x area (the
  // plain sum when sum alpha is 0).
  double sns31Q6B1_psStd(CMEGSensorqv* sensor, const MAGFIELD* src, const double* origin);

 protected:
  // The forms above with a result code; with keep false no point record is written, so that
  // several sources can be computed at once.
  int computedField(CMEGSensorqv* sensor, const MAGFIELD* src, const double* origin, int order, bool keep,
                    double& out) const;
  int computedFieldCtf(CMEGSensorqv* sensor, const MAGFIELD* src, const double* origin, int order, bool keep,
                       double& out) const;
  int computedFieldStd(CMEGSensorqv* sensor, const MAGFIELD* src, const double* origin, double& out) const;
  // Weights and integration points of the sensor for the order, made where they are missing
  // or were made for another order. 0 when the order has no rule or a coil has no normal.
  int prepareTables(CMEGSensorqv* sensor, int order) const;
  // The integration order to use (-1: integrationOrder), with the message for a bad one; 0 then.
  int checkedOrder(int& order);
};

class CMForward03Snsr02LfAxl : public CMForward03Snsr01Bpo {
 public:
  int sns33Q3Lf3D_All(CMEGSensorqv* sensor, const double* srcPos, const double* origin, int order, double* out3);
  int sns33Q3Lf2D_All(CMEGSensorqv* sensor, const double* srcPos, const double* origin, int order,
                      const R3Q3x3* frame, double* out2);
  // Integration: per coil sum_j w_j LF(P_j), then sum over coils of turns_i times that, divided
  // by |turns| of the first coil; each LF kept in its point record.
  int sns33Q3Lf3D_ctf12order(CMEGSensorqv* sensor, const double* srcPos, const double* origin, int order, double* out3);
  // Coil centres: sum alpha_i LF(c_i) / sum alpha_i (the plain sum when sum alpha is 0).
  int sns33Q3Lf3D_std1order(CMEGSensorqv* sensor, const double* srcPos, const double* origin, double* out3);
  // The three-component integration projected on q0 and q1 of the frame.
  int sns32Q3Lf2D_ctf12order(CMEGSensorqv* sensor, const double* srcPos, const double* origin, int order,
                             const R3Q3x3* frame, double* out2);
  // Two-component formula at the coil centres, weighted as the three-component form.
  int sns32Q3Lf2D_std1order(CMEGSensorqv* sensor, const double* srcPos, const double* origin, const R3Q3x3* frame,
                            double* out2);

 protected:
  // components 3: out3 Cartesian; 2: out projected on the frame's q0, q1 (with the frame's
  // position replaced by the source relative to the origin).
  // integrate: over the integration points (else the coil centres).
  int leadField(CMEGSensorqv* sensor, const double* srcPos, const double* origin, int order, const R3Q3x3* frame,
                int components, bool integrate, bool keep, double* out) const;
};

class CMForward03Snsr04LfOpt : public CMForward03Snsr02LfAxl {
 public:
  // The computed field of src formed from its lead field and its moment: (m . q0) LF0 +
  // (m . q1) LF1 with the two-component lead field, m . LF with the three-component one.
  double sns34Q6B1xz_ctf(CMEGSensorqv* sensor, const MAGFIELD* src, int order, const double* origin,
                         const R3Q3x3* frame);
  double sns34Q6B1xz_std(CMEGSensorqv* sensor, const MAGFIELD* src, const double* origin, const R3Q3x3* frame);
  double sns36Q6B1xyz_ctf(CMEGSensorqv* sensor, const MAGFIELD* src, int order, const double* origin);
  double sns36Q6B1xyz_std(CMEGSensorqv* sensor, const MAGFIELD* src, const double* origin);

 protected:
  int fieldFromLeadField(CMEGSensorqv* sensor, const MAGFIELD* src, int order, const double* origin,
                         const R3Q3x3* frame, int numLf, bool integrate, bool keep, double& out) const;
};

class CMForward03Snsr06LfOpt : public CMForward03Snsr04LfOpt {
 public:
  // numLf 2 or 3 selects the two- or three-component pair (by sensorModel); any other value
  // "Wrong leafield number!" and 0.
  double sns36Q6LfOpt(CMEGSensorqv* sensor, const MAGFIELD* src, int order, const double* origin,
                      const R3Q3x3* frame, int numLf);
  // Computed fields through lead fields of the forward data's number of components, into the
  // holder's records; the second with reference correction.
  int dewarMeaSns60Q6B1f(const MAGFIELD* src, CMDataForwardqv* data, int order, CFISrcSnsLf* holder);
  int dewarMeaRefSns61Q6B1f(const MAGFIELD* src, CMDataForwardqv* data, int order, CFISrcSnsLf* holder);

 protected:
  // scratch: one row of three values per channel for the reference form (null: measuring only).
  int passLfOpt(const MAGFIELD* src, CMDataForwardqv* data, int order, CFISrcSnsLf* holder, double* scratch,
                bool keep) const;
  // The forward data's work matrix sized to one row of 3 per channel, as one block; null when
  // it cannot be made.
  static double* workRows(CMDataForwardqv* data);
  // Whether the channel set's measuring sensors hold references' values (numCompensated), so
  // that every form must compute and subtract the references' outputs.
  static bool compensated(const CMDataForwardqv* data);
  // Before a pass over the measuring sensors: the data ready, the order one of the integration
  // orders, and scratch the work rows when the pass needs them (references: always; otherwise
  // when compensated), else null. 0 when any of these fails.
  int passReady(CMDataForwardqv* data, int& order, bool references, double*& scratch);
};

class CMForward06Dewar01MeaSns : public CMForward03Snsr06LfOpt {
 public:
  // Computed field of src at every measuring sensor into the records' bcmp; then the holder's
  // dipole is src, its orientation count 0, kind and spare 3.
  int dewarMeaSns60Q6B1m(const MAGFIELD* src, CMDataForwardqv* data, int order, CFISrcSnsLf* holder);
  // The same for the sensors the holder's records name.
  int dewarMeaSns60Q6B1mSelect(const MAGFIELD* src, CMDataForwardqv* data, int order, CFISrcSnsLf* holder);
  // Lead fields by the coil lead-field formulas (tangential when the data asks for it).
  int dewarMeaSns60Q3Lfd(const MAGFIELD* src, CMDataForwardqv* data, const CSphereqv* sphere, int order,
                         CFISrcSnsLf* holder);
  // Lead fields as computed fields of unit moments along the frame's orientations.
  int dewarMeaSns60Q3Lfx(const MAGFIELD* src, CMDataForwardqv* data, const CSphereqv* sphere, int order,
                         CFISrcSnsLf* holder);

 protected:
  // scratch holds one row of three values per channel for the reference outputs (null: none
  // are computed); refForm marks the reference form's bookkeeping of the holder (the
  // measuring-only form also corrects by the references when the channel set is compensated);
  // keep writes the point records. order is already checked.
  int passBcmp(const MAGFIELD* src, CMDataForwardqv* data, int order, CFISrcSnsLf* holder, bool select,
               double* scratch, bool keep, bool refForm) const;
  int passLfd(const MAGFIELD* src, CMDataForwardqv* data, const CSphereqv* sphere, int order, CFISrcSnsLf* holder,
              double* scratch, bool keep, bool refForm) const;
  int passLfx(const MAGFIELD* src, CMDataForwardqv* data, const CSphereqv* sphere, int order, CFISrcSnsLf* holder,
              double* scratch, bool keep, bool refForm) const;
  // Weights and points of every sensor of the set for the order; 0 when one cannot be made.
  int prepareAllTables(CForwardChnlqv* set, int order) const;
};

class CMForward06Dewar06MeaRefSns : public CMForward06Dewar01MeaSns {
 public:
  int dewarMeaRefSns61Q6B1m(const MAGFIELD* src, CMDataForwardqv* data, int order, CFISrcSnsLf* holder);
  int dewarMeaRefSns61Q3Lfd(const MAGFIELD* src, CMDataForwardqv* data, const CSphereqv* sphere, int order,
                            CFISrcSnsLf* holder);
  int dewarMeaRefSns61Q3Lfx(const MAGFIELD* src, CMDataForwardqv* data, const CSphereqv* sphere, int order,
                            CFISrcSnsLf* holder);
};
