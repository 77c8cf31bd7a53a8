// The MEG forward model's grid entry points and the complete model: lead fields or computed
// fields of every source of a forward data object, and the settings dialog.
//
// A grid pass computes the in-use sources on several threads (threadCount), each source wholly
// by one thread, so the results are the same for any count. The sensors' integration tables
// are made once before the pass; the pass keeps no field values in the coils' point records.
#pragma once

#include "source/meg_forward_leadfield/MForward03Snsr.h"

class CDlgForwardSettings;

class CMForward08Grid01Bcmp : public CMForward06Dewar06MeaRefSns {
 public:
  // Computed field of each holder's own dipole into its records (zeros for sources out of use).
  int gridDewarBcmp(CMDataForwardqv* data);
  // Computed field of src into holder; a null data means the forward data given before.
  int dewarSrcMom2Bcmp(CMDataForwardqv* data, const MAGFIELD* src, CFISrcSnsLf* holder);

 protected:
  enum class Pass { bcmp, lfd, lfx };
  // The checks shared by the entry points; data becomes the model's forward data.
  bool gridChecks(CMDataForwardqv* data);
  int gridPass(CMDataForwardqv* data, Pass pass);
};

class CMForward08Grid03Lfd : public CMForward08Grid01Bcmp {
 public:
  // Lead fields of every source as computed fields of unit moments.
  int gridDewarLfx(CMDataForwardqv* data);
  // Lead fields of every source by the coil lead-field formulas.
  int gridDewarLfd(CMDataForwardqv* data);
};

class CMForward08Grid06Sam : public CMForward08Grid03Lfd {};

class CMForwardqv : public CMForward08Grid06Sam {
 public:
  CMForwardqv() = default;
  // Copies every setting and the forward data pointer; the copy opens its own dialog.
  CMForwardqv(const CMForwardqv& other);
  CMForwardqv& operator=(const CMForwardqv& other);
  // Destroys the dialog with the model.
  ~CMForwardqv();

  // Shows the modeless settings dialog (made on first use) for the model and the forward data
  // (a non-null data becomes the model's); returns 1.
  int showDlgFwdSetting(CMDataForwardqv* data, CWnd* parent);

  CDlgForwardSettings* settingsDlg = nullptr;  // owned
};
