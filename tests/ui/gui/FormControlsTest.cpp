/*
 * Tests the form widgets one at a time: label-and-field columns, combo history kept in the
 * settings store, page and tab controls, group box stacking, label captions, auto-width buttons,
 * drag reordering in a list box, background status polling and borders that follow focus and
 * mouse. Each test builds its own widgets after TestApp, drives them with QTest clicks or directly
 * sent QEvents, then checks their geometry and state. Rect and Items read widget geometry and
 * combo texts for the checks.
 */
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QThread>

#include "tests/TestHome.h"
#include "tests/ui/gui/GuiTestSupport.h"
#include "ui/gui/CheckStatus.h"
#include "ui/gui/ColumnController.h"
#include "ui/gui/FormControls.h"
#include "ui/gui/ListBoxes.h"
#include "ui/gui/PageControls.h"

using namespace ortello;

namespace {
QRect Rect(const QWidget* w) { return w->geometry(); }

QStringList Items(const QComboBox& box) {
    QStringList out;
    for (int i = 0; i < box.count(); ++i) out << box.itemText(i);
    return out;
}
}  // namespace

TEST(ColumnControllerWidgets, LabelsAndFieldsInColumns) {
    TestApp();
    QWidget form;
    form.setObjectName("frmContact");
    form.resize(600, 200);
    auto* box = new QWidget(&form);
    box->setObjectName("ContactBox");
    box->resize(600, 200);
    // Each label gets a line edit as its buddy, which the controller places to the right of the
    // label.
    auto label = [&](const char* name, const char* text, int fieldWidth) {
        auto* l = new TFocusLabel(text, box);
        l->setObjectName(name);
        l->resize(l->sizeHint());
        auto* e = new QLineEdit(box);
        e->setObjectName(QString(name) + "Edit");
        e->resize(fieldWidth, 21);
        l->setBuddy(e);
        return l;
    };
    TFocusLabel* contact = label("lblContact", "Contact:", 150);
    TFocusLabel* company = label("lblCompany", "Company Name:", 150);
    TFocusLabel* proposal = label("lblProposal", "Proposal Number:", 120);
    TFocusLabel* city = label("lblCity", "City:", 100);

    std::vector<QString> messages;
    TColumnController c(&form);
    c.ShowMessage = [&](const QString& m) { messages.push_back(m); };
    c.SetControl("ContactBox");
    c.SetLabelGap(4);
    c.SetRowHeight(25);
    // A name with no widget is dropped from the column without a message, since messages is still
    // empty later.
    c.SetColumns({{"lblContact", "lblCompany", "lblNoSuchLabel", "lblProposal"}, {"lblCity"}});
    EXPECT_EQ(c.Columns()[0], (QStringList{"lblContact", "lblCompany", "lblProposal"}));
    const int labelWidth = std::max({contact->width(), company->width(), proposal->width()});
    // All labels in a column share the widest label's width and are right-aligned in it, after a
    // 4-pixel left margin.
    EXPECT_EQ(Rect(company).right() + 1, 4 + labelWidth);  // right-aligned in the label part
    EXPECT_EQ(company->buddy()->x(), 4 + labelWidth + 4);
    EXPECT_EQ(Rect(contact).top(), 4);
    // Rows are 25 pixels apart from a top of 4, giving tops of 4, 29 and 54.
    EXPECT_EQ(Rect(company).top(), 29);
    EXPECT_EQ(Rect(proposal).top(), 54);
    // 150 is the widest field in the first column, from Contact and Company. Proposal's 120 does
    // not count.
    EXPECT_EQ(city->x(), 4 + labelWidth + 150 + 4 + 4 + 0);  // widest field, gap, column gap

    // Hiding a label hides its field too, and the rows below move up.
    form.show();
    company->hide();
    EXPECT_TRUE(company->buddy()->isHidden());
    c.Arrange();
    // After Arrange, Proposal takes the hidden Company's row at 29.
    EXPECT_EQ(Rect(proposal).top(), 29);
    EXPECT_TRUE(messages.empty());

    c.SetControl("NoSuchBox");
    c.Arrange();
    // An unknown control name is reported through ShowMessage when Arrange runs.
    EXPECT_EQ(messages, std::vector<QString>{"Not here"});
}

TEST(AlignComboBox, HistoryInTheStore) {
    TestApp();
    TTestHome home("combo");
    auto make = [](TAlignComboBox& box) {
        TStringPersistentStorage& h = box.History();
        // The store takes the root under its long name, while the settings line below uses HKCU,
        // so the store must map one form to the other.
        h.SetHKEYRoot("HKEY_CURRENT_USER");
        h.SetHKEYPath("Software\\Velmar\\History");
        h.SetKey("Description");
    };
    // Items are comma-separated and quoted when they hold a blank. A leading number, when present,
    // is the selected index.
    TSettingsStore::Default().WriteString("HKCU\\Software\\Velmar\\History", "Description",
                                        "\"pipe mount\",radome,cable");
    {
        TAlignComboBox box;
        make(box);
        box.LoadHistory();
        // The first element is no number: it stays an item and the first item is selected.
        EXPECT_EQ(Items(box), (QStringList{"pipe mount", "radome", "cable"}));
        EXPECT_EQ(box.currentIndex(), 0);
        int enters = 0;
        box.OnEnterKey = [&] { ++enters; };
        box.SetHistoryDepth(3);
        // An existing text keeps its place and is selected.
        box.setEditText("CABLE");
        QTest::keyClick(box.lineEdit(), Qt::Key_Return);
        EXPECT_EQ(Items(box), (QStringList{"pipe mount", "radome", "cable"}));
        // "CABLE" matches "cable" without case, so the item keeps its place and spelling and only
        // becomes selected.
        EXPECT_EQ(box.currentIndex(), 2);
        // A new text goes to the front; beyond the depth the last is dropped.
        box.setEditText(" grey ");
        QTest::keyClick(&box, Qt::Key_Return);  // as the window delivers it
        // The blanks around " grey " are trimmed, and with a depth of 3 the last item, cable, is
        // dropped.
        EXPECT_EQ(Items(box), (QStringList{"grey", "pipe mount", "radome"}));
        EXPECT_EQ(box.currentIndex(), 0);
        // OnEnterKey fires for Return on the line edit and on the box alike.
        EXPECT_EQ(enters, 2);
        box.setCurrentIndex(2);
    }
    // Going away writes the index and the items.
    EXPECT_EQ(TSettingsStore::Default().ReadString("HKCU\\Software\\Velmar\\History", "Description"),
              "2,grey,\"pipe mount\",radome");
    TAlignComboBox again;
    make(again);
    again.LoadHistory();
    EXPECT_EQ(again.currentText(), "radome");
}

TEST(PageControl, ArrowKeysWrapAndDisabledPagesRefuse) {
    TestApp();
    TXPageControl pages;
    for (const char* name : {"Parts", "Quotation", "PrintPreview"}) pages.addTab(new QWidget, name);
    pages.show();
    QTest::keyClick(pages.tabBar(), Qt::Key_Left);
    // Left from the first tab wraps to the last.
    EXPECT_EQ(pages.currentIndex(), 2);
    QTest::keyClick(pages.tabBar(), Qt::Key_Right);
    EXPECT_EQ(pages.currentIndex(), 0);
    pages.setTabEnabled(1, false);
    QTest::keyClick(pages.tabBar(), Qt::Key_Right);
    // Right from the first tab does not skip disabled tab 1; the page stays put.
    EXPECT_EQ(pages.currentIndex(), 0);
    pages.setCurrentIndex(2);
    bool allow = false;
    pages.OnChanging = [&](int) { return allow; };
    QTest::keyClick(pages.tabBar(), Qt::Key_Right);
    // OnChanging returning false keeps the current page.
    EXPECT_EQ(pages.currentIndex(), 2);
    allow = true;
    QTest::keyClick(pages.tabBar(), Qt::Key_Right);
    EXPECT_EQ(pages.currentIndex(), 0);
}

TEST(TabControl, ReportsTheTabUnderTheMouse) {
    TestApp();
    TXTabControl tabs;
    for (const char* t : {"Quote 1", "Quote 2"}) tabs.addTab(t);
    tabs.resize(300, 30);
    tabs.show();
    std::vector<int> hovered;
    tabs.OnTabHover = [&](int i) { hovered.push_back(i); };
    auto moveTo = [&](QPoint at) {
        // The move is sent straight to the widget, so no real cursor is needed.
        QMouseEvent move(QEvent::MouseMove, QPointF(at), tabs.mapToGlobal(QPointF(at)), Qt::NoButton, {}, {});
        QApplication::sendEvent(&tabs, &move);
    };
    moveTo(tabs.tabRect(1).center());
    moveTo(tabs.tabRect(1).center() + QPoint(1, 0));  // same tab: no new report
    moveTo(tabs.tabRect(0).center());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&tabs, &leave);
    // Moving within the same tab gives no second report, and leaving reports -1.
    EXPECT_EQ(hovered, (std::vector<int>{1, 0, -1}));
    EXPECT_EQ(tabs.HotTab(), -1);
}

TEST(GroupBox, StacksItsChildren) {
    TestApp();
    TVelmarGroupBox box("Options");
    box.resize(300, 300);
    box.SetColumnInfo({true, 20, 10, 5});
    auto add = [&](const char* name, int top, int height) {
        auto* w = new QWidget(&box);
        w->setObjectName(name);
        w->setGeometry(50, top, 100, height);
        return w;
    };
    QWidget* b = add("b", 100, 30);
    QWidget* a = add("a", 40, 20);
    QWidget* docked = add("docked", 0, 10);
    TVelmarGroupBox::SetDocked(docked, alBottom);
    box.show();
    QApplication::processEvents();
    // Children stack by their top position, not by creation order, so a comes before b. The
    // results show a at left 10 and top 20, and b at 20 + a's height of 20 + 5.
    EXPECT_EQ(a->pos(), QPoint(10, 20));
    EXPECT_EQ(b->pos(), QPoint(10, 45));
    // A docked child is not stacked and keeps its own position.
    EXPECT_EQ(docked->pos(), QPoint(50, 0));
    a->hide();
    QApplication::processEvents();
    // A hidden child takes no space, so b moves up to a's place.
    EXPECT_EQ(b->pos(), QPoint(10, 20));
}

TEST(Labels, VelmarLabelCaptions) {
    TestApp();
    TVelmarLabel label;
    label.setObjectName("lblTerms");
    label.SetCaptions({"Terms", "Conditions"});
    label.SetActiveCaption(-1);
    // Index -1 shows the object name.
    EXPECT_EQ(label.text(), "lblTerms");
    label.SetActiveCaption(5);
    // An index past the end is clamped to the last caption.
    EXPECT_EQ(label.ActiveCaption(), 1);
    EXPECT_EQ(label.text(), "Conditions");
    label.SetActiveCaption(-4);
    // After the clamp, setting -4 leaves the text at "Conditions".
    EXPECT_EQ(label.text(), "Conditions");
}

TEST(Buttons, AutoWidthAndClickDown) {
    TestApp();
    TAlignSpeedButton button;
    button.SetCaption("Add to &Quote");
    button.SetAutoEdges(6);
    button.SetAutoWidth(true);
    const int text = button.fontMetrics().horizontalAdvance("Add to Quote");
    // The width is the caption's text width with the & removed, plus 6 pixels of edge on each
    // side.
    EXPECT_EQ(button.width(), text + 12);
    button.SetCaption("Add");
    EXPECT_EQ(button.width(), button.fontMetrics().horizontalAdvance("Add") + 12);
    int clicks = 0;
    QObject::connect(&button, &QToolButton::clicked, [&] { ++clicks; });
    button.setCheckable(true);
    button.SetClickDown(true);
    // Setting click-down on a checkable button checks it and emits clicked once.
    EXPECT_TRUE(button.isChecked());
    EXPECT_EQ(clicks, 1);
}

TEST(EIListBox, DraggingBelowTheBoxScrollsToTheEnd) {
    TestApp();
    TEIListBox list;
    for (int i = 0; i < 30; ++i) list.addItem(QString("Item %1").arg(i));
    list.SetDragReorder(true);
    list.resize(150, 120);
    list.show();
    QApplication::processEvents();
    QWidget* vp = list.viewport();
    const QPoint first = list.visualItemRect(list.item(0)).center();
    QTest::mousePress(vp, Qt::LeftButton, {}, first);
    // The press and a 3-pixel move with the button held start the drag on row 0.
    QMouseEvent move(QEvent::MouseMove, QPointF(first + QPoint(0, 3)), vp->mapToGlobal(QPointF(first)),
                     Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(vp, &move);
    ASSERT_EQ(list.DragRow(), 0);
    // Over the second item: the two trade places.
    const QPoint second = list.visualItemRect(list.item(1)).center();
    QMouseEvent over(QEvent::MouseMove, QPointF(second), vp->mapToGlobal(QPointF(second)), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(vp, &over);
    EXPECT_EQ(list.item(1)->text(), "Item 0");
    EXPECT_EQ(list.currentRow(), 1);
    // Below the box the list keeps scrolling and exchanging until the end.
    const QPoint below(10, vp->height() + 20);
    QMouseEvent out(QEvent::MouseMove, QPointF(below), vp->mapToGlobal(QPointF(below)), Qt::NoButton,
                    Qt::LeftButton, {});
    QApplication::sendEvent(vp, &out);
    // Each tick moves the dragged item one row further. 60 ticks are more than the 29 steps needed
    // to reach the end.
    for (int i = 0; i < 60; ++i) list.AutoScrollTick();
    EXPECT_EQ(list.item(29)->text(), "Item 0");
    EXPECT_EQ(list.currentRow(), 29);
    EXPECT_EQ(list.verticalScrollBar()->value(), list.verticalScrollBar()->maximum());
    QTest::mouseRelease(vp, Qt::LeftButton, {}, below);
    // Releasing ends the drag, and the drag row goes back to -1.
    EXPECT_EQ(list.DragRow(), -1);
}

TEST(CheckStatus, PollsUntilTheStatusHoldsOnTheInterfaceThread) {
    QApplication& app = TestApp();
    TCheckStatus check;
    int polls = 0;
    bool done = false;
    bool onInterfaceThread = true;
    check.OnGetStatus = [&](bool& status) {
        onInterfaceThread = onInterfaceThread && QThread::currentThread() == app.thread();
        // The status turns true on the third poll, which ends the polling.
        status = ++polls >= 3;
    };
    check.OnDone = [&] {
        onInterfaceThread = onInterfaceThread && QThread::currentThread() == app.thread();
        done = true;
    };
    check.Start();
    // The second Start while polling adds no extra polls, so the count is still 3.
    check.Start();  // one poll at a time
    ASSERT_TRUE(QTest::qWaitFor([&] { return done && !check.Running(); }, 3000));
    EXPECT_EQ(polls, 3);
    EXPECT_TRUE(onInterfaceThread);

    // Going away stops a poll that never ends.
    auto endless = std::make_unique<TCheckStatus>();
    int endlessPolls = 0;
    endless->OnGetStatus = [&](bool& status) {
        status = false;
        ++endlessPolls;
    };
    endless->Start();
    // Gives the endless poll time to run at least once before it is destroyed.
    QTest::qWait(120);
    endless.reset();
    EXPECT_GT(endlessPolls, 0);
}

TEST(Borders, StyleFollowsFocusAndMouse) {
    TestApp();
    TEIEdit edit;
    edit.Border().SetFocused(bsBevel);
    edit.Border().SetUnFocused(bsWin31);
    // Neither focused nor hovered, the edit shows its unfocused style.
    EXPECT_EQ(edit.Border().CurrentStyle(), bsWin31);
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(&edit, &enter);
    // Hovering shows the focused style.
    EXPECT_EQ(edit.Border().CurrentStyle(), bsBevel);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&edit, &leave);
    EXPECT_EQ(edit.Border().CurrentStyle(), bsWin31);
    edit.Border().SetFlat(false);
    // With flat turned off, the focused style is shown without hover or focus.
    EXPECT_EQ(edit.Border().CurrentStyle(), bsBevel);
    // Painting runs the control's own painting and the frame over it.
    edit.resize(120, 24);
    const QImage shot = edit.grab().toImage();
    // The frame pixel at the left edge is painted in the palette's Button color.
    EXPECT_EQ(QColor(shot.pixel(0, 5)), edit.palette().color(QPalette::Button));
}
