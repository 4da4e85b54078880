/*
 * Tests the quotation model: quote entries derive their price, totals, part number text, group and
 * currency from their own fields, their owning list and the program-wide settings. Quote lists
 * keep running totals across entries, mark themselves modified and fire OnQuoteChange, look up,
 * subtract and delete entries, and copy entries so that each copy points back to the new list.
 * Files are checked byte for byte against an encoder written here, then through save-load-save
 * round trips and rejected or truncated input. The last tests cover class registration, contact
 * import and refreshing product categories from a loaded catalog.
 */
#include "catalog/QuoteModel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "catalog/CatalogDatabase.h"
#include "catalog/CatalogTree.h"
#include "catalog/QuoteDiscounts.h"
#include "tests/TestHome.h"

using namespace ortello;
namespace fs = std::filesystem;

namespace {

// Appends an entry through AddNew, so it belongs to q and q recalculates its totals; the
// description is derived from the part number.
TLOMQuoteEntry* AddLine(TLOMQuoteList& q, const std::string& partNo, double usPrice, int quantity,
                        const std::string& group = "") {
    TLOMQuoteEntry* e = q.AddNew();
    e->SetPartNoText(partNo);
    e->SetDesc(partNo + " description");
    e->SetUSPrice(usPrice);
    e->SetQuantity(quantity);
    // An empty group leaves the stored group unset, so Group() falls back to the product category.
    if (!group.empty()) e->SetGroup(group);
    return e;
}

// Serialises an object into a memory stream and returns the bytes, so tests can compare records
// without touching disk.
std::string SaveBytes(TQorPersistent& obj) {
    TMemoryStream s;
    obj.SaveToStream(s);
    return s.Bytes();
}

}  // namespace

// The price is the US price less the discount, e.g. 100 at 0.25 gives 75, and 75 times 3 gives
// 225. For a cable, the base price and the length times the per-foot price are added before the
// discount: (10 + 5 + 50*2) * 0.9 = 103.5.
TEST(QuoteEntry, PriceTotalsAndExtended) {
    struct Case {
        const char* name;
        double price, discount;
        int quantity;
        bool option, cable;
        int length;
        double perFoot, base;
        double expectPrice, expectTotal, expectExtended;
    } cases[] = {
        {"plain", 100, 0.25, 3, false, false, 0, 0, 0, 75, 225, 225},
        {"option line", 100, 0.25, 3, true, false, 0, 0, 0, 75, 225, 0},
        {"cable", 10, 0.1, 1, false, true, 50, 2, 5, 103.5, 103.5, 103.5},
        {"cable data ignored unless cable", 10, 0.1, 2, false, false, 50, 2, 5, 9, 18, 18},
        {"no price in the currency", 0, 0.5, 4, false, false, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TLOMQuoteEntry e;
        e.SetUSPrice(c.price);
        e.SetDiscount(c.discount);
        e.SetQuantity(c.quantity);
        e.SetOption(c.option);
        e.SetIsCable(c.cable);
        e.SetCableLength(c.length);
        e.SetPricePerFoot(c.perFoot);
        e.SetBaseCablePrice(c.base);
        EXPECT_DOUBLE_EQ(e.GetPrice(), c.expectPrice);
        EXPECT_DOUBLE_EQ(e.GetTotal(), c.expectTotal);
        // Option lines keep a price and total but extend to 0, which is how they drop out of the
        // list totals.
        EXPECT_DOUBLE_EQ(e.Extended(), c.expectExtended);
        // A stored group total wins; 0 means "use Extended".
        EXPECT_DOUBLE_EQ(e.GroupTotal(), c.expectExtended);
        // Any nonzero stored group total overrides the extended value.
        e.SetGroupTotal(7);
        EXPECT_DOUBLE_EQ(e.GroupTotal(), 7);
    }
}

// The list's part reference chooses which number is shown: maker's, customer or second reference.
// An empty second reference falls back to PartNo. For a cable, a single integer placeholder takes
// the length, e.g. "CBL-%0d" with 150 gives "CBL-150". Patterns with no placeholder, a text
// placeholder, a stray percent sign or two placeholders stay as written, as does any pattern on a
// non-cable entry.
TEST(QuoteEntry, PartNumberRules) {
    struct Case {
        const char* name;
        TPartRef ref;
        const char* partNo;
        const char* xref;
        const char* second;
        bool cable;
        int length;
        const char* expect;
    } cases[] = {
        {"maker's number", prVelmar, "P1", "X1", "S1", false, 0, "P1"},
        {"customer reference", prCustomer, "P1", "X1", "S1", false, 0, "X1"},
        {"second reference", prCustomer1, "P1", "X1", "S1", false, 0, "S1"},
        {"empty second reference", prCustomer1, "P1", "X1", "", false, 0, "P1"},
        {"cable length in the pattern", prVelmar, "CBL-%0d", "", "", true, 150, "CBL-150"},
        {"cable pattern of the reference", prCustomer, "CBL-%0d", "REF%0dFT", "", true, 25, "REF25FT"},
        {"cable without placeholder", prVelmar, "HCF14-P", "", "", true, 150, "HCF14-P"},
        {"pattern not for a cable", prVelmar, "CBL-%0d", "", "", false, 150, "CBL-%0d"},
        {"pattern that takes text", prVelmar, "CBL-%s", "", "", true, 150, "CBL-%s"},
        {"broken pattern", prVelmar, "100%", "", "", true, 3, "100%"},
        {"two placeholders", prVelmar, "%d-%d", "", "", true, 3, "%d-%d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TLOMQuoteList q;
        // The part reference is set on the list before the entry is added, and the entry reads it
        // through its owning list.
        q.SetPartRef(c.ref);
        TLOMQuoteEntry* e = q.AddNew();
        e->SetPartNoText(c.partNo);
        e->SetXRef(c.xref);
        e->SetSecondXRef(c.second);
        e->SetIsCable(c.cable);
        e->SetCableLength(c.length);
        EXPECT_EQ(e->GetPartNumber(), c.expect);
        EXPECT_EQ(e->PartNumberText(), c.expect);
    }
    // A free entry shows PartNo whatever the program-wide part reference.
    SetCurrentPartRef(prCustomer);
    // This entry has no list, so the program-wide prCustomer setting does not make it show "X".
    TLOMQuoteEntry free;
    free.SetPartNoText("P-%0d");
    free.SetXRef("X");
    free.SetIsCable(true);
    free.SetCableLength(7);
    EXPECT_EQ(free.GetPartNumber(), "P-7");
    // Restores the program-wide default so later tests start from prVelmar.
    SetCurrentPartRef(prVelmar);
}

TEST(QuoteEntry, GroupFallsBackToProductCategory) {
    TLOMQuoteEntry e;
    EXPECT_EQ(e.Group(), "");
    e.SetProdCat("Antennas");
    EXPECT_EQ(e.Group(), "Antennas");
    EXPECT_EQ(e.StoredGroup(), "");
    e.SetGroup("Site A");
    EXPECT_EQ(e.Group(), "Site A");
}

// A list entry prices in the list's currency. Once detached from a list, an entry prices in the
// program currency instead: 100 US dollars, then 135 once the program switches to Canadian
// dollars.
TEST(QuoteEntry, CurrencyIsTheListsOrTheProgramsForAFreeEntry) {
    TLOMQuoteList q;
    q.SetCurrencyType(ctCanada);
    TLOMQuoteEntry* e = AddLine(q, "P", 100, 1);
    e->SetIndexedPrice(ctCanada, 135);
    ASSERT_EQ(CurrentCurrency(), ctUSDollar);
    EXPECT_EQ(e->CurrencyType(), ctCanada);
    EXPECT_DOUBLE_EQ(e->GetPrice(), 135);
    EXPECT_EQ(e->ListPriceText(), "135.00");
    TLOMQuoteEntry free;
    free.Assign(e);  // takes the owning list along
    EXPECT_DOUBLE_EQ(free.GetPrice(), 135);
    free.SetQuoteList(nullptr);
    EXPECT_DOUBLE_EQ(free.GetPrice(), 100);
    // Global currency is reset at the end so that the other tests, which assume US dollars, are
    // not affected.
    SetCurrentCurrency(ctCanada);
    EXPECT_DOUBLE_EQ(free.GetPrice(), 135);
    SetCurrentCurrency(ctUSDollar);
}

// AddCopy copies catalog and quote fields, attaches the copy to the target and sets its sort index
// to its position. AvailabilityChecked is not copied. Assigning a plain catalog entry replaces
// only the catalog fields: quantity stays, and the discount resets to 0.
TEST(QuoteEntry, AssignCopiesCatalogAndQuoteFieldsThenRecalculates) {
    TLOMQuoteList source;
    TLOMQuoteEntry* s = AddLine(source, "S1", 10, 4, "G");
    s->SetOption(true);
    s->SetIsCable(true);
    s->SetCableLength(12);
    s->SetPricePerFoot(1.5);
    s->SetBaseCablePrice(3);
    s->SetMain(true);
    s->SetGroupTotal(99);
    s->SetAvailabilityChecked(true);
    s->SetDiscount(0.2);

    TLOMQuoteList target;
    AddLine(target, "FIRST", 5, 2);
    // The target already holds FIRST (5 x 2 = 10), so the copy sits at index 1. Being an option,
    // it leaves the running total at 10.
    TLOMQuoteEntry* t = target.AddCopy(s);
    EXPECT_EQ(t->PartNo(), "S1");
    EXPECT_EQ(t->Quantity(), 4);
    EXPECT_EQ(t->StoredGroup(), "G");
    EXPECT_TRUE(t->Option());
    EXPECT_TRUE(t->IsCable());
    EXPECT_EQ(t->CableLength(), 12);
    EXPECT_EQ(t->PricePerFoot(), 1.5);
    EXPECT_EQ(t->BaseCablePrice(), 3);
    EXPECT_TRUE(t->Main());
    EXPECT_EQ(t->StoredGroupTotal(), 99);
    EXPECT_DOUBLE_EQ(t->Discount(), 0.2);
    EXPECT_FALSE(t->AvailabilityChecked());  // not part of the copy
    EXPECT_EQ(t->QuoteList(), &target);
    EXPECT_EQ(t->SortIndex(), 1);
    // The option line adds nothing to the totals that followed the copy.
    EXPECT_DOUBLE_EQ(t->TotalCost(), 10);

    // From a catalog entry only the catalog fields come.
    TLOMEntry cat;
    cat.SetPartNoText("C1");
    cat.SetUSPrice(50);
    t->Assign(&cat);
    EXPECT_EQ(t->PartNo(), "C1");
    EXPECT_EQ(t->Quantity(), 4);
    EXPECT_DOUBLE_EQ(t->Discount(), 0);
}

// SubTotal and TotalCost accumulate down the list: 10, 10+20 = 30, 30+30 = 60.
TEST(QuoteList, RunningTotalsAndOptionLines) {
    TLOMQuoteList q;
    AddLine(q, "A", 10, 1);
    AddLine(q, "B", 20, 1);
    TLOMQuoteEntry* c = AddLine(q, "C", 30, 1);
    for (auto [i, expect] : {std::pair{0, 10.0}, {1, 30.0}, {2, 60.0}}) {
        EXPECT_DOUBLE_EQ(q.Entry(i)->SubTotal(), expect);
        EXPECT_DOUBLE_EQ(q.Entry(i)->TotalCost(), expect);
    }
    c->SetOption(true);
    // Totals are recalculated explicitly after the option flag changes. C's running total then
    // stays at 30, the sum of A and B.
    q.RecalculateTotals();
    EXPECT_DOUBLE_EQ(c->TotalCost(), 30);
    EXPECT_DOUBLE_EQ(q.Total(), 30);
    // A quantity change carries through to the totals.
    q.Entry(0)->SetQuantity(3);
    // A's quantity becomes 3, so the new running total at C is 3*10 + 20 = 50. The setter alone
    // triggers the recalculation.
    EXPECT_DOUBLE_EQ(q.Entry(2)->TotalCost(), 50);
}

// Adding an entry or changing an entry's value marks the list modified and fires OnQuoteChange
// with the list as sender. Setting a value equal to the current one does nothing. Between
// BeginUpdate and EndUpdate, edits, additions and deletions fire no event. Clear marks the list
// modified and fires.
TEST(QuoteList, ChangesMarkModifiedAndFireUnlessUpdating) {
    TLOMQuoteList q;
    int events = 0;
    q.OnQuoteChange = [&](TObject* sender) {
        EXPECT_EQ(sender, &q);
        ++events;
    };
    EXPECT_FALSE(q.IsModified());
    TLOMQuoteEntry* e = q.AddNew();
    EXPECT_TRUE(q.IsModified());
    EXPECT_EQ(events, 1);
    q.ClearModified();
    e->SetQuantity(5);
    EXPECT_TRUE(q.IsModified());
    EXPECT_EQ(events, 2);
    e->SetQuantity(5);  // unchanged: nothing
    EXPECT_EQ(events, 2);
    q.BeginUpdate();
    e->SetQuantity(6);
    q.AddNew();
    q.Delete(1);
    EXPECT_EQ(events, 2);
    q.EndUpdate();
    q.ClearModified();
    // ClearModified comes first so that the check below proves Clear itself set the flag.
    q.Clear();
    EXPECT_TRUE(q.IsModified());
    EXPECT_EQ(events, 3);
    // A free entry has nobody to tell.
    TLOMQuoteEntry free;
    // With no owning list there is no event to fire; the setter only stores the value.
    free.SetQuantity(2);
    EXPECT_EQ(free.Quantity(), 2);
}

// Lookups ignore letter case and return the first match, or -1. The group match falls back to the
// product category when no group is stored.
TEST(QuoteList, LookupsSubtractAndDelete) {
    TLOMQuoteList q;
    AddLine(q, "A", 1, 5, "G1");
    AddLine(q, "a", 1, 2, "G2");
    TLOMQuoteEntry* cat = AddLine(q, "B", 1, 1);
    cat->SetProdCat("Dishes");
    EXPECT_EQ(q.IndexOfPartNo("a"), 0);
    EXPECT_EQ(q.IndexOfPartNoAndGroup("A", "g2"), 1);
    EXPECT_EQ(q.IndexOfPartNoAndGroup("b", "DISHES"), 2);  // the product category acts as group
    EXPECT_EQ(q.IndexOfPartNo("Z"), -1);

    struct Case {
        int take;
        int expectCount;
        int expectQuantity;
    } cases[] = {{2, 3, 3}, {3, 2, -1}};
    // SubtractEntry finds the entry by part number and group and lowers its quantity. Taking 2
    // from 5 leaves 3 with the count unchanged; taking 3 more reaches 0 and removes the entry, so
    // the count drops to 2.
    for (const Case& c : cases) {
        TLOMQuoteEntry probe;
        probe.SetPartNoText("A");
        probe.SetGroup("G1");
        probe.SetQuantity(c.take);
        q.SubtractEntry(probe);
        EXPECT_EQ(q.Count(), c.expectCount);
        if (c.expectQuantity >= 0) {
            EXPECT_EQ(q.Entry(q.IndexOfPartNoAndGroup("A", "G1"))->Quantity(), c.expectQuantity);
        }
    }
    EXPECT_EQ(q.IndexOfPartNoAndGroup("A", "G1"), -1);
    TLOMQuoteEntry absent;
    absent.SetPartNoText("NONE");
    // Subtracting a part that is not in the list leaves the list as it was.
    q.SubtractEntry(absent);
    EXPECT_EQ(q.Count(), 2);
    // DeleteByPartNo also ignores case, and deleting an absent part number is a no-op.
    q.DeleteByPartNo("b");
    q.DeleteByPartNo("missing");
    ASSERT_EQ(q.Count(), 1);
    EXPECT_EQ(q.Entry(0)->StoredGroup(), "G2");
    q.Entry(0)->SetDiscount(0.3);
    q.ClearDiscounts();
    EXPECT_EQ(q.Entry(0)->Discount(), 0);
}

// A new list takes the program currency current at its construction (Yen here), not the one
// current when it is later read. Clear empties the entries, description and contact details, and
// resets the page count to -1 and the valid date to about now. It keeps App.
TEST(QuoteList, NewListDefaultsAndClearing) {
    SetCurrentCurrency(ctYen);
    TLOMQuoteList q;
    SetCurrentCurrency(ctUSDollar);
    EXPECT_EQ(q.FileName(), "NewQuote");
    EXPECT_EQ(q.CurrencyType(), ctYen);
    EXPECT_EQ(q.PartRef(), prVelmar);
    EXPECT_EQ(q.TermsGroup(), "No Terms");
    EXPECT_EQ(q.DiscountSchedule(), "Default");
    EXPECT_FALSE(q.IsModified());
    EXPECT_EQ(q.ContactInfo()->PageCount(), -1);
    EXPECT_NEAR(q.ContactInfo()->ValidDate(), Now(), 1.0 / 24);

    q.SetApp("Planner");
    q.SetDescription("Tower 7");
    q.ContactInfo()->SetText(TContactInformation::cfCompanyName, "Acme");
    q.ContactInfo()->SetPageCount(3);
    q.ContactInfo()->SetValidDate(1);
    AddLine(q, "A", 1, 1);
    // The valid date of 1 set above is replaced, which is why it reads back greater than 1.
    q.Clear();
    EXPECT_EQ(q.Count(), 0);
    EXPECT_EQ(q.Description(), "");
    EXPECT_EQ(q.App(), "Planner");
    EXPECT_EQ(q.ContactInfo()->Text(TContactInformation::cfCompanyName), "");
    EXPECT_EQ(q.ContactInfo()->PageCount(), -1);
    EXPECT_GT(q.ContactInfo()->ValidDate(), 1);
}

// Each catalog part becomes a quote entry with quantity 1, so the running total reaches 10 + 10 =
// 20 at the second.
TEST(QuoteList, AddCatalogPartsAndQuoteEntries) {
    TLOMPartList parts;
    for (const char* p : {"C1", "C2"}) {
        TLOMEntry* e = parts.AddNewEntry();
        e->SetPartNoText(p);
        e->SetUSPrice(10);
    }
    TLOMQuoteList q;
    q.AddCatalogParts(parts);
    ASSERT_EQ(q.Count(), 2);
    EXPECT_EQ(q.Entry(1)->PartNo(), "C2");
    EXPECT_EQ(q.Entry(1)->Quantity(), 1);
    EXPECT_DOUBLE_EQ(q.Entry(1)->TotalCost(), 20);

    TLOMQuoteList other;
    // AddQuoteEntries makes new entries owned by the other list rather than sharing pointers.
    // Editing a copy leaves the source untouched.
    other.AddQuoteEntries(q);
    ASSERT_EQ(other.Count(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_NE(other.Entry(i), q.Entry(i));
        EXPECT_EQ(other.Entry(i)->QuoteList(), &other);
    }
    other.Entry(0)->SetQuantity(9);
    EXPECT_EQ(q.Entry(0)->Quantity(), 1);
}

namespace {
// Encodes values the way object records hold them, independently of the writer.
struct Record {
    // Accumulated record bytes, built up by the chained calls below.
    std::string b;
    Record& Raw(std::initializer_list<int> bytes) {
        for (int x : bytes) b += static_cast<char>(x);
        return *this;
    }
    // Short strings are written as one length byte followed by the characters.
    Record& Name(const std::string& s) {
        b += static_cast<char>(s.size());
        b += s;
        return *this;
    }
    // Each property is written as its name, a type byte and the value. Str uses 0x06 with a
    // length-prefixed value, Ident uses 0x07, False is the type byte alone, and Int8 uses 0x02
    // with one value byte.
    Record& Str(const std::string& name, const std::string& v) { return Name(name).Raw({0x06}).Name(v); }
    Record& Ident(const std::string& name, const std::string& v) { return Name(name).Raw({0x07}).Name(v); }
    Record& False(const std::string& name) { return Name(name).Raw({0x08}); }
    Record& Int8(const std::string& name, int v) { return Name(name).Raw({0x02, v}); }
    // Record start, length, empty identifier and class name around the properties.
    static std::string Wrap(const std::string& cls, const std::string& props) {
        // The class name is length-prefixed like any short string. A zero byte after the
        // properties ends the record.
        std::string body = std::string("\x07\x00", 2) + '\x07' + static_cast<char>(cls.size()) + cls + props + '\0';
        // The length counts the two lead bytes and the four length bytes as well as the body. For
        // example, a 10-byte body gives 16.
        const uint32_t len = static_cast<uint32_t>(1 + 5 + body.size());
        std::string r = "\x01\x04";
        // The 32-bit length is written least significant byte first.
        for (int i = 0; i < 4; ++i) r += static_cast<char>((len >> (8 * i)) & 0xFF);
        return r + body;
    }
};
}  // namespace

// The expected file is the 8-byte signature followed by the list record. Its PL property holds the
// nested entry record, and only the properties shown are expected. Loading the hand-built bytes
// must restore the entry, attach it to the list and recompute its total. Saving again must give
// the same bytes.
TEST(QuotationFile, SmallQuotationMatchesTheRecordLayoutByteForByte) {
    TLOMQuoteList q;
    q.SetCurrencyType(ctUSDollar);
    q.ContactInfo()->SetValidDate(45000.5);
    TLOMQuoteEntry* e = q.AddNew();
    e->SetPartNoText("A1");
    e->SetDesc("Dish");
    e->SetUSPrice(12.5);
    e->SetQuantity(2);

    Record entry;
    entry.Int8("SortIndex", 0).Str("Desc", "Dish").Str("PartNo", "A1");
    // 12.5 as 80-bit extended: mantissa C800000000000000, exponent 4002.
    entry.Name("USPrice").Raw({0x05, 0, 0, 0, 0, 0, 0, 0, 0xC8, 0x02, 0x40});
    entry.False("IsCable").Int8("CableLength", 0).False("Option").Int8("Quantity", 2);
    entry.False("AvailabilityChecked").False("Main");
    const std::string entryRecord = Record::Wrap("TLOMQuoteEntry", entry.b);

    // The nested item list is a list start byte, the flag byte that a later test flips, each entry
    // record, and a terminating zero.
    const std::string pl = "\x01\x09" + entryRecord + '\0';
    Record list;
    list.Str("TermsGroup", "No Terms").Str("DiscountSchedule", "Default");
    // 45000.5 = AFC8.8 hex: mantissa AFC8800000000000, exponent 400E.
    list.Name("ContactInfo.ValidDate").Raw({0x05, 0, 0, 0, 0, 0, 0x80, 0xC8, 0xAF, 0x0E, 0x40});
    list.Ident("CurrencyType", "ctUSDollar").Ident("PartRef", "prVelmar");
    // PL is stored as a binary block: tag 0x0A, then a 32-bit little-endian length, then the list
    // bytes.
    list.Name("PL").Raw({0x0A});
    const uint32_t plLen = static_cast<uint32_t>(pl.size());
    for (int i = 0; i < 4; ++i) list.b += static_cast<char>((plLen >> (8 * i)) & 0xFF);
    list.b += pl;
    const std::string expected = std::string("LOMU\xAAMOL") + Record::Wrap("TLOMQuoteList", list.b);

    const std::string bytes = SaveBytes(q);
    EXPECT_EQ(bytes, expected);

    TLOMQuoteList back;
    TReadOnlyMemoryStream in(expected);
    back.LoadFromStream(in);
    ASSERT_EQ(back.Count(), 1);
    EXPECT_EQ(back.Entry(0)->PartNo(), "A1");
    EXPECT_EQ(back.Entry(0)->Quantity(), 2);
    EXPECT_EQ(back.Entry(0)->QuoteList(), &back);
    EXPECT_EQ(back.ContactInfo()->ValidDate(), 45000.5);
    // No total is stored in the record, so 12.5 x 2 = 25 shows that loading recalculates the
    // totals.
    EXPECT_DOUBLE_EQ(back.Entry(0)->TotalCost(), 25);
    EXPECT_EQ(SaveBytes(back), expected);
}

// Saving to a file sets FileName, clears the modified flag and records a file date. Loading
// replaces the list's stored fields, sets FileName, FileTitle and a file date near now, and clears
// the modified flag. PageCount is not part of the file. Cable part numbers are formatted again
// after reading.
TEST(QuotationFile, SaveLoadSaveIsIdentity) {
    TTestHome tmp("quote");
    TLOMQuoteList q;
    q.SetApp("Planner");
    q.SetAppFile("site.txt");
    q.SetTermsGroup("Export");
    q.SetDescription("Tower 7 \xC2\xB0 north");  // a degree sign, one byte on disk
    q.SetDiscountSchedule("Distributor - Euros");
    q.SetCurrencyType(ctEuroDollar);
    q.SetPartRef(prCustomer);
    TContactInformation& ci = *q.ContactInfo();
    ci.SetText(TContactInformation::cfCompanyName, "Acme Towers");
    ci.SetText(TContactInformation::cfZipCode, "12345");
    ci.SetFreightCharges(250.75);
    ci.SetPageCount(4);
    TLOMQuoteEntry* a = AddLine(q, "DISH-6", 1000, 2, "Site A");
    a->SetIndexedPrice(ctEuroDollar, 950);
    a->SetDiscount(0.15);
    a->SetProdCat("Dishes");
    a->SetXRef("CUST-1");
    TLOMQuoteEntry* cable = AddLine(q, "CBL-%0d", 1.2, 1, "Site A");
    cable->SetIsCable(true);
    cable->SetCableLength(120);
    cable->SetPricePerFoot(1.1);
    cable->SetBaseCablePrice(30);
    cable->SetRootPartNumber("CBL");
    TLOMQuoteEntry* option = AddLine(q, "KIT", 45, 1);
    option->SetOption(true);
    option->SetMain(true);
    option->SetAvailabilityChecked(true);
    std::string text(300, 'x');  // a long string takes the 32-bit length form
    option->SetDesc(text);

    const std::string path = tmp.Path("q.otq");
    q.SaveToFile(path);
    EXPECT_EQ(q.FileName(), path);
    EXPECT_FALSE(q.IsModified());
    EXPECT_GT(q.FileDate(), 0);
    const std::string first = SaveBytes(q);

    TLOMQuoteList back;
    // Stale state set beforehand must not survive the load.
    back.SetApp("stale");
    back.SetModified();
    back.LoadFromFile(path);
    EXPECT_EQ(back.FileName(), path);
    EXPECT_EQ(back.FileTitle(), "q.otq");
    EXPECT_FALSE(back.IsModified());
    EXPECT_NEAR(back.FileDate(), Now(), 1.0 / 24);
    EXPECT_EQ(back.Description(), q.Description());
    EXPECT_EQ(back.CurrencyType(), ctEuroDollar);
    EXPECT_EQ(back.ContactInfo()->FreightCharges(), 250.75);
    EXPECT_EQ(back.ContactInfo()->PageCount(), -1);  // not kept in the file
    ASSERT_EQ(back.Count(), 3);
    EXPECT_EQ(back.Entry(0)->GetPartNumber(), "CUST-1");
    EXPECT_EQ(back.Entry(1)->GetPartNumber(), "CBL-120");
    EXPECT_EQ(back.Entry(2)->Desc(), text);
    EXPECT_DOUBLE_EQ(back.Entry(2)->TotalCost(), q.Entry(2)->TotalCost());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(back.Entry(i)->QuoteList(), &back);
    // The reloaded list saves the same bytes, and those match the file on disk.
    EXPECT_EQ(SaveBytes(back), first);
    EXPECT_EQ(ReadFileBytes(path), first);
}

// Empty strings and a zero valid date read back as empty and zero, not as the defaults a new list
// starts with. Saving again reproduces the original bytes.
TEST(QuotationFile, WhatTheFileLeavesOutReadsBackEmpty) {
    TLOMQuoteList q;
    q.SetTermsGroup("");
    q.SetDiscountSchedule("");
    q.ContactInfo()->SetValidDate(0);
    const std::string bytes = SaveBytes(q);
    TLOMQuoteList back;
    TReadOnlyMemoryStream in(bytes);
    back.LoadFromStream(in);
    EXPECT_EQ(back.TermsGroup(), "");
    EXPECT_EQ(back.ContactInfo()->ValidDate(), 0);
    EXPECT_EQ(SaveBytes(back), bytes);
}

// A file with another signature raises EInvalidFileSignature, and a missing path raises
// EFileDoesNotExist. In both cases the entries, description and file name stay as they were. A
// record cut short by 20 bytes raises EReadError.
TEST(QuotationFile, ForeignAndMissingFilesLeaveTheListAlone) {
    TTestHome tmp("quote");
    TLOMQuoteList q;
    AddLine(q, "KEEP", 1, 1);
    q.SetDescription("kept");
    const std::string foreign = tmp.Path("schedule.otdf");
    std::ofstream(foreign, std::ios::binary) << std::string("OTDU\xAA" "DTO\x01\x04\0\0\0\0", 14);
    try {
        q.LoadFromFile(foreign);
        FAIL() << "no error";
    } catch (const EInvalidFileSignature& e) {
        EXPECT_STREQ(e.what(), "Invalid File Type in TLOMQuoteList");
    }
    EXPECT_THROW(q.LoadFromFile(tmp.Path("missing.otq")), EFileDoesNotExist);
    EXPECT_EQ(q.Count(), 1);
    EXPECT_EQ(q.Description(), "kept");
    EXPECT_EQ(q.FileName(), "NewQuote");
    // A truncated record fails with the read error.
    const std::string good = SaveBytes(q);
    TReadOnlyMemoryStream cut(std::string_view(good).substr(0, good.size() - 20));
    TLOMQuoteList partial;
    EXPECT_THROW(partial.LoadFromStream(cut), EReadError);
}

// Assign copies every stored field, plus FileName and the contact page count, which the file
// itself does not keep. It does not copy App or AppFile. It replaces the entries with new ones
// owned by dst, fires no change event, and leaves dst neither updating nor modified.
TEST(QuoteList, AssignGoesThroughTheRecord) {
    TLOMQuoteList src;
    src.SetAppFile("");
    src.SetTermsGroup("Export");
    src.SetDescription("Copy me");
    src.SetDiscountSchedule("S - Yen");
    src.SetCurrencyType(ctYen);
    src.SetPartRef(prCustomer1);
    src.SetScheduleExpiration(40000);
    src.SetFileName("/q/src.otq");
    src.ContactInfo()->SetText(TContactInformation::cfContact, "Ann");
    src.ContactInfo()->SetPageCount(2);
    AddLine(src, "A", 10, 1)->SetIndexedPrice(ctYen, 1000);
    AddLine(src, "B", 20, 2)->SetIndexedPrice(ctYen, 2000);
    AddLine(src, "C", 30, 3)->SetIndexedPrice(ctYen, 3000);
    src.ClearModified();

    TLOMQuoteList dst;
    dst.SetApp("Keeps its app");
    dst.SetAppFile("keeps.txt");
    AddLine(dst, "OLD", 1, 1);
    int events = 0;
    dst.OnQuoteChange = [&](TObject*) { ++events; };
    dst.Assign(&src);
    EXPECT_EQ(events, 0);
    EXPECT_FALSE(dst.IsUpdating());
    EXPECT_FALSE(dst.IsModified());
    EXPECT_EQ(dst.App(), "Keeps its app");
    EXPECT_EQ(dst.AppFile(), "keeps.txt");
    EXPECT_EQ(dst.TermsGroup(), "Export");
    EXPECT_EQ(dst.Description(), "Copy me");
    EXPECT_EQ(dst.DiscountSchedule(), "S - Yen");
    EXPECT_EQ(dst.CurrencyType(), ctYen);
    EXPECT_EQ(dst.PartRef(), prCustomer1);
    EXPECT_EQ(dst.ScheduleExpiration(), 40000);
    EXPECT_EQ(dst.FileName(), "/q/src.otq");
    EXPECT_EQ(dst.ContactInfo()->Text(TContactInformation::cfContact), "Ann");
    EXPECT_EQ(dst.ContactInfo()->PageCount(), 2);
    ASSERT_EQ(dst.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NE(dst.Entry(i), src.Entry(i));
        EXPECT_EQ(dst.Entry(i)->PartNo(), src.Entry(i)->PartNo());
        EXPECT_EQ(dst.Entry(i)->Quantity(), src.Entry(i)->Quantity());
        EXPECT_EQ(dst.Entry(i)->QuoteList(), &dst);
    }
    // Yen prices with quantities 1, 2 and 3 give 1000 + 4000 + 9000 = 14000 as the final running
    // total.
    EXPECT_DOUBLE_EQ(dst.Entry(2)->TotalCost(), 14000);  // priced in the copied currency
    dst.Entry(0)->SetQuantity(5);
    EXPECT_EQ(src.Entry(0)->Quantity(), 1);
}

namespace {
// A quotation file (its signature, a list record) whose one item is an object of
// the named class.
std::string QuotationHolding(const char* className) {
    // Builds an instance of the class by its registered name, so any persistent class can be put
    // in the list.
    const TClassInfo* cls = FindClass(className);
    EXPECT_NE(cls, nullptr) << className;
    std::unique_ptr<TObject> obj = cls->Create();
    TQorPersistList list(true);
    // The item list takes ownership, so the object is released from obj first.
    list.Add(std::unique_ptr<TQorPersistent>(dynamic_cast<TQorPersistent*>(obj.release())));
    TMemoryStream s;
    // The quotation signature goes first, so the bytes pass the file type check and fail only on
    // the item class.
    s.WriteBuffer(kQuoteSignature.data(), 8);
    list.WriteToStream(s);
    return s.Bytes();
}
}  // namespace

// Loading rejects any item that is not a quote entry or a descendant of one. The error names the
// class, and the list stays empty.
TEST(QuotationFile, ItemsOfAnotherClassAreRefusedByName) {
    // Catalog entries, part lists, contacts, discount items, lists and the short
    // stored names of the library's own classes.
    for (const char* name : {"TLOMEntry", "TLOMPartList", "TContactInformation", "TPartDiscountItem", "TCD", "TRPL",
                             "TRP", "TLOMQuoteList"}) {
        TLOMQuoteList q;
        try {
            q.LoadFromBlob(QuotationHolding(name));
            ADD_FAILURE() << name;
        } catch (const EInvalidItemClass& e) {
            EXPECT_EQ(e.Message(), FindClass(name)->Name() + " cannot be an item of TLOMQuoteList");
        }
        EXPECT_EQ(q.Count(), 0) << name;
    }
    // A quote entry's descendant is a quote entry.
    TLOMQuoteList q;
    // A descendant of TLOMQuoteEntry is accepted and attached to the loading list.
    q.LoadFromBlob(QuotationHolding("TLOMClipBoardEntry"));
    ASSERT_EQ(q.Count(), 1);
    EXPECT_EQ(q.Entry(0)->QuoteList(), &q);
}

// However the file sets its ownership flag, the loaded list owns its entries.
TEST(QuotationFile, EntriesReadAreTheListsWhateverTheFileSays) {
    TLOMQuoteList q;
    AddLine(q, "A", 1, 1);
    std::string bytes = SaveBytes(q);
    // The owns-objects flag follows "PL", its length and the list start.
    const size_t pl = bytes.find("\x02PL\x0A");
    // From the 0x02 length byte: "PL" at +1, tag at +3, the 4 length bytes at +4 to +7, list start
    // at +8, flag at +9.
    ASSERT_NE(pl, std::string::npos);
    ASSERT_EQ(bytes[pl + 9], '\x09');
    // Changes the stored flag from the value the writer uses, 0x09, to 0x08.
    bytes[pl + 9] = '\x08';
    TLOMQuoteList back;
    back.LoadFromBlob(bytes);
    ASSERT_EQ(back.Count(), 1);
    EXPECT_TRUE(back.OwnsObjects());  // the entry is freed with the list
}

// Importing a missing file changes nothing. Importing an existing quotation copies its contact
// information and keeps this list's own entries.
TEST(QuoteList, ImportContactInfo) {
    TTestHome tmp("quote");
    TLOMQuoteList other;
    other.ContactInfo()->SetText(TContactInformation::cfCity, "Springfield");
    AddLine(other, "X", 1, 1);
    other.SaveToFile(tmp.Path("other.otq"));

    TLOMQuoteList q;
    AddLine(q, "MINE", 1, 1);
    q.ImportContactInfo(tmp.Path("missing.otq"));
    EXPECT_EQ(q.ContactInfo()->Text(TContactInformation::cfCity), "");
    q.ImportContactInfo(tmp.Path("other.otq"));
    EXPECT_EQ(q.ContactInfo()->Text(TContactInformation::cfCity), "Springfield");
    ASSERT_EQ(q.Count(), 1);
    EXPECT_EQ(q.Entry(0)->PartNo(), "MINE");
}

// Each listed class can be found by name. The quote entry's properties are numbered after the
// catalog entry's, so "Total" comes first and "Main" is seventeenth. Assign on
// TVRIXSiteInformation copies both its text fields and its facility address list.
TEST(QuoteClasses, RegisteredByNameWithTheirProperties) {
    for (const char* name : {"TLOMQuoteEntry", "TLOMQuoteList", "TVRIXSiteInformation", "TQuoteList",
                             "TContactInformation", "TContactInformationList", "TLOMPartList", "TSalesContact"})
        EXPECT_NE(FindClass(name), nullptr) << name;
    const TClassInfo& e = TLOMQuoteEntry::StaticClass();
    // Quote fields follow the catalog entry's, in declaration order.
    const int base = static_cast<int>(TLOMEntry::StaticClass().Properties().size());
    EXPECT_EQ(e.PropertyIndex("Total"), base);
    EXPECT_EQ(e.PropertyIndex("Main"), base + 16);
    TSalesContact sales;
    EXPECT_EQ(sales.ClassInfo().Properties().size(), 12u);
    TVRIXSiteInformation site;
    site.SetText(TVRIXSiteInformation::sfSiteName, "North");
    site.FacilityAddress()->Add("Dock 4");
    TVRIXSiteInformation copy;
    copy.Assign(&site);
    EXPECT_EQ(copy.Text(TVRIXSiteInformation::sfSiteName), "North");
    EXPECT_EQ(copy.FacilityAddress()->Count(), 1);
}

// RefreshProductCategories looks each entry up in the catalog, first by part number ignoring case
// ("p1" matches P1), then by root part number ("root" matches ROOT). It overwrites the entry's
// category with the catalog's. Entries found neither way keep their own category.
TEST(QuoteDiscounts, ProductCategoriesComeFromTheCatalog) {
    TLOMNoLoadContainer c;
    TStringList fields{"PartNo", "Desc", "ProdCat", "USPrice"};
    c.Host().DAVFields = &fields;
    c.LoadCatalogText("PartNo|Desc|ProdCat|USPrice\nc\n[A]\nP1|one|Dishes|1\nROOT|root|Cable|1\n", "f");
    TLOMQuoteList q;
    TLOMQuoteEntry* byPart = AddLine(q, "p1", 1, 1);
    byPart->SetProdCat("Old");
    TLOMQuoteEntry* byRoot = AddLine(q, "ROOT-100", 1, 1);
    byRoot->SetRootPartNumber("root");
    TLOMQuoteEntry* gone = AddLine(q, "GONE", 1, 1);
    gone->SetProdCat("Kept");
    // The catalog parts must already be loaded, since the lookup reads them.
    RefreshProductCategories(c.Parts(), q);
    EXPECT_EQ(byPart->ProdCatText(), "Dishes");
    EXPECT_EQ(byRoot->ProdCatText(), "Cable");
    EXPECT_EQ(gone->ProdCatText(), "Kept");
}
