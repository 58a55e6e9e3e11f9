// View's "Fit to the screen": the largest zoom at which the whole form fits the screen's free
// area, and the window sized and moved to show it.
#include "WindowFixture.h"

#include "design/DesignTable.h"
#include "window/ExportMenus.h"
#include "window/FormZoom.h"

#include <QMenu>
#include <QScreen>
#include <QScrollBar>

#include <cmath>

namespace {

TEST(FittingFactor, TheLargestThatFitsBetweenOneAndThree) {
    const QSize design(882, 652);
    const struct {
        QSize room;
        double factor;
    } cases[] = {
        {{882, 652}, 1.0},     // the design exactly
        {{800, 600}, 1.0},     // too small: the design, scrolled
        {{0, 0}, 1.0},         // no room at all
        {{1764, 1304}, 2.0},   // twice the design exactly
        {{1763, 1304}, 1.998}, // a pixel short of it: a thousandth down, never over
        {{1920, 1040}, 1.595}, // a full-HD screen less its panel: the height decides
        {{3000, 700}, 1.073},  // wide and low
        {{1000, 2000}, 1.133}, // narrow and tall: the width decides
        {{1280, 720}, 1.104},  // a projector
        {{2560, 1400}, 2.147}, // a large monitor
        {{3840, 2160}, 3.0},   // 4K: no larger than 300 %
    };
    for (const auto& c : cases) {
        const double factor = FittingFactor(design, c.room);
        EXPECT_DOUBLE_EQ(factor, c.factor) << c.room.width() << "x" << c.room.height();
        // The canvas laid out at it stays inside the room (or is the design's).
        if (factor > 1) {
            EXPECT_LE(std::lround(design.width() * factor), c.room.width());
            EXPECT_LE(std::lround(design.height() * factor), c.room.height());
        }
    }
}

class FitToScreen : public WindowTest {
  protected:
    // The action of the View submenu with `caption`, in the menu of `widget`.
    QAction* ViewItem(QMenu& menu, const QString& caption) {
        for (QAction* action : menu.actions()) {
            if (action->menu() != nullptr && action->text() == "View") {
                for (QAction* item : action->menu()->actions()) {
                    if (item->text() == caption) {
                        return item;
                    }
                }
            }
        }
        return nullptr;
    }
    // What the canvas has inside the window: its frame's border and scroll bars left out.
    QSize Room(const QRect& free) {
        const int border = 2 * form_->frameWidth();
        return free.size() - (form_->frameGeometry().size() - form_->size()) -
               QSize(border, border);
    }
    bool ScrollBarsShown() {
        return form_->horizontalScrollBar()->isVisible() || form_->verticalScrollBar()->isVisible();
    }
};

// Every menu's View has the item; on the test's screen (smaller than the design) it keeps
// 100 % and the window inside the screen's free area.
TEST_F(FitToScreen, TheMenuItemKeepsTheWindowOnTheScreen) {
    QWidget* const owners[] = {form_->Chart1(), c().image1, c().Edit5};
    for (QWidget* widget : owners) {
        std::unique_ptr<QMenu> menu(form_->Exports().MenuFor(widget));
        EXPECT_NE(ViewItem(*menu, "Fit to the screen"), nullptr)
            << widget->objectName().toStdString();
    }
    form_->Zoom().SetFactor(2);
    std::unique_ptr<QMenu> menu(form_->Exports().MenuFor(form_->Chart1()));
    ViewItem(*menu, "Fit to the screen")->trigger();
    const QRect free = form_->screen()->availableGeometry();
    EXPECT_EQ(form_->Zoom().Factor(), FittingFactor(QSize(CanvasWidth, CanvasHeight), Room(free)));
    EXPECT_TRUE(free.contains(form_->frameGeometry()));
}

// On larger screens the form grows until one side fills the free area, its text with it,
// without scroll bars, and the window moves onto the area; Actual Size goes back.
TEST_F(FitToScreen, TheWholeFormAtTheLargestZoomThatFits) {
    const int editFont = QFontInfo(c().Edit1->font()).pixelSize();
    for (const QRect free :
         {QRect(0, 0, 1920, 1040), QRect(100, 50, 1280, 720), QRect(0, 0, 3840, 2160)}) {
        form_->ZoomToFit(free);
        QCoreApplication::processEvents();
        const double factor = form_->Zoom().Factor();
        const QSize room = Room(free), canvas = form_->Canvas()->size();
        EXPECT_GT(factor, 1) << free.width();
        EXPECT_EQ(canvas,
                  QSize(std::lround(CanvasWidth * factor), std::lround(CanvasHeight * factor)));
        EXPECT_TRUE(free.contains(form_->frameGeometry())) << free.width();
        EXPECT_FALSE(ScrollBarsShown()) << free.width();
        EXPECT_EQ(form_->viewport()->size(), canvas) << free.width();
        // A thousandth more would not fit, unless the zoom is at its largest.
        if (factor < 3) {
            EXPECT_TRUE(CanvasWidth * (factor + 0.001) > room.width() ||
                        CanvasHeight * (factor + 0.001) > room.height())
                << free.width();
        }
        EXPECT_NEAR(QFontInfo(c().Edit1->font()).pixelSize(), editFont * factor, 1) << free.width();
    }
    EXPECT_EQ(form_->Zoom().Factor(), 3.0); // 4K: no larger than 300 %
    std::unique_ptr<QMenu> menu(form_->Exports().MenuFor(form_->Chart1()));
    ViewItem(*menu, "Actual Size")->trigger();
    EXPECT_EQ(form_->Canvas()->size(), QSize(CanvasWidth, CanvasHeight));
}

} // namespace
