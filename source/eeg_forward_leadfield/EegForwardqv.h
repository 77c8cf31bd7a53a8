// The EEG forward model's electrode, sensor, dewar and grid layers and the complete model:
// lead fields and computed potentials of every electrode for every source of an EEG forward
// data object, and the settings dialog. A grid pass computes the sources on several threads,
// each source wholly by one thread, so the results do not depend on the thread count.
#pragma once

#include "source/eeg_forward_leadfield/EegForward.h"

#include <vector>

class CDlgEegEcoGFwdSet;
class CEEGelectrodeqv;
class CFISrcElectrodeLf;
struct ELECT_POTENT;

class CEegForward02Electrode03xyz : public CEegForward01Point03xyz {
 public:
  // The potential of unit moments along x, y and z at the electrode ("Type 2" when forwardType
  // is 1, else "Type 1"), positions relative to origin when one is given.
  int electrodPrincipleDirect3Dxyz(const double* electrode, const double* source, const double* origin, double* L) const;

 protected:
  // The coefficient tables a pass uses, taken once so that the threads only read them.
  struct Tables {
    std::vector<double> ctf;
    std::vector<double> shell;
    double R[4] = {}, sigma[4] = {};
  };
  // Tables long enough for sources up to the eccentricity; false for one of 1 or more.
  bool makeTables(double eccentricity, Tables& t) const;
  int leadField(const Tables* t, const double* electrode, const double* source, const double* origin, double* L) const;
};

class CEegForward03Snsr01Bpo : public CEegForward02Electrode03xyz {
 public:
  // Potential of src at the electrode (positions relative to the electrode's local origin);
  // 0.0 also when the formula fails.
  double sns31Q6B1_psStd(CEEGelectrodeqv* electrode, const ELECT_POTENT* src, const double* origin) const;
};

class CEegForward06Dewar01MeaSns : public CEegForward03Snsr01Bpo {
 public:
  // Computed potentials into the records' bcmp; then dipole src, count 0, kind and spare 3.
  int dewarMeaSns60Q6B1m(const ELECT_POTENT* src, CMeDataForwardqv* data, CFISrcElectrodeLf* holder);
  int dewarMeaSns60Q6B1mSelect(const ELECT_POTENT* src, CMeDataForwardqv* data, CFISrcElectrodeLf* holder);
  // Lead fields: three components, or the two tangential ones of the source frame when the
  // data asks for tangential lead fields; count 3 (or 2), dipole src, spare 0.
  int dewarMeaSns60Q3Lfd(const ELECT_POTENT* src, CMeDataForwardqv* data, const CSphereqv* sphere,
                         CFISrcElectrodeLf* holder);
  // Lead fields as potentials of unit moments along the frame's orientations.
  int dewarMeaSns60Q3Lfx(const ELECT_POTENT* src, CMeDataForwardqv* data, const CSphereqv* sphere,
                         CFISrcElectrodeLf* holder);

 protected:
  int passBcmp(const Tables* t, const ELECT_POTENT* src, CMeDataForwardqv* data, CFISrcElectrodeLf* holder,
               bool select) const;
  int passLfd(const Tables* t, const ELECT_POTENT* src, CMeDataForwardqv* data, const CSphereqv* sphere,
              CFISrcElectrodeLf* holder) const;
  int passLfx(const Tables* t, const ELECT_POTENT* src, CMeDataForwardqv* data, const CSphereqv* sphere,
              CFISrcElectrodeLf* holder) const;
};

class CEegForward08Grid01Bcmp : public CEegForward06Dewar01MeaSns {
 public:
  int gridDewarBcmp(CMeDataForwardqv* data);
  // A null data means the forward data given before.
  int dewarSrcMom2Bcmp(CMeDataForwardqv* data, const ELECT_POTENT* src, CFISrcElectrodeLf* holder);

 protected:
  enum class Pass { bcmp, lfd, lfx };
  bool gridChecks(CMeDataForwardqv* data);
  int gridPass(CMeDataForwardqv* data, Pass pass);
};

class CEegForward08Grid03Lfd : public CEegForward08Grid01Bcmp {
 public:
  int gridDewarLfx(CMeDataForwardqv* data);
  int gridDewarLfd(CMeDataForwardqv* data);
};

class CEegForward08Grid06Sam : public CEegForward08Grid03Lfd {};

class CEegForwardqv : public CEegForward08Grid06Sam {
 public:
  CEegForwardqv() = default;
  // Copies every setting; the copy opens its own dialog.
  CEegForwardqv(const CEegForwardqv& other);
  CEegForwardqv& operator=(const CEegForwardqv& other);
  ~CEegForwardqv();

  // Shows the modeless settings dialog (made on first use); returns 1.
  int showDlgFwdSetting(CMeDataForwardqv* data, CWnd* parent);

  CDlgEegEcoGFwdSet* settingsDlg = nullptr;  // owned
};
