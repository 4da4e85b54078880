/*
 * Tests the binary object stream, where writing a persistent object gives one length-prefixed
 * record: a class name, tagged property entries and an end byte. Reading the same bytes rebuilds
 * an equal object. The helpers B, S, Le32 and Record build the expected bytes by hand, and Save
 * and Load pass objects through in-memory streams. Most tests compare exact bytes first and then
 * read them back. Other tests cover the ten-byte extended float, skipping of unknown properties,
 * format errors, lists and their items, class aliases, nesting limits, file signatures and copying
 * lists.
 */
#include "library/ObjectStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>

#include "library/Persistent.h"
#include "tests/TestHome.h"
#include "tests/fixtures/ObjectStreamTestClasses.h"

using namespace ortello;
using namespace ortello::test;

namespace {

class ObjectStreamTest : public ::testing::Test {
protected:
    // Runs before every test: reading looks classes up by their streamed name, and an unregistered
    // name ends in "Class ... not found", as one of the error cases below shows.
    void SetUp() override { RegisterTestClasses(); }
};

// Values 128 to 255 are narrowed to char, so 0xFE becomes the same byte the writer emits for -2.
std::string B(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s.push_back(static_cast<char>(b));
    return s;
}

// Length byte and characters.
std::string S(std::string_view text) { return std::string(1, static_cast<char>(text.size())) + std::string(text); }

// Lowest byte first: 0x21 gives 21 00 00 00, and 0x7FFFFFF0 gives F0 FF FF 7F.
std::string Le32(uint32_t v) { return B({int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF), int(v >> 24)}); }

// A record around hand-written property bytes; the length covers start tag to end tag.
std::string Record(std::string_view cls, std::string_view props) {
    std::string body = B({0x07, 0x00, 0x07}) + S(cls) + std::string(props) + B({0x00});
    // The extra 6 are the two leading tag bytes and the four length bytes, so the length counts
    // the whole record. For the TTiny record in the first test, a 27-byte body gives 0x21 = 33.
    return B({0x01, 0x04}) + Le32(static_cast<uint32_t>(body.size() + 6)) + body;
}

// Returns only this record: the stream is new, so there are no bytes before or after it.
std::string Save(TQorPersistent& obj) {
    TMemoryStream s;
    obj.WriteToStream(s);
    return s.Bytes();
}

template <class T>
std::unique_ptr<T> Load(const std::string& bytes) {
    // Reads into a default-constructed object, so properties missing from the bytes keep the
    // defaults of T.
    auto obj = std::make_unique<T>();
    TReadOnlyMemoryStream s(bytes);
    obj->ReadFromStream(s);
    return obj;
}

}  // namespace

TEST_F(ObjectStreamTest, WholeRecordOfASmallObjectByteForByte) {
    TTiny t;
    t.SetName("Ab");
    t.SetCount(-2);
    // Name and Count follow the class name, each as a length-prefixed name and a tagged value. -2
    // fits one signed byte, written as FE.
    const std::string expected = B({0x01, 0x04, 0x21, 0x00, 0x00, 0x00, 0x07, 0x00, 0x07, 0x05, 'T', 'T', 'i', 'n', 'y',
                                    0x04, 'N', 'a', 'm', 'e', 0x06, 0x02, 'A', 'b', 0x05, 'C', 'o', 'u', 'n', 't', 0x02,
                                    0xFE, 0x00});
    EXPECT_EQ(Save(t), expected);
    auto back = Load<TTiny>(expected);
    EXPECT_EQ(back->Name(), "Ab");
    EXPECT_EQ(back->Count(), -2);
    // One record read gives exactly one afterLoadCalls increment.
    EXPECT_EQ(back->afterLoadCalls, 1);
}

TEST_F(ObjectStreamTest, EachTagWrittenAsThePlatformWould) {
    struct Case {
        const char* what;
        std::function<void(TTestEntry&)> set;
        std::string props;  // the property entries after the always-written Shade
    };
    // The Shade entry every expected TTestEntry record holds, with the shRed value a fresh entry
    // carries.
    const std::string shade = S("Shade") + B({0x07}) + S("shRed");
    // 256 is one past what a length byte can count, which forces the long-string form with a
    // four-byte length 00 01 00 00.
    const std::string longText(256, 'x');
    // Integers take the smallest signed width that holds them: 127 takes one byte, -129 takes two
    // (7F FF) and 32768 takes four. Mask's 0xFFFFFFFF is stored as signed -1 in one byte FF. A
    // 64-bit 2^40 uses the eight-byte tag, with its 1 in the sixth byte. Text is converted from
    // UTF-8 to single bytes, so the degree sign becomes B0.
    const Case cases[] = {
        {"defaults only", [](TTestEntry&) {}, ""},
        {"int8 bounds", [](TTestEntry& e) { e.SetQty(127); }, S("Qty") + B({0x02, 0x7F})},
        {"int16", [](TTestEntry& e) { e.SetQty(-129); }, S("Qty") + B({0x03, 0x7F, 0xFF})},
        {"int16 upper", [](TTestEntry& e) { e.SetQty(32767); }, S("Qty") + B({0x03, 0xFF, 0x7F})},
        {"int32", [](TTestEntry& e) { e.SetQty(32768); }, S("Qty") + B({0x04, 0x00, 0x80, 0x00, 0x00})},
        {"cardinal stored signed", [](TTestEntry& e) { e.SetMask(0xFFFFFFFFu); }, S("Mask") + B({0x02, 0xFF})},
        {"int64 small uses int8", [](TTestEntry& e) { e.SetBig(5); }, S("Big") + B({0x02, 0x05})},
        {"int64 large", [](TTestEntry& e) { e.SetBig(int64_t{1} << 40); },
         S("Big") + B({0x13, 0, 0, 0, 0, 0, 1, 0, 0})},
        {"extended 1.0", [](TTestEntry& e) { e.SetPrice(1.0); },
         S("Price") + B({0x05, 0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F})},
        {"extended 0.1", [](TTestEntry& e) { e.SetPrice(0.1); },
         S("Price") + B({0x05, 0x00, 0xD0, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xFB, 0x3F})},
        {"short string in Windows-1252", [](TTestEntry& e) { e.SetName("10\xC2\xB0 \xC2\xA3"); },
         S("Name") + B({0x06, 0x05, '1', '0', 0xB0, ' ', 0xA3})},
        {"long string", [&](TTestEntry& e) { e.SetName(longText); },
         S("Name") + B({0x0C, 0x00, 0x01, 0x00, 0x00}) + longText},
        {"boolean true is a bare tag", [](TTestEntry& e) { e.SetFlag(true); }, S("Flag") + B({0x09})},
        {"set", [](TTestEntry& e) { e.SetShades(0b101); },
         S("Shades") + B({0x0B}) + S("shRed") + S("shBlue") + B({0x00})},
        {"char", [](TTestEntry& e) { e.SetCode('Z'); }, S("Code") + B({0x06, 0x01, 'Z'})},
        {"string list", [](TTestEntry& e) { e.Notes()->Add("a"); e.Notes()->Add("bc"); },
         S("Notes.Strings") + B({0x01, 0x06, 0x01, 'a', 0x06, 0x02, 'b', 'c', 0x00})},
        {"nested object", [](TTestEntry& e) { e.Contact()->SetPhone("9"); e.Contact()->SetExt(3); },
         S("Contact.Phone") + B({0x06, 0x01, '9'}) + S("Contact.Ext") + B({0x02, 0x03})},
        {"not stored", [](TTestEntry& e) { e.SetSecret("s"); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh entry, so only the case's own setter moves a property off
        // its default.
        TTestEntry e;
        c.set(e);
        // Shade has no declared default and is always written, between Price and Flag.
        std::string props = c.props;
        const std::string bytes = Save(e);
        std::string expected;
        // Entries follow declaration order: Name, Qty and Price come before Shade and the rest
        // after it. The prefix test therefore places the case's entries on the side that matches
        // the name of its first entry.
        if (props.rfind(S("Name"), 0) == 0 || props.rfind(S("Qty"), 0) == 0 || props.rfind(S("Price"), 0) == 0)
            expected = Record("TTestEntry", props + shade);
        else
            expected = Record("TTestEntry", shade + props);
        EXPECT_EQ(bytes, expected);
        // and it reads back into an equal object
        auto back = Load<TTestEntry>(bytes);
        // Writing the read-back object again must give identical bytes, which checks every
        // property without listing the getters.
        EXPECT_EQ(Save(*back), bytes);
    }
}

TEST_F(ObjectStreamTest, ExtendedFloatConversion) {
    struct Case {
        double value;
        std::string bytes;
    };
    const double minDenormal = std::numeric_limits<double>::denorm_min();
    // The last two bytes hold the sign in the top bit and a 15-bit exponent biased by 0x3FFF, and
    // the mantissa keeps its leading 1. So -2.0 has 80 in byte seven with C000 (sign plus 0x4000),
    // infinity pairs that leading bit with exponent 7FFF, and denorm_min, 2^-1074, becomes a
    // normal number with exponent 0x3FFF - 1074 = 0x3BCD.
    const Case cases[] = {
        {0.0, B({0, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
        {-0.0, B({0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80})},
        {-2.0, B({0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0xC0})},
        {std::numeric_limits<double>::infinity(), B({0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F})},
        {-std::numeric_limits<double>::infinity(), B({0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0xFF})},
        {std::numeric_limits<double>::quiet_NaN(), B({0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x7F})},
        {minDenormal, B({0, 0, 0, 0, 0, 0, 0, 0x80, 0xCD, 0x3B})},
        {std::numeric_limits<double>::max(), B({0x00, 0xF8, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0x43})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        uint8_t out[10];
        DoubleToExtended(c.value, out);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 10), c.bytes);
        const double back = ExtendedToDouble(reinterpret_cast<const uint8_t*>(c.bytes.data()));
        // NaN payloads are not compared. Signs are checked apart from the values because EXPECT_EQ
        // treats 0.0 and -0.0 as equal.
        if (std::isnan(c.value)) {
            EXPECT_TRUE(std::isnan(back));
        } else {
            EXPECT_EQ(back, c.value);
            EXPECT_EQ(std::signbit(back), std::signbit(c.value));
        }
    }
    // Round trip of every kind of double, denormals included.
    for (double v : {3.141592653589793, 1e-310, 2.2250738585072014e-308, 1e308, -123.456e-300, 5e-324 * 3}) {
        uint8_t out[10];
        DoubleToExtended(v, out);
        EXPECT_EQ(ExtendedToDouble(out), v);
    }
    // Narrowing rounds to nearest, ties to even.
    struct Narrow {
        uint64_t mant;
        int exp;
        double expected;
    };
    // The extended mantissa has 63 bits after its leading 1 and a double has 52, so 11 bits are
    // dropped and half an ulp is 0x400. Over an even kept bit 0x...400 stays 1.0, while 0x...C00
    // over an odd bit rounds up to 1 + 2^-51. Exponent 0x3BCD is 2^-1074, so mantissa C0... is 1.5
    // smallest subnormals and ties to the even 2. Exponent 0x7FFE overflows to infinity, and
    // exponent 1 underflows to zero.
    const Narrow narrows[] = {
        {0x8000000000000001ull, 0x3FFF, 1.0},                    // below half an ulp
        {0x8000000000000400ull, 0x3FFF, 1.0},                    // exactly half, even stays
        {0x8000000000000C00ull, 0x3FFF, 1.0 + 2 * 0x1p-52},      // exactly half, odd rounds up
        {0xFFFFFFFFFFFFFFFFull, 0x3FFF, 2.0},                    // carry into the exponent
        {0xC000000000000000ull, 0x3BCD, 2 * minDenormal},        // 1.5 smallest subnormals: tie to even
        {0x8000000000000000ull, 0x7FFE, std::numeric_limits<double>::infinity()},
        {0x8000000000000000ull, 0x0001, 0.0},
        {0x4000000000000000ull, 0x0000, 0.0},                    // extended denormal
    };
    for (const Narrow& n : narrows) {
        uint8_t in[10];
        // Same layout as the stream: the mantissa little-endian in bytes 0 to 7, then the exponent
        // in bytes 8 and 9.
        for (int i = 0; i < 8; ++i) in[i] = static_cast<uint8_t>(n.mant >> (8 * i));
        in[8] = static_cast<uint8_t>(n.exp);
        in[9] = static_cast<uint8_t>(n.exp >> 8);
        EXPECT_EQ(ExtendedToDouble(in), n.expected) << std::hex << n.mant << " " << n.exp;
    }
}

TEST_F(ObjectStreamTest, IdentifiersWithBareTagsAndOtherAcceptedTagsOnReading) {
    TMemoryStream s;
    TQorWriter w(s);
    // Names are matched ignoring case ("TRUE"). The first four become single bare tags with no
    // text, while "" and shRed keep the identifier tag and a length byte.
    for (const char* id : {"False", "TRUE", "nil", "null", "", "shRed"}) w.WriteIdent(id);
    // The expected bytes are only compared after FlushBuffer has passed the writer's output to s.
    w.FlushBuffer();
    EXPECT_EQ(s.Bytes(), B({0x08, 0x09, 0x0D, 0x00, 0x07, 0x00, 0x07}) + S("shRed"));

    // Single, currency, date, wide string and integer-for-float all read.
    const std::string props = S("Price") + B({0x10}) + std::string("\x10\x27\0\0\0\0\0\0", 8) +  // currency 1.0
                              S("Name") + B({0x12}) + Le32(2) + B({0xB0, 0x00, 'x', 0x00}) +   // "°x"
                              S("Qty") + B({0x13, 7, 0, 0, 0, 0, 0, 0, 0});
    auto e = Load<TTestEntry>(Record("TTestEntry", props));
    EXPECT_EQ(e->Price(), 1.0);
    EXPECT_EQ(e->Name(), "\xC2\xB0x");
    EXPECT_EQ(e->Qty(), 7);
    // The single and the date bytes come from the raw bits of a float and a double, so no hand
    // encoding is needed. Price takes the date's double unchanged.
    float f = 2.5f;
    uint32_t u;
    std::memcpy(&u, &f, 4);
    double d = 40000.5;
    uint64_t du;
    std::memcpy(&du, &d, 8);
    std::string p2 = S("Price") + B({0x0F}) + Le32(u);
    EXPECT_EQ(Load<TTestEntry>(Record("TTestEntry", p2))->Price(), 2.5);
    p2 = S("Price") + B({0x11}) + Le32(static_cast<uint32_t>(du)) + Le32(static_cast<uint32_t>(du >> 32));
    EXPECT_EQ(Load<TTestEntry>(Record("TTestEntry", p2))->Price(), 40000.5);
}

TEST_F(ObjectStreamTest, UnknownAndUnreadablePropertiesAreSkipped) {
    // Each bad entry is skipped whole and parsing resumes at the next name, which is why Name and
    // Flag at the end still load.
    const std::string props =
        S("Gone") + B({0x01, 0x06, 0x01, 'q', 0x01, 0x02, 0x05, 0x00, 0x00}) +   // nested value lists
        S("Qty") + B({0x06, 0x01, '7'}) +                                         // wrong kind
        S("Shade") + B({0x07}) + S("shPurple") +                                   // unknown identifier
        S("Shades") + B({0x0B}) + S("shGreen") + S("shNope") + B({0x00}) +         // unknown set element
        S("Nowhere.Deep") + B({0x0A}) + Le32(2) + B({1, 2}) +                      // no such path
        S("Coll") + B({0x0E, 0x02, 0x01, 0x01}) + S("X") + B({0x02, 0x01, 0x00, 0x00}) +  // collection
        S("Name") + B({0x06, 0x02, 'o', 'k'}) + S("Flag") + B({0x09});
    auto e = std::make_unique<TTestEntry>();
    // Values set before reading show which properties the skipped entries left untouched.
    e->SetQty(3);
    e->SetShade(TShade::shBlue);
    const std::string bytes = Record("TTestEntry", props);
    TReadOnlyMemoryStream s(bytes);
    e->ReadFromStream(s);
    EXPECT_EQ(e->Name(), "ok");
    EXPECT_TRUE(e->Flag());
    EXPECT_EQ(e->Qty(), 3);
    EXPECT_EQ(e->Shade(), TShade::shBlue);
    // The set entry that holds an unknown element leaves Shades at 0.
    EXPECT_EQ(e->Shades(), 0);
    // The position reaching the size shows that the skipped entries and the end byte were all
    // consumed.
    EXPECT_EQ(s.Position(), s.Size());

    // A record length of 0 (older writers) reads the same.
    std::string rec = Record("TTestEntry", S("Name") + B({0x06, 0x01, 'z'}));
    // Bytes 2 to 5 are the Le32 length after the two tag bytes, and zeroing them gives the
    // zero-length form.
    rec.replace(2, 4, std::string(4, '\0'));
    EXPECT_EQ(Load<TTestEntry>(rec)->Name(), "z");
}

TEST_F(ObjectStreamTest, StructuralFaultsRaise) {
    struct Case {
        const char* what;
        std::string bytes;
        std::string message;
    };
    const std::string good = Record("TTiny", S("Name") + B({0x06, 0x01, 'a'}));
    // Running out of input is a read error, even when a long-string length points far past the
    // end. A length with the top bit set, which is negative as signed, and an unknown tag are
    // invalid values instead.
    const Case cases[] = {
        {"truncated", good.substr(0, good.size() - 3), "Stream read error"},
        {"empty", "", "Stream read error"},
        {"unknown class", Record("TNoSuchThing", ""), "Class TNoSuchThing not found"},
        {"not a record", B({0x02, 0x01}), "Invalid stream format"},
        {"long string longer than the input",
         Record("TTiny", S("Name") + B({0x0C}) + Le32(0x7FFFFFF0) + "abc"), "Stream read error"},
        {"negative length", Record("TTiny", S("Name") + B({0x0C}) + Le32(0xFFFFFFFF)), "Invalid property value"},
        {"unknown tag", Record("TTiny", S("Name") + B({0x20})), "Invalid property value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TTiny t;
        TReadOnlyMemoryStream s(c.bytes);
        try {
            t.ReadFromStream(s);
            // Reached only when the read finished without throwing.
            ADD_FAILURE() << "no error";
        } catch (const EStreamError& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
}

TEST_F(ObjectStreamTest, ListsStreamTheirItemsInPL) {
    TTestList empty;
    const std::string emptyBytes = Save(empty);
    // An empty list still writes PL, a three-byte binary block. The byte after its opening 01 is
    // the ownership flag as a bare boolean tag: 09 for this default list and 08 for list(false)
    // below, which is how the loaded copy learns that OwnsObjects is false.
    EXPECT_EQ(emptyBytes, Record("TTestList", S("PL") + B({0x0A, 0x03, 0, 0, 0, 0x01, 0x09, 0x00})));

    // a and b live on the stack, so this list must not own them.
    TTestList list(false);
    TTiny a, b;
    a.SetName("a");
    b.SetCount(1);
    list.Add(&a);
    list.Add(&b);
    list.SetTitle("T");
    const std::string items = B({0x01, 0x08}) + Record("TTiny", S("Name") + B({0x06, 0x01, 'a'})) +
                              Record("TTiny", S("Count") + B({0x02, 0x01})) + B({0x00});
    const std::string bytes = Save(list);
    // Title comes before PL, and the PL length is exactly the item bytes: two complete nested
    // records between the list's start and end bytes.
    EXPECT_EQ(bytes, Record("TTestList", S("Title") + B({0x06, 0x01, 'T'}) + S("PL") + B({0x0A}) +
                                             Le32(static_cast<uint32_t>(items.size())) + items));

    auto back = Load<TTestList>(bytes);
    ASSERT_EQ(back->Count(), 2);
    EXPECT_FALSE(back->OwnsObjects());
    EXPECT_EQ(back->Title(), "T");
    EXPECT_EQ(back->ItemAs<TTiny>(0)->Name(), "a");
    EXPECT_EQ(back->ItemAs<TTiny>(1)->Count(), 1);
    // a non-owning list read from a stream made its items; free them here
    for (int i = 0; i < back->Count(); ++i) delete back->Items(i);
}

TEST_F(ObjectStreamTest, ClassNotFoundInsideAListKeepsTheItemsBefore) {
    // The middle record names an unregistered class, so reading stops there.
    const std::string items = B({0x01, 0x09}) + Record("TTiny", "") + Record("TGone", "") + Record("TTiny", "") +
                              B({0x00});
    const std::string bytes = Record("TTestList", S("PL") + B({0x0A}) + Le32(uint32_t(items.size())) + items);
    TTestList list;
    TReadOnlyMemoryStream s(bytes);
    // The inner catch checks the message and then rethrows so that EXPECT_THROW still sees
    // EClassNotFound.
    EXPECT_THROW(
        {
            try {
                list.ReadFromStream(s);
            } catch (const EClassNotFound& e) {
                EXPECT_EQ(e.Message(), "Class TGone not found");
                throw;
            }
        },
        EClassNotFound);
    // Only the TTiny before TGone was added; the one after it is never reached.
    EXPECT_EQ(list.Count(), 1);
}

TEST_F(ObjectStreamTest, AliasesAreWrittenAndResolved) {
    TQorPersistList plain;
    // TQorPersistList is written under its alias TRPL, not its own name.
    EXPECT_EQ(Save(plain), Record("TRPL", S("PL") + B({0x0A, 0x03, 0, 0, 0, 0x01, 0x09, 0x00})));
    const std::string rp = Record("TRP", "");
    TReadOnlyMemoryStream s(rp);
    // On reading, TRP resolves to TQorPersistent.
    auto obj = TQorPersistent::ReadObject(s);
    EXPECT_EQ(obj->ClassName(), "TQorPersistent");

    RegisterAlias(TTiny::StaticClass(), "TT");
    // Alias lookup ignores case.
    EXPECT_EQ(FindStreamClass("tt"), &TTiny::StaticClass());
    // Registering the same alias again for the same class is accepted; only a different class is
    // refused.
    EXPECT_NO_THROW(RegisterAlias(TTiny::StaticClass(), "TT"));
    EXPECT_THROW(RegisterAlias(TTestEntry::StaticClass(), "TT"), EListError);
    TTiny t;
    // While the alias exists it replaces the class name on writing, and after UnRegisterAlias the
    // full name comes back.
    EXPECT_EQ(Save(t), Record("TT", ""));
    UnRegisterAlias("TT");
    EXPECT_EQ(FindStreamClass("TT"), nullptr);
    EXPECT_EQ(Save(t), Record("TTiny", ""));
}

TEST_F(ObjectStreamTest, NestingIsBounded) {
    // A list inside a list inside a list... deeper than any real file.
    std::string rec = Record("TTestList", "");
    // Each pass wraps the previous record as the only item of a new list, giving 200 levels.
    for (int i = 0; i < 200; ++i) {
        const std::string items = B({0x01, 0x09}) + rec + B({0x00});
        rec = Record("TTestList", S("PL") + B({0x0A}) + Le32(uint32_t(items.size())) + items);
    }
    TTestList list;
    TReadOnlyMemoryStream s(rec);
    // The reader stops at its depth limit with EReadError instead of recursing through every
    // level.
    EXPECT_THROW(list.ReadFromStream(s), EReadError);

    std::string deep = S("Gone");
    // 500 value-list openings under an unknown name: skipping them is bounded by the same limit.
    for (int i = 0; i < 500; ++i) deep += B({0x01});
    EXPECT_THROW(Load<TTiny>(Record("TTiny", deep)), EReadError);
}

TEST_F(ObjectStreamTest, ConsecutiveRecordsReadFromOneStream) {
    TMemoryStream s;
    TTiny a, b;
    a.SetName("first");
    b.SetName("second");
    a.WriteToStream(s);
    b.WriteToStream(s);
    s.SetPosition(0);
    auto x = TQorPersistent::ReadObject(s);
    // Each ReadObject consumes exactly one record, so the second read starts where the first
    // ended.
    auto y = TQorPersistent::ReadObject(s);
    EXPECT_EQ(static_cast<TTiny*>(x.get())->Name(), "first");
    EXPECT_EQ(static_cast<TTiny*>(y.get())->Name(), "second");
    EXPECT_EQ(s.Position(), s.Size());
}

TEST_F(ObjectStreamTest, TypedFilesSignatureAndTexts) {
    TTestHome home("objstream");
    const std::string path = home.Path("list.tst");
    TTestList list;
    auto* e = new TTestEntry;
    // The pound sign must survive the single-byte encoding and come back as the same UTF-8.
    e->SetName("Part \xC2\xA3");
    list.Add(e);
    list.SaveToFile(path);
    const std::string bytes = ReadFileBytes(path);
    // A file is an eight-byte signature followed by the same record that Save produces.
    EXPECT_EQ(bytes.substr(0, 8), B({'T', 'S', 'T', 'U', 0xAA, 'T', 'S', 'T'}));
    EXPECT_EQ(bytes.substr(8), Save(list));

    auto loaded = TQorPersistList::CreateFromFile<TTestList>(path);
    ASSERT_EQ(loaded->Count(), 1);
    EXPECT_EQ(loaded->ItemAs<TTestEntry>(0)->Name(), "Part \xC2\xA3");

    TOtherList other;
    other.Add(new TTiny);
    try {
        other.LoadFromFile(path);
        ADD_FAILURE();
    } catch (const EInvalidFileSignature& err) {
        EXPECT_EQ(err.Message(), "Invalid File Type in TOtherList");
    }
    // TOtherList expects a different signature, which the message reports with its class name.
    EXPECT_EQ(other.Count(), 1);  // the signature is checked before the list changes

    try {
        list.LoadFromFile(path + ".missing");
        ADD_FAILURE();
    } catch (const EFileDoesNotExist& err) {
        EXPECT_EQ(err.Message(), path + ".missing : File Does Not Exist");
    }
    // Four bytes are shorter than the signature, so reading the signature itself fails.
    TReadOnlyMemoryStream shortStream(std::string_view("TSTU"));
    EXPECT_THROW(list.LoadFromStream(shortStream), EReadError);

    // A class without a signature writes none.
    TTiny t;
    TMemoryStream m;
    t.SaveToStream(m);
    // A class without a signature makes SaveToStream write just the record.
    EXPECT_EQ(m.Bytes(), Save(t));
}

TEST_F(ObjectStreamTest, FailingSaveLeavesThePreviousFile) {
    TTestHome home("objstream");
    const std::string path = home.Path("keep.tst");
    TTestList list;
    auto* good = new TTiny;
    good->SetName("good");
    list.Add(good);
    list.SaveToFile(path);
    const std::string before = ReadFileBytes(path);

    auto* broken = new TTiny;
    // This item throws while it is written, partway through the list.
    broken->failOnWrite = true;
    list.Add(broken);
    try {
        list.SaveToFile(path);
        ADD_FAILURE();
    } catch (const Exception& err) {
        EXPECT_EQ(err.Message(), "1");  // the failing item's index
    }
    // The earlier file is unchanged byte for byte.
    EXPECT_EQ(ReadFileBytes(path), before);
    // No leftover file whose name contains ".keep.tst." may remain in the folder after the failed
    // save.
    for (const auto& f : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()))
        EXPECT_EQ(f.path().filename().string().find(".keep.tst."), std::string::npos) << f.path();
}

TEST_F(ObjectStreamTest, ListAssignMakesIndependentCopies) {
    TTestList src(true);
    for (int i = 0; i < 3; ++i) {
        auto* e = new TTestEntry;
        e->SetName("e" + std::to_string(i));
        e->SetQty(i);
        e->Notes()->Add("n");
        src.Add(e);
    }
    TOtherList dst(false);
    dst.Assign(&src);
    ASSERT_EQ(dst.Count(), 3);
    // The copies are new objects, so dst becomes owning even though it was built non-owning.
    EXPECT_TRUE(dst.OwnsObjects());
    for (int i = 0; i < 3; ++i) {
        // The pointers differ but the streamed bytes are equal, so each item is a separate copy of
        // the same data.
        EXPECT_NE(dst.Items(i), src.Items(i));
        EXPECT_EQ(Save(*dst.Items(i)), Save(*src.Items(i)));
    }
    src.ItemAs<TTestEntry>(0)->SetName("changed");
    // Changing the source afterwards does not reach the copy.
    EXPECT_EQ(dst.ItemAs<TTestEntry>(0)->Name(), "e0");

    TTiny notAList;
    // A source that is not a list, or null, raises EInvalidCast and dst keeps its three items.
    EXPECT_THROW(dst.Assign(&notAList), EInvalidCast);
    EXPECT_THROW(dst.Assign(nullptr), EInvalidCast);
    EXPECT_EQ(dst.Count(), 3);
}

TEST_F(ObjectStreamTest, ReaderErrorsRaiseWhenNotHandled) {
    const std::string bytes = Record("TTiny", S("Gone") + B({0x02, 0x01}));
    TTiny t;
    TReadOnlyMemoryStream s(bytes);
    TQorReader r(s);
    // The handler leaves handled false, so the unknown property Gone raises instead of being
    // skipped as in the default reading.
    r.OnError = [](TQorReader*, const std::string&, bool& handled) { handled = false; };
    try {
        // std::nullopt means no identifier is expected.
        r.ReadObject(std::nullopt, t);
        ADD_FAILURE();
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), "Property Gone does not exist");
    }
    // An expected identifier that differs.
    TReadOnlyMemoryStream s2(bytes);
    TQorReader r2(s2);
    // The record's identifier is not "X", so reading raises EIDMismatch.
    EXPECT_THROW(r2.ReadObject(std::string("X"), t), EIDMismatch);
}
