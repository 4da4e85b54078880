/*
 * Tests TQORPropertyEdit, an edit bound to one property of a component through the property editor
 * registered for it. It reads text through that editor and writes back on Enter, a list choice, a
 * double click or a dialog run. It also follows the change notifications of the component it is
 * attached to. TFruitBasket supplies four registered properties and is its own notifier;
 * TFruitEditor gives Fruit a value list, and TNoteEditor gives Note a dialog-style Edit. Shown
 * messages go to TCollectedMessages so the tests can check that none appear. A catalog node from
 * TTestCatalogData supplies a currency property with its own editor.
 */
#include "ui/gui/PropertyEdit.h"

#include <gtest/gtest.h>

#include <QTest>

#include "catalog/CatalogEditors.h"
#include "library/MessagePort.h"
#include "tests/ui/gui/GuiTestSupport.h"

using namespace ortello;

namespace {

// A component with a few properties of its own; it is also its own change notifier.
class TFruitBasket : public TQORComponentPropertyNotification {
    ORTELLO_CLASS()
public:
    using TQORComponentPropertyNotification::TQORComponentPropertyNotification;
    // These fields are public so the tests can read and set them directly, without going through
    // the setters. offered is not a property; it is only what TFruitEditor lists.
    std::string fruit, note, remark;
    int count = 3;
    std::vector<std::string> offered = {"Apple", "Banana", "Cherry"};
    const std::string& Fruit() const { return fruit; }
    void SetFruit(std::string_view v) { fruit.assign(v); }
    const std::string& Note() const { return note; }
    void SetNote(std::string_view v) { note.assign(v); }
    const std::string& Remark() const { return remark; }
    void SetRemark(std::string_view v) { remark.assign(v); }
    int Count() const { return count; }
    void SetCount(int v) { count = v; }
};

class TFruitEditor : public TStringProperty {
    ORTELLO_CLASS()
public:
    unsigned GetAttributes() override { return eaValueList; }
    // Reads the list from the component the editor is bound to, so a change to basket.offered
    // shows up the next time the values are read.
    void GetValues(const std::function<void(const std::string&)>& proc) override {
        const auto& offered = static_cast<TFruitBasket*>(GetComponent(0))->offered;
        for (const std::string& f : offered) proc(f);
        if (!offered.empty()) proc(offered.front());  // offered twice, listed once
    }
};

// A dialog editor: its Edit writes a value as a dialog would.
class TNoteEditor : public TStringProperty {
    ORTELLO_CLASS()
public:
    unsigned GetAttributes() override { return eaDialog; }
    // Each run adds one " (edited)" suffix through SetValue. The dialog test runs it twice and
    // expects two suffixes.
    void Edit() override { SetValue(GetValue() + " (edited)"); }
};

// Registers Fruit, Note, Remark and Count by name, each with its getter and setter. The factory
// makes a basket with no owner. The static local builds the class info only once.
const TClassInfo& TFruitBasket::StaticClass() {
    static const TClassInfo& info =
        *ClassBuilder<TFruitBasket>("TFruitBasket", &TQORComponentPropertyNotification::StaticClass())
             .Factory([] { return std::unique_ptr<TObject>(new TFruitBasket(nullptr)); })
             .Prop("Fruit", TypeString(), &TFruitBasket::Fruit, &TFruitBasket::SetFruit)
             .Prop("Note", TypeString(), &TFruitBasket::Note, &TFruitBasket::SetNote)
             .Prop("Remark", TypeString(), &TFruitBasket::Remark, &TFruitBasket::SetRemark)
             .Prop("Count", TypeInteger(), &TFruitBasket::Count, &TFruitBasket::SetCount)
             .Build();
    return info;
}
const TClassInfo& TNoteEditor::StaticClass() {
    static const TClassInfo& info = *ClassBuilder<TNoteEditor>("TNoteEditor", &TStringProperty::StaticClass()).Build();
    return info;
}
const TClassInfo& TFruitEditor::StaticClass() {
    static const TClassInfo& info = *ClassBuilder<TFruitEditor>("TFruitEditor", &TStringProperty::StaticClass()).Build();
    return info;
}

// Stores each message in the fixture's vector instead of showing it; the tests then expect that
// vector to be empty.
class TCollectedMessages : public TMessagePort {
public:
    std::vector<std::string>* shown;
    explicit TCollectedMessages(std::vector<std::string>* s) : shown(s) {}
    void ShowMessage(std::string_view text) override { shown->emplace_back(text); }
};

struct PropertyEditTest : ::testing::Test {
    QApplication& app = TestApp();
    std::vector<std::string> messages;
    TFruitBasket basket{nullptr};
    TQORPropertyEdit edit;

    PropertyEditTest() {
        // The static local means only the first fixture of the run registers the Fruit and Note
        // editors for TFruitBasket.
        static bool registered = [] {
            RegisterEditor(TypeString(), &TFruitBasket::StaticClass(), "Fruit", TFruitEditor::StaticClass());
            RegisterEditor(TypeString(), &TFruitBasket::StaticClass(), "Note", TNoteEditor::StaticClass());
            return true;
        }();
        (void)registered;
        // The collecting port is installed before any test step, and the destructor resets the
        // port to null.
        SetMessagePort(std::make_unique<TCollectedMessages>(&messages));
        basket.SetName("Basket");
        edit.SetControlName("edtFruit");
        // A fixed width gives a base for the checks on popup width and button size.
        edit.resize(200, edit.sizeHint().height());
    }
    ~PropertyEditTest() override { SetMessagePort(nullptr); }
    // Sets the component first, then the property name. The tests read the text right after this
    // call.
    void Attach(const char* prop) {
        edit.AttachedProperty().SetComponent(&basket);
        edit.AttachedProperty().SetProp(prop);
    }
};

}  // namespace

TEST_F(PropertyEditTest, WritesThroughTheCatalogEditorAndShowsItsList) {
    TTestCatalogData cat("[Antennas]\r\nA1||Antenna|100|135\r\n");
    int changes = 0;
    edit.OnPropChange = [&](TObject*) { ++changes; };
    edit.AttachedProperty().SetComponent(cat.data.get());
    // CurrencyType of the catalog node gets the catalog's own editor, which the edit shows
    // read-only with a drop-down button.
    edit.AttachedProperty().SetProp("CurrencyType");
    ASSERT_NE(edit.Editor(), nullptr);
    EXPECT_EQ(edit.text(), "U S Dollar");
    EXPECT_TRUE(edit.isReadOnly());
    EXPECT_EQ(edit.ListButton()->Style(), lbsDropDown);
    EXPECT_TRUE(edit.ListButton()->isVisibleTo(&edit));
    QStringList expected;
    // The expected list is taken from the editor itself, so the edit must show the same values in
    // the same order.
    edit.Editor()->GetValues([&](const std::string& v) { expected << QString::fromStdString(v); });
    EXPECT_EQ(edit.Values(), expected);
    EXPECT_EQ(edit.Values().size(), kCurrencyCount);

    edit.show();
    QTest::mouseClick(edit.ListButton(), Qt::LeftButton);
    ASSERT_TRUE(edit.DroppedDown());
    EXPECT_EQ(edit.PopUpList()->currentItem()->text(), "U S Dollar");
    // One row's height. With rows of 16 and a frame of 1, for example, the list is 8*16 + 2 = 130
    // high.
    const int row = edit.PopUpList()->sizeHintForRow(0);
    // The eight currencies, at most eight rows, inside the list's frame.
    EXPECT_EQ(edit.PopUpList()->height(), 8 * row + 2 * edit.PopUpList()->frameWidth());
    EXPECT_EQ(edit.PopUpList()->width(), edit.width());
    // Choosing closes the list after a pause and writes through the editor.
    QListWidgetItem* canada = edit.PopUpList()->findItems("Canada", Qt::MatchExactly).value(0);
    ASSERT_NE(canada, nullptr);
    const int before = changes;
    QTest::mouseClick(edit.PopUpList()->viewport(), Qt::LeftButton, {},
                      edit.PopUpList()->visualItemRect(canada).center());
    // Just after the click the property still holds US Dollar. The write happens only when the
    // list closes, and the wait allows up to a second for that.
    EXPECT_EQ(cat.data->CurrencyType(), ctUSDollar);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !edit.DroppedDown(); }, 1000));
    EXPECT_EQ(cat.data->CurrencyType(), ctCanada);
    EXPECT_EQ(edit.text(), "Canada");
    EXPECT_GT(changes, before);

    // Double click steps to the next value; after the last comes the first.
    QTest::mouseDClick(&edit, Qt::LeftButton);
    // From Canada, one double click gives Deutschemark, the next value in the list.
    EXPECT_EQ(cat.data->CurrencyType(), ctDeutschemark);
    // Setting the last value first checks the wrap-around; after it the whole text is left
    // selected.
    edit.setText(expected.last());
    QTest::mouseDClick(&edit, Qt::LeftButton);
    EXPECT_EQ(edit.text(), expected.first());
    EXPECT_EQ(cat.data->CurrencyType(), ctUSDollar);
    EXPECT_EQ(edit.selectedText(), edit.text());
    EXPECT_TRUE(messages.empty());
}

TEST_F(PropertyEditTest, ValueListsDefaultsAndChangeNotification) {
    // DefaultValue is set before attaching, so the empty fruit is filled in while the property is
    // attached.
    edit.SetDefaultValue(true);
    Attach("Fruit");
    // An empty value with DefaultValue takes the first listed text, written at refresh.
    EXPECT_EQ(basket.fruit, "Apple");
    EXPECT_EQ(edit.Values(), (QStringList{"Apple", "Banana", "Cherry"}));

    // The notifier reports a change: the list is read again and a value no longer
    // offered gives way to the first.
    basket.offered = {"Banana", "Cherry"};
    // The checks follow the Change call at once, so the edit handles the notification without an
    // event loop. Apple is no longer offered and gives way to Banana.
    basket.Change(reinterpret_cast<intptr_t>(&basket), 0);
    EXPECT_EQ(edit.Values(), (QStringList{"Banana", "Cherry"}));
    EXPECT_EQ(basket.fruit, "Banana");
    EXPECT_TRUE(edit.ListButton()->isVisibleTo(&edit));
    basket.offered = {"Cherry"};
    basket.Change(reinterpret_cast<intptr_t>(&basket), 0);
    EXPECT_EQ(basket.fruit, "Cherry");
    // With a single value left, the button is hidden.
    EXPECT_FALSE(edit.ListButton()->isVisibleTo(&edit));
    EXPECT_TRUE(edit.isEnabled());
    edit.SetNoMatchMsg("No fruit");
    basket.offered.clear();
    basket.Change(reinterpret_cast<intptr_t>(&basket), 0);
    // With no values at all, the edit is disabled and shows the no-match text, while the property
    // keeps its last value, Cherry.
    EXPECT_FALSE(edit.isEnabled());
    EXPECT_EQ(edit.text(), "No fruit");
    EXPECT_EQ(basket.fruit, "Cherry");

    // The attached component going away (a notifier too) leaves the edit empty.
    {
        // other is destroyed at the end of this block while it is still attached; the checks after
        // the block show that the edit dropped the link.
        TFruitBasket other(nullptr);
        edit.AttachedProperty().SetComponent(&other);
        edit.AttachedProperty().SetProp("Note");
        other.SetNote("kept");
        // The note was set after attaching, so UpdateText is called to read it.
        edit.UpdateText();
        EXPECT_EQ(edit.text(), "kept");
    }
    EXPECT_EQ(edit.AttachedProperty().Component(), nullptr);
    EXPECT_EQ(edit.text(), "");
}

TEST_F(PropertyEditTest, TypingEnterExitAndRejectedValues) {
    // Count has no list or dialog, so the edit accepts plain typing and shows no button.
    Attach("Count");
    EXPECT_EQ(edit.text(), "3");
    EXPECT_FALSE(edit.isReadOnly());
    EXPECT_EQ(edit.ListButton()->Style(), lbsNone);
    edit.show();
    edit.setFocus();
    edit.selectAll();
    QTest::keyClicks(&edit, "12");
    // Return writes "12" through the property, which sets count to 12.
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(basket.count, 12);
    // A rejected value is replaced by the property's, without a message.
    edit.selectAll();
    // "abc" does not convert to an integer.
    QTest::keyClicks(&edit, "abc");
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(edit.text(), "12");
    EXPECT_TRUE(messages.empty());

    Attach("Remark");
    edit.setFocus();
    // "&" and "(" never reach the text; a blank does where there is no list or dialog.
    QTest::keyClicks(&edit, "a&b (c)");
    EXPECT_EQ(edit.text(), "ab c)");
    EXPECT_EQ(basket.remark, "");
    // Leaving writes the text only with UpdateOnExit.
    auto leave = [&] {
        // The focus-out event is sent straight to the edit, with the tab reason.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(&edit, &out);
    };
    leave();
    EXPECT_EQ(basket.remark, "");
    edit.SetUpdateOnExit(true);
    leave();
    EXPECT_EQ(basket.remark, "ab c)");
}

TEST_F(PropertyEditTest, DialogEditorsRunFromTheEllipsis) {
    basket.SetNote("memo");
    Attach("Note");
    // eaDialog gives the ellipsis style.
    EXPECT_EQ(edit.ListButton()->Style(), lbsEllipsis);
    EXPECT_TRUE(edit.ListButton()->isVisibleTo(&edit));
    edit.show();
    // The click runs TNoteEditor::Edit once, and the edit shows the new value fully selected.
    QTest::mouseClick(edit.ListButton(), Qt::LeftButton);
    EXPECT_EQ(basket.note, "memo (edited)");
    EXPECT_EQ(edit.text(), "memo (edited)");
    EXPECT_EQ(edit.selectedText(), edit.text());
    // Space does the same; it types no blank here.
    QTest::keyClick(&edit, Qt::Key_Space);
    // There are two suffixes now: one from the click and one from the key.
    EXPECT_EQ(basket.note, "memo (edited) (edited)");
}

TEST_F(PropertyEditTest, StreamedInItActivatesItselfOnce) {
    basket.SetNote("from the form");
    // While loading, attaching neither picks an editor nor reads any text.
    edit.SetLoading(true);
    Attach("Note");  // while loading the link changes do nothing
    EXPECT_EQ(edit.Editor(), nullptr);
    EXPECT_EQ(edit.text(), "");
    edit.Loaded();  // posts itself the activation and runs pending events
    ASSERT_NE(edit.Editor(), nullptr);
    EXPECT_EQ(edit.text(), "from the form");
}

TEST_F(PropertyEditTest, LayoutAndFailures) {
    // Widths of 7 and 101 are refused, and the width stays as it was; a width of 20 is kept.
    const int width = edit.ButtonWidth();
    for (int w : {7, 101}) {
        edit.SetButtonWidth(w);
        EXPECT_EQ(edit.ButtonWidth(), width) << w;
    }
    edit.SetButtonWidth(20);
    edit.SetCaption("Fruit:");
    Attach("Fruit");
    // The left margin is the caption's pixel width plus 2 and 5, so a caption 30 pixels wide gives
    // 37. The right margin leaves room for the 20-wide button.
    EXPECT_EQ(edit.textMargins().left(), QFontMetrics(edit.CaptionFont()).horizontalAdvance("Fruit:") + 2 + 5);
    EXPECT_EQ(edit.textMargins().right(), 20);
    EXPECT_EQ(edit.ListButton()->width(), 20);

    // A property path that leads nowhere: no editor, empty text, no button.
    edit.AttachedProperty().SetProp("NoSuchThing");
    EXPECT_EQ(edit.Editor(), nullptr);
    EXPECT_EQ(edit.text(), "");
    EXPECT_EQ(edit.textMargins().right(), 0);
}
