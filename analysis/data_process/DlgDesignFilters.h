// CDlgDesignFilters: the viewer of a matrix of filter coefficients or responses, one row (or,
// reversed, one column) at a time as a plot and a listing, stepped by hand or as a movie.
#pragma once

#include "afxui/afxui.h"

#include "afx/String.h"
#include "afx/Types.h"
#include "analysis/data_process/StaticFreRespPlot.h"

class CDlgDesignFilters : public CDialog {
  DECLARE_DYNAMIC(CDlgDesignFilters)
 public:
  enum { IDD = 3246 };
  enum : int {
    IDC_PLOT_BUTTON = 3272,
    IDC_FILTERS = 3224,
    IDC_INDEX = 19168,
    IDC_SPEED = 19170,
    IDC_REVERSE = 19169,
    IDC_DC_OFF = 19171,
    IDC_PLAY = 3225,
    IDC_APPLY = 3219,
    IDC_LISTING = 3263,
    IDC_PLOT = 3270,
  };
  static constexpr UINT_PTR kMovieTimer = 100;

  explicit CDlgDesignFilters(CWnd* parent = nullptr);
  ~CDlgDesignFilters() override;

  // The plot's reverse flag, index and DC-off flag into the fields, shown. 1.
  int showPlotSettings();
  // The next row (column) shown and listed; 1 when there was one to show.
  int stepMovie();

  CStaticFreRespPlot plot;
  CRichEditCtrl richEdit;
  CButton playButton;
  CString text = "None";
  int playing = 0;
  int speedMs = 100;
  int dcOff = 0;
  INT64 index = 0;
  int reverse = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnPlot();
  afx_msg void OnDcOff();
  afx_msg void OnReverse();
  afx_msg void OnApply();
  afx_msg void OnFilters();
  afx_msg void OnPlay();
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()
};
