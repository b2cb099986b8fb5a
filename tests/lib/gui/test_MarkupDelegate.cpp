/*
 * Tests how the grid's tag subset becomes drawing runs and how the delegate paints those runs.
 * Parsing is checked against expected runs, and painting is checked on a real table view. A
 * recording paint device then checks that a too-wide cell keeps all its text inside the cell. That
 * device's engine stores each text item it is handed, with its left and right edges in device
 * pixels. The last test joins those items back into one string and checks the rightmost edge
 * against the cell width.
 */
#include "gui/MarkupDelegate.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <vector>

#include "GuiTest.h"

namespace tavo {
namespace {

// Each expected run holds its text, whether it is bold and its colour, where an empty QColor means
// none. Tag names match in either case, and closing tags may come out of order. An unmatched "<"
// or an unknown tag stays as plain text, and empty input gives no runs.
TEST(MarkupDelegate, ParsesTheGridsTags) {
  const QColor blue(0, 0, 255), black(0, 0, 0);
  struct Case {
    QString text;
    std::vector<tMarkupRun> runs;
  } cases[] = {
      {"plain", {{"plain", false, {}}}},
      {"<b>2+2</b> rows", {{"2+2", true, {}}, {" rows", false, {}}}},
      {"<B>x</B>", {{"x", true, {}}}},
      // Win Check's odd nesting: a bonus number, then a number in neither set.
      {R"(<font color="clblue"><B>07</font></b>-<font color="clblack">09</font>)",
       {{"07", true, blue}, {"-", false, {}}, {"09", false, black}}},
      {"a < b <i>", {{"a < b <i>", false, {}}}},
      {"", {}},
  };
  // The streamed input names the failing case.
  for (const auto& c : cases) EXPECT_EQ(ParseMarkup(c.text), c.runs) << c.text.toStdString();
  // A colour written in the "$0000FF" form is stripped like any other tag, leaving only the text
  // between tags.
  EXPECT_EQ(StripMarkup("<b>05</b>-<font color=\"$0000FF\">06</font>"), "05-06");
}

// Only checks that a grid painted through the delegate yields an image, and saves a screenshot.
TEST(MarkupDelegate, DrawsAGridWithMarkup) {
  QStandardItemModel model(2, 2);
  model.setItem(0, 0, new QStandardItem("<b>2+2</b>"));
  model.setItem(1, 1, new QStandardItem(R"(<font color="clblue"><B>07</font></b>-08)"));
  test::CheckModel(&model);
  QTableView view;
  view.setItemDelegate(new TMarkupDelegate(&view));
  view.setModel(&model);
  view.resize(300, 120);
  view.show();
  const QImage shot = view.grab().toImage();
  EXPECT_FALSE(shot.isNull());
  test::Screenshot(&view, "MarkupDelegate");
}

// A paint device that keeps the texts drawn on it, each with its left edge and width.
class tTextRecorder final : public QPaintDevice {
 public:
  // Left and Right are x positions on the device, after the painter's horizontal translation.
  struct tText {
    QString Text;
    qreal Left, Right;
  };
  std::vector<tText> Texts;
  QPaintEngine* paintEngine() const override { return &engine_; }

 protected:
  // The device reports 1000 by 1000 pixels at 96 dpi, so text at the tested cell widths is never
  // cut off by the device edge; any other metric reports 1.
  int metric(PaintDeviceMetric m) const override {
    switch (m) {
      case PdmWidth:
      case PdmHeight:
        return 1000;
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY:
        return 96;
      case PdmDepth:
        return 32;
      case PdmDevicePixelRatioScaled:
        return int(devicePixelRatioFScale());
      default:
        return 1;
    }
  }

 private:
  // Ignores every drawing call but text, so only the text's position and width are kept.
  class tEngine final : public QPaintEngine {
   public:
    // Claiming all features lets QPainter hand text items straight to drawTextItem.
    explicit tEngine(tTextRecorder& owner) : QPaintEngine(AllFeatures), owner_(owner) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    // The point is in the painter's coordinates, so the transform's dx is added to place it on the
    // device. Right is Left plus the text's advance in the item's own font, so a shrunken font
    // gives a narrower span.
    void drawTextItem(const QPointF& p, const QTextItem& item) override {
      const qreal x = p.x() + painter()->transform().dx();
      owner_.Texts.push_back({item.text(), x, x + QFontMetricsF(item.font()).horizontalAdvance(item.text())});
    }
    Type type() const override { return User; }

   private:
    tTextRecorder& owner_;
  };
  // It is mutable because the const paintEngine() must return a non-const pointer.
  mutable tEngine engine_{*this};
};

// A pattern of the neighbour and digit dialogs wider than its 190-pixel column is drawn
// whole, in a smaller font, within the cell.
TEST(MarkupDelegate, ATextWiderThanItsCellIsDrawnWholeWithinIt) {
  QStandardItemModel model(1, 1);
  // The leading and trailing spaces must survive drawing; only the tags disappear.
  model.setItem(0, 0, new QStandardItem("  <b>(2+2)+2</b> [05-06-15-16-31-32] "));
  QTableView view;
  auto* delegate = new TMarkupDelegate(&view);
  view.setItemDelegate(delegate);
  view.setModel(&model);
  // At 190 pixels the text is too wide for the cell; at 600 it fits. Both widths must keep every
  // character inside the cell.
  for (int width : {190, 600}) {
    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.rect = QRect(0, 0, width, 24);
    option.font = view.font();
    option.widget = &view;
    tTextRecorder recorder;
    {
      // The painter's scope closes before the texts are read, so painting has ended.
      QPainter painter(&recorder);
      delegate->paint(&painter, option, model.index(0, 0));
    }
    QString drawn;
    qreal right = 0;
    for (const auto& t : recorder.Texts) {
      drawn += t.Text;
      right = std::max(right, t.Right);
    }
    // The drawn pieces joined together equal the text without its tags, so nothing was elided.
    EXPECT_EQ(drawn, "  (2+2)+2 [05-06-15-16-31-32] ") << width;
    EXPECT_LE(right, width) << width;
  }
}

}  // namespace
}  // namespace tavo
