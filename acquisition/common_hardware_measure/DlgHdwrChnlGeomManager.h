// CDlgHdwrChnlGeomManager ("Acquisition Channel Geometrical Manager"): inspects and edits the
// selected channel-geometry list of a device record: enable, bad and show flags, scale, position
// and orientation, and the sensor, electrode or trigger behind each channel.
#pragma once

#include "acquisition/common_hardware_measure/ListHdwrChnlGeomqv.h"
#include "afxui/afxui.h"

class CAcqChnlGeomqv;
class CHardWareInfoqv;

class CDlgHdwrChnlGeomManager : public CDialogEx {
  DECLARE_DYNAMIC(CDlgHdwrChnlGeomManager)
 public:
  enum { IDD = 16175, IDR_MENU = 16190 };
  enum : int {
    kIdList = 16176,
    kIdEnable = 16189,
    kIdShow = 16192,
    kIdBad = 16191,
    kIdScale = 16177,
    kIdEditPosDir = 16205,  // also the menu's "Edit Select..."
    kIdDigitPosDir = 16194,
    kIdApply = 16193,
    // Menu commands.
    kIdMegModule = 16208,
    kIdEegModule = 16209,
    kIdAddTrigger = 16202,  // also the menu's "QuSpin QZFM Scale"
    kIdAddMegSensor = 16200,
    kIdAddEegElectrode = 16201,
    kIdDelete = 16207,
    kIdRefresh = 16204,
    kIdHideAll = 16203,
    kIdShowAll = 16206,
  };
  static constexpr UINT kIdIcon = 16174;

  explicit CDlgHdwrChnlGeomManager(CWnd* parent = nullptr);
  ~CDlgHdwrChnlGeomManager() override;

  BOOL OnInitDialog() override;

  // The device record whose selected list the dialog edits (not owned).
  void setHardware(CHardWareInfoqv* hardware);
  // Copies the selected geometry's flags and gain into the controls' fields, fills the list and
  // shows the fields.
  void refresh();
  // The geometry at the device record's m_nCurGeom (clamped), or null without one.
  CAcqChnlGeomqv* selectedGeom();

  HICON m_hIcon = nullptr;
  CListHdwrChnlGeomqv m_listGeom;
  CWnd* m_pParent = nullptr;  // not owned
  int32_t m_nEnable = 1;
  int32_t m_nBad = 0;
  int32_t m_nShow = 1;
  double m_dScale = 1.0;
  int32_t m_nMayAdd = 0;     // no operation sets it
  int32_t m_nMayDelete = 0;  // no operation sets it

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;

  afx_msg void OnApply();
  afx_msg void OnEditPosDir();
  afx_msg void OnDigitPosDir();
  afx_msg void OnAddMegSensor();
  afx_msg void OnAddEegElectrode();
  afx_msg void OnAddTrigger();
  afx_msg void OnDelete();
  afx_msg void OnMegModule();
  afx_msg void OnEegModule();
  afx_msg void OnHideAll();
  afx_msg void OnShowAll();
  afx_msg void OnRefresh();
  afx_msg void OnItemchangedList(NMHDR* header, LRESULT* result);
  afx_msg void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  // Adds a geometry of `kind` after its setup dialog confirmed it.
  void addGeom(int kind);
  void setAllShown(int shown);
  void selectModule(int link);
};
