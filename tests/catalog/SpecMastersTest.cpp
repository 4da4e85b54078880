#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "catalog/SpecMasters.h"
#include "library/DataLocations.h"
#include "tests/TestHome.h"

using namespace ortello;

namespace {

const char* const kAntennas =
    "OldPartNum|PartNum|Freq|RPE|Gain_Low|Bogus|VSWR\r\n"
    "Old number|Part number|Frequency|Patterns\r\n"
    "; invented antennas\r\n"
    "X1|MD4S59|5.9 GHz|a.pat,b.pat|38.5|zzz|1.3\r\n"
    "\r\n"
    "#no record here, yet it counts\r\n"
    "Y9|MD6S59||  |40.1|ignored|1.2\r\n";

const char* const kConnectors =
    "PartNum|Details|MaxFreq|Weightkg|InContact\r\n"
    "Part|Details|Max. Frequency (GHz)|Weight (kg)|Inner contact\r\n"
    "KF12NMS-S|N male|11|0|silver\r\n"
    "KF12NFS-S|N female|0.0|0.125|\r\n";

std::unique_ptr<TLOMEntry> Part(const char* partNo, const char* specmaster) {
    auto e = std::make_unique<TLOMEntry>();
    e->SetPartNoText(partNo);
    e->SetSpecmaster(specmaster);
    return e;
}

std::vector<std::pair<std::string, std::string>> Values(TSpecMasters& s, const TLOMEntry& e) {
    TSpecMasterValidEntries list;
    const bool any = s.GetSpecValues(e, list);
    EXPECT_EQ(any, list.Count() > 0);
    std::vector<std::pair<std::string, std::string>> out;
    for (int i = 0; i < list.Count(); ++i) out.emplace_back(list.Entry(i)->Caption(), list.Entry(i)->Value());
    return out;
}

TEST(SpecMasters, FileReadingRules) {
    TBaseSpecMasterList list("MWAnts");
    list.LoadKindFromText(kAntennas, "MWAnts.dat");
    // The comment and the empty line add nothing; the marker line adds an empty record.
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.RecordClass(), &TMWAnts::StaticClass());
    const auto& x = static_cast<const TMWAnts&>(*list.Record(0));
    EXPECT_EQ(x.OldPartNum(), "X1");
    EXPECT_EQ(x.PartNum(), "MD4S59");
    EXPECT_EQ(x.RPE(), "a.pat,b.pat");
    EXPECT_EQ(x.PatternFiles().ToVector(), (std::vector<std::string>{"a.pat", "b.pat"}));
    EXPECT_EQ(list.Record(1)->PartNum(), "");
    EXPECT_EQ(list.Record(2)->PartNum(), "MD6S59");

    // Display names come from line 2 or, where it is short, the column name.
    EXPECT_EQ(list.DisplayName("RPE"), "Patterns");
    EXPECT_EQ(list.DisplayName("Gain_Low"), "Gain_Low");
    EXPECT_EQ(list.Captions().Count(), 7);

    // Binding stops at the first column that is no property: VSWR after Bogus is not read.
    std::string text;
    list.Select(x);
    ASSERT_TRUE(list.ValueText("Gain_Low", text));
    EXPECT_EQ(text, "38.5");
    ASSERT_TRUE(list.ValueText("VSWR", text));
    EXPECT_EQ(text, "");
    EXPECT_FALSE(list.ValueText("Bogus", text));

    // The first record holding the number, as part number or old part number.
    TBaseSpecMasterList order("FlexEW");
    order.LoadKindFromText("PartNum|OldPartNum\r\nP|O\r\nEW2|ew1\r\nEW1|\r\nEW3|EW1\r\n", "FlexEW.dat");
    EXPECT_EQ(order.FindRecord("Ew1"), order.Record(0));
    EXPECT_EQ(order.FindRecord("ew3"), order.Record(2));
    EXPECT_EQ(order.FindRecord("EW4"), nullptr);
}

TEST(SpecMasters, PatternFilesEndAtCodeZero) {
    TMWAnts record;
    const TPropInfo* rpe = TMWAnts::StaticClass().FindProperty("RPE");
    rpe->SetStr(record, std::string_view("a.pat,\0b.pat", 12));
    EXPECT_EQ(record.PatternFiles().ToVector(), (std::vector<std::string>{"a.pat", ""}));
}

TEST(SpecMasters, FaultyFiles) {
    TBaseSpecMasterList list("CoaxConn");
    try {
        list.LoadKindFromText("PartNum\r\nPart\r\n", "/data/CoaxConn.dat");
        FAIL() << "two lines were accepted";
    } catch (const ENoSpecParts& e) {
        EXPECT_EQ(e.Message(), "/data/CoaxConn.dat contains no Spec Parts");
    }
    try {
        list.LoadKindFromText("PartNum|MaxFreq\r\nP|F\r\nK1|2.5\r\nK2|fast\r\n", "CoaxConn.dat");
        FAIL() << "a float column took a word";
    } catch (const EInvalidFieldValue& e) {
        EXPECT_EQ(e.Message(),
                  "Invalid Field Value \"MaxFreq\" = \"fast\" at line 3  in file CoaxConn.dat with Object TCoaxConnData");
    }
    TBaseSpecMasterList unknown("Towers");
    EXPECT_THROW(unknown.LoadKindFromText(kAntennas, "Towers.dat"), ENoSpecType);
}

TEST(SpecMasters, FieldsAreBroughtUpToDate) {
    TSpecFieldsList list;
    TSpecFields* mw = list.Add("mwants", {"Freq", "Nope", "Nada", "VSWR", "RPE"});
    TSpecFields* stray = list.Add("Towers", {"Height"});
    mw->BringUpToDate();
    stray->BringUpToDate();
    // Two unknown names in a row are both dropped.
    EXPECT_EQ(mw->Fields()->ToVector(), (std::vector<std::string>{"Freq", "VSWR", "RPE"}));
    ASSERT_EQ(mw->Remaining().size(), TMWAnts::StaticClass().Properties().size() - 3);
    EXPECT_EQ(mw->Remaining().front(), "OldPartNum");
    EXPECT_EQ(std::count(mw->Remaining().begin(), mw->Remaining().end(), "Freq"), 0);
    EXPECT_EQ(stray->Fields()->Count(), 0);
    EXPECT_TRUE(stray->Remaining().empty());
    EXPECT_EQ(list.Find("MWANTS"), mw);
}

TEST(SpecMasters, PropertiesFollowEachKindsDeclarationOrder) {
    auto names = [](const TClassInfo& c) {
        std::vector<std::string> v;
        for (const TPropInfo* p : c.Properties()) v.push_back(p->Name);
        return v;
    };
    EXPECT_EQ(names(TBSASpec::StaticClass()).size(), 33u);
    EXPECT_EQ(names(TBSASpec::StaticClass())[2], "PartNum");
    EXPECT_EQ(names(TFlexCoaxData::StaticClass()).size(), 52u);
    EXPECT_EQ(names(TFlexEW::StaticClass())[1], "OldPartNum");
    EXPECT_EQ(names(TCoaxConnData::StaticClass()).back(), "MaxFreq");
    EXPECT_EQ(TCoaxConnData::StaticClass().FindProperty("Weightkg")->PropType, TypeDouble());
    EXPECT_EQ(TCoaxConnData::StaticClass().FindProperty("OldPartNum"), nullptr);
}

// The component streamed in over a home whose common files hold three kinds.
struct Home : TTestHome {
    TSpecMasters specs;
    Home() : TTestHome("specmasters") {
        Write("data/MWAnts.dat", kAntennas);
        Write("data/CoaxConn.dat", kConnectors);
        Write("data/FlexEW.dat", "PartNum|BegFreq\r\nPart|Begin\r\n");
        Write("data/bsa.DAT", "PartNum|Gain_dBi\r\nPart|Gain\r\nPA1|17\r\n");
        SetDataLocation(rpCommonFiles, Path("data") + "/");
        TSpecFieldsList stored;
        stored.Add("MWAnts", {"RPE", "VSWR", "Gain_Low", "Nonsense", "PartNum", "Freq"});
        stored.Add("CoaxConn", {"MaxFreq", "InContact", "Weightkg", "Details"});
        stored.Add("FlexEW", {"BegFreq"});
        stored.Add("DishMounts");
        specs.SetSpecFields(&stored);
        specs.Loaded();
    }
    ~Home() { SetDataLocation(rpCommonFiles, ""); }
};

TEST(SpecMasters, LoadedFindsRecordsAndValues) {
    Home home;
    TSpecMasters& s = home.specs;
    // BSA lacked fields: it gets an empty list and is read; the stray kind loses nothing it had.
    ASSERT_NE(s.SpecFields()->Find("BSA"), nullptr);
    EXPECT_EQ(s.SpecFields()->Find("BSA")->Fields()->Count(), 0);
    EXPECT_EQ(s.Lists().Find("BSA")->Count(), 1);
    // The waveguide file without records leaves its kind empty, as the missing cable file does.
    EXPECT_EQ(s.Lists().Find("FlexEW")->Count(), 0);
    EXPECT_EQ(s.Lists().Find("FlexCoax")->Count(), 0);
    EXPECT_EQ(s.Lists().Find("MWAnts")->Count(), 3);

    // By part number or old part number, in any letter case; the kind name ignores case too.
    for (const char* no : {"MD4S59", "md4s59", "x1"}) EXPECT_TRUE(s.HasSpec(*Part(no, "mwants"))) << no;
    EXPECT_FALSE(s.HasSpec(*Part("MD4S59", "")));
    EXPECT_FALSE(s.HasSpec(*Part("MD4S59", "CoaxConn")));
    EXPECT_FALSE(s.HasSpec(*Part("MD4S59", "Towers")));
    EXPECT_FALSE(s.HasSpec(*Part("", "MWAnts")));  // not the empty record of the marker line

    // Fields order, display names, blanks left out (Freq is empty for this part).
    using V = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(Values(s, *Part("x1", "MWAnts")),
              (V{{"Patterns", "a.pat,b.pat"}, {"Gain_Low", "38.5"}, {"Part number", "MD4S59"}, {"Frequency", "5.9 GHz"}}));
    EXPECT_EQ(Values(s, *Part("MD6S59", "MWAnts")), (V{{"Gain_Low", "40.1"}, {"Part number", "MD6S59"}}));
    EXPECT_EQ(Values(s, *Part("KF12NMS-S", "CoaxConn")),
              (V{{"Max. Frequency (GHz)", "11"}, {"Inner contact", "silver"}, {"Weight (kg)", "0"}, {"Details", "N male"}}));
    // A part without a record gets nothing, not the values of the part before.
    EXPECT_EQ(Values(s, *Part("NOPE", "CoaxConn")), V{});
    EXPECT_EQ(Values(s, *Part("KF12NMS-S", "")), V{});

    TStringList files;
    s.GetPatternFiles(*Part("MD4S59", "MWAnts"), files);
    EXPECT_EQ(files.ToVector(), (std::vector<std::string>{"a.pat", "b.pat"}));
    s.GetPatternFiles(*Part("KF12NMS-S", "CoaxConn"), files);
    EXPECT_EQ(files.Count(), 0);
}

}  // namespace
