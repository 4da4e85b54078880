/*
 * Tests the RTF reader and writer of the styled-text model. ReadRtf turns RTF into paragraphs of
 * formatted runs, and WriteRtf and WriteRtfLines turn a model back into RTF. PlainText flattens a
 * model to text. The inputs cover what rich-text controls emit, nested groups and skipped
 * destinations, damaged input, and round trips. The round-trip tests require that reading the
 * writer's output gives an equal model and that the writer emits only 7-bit bytes. Fmt and Runs
 * build formats and compact '|'-joined run strings for the comparisons.
 */
#include <gtest/gtest.h>

#include "library/Classes.h"
#include "reports/StyledText.h"

using namespace ortello;

namespace {

// Only size, bold and italic are set; every other field keeps TCharFormat's defaults, so a
// comparison with a read-back format also checks that the reader assigns those same defaults.
TCharFormat Fmt(double size = 10, bool bold = false, bool italic = false) {
    TCharFormat f;
    f.Size = size;
    f.Bold = bold;
    f.Italic = italic;
    return f;
}

// The paragraphs' texts, '|' between runs.
std::vector<std::string> Runs(const TStyledText& t) {
    std::vector<std::string> v;
    for (const TStyledParagraph& p : t.Paragraphs) {
        std::string s;
        // The separator goes before every run but the first, so runs "a" and "b" give "a|b", and a
        // single run gives its text unchanged.
        for (size_t i = 0; i < p.Runs.size(); ++i) s += (i ? "|" : "") + p.Runs[i].Text;
        v.push_back(s);
    }
    return v;
}

}  // namespace

TEST(Rtf, ReadsWhatRichTextControlsWrite) {
    const char* rtf =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
        "{\\f1\\froman\\fprq2\\fcharset0 Times New Roman;}}\r\n"
        "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green128\\blue0;}\r\n"
        "{\\*\\generator Riched20 5.50.99.2014;}\\viewkind4\\uc1\\pard\\qc\\b\\f0\\fs24 Payment\\b0\\par\r\n"
        "\\pard\\qj\\li720\\ri360\\fi-360\\fs20 Net \\i 30\\i0  days, \\cf1 late\\cf0  fees\\tab apply.\\line Next\\par\r\n"
        "\\pard\\f1\\ul underlined\\ulnone , \\strike struck\\strike0  caf\\'e9 \\u8364? \\{x\\}\\\\\\par\r\n"
        "}\r\n";
    // \fs counts half-points, so \fs24 reads as size 12 and \fs20 as 10, while \li, \ri and \fi
    // stay in twips as written: 720, 360, -360.
    const TStyledText t = ReadRtf(rtf);
    ASSERT_EQ(t.Paragraphs.size(), 3u);
    EXPECT_EQ(Runs(t), (std::vector<std::string>{"Payment", "Net |30| days, |late| fees\tapply.\nNext",
                                                  "underlined|, |struck| caf\u00e9 \u20ac {x}\\"}));

    const TStyledParagraph& title = t.Paragraphs[0];
    EXPECT_EQ(title.Format.Align, TParaAlign::paCenter);
    EXPECT_TRUE(title.Runs[0].Format.Bold);
    EXPECT_EQ(title.Runs[0].Format.Size, 12);
    EXPECT_EQ(title.Runs[0].Format.FontName, "Arial");
    // MarkFormat holds the format in effect at \par, not the format of the last run.
    EXPECT_FALSE(title.MarkFormat.Bold);  // \b0 came before \par

    const TStyledParagraph& body = t.Paragraphs[1];
    EXPECT_EQ(body.Format.Align, TParaAlign::paJustify);
    EXPECT_EQ(body.Format.LeftIndent, 720);
    EXPECT_EQ(body.Format.RightIndent, 360);
    EXPECT_EQ(body.Format.FirstIndent, -360);
    EXPECT_TRUE(body.Runs[1].Format.Italic);
    EXPECT_EQ(body.Runs[1].Format.Size, 10);
    // Colour 1 of the colortbl is red 255, green 0, blue 0, stored as 0xRRGGBB; \cf0 picks the
    // default, which reads as 0.
    EXPECT_EQ(body.Runs[3].Format.Color, 0xFF0000u);
    EXPECT_EQ(body.Runs[4].Format.Color, 0u);

    const TStyledParagraph& last = t.Paragraphs[2];
    EXPECT_EQ(last.Format.Align, TParaAlign::paLeft);  // \pard reset it
    EXPECT_EQ(last.Runs[0].Format.FontName, "Times New Roman");
    EXPECT_TRUE(last.Runs[0].Format.Underline);
    EXPECT_TRUE(last.Runs[2].Format.Strike);
}

TEST(Rtf, GroupsRestoreFormatAndDestinationsAreSkipped) {
    // Of the header, only the field's \fldrslt text "shown" is kept; \info, unknown \*
    // destinations, \fldinst and \pict are dropped. \bin3 makes the three bytes "}}}" after its
    // delimiting space raw data, so only the fourth '}' closes the \pict group.
    const TStyledText t = ReadRtf(
        "{\\rtf1{\\fonttbl\\f0 Arial;}{\\info{\\title Secret}{\\author Nobody}}"
        "{\\*\\unknowndest hidden}{\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt shown}}"
        "plain {\\b bold {\\i both}} plain{\\pict\\bin3 }}}} again\\par}");
    ASSERT_EQ(t.Paragraphs.size(), 1u);
    // Closing a group restores the format from before it, so " plain" after "{\\b bold {\\i
    // both}}" is neither bold nor italic.
    EXPECT_EQ(Runs(t)[0], "shownplain |bold |both| plain again");
    EXPECT_TRUE(t.Paragraphs[0].Runs[2].Format.Bold);
    EXPECT_TRUE(t.Paragraphs[0].Runs[2].Format.Italic);
    EXPECT_FALSE(t.Paragraphs[0].Runs[3].Format.Bold);
}

TEST(Rtf, DamagedInputReadsWhatItCan) {
    struct Case {
        const char* name;
        std::string rtf;
        std::string plain;
    };
    // Every paragraph ends in '\n' in PlainText, including one left open at end of input. A
    // non-hex \'zz keeps "zz" as text, and a cut-off \'4 is dropped. The 0xFF byte is read as
    // cp1252 and comes out as UTF-8 C3 BF, while NUL, 0x01 and 0x02 vanish. The surrogate pair is
    // read as unsigned 16-bit values: -10179 + 65536 = 0xD83D and -8704 + 65536 = 0xDE00 combine
    // into U+1F600. A lone high surrogate is dropped. Input not starting as RTF is read as plain
    // lines.
    const Case cases[] = {
        {"unclosed groups", "{\\rtf1 one\\par {\\b two", "one\ntwo\n"},
        {"too many closing braces", "{\\rtf1 a}}}} b\\par}", "a b\n"},
        {"huge numbers", "{\\rtf1\\fs99999999999999999999 x\\li-99999999999 y\\u99999999999?z\\par}", "xy\uffffz\n"},
        {"unknown words", "{\\rtf1\\foo\\barbaz12 a\\qqq b\\par}", "ab\n"},
        {"bin past the end", "{\\rtf1 a\\bin999999 bcd", "a\n"},
        {"bad hex escape", "{\\rtf1 a\\'zz b\\'4", "azz b\n"},
        {"backslash at the end", "{\\rtf1 a\\", "a\n"},
        {"binary noise", std::string("{\\rtf1 a\0\x01\x02\xff b", 14), "a\xc3\xbf b\n"},
        {"lone surrogate", "{\\rtf1 a\\u-10179?b\\par}", "ab\n"},
        {"surrogate pair", "{\\rtf1 \\u-10179?\\u-8704?\\par}", "\U0001F600\n"},
        {"not rtf at all", "line one\r\nline two", "line one\nline two\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadRtf(c.rtf).PlainText(), c.plain) << c.name;

    // Nesting far deeper than any document is passed over, not recursed into.
    std::string deep = "{\\rtf1 start";
    // 100000 open groups, each with bold and text; only both ends of the result are checked, so
    // the text in between is not fixed by this test.
    for (int i = 0; i < 100000; ++i) deep += "{\\b x";
    for (int i = 0; i < 100000; ++i) deep += "}";
    deep += " end\\par}";
    const std::string plain = ReadRtf(deep).PlainText();
    EXPECT_EQ(plain.substr(0, 5), "start");
    EXPECT_EQ(plain.substr(plain.size() - 4), "end\n");
}

TEST(Rtf, WriterOutputReadsBackToTheSameModel) {
    TStyledText t;
    TStyledParagraph title;
    title.Format.Align = TParaAlign::paCenter;
    title.MarkFormat = Fmt(12, true);
    title.Append("Warranty", Fmt(12, true));
    t.Paragraphs.push_back(title);

    TStyledParagraph body;
    // The model mixes paragraph settings with runs that differ in colour, underline, strike,
    // italic and font name.
    body.Format = {TParaAlign::paJustify, 720, 180, -360};
    TCharFormat red = Fmt(9);
    red.Color = 0xC00000;
    red.Underline = true;
    TCharFormat serif = Fmt(11, false, true);
    serif.FontName = "Times New Roman";
    serif.Strike = true;
    body.Append("Goods {braces} \\ back\tslash\nsecond line, ", Fmt());
    // Non-ASCII text, including a character outside the BMP, must be escaped by the writer,
    // because every output byte is checked to be below 0x80.
    body.Append("caf\u00e9 \u20ac \u2264 \U0001F600", red);
    body.Append(" serif", serif);
    body.MarkFormat = red;
    t.Paragraphs.push_back(body);

    TStyledParagraph empty;
    // A paragraph with no runs still carries a MarkFormat that must survive the round trip.
    empty.MarkFormat = Fmt(20);
    t.Paragraphs.push_back(empty);
    TStyledParagraph right;
    right.Format.Align = TParaAlign::paRight;
    right.Append("right", Fmt());
    right.MarkFormat = Fmt();
    t.Paragraphs.push_back(right);

    const std::string rtf = WriteRtf(t);
    for (unsigned char c : rtf) EXPECT_LT(c, 0x80u);
    // Model equality covers paragraph formats, runs and mark formats, so all of them must come
    // back unchanged.
    EXPECT_EQ(ReadRtf(rtf), t) << rtf;

    // As a clause keeps it: one line per entry.
    const std::vector<std::string> lines = WriteRtfLines(t);
    TStringList list;
    for (const std::string& l : lines) list.Add(l);
    // WriteRtfLines yields more lines than there are paragraphs, and ReadRtfLines must rebuild the
    // same model from them once they are put into a TStringList.
    EXPECT_GT(list.Count(), static_cast<int>(t.Paragraphs.size()));
    EXPECT_EQ(ReadRtfLines(list), t);
}

TEST(Rtf, WhateverIsReadIsWrittenBackTheSame) {
    // Inputs that once came back different through the writer.
    const std::string inputs[] = {
        std::string("{\\rt\xe6" "1 not rtf\x1d\x1d text\x01 \xff end", 26),  // plain text with controls and stray bytes
        "{\\rtf1 \xed\xad\xad surrogate in UTF-8 \xc0\x80 overlong\\par}",
        "{\\rtf1 \xc2\x8c a C1 control\\par}",
        "{\\rtf1{\\fonttbl{\\f0 Caf\\'e9 Sans;}{\\f1 \\u1071?zyk;}}\\f1 text\\f0  more\\par}",
        "{\\rtf1{\\fonttbl{\\f0 Br\\{ace\\};}}\\f0 x\\par}",
    };
    // Each input goes through read, write, read; the model after one pass must be stable, and the
    // writer's output must stay 7-bit.
    for (const std::string& in : inputs) {
        const TStyledText t = ReadRtf(in);
        const std::string out = WriteRtf(t);
        EXPECT_EQ(ReadRtf(out), t) << in << "\n" << out;
        for (unsigned char c : out) ASSERT_LT(c, 0x80u) << out;
    }
    EXPECT_EQ(ReadRtf(inputs[3]).Paragraphs[0].Runs[0].Format.FontName, "\u042fzyk");
    EXPECT_EQ(ReadRtf(inputs[3]).Paragraphs[0].Runs[1].Format.FontName, "Caf\u00e9 Sans");
}
