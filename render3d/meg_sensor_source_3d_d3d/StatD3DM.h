// The base layers of the sensor and source 3D control: CStatD3DM (every data member, the engine,
// the plain sensor fans and the normal calculator), CStatD3DM00MD3D (the engine made on the
// control's window, sensor information texts) and CStatD3DM00MEGData (binding to the document's
// dataset list, update and the sensor visibility rule).
//
// The control owns its engine; datasets, trials and channels belong to the document's list and
// are looked up again before every use.
#pragma once

#include "afx/Geometry.h"
#include "afx/HResult.h"
#include "afx/String.h"
#include "afx/Types.h"
#include "afxui/Controls.h"
#include "afxui/Gdi.h"
#include "core/geometry/Sphere.h"
#include "render3d/common_3d_render_d3d/FaceFiducialD3D.h"
#include "render3d/common_3d_render_d3d/ShowD3DSelect.h"
#include "render3d/d3d_11/MBasicShape.h"
#include "render3d/d3d_11/MMaterial.h"
#include "render3d/d3d_11/MOutputMerg.h"

class CArrayMEDataSetqv;
class CD3DPickqv;
class CDC;
class CKSRNmlqv;
class CM3Dqv;
class CMDChannelqv;
class CMDTrialqv;
class CMEGDataqv;
class CMVBqv;
struct D3DPRESENT_PARAMETERS;

// One plain sensor fan: the fan of one channel of the trial, in channel order.
struct CSnsFanPlainRec {
  INT32 capacity = 0;          // the trial's channel count
  CMVBqv* pVtxBuf = nullptr;   // owned, capacity vertices
  INT32* pNeighbor = nullptr;  // owned, capacity channel indices; entry 0 is the fan's own channel
  INT32 used = 0;              // vertices in use: the centre and its neighbours
};

class CStatD3DM : public CStatic {
 public:
  CStatD3DM();
  CStatD3DM(const CStatD3DM&) = delete;
  CStatD3DM& operator=(const CStatD3DM&) = delete;
  ~CStatD3DM() override;

  // Takes the engine as its own (it is deleted with the control). 1.
  int setM3D(CM3Dqv* engine);
  // Deletes the engine, if any. 1.
  int cleanM3D();
  // Releases the Direct3D buffers of the basic shapes, the fiducial renderer and the ROI
  // selector; derived views call it before the device is made again or the window closes. 1.
  int releaseSnsCoilD3DAll();
  // Delete every plain fan record's buffer and index array, then the array. 1.
  int cleanTriMegSnsVtx();
  int cleanTriEegEltVtx();

  // 1. Engine, owned.
  CM3Dqv* m_pM3D = nullptr;
  // 2. Vertex-colour source of the surfaces.
  CMOutputMergqv m_outputMerg;
  // 3-5. The document's list, its current dataset and trial; none owned.
  CArrayMEDataSetqv* m_pArrayMEData = nullptr;
  CMEGDataqv* m_pMEGData = nullptr;
  CMDTrialqv* m_pTrial = nullptr;
  // 6. Sensor kind: 0 MEG sensors, 1 EEG electrodes; other values are errors.
  INT32 m_iSnsType = 0;
  // 7. Mouse operation mode (1 busy, 301 turn, 302 zoom, 303 move, ...).
  INT32 m_iMouseMode = 301;
  // 8. Surface style: 1 convex hull, 0 sensor fans.
  INT32 m_iSurfaceStyle = 1;
  // 9. Coil shape: 0 cube, 1 sphere, 2 torus.
  INT32 m_iCoilShape = 2;
  // 10. Direction shape: 0 line with end point, 1 arrow, 2 line without end point.
  INT32 m_iDirShape = 1;
  // 11. MEG value material and its colour.
  CMMaterialqv m_matMeg;
  float m_fColorMeg[4] = {0.5f, 0.5f, 0.5f, 1.0f};
  // 12. Centre and size of the MEG sensors' bounding box.
  CSphereqv m_sphMegBox;
  // 13-14. Text font (9-point "Arial") and colour.
  CFont m_font;
  COLORREF m_crText = 0xFFFF00;
  // 15. 1 after a successful snsSrc3Dinit.
  INT32 m_iInitialized = 0;
  // 16. 0: only channels good in all trials are shown, fitted, coloured and picked.
  INT32 m_iIncludeBadChnl = 0;
  // 17. 0: MEG measurement channels only; 1: every MEG channel ("Show All Sensors").
  INT32 m_iAllMegChnl = 0;
  // 18. 0: the first coil of each sensor; 1: every coil.
  INT32 m_iShowAllCoils = 0;
  // 19-22. Sensor information text, MEG select mark, sensor surface, surface coloured by values.
  INT32 m_iShowSnsInfo = 0;
  INT32 m_iShowMegSelMark = 0;
  INT32 m_iShowSurface = 0;
  INT32 m_iColorSurface = 0;
  // 23. Meshes of cube, sphere, torus, arrow, line and cross, bound to the engine.
  CMBasicShapeqv m_basicShape;
  // 24. Kept for the derived views: owner window, the main program's callback (never called
  // here), drag anchor and last mouse position.
  CWnd* m_pWndOwner = nullptr;
  int (*m_cbfNotify)(int, int) = nullptr;
  CPoint m_ptAnchor{0, 0};
  CPoint m_ptMouseLast{0, 0};
  // 25. ROI selector renderer.
  CShowD3DSelectqv m_roiSelect;
  // 26. Pick object; made and deleted by the picking layer.
  CD3DPickqv* m_pPick = nullptr;
  // 27. Plain MEG fans and their count.
  CSnsFanPlainRec* m_pTriMegSnsVtx = nullptr;
  INT32 m_nTriMegSnsVtx = 0;
  // 28. Surface material and its colour.
  CMMaterialqv m_matSurface;
  float m_fColorSurface[4] = {0.5f, 0.5f, 0.5f, 1.0f};
  // 29. Largest MEG sensor-to-fan distance; autofit-colour switch (for the derived views).
  double m_dMaxMegFanDist = 90.0;
  INT32 m_iAutofitColor = 1;
  // 30. The last MEG colour fit: smallest and largest channel mean and their difference, and the
  // selection it was made for.
  double m_dMegFitMin = 0.0, m_dMegFitMax = 0.0, m_dMegFitRange = 0.0;
  INT64 m_llFitSelStart = 0, m_llFitSelEnd = 0, m_llFitSelLength = 0;
  // 31. Fiducial renderer.
  CFaceFiducialD3Dqv m_fidRender;
  // 32. Normal calculator (owned, made by the fan layer); autofit-place switch.
  CKSRNmlqv* m_pKsrNml = nullptr;
  INT32 m_iAutofitPlace = 0;
  // 33. MEG display sphere (a copy of the box sphere after an autofit).
  CSphereqv m_sphMegShow;
  // 34. Vertex-colour source mode; the client rectangle taken by snsSrc3Dinit.
  INT32 m_iVtxColorMode = 10;
  CRect m_rcClient;
  // 35. MEG fitted sensor sphere: centre x, y, z, mean, smallest, largest, mean extent.
  float m_fMegSphere[7] = {};
  // 37. EEG display sphere and EEG electrode box sphere.
  CSphereqv m_sphEegShow;
  CSphereqv m_sphEegBox;
  // 38. Electrode shape: 1 sphere, 0 cube.
  INT32 m_iEltShape = 1;
  // 39. EEG value material and its colour.
  CMMaterialqv m_matEeg;
  float m_fColorEeg[4] = {1.0f, 0.5f, 0.5f, 1.0f};
  // 40. The last EEG colour fit.
  double m_dEegFitMin = 0.0, m_dEegFitMax = 0.0, m_dEegFitRange = 0.0;
  // 41. 0: EEG measurement channels only; 1: every EEG channel ("Show All Electrodes").
  INT32 m_iAllEegChnl = 0;
  // 42. EEG select mark.
  INT32 m_iShowEegSelMark = 0;
  // 43. Largest electrode-to-fan distance.
  double m_dMaxEegFanDist = 140.0;
  // 44. Plain EEG fans and their count; EEG fitted electrode sphere.
  CSnsFanPlainRec* m_pTriEegEltVtx = nullptr;
  INT32 m_nTriEegEltVtx = 0;
  float m_fEegSphere[7] = {};
  // 46. Material of SEEG probes and contacts.
  CMMaterialqv m_matProbe;
  // The view number that a window holding several views of one kind gives each (100, 200,
  // 300); 0 until set.
  INT32 m_iViewNumber = 0;

 protected:
  static int cleanFans(CSnsFanPlainRec*& fans, INT32& count);
};

class CStatD3DM00MD3D : public CStatD3DM {
 public:
  // Makes the engine on this control's window (the wait cursor shown meanwhile): a new engine
  // when none is set, then core, MEG camera, arc ball and render state; the basic shapes get
  // the engine and the client rectangle is taken. 1; 0 when a step fails (the flag stays clear
  // and the engine stays allocated).
  int snsSrc3Dinit(CWnd* parent);
  // Device checks of the old pipeline: always E_FAIL.
  HRESULT checkDevice4PP(const D3DPRESENT_PARAMETERS& parameters);
  // Writes the text with the control's colour and font on black at (rect.left, rect.top + text
  // height), then restores the device context. 0 without a dc, else 1.
  int draw2Dtext(CString text, CDC* dc, CRect rect);
  // The current channel's name, position and direction as the engine's text at the top left;
  // needs a dataset, the engine, the show-information switch and a current channel of the
  // sensor kind. 1 when drawn.
  int draw3DSnsInfLT();
  // The same text with GDI into the dc at (0, text height); needs a dc and a dataset.
  int draw2DSnsInfLT(CDC* dc);

 protected:
  // The kind error of operations that depend on the sensor kind; true when the kind is 0 or 1.
  bool checkSnsType(int kind) const;
  // The information text of the current channel; false (text empty) when there is no current
  // trial or channel of the sensor kind, with the kind error shown for a kind other than 0 or 1.
  bool snsInfoText(CString& text);
  // The engine's frame begun on its render targets with the default light, material, camera and
  // world; false when the engine does not begin one (nothing is drawn, no frame is made).
  bool beginDefaultFrame();
};

class CStatD3DM00MEGData : public CStatD3DM00MD3D {
 public:
  // Stores the list (null too); with a list, checkGetNewMEGData. 1.
  int setCbfGetMEGData(CArrayMEDataSetqv* list);
  // Takes the list's current dataset and its current trial held in memory: 0 without either,
  // and 0 when the dataset's selection ends before it starts; else 1.
  int checkGetNewMEGData();
  // Takes the list's current dataset and opens its current trial; 1 when a trial was found.
  // Derived views call it before every use of the dataset.
  int updateMEGData();
  // Whether the channel is drawn, fitted and picked as a sensor of the kind (-1: the control's):
  // MEG (every MEG channel, or measurement channels only) or EEG (likewise), skipping channels
  // not good in all trials unless bad channels are included. 0 for a null channel, without a
  // dataset or for another kind.
  int checkMegEegSensorVisibility(CMDChannelqv* channel, int channelIndex, int kind);
  // Asks whether to open the EEG channel manager when the electrode box is smaller than 10 (the
  // electrodes may not be on a head); the manager's result on Yes, else 0.
  int checkEegElectrodePosition4CntMap();

};
