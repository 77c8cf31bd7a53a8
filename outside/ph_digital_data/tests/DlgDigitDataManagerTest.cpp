#include "outside/ph_digital_data/DlgDigitDataManager.h"

#include "afxui/Menu.h"
#include "afxui/MouseInput.h"
#include "afxui/detail/WindowImpl.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QScrollBar>
#include <QTreeWidget>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

namespace {

using D = CDlgDigitDataManager;
using testsupport::cellOf;
using testsupport::rowsOf;

CLxyzRxyz pointAt(double x, double y, double z) {
  CLxyzRxyz p;
  p.zeroPt();
  p.x = x;
  p.y = y;
  p.z = z;
  p.dirX = 10;
  p.dirY = -20.5;
  p.dirZ = 30.25;
  p.status = 1;
  return p;
}

int show(CDigitDataqv& ds, int list) {
  switch (list) {
    case DIGIT_LIST_FIDUCIAL: return ds.showDlgDataManagerFdc();
    case DIGIT_LIST_SENSOR: return ds.showDlgDataManagerSns();
    case DIGIT_LIST_SHAPE: return ds.showDlgDataManagerShp();
    default: return ds.showDlgDataManagerTrk();
  }
}

CString captionOf(CWnd& w) {
  CString t;
  w.GetWindowText(t);
  return t;
}

}  // namespace

// Each list's manager of the dataset: its caption, kind, icons and link field, and one row per
// stored point with the point's name and values.
TEST(DlgDigitDataManager, DatasetShowsEachListInItsOwnManager) {
  struct Case {
    int list;
    const char* caption;
    const char* firstRow;
    const char* secondRow;
    bool linked;
    UINT bigIcon;
  } cases[] = {
      {DIGIT_LIST_FIDUCIAL, "Digital Fiducial Manager", "Left", "Right", true, 0},
      {DIGIT_LIST_SENSOR, "Digital Sensor Manager", "Sensor 1", "Sensor 2", true, 0},
      {DIGIT_LIST_SHAPE, "Digital Shape Manager", "Shape 1", "Shape 2", false, IDI_DIGIT_DATA_BIG},
      {DIGIT_LIST_TRACK, "Digital Track Manager", "Track 1", "Track 2", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    CDigitDataqv ds;
    CPhRxxFloatSet raw;
    ds.stage = DIGIT_STAGE_LEFT;
    for (int i = 0; i < 2; ++i) {
      CLxyzRxyz p = pointAt(1.5 + i, -2.25, 1234.5678);
      const int stored = c.list == DIGIT_LIST_FIDUCIAL ? ds.addInputRawData2FiducialPoints(p, raw)
                         : c.list == DIGIT_LIST_SENSOR ? ds.addInputRawData2SensorPoints(p, raw)
                         : c.list == DIGIT_LIST_SHAPE  ? ds.addInputRawData2ShapePoints(p, raw)
                                                       : ds.addInputRawData2TrackPoints(p, raw);
      ASSERT_EQ(stored, 1);
    }
    EXPECT_EQ(show(ds, c.list), 1);
    D* m = ds.dataManager(c.list);
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->IsWindowVisible());
    EXPECT_EQ(captionOf(*m), CString(c.caption));
    EXPECT_EQ(m->m_strKind, CString(D::kindOf(c.list)));
    EXPECT_EQ(m->m_listDigit.m_nBigIcon, 30109u);
    EXPECT_EQ(m->m_listDigit.m_nSmallIcon, 30108u);
    EXPECT_EQ(afxui::iconResourceId(m->GetIcon(TRUE)), c.bigIcon);
    EXPECT_EQ(ds.managerRefreshes[c.list].load(), 1);
    EXPECT_EQ(m->m_pLink, c.linked ? m : nullptr);
    ASSERT_EQ(rowsOf(*m, D::kIdList), 2);
    EXPECT_EQ(cellOf(*m, D::kIdList, 0, 0), CString(c.firstRow));
    EXPECT_EQ(cellOf(*m, D::kIdList, 1, 0), CString(c.secondRow));
    EXPECT_EQ(cellOf(*m, D::kIdList, 1, 1), CString("2.500"));
    EXPECT_EQ(cellOf(*m, D::kIdList, 1, 2), CString("-2.250"));
    EXPECT_EQ(cellOf(*m, D::kIdList, 1, 3), CString("1234.568"));
    EXPECT_EQ(cellOf(*m, D::kIdList, 0, 4), CString("10.000"));
    EXPECT_EQ(cellOf(*m, D::kIdList, 0, 5), CString("-20.500"));
    EXPECT_EQ(cellOf(*m, D::kIdList, 0, 6), CString("30.250"));
    // A second show reuses the window.
    show(ds, c.list);
    EXPECT_EQ(ds.dataManager(c.list), m);
  }
}

// A manager on screen follows its list: a point announced with setNewPo, a point stored and
// shown from a reading thread, a reset list and a new fiducial collection.
TEST(DlgDigitDataManager, RefreshesOnNewPointsFromAnyThread) {
  CDigitDataqv ds;
  CPhRxxFloatSet raw;
  ds.showDlgDataManagerSns();
  D* m = ds.dataManager(DIGIT_LIST_SENSOR);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(rowsOf(*m, D::kIdList), 0);

  CLxyzRxyz p = pointAt(1, 2, 3);
  ASSERT_EQ(ds.addInputRawData2SensorPoints(p, raw), 1);
  EXPECT_EQ(rowsOf(*m, D::kIdList), 0) << "nothing announced yet";
  CDigitData::setNewPo(p);
  ASSERT_TRUE(testsupport::pumpUntil([&] { return rowsOf(*m, D::kIdList) == 1; }));

  std::thread reading([&] {
    for (int i = 0; i < 50; ++i) {
      CLxyzRxyz q = pointAt(i, 0, 0);
      ds.addInputRawData2SensorPoints(q, raw);
      ds.showDlgDataManagerSns();
    }
  });
  reading.join();
  ASSERT_TRUE(testsupport::pumpUntil([&] { return rowsOf(*m, D::kIdList) == 51; }));
  EXPECT_EQ(cellOf(*m, D::kIdList, 50, 0), CString("Sensor 51"));
  EXPECT_EQ(cellOf(*m, D::kIdList, 50, 1), CString("49.000"));
  EXPECT_EQ(ds.dataManager(DIGIT_LIST_SHAPE), nullptr) << "a reading thread makes no window";

  ds.sensors.lastIndex = -1;
  ds.showDlgDataManagerSns();
  EXPECT_EQ(rowsOf(*m, D::kIdList), 0);

  // Fiducials are counted by the current fiducial index: a new collection overwrites rows.
  ds.stage = DIGIT_STAGE_LEFT;
  for (int i = 0; i < 3; ++i) {
    CLxyzRxyz f = pointAt(i, i, i);
    ds.addInputRawData2FiducialPoints(f, raw);
  }
  ds.showDlgDataManagerFdc();
  D* f = ds.dataManager(DIGIT_LIST_FIDUCIAL);
  ASSERT_EQ(rowsOf(*f, D::kIdList), 3);
  ds.currentFiducial = -1;
  CLxyzRxyz again = pointAt(7, 7, 7);
  ds.addInputRawData2FiducialPoints(again, raw);
  CDigitData::setNewPo(again);
  ASSERT_TRUE(testsupport::pumpUntil([&] { return rowsOf(*f, D::kIdList) == 1; }));
  EXPECT_EQ(cellOf(*f, D::kIdList, 0, 1), CString("7.000"));
}

// A reading thread that stores a point every millisecond, as a tracker at its top rate does:
// the manager keeps up with refreshes at a display's pace, not one per point, and shows every
// point once the stream stops.
TEST(DlgDigitDataManager, AFastStreamIsShownAtADisplaysPaceAndCompletely) {
  CDigitDataqv ds;
  CPhRxxFloatSet raw;
  ds.showDlgDataManagerTrk();
  D* m = ds.dataManager(DIGIT_LIST_TRACK);
  ASSERT_NE(m, nullptr);
  const int refreshes0 = m->refreshCount();
  constexpr int kPoints = 300;
  std::atomic<bool> done{false};
  const auto t0 = std::chrono::steady_clock::now();
  std::thread reading([&] {
    for (int i = 0; i < kPoints; ++i) {
      CLxyzRxyz q = pointAt(i, 1, 2);
      ds.addInputRawData2TrackPoints(q, raw);
      ds.showDlgDataManagerTrk();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    done = true;
  });
  testsupport::pumpUntil([&] { return done.load(); }, 10000);
  reading.join();
  ASSERT_TRUE(testsupport::pumpUntil([&] { return rowsOf(*m, D::kIdList) == kPoints; }));
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  EXPECT_EQ(cellOf(*m, D::kIdList, kPoints - 1, 1), CString("299.000"));
  EXPECT_EQ(cellOf(*m, D::kIdList, 0, 2), CString("1.000"));
  const int refreshes = m->refreshCount() - refreshes0;
  EXPECT_GE(refreshes, 1);
  EXPECT_LE(refreshes, int(ms / D::kRefreshIntervalMs) + 2) << "over " << ms << " ms";
}

// A closed manager reads nothing while points stream in, and shows all of them when it is opened
// again, by the dataset or by its window alone.
TEST(DlgDigitDataManager, AHiddenManagerCatchesUpWhenShown) {
  CDigitDataqv ds;
  CPhRxxFloatSet raw;
  ds.showDlgDataManagerTrk();
  D* m = ds.dataManager(DIGIT_LIST_TRACK);
  ASSERT_NE(m, nullptr);
  for (bool byDataset : {true, false}) {
    SCOPED_TRACE(byDataset ? "shown by the dataset" : "shown by its window");
    m->SendMessage(WM_CLOSE);
    ASSERT_FALSE(m->IsWindowVisible());
    const int rows0 = rowsOf(*m, D::kIdList), refreshes0 = m->refreshCount();
    for (int i = 0; i < 5; ++i) {
      CLxyzRxyz q = pointAt(rows0 + i, 3, 4);
      ds.addInputRawData2TrackPoints(q, raw);
      D::refreshManagers(ds.tracks.entries.data());  // as a reading thread's store asks
    }
    testsupport::pumpUntil([] { return false; }, 3 * int(D::kRefreshIntervalMs));
    if (byDataset) {
      ds.showDlgDataManagerTrk();
    } else {
      EXPECT_EQ(m->refreshCount(), refreshes0);
      EXPECT_EQ(rowsOf(*m, D::kIdList), rows0);
      m->ShowWindow(SW_SHOW);
    }
    EXPECT_TRUE(m->IsWindowVisible());
    EXPECT_EQ(rowsOf(*m, D::kIdList), rows0 + 5);
    EXPECT_EQ(cellOf(*m, D::kIdList, rows0 + 4, 1), CString::Formatted(CString("%d.000"), rows0 + 4));
  }
}

// The list repaints only the rows that changed; whatever a refresh did, what is on screen is what
// a full drawing of the list shows: rows appended below the view and in it, a changed row, rows
// taken away (the view scrolling back), a reset.
TEST(DlgDigitDataManager, WhatIsOnScreenMatchesAFullDrawingAfterEachRefresh) {
  CDigitDataqv ds;
  CPhRxxFloatSet raw;
  ds.showDlgDataManagerShp();
  D* m = ds.dataManager(DIGIT_LIST_SHAPE);
  ASSERT_NE(m, nullptr);
  auto* tree = afxui::detail::widgetAs<QTreeWidget>(m->m_listDigit.GetSafeHwnd());
  ASSERT_NE(tree, nullptr);
  QWidget* viewport = tree->viewport();
  auto onScreen = [&] {
    for (int i = 0; i < 4; ++i) QApplication::processEvents();
    const QPoint at = viewport->mapTo(viewport->window(), QPoint(0, 0));
    QScreen* screen = viewport->screen();
    return screen->grabWindow(viewport->window()->winId(), at.x(), at.y(), viewport->width(), viewport->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
  };
  auto drawn = [&] { return viewport->grab().toImage().convertToFormat(QImage::Format_RGB32); };
  auto add = [&](int count) {
    for (int i = 0; i < count; ++i) {
      CLxyzRxyz q = pointAt(ds.shapes.lastIndex + 2, 1, 2);
      ds.addInputRawData2ShapePoints(q, raw);
    }
  };
  auto setX = [&](int row, double x) { ds.shapes.entries[size_t(row)].point.x = x; };
  struct Step {
    const char* what;
    std::function<void()> change;
  };
  const Step steps[] = {
      {"a few rows", [&] { add(3); }},
      {"rows below the view", [&] { add(150); }},
      {"a visible row changed", [&] { setX(1, -123.5); }},
      {"rows changed in and below the view", [&] { setX(2, 8); setX(140, 9); }},
      {"scrolled to the end, rows appended", [&] {
         tree->verticalScrollBar()->setValue(tree->verticalScrollBar()->maximum());
         add(4);
       }},
      {"a row at the end changed", [&] { setX(ds.shapes.lastIndex - 1, 77.25); }},
      {"rows taken away", [&] { ds.shapes.lastIndex = 9; }},
      {"a reset", [&] { ds.shapes.lastIndex = -1; }},
      {"rows again", [&] { add(2); }},
  };
  ASSERT_GT(viewport->height(), 0);
  onScreen();
  for (const Step& s : steps) {
    s.change();
    m->upDateAllDigitPts();
    const QImage shown = onScreen();
    ASSERT_FALSE(shown.isNull()) << s.what;
    EXPECT_TRUE(shown == drawn()) << s.what;
  }
  EXPECT_EQ(rowsOf(*m, D::kIdList), 2);
}

// A damaged last index never reads past the list, and a manager without a list shows nothing.
TEST(DlgDigitDataManager, LastIndexOutsideTheListShowsTheEntriesThatExist) {
  CDigitDataqv ds;
  D m;
  m.m_strKind = CString("Sensor");
  ASSERT_TRUE(m.Create(D::IDD));
  m.m_listDigit.initListIcons(IDI_DIGIT_DATA_BIG, IDI_DIGIT_DATA_SMALL);
  EXPECT_EQ(m.upDateAllDigitPts(), 0);
  ds.sensors.lastIndex = 100000;
  m.setDigitPts(&ds.sensors.lastIndex, ds.sensors.entries.data(), ds.sensors.capacity(), &ds.pointsMutex());
  EXPECT_EQ(m.upDateAllDigitPts(), CDigitData::kSensors);
  ds.sensors.lastIndex = -7;
  EXPECT_EQ(m.upDateAllDigitPts(), 0);
  // Closing hides the window; the owner keeps it.
  m.SendMessage(WM_CLOSE);
  EXPECT_FALSE(m.IsWindowVisible());
  EXPECT_TRUE(m.GetSafeHwnd() != nullptr);
}

// A manager of another window that outlives the dataset it shows lets go of the lists: later
// refreshes keep its rows and read nothing of the gone dataset.
TEST(DlgDigitDataManager, ManagerOutlivingItsDatasetKeepsItsRows) {
  std::unique_ptr<D> slot;
  {
    CDigitDataqv ds;
    CPhRxxFloatSet raw;
    CLxyzRxyz p = pointAt(4, 5, 6);
    ds.addInputRawData2ShapePoints(p, raw);
    ASSERT_NE(D::showDigitList(slot, ds, DIGIT_LIST_SHAPE), nullptr);
    EXPECT_EQ(rowsOf(*slot, D::kIdList), 1);
  }
  EXPECT_EQ(slot->m_pFirstPt, nullptr);
  CDigitData::setNewPo(pointAt(0, 0, 0));
  testsupport::pumpUntil([] { return false; }, 50);
  EXPECT_EQ(slot->upDateAllDigitPts(), 1);
  EXPECT_EQ(cellOf(*slot, D::kIdList, 0, 1), CString("4.000"));
}

// Editing points: a double click opens the row's point in the "Digitised Point" form, whose OK
// moves it; the context menu's "Delete Point" takes a sensor or shape point out (the later ones
// moving up) but is greyed for fiducials, whose places the acquisition stages count.
TEST(DlgDigitDataManager, PointsAreEditedAndSensorAndShapePointsDeleted) {
  CDigitDataqv ds;
  CPhRxxFloatSet raw;
  for (int i = 0; i < 3; ++i) {
    CLxyzRxyz p = pointAt(i, 10 + i, 20 + i);
    ASSERT_EQ(ds.addInputRawData2ShapePoints(p, raw), 1);
  }
  ds.showDlgDataManagerShp();
  D* m = ds.dataManager(DIGIT_LIST_SHAPE);
  ASSERT_NE(m, nullptr);

  testsupport::DialogScript script;
  script.then([](CDialog& d) {
    EXPECT_EQ(testsupport::textOf(d, CDlgDigitPointEdit::kIdX), CString("1"));
    EXPECT_EQ(testsupport::textOf(d, CDlgDigitPointEdit::kIdZ), CString("21"));
    testsupport::typeInto(d, CDlgDigitPointEdit::kIdX, CString("-4.5"));
    testsupport::clickButton(d, IDOK);
  });
  testsupport::doubleClickRow(*m, D::kIdList, 1);
  EXPECT_EQ(script.captions(), (std::vector<CString>{CString("Shape 2")}));
  EXPECT_EQ(ds.shapes.entries[1].point.x, -4.5);
  EXPECT_EQ(ds.shapes.entries[1].point.y, 11);
  EXPECT_EQ(cellOf(*m, D::kIdList, 1, 1), CString("-4.500"));
  // Cancel leaves the point.
  script.then([](CDialog& d) {
    testsupport::typeInto(d, CDlgDigitPointEdit::kIdX, CString("99"));
    testsupport::clickButton(d, IDCANCEL);
  });
  testsupport::doubleClickRow(*m, D::kIdList, 1);
  EXPECT_EQ(ds.shapes.entries[1].point.x, -4.5);

  std::vector<afxui::PopupMenuEntry> offered;
  auto choose = [&](UINT id) {
    return afxui::setPopupMenuHandler([&offered, id](const afxui::PopupMenuRequest& r) {
      offered = r.entries;
      return id;
    });
  };
  testsupport::clickListRow(*m, D::kIdList, 0);
  afxui::PopupMenuHandler previous = choose(D::kIdDeletePoint);
  m->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m->m_listDigit.GetSafeHwnd()), MAKELPARAM(10, 10));
  afxui::setPopupMenuHandler(previous);
  ASSERT_EQ(offered.size(), 2u);
  EXPECT_EQ(offered[0].text, "Edit Point...");
  EXPECT_EQ(offered[1].text, "Delete Point");
  EXPECT_TRUE(offered[1].enabled);
  EXPECT_EQ(ds.shapes.lastIndex, 1);
  EXPECT_EQ(ds.shapes.entries[0].point.x, -4.5);
  EXPECT_EQ(ds.shapes.entries[1].point.x, 2);
  EXPECT_EQ(rowsOf(*m, D::kIdList), 2);

  // Fiducials: edited, never deleted.
  ds.stage = DIGIT_STAGE_LEFT;
  CLxyzRxyz left = pointAt(5, 6, 7);
  ASSERT_EQ(ds.addInputRawData2FiducialPoints(left, raw), 1);
  ds.showDlgDataManagerFdc();
  D* f = ds.dataManager(DIGIT_LIST_FIDUCIAL);
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(rowsOf(*f, D::kIdList), 1);
  testsupport::clickListRow(*f, D::kIdList, 0);
  previous = choose(D::kIdDeletePoint);
  f->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(f->m_listDigit.GetSafeHwnd()), MAKELPARAM(10, 10));
  afxui::setPopupMenuHandler(previous);
  ASSERT_EQ(offered.size(), 2u);
  EXPECT_FALSE(offered[1].enabled);
  EXPECT_EQ(f->deletePoint(0), 0);
  EXPECT_EQ(rowsOf(*f, D::kIdList), 1);
}
