/*
 * Drives a real TForm1 through the fixture's clicks and key presses and compares what the window
 * then shows with fixed expectations. Each test gets a fresh form, so none depends on the order
 * they run in. Message boxes normally go to the fixture's hook, which answers at once; one test
 * removes the hook to meet a real modal box, and another uses onBox to act while a box counts as
 * open.
 */
#include "WindowFixture.h"

#include "window/FormDesign.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

namespace {

TEST_F(WindowTest, StartUpState) {
    EXPECT_EQ(form_->windowTitle(), "Form1");
    // Character i stands for Button i, so the ones at places 3 and 10 are Button3 and Button10.
    EXPECT_EQ(ButtonStates(), "0010000001"); // only Exit and Instruction
    EXPECT_TRUE(c().Memo1->isHidden());
    EXPECT_TRUE(ViewIsWhite());
    for (QLineEdit* out : {c().Edit12, c().Edit5, c().Edit6, c().Edit7, c().Edit8, c().Edit9,
                           c().Edit10, c().Edit15, c().Edit16}) {
        EXPECT_EQ(out->text(), " ");
    }
    EXPECT_EQ(c().Series1->Count() + c().Series2->Count() + c().Series3->Count(), 0);
    EXPECT_FALSE(c().Timer1->isActive());
    EXPECT_FALSE(c().Timer2->isActive());
    EXPECT_EQ(c().Timer1->interval(), 1);
    EXPECT_EQ(c().Timer2->interval(), 10);
}

TEST_F(WindowTest, ControlsStandAtTheirDesignPlaces) {
    struct Place {
        const char* name;
        QRect geometry;
        const char* text;
    };
    const Place places[] = {
        {"Edit1", {640, 59, 100, 24}, "0.05"},
        {"Edit2", {640, 108, 100, 24}, "50"},
        {"Edit14", {640, 158, 100, 24}, "0.9"},
        {"Edit13", {640, 207, 100, 24}, "0.002"},
        {"Edit4", {640, 256, 100, 24}, "10"},
        {"Edit11", {640, 305, 100, 24}, "5"},
        {"Edit3", {768, 482, 110, 24}, "500"},
        {"Edit16", {827, 404, 51, 24}, " "},
        {"Button1", {118, 345, 129, 30}, "Initial Configuration"},
        {"Button9", {768, 581, 110, 31}, "Stop showing PT"},
        {"Button5", {778, 542, 92, 30}, "Display P--T"},
        {"image1", {30, 20, 592, 316}, nullptr},
        {"Memo1", {30, 20, 316, 316}, nullptr},
        {"Chart2", {30, 404, 326, 248}, nullptr},
        {"Chart1", {364, 404, 376, 247}, nullptr},
    };
    for (const Place& p : places) {
        // The lookup goes by Qt object name, so a renamed control fails here even if it stands in
        // the right place.
        auto* widget = form_->Canvas()->findChild<QWidget*>(p.name);
        ASSERT_NE(widget, nullptr) << p.name;
        EXPECT_EQ(widget->geometry(), p.geometry) << p.name;
        if (p.text != nullptr) {
            const auto* edit = qobject_cast<QLineEdit*>(widget);
            const auto* button = qobject_cast<QPushButton*>(widget);
            // A row with a text must name a QLineEdit or a QPushButton; the charts, image1 and
            // Memo1 carry nullptr and have only their geometry compared.
            EXPECT_EQ(edit ? edit->text() : button->text(), p.text) << p.name;
        }
    }
    EXPECT_EQ(form_->Canvas()->size(), QSize(882, 652));
    const QStringList lines = c().Memo1->toPlainText().split('\n');
    ASSERT_EQ(lines.size(), 17);
    EXPECT_EQ(lines[8], "readmefile,\"readme4Kolt\". ");
    EXPECT_EQ(lines[16], "the \"Exit\" Button.");
}

TEST_F(WindowTest, ConfigurationFieldChangeClearsViewAndResetsButtons) {
    Configure();
    c().Edit5->setText("2");
    // Without something drawn first, the white check after the key press would pass whatever the
    // key did.
    EXPECT_FALSE(ViewIsWhite());
    QTest::keyClick(c().Edit1, Qt::Key_5);
    EXPECT_TRUE(ViewIsWhite());
    // Initial Configuration on; Run, Display P--T, Show/Stop Movie, Stop showing PT off;
    // Clear and Clear Chart PT keep their state.
    EXPECT_EQ(ButtonStates(), "1110010001");
    EXPECT_EQ(c().Edit5->text(), "2");
}

TEST_F(WindowTest, ExitClosesTheWindow) {
    Click(c().Button3);
    EXPECT_FALSE(form_->isVisible());
}

// The window's boxes hold ticks back: a tick routed while one is open is dropped.
TEST_F(WindowTest, TicksAreHeldBackWhileABoxIsOpen) {
    // Clear Chart PT stands for a timer's handler: it empties Series1 when it runs.
    int pointsWhileOpen = -1;
    onBox = [&] {
        form_->RouteTick(ControlId::Timer2, &Handlers::Button6Click);
        pointsWhileOpen = c().Series1->Count();
        onBox = nullptr;
    };
    Click(c().Button10);
    c().Series1->AddXY(1, 1);
    c().Edit2->setText("abc");
    Click(c().Button1); // opens the invalid-input message
    ASSERT_EQ(boxes.size(), 1u);
    // The variable starts at -1, so 1 proves both that the hook ran and that the tick left the
    // point in place; a handled tick would have given 0.
    EXPECT_EQ(pointsWhileOpen, 1);
    form_->RouteTick(ControlId::Timer2, &Handlers::Button6Click); // the box is closed
    EXPECT_EQ(c().Series1->Count(), 0);
}

TEST_F(WindowTest, ARealModalBoxIsClosedWithItsOkButton) {
    form_->SetBoxHook(nullptr);
    QString shown;
    // Queued before the click on Button1, because that click does not return until the modal box
    // is closed. The box's own event loop fires the timer, and the lambda then reads the text and
    // presses Ok.
    QTimer::singleShot(50, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shown = box->text();
        EXPECT_EQ(box->buttons().size(), 1);
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    Click(c().Button10);
    c().Edit13->setText("0");
    Click(c().Button1);
    EXPECT_EQ(shown, "Invalid Input! Please Input again! All the inputs must be positive!");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
