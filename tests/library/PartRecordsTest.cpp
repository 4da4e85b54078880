/*
 * Tests delimited text records, where SplitPartFields cuts a line into fields. TPartProps binds
 * header names to the properties of a record class and applies each line through property editors.
 * File data lists, list components and the controller load whole files of such lines and collect
 * what fails. A byte-at-a-time reference splitter checks the fast splitter on thousands of random
 * lines. The file ends with the prefix indexer and the string hash.
 */
#include "library/PartRecords.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "library/Indexer.h"
#include "library/ListComponents.h"
#include "library/PropertyEditors.h"
#include "tests/TestHome.h"
#include "tests/fixtures/PartRecordTestClasses.h"

using namespace ortello;
using namespace ortello::test;

namespace {

std::vector<std::string> Split(std::string_view line, char d) {
    std::vector<std::string_view> v;
    SplitPartFields(line, d, v);
    // Copies each field view into an owned string so the cases can compare plain vectors.
    return {v.begin(), v.end()};
}

}  // namespace

TEST(SplitPartFields, FieldsEndAtDelimiterOrControlCharacter) {
    struct Case {
        const char* line;
        char delimiter;
        std::vector<std::string> fields;
    } cases[] = {
        {"a||b", '|', {"a", "", "b"}},
        {"|a", '|', {"", "a"}},
        {"a|", '|', {"a"}},
        {"a\tb", '|', {"a", "b"}},
        {"a\t\tb", '\t', {"a", "b"}},  // control characters before the delimiter are skipped
        {"\t\x01 a |b ", '|', {" a ", "b "}},
        {"caf\xC3\xA9|x", '|', {"caf\xC3\xA9", "x"}},
        {"", '|', {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Split(c.line, c.delimiter), c.fields) << c.line;
    // The NUL ends the text, so "c|d" is never seen.
    EXPECT_EQ(Split(std::string_view("a|b\0c|d", 7), '|'), (std::vector<std::string>{"a", "b"}));
    // Code 0 ends the text even when it is the delimiter.
    EXPECT_EQ(Split(std::string_view("\t\xAF\x10\0\xAF", 5), '\0'), (std::vector<std::string>{"\xAF"}));
}

// The splitter's rules, a byte at a time.
std::vector<std::string> SplitByteWise(std::string_view line, char d) {
    // With no NUL, find returns npos and substr keeps the whole line.
    line = line.substr(0, line.find('\0'));
    // The unsigned cast stops bytes 128 to 255, which are negative as char, from counting as
    // control characters.
    auto control = [](char c) { return static_cast<unsigned char>(c) <= 31; };
    const size_t n = line.size();
    size_t i = 0;
    auto skipControls = [&] {
        while (i < n && control(line[i])) ++i;
    };
    std::vector<std::string> out;
    skipControls();
    // A field starts only while bytes remain, so a delimiter as the last byte adds no empty field.
    while (i < n) {
        size_t j = i;
        while (j < n && line[j] != d && !control(line[j])) ++j;
        out.emplace_back(line.substr(i, j - i));
        i = j;
        if (i == n) break;
        const bool atDelimiter = line[i] == d;
        // A field ends at the delimiter or at a control character. In the second case the control
        // run is skipped and a delimiter right after it is consumed too, so "a\t|b" gives {"a",
        // "b"} with no empty field between.
        if (!atDelimiter) skipControls();
        if (atDelimiter || (i < n && line[i] == d)) {
            ++i;
            skipControls();
        }
    }
    return out;
}

// Long lines, with stops on and around the scanner's block edges.
TEST(SplitPartFields, LongLinesSplitAsByteWise) {
    // The fixed seed makes a failure reproducible from its round number.
    std::mt19937 random(7);
    const char bytes[] = {'a', 'b', ' ', '|', '\x20', '\x7F', '\x80', '\xC3', '\xFF', '\t', '\x01', '\x1F', '\0'};
    const size_t plain = 9;  // the bytes before '\t': lines of them only have no control character
    // One list for every line, as a reader keeps it: what the line before left
    // in it must not show through.
    std::vector<std::string_view> reused;
    for (int round = 0; round < 4000; ++round) {
        // Every sixteenth round gets a line of 900 to 2899 bytes so that fields cross the
        // scanner's block edges; the rest stay under 300.
        std::string line(round % 16 == 5 ? 900 + random() % 2000 : random() % 300, 'x');
        const unsigned spread = 2 + random() % 60;  // from dense stops to long fields
        // Rounds with round % 4 == 1 use only the plain bytes. Otherwise rounds divisible by 3
        // include NUL (all 13 bytes), and the rest use the 12 before it.
        const size_t kinds = round % 4 == 1 ? plain : sizeof bytes - (round % 3 == 0 ? 0 : 1);
        for (char& c : line)
            if (random() % spread == 0) c = bytes[random() % kinds];
        // NUL as the delimiter is tried too, though the text also ends at it.
        for (char d : {'|', '\t', '\0'}) {
            const std::vector<std::string> expected = SplitByteWise(line, d);
            ASSERT_EQ(Split(line, d), expected) << "round " << round << ", delimiter " << int(d);
            // reused still holds the previous split, so matching expected shows that
            // SplitPartFields replaces its contents rather than adding to them.
            SplitPartFields(line, d, reused);
            ASSERT_EQ(std::vector<std::string>(reused.begin(), reused.end()), expected) << "round " << round;
        }
    }
}

TEST(PartStrings, SpaceIsNeverADelimiter) {
    TPartStrings s;
    s.SetDelimiter(' ');
    // Space is refused and the delimiter stays '|', so "a b" is one field.
    EXPECT_EQ(s.Delimiter(), '|');
    s.SetLine("a b|c");
    ASSERT_EQ(s.Count(), 2);
    EXPECT_EQ(s[0], "a b");
}

TEST(PartProps, AppliesLineThroughEditorsOfEachKind) {
    // Header names match properties ignoring case (name, COUNT), and true makes bad names and
    // values raise.
    TPartProps props("name|COUNT|Price|Colour|Flag|Mark", true, TTestRecord::StaticClass());
    EXPECT_EQ(props.BoundCount(), 6);
    // Each field goes through the editor for its property's kind: TCBLUE matches the enum ignoring
    // case (ordinal 2), "true" becomes a boolean and "#65" becomes the character with code 65.
    ASSERT_TRUE(props.ParseLine("Dish|7|12.5|TCBLUE|true|#65"));
    auto* t = static_cast<TTestRecord*>(props.Template());
    EXPECT_EQ(t->Name(), "Dish");
    EXPECT_EQ(t->Count(), 7);
    EXPECT_EQ(t->Price(), 12.5);
    EXPECT_EQ(t->Colour(), 2);
    EXPECT_TRUE(t->Flag());
    EXPECT_EQ(t->Mark(), 'A');
    // Fewer fields: the rest keep the cleared values; more fields: ignored.
    ASSERT_TRUE(props.ParseLine("Other|3"));
    EXPECT_EQ(t->Price(), 0.0);
    ASSERT_TRUE(props.ParseLine("X|1|2|tcRed|0|Z|extra|fields"));
    EXPECT_EQ(t->Mark(), 'Z');
    // A line starting with one of these markers, or one that is empty or all spaces, returns
    // false. '#' inside a field, as in "#65", is just part of the value.
    for (const char* marker : {"#x|1", ";x", "[x", "^x", "`x", "{x", "~x", "   ", ""})
        EXPECT_FALSE(props.ParseLine(marker)) << marker;
}

TEST(PartProps, RejectedValuesAndFieldNames) {
    TPartProps props("Name|Count|Colour", true, TTestRecord::StaticClass());
    struct Case {
        const char* line;
        const char* message;
    } cases[] = {
        {"a|11|tcRed", "Invalid Field Value \"Count\" = \"11\""},
        {"a|x|tcRed", "Invalid Field Value \"Count\" = \"x\""},
        {"a|1|purple", "Invalid Field Value \"Colour\" = \"purple\""},
    };
    for (const Case& c : cases) {
        try {
            props.ParseLine(c.line);
            ADD_FAILURE() << c.line;
        } catch (const EInvalidFieldValue& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
    try {
        // With the raise flag set, an unknown header name fails already in the constructor.
        TPartProps bad("Name|Weight", true, TTestRecord::StaticClass());
        ADD_FAILURE();
    } catch (const EInvalidFieldName& e) {
        EXPECT_EQ(e.Message(), "Invalid Field Name - Field \"Weight\"");
    }
    // Without the raise flag unknown fields stay unbound and bad values are ignored.
    TPartProps lenient("Name|Weight|Count", false, TTestRecord::StaticClass());
    EXPECT_EQ(lenient.BoundCount(), 2);
    // "heavy" falls in the unbound Weight column and 99 is a refused Count, yet the line still
    // counts as parsed.
    EXPECT_TRUE(lenient.ParseLine("a|heavy|99"));
    EXPECT_EQ(static_cast<TTestRecord*>(lenient.Template())->Name(), "a");
}

TEST(NoExceptPartProps, OnlyAllowedFieldsAreBound) {
    TStringList allowed{"name", "Weight"};
    std::vector<std::string> reported;
    // Only names in allowed (matched ignoring case) are bound. Count is outside the list and is
    // left unbound without a report, while Weight is allowed but is no property of TTestRecord, so
    // it goes to the callback.
    TNoExceptPartProps props("Name|Count|Weight", &allowed, TTestRecord::StaticClass(),
                             [&](const std::string& m) { reported.push_back(m); });
    EXPECT_EQ(props.BoundCount(), 1);
    // Editor is indexed by column, and Count's column has none.
    EXPECT_EQ(props.Editor(1), nullptr);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], "Invalid Field Name - Field \"Weight\"");
    // Without a callback the same bad name raises.
    EXPECT_THROW(TNoExceptPartProps("Weight", &allowed, TTestRecord::StaticClass()), EInvalidFieldName);
}

TEST(FileDataList, LoadsRecordsWithCaptionsAndProgress) {
    TTestRecordList list;
    std::vector<std::pair<int, int>> progress;
    list.OnProgress = [&](int n, int c) { progress.emplace_back(n, c); };
    std::string started;
    list.OnLoadStart = [&](const std::string& f) { started = f; };
    // The first line names the fields and the second gives one caption per field; the third
    // caption has no field and is dropped.
    std::string text = "Name|Count\r\nPart name|How many|Extra caption\r\n";
    for (int i = 0; i < 9; ++i) text += "p" + std::to_string(i) + "|" + std::to_string(i) + "\n";
    text += "   \r\n;comment\n#marker\n";
    list.LoadRecordsFromText(text, "test.dat");
    EXPECT_EQ(started, "test.dat");
    // 9 records, a blank and a marker line (defaults); the comment is no data line.
    ASSERT_EQ(list.Count(), 11);
    EXPECT_EQ(list.At(8)->Name(), "p8");
    EXPECT_EQ(list.At(9)->Name(), "");
    EXPECT_EQ(list.FieldCaptions().Text(), "Name=Part name\r\nCount=How many\r\n");
    // 2 header lines + 9 records + 3 trailing lines = 14, and each progress call passes a line
    // number with that total.
    const int lines = 14;
    std::vector<std::pair<int, int>> expected{{0, lines}, {7, lines}, {lines, lines}};
    EXPECT_EQ(progress, expected);

    // The OSK list keeps only the nine real records, without the blank and marker lines.
    TTestOSKRecordList osk;
    osk.LoadRecordsFromText(text, "test.dat");
    EXPECT_EQ(osk.Count(), 9);
}

TEST(FileDataList, MalformedFiles) {
    TTestRecordList list;
    EXPECT_THROW(list.LoadRecordsFromText("Name\r\nCaption\r\n", "f"), Exception);
    // The caption line has fewer entries than the header has fields.
    EXPECT_THROW(list.LoadRecordsFromText("Name|Count\r\nOnly one\r\nx|1\r\n", "f"), EListError);
    std::string text = "Name|Count\nN|C\n";
    for (int i = 2; i < 57; ++i) text += "p|1\n";
    text += "p|eleven\np|2\n";
    try {
        list.LoadRecordsFromText(text, "Obsolete.dat");
        ADD_FAILURE();
    } catch (const EInvalidFieldValue& e) {
        EXPECT_EQ(e.Message(),
                  "Invalid Field Value \"Count\" = \"eleven\" at line 57  in file Obsolete.dat with Object TTestRecord");
    }
    EXPECT_EQ(list.Count(), 56);  // the entries before stay, with the failing one
}

namespace {
// A component whose list is a TTestRecordList, for the load and report rules.
class TTestListComponent : public TVelmarDataListComponent {
public:
    explicit TTestListComponent(TComponent* owner) : TVelmarDataListComponent(owner) {
        SetList(std::make_unique<TTestRecordList>());
    }
};

}  // namespace

TEST(ListController, LoadsInOrderAndCollectsFailures) {
    TTestHome home("lc");
    home.Write("data/good.dat", "Name|Count\nN|C\na|1\nb|2\n");
    home.Write("data/bad.dat", "Name|Count\nN|C\na|99\n");
    TComponent owner;
    auto* good = new TTestListComponent(&owner);
    good->SetFileName("good.dat");
    good->SetPath("data/");
    good->SetAutoLoad(false);
    auto* self = new TTestListComponent(&owner);  // loads itself: not the controller's
    self->SetAutoLoad(true);
    auto* bad = new TTestListComponent(&owner);
    bad->SetFileName("bad.dat");
    bad->SetPath("data/");
    bad->SetAutoLoad(false);
    auto* missing = new TTestListComponent(&owner);
    missing->SetFileName("missing.dat");
    missing->SetAutoLoad(false);
    auto* required = new TTestListComponent(&owner);
    required->SetFileName("needed.dat");
    required->SetAutoLoad(false);
    required->SetRequired(true);
    // At construction the controller takes the components already on owner: all five, self
    // included.
    auto* controller = new TQORListController(&owner);
    EXPECT_EQ(controller->Components().size(), 5u);
    auto* late = new TTestListComponent(&owner);  // after the controller, still loaded
    late->SetFileName("good.dat");
    late->SetPath("data/");
    late->SetAutoLoad(false);

    std::vector<std::string> starts;
    controller->OnListStart = [&](const std::string& f, int no, int files) {
        starts.push_back(f + " " + std::to_string(no) + "/" + std::to_string(files));
    };
    controller->LoadLists();
    // Files counts the four non-self components from before plus late, but not self, which loads
    // itself.
    EXPECT_EQ(controller->Files(), 5);
    // Start events come only for files that exist: missing and required take numbers 3 and 4 but
    // never start.
    EXPECT_EQ(starts, (std::vector<std::string>{"good.dat 1/5", "bad.dat 2/5", "good.dat 5/5"}));
    EXPECT_EQ(late->List()->Count(), 2);
    EXPECT_EQ(good->List()->Count(), 2);
    // missing.dat is absent without Required and is reported nowhere. needed.dat is required, so
    // its absence is an error. Each error carries its component as the list's object.
    ASSERT_EQ(controller->LoadErrors().Count(), 2);
    EXPECT_EQ(controller->LoadErrors()[0].rfind("Invalid Field Value \"Count\" = \"99\" at line 2  in file ", 0), 0u);
    EXPECT_EQ(controller->LoadErrors().GetObject(0), bad);
    EXPECT_EQ(controller->LoadErrors()[1], "Cannot Find File \"needed.dat\"");
    EXPECT_EQ(controller->LoadErrors().GetObject(1), required);

    // A component that goes away leaves the controller's list.
    delete bad;
    // late had raised the count to six, so five after deleting bad shows that bad was removed.
    EXPECT_EQ(controller->Components().size(), 5u);
}

TEST(ListComponents, PublishedPropertiesWithTheirEvents) {
    // A class's own published properties, in declaration order.
    auto own = [](const TClassInfo& cls) {
        std::vector<std::string> v;
        // Keeps only properties whose Owner is this class, dropping any that come from a base
        // class.
        for (const TPropInfo* p : cls.Properties())
            if (p->Owner == &cls) v.push_back(p->Name);
        return v;
    };
    EXPECT_EQ(own(TQORBaseListComponent::StaticClass()),
              (std::vector<std::string>{"FileName", "Path", "AutoLoad", "OnLoadError", "Required"}));
    const TClassInfo& ctl = TQORListController::StaticClass();
    EXPECT_EQ(own(ctl), (std::vector<std::string>{"OnStatus", "OnListStart", "MultiThreaded"}));

    // Events read as assigned or not, and are never stored.
    TQORListController controller;
    const TPropInfo* status = ctl.FindProperty("OnStatus");
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->Kind(), TTypeKind::tkMethod);
    EXPECT_EQ(status->PropType, TypeTListStatus());
    // Event properties report that they are not stored, and read as ordinal 0 while unassigned and
    // 1 once a handler is set.
    EXPECT_FALSE(status->IsStored(controller));
    EXPECT_EQ(status->GetOrd(controller), 0);
    controller.OnStatus = [](int, int) {};
    EXPECT_EQ(status->GetOrd(controller), 1);
    TVelmarDataListComponent list;
    const TPropInfo* error = list.ClassInfo().FindProperty("OnLoadError");
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->PropType, TypeTLoadError());
    list.OnLoadError = [](TObject*, const std::string&) {};
    EXPECT_EQ(error->GetOrd(list), 1);
    EXPECT_EQ(ctl.FindProperty("OnListStart")->PropType, TypeTListStartLoad());
}

TEST(VelmarDataListComponent, ResolvesFolderByDataPath) {
    TTestHome home("lc");
    TTestListComponent c(nullptr);
    c.SetPath("bin\\");
    // The backslash becomes '/' and the relative path resolves under the test home folder.
    EXPECT_EQ(c.GetPath(), home.dir.string() + "/bin/");
    c.SetDataPath(rpCommonFiles);
    SetDataLocation(rpCommonFiles, "/srv/common/");
    // A location registered for the component's data path overrides its own path.
    EXPECT_EQ(c.GetPath(), "/srv/common/");
    SetDataLocation(rpCommonFiles, "");
    // An empty registered folder: the program folder, then the working folder.
    home.Write("data/x.dat", "Name|Count\nN|C\na|1\n");
    c.SetFileName("data/x.dat");
    c.LoadData();
    EXPECT_EQ(c.List()->Count(), 1);
}

TEST(Indexer, PrefixTrieKeepsFirstPosition) {
    TQORIndexer index;
    // An empty index answers 0 for any key.
    EXPECT_EQ(index.Lookup("ABC"), 0);
    index.SetMaxDepth(4);
    index.AddKey("ABCDE", 10);
    index.AddKey("ABX", 20);
    EXPECT_EQ(index.Lookup("abx"), 20);
    // "ABQ" matches only up to "AB", whose node keeps the position of the first key added through
    // it, 10; lookup ignores case, as "abx" shows.
    EXPECT_EQ(index.Lookup("ABQ"), 10);
    EXPECT_EQ(index.Lookup("Z"), 0);
    // Depth 4 indexes only "ABCD", so longer keys sharing it still give 10, and "Z" matches
    // nothing.
    EXPECT_EQ(index.Lookup("abcdzzz"), 10);
}

TEST(StringHash, ElfHash) {
    EXPECT_EQ(StringHash(""), 0u);
    EXPECT_EQ(StringHash("A"), 65u);
    // Below eight characters no bit reaches the top nibble, so the hash is just h * 16 + c: "AB"
    // is 65 * 16 + 66.
    EXPECT_EQ(StringHash("AB"), 65u * 16 + 66);
    // Long texts fold the high nibble back in.
    EXPECT_EQ(StringHash("ABCDEFGHIJ"), 0x89EEAAAu);
    EXPECT_EQ(StringHashUpper("abcdefghij"), StringHash("ABCDEFGHIJ"));
    // Against the textbook form, a step at a time, on texts long enough to fold often.
    std::mt19937 random(3);
    for (int round = 0; round < 500; ++round) {
        std::string text(random() % 40, ' ');
        for (char& c : text) c = static_cast<char>(random() % 256);
        uint32_t h = 0;
        for (char c : text) {
            h = (h << 4) + static_cast<unsigned char>(c);
            // g holds the top four bits. They are XORed in 24 places lower and then cleared, which
            // keeps h within 28 bits.
            const uint32_t g = h & 0xF0000000u;
            if (g != 0) h ^= g >> 24;
            h &= ~g;
        }
        ASSERT_EQ(StringHash(text), h) << round;
        // StringHashUpper must equal hashing the upper-cased text, bytes 128 and up included.
        ASSERT_EQ(StringHashUpper(text), StringHash(UpperCase(text))) << round;
    }
}
