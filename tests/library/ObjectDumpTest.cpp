/*
 * Checks that DumpObjectFileJson renders a saved object stream as JSON with the signature,
 * classes, properties and owned items, whether the stream was saved plain or with a key. Malformed
 * bytes must raise an Exception that names the fault and its byte offset. DumpIniFormJson is
 * checked on an INI file whose numbered sections become ordered JSON entries. Compact strips the
 * layout so the expected text can be written on a few lines.
 */
#include "library/ObjectDump.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/TestHome.h"
#include "tests/fixtures/ObjectStreamTestClasses.h"

using namespace ortello;
using namespace ortello::test;

namespace {

std::string Compact(std::string s) {
    // The dump is indented; compare without the layout.
    std::string out;
    bool inString = false;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        // A quote opens or closes a string unless the byte before it is a backslash. Spaces and
        // newlines inside strings are kept.
        if (c == '"' && (i == 0 || s[i - 1] != '\\')) inString = !inString;
        if (!inString && (c == ' ' || c == '\n')) continue;
        out += c;
    }
    return out;
}

}  // namespace

TEST(ObjectDump, TypedFileAsJson) {
    RegisterTestClasses();
    TTestList list;
    // The title's UTF-8 bytes come out unchanged in the JSON.
    list.SetTitle("Q\xC2\xB0");
    auto* e = new TTestEntry;
    e->SetQty(300);
    e->SetPrice(2.5);
    e->SetFlag(true);
    // Bits 1 and 2 appear in the dump as the names shGreen and shBlue.
    e->SetShades(0b110);
    e->Notes()->Add("n");
    list.Add(e);
    TMemoryStream s;
    list.SaveToStream(s);
    EXPECT_EQ(Compact(DumpObjectFileJson(s.Bytes(), "")),
              R"({"signature":"TSTU","object":{"id":"","class":"TTestList","properties":[["Title","Q°"]],)"
              R"("owns":true,"items":[{"id":"","class":"TTestEntry","properties":[["Qty",300],["Price",2.5],)"
              R"(["Shade",{"ident":"shRed"}],["Flag",true],["Shades",{"set":["shGreen","shBlue"]}],)"
              R"(["Notes.Strings",["n"]]]}]}})");

    TMemoryStream enc;
    list.SaveToStream(enc, "key");
    // A stream saved with a key and dumped with the same key gives exactly the plain dump.
    EXPECT_EQ(DumpObjectFileJson(enc.Bytes(), "key"), DumpObjectFileJson(s.Bytes(), ""));

    TTiny t;
    TMemoryStream plain;
    t.SaveToStream(plain);
    const std::string tiny = Compact(DumpObjectFileJson(plain.Bytes(), ""));
    // A stream from TTiny gives a null signature and an empty property list.
    EXPECT_EQ(tiny, R"({"signature":null,"object":{"id":"","class":"TTiny","properties":[]}})");
}

TEST(ObjectDump, MalformedInputNamesTheFaultAndOffset) {
    struct Case {
        std::string bytes;
        std::string message;
    };
    const std::string head = std::string("\x01\x04\0\0\0\0\x07\0\x07\x01X", 11);
    // Each case gives the exact message, offset included, that the dump must throw. Getting past
    // the call without a throw counts as a failure.
    const Case cases[] = {
        {"", "unexpected end of data reading a record at byte offset 0"},
        {std::string("\x02", 1), "expected the start of an object record (01) at byte offset 0"},
        {head, "unexpected end of data in the record's properties at byte offset 11"},
        {head + "\x01p\x0C\xFF\xFF\xFF\x7F", "a long string of 2147483647 bytes runs past the end of the data at byte offset 18"},
        {head + "\x01p\x30", "unknown value tag 48 at byte offset 13"},
        {head + std::string("\0\0", 2), "unexpected bytes after the object record at byte offset 12"},
        {head + std::string("\x02PL\x0A\x02\0\0\0\x01\x07", 10), "expected the owns-objects flag (08 or 09) at byte offset 20"},
    };
    for (const Case& c : cases) {
        try {
            DumpObjectFileJson(c.bytes, "");
            ADD_FAILURE() << c.message;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
    // A long run of repeated bytes after a property name must end in an Exception.
    std::string deep = head + "\x01p";
    deep.append(1000, '\x01');
    EXPECT_THROW(DumpObjectFileJson(deep, ""), Exception);
}

TEST(ObjectDump, IniFormSectionsInNumberOrder) {
    TTestHome home("dump");
    const std::string path = home.Path("form.ini");
    // Only sections named P followed by a number count, so Other and Px are left out. The text
    // after " - " becomes the title, and sections come out by number, 0 before 2, whatever their
    // order in the file.
    WriteFileAtomic(path, "[Other]\r\na=1\r\n[P2 - TStringList]\r\n0=x\r\n[P0]\r\nItem Count=2\r\n[Px]\r\nq=1\r\n");
    EXPECT_EQ(Compact(DumpIniFormJson(path, "P")),
              R"({"sections":[{"number":0,"title":"","lines":["Item Count=2"]},)"
              R"({"number":2,"title":"TStringList","lines":["0=x"]}]})");
}
