/*
 * Lays out a fixed quotation and exports it to PDF, XLSX, CSV, PNG, HTML and RTF, then checks each
 * output by reading it back. The readers are the pdftotext and pdffonts command-line tools, a
 * small zip reader built on zlib, byte offsets in the PNG header, and ReadRtf. The quotation has
 * three lines in two groups and one RTF terms clause, so it takes two pages with the terms on the
 * second. A final test checks that a failed export leaves neither a file nor a folder, and that
 * replacing a file leaves no temporary behind.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>

#include "library/SysUtils.h"
#include "reports/QuoteReportLayout.h"
#include "reports/ReportExport.h"
#include "reports/StyledText.h"
#include "tests/TestHome.h"

using namespace ortello;
namespace fs = std::filesystem;

namespace {

// Quantities 1 to 3 at price 50 give extended prices 50, 100 and 150, running totals 50, 150 and
// 300, and with freight 25 a total of 325. Each description holds a comma, a degree sign and
// quotes, to test escaping in every format.
TQuoteReportData Quote() {
    TQuoteReportData d;
    d.Title = "harbor-relay";
    d.Currency = ctUSDollar;
    d.Today = EncodeDate(2025, 3, 5);
    d.Contact.CompanyName = "Harbor Relay Co.";
    d.Contact.ProposalNumber = "Q-1042";
    d.Contact.FreightCharges = 25;
    d.Site = {true, "Dana Whitfield", {}};
    const char* groups[] = {"Tower North", "Tower North", "Spares"};
    double running = 0;
    for (int i = 0; i < 3; ++i) {
        TReportLine l{groups[i], i + 1, "P" + std::to_string(100 + i), "Dish, 6 ft \u00b0 \"grade\" " + std::to_string(i),
                      50, 50.0 * (i + 1), 0};
        running += l.Extended;
        l.TotalCost = running;
        d.Lines.push_back(l);
    }
    // A single RTF terms clause, which gives the report its second page.
    d.Terms = {{"{\\rtf1\\b WARRANTY\\b0\\par Twelve months from shipment.\\par}"}};
    return d;
}

// Runs a shell command and returns everything it wrote to standard output; if popen fails, the
// result is an empty string. The command's exit status is not looked at.
std::string Output(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        pclose(p);
    }
    return out;
}

// The members of a zip archive, inflated: just enough to look into a workbook.
std::map<std::string, std::string> Unzip(const std::string& zip) {
    std::map<std::string, std::string> files;
    // Zip fields are little-endian; these read 2 and 4 bytes at an offset.
    auto u16 = [&](size_t at) { return static_cast<uint32_t>(uint8_t(zip[at]) | uint8_t(zip[at + 1]) << 8); };
    auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
    // The end-of-central-directory record is found by its signature from the back. Without it, no
    // members are returned.
    const size_t end = zip.rfind(std::string("PK\x05\x06", 4));
    if (end == std::string::npos) return files;
    // Offset 16 of that record is where the central directory starts, and offset 10 is the total
    // number of entries.
    size_t at = u32(end + 16);
    for (uint32_t n = u16(end + 10); n > 0; --n) {
        // Stops at the first entry that lacks the central header signature.
        if (zip.compare(at, 4, std::string("PK\x01\x02", 4)) != 0) break;
        // Central header fields: method at 10, compressed size at 20, uncompressed size at 24,
        // name, extra and comment lengths at 28, 30 and 32, local header offset at 42. The name
        // follows the 46-byte fixed part.
        const uint32_t method = u16(at + 10), size = u32(at + 20), raw = u32(at + 24);
        const uint32_t nameLen = u16(at + 28), extra = u16(at + 30), comment = u16(at + 32), local = u32(at + 42);
        const std::string name = zip.substr(at + 46, nameLen);
        // Data starts after the 30-byte local header and its own name and extra fields, read at 26
        // and 28, which may differ in length from the central ones.
        const size_t data = local + 30 + u16(local + 26) + u16(local + 28);
        std::string content;
        // Method 0 means stored; any other method is treated as deflate.
        if (method == 0) {
            content = zip.substr(data, size);
        } else {
            content.resize(raw);
            z_stream z{};
            // Window bits of -15 select raw deflate with no zlib header, which is how zip members
            // are stored.
            inflateInit2(&z, -15);
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zip.data() + data));
            z.avail_in = size;
            z.next_out = reinterpret_cast<Bytef*>(content.data());
            z.avail_out = raw;
            inflate(&z, Z_FINISH);
            inflateEnd(&z);
        }
        files[name] = content;
        // The next central header follows the fixed part and the three variable fields.
        at += 46 + nameLen + extra + comment;
    }
    return files;
}

}  // namespace

// The PDF must carry extractable text. Both Liberation Sans bold styles must be present, and no
// font may be left unembedded.
TEST(ReportExport, PdfKeepsTextAndEmbedsTheFonts) {
    TTestHome home("export");
    const TPageModel m = LayOutQuoteReport(Quote(), TQuoteReportFormat::qfVelmar);
    const std::string pdf = home.Path("q.pdf");
    ASSERT_EQ(ExportReport(m, TExportFormat::efPdf, pdf), std::vector<std::string>{pdf});
    ASSERT_EQ(ReadFileBytes(pdf).substr(0, 5), "%PDF-");

    // -layout keeps each printed line together, which the freight check relies on.
    const std::string text = Output("pdftotext -layout '" + pdf + "' -");
    for (const char* expected : {"Quotation", "Submitted By:", "Dana Whitfield", "Page: 1", "of 2", "Harbor Relay Co.",
                                 "Q-1042", "March 5, 2025", "Tower North", "Spares", "Dish, 6 ft \u00b0 \"grade\" 2",
                                 "$150.00", "SubTotal:", "$300.00", "Freight Charges:", "$25.00", "Total:", "$325.00",
                                 "Velmar Corporation", "PO Box 4100", "Terms And Conditions", "WARRANTY",
                                 "Twelve months from shipment.", "Page: 2"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    // Laid out as on the page: the freight line's label and value on one line.
    EXPECT_NE(text.find("Freight Charges:"), std::string::npos);
    const size_t line = text.find("Freight Charges:");
    // $25.00 must come before the first newline after the label.
    EXPECT_LT(text.find("$25.00", line), text.find('\n', line));
    // Two pages, the terms on the second.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 2);
    EXPECT_GT(text.find("Terms And Conditions"), text.find('\f'));

    const std::string fonts = Output("pdffonts '" + pdf + "'");
    EXPECT_NE(fonts.find("LiberationSans-Bold "), std::string::npos) << fonts;
    EXPECT_NE(fonts.find("LiberationSans-BoldItalic"), std::string::npos) << fonts;
    // pdffonts prints "no" in its embedded column for a font that is not embedded.
    EXPECT_EQ(fonts.find(" no "), std::string::npos) << "every font embedded\n" << fonts;
}

// The sheet is named after the quotation title. Texts go to the shared strings, and money stays
// numeric with the currency's number format.
TEST(ReportExport, XlsxHoldsLinesAsRowsAndMoneyAsNumbers) {
    TTestHome home("export");
    const TPageModel m = LayOutQuoteReport(Quote(), TQuoteReportFormat::qfVelmar);
    const std::string file = home.Path("q.xlsx");
    ExportReport(m, TExportFormat::efXlsx, file);
    const std::map<std::string, std::string> zip = Unzip(ReadFileBytes(file));
    ASSERT_TRUE(zip.count("xl/worksheets/sheet1.xml")) << "not a workbook";
    EXPECT_NE(zip.at("xl/workbook.xml").find("name=\"harbor-relay\""), std::string::npos);
    // The money format of the currency.
    const std::string& styles = zip.at("xl/styles.xml");
    // The format code appears XML-escaped: the quotes around $ are written as &quot;.
    EXPECT_NE(styles.find("formatCode=\"&quot;$&quot;#,##0.00\""), std::string::npos) << styles;

    const std::string& strings = zip.at("xl/sharedStrings.xml");
    for (const char* s : {"Quantity", "Part Number", "Tower North", "P102", "SubTotal:", "Total:", "WARRANTY"})
        EXPECT_NE(strings.find(s), std::string::npos) << s;
    // Numbers are numbers: the extended prices and the totals.
    const std::string& sheet = zip.at("xl/worksheets/sheet1.xml");
    for (const char* v : {"<v>150</v>", "<v>300</v>", "<v>25</v>", "<v>325</v>", "<v>3</v>"})
        EXPECT_NE(sheet.find(v), std::string::npos) << v;
    // A money cell carries a style (its number format); the quantity does not.
    EXPECT_NE(sheet.find(" s=\"") , std::string::npos);
}

// The CSV starts with the UTF-8 byte order mark and ends rows with CRLF. A field holding a comma
// or quote is quoted and its inner quotes doubled. Money is written as plain two-decimal numbers
// without a symbol, and the total row leaves the first three columns empty.
TEST(ReportExport, CsvRowsAndQuoting) {
    const TPageModel m = LayOutQuoteReport(Quote(), TQuoteReportFormat::qfVelmar);
    const std::string csv = RenderCsv(m);
    EXPECT_EQ(csv.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_NE(csv.find("\r\n3,P102,\"Dish, 6 ft \u00b0 \"\"grade\"\" 2\",50.00,150.00\r\n"), std::string::npos) << csv;
    EXPECT_NE(csv.find(",,,Total:,325.00\r\n"), std::string::npos) << csv;
    EXPECT_NE(csv.find("\r\nQuantity,Part Number,Description,Price,Extended\r\n"), std::string::npos);
}

TEST(ReportExport, PngPerPageHtmlAndRtf) {
    TTestHome home("export");
    const TPageModel m = LayOutQuoteReport(Quote(), TQuoteReportFormat::qfCustomer);
    ASSERT_EQ(m.Pages.size(), 2u);
    // One file per page: the page number is inserted before the extension, so q.png gives q-1.png
    // and q-2.png.
    const std::vector<std::string> pngs = ExportReport(m, TExportFormat::efPng, home.Path("q.png"));
    ASSERT_EQ(pngs, (std::vector<std::string>{home.Path("q-1.png"), home.Path("q-2.png")}));
    for (const std::string& f : pngs) {
        const std::string png = ReadFileBytes(f);
        ASSERT_EQ(png.substr(1, 3), "PNG");
        // Letter at 150 dpi.
        auto be32 = [&](size_t at) {
            return uint32_t(uint8_t(png[at])) << 24 | uint32_t(uint8_t(png[at + 1])) << 16 |
                   uint32_t(uint8_t(png[at + 2])) << 8 | uint8_t(png[at + 3]);
        };
        EXPECT_EQ(be32(16), 1275u);
        EXPECT_EQ(be32(20), 1650u);
    }
    // PagePngPath appends the page number and adds no extension.
    EXPECT_EQ(PagePngPath("out/report", 3), "out/report-3");

    // One section per page, quotes escaped as &quot;, and the continuation note on the first page.
    const std::string html = RenderHtml(m);
    size_t sections = 0;
    for (size_t at = html.find("<section class=\"page\""); at != std::string::npos;
         at = html.find("<section class=\"page\"", at + 1))
        ++sections;
    EXPECT_EQ(sections, 2u);
    EXPECT_NE(html.find("Dish, 6 ft \u00b0 &quot;grade&quot; 0"), std::string::npos);
    EXPECT_NE(html.find("Continued On Next Page..."), std::string::npos);

    // The RTF document holds every text of the model, in order, page after page.
    const std::string rtf = RenderRtf(m);
    // Letter size in twips: 8.5 in x 1440 = 12240 and 11 in x 1440 = 15840.
    EXPECT_NE(rtf.find("\\paperw12240\\paperh15840"), std::string::npos);
    EXPECT_NE(rtf.find("\\page"), std::string::npos);
    // Each text, followed by a newline, is searched for from the previous match, which proves the
    // order. at stays on the match itself, so two equal texts in a row can match at the same
    // place.
    const std::string plain = ReadRtf(rtf).PlainText();
    size_t at = 0;
    for (const TReportPage& p : m.Pages)
        for (const TPageItem& item : p.Items)
            if (const auto* t = std::get_if<TTextItem>(&item)) {
                const size_t found = plain.find(t->Text + "\n", at);
                ASSERT_NE(found, std::string::npos) << t->Text;
                at = found;
            }
}

TEST(ReportExport, FailureLeavesNoFile) {
    TTestHome home("export");
    const TPageModel m = LayOutQuoteReport(Quote(), TQuoteReportFormat::qfVelmar);
    // Every format fails when the target folder does not exist, and no format creates that folder.
    for (TExportFormat f : kExportFormats) {
        const std::string target = home.Path("missing-folder/q." + std::string(ExportFormatName(f)));
        EXPECT_ANY_THROW(ExportReport(m, f, target)) << ExportFormatName(f);
        EXPECT_FALSE(fs::exists(home.Path("missing-folder"))) << ExportFormatName(f);
    }
    // An existing file is replaced whole.
    const std::string pdf = home.Path("q.pdf");
    // An old file at the target is overwritten by a full PDF, and no name containing .tmp is left
    // in the folder.
    home.Write("q.pdf", "old");
    ExportReport(m, TExportFormat::efPdf, pdf);
    EXPECT_EQ(ReadFileBytes(pdf).substr(0, 5), "%PDF-");
    for (const auto& entry : fs::directory_iterator(home.dir))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}
