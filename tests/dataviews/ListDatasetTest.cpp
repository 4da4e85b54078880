/*
 * Tests the list-backed dataset engine, which presents each item of a persistent list as a record
 * whose fields come from the item class's sorted properties. A TTestDataset supplies a TTestItem
 * template and opens over a TTestList. Each record buffer holds one slot per field at a fixed
 * offset, followed by a 4-byte bookmark that holds the item index. Field writes go through the
 * property editors straight into the item, so Cancel and Insert change nothing in the list.
 * Further tests cover bookmarks, memo blob streams, data links, the bounded TCastStream and the
 * fields file of TClipStrings.
 */
#include "dataviews/ListDataset.h"

#include <gtest/gtest.h>

#include <cstring>
#include <unistd.h>

#include <filesystem>

#include "library/DataLocations.h"
#include "tests/dataviews/TestItems.h"

using namespace ortello;
using namespace ortello::test;

namespace {

// The engine over a list of test items.
class TTestDataset : public TBaseListDataset {
public:
    // Loaded must follow SetList so the dataset is built over the list.
    explicit TTestDataset(TQorPersistList* list) {
        SetList(list);
        Loaded();
    }
    using TBaseListDataset::SetList;

protected:
    // Supplies the item whose class determines the fields.
    void CreateTemplate() override { SetTemplate(new TTestItem(), true); }
};

struct Fixture {
    // Members are built in declaration order and destroyed in reverse, so the list exists before
    // the dataset and outlives it.
    TTestList list{true};
    TTestDataset ds{&list};
    explicit Fixture(int items) {
        // Items are numbered 1 to n with titles such as "Item 2" for i = 2; the item's Code
        // follows the number, as the value C2 checked below shows.
        for (int i = 1; i <= items; ++i) AddItem(list, i, "Item " + std::to_string(i));
        ds.Open();
    }
};

// Reads the 4-byte item index out of a bookmark; any other size gives -2, so an empty bookmark is
// told apart from index -1.
int32_t BookmarkIndex(const TBookmark& b) {
    int32_t i = -2;
    if (b.size() == 4) std::memcpy(&i, b.data(), 4);
    return i;
}

}  // namespace

TEST(ListDataset, FieldsComeFromTheSortedPropertiesWithTheirSlots) {
    Fixture f(0);
    struct Expect {
        const char* name;
        const char* type;
        int size, offset;
    } expected[] = {
        {"Amount", "float", 0, 0},      {"Code", "string", 255, 8},  {"Count", "integer", 0, 264},
        {"Currency", "string", 255, 268}, {"Flag", "string", 255, 524}, {"Notes", "memo", 0, 780},
        {"Small", "integer", 0, 784},   {"Title", "string", 128, 788}, {"When", "datetime", 0, 917},
        {"Wide", "widestring", 128, 925},
    };
    // Character, set and read-only properties make no field, nor do 64-bit integers,
    // which have no property editor.
    ASSERT_EQ(f.ds.FieldDefs().Count(), static_cast<int>(std::size(expected)));
    // Slots follow one another in field order. A string of size n takes n + 1 bytes (Code at 8
    // with 255 puts Count at 264, Title at 788 with 128 ends at 917). Floats and date-times take 8
    // bytes, integers and memo slots 4.
    for (int i = 0; i < f.ds.FieldDefs().Count(); ++i) {
        const TFieldDef& d = f.ds.FieldDefs().Items(i);
        SCOPED_TRACE(d.Name);
        EXPECT_EQ(d.Name, expected[i].name);
        EXPECT_STREQ(FieldTypeName(d.DataType), expected[i].type);
        EXPECT_EQ(d.Size, expected[i].size);
        EXPECT_TRUE(d.Required);
        EXPECT_EQ(f.ds.Layout().Items(i)->Offset, expected[i].offset);
        EXPECT_EQ(f.ds.Layout().Items(i)->Editor->GetName(), d.Name);
    }
    // Amount, a float, has precision 2.
    EXPECT_EQ(f.ds.FieldDefs().Items(0).Precision, 2);
    // The bookmark follows the last slot: Wide at 925 takes 130 bytes and ends at 1055, and the
    // 4-byte bookmark brings the record to 1059.
    EXPECT_EQ(f.ds.BookmarkOffset(), 1055);
    EXPECT_EQ(f.ds.RecordSize(), 1059);
    EXPECT_EQ(f.ds.BookmarkSize(), 4);
    EXPECT_EQ(f.ds.FieldCount(), f.ds.FieldDefs().Count());
}

TEST(ListDataset, EmptyListAndNoList) {
    Fixture f(0);
    EXPECT_EQ(f.ds.RecordCount(), 0);
    // An empty list gives RecNo -1 with both Bof and Eof set, and fields read as null.
    EXPECT_EQ(f.ds.RecNo(), -1);
    EXPECT_TRUE(f.ds.Bof());
    EXPECT_TRUE(f.ds.Eof());
    EXPECT_TRUE(f.ds.IsEmpty());
    EXPECT_EQ(f.ds.FieldByName("Title").AsString(), "");
    EXPECT_TRUE(f.ds.FieldByName("Title").IsNull());
    // Deleting when there is no record raises a database error.
    EXPECT_THROW(f.ds.Delete(), EDatabaseError);

    f.ds.Close();
    // A null list is set while closed; opening then gives an empty set, and Last leaves the index
    // at -1.
    f.ds.SetList(nullptr);
    f.ds.Open();
    EXPECT_EQ(f.ds.RecordCount(), 0);
    f.ds.Last();
    EXPECT_EQ(f.ds.CurrentIndex(), -1);
}

TEST(ListDataset, CursorMovesAndRendersEachRecordFromItsItem) {
    Fixture f(3);
    f.list.Item(1)->SetCurrency(ctEuroDollar);
    f.list.Item(1)->SetFlag(true);
    f.list.Item(1)->SetAmount(12.5);
    f.list.Item(1)->Notes()->SetText("line one\nline two");
    // Open positions on the first record, where Bof is set.
    EXPECT_EQ(f.ds.RecNo(), 1);
    EXPECT_TRUE(f.ds.Bof());
    EXPECT_FALSE(f.ds.Eof());
    f.ds.Next();
    EXPECT_EQ(f.ds.RecNo(), 2);
    EXPECT_EQ(f.ds.FieldByName("Title").AsString(), "Item 2");
    EXPECT_EQ(f.ds.FieldByName("Count").AsInteger(), 2);
    EXPECT_EQ(f.ds.FieldByName("Code").AsString(), "C2");
    // Enumerations show their identifier, and booleans show True or False.
    EXPECT_EQ(f.ds.FieldByName("Currency").AsString(), "ctEuroDollar");
    EXPECT_EQ(f.ds.FieldByName("Flag").AsString(), "True");
    EXPECT_DOUBLE_EQ(f.ds.FieldByName("Amount").AsFloat(), 12.5);
    // Not every property gets a field, so FindField returns null for Big.
    EXPECT_EQ(f.ds.FindField("Big"), nullptr);
    // Memo text comes back with CRLF after every line, including the last.
    EXPECT_EQ(f.ds.FieldByName("Notes").AsString(), "line one\r\nline two\r\n");
    f.ds.Last();
    EXPECT_EQ(f.ds.RecNo(), 3);
    // On the last record Eof is already true, and a further Next stays on 3.
    EXPECT_TRUE(f.ds.Eof());
    f.ds.Next();
    EXPECT_EQ(f.ds.RecNo(), 3);
    f.ds.Prior();
    f.ds.Prior();
    EXPECT_EQ(f.ds.FieldByName("Title").AsString(), "Item 1");
    // Prior at the first record sets Bof and stays on 1.
    f.ds.Prior();
    EXPECT_TRUE(f.ds.Bof());
    EXPECT_EQ(f.ds.RecNo(), 1);
}

TEST(ListDataset, DeletingTheLastOfThreeLeavesTheNewLast) {
    Fixture f(3);
    f.ds.Last();
    // Deleting the last of three removes the item and moves the cursor to the new last, index 1.
    f.ds.Delete();
    EXPECT_EQ(f.list.Count(), 2);
    EXPECT_EQ(f.ds.CurrentIndex(), 1);
    EXPECT_EQ(f.ds.FieldByName("Title").AsString(), "Item 2");
    f.ds.First();
    // Deleting the first record brings Item 2 under the cursor; deleting that too empties the
    // list.
    f.ds.Delete();
    EXPECT_EQ(f.ds.FieldByName("Title").AsString(), "Item 2");
    f.ds.Delete();
    EXPECT_TRUE(f.ds.IsEmpty());
    EXPECT_EQ(f.list.Count(), 0);
}

TEST(ListDataset, FieldAssignmentWritesThroughBeforeOnFieldChanging) {
    Fixture f(2);
    f.ds.Next();
    std::vector<std::string> seen;
    int changed = 0;
    f.ds.OnFieldChanging = [&](TPersistent* record, TField* field, const std::string& o, const std::string& n) {
        // The item already holds the new value when the event fires.
        seen.push_back(field->FieldName() + ":" + o + ">" + n + " item=" + f.list.Item(1)->Title());
        EXPECT_EQ(record, f.ds.Template());
    };
    f.ds.OnFieldChanged = [&](TObject* sender, TField*) {
        EXPECT_EQ(sender, &f.ds);
        ++changed;
    };
    EXPECT_THROW(f.ds.FieldByName("Title").SetAsString("x"), EDatabaseError);  // not editing
    f.ds.Edit();
    // Each assignment converts through the property editor, writes the item and fires
    // OnFieldChanging with the old and new text, then OnFieldChanged.
    f.ds.FieldByName("Title").SetAsString("Renamed");
    f.ds.FieldByName("Currency").SetAsString("ctEuroDollar");
    // The lower-case "true" is stored and reported back as True.
    f.ds.FieldByName("Flag").SetAsString("true");
    f.ds.FieldByName("When").SetAsDateTime(EncodeDate(2001, 2, 3));
    f.ds.FieldByName("Count").SetAsString("42");
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0], "Title:Item 2>Renamed item=Renamed");
    EXPECT_EQ(seen[1], "Currency:ctUSDollar>ctEuroDollar item=Renamed");
    EXPECT_EQ(seen[2], "Flag:False>True item=Renamed");
    EXPECT_EQ(seen[4], "Count:2>42 item=Renamed");
    // OnFieldChanged fired once for each of the five assignments.
    EXPECT_EQ(changed, 5);
    EXPECT_EQ(f.list.Item(1)->Currency(), ctEuroDollar);
    EXPECT_TRUE(f.list.Item(1)->Flag());
    EXPECT_EQ(f.list.Item(1)->When(), EncodeDate(2001, 2, 3));
    // Cancel does not restore: the item already has the values.
    f.ds.Cancel();
    EXPECT_EQ(f.ds.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(f.list.Item(1)->Title(), "Renamed");
    EXPECT_EQ(f.ds.FieldByName("Title").AsString(), "Renamed");
    // The other item is untouched.
    EXPECT_EQ(f.list.Item(0)->Title(), "Item 1");
}

TEST(ListDataset, RefusedValuesKeepTheItemAndReportTheEditorsMessage) {
    struct Case {
        const char* name;
        const char* field;
        const char* text;
        const char* message;
    } cases[] = {
        {"expanded name for an enumeration", "Currency", "Euro", "Invalid property value Euro in TEnumProperty"},
        {"not a whole number", "Count", "12x", "'12x' is not a valid integer value"},
        {"outside the property's range", "Small", "11", "Value must be between 0 and 10"},
        {"not a number", "Amount", "lots", "'lots' is not a valid floating point value"},
        {"not a date", "When", "31/31/2001", "'31/31/2001' is not a valid date and time"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh fixture with Small set to 3, so every refusal is checked against
        // known values.
        Fixture f(1);
        f.list.Item(0)->SetSmall(3);
        f.ds.Refresh();
        int events = 0;
        f.ds.OnFieldChanging = [&](TPersistent*, TField*, const std::string&, const std::string&) { ++events; };
        const std::string before = f.ds.FieldByName(c.field).AsString();
        f.ds.Edit();
        try {
            // The editor rejects the text and raises with its own message; the item is not written
            // and no change event fires.
            f.ds.FieldByName(c.field).SetAsString(c.text);
            ADD_FAILURE() << "accepted";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
        EXPECT_EQ(events, 0);
        // The single item's starting values, ctUSDollar and count 1, must survive every refusal.
        EXPECT_EQ(f.list.Item(0)->Currency(), ctUSDollar);
        EXPECT_EQ(f.list.Item(0)->Small(), 3);
        EXPECT_EQ(f.list.Item(0)->Count(), 1);
        // The record shows the item as it is, not the refused text.
        EXPECT_EQ(f.ds.FieldByName(c.field).AsString(), before);
    }
}

TEST(ListDataset, LongTextIsCutToTheFieldSize) {
    Fixture f(1);
    // 127 ASCII bytes, then a two-byte UTF-8 character at bytes 128 and 129. The read stops before
    // that character instead of splitting it, giving 127 bytes.
    const std::string longText = std::string(127, 'x') + "\xC3\xA9" + "tail";  // "é" across the limit
    f.list.Item(0)->SetTitle(longText);
    f.ds.Refresh();
    EXPECT_EQ(f.ds.FieldByName("Title").AsString(), std::string(127, 'x'));
    f.ds.Edit();
    // Writing cuts the text to the 128-byte field size before it reaches the item.
    f.ds.FieldByName("Title").SetAsString(std::string(300, 'y'));
    EXPECT_EQ(f.list.Item(0)->Title(), std::string(128, 'y'));
}

TEST(ListDataset, RecordNumberOutsideTheListKeepsTheIndexButStillScrolls) {
    Fixture f(3);
    f.ds.Next();
    int before = 0, after = 0;
    f.ds.BeforeScroll = [&](TDataSet*) { ++before; };
    f.ds.AfterScroll = [&](TDataSet*) { ++after; };
    // Record numbers 0, 4 and -1 lie outside 1 to 3: the index stays at 1, yet AfterScroll fires
    // each time while BeforeScroll does not.
    for (int n : {0, 4, -1}) {
        SCOPED_TRACE(n);
        f.ds.SetRecNo(n);
        EXPECT_EQ(f.ds.CurrentIndex(), 1);
        EXPECT_EQ(f.ds.FieldByName("Title").AsString(), "Item 2");
    }
    EXPECT_EQ(before, 0);
    EXPECT_EQ(after, 3);
    // A valid number moves the cursor and fires both events once.
    f.ds.SetRecNo(3);
    EXPECT_EQ(f.ds.CurrentIndex(), 2);
    EXPECT_EQ(f.ds.FieldByName("Title").AsString(), "Item 3");
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 4);
    // Pending edits are posted first.
    f.ds.Edit();
    f.ds.SetRecNo(1);
    EXPECT_EQ(f.ds.State(), TDataSetState::dsBrowse);
    // The edit was posted, and the move to record 1 still happened.
    EXPECT_EQ(f.ds.RecNo(), 1);
}

TEST(ListDataset, DateTimeFieldsHoldTheMillisecondStamp) {
    // Stored values are milliseconds counted from day one of the common era: 1 January 2000 is
    // 730120 days × 86 400 000 = 63 082 368 000 000, and the zero date is day 693594. A negative
    // date keeps its fraction as a forward time, so -1.25 is 693593 days plus 0.25 × 86 400 000 =
    // 21 600 000 ms.
    struct Case {
        const char* name;
        TDateTime value;
        double msecs;
    } cases[] = {
        {"1 January 2000", EncodeDate(2000, 1, 1), 63082368000000.0},
        {"the zero date", 0.0, 693594.0 * 86400000.0},
        {"noon on 2 January 2000", EncodeDate(2000, 1, 2) + 0.5, 63082368000000.0 + 86400000.0 * 1.5},
        {"before the zero date", -1.25, 693593.0 * 86400000.0 + 21600000.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f(1);
        f.list.Item(0)->SetWhen(c.value);
        f.ds.Refresh();
        double stored = 0;
        // Reads the raw 8-byte slot of the When field from the active buffer; FieldNo is 1-based,
        // hence the -1 into the layout.
        std::memcpy(&stored, f.ds.ActiveBuffer() + f.ds.Layout().Items(f.ds.FieldByName("When").FieldNo() - 1)->Offset,
                    8);
        EXPECT_DOUBLE_EQ(stored, c.msecs);
        EXPECT_DOUBLE_EQ(static_cast<TDateTimeField&>(f.ds.FieldByName("When")).AsMSecs(), c.msecs);
        EXPECT_NEAR(f.ds.FieldByName("When").AsDateTime(), c.value, 1e-9);
        EXPECT_NEAR(MSecsToDateTime(DateTimeToMSecs(c.value)), c.value, 1e-9);
    }
}

TEST(ListDataset, Bookmarks) {
    Fixture f(3);
    // A bookmark holds the item's 0-based index, so the first record gives 0.
    EXPECT_EQ(BookmarkIndex(f.ds.GetBookmark()), 0);
    f.ds.Last();
    const TBookmark last = f.ds.GetBookmark();
    EXPECT_EQ(BookmarkIndex(last), 2);
    f.ds.First();
    f.ds.GotoBookmark(last);
    EXPECT_EQ(f.ds.RecNo(), 3);
    EXPECT_TRUE(f.ds.BookmarkValid(last));

    // A 4-byte bookmark for index 7, beyond the three items.
    TBookmark bad(4);
    const int32_t seven = 7;
    std::memcpy(bad.data(), &seven, 4);
    EXPECT_FALSE(f.ds.BookmarkValid(bad));
    try {
        f.ds.GotoBookmark(bad);
        ADD_FAILURE() << "went to a missing bookmark";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Bookmark 7 not found!");
    }
    // A failed GotoBookmark leaves the cursor where it was.
    EXPECT_EQ(f.ds.RecNo(), 3);

    const TBookmark first = [&] {
        f.ds.First();
        return f.ds.GetBookmark();
    }();
    const TBookmark none;
    // Lower indexes compare before higher ones; an empty bookmark sorts after any real one and
    // equals another empty one.
    struct Case {
        const TBookmark& a;
        const TBookmark& b;
        int expect;
    } cases[] = {{first, last, -1}, {last, first, 1}, {last, last, 0}, {none, first, 1}, {first, none, -1}, {none, none, 0}};
    for (const Case& c : cases) EXPECT_EQ(f.ds.CompareBookmarks(c.a, c.b), c.expect);
}

TEST(ListDataset, MemoFieldsGoThroughBlobStreams) {
    Fixture f(2);
    f.list.Item(0)->Notes()->SetText("first");
    f.list.Item(1)->Notes()->SetText("second");
    f.ds.Refresh();
    // A memo field cannot be set outside edit state.
    EXPECT_THROW(f.ds.FieldByName("Notes").SetAsString("no"), EDatabaseError);
    // Rendering another record must not change what the active record's memo reads.
    std::vector<uint8_t> other(static_cast<size_t>(f.ds.RecordBufferSize()));
    // FetchRecord renders item 1 into a separate buffer, and the active record's memo must not
    // change.
    ASSERT_TRUE(f.ds.FetchRecord(1, other.data()));
    EXPECT_EQ(f.ds.FieldByName("Notes").AsString(), "first\r\n");
    {
        // ReadScope makes fields read from the given buffer until the block ends, then reverts to
        // the active record.
        TDataSet::ReadScope scope(f.ds, other.data());
        EXPECT_EQ(f.ds.FieldByName("Notes").AsString(), "second\r\n");
        EXPECT_EQ(f.ds.FieldByName("Title").AsString(), "Item 2");
    }
    EXPECT_EQ(f.ds.RecNo(), 1);

    std::string oldText, newText;
    f.ds.OnFieldChanging = [&](TPersistent*, TField*, const std::string& o, const std::string& n) {
        oldText = o;
        newText = n;
    };
    f.ds.Edit();
    // Memo text is split into lines in the item's string list and reads back with CRLF endings.
    f.ds.FieldByName("Notes").SetAsString("new one\nnew two");
    f.ds.Post();
    EXPECT_EQ(f.list.Item(0)->Notes()->Count(), 2);
    EXPECT_EQ(f.list.Item(0)->Notes()->Get(1), "new two");
    EXPECT_EQ(f.list.Item(1)->Notes()->Text(), "second\r\n");
    EXPECT_EQ(oldText, "first\r\n");
    EXPECT_EQ(newText, "new one\r\nnew two\r\n");

    // A read blob stream for the memo is a TBlobStream tied to the field number and the Notes
    // editor, starting at position 0.
    auto stream = f.ds.CreateBlobStream(f.ds.FieldByName("Notes"), TBlobStreamMode::bmRead);
    auto* blob = dynamic_cast<TBlobStream*>(stream.get());
    ASSERT_NE(blob, nullptr);
    EXPECT_EQ(blob->FieldNo(), f.ds.FieldByName("Notes").FieldNo());
    EXPECT_EQ(blob->Editor()->GetName(), "Notes");
    EXPECT_EQ(blob->Position(), 0);
}

TEST(ListDataset, InsertAddsNothingAndChangesNoItem) {
    Fixture f(2);
    int newRecords = 0;
    f.ds.OnNewRecord = [&](TDataSet*) { ++newRecords; };
    // Insert enters insert state with an empty record and fires OnNewRecord once.
    f.ds.Insert();
    EXPECT_EQ(f.ds.State(), TDataSetState::dsInsert);
    EXPECT_EQ(f.ds.FieldByName("Title").AsString(), "");
    f.ds.FieldByName("Title").SetAsString("New");
    EXPECT_EQ(f.ds.FieldByName("Title").AsString(), "New");
    // Posting an inserted record adds no item, and the cursor shows Item 1 again.
    f.ds.Post();
    EXPECT_EQ(newRecords, 1);
    EXPECT_EQ(f.list.Count(), 2);
    EXPECT_EQ(f.list.Item(0)->Title(), "Item 1");
    EXPECT_EQ(f.ds.FieldByName("Title").AsString(), "Item 1");
}

TEST(ListDataset, ItemsRemovedBehindTheCursorAreNotShown) {
    Fixture f(5);
    f.ds.Last();
    // Items removed from the list directly stay unseen until Refresh. Refresh then moves the
    // cursor back from the fifth item to the new last, record 3.
    f.list.Delete(4);
    f.list.Delete(3);
    f.ds.Refresh();
    EXPECT_EQ(f.ds.RecNo(), 3);
    EXPECT_EQ(f.ds.FieldByName("Title").AsString(), "Item 3");
    // Clearing the list and refreshing leaves the dataset empty.
    f.list.Clear();
    f.ds.Refresh();
    EXPECT_TRUE(f.ds.IsEmpty());
}

TEST(ListDataset, DataEventsReachLinksAndDataSources) {
    Fixture f(2);
    struct Recorder : TDataLink {
        std::vector<TDataEvent> events;
        bool gone = false;
        void DataEvent(TDataEvent e, TField*) override { events.push_back(e); }
        void DataSetGone() override { gone = true; }
    };
    Recorder link;
    link.SetDataSet(&f.ds);
    TDataSource source;
    source.SetDataSet(&f.ds);
    std::vector<std::string> changes;
    source.OnDataChange = [&](TObject*, TField* field) { changes.push_back(field ? field->FieldName() : "-"); };
    // Next, Edit, the Count assignment and Post each reach the data source: changes without a
    // field show as -, and the assignment carries its field.
    f.ds.Next();
    f.ds.Edit();
    f.ds.FieldByName("Count").SetAsInteger(9);
    f.ds.Post();
    EXPECT_EQ(changes, (std::vector<std::string>{"-", "-", "Count", "-"}));
    EXPECT_NE(std::find(link.events.begin(), link.events.end(), TDataEvent::deFieldChange), link.events.end());

    link.events.clear();
    // DisableControls holds back events from links, and EnableControls then ends with a
    // dataset-change event.
    f.ds.DisableControls();
    f.ds.First();
    f.ds.Next();
    EXPECT_TRUE(link.events.empty());
    f.ds.EnableControls();
    EXPECT_EQ(link.events.back(), TDataEvent::deDataSetChange);

    {
        TTestList other;
        auto temp = std::make_unique<TTestDataset>(&other);
        Recorder l2;
        l2.SetDataSet(temp.get());
        // Destroying the dataset tells each link it is gone and unbinds it.
        temp.reset();
        EXPECT_TRUE(l2.gone);
        EXPECT_EQ(l2.DataSet(), nullptr);
    }
}

TEST(CastStream, StaysInsideTheCallersBlock) {
    // Writes into a fixed 6-byte block: writing 3 bytes at 4 keeps only the 2 that fit, and a
    // negative or out-of-range position or count writes nothing.
    struct Case {
        const char* name;
        int64_t position, count;
        int64_t written;
        const char* block;  // the 6 bytes afterwards
    } cases[] = {
        {"inside", 1, 3, 3, "-abc--"},
        {"cut at the end", 4, 3, 2, "----ab"},
        {"negative position", -1, 3, 0, "------"},
        {"negative count", 0, -1, 0, "------"},
        {"ends at offset 0", 0, 0, 0, "------"},
        {"beyond the end", 9, 3, 0, "------"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char block[7] = "------";
        TCastStream s(block, 6);
        s.SetPosition(c.position);
        EXPECT_EQ(s.Write("abc", c.count), c.written);
        EXPECT_STREQ(block, c.block);
    }
    char block[5] = "wxyz";
    TCastStream s(block, 4);
    char out[8] = {};
    s.SetPosition(2);
    // Reading 8 bytes from position 2 of a 4-byte block returns the 2 bytes left.
    EXPECT_EQ(s.Read(out, 8), 2);
    EXPECT_STREQ(out, "yz");
    // The block cannot be resized.
    EXPECT_THROW(s.SetSize(10), EStreamError);
}

TEST(ClipStrings, FieldsFileAndAssignment) {
    namespace fs = std::filesystem;
    const fs::path home = fs::temp_directory_path() / ("ortello-clip-" + std::to_string(::getpid()));
    fs::remove_all(home);
    fs::create_directories(home / "bin");
    SetDataLocation(rpDefaultPath, home.string() + "/");
    {
        TClipStrings clip;
        clip.SetPath("bin\\");
        clip.SetFileName("fields.txt");
        clip.Fields()->Add("PartNo");
        clip.Fields()->Add("Quantity");
        clip.Add("a line");
        TClipStrings copy;
        copy.Assign(&clip);
        EXPECT_EQ(copy.FileName(), "fields.txt");
        EXPECT_EQ(copy.Path(), "bin\\");
        EXPECT_EQ(copy.Fields()->Count(), 2);
        EXPECT_EQ(copy.Count(), 1);
        copy.SetFileName("");  // only the first writes its file
    }
    // A clip list with a file name writes its fields file when it is destroyed, so the file exists
    // after the block.
    EXPECT_TRUE(fs::exists(home / "bin" / "fields.txt"));
    TClipStrings again;
    again.SetPath("bin\\");
    again.SetFileName("fields.txt");
    // LoadFields reads the field names back in their saved order.
    again.LoadFields();
    EXPECT_EQ(again.Fields()->CommaText(), "PartNo,Quantity");
    // Blanking the name stops this instance writing the file when destroyed, before the home is
    // removed.
    again.SetFileName("");
    fs::remove_all(home);
}
