/*
 * Tests for TEntryCopyController, which turns a quote line or catalog entry into delimited text
 * and a matching caption line for the clipboard. The selected value names set which values appear
 * and in what order; captions name the columns; and the delimiter is chosen through a property
 * editor backed by a list of character names. Controllers keep their settings in a file, written
 * when they are destroyed and read back by Loaded. Line() fills one quote line with every value
 * the designed selection reads.
 */
#include "catalog/EntryCopy.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "library/DataLocations.h"
#include "library/ObjectStream.h"
#include "platform/Clipboard.h"
#include "tests/TestHome.h"

using namespace ortello;
namespace fs = std::filesystem;

namespace {

// A controller with the data module's values, not tied to any settings file.
struct Controller {
    // Design values are applied first, and then the file name is cleared so that destroying the
    // controller writes nothing.
    TEntryCopyController c;
    Controller() {
        SetEntryCopyDesignValues(c);
        c.SetFileName("");
    }
};

// Extended price is quantity × list price: 2 × 1234.5 gives 2,469.00 in dollars, and 2 × the euro
// price of 1000 gives 2,000.00 once the list is in euros.
TLOMQuoteEntry* Line(TLOMQuoteList& q) {
    TLOMQuoteEntry* e = q.AddNew();
    e->SetPartNoText("DISH-6");
    e->SetXRef("CUST-6");
    e->SetDesc("6 ft dish");
    e->SetBegFreq("5925");
    e->SetEndingFreq("6425");
    e->SetUSPrice(1234.5);
    e->SetIndexedPrice(ctEuroDollar, 1000);
    e->SetQuantity(2);
    e->SetGroup("Site A");
    return e;
}

}  // namespace

TEST(EntryCopy, QuoteLineCopiesTheEightSelectedValues) {
    Controller ctl;
    TLOMQuoteList q;
    Line(q);
    // The designed order is by caption, values are joined by tabs with none at the end, and prices
    // have thousands separators and two decimals.
    EXPECT_EQ(ctl.c.GetCopyText(*q.Entry(0)), "5925\t6 ft dish\t6425\t2,469.00\tSite A\t1,234.50\tDISH-6\t2");
    EXPECT_EQ(ctl.c.GetCaptionLine(*q.Entry(0)),
              "Beginning Frequency\tDescription\tEnding Frequency\tExtended Price ($)\tGroup\tList Price ($)\t"
              "Part Number\tQuantity\t");
    // The list's currency and part reference price and name the line.
    q.SetCurrencyType(ctEuroDollar);
    // With the customer part reference, the part number column shows the XRef, CUST-6.
    q.SetPartRef(prCustomer);
    // Totals are recalculated after the currency change; the copied extended price is then the
    // euro 1,000 × 2.
    q.RecalculateTotals();
    EXPECT_EQ(ctl.c.GetCopyText(*q.Entry(0)), "5925\t6 ft dish\t6425\t2,000.00\tSite A\t1,000.00\tCUST-6\t2");
    EXPECT_NE(ctl.c.GetCaptionLine(*q.Entry(0)).find("Extended Price (EUR)"), std::string::npos);
}

// A catalog entry has only five of the columns: no group, extended price or quantity. Its empty
// frequencies still leave empty fields.
TEST(EntryCopy, CatalogEntriesAndUnregisteredClasses) {
    Controller ctl;
    // A quote line first, so nothing of it may leak into the catalog entry's text.
    TLOMQuoteList q;
    TLOMQuoteEntry* line = Line(q);
    line->SetIsCable(true);
    line->SetCableLength(100);
    line->SetPricePerFoot(1);
    q.SetCurrencyType(ctEuroDollar);
    (void)ctl.c.GetCopyText(*line);

    // Copied after a euro quote line, yet its caption must say dollars and its text must hold only
    // its own five values.
    TLOMEntry cat;
    cat.SetPartNoText("C1");
    cat.SetDesc("Connector");
    cat.SetUSPrice(26.2);
    EXPECT_EQ(ctl.c.GetCopyText(cat), "\tConnector\t\t26.20\tC1");
    EXPECT_EQ(ctl.c.GetCaptionLine(cat), "Beginning Frequency\tDescription\tEnding Frequency\tList Price ($)\tPart Number\t");

    // Subclasses are not copy classes.
    TLOMClipBoardEntry clip;
    clip.SetPartNoText("X");
    // Copy classes are matched exactly, so a subclass of an entry class gets empty text and an
    // empty caption line.
    EXPECT_EQ(ctl.c.GetCopyText(clip), "");
    EXPECT_EQ(ctl.c.GetCaptionLine(clip), "");
    EXPECT_EQ(CopyClasses().Count(), 2);
    ASSERT_NE(CopyClasses().Find(TLOMQuoteEntry::StaticClass()), nullptr);
    // The quote entry class has GroupTotal and the catalog entry class has no Group, which is why
    // the catalog caption line is shorter.
    EXPECT_TRUE(CopyClasses().Find(TLOMQuoteEntry::StaticClass())->HasProperty("GroupTotal"));
    EXPECT_FALSE(CopyClasses().Find(TLOMEntry::StaticClass())->HasProperty("Group"));
}

TEST(EntryCopy, SelectionCaptionsAndDelimiter) {
    Controller ctl;
    // Output follows this order; names that are not properties, like "NoSuchField", are dropped.
    TStringList sel{"Quantity", "NoSuchField", "PartNo", "Group"};
    ctl.c.SetSelected(&sel);
    ctl.c.SetDelimeter(';');
    TLOMQuoteList q;
    Line(q);
    EXPECT_EQ(ctl.c.GetCopyText(*q.Entry(0)), "2;DISH-6;Site A");
    // Only names with a caption appear in the caption line; a broken pattern shows as written.
    TStringList captions{"Quantity=Qty %0s %d", "Group=Group"};
    ctl.c.SetCaptions(&captions);
    // Only names with a caption appear, each followed by the delimiter, and the caption text is
    // not treated as a format.
    EXPECT_EQ(ctl.c.GetCaptionLine(*q.Entry(0)), "Qty %0s %d;Group;");
    ctl.c.SetDelimeter(0);
    // A zero delimiter joins the values with nothing between them.
    EXPECT_EQ(ctl.c.GetCopyText(*q.Entry(0)), "2DISH-6Site A");
}

// Clipboard text is the first entry's caption line, then each line's copy text, joined by CRLF
// with none at the end. An empty list sets no text.
TEST(EntryCopy, QuoteListToTheClipboard) {
    Controller ctl;
    TMemoryClipboard clipboard;
    TLOMQuoteList q;
    q.CopyToClipboard(ctl.c, clipboard);
    EXPECT_FALSE(clipboard.HasText());  // nothing for an empty list
    Line(q);
    TLOMQuoteEntry* second = Line(q);
    second->SetGroup("Site B");
    second->SetOption(true);
    q.CopyToClipboard(ctl.c, clipboard);
    const std::string text = clipboard.GetText();
    EXPECT_EQ(text, ctl.c.GetCaptionLine(*q.Entry(0)) + "\r\n" + ctl.c.GetCopyText(*q.Entry(0)) + "\r\n" +
                        ctl.c.GetCopyText(*second));
    // An option line's extended price is 0.00.
    EXPECT_NE(text.find("\t0.00\tSite B\t"), std::string::npos);  // option lines extend to nothing
    EXPECT_NE(text.substr(text.size() - 2), "\r\n");

    // The process-wide copy goes through the first controller and the installed clipboard.
    SetClipboard(std::make_unique<TMemoryClipboard>());
    // The process-wide controller must be this fixture's, or the copies below would use other
    // settings.
    ASSERT_EQ(TEntryCopyController::ProcessController(), &ctl.c);
    q.CopyToClipboard();
    EXPECT_EQ(Clipboard().GetText(), text);
    // An entry's own GetCopyText also goes through the process-wide controller.
    EXPECT_EQ(second->GetCopyText(), ctl.c.GetCopyText(*second));
    // Uninstalls the memory clipboard again.
    SetClipboard(nullptr);
}

TEST(EntryCopy, CharacterNamesAndTheDelimiterChooser) {
    const TCharNamesList& names = CharNames();
    // Four named controls (tab, CR, LF, space), then the 95 codes from '!' (33) to 127, so the
    // last, at index 98, is 127.
    ASSERT_EQ(names.Count(), 4 + 95);
    EXPECT_EQ(names.CharName(0)->Name(), "<TAB>");
    EXPECT_EQ(names.CharName(1)->Char(), 13);
    EXPECT_EQ(names.CharName(2)->Char(), 10);
    EXPECT_EQ(names.CharName(3)->Name(), "<SPACE>");
    EXPECT_EQ(names.CharName(4)->Name(), "!");
    EXPECT_EQ(names.CharName(98)->Char(), 127);

    // A fresh controller without design values starts with ',' as its delimiter.
    TEntryCopyController c;
    const TPropInfo* prop = c.ClassInfo().FindProperty("Delimeter");
    ASSERT_NE(prop, nullptr);
    // The editor is chosen from the object and the property together.
    EXPECT_EQ(FindEditorClass(&c, prop).Name(), "TDelimeterPE");
    auto editor = CreateEditor(&c, prop);
    EXPECT_EQ(editor->GetValue(), ",");
    EXPECT_EQ(editor->GetAttributes(), unsigned(eaValueList | eaReadOnly));
    struct Case {
        const char* text;
        int code;
        const char* shown;
    } cases[] = {{"<tab>", 9, "<TAB>"}, {"<Space>", 32, "<SPACE>"}, {"|", '|', "|"},
                 {"<BELL>", 0, "#0"}, {"", 0, "#0"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        editor->SetValue(k.text);
        EXPECT_EQ(c.Delimeter(), k.code);
        EXPECT_EQ(editor->GetValue(), k.shown);
    }
    // A code above 127 is shown as its UTF-8 form, two bytes here.
    c.SetDelimeter(0xE9);
    EXPECT_EQ(editor->GetValue(), "\xC3\xA9");
    std::vector<std::string> values;
    editor->GetValues([&](const std::string& v) { values.push_back(v); });
    // One choice for each character name, 4 + 95.
    EXPECT_EQ(values.size(), 99u);
    EXPECT_EQ(values[0], "<TAB>");
}

// Writes settings when a controller is destroyed, reads them back through Loaded, and checks that
// a damaged file changes nothing.
TEST(EntryCopy, SettingsFileRoundTripAndLifecycle) {
    TTestHome home("copy");
    const std::string file = (home.dir / "bin" / "ortello.dat").string();
    {
        TEntryCopyController c;
        SetEntryCopyDesignValues(c);
        c.SetName("EntryCopyController1");
        // Loaded runs before the file exists, so the designed tab delimiter stays.
        c.Loaded();  // no file yet: the designed values stay
        EXPECT_EQ(c.Delimeter(), '\t');
        TStringList sel{"PartNo", "Quantity"};
        c.SetSelected(&sel);
        c.SetDelimeter(';');
        EXPECT_EQ(c.SettingsFile(), file);
    }
    // Written on destruction: a component stream, no signature.
    const std::string bytes = ReadFileBytes(file);
    ASSERT_GT(bytes.size(), 30u);
    EXPECT_EQ(bytes.substr(0, 21), "\x14TEntryCopyController");
    EXPECT_NE(bytes.find(std::string("\x02SF\x06\x12PartNo\r\nQuantity\r\n")), std::string::npos);
    EXPECT_NE(bytes.find("\x02" "AF"), std::string::npos);
    EXPECT_NE(bytes.find("Captions.Strings"), std::string::npos);
    // The selection is stored under the short name checked above and never under "Selected".
    EXPECT_EQ(bytes.find("Selected"), std::string::npos);

    TEntryCopyController d;
    SetEntryCopyDesignValues(d);
    d.SetName("EntryCopyController1");
    // Loaded reads back the delimiter and selection written by the first controller.
    d.Loaded();
    EXPECT_EQ(d.Delimeter(), ';');
    EXPECT_EQ(d.Selected()->ToVector(), (std::vector<std::string>{"PartNo", "Quantity"}));
    EXPECT_EQ(d.Available()->Count(), 8);
    EXPECT_EQ(d.Captions()->Value("Group"), "Group");

    // A damaged file leaves the designed values and says so.
    {
        // Cut off inside the "SF" value, after the delimiter was read.
        std::ofstream(file, std::ios::binary) << std::string("\x14TEntryCopyController\x14" "EntryCopyController1"
                                                             "\x09" "Delimeter\x06\x01|\x02SF\x06");
    }
    TEntryCopyController e;
    SetEntryCopyDesignValues(e);
    e.SetName("EntryCopyController1");
    e.Loaded();
    EXPECT_EQ(e.Delimeter(), '\t');
    EXPECT_EQ(e.Selected()->Count(), 8);
    e.SetFileName("");  // nothing written for this one
    // Also cleared so that d's destructor does not write the file again.
    d.SetFileName("");
}

TEST(EntryCopy, AssignCopiesTheSettings) {
    Controller a;
    TEntryCopyController b;
    // Given with a backslash; the final check shows it stored with '/', and Assign leaves it
    // alone.
    b.SetPath("elsewhere\\");
    b.Assign(&a.c);
    EXPECT_EQ(b.Selected()->Count(), 8);
    // Available keeps the designed order, with PartNo at index 6.
    EXPECT_EQ(b.Available()->Get(6), "PartNo");
    EXPECT_EQ(b.Captions()->Count(), 8);
    EXPECT_EQ(b.Delimeter(), '\t');
    EXPECT_EQ(b.Path(), "elsewhere/");  // kept with '/', and not copied
}
