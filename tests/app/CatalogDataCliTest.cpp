/*
 * Tests the command-line "avail", "catalog stats" and "spec" commands against two throw-away
 * homes. The first home's settings store points common files at its data/ folder and publications
 * at its pubs/ folder; the second points both at the bundled sample. Each test builds a home, runs
 * one or more commands through RunCli, and checks the exit code, the error text and fragments of
 * the pretty-printed JSON output by substring search.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/cli/CliCommands.h"
#include "platform/SettingsStore.h"
#include "tests/app/TestCli.h"

using namespace ortello;
namespace fs = std::filesystem;

namespace {

// This is a plain substring match, so the expected fragments must match the output's exact
// indentation and line breaks.
bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A home whose common files (data/) hold a catalog, obsolete parts, availability
// codes and one specification master file; publications lie in pubs/.
struct Home : TTestHome {
    Home() : TTestHome("catdatacli") {
        // The first line holds the field names and the second holds captions. "[Antennas]" opens a
        // section, then pipe-separated rows follow with CR LF endings. MD4 names the publications
        // II-MD4 and RI-1, while MD6 and PA1 name none. PA1's spec master BSA gets no file.
        Write("data/M_dav.dat",
              "PartNo|Desc|USPrice|Specmaster|Install_Inst|Ref_Info\r\nc\r\n"
              "[Antennas]\r\n"
              "MD4|Dish 4 ft|1000|MWAnts|II-MD4|RI-1\r\n"
              "MD6|Dish 6 ft|1500|MWAnts||\r\n"
              "PA1|Panel|400|BSA||\r\n");
        // The obsolete parts OLD4 (1100) and OLDM (100) add up to the base_price of 1200 that the
        // avail test expects.
        Write("data/OBSOLETE.DAT", "PartNo|Desc|Price\r\nPart|Description|Price\r\nOLD4|Old dish 4 ft|1100\r\n"
                                   "OLDM|Old mount|100\r\n");
        // The first record replaces OLD4 AND OLDM with either MD4 or MD6. The second record names
        // no obsolete part, so it is refused and its internal note must not appear.
        Write("data/Avl_Code.dat",
              "PartNum|Avail_Code|Sub_Numbers|Ext_Notes|Int_Notes\r\nc|c|c|c|c\r\n"
              "OLD4 AND OLDM|X|(MD4) OR (MD6)||\r\n"
              "( OR )|X|MD4||no part\r\n");
        // Only MD4 has a record here. The caption row supplies the labels Old, Patterns and Gain,
        // and the RPE field splits on commas into the two pattern files.
        Write("data/MWAnts.dat", "PartNum|OldPartNum|RPE|Gain_Low\r\nPart|Old|Patterns|Gain\r\n"
                                 "MD4|OLD4|p1.rpe,p2.rpe|34.1\r\n");
        // Only II-MD4 exists, so RI-1 gets no link. html/ODC.html is the page shown when a part
        // has no publication.
        Write("pubs/II-MD4.html", "<p>guide</p>");
        Write("html/ODC.html", "<p>none</p>");
        TSettingsStore::Default().WriteString("HKCU\\Software\\Velmar\\Common Files", "Path", Path("data"));
        TSettingsStore::Default().WriteString("HKCU\\Software\\Velmar\\HTML", "Path", Path("pubs"));
    }
    int Run(std::vector<std::string> args, std::string& out, std::string& err) const {
        return RunCli(*this, std::move(args), out, err);
    }
};

TEST(CatalogDataCli, Avail) {
    Home home;
    std::string out, err;
    // Option 1 is MD4 at 1000 against a base of 1200, so its caption shows savings of 200. Option
    // 2 is MD6 at 1500, above the base, so its caption stays plain. The OR line in HTML separates
    // the options, and each explorer item pairs an obsolete part with its record's first part,
    // OLD4.
    ASSERT_EQ(home.Run({"avail"}, out, err), 0) << err;
    EXPECT_TRUE(Contains(out, "\"obsolete_parts\": [\n    {\n      \"PartNo\": \"OLD4\",\n      \"Desc\": \"Old dish 4 ft\",\n"
                              "      \"Price\": 1100\n    },"))
        << out;
    EXPECT_TRUE(Contains(out, "\"PartNum\": \"OLD4\",\n      \"Avail_Code\": \"X\",\n"
                              "      \"Sub_Numbers\": \"(MD4) OR (MD6)\""))
        << out;
    EXPECT_TRUE(Contains(out, "\"obsolete_resolved\": true,\n      \"replacements_resolved\": true,\n"
                              "      \"base_price\": 1200,"));
    EXPECT_TRUE(Contains(out, "\"caption_with_savings\": \"Option 1 - Represents savings of  $200.00\",\n"
                              "          \"caption_plain\": \"Option 1\","));
    EXPECT_TRUE(Contains(out, "\"price_text\": \"$1,500.00\",\n          \"caption_with_savings\": \"Option 2\","));
    EXPECT_TRUE(Contains(out, "\"<BR><center><b>OR</b></center><BR>\""));
    EXPECT_TRUE(Contains(out, "\"explorer_items\": [\n    [\n      \"OLD4\",\n      \"Old dish 4 ft\",\n      \"OLD4\"\n"
                              "    ],\n    [\n      \"OLDM\",\n      \"Old mount\",\n      \"OLD4\"\n    ]\n  ]"))
        << out;
    EXPECT_FALSE(Contains(out, "no part"));

    // The refused record is the only load-error line.
    ASSERT_EQ(home.Run({"catalog", "stats"}, out, err), 0) << err;
    // The quotes are escaped twice, once inside the message and once in the C++ literal.
    EXPECT_TRUE(Contains(out, "\"loadErrors\": [\n    \"Availability code \\\"X\\\" in file Avl_Code.dat names no "
                              "obsolete part in \\\"( OR )\\\"\"\n  ]"))
        << out;
}

TEST(CatalogDataCli, Spec) {
    Home home;
    std::string out, err;
    // OLD4 appears only in the obsolete file, so the lookup fails with exit 1. The lower-case
    // "md4" succeeds and is reported as MD4.
    ASSERT_EQ(home.Run({"spec", "old4"}, out, err), 1);
    EXPECT_EQ(err, "Part \"old4\" was not found in the catalog\n");

    ASSERT_EQ(home.Run({"spec", "md4"}, out, err), 0) << err;
    EXPECT_EQ(err, "");
    // Publication links are absolute paths under the HTML folder, aimed at the "TechDocs" frame.
    const std::string pubs = home.Path("pubs") + "/";
    EXPECT_TRUE(Contains(out, "\"PartNo\": \"MD4\",\n  \"Specmaster\": \"MWAnts\",\n  \"HasSpec\": true,\n"
                              "  \"spec_record_PartNum\": \"MD4\",\n"
                              "  \"SpecValues\": [\n    [\n      \"Old\",\n      \"OLD4\"\n    ],\n    [\n      \"Patterns\",\n      \"p1.rpe,p2.rpe\"\n    ],\n"
                              "    [\n      \"Gain\",\n      \"34.1\"\n    ]\n  ],\n"
                              "  \"PatternFiles\": [\n    \"p1.rpe\",\n    \"p2.rpe\"\n  ],"))
        << out;
    EXPECT_TRUE(Contains(out, "\"<a target=\\\"TechDocs\\\" href=\\\"" + pubs + "II-MD4.html\\\">II-MD4</a>\""));
    EXPECT_TRUE(Contains(out, "\"DefaultDocument\": \"II-MD4.html\",\n  \"FrameLine7\": \"" + pubs + "II-MD4.html\""))
        << out;
    // The page files are written to html/ under the home, not to the pubs/ folder.
    EXPECT_TRUE(fs::exists(home.dir / "html" / "SpecFile.html"));
    EXPECT_TRUE(fs::exists(home.dir / "html" / "FrameRight.html"));

    ASSERT_EQ(home.Run({"spec", "PA1"}, out, err), 0) << err;
    // BSA has no spec master file, so there is no record: the record part is null and the values
    // and patterns are empty. The missing-publication page fills FrameLine7.
    EXPECT_TRUE(Contains(out, "\"HasSpec\": false,\n  \"spec_record_PartNum\": null,\n  \"SpecValues\": [],\n"
                              "  \"PatternFiles\": [],"))
        << out;
    EXPECT_TRUE(Contains(out, "\"FrameLine7\": \"" + home.Path("html/ODC.html") + "\""));

    // Without the missing-publication page the window could not be built: said, yet the pages follow.
    fs::remove(home.dir / "html" / "ODC.html");
    // The exit code stays 0 here, while the error output names the missing page.
    ASSERT_EQ(home.Run({"spec", "MD6"}, out, err), 0);
    EXPECT_TRUE(Contains(err, "ODC.html")) << err;
    EXPECT_TRUE(Contains(out, "\"SpecPage\": [\n    \"<body bgcolor=\\\"#FFFFFF\\\">\""));
}

TEST(CatalogDataCli, SpecFields) {
    Home home;
    std::string out, err;
    // The field names do not come from the home's MWAnts.dat, whose header lists other names. They
    // appear in alphabetical order, and a kind without fields gets an empty list.
    ASSERT_EQ(home.Run({"spec", "--fields"}, out, err), 0) << err;
    EXPECT_TRUE(Contains(out, "{\n  \"MWAnts\": [\n    \"BegFreq\",\n    \"Freq\",")) << out;
    EXPECT_TRUE(Contains(out, "\"CoaxConn\": [\n    \"Details\",\n    \"Diametermillimeters\",\n    \"InContact\",\n"
                              "    \"Lengthmillimeters\",\n    \"MaxFreq\",\n    \"PartNum\",\n    \"Weightkg\"\n  ],"));
    EXPECT_TRUE(Contains(out, "\"DishMounts\": []\n}"));
}

}  // namespace

namespace {

// The bundled sample, read in place; pages go to a throw-away home.
struct SampleHome : TTestHome {
    // ORTELLO_SAMPLE_HOME is a build-time definition. Only ODC.html is copied into the throw-away
    // home, so the written pages land there and not in the sample.
    SampleHome() : TTestHome("catdatasample") {
        const std::string sample = ORTELLO_SAMPLE_HOME;
        Write("html/ODC.html", ReadFileBytes(sample + "/html/ODC.html"));
        Write("data/M_dav.dat", "");  // not read: the common files folder comes first
        TSettingsStore::Default().WriteString("HKCU\\Software\\Velmar\\Common Files", "Path", sample + "/data");
        TSettingsStore::Default().WriteString("HKCU\\Software\\Velmar\\HTML", "Path", sample + "/html");
    }
};

TEST(CatalogDataCli, SampleDataResolves) {
    SampleHome home;
    std::string out, err;
    ASSERT_EQ(RunCli(home, {"catalog", "stats"}, out, err), 0) << err;
    // The sample's catalog holds 3000 parts and loads with no errors.
    EXPECT_TRUE(Contains(out, "\"parts\": 3000,\n  \"loadErrors\": []")) << out;

    ASSERT_EQ(RunCli(home, {"avail"}, out, err), 0) << err;
    // Every replacement is in the catalog except the one the sample leaves out on purpose.
    size_t unresolved = 0, pos = 0;
    while ((pos = out.find("\"replacements_resolved\": false", pos)) != std::string::npos) ++unresolved, ++pos;
    EXPECT_EQ(unresolved, 2u);  // VD12-212, and VT-100 which has no replacement
    EXPECT_TRUE(Contains(out, "\"PartNum\": \"VD12-212\",\n      \"Avail_Code\": \"X\",\n      \"Sub_Numbers\": \"MD12S212\""));
    EXPECT_TRUE(Contains(out, "\"PartNum\": \"VC78\""));
    // No record may have both its obsolete parts and its replacements unresolved.
    EXPECT_FALSE(Contains(out, "\"obsolete_resolved\": false,\n      \"replacements_resolved\": false"));

    ASSERT_EQ(RunCli(home, {"spec", "MD4SD59"}, out, err), 0) << err;
    EXPECT_TRUE(Contains(out, "\"HasSpec\": true,\n  \"spec_record_PartNum\": \"MD4SD59\""));
    EXPECT_TRUE(Contains(out, "\"PatternFiles\": [\n    \"MD4SD59_V.rpe\",\n    \"MD4SD59_H.rpe\"\n  ]"));
    // FrameLine7 points into the sample's html folder, because the HTML path setting names it.
    EXPECT_TRUE(Contains(out, "\"FrameLine7\": \"" + std::string(ORTELLO_SAMPLE_HOME) + "/html/II-MD4.html\""));
}

}  // namespace
