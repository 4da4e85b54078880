/*
 * Tests how persistent objects are written to and read back from INI files and streams. A list
 * saves as numbered sections under a prefix. Section 0 holds the item count, each later section
 * holds one object's type and properties, and nested objects get their own "N - Class" sections.
 * Loaded items are checked against the originals by comparing the bytes each writes to a stream.
 * The tests also cover loads from self-referencing sections, spaced property names, the
 * special-property routine registry, enciphered streams, and component streams whose references
 * resolve through the owner. Each test registers its classes and gets a fresh test home directory
 * in SetUp.
 */
#include "library/PersistentIni.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "library/Blowfish.h"
#include "library/PersistComponent.h"
#include "tests/TestHome.h"
#include "tests/fixtures/ObjectStreamTestClasses.h"

using namespace ortello;
using namespace ortello::test;

namespace {

// An owning list: its constructor passes true, which shows up in the saved file as "Owns
// Object=1". SetUp registers it so a saved "Type=TCustomPartList" entry can be matched on load.
class TCustomPartList : public TQorPersistList {
    ORTELLO_CLASS()
public:
    TCustomPartList() : TQorPersistList(true) {}
};

// Registers only the class name and its parent. The class adds no properties of its own.
const TClassInfo& TCustomPartList::StaticClass() {
    static const TClassInfo& info =
        *ClassBuilder<TCustomPartList>("TCustomPartList", &TQorPersistList::StaticClass()).Build();
    return info;
}

// A component with a string property and a component-reference property, used for the stream and
// INI forms of components. loadedCalls lets the tests check that Loaded runs once per load.
class TCopySettings : public TQORPersistComponent {
    ORTELLO_CLASS()
public:
    using TQORPersistComponent::TQORPersistComponent;
    std::string Format() const { return format_; }
    void SetFormat(std::string_view v) { format_ = std::string(v); }
    TComponent* Target() const { return target_; }
    void SetTarget(TComponent* c) { target_ = c; }
    int loadedCalls = 0;
    bool wasLoading = false;
    // Counts the call before handing on to the base, so the count goes up even if the base throws.
    void Loaded() override {
        ++loadedCalls;
        TQORPersistComponent::Loaded();
    }

private:
    std::string format_;
    TComponent* target_ = nullptr;
};

// The factory creates the component with a null owner. Target is typed as a TComponent, so the
// stream holds the referenced component's name (here "Grid") rather than its contents.
const TClassInfo& TCopySettings::StaticClass() {
    static const TClassInfo& info =
        *ClassBuilder<TCopySettings>("TCopySettings", &TQORPersistComponent::StaticClass())
             .Factory([] { return std::unique_ptr<TObject>(new TCopySettings(nullptr)); })
             .Prop("Format", TypeString(), &TCopySettings::Format, &TCopySettings::SetFormat)
             .Prop("Target", TComponent::StaticClass().TypeInfo(), &TCopySettings::Target, &TCopySettings::SetTarget)
             .Build();
    return info;
}

class PersistentIniTest : public ::testing::Test {
protected:
    // Class registration runs before every test, so the saved type names can be matched by any
    // load the test performs.
    void SetUp() override {
        RegisterTestClasses();
        RegisterClass(TCustomPartList::StaticClass());
        home_ = std::make_unique<TTestHome>("ini");
    }
    void TearDown() override { home_.reset(); }
    std::string Path(const char* name) const { return home_->Path(name); }
    std::unique_ptr<TTestHome> home_;
};

// Returns an object's stream bytes, which serve as a comparable fingerprint of all its streamed
// properties.
std::string Save(TQorPersistent& obj) {
    TMemoryStream s;
    obj.WriteToStream(s);
    return s.Bytes();
}

}  // namespace

// The file already holds a foreign section and a stale section under the same prefix. The save
// must keep the foreign one and drop the stale one. The layout is: section 0 holds the count, 1
// the list itself, 2 and 3 the items, 4 the notes list and 5 the contact.
TEST_F(PersistentIniTest, ListOfTwoItemsWithDefaultPrefix) {
    const std::string path = Path("CustomParts.ini");
    WriteFileAtomic(path, "[Other]\r\nx=1\r\n\r\n[CustomPartList9]\r\nstale=1\r\n");
    TCustomPartList list;
    auto* a = new TTestEntry;
    a->SetName("10\xC2\xB0 mount");
    a->SetQty(2);
    a->SetFlag(true);
    a->SetShades(0b011);
    // This sum has no short exact decimal form, so the text round trip of a double is really
    // exercised.
    a->SetPrice(0.1 + 0.2);
    a->Notes()->Add("first");
    a->Notes()->Add("second");
    auto* b = new TTiny;
    b->SetName("b");
    list.Add(a);
    list.Add(b);
    list.SaveToINIFile(path, "");

    TQORINIFile ini(path);
    EXPECT_EQ(ini.ReadString("Other", "x", ""), "1");
    EXPECT_EQ(ini.IndexOfSection("CustomPartList9"), -1);
    // The count covers all six sections, 0 through 5, not just the two list items.
    EXPECT_EQ(ini.ReadString("CustomPartList0", "Item Count", ""), "6");
    EXPECT_EQ(ini.ReadString("CustomPartList1", "Type", ""), "TCustomPartList");
    // This is the inclusive range of sections that hold the list's items.
    EXPECT_EQ(ini.ReadString("CustomPartList1", "List Items", ""), "2-3");
    EXPECT_EQ(ini.ReadString("CustomPartList1", "Owns Object", ""), "1");
    EXPECT_EQ(ini.ReadString("CustomPartList2", "Type", ""), "TTestEntry");
    EXPECT_EQ(ini.ReadString("CustomPartList2", "Flag", ""), "1");
    EXPECT_EQ(ini.ReadString("CustomPartList2", "Shades", ""), "[shRed,shGreen]");
    EXPECT_EQ(ini.ReadString("CustomPartList2", "Shade", ""), "shRed");
    EXPECT_EQ(ini.ReadString("CustomPartList2", "Notes", ""), "CustomPartList4");
    EXPECT_EQ(ini.ReadString("CustomPartList3", "Type", ""), "TTiny");
    EXPECT_EQ(ini.ReadString("CustomPartList2", "Contact", ""), "CustomPartList5");
    // A nested object's section name carries its class after the number. Its line keys count from
    // zero, so key "1" is the second note.
    EXPECT_EQ(ini.ReadString("CustomPartList4 - TStringList", "Line Count", ""), "2");
    EXPECT_EQ(ini.ReadString("CustomPartList4 - TStringList", "1", ""), "second");
    EXPECT_EQ(ini.ReadString("CustomPartList5 - TTestContact", "Type", ""), "TTestContact");
    // No "Secret" key is written, so the supplied default comes back.
    EXPECT_EQ(ini.ReadString("CustomPartList2", "Secret", "absent"), "absent");
    EXPECT_NE(ReadFileBytes(path).find("10\xB0 mount"), std::string::npos);  // Windows-1252 on disk

    // The target list starts with a stray item, and after the load it holds exactly the two saved
    // ones. Loading replaces the contents rather than appending to them.
    TCustomPartList back;
    back.Add(new TTiny);
    back.LoadFromINIFile(path, "");
    ASSERT_EQ(back.Count(), 2);
    EXPECT_EQ(Save(*back.Items(0)), Save(*a));
    EXPECT_EQ(Save(*back.Items(1)), Save(*b));

    // A removed section no longer matches the recorded count, and nothing changes.
    TQORINIFile edit(path);
    // The file still records 6 sections, but only 5 remain after the erase, so the load must raise
    // EItemCountMismatch.
    edit.EraseSection("CustomPartList3");
    edit.UpdateFile();
    try {
        back.LoadFromINIFile(path, "");
        ADD_FAILURE();
    } catch (const EItemCountMismatch& e) {
        EXPECT_EQ(e.Message(), "Number of Items Does Not Match Those Recorded");
    }
    EXPECT_EQ(back.Count(), 2);
}

// Section L1 claims an enormous item range, and L2's range covers L1 and L2 itself. The test
// expects the load to end with two top-level items: L1 with none, and L2 with two empty lists.
TEST_F(PersistentIniTest, HostileSectionReferencesAreBounded) {
    const std::string path = Path("loop.ini");
    WriteFileAtomic(path,
                    "[L0]\r\nItem Count=3\r\n[L1]\r\nType=TCustomPartList\r\nList Items=1-2000000000\r\n"
                    "[L2]\r\nType=TCustomPartList\r\nList Items=1-2\r\nOwns Object=1\r\n");
    TCustomPartList list;
    list.LoadFromINIFile(path, "L");
    // Every section is read at most once per load, however the ranges point.
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(static_cast<TCustomPartList*>(list.Items(0))->Count(), 0);
    EXPECT_EQ(static_cast<TCustomPartList*>(list.Items(1))->Count(), 2);  // two empty lists
}

// GetDefaultPrefix drops the leading "T" of the class name. SpacedPropName puts a space before a
// capital that follows a lower-case letter, segment by segment. In "Address2Line" the capital
// follows a digit, so nothing changes.
TEST_F(PersistentIniTest, DefaultPrefixAndSpacedNames) {
    EXPECT_EQ(TTestList().GetDefaultPrefix(), "TestList");
    EXPECT_EQ(TINISpecialProp().GetDefaultPrefix(), "INISpecialProp");
    EXPECT_EQ(SpacedPropName("CompanyName"), "Company Name");
    EXPECT_EQ(SpacedPropName("ContactInfo.CompanyName"), "Contact Info.Company Name");
    EXPECT_EQ(SpacedPropName("Address2Line"), "Address2Line");

    const std::string path = Path("site.txt");
    WriteFileAtomic(path, "[Site]\r\nName=Depot\r\nQty=12\r\nContact.Phone=555\r\nContact Ext=x\r\nShade=shBlue\r\n");
    TQORINIFile ini(path);
    TTestEntry e;
    e.Contact()->SetExt(4);
    // ReadFromINISection accepts the dotted "Contact.Phone" key for a nested property. Enumeration
    // values are read by identifier, as with "shBlue".
    e.ReadFromINISection(ini, "Site");
    EXPECT_EQ(e.Name(), "Depot");
    EXPECT_EQ(e.Qty(), 12);
    EXPECT_EQ(e.Contact()->Phone(), "555");
    EXPECT_EQ(e.Contact()->Ext(), 4);  // "Contact Ext" is neither form; kept
    EXPECT_EQ(e.Shade(), TShade::shBlue);
    // A TQORINIFile built with no path works purely in memory, which is enough for
    // ReadFromINISection.
    TQORINIFile spaced;
    spaced.WriteString("S", "Contact.Phone", "1");
    spaced.WriteString("S", "Contact.Ext", "7");
    TTestEntry f;
    f.ReadFromINISection(spaced, "S");
    EXPECT_EQ(f.Contact()->Ext(), 7);
}

// Find returns the entry registered for the closest ancestor that has one. TStringList resolves to
// TStrings, and the others resolve to TPersistent, TQorPersistent and TComponent respectively.
TEST_F(PersistentIniTest, RoutineRegistryPicksTheMostDerivedClass) {
    EXPECT_EQ(INISpecialProps().Find(TStringList::StaticClass())->Class, &TStrings::StaticClass());
    EXPECT_EQ(INISpecialProps().Find(TTestContact::StaticClass())->Class, &TPersistent::StaticClass());
    EXPECT_EQ(INISpecialProps().Find(TCustomPartList::StaticClass())->Class, &TQorPersistent::StaticClass());
    EXPECT_EQ(INISpecialProps().Find(TCopySettings::StaticClass())->Class, &TComponent::StaticClass());
}

TEST_F(PersistentIniTest, EncipheredVariants) {
    TTestList list;
    auto* e = new TTestEntry;
    e->SetName("secret part");
    list.Add(e);
    const std::string key60(60, 'k');
    const std::string key56(56, 'k');
    TMemoryStream a, b, plain;
    list.SaveToStream(a, key60);
    list.SaveToStream(b, key56);
    list.SaveToStream(plain);
    // The test expects a 60-character key to encipher exactly like its first 56 characters.
    EXPECT_EQ(a.Bytes(), b.Bytes());
    EXPECT_EQ(a.Bytes().substr(0, 8), plain.Bytes().substr(0, 8));  // signature stays plain
    // A fixed five-character marker starts the enciphered part, right after the plain 8-byte
    // signature.
    EXPECT_EQ(a.Bytes().substr(8, 5), "ACTIV");
    EXPECT_EQ(a.Bytes().find("secret"), std::string::npos);

    TTestList back;
    // The stream must be rewound, because SaveToStream left its position at the end.
    a.SetPosition(0);
    back.LoadFromStream(a, key60);
    ASSERT_EQ(back.Count(), 1);
    EXPECT_EQ(back.ItemAs<TTestEntry>(0)->Name(), "secret part");

    // The whole typed stream enciphered: signature inside.
    const std::string blob = list.SaveEncryptedToField("key");
    EXPECT_EQ(blob.substr(0, 5), "ACTIV");
    TTestList fromBlob;
    fromBlob.LoadEncryptedFromBlob(blob, "key");
    EXPECT_EQ(fromBlob.Count(), 1);
    // An empty key is plain.
    EXPECT_EQ(list.SaveEncryptedToField(""), plain.Bytes());
    // Cutting off the plain 8-byte signature leaves plain bytes with no marker, so ReadEncrypted
    // rejects them with ESignatureErr.
    const std::string notEnciphered = plain.Bytes().substr(8);
    TReadOnlyMemoryStream wrong(notEnciphered);
    TTestList w;
    EXPECT_THROW(w.ReadEncrypted(wrong, "key"), ESignatureErr);
}

// The component stream holds the class name and the component name, then each property as its
// name, a kind byte and the value, and ends with two zero bytes. The inherited Tag is written
// before Format and Target, and Target is written as the name of the referenced sibling.
TEST_F(PersistentIniTest, ComponentStreamWithOwnerAsRoot) {
    TComponent owner;
    owner.SetName("DataModule1");
    auto* grid = new TComponent(&owner);
    grid->SetName("Grid");
    auto* settings = new TCopySettings(&owner);
    settings->SetName("Copier");
    settings->SetFormat("csv");
    settings->SetTag(3);
    settings->SetTarget(grid);
    TMemoryStream s;
    settings->SaveToStream(s);
    // Builds a string with a one-byte length prefix, so it only works for texts shorter than 256
    // characters.
    auto str = [](std::string_view t) { return std::string(1, char(t.size())) + std::string(t); };
    EXPECT_EQ(s.Bytes(), str("TCopySettings") + str("Copier") + str("Tag") + std::string("\x02\x03", 2) +
                             str("Format") + std::string("\x06\x03", 2) + "csv" + str("Target") + "\x07" +
                             str("Grid") + std::string(2, '\0'));

    auto* copy = new TCopySettings(&owner);
    s.SetPosition(0);
    // The copy has the same owner, so the stored name "Grid" resolves back to the same sibling.
    // Loaded runs exactly once, and the loading flag is cleared afterwards.
    copy->LoadFromStream(s);
    EXPECT_EQ(copy->Format(), "csv");
    EXPECT_EQ(copy->Tag(), 3);
    EXPECT_EQ(copy->Target(), grid);
    EXPECT_EQ(copy->loadedCalls, 1);
    EXPECT_FALSE(copy->IsLoading());

    // Reader errors are raised for components.
    std::string bad = str("TCopySettings") + str("Copier2") + str("Gone") + "\x09" + std::string(2, '\0');
    TReadOnlyMemoryStream bs(bad);
    auto* other = new TCopySettings(&owner);
    EXPECT_THROW(other->LoadFromStream(bs), EReadError);
    EXPECT_FALSE(other->IsLoading());

    EXPECT_THROW(copy->LoadFromFile(Path("none.dat")), EFileDoesNotExist);

    // INI form: section 0 names the component's section.
    const std::string ini = Path("ortello.dat");
    settings->SaveToINIFile(ini);
    TQORINIFile f(ini);
    EXPECT_EQ(f.ReadString("CopySettings0", "Copier", ""), "CopySettings1");
    EXPECT_EQ(f.ReadString("CopySettings0", "Item Count", ""), "2");
    EXPECT_EQ(f.ReadString("CopySettings1 - TCopySettings", "Format", ""), "csv");
    EXPECT_EQ(f.ReadString("CopySettings1 - TCopySettings", "Target", "none"), "none");
    auto* fromIni = new TCopySettings(&owner);
    fromIni->SetName("Copier");  // the key is the component's name
    // Renaming the original shows that the load depends only on the name held by the receiving
    // component.
    settings->SetName("Original");
    fromIni->LoadFromINIFile(ini);
    EXPECT_EQ(fromIni->Format(), "csv");
    EXPECT_EQ(fromIni->Tag(), 3);
}
