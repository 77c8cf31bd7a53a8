// CStaticSpctmContourMapqv: the complete spectral map control. It paints into its memory bitmap
// either the topographic flags (a small spectrogram at every sensor) or the field and contour
// lines clipped to the head, then sensors, names, caption, the information line and a colour
// scale; it moves the drawer's window with the arrow keys and offers its context menu and the
// font of the sensor names.
#pragma once

#include "display/spectrum/StaticSpctmContourMap.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class CStaticSpctmContourMapqv : public CStaticSpctmContourMap07Operation {
  DECLARE_DYNAMIC(CStaticSpctmContourMapqv)
 public:
  CStaticSpctmContourMapqv();
  ~CStaticSpctmContourMapqv() override;

  // Everything into the memory bitmap, made at the client rectangle's size when missing (a pair
  // that exists stays whatever the size). 0 without a DC or a current trial, or for a layout
  // without extent (reported once until a paint succeeds).
  int paintMap(CDC* paintDC, CRect client);
  int clipToHead(CDC* dc, int x0, int y0, int width, int height, bool mirror);
  int drawHeadOutline(CDC* dc);
  int drawSensors(int channelType);
  int drawSensorsRadiology(int channelType);
  int drawSensorNames(int channelType);
  int drawSensorNamesRadiology(int channelType);
  int drawFlags(int channelType);
  int drawFlagsRadiology(int channelType);
  int drawCaption(CDC* dc);
  int drawTimeFreqInfo(CDC* dc);
  // The font chooser on the name font and colour; OK takes them (1), Cancel 0.
  int chooseSensorNameFont();
  // The context menu at the screen point; the point in control coordinates is kept.
  void showContextMenu(CPoint screenPoint, CPoint controlPoint);
  // The drawer's window begin moved by the arrow keys; 1 when a key moved it.
  int moveWindowByKey(UINT key);
  BOOL PreTranslateMessage(MSG* pMsg) override;
  // The colour of a sensor name by its region: the second and first characters.
  static COLORREF regionColour(const CString& text);
  // The field paint composes background, field and layer in one picture; false draws them one
  // after the other (the same pixels; tests compare the two).
  bool m_composeField = true;

 protected:
  afx_msg void OnPaint();
  afx_msg LRESULT OnKeyDown(WPARAM key, LPARAM flags);
  DECLARE_MESSAGE_MAP()

 private:
  // A sensor marker: its pixel and pen (0 normal, 1 hidden, 2 selected, 3 current).
  struct Marker {
    int x, y, pen;
    bool operator==(const Marker&) const = default;
  };
  // What the head clip, the head outline and the sensor markers of a paint draw, in numbers:
  // two equal recipes draw the same pixels.
  struct OverlayRecipe {
    int width = 0, height = 0;
    bool clip = false;
    int clipLeft = 0, clipTop = 0, clipRight = 0, clipBottom = 0;
    COLORREF clipFill = 0;
    bool outline = false;
    int outlineBox[4] = {}, outlineRadius = 0, outlineArcs[3][2] = {};
    bool noseUp = false;
    COLORREF penColor = 0;
    bool markers = false;
    int markerRadius = 0, markerPenWidth = 0;
    std::vector<Marker> markerList;
    bool operator==(const OverlayRecipe&) const = default;
  };
  // The markers of the measure channels of the type; false when none are drawn (markers off, no
  // sensor size or trial, or another type, which is reported).
  bool sensorMarkerList(int channelType, bool radiology, std::vector<Marker>& markers);
  void drawMarkers(CDC* dc, const std::vector<Marker>& markers);
  // The box of the head clip as clipToHead lays it; false without grid points.
  bool headClipBox(int x0, int y0, int width, bool mirror, int box[4]) const;
  // The ellipse, nose and ear arcs of the head outline (as drawHeadOutline draws them); false
  // when no outline is drawn.
  bool headOutline(int box[4], int& radius, int arcs[3][2]) const;
  // Head clip (when clip is set), head outline and sensor markers over the memory picture: drawn
  // once into a layer kept with its recipe and laid over every paint that has the same recipe.
  void drawOverlay(bool clip, bool radiology);
  // The layer made or kept for this paint (its pixels also in m_overlayPixels); false when
  // there is none to lay.
  bool prepareOverlay(bool clip, bool radiology);
  // Background, field and layer as the fill, the field picture and the layer's transparent
  // copy leave them, composed in one picture and copied into the memory picture at once
  // (when the scaled field lies inside the window; otherwise drawn one after the other).
  bool paintFieldComposed(bool polarity, bool radiology);
  int sensorMarkers(int channelType, bool radiology);
  int sensorNames(int channelType, bool radiology);
  int flags(int channelType, bool radiology);
  bool layoutExtent(double& width, double& height);

  OverlayRecipe m_overlay;  // what the layer holds
  bool m_overlayMade = false;
  COLORREF m_overlayKey = 0;  // the layer's colour of pixels that show the picture below
  std::unique_ptr<CBitmap> m_overlayBitmap;
  std::unique_ptr<CDC> m_overlayDC;
  std::vector<Marker> m_markers;  // working memory of a paint's recipe
  std::vector<std::uint32_t> m_overlayPixels;  // the layer's pixels, rows top down
  long long m_overlayGeneration = 0;            // counts the layers made
  // The composed picture and what its background and layer parts were made for; for each row of
  // the field, the columns between the first and the last the layer leaves open.
  std::vector<std::uint32_t> m_composed;
  std::vector<std::pair<int, int>> m_composedSpans;
  // The runs of the layer's own pixels within each row's span: those of row j from
  // m_composedRunStart[j] to m_composedRunStart[j + 1].
  std::vector<std::pair<int, int>> m_composedRuns;
  std::vector<int> m_composedRunStart;
  int m_composedWidth = 0, m_composedHeight = 0;
  std::uint32_t m_composedBackground = 0;
  long long m_composedLayer = -2;
  long long m_composedRows = -1;  // the scaler's rows the field part was written from
  FieldPicture m_composedField;
};
