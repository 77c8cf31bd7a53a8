// CFaceAcqTestImpedance ... CFaceAcqTestImpedanceqv: what a recording front end uses of the
// electrode impedance test: show it bound to the acquisition, hand it every new block, stop it.
#pragma once

#include <memory>

class CDlgImpedanceShow;
class CFaceAcqDataPrcsqv;
class CFaceMeAcqqv;
class CMeAcqDataqv;
class CWnd;

class CFaceAcqTestImpedance {
 public:
  CFaceAcqTestImpedance() = default;
  // Copies refer to one dialog, which the last of them destroys.
  CFaceAcqTestImpedance(const CFaceAcqTestImpedance& other) = default;
  CFaceAcqTestImpedance& operator=(const CFaceAcqTestImpedance& other) = default;
  virtual ~CFaceAcqTestImpedance();

  CDlgImpedanceShow* getDlg() const { return m_pDlgImpedance.get(); }

 protected:
  std::shared_ptr<CDlgImpedanceShow> m_pDlgImpedance;
};

class CFaceAcqTestImpedanceqv : public CFaceAcqTestImpedance {
 public:
  // Creates the dialog on first use, binds it, shows it; 1.
  int showDlgImpedanceTopograph(CMeAcqDataqv* data, CFaceAcqDataPrcsqv* processing, CFaceMeAcqqv* controller,
                                CWnd* parent);
  // 0 when the test was never shown, else the dialog's new-data result.
  int newData4ImpedanceMeasure(CMeAcqDataqv* data);
  // Ends a run (asking first while one is active) and hides the test; 0.
  int stopImpedanceTest();
};
