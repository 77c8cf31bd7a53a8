// CFaceIcaBin to CFaceIcaBinqv: the facade of the ICA Pro processing: its settings dialog bound
// to the Infomax/FastICA run controller.
#pragma once

#include <memory>

class CArrayMEDataSetqv;
class CDlgIcaBinSettings;
class CMEGFilterqv;
class CMeIcaBinqv;

class CFaceIcaBin {
 public:
  CFaceIcaBin();
  CFaceIcaBin(const CFaceIcaBin&) = delete;
  CFaceIcaBin& operator=(const CFaceIcaBin&) = delete;
  virtual ~CFaceIcaBin();

  CMeIcaBinqv* getController() const { return controller.get(); }
  CDlgIcaBinSettings* getDialog() const { return dialog.get(); }

 protected:
  std::unique_ptr<CMeIcaBinqv> controller;
  std::unique_ptr<CDlgIcaBinSettings> dialog;
};

// The processing and file layers add nothing of their own.
class CFaceIcaBin01Prcs : public CFaceIcaBin {};
class CFaceIcaBin09File : public CFaceIcaBin01Prcs {};

class CFaceIcaBinqv : public CFaceIcaBin09File {
 public:
  CFaceIcaBinqv() = default;
  ~CFaceIcaBinqv() override = default;

  // Shows the ICA Pro settings for the list, made on first use; 1.
  int computIcaBin(CArrayMEDataSetqv* list, CMEGFilterqv* filter);
};
