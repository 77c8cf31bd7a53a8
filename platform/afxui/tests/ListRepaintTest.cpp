// A list control that grows while it is on screen: rows appended a few at a time with its
// repaints held show the same rows, scroll range and pixels as a list filled at once, and its
// scroll bar shows what a plain scroll bar of the same range shows while drawing itself through
// the style only when its picture changes.
#include "afxui/Controls.h"

#include "afxui/DataExchange.h"
#include "afxui/Dialog.h"
#include "afxui/detail/WindowImpl.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QProxyStyle>
#include <QScreen>
#include <QScrollBar>
#include <QStyleFactory>
#include <QTreeWidget>
#include <QWidget>

#include <functional>
#include <memory>

namespace {

enum : int { IDD_TWO_LISTS = 9420, IDC_FILLED = 301, IDC_GROWN = 302 };

const afxui::DialogTemplateRegistration registerTwoLists({
    .id = IDD_TWO_LISTS,
    .caption = "Two lists",
    .cx = 330,
    .cy = 150,
    .controls = {
        {IDC_FILLED, afxui::Control::ListView, "", 5, 5, 155, 120, LVS_REPORT | WS_BORDER},
        {IDC_GROWN, afxui::Control::ListView, "", 170, 5, 155, 120, LVS_REPORT | WS_BORDER},
    }});

class CTwoListsDlg : public CDialog {
 public:
  CTwoListsDlg() : CDialog(IDD_TWO_LISTS, nullptr) {}
  CListCtrl filled, grown;

 protected:
  void DoDataExchange(CDataExchange* pDX) override {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FILLED, filled);
    DDX_Control(pDX, IDC_GROWN, grown);
  }
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    for (CListCtrl* l : {&filled, &grown}) {
      int column = 0;
      // Wider than the list: both bars are shown.
      for (const char* heading : {"Name", "X", "Y", "Z"}) l->InsertColumn(column++, heading, LVCFMT_LEFT, 80);
    }
    return TRUE;
  }
};

CString cell(int row, int column) {
  CString s;
  s.Format("%d.%d", row, column);
  return s;
}

// Appends rows [from, to) with the list's repaints held, then repaints the band that changed,
// as a view of a growing record does.
void append(CListCtrl& l, int from, int to) {
  l.SetRedraw(FALSE);
  for (int i = from; i < to; ++i) {
    l.InsertItem(i, cell(i, 0), 0);
    for (int c = 1; c < 4; ++c) l.SetItemText(i, c, cell(i, c));
  }
  l.SetRedraw(TRUE);
  l.RedrawItems(from, to - 1);
}

void settle() {
  for (int i = 0; i < 4; ++i) QApplication::processEvents();
}

QImage onScreen(QWidget* w) {
  settle();
  const QPoint at = w->mapTo(w->window(), QPoint(0, 0));
  return w->screen()
      ->grabWindow(w->window()->winId(), at.x(), at.y(), w->width(), w->height())
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

QImage drawn(QWidget* w) { return w->grab().toImage().convertToFormat(QImage::Format_RGB32); }

// Counts the scroll bars the style draws.
class CountingStyle : public QProxyStyle {
 public:
  CountingStyle() : QProxyStyle(QStyleFactory::create("Fusion")) {}
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget = nullptr) const override {
    if (control == CC_ScrollBar) ++bars;
    QProxyStyle::drawComplexControl(control, option, painter, widget);
  }
  mutable int bars = 0;
};

class GrowingList : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dlg.Create(IDD_TWO_LISTS));
    dlg.ShowWindow(SW_SHOW);
    filled = afxui::detail::widgetAs<QTreeWidget>(dlg.filled.GetSafeHwnd());
    grown = afxui::detail::widgetAs<QTreeWidget>(dlg.grown.GetSafeHwnd());
    ASSERT_TRUE(filled && grown);
    settle();
  }
  CTwoListsDlg dlg;
  QTreeWidget* filled = nullptr;
  QTreeWidget* grown = nullptr;
};

}  // namespace

// The grown list matches the filled one row for row, in its scroll range and on screen, at the
// top and scrolled to the end, after each of many small appends.
TEST_F(GrowingList, AppendedRowsLayOutAndPaintAsRowsFilledAtOnce) {
  int rows = 0;
  for (int batch : {3, 9, 1, 40, 7, 7, 150, 13}) {
    append(dlg.grown, rows, rows + batch);
    rows += batch;
    dlg.filled.SetRedraw(FALSE);
    dlg.filled.DeleteAllItems();
    dlg.filled.SetRedraw(TRUE);
    append(dlg.filled, 0, rows);
    // Refilled, the list starts at its top: it is put where the grown one was scrolled to.
    filled->verticalScrollBar()->setValue(grown->verticalScrollBar()->value());
    settle();
    ASSERT_EQ(dlg.grown.GetItemCount(), rows);
    for (int r : {0, rows / 2, rows - 1}) {
      EXPECT_EQ(dlg.grown.GetItemText(r, 3), cell(r, 3)) << rows;
      EXPECT_EQ(grown->visualItemRect(grown->topLevelItem(r)), filled->visualItemRect(filled->topLevelItem(r)))
          << rows << " row " << r;
    }
    for (Qt::Orientation o : {Qt::Vertical, Qt::Horizontal}) {
      QScrollBar* g = o == Qt::Vertical ? grown->verticalScrollBar() : grown->horizontalScrollBar();
      QScrollBar* f = o == Qt::Vertical ? filled->verticalScrollBar() : filled->horizontalScrollBar();
      EXPECT_EQ(g->isVisible(), f->isVisible()) << rows;
      EXPECT_EQ(g->maximum(), f->maximum()) << rows;
      EXPECT_EQ(g->pageStep(), f->pageStep()) << rows;
      EXPECT_EQ(g->value(), f->value()) << rows;
    }
    const QImage shown = onScreen(grown);
    EXPECT_TRUE(shown == onScreen(filled)) << rows;
    EXPECT_TRUE(shown == drawn(grown)) << rows;
    if (rows > 200) {
      // Scrolled to the end, the next rows come into view.
      grown->verticalScrollBar()->setValue(grown->verticalScrollBar()->maximum());
      filled->verticalScrollBar()->setValue(filled->verticalScrollBar()->maximum());
      settle();
      EXPECT_TRUE(onScreen(grown) == onScreen(filled)) << rows << " at the end";
    }
  }
}

// The vertical bar of a growing list on screen is what a plain scroll bar with the same range,
// page and value draws; appends that leave its thumb where it was draw nothing through the
// style, and changes that move or resize the thumb draw it again.
TEST_F(GrowingList, TheScrollBarDrawsOnlyWhenItsPictureChanges) {
  auto style = std::make_unique<CountingStyle>();
  QScrollBar* bar = grown->verticalScrollBar();
  bar->setStyle(style.get());
  struct Restore {
    QScrollBar* bar;
    ~Restore() { bar->setStyle(nullptr); }
  } restore{bar};
  QScrollBar plain(Qt::Vertical, grown->window());
  plain.setStyle(style.get());
  plain.hide();
  const auto sameAsPlain = [&] {
    const QImage shown = onScreen(bar);
    plain.resize(bar->size());
    plain.setRange(bar->minimum(), bar->maximum());
    plain.setPageStep(bar->pageStep());
    plain.setSingleStep(bar->singleStep());
    plain.setValue(bar->value());
    const int before = style->bars;
    const QImage reference = drawn(&plain);
    style->bars = before;  // the reference's own drawing is not the list's
    return shown == reference;
  };
  int rows = 0;
  append(dlg.grown, 0, 400);  // the thumb at its smallest
  rows = 400;
  settle();
  ASSERT_TRUE(bar->isVisible());
  EXPECT_TRUE(sameAsPlain());

  enum Draws { No, Yes, Either };  // Either: whether the thumb moves a pixel depends on the font
  struct Step {
    const char* what;
    std::function<void()> change;
    Draws draws;
  };
  const Step steps[] = {
      {"rows appended below", [&] { append(dlg.grown, rows, rows + 5), rows += 5; }, No},
      {"many rows appended", [&] { append(dlg.grown, rows, rows + 300), rows += 300; }, No},
      {"scrolled down", [&] { bar->setValue(bar->value() + 200); }, Yes},
      {"rows appended while scrolled", [&] { append(dlg.grown, rows, rows + 5), rows += 5; }, Either},
      {"many rows appended while scrolled", [&] { append(dlg.grown, rows, rows + 700), rows += 700; }, Yes},
      {"scrolled to the end", [&] { bar->setValue(bar->maximum()); }, Yes},
      {"rows appended at the end", [&] { append(dlg.grown, rows, rows + 2), rows += 2; }, Either},
      {"rows removed", [&] {
         dlg.grown.SetRedraw(FALSE);
         while (dlg.grown.GetItemCount() > 30) dlg.grown.DeleteItem(dlg.grown.GetItemCount() - 1);
         dlg.grown.SetRedraw(TRUE);
         dlg.grown.RedrawItems(0, 29);
         rows = 30;
       }, Yes},
      {"a row appended to a short list", [&] { append(dlg.grown, rows, rows + 1), rows += 1; }, Yes},
  };
  for (const Step& s : steps) {
    const int before = style->bars;
    s.change();
    EXPECT_TRUE(sameAsPlain()) << s.what;
    if (s.draws == Yes) {
      EXPECT_GT(style->bars, before) << s.what;
    } else if (s.draws == No) {
      EXPECT_EQ(style->bars, before) << s.what;
    }
  }
}
