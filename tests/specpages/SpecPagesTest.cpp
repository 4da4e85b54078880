/*
 * Tests the HTML built for a part. BuildSpecPage makes the specification page from a TLOMEntry and
 * the specification masters, BuildDocumentsPage makes the list of publications, and
 * DefaultDocumentOf picks the publication to open first. A TSpecMasterServer rebuilds these when
 * SelectPart gets a part with another number and tells its TSpecMasterClient listeners in the
 * order they registered. TSpecPageFiles writes the results as frame-set pages into the home's
 * html/ folder. The Home fixture points the default and HTML data locations at a temporary folder
 * and resets them in its destructor, so later tests do not inherit them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "library/DataLocations.h"
#include "specpages/SpecMasterServer.h"
#include "specpages/SpecPageFiles.h"
#include "specpages/SpecPageText.h"
#include "tests/TestHome.h"

using namespace ortello;

namespace {

using Lines = std::vector<std::string>;

// A home whose HTML folder ("pubs/") holds one publication and one picture, and
// specification masters with one microwave antenna.
struct Home : TTestHome {
    TSpecMasters specs;
    Home() : TTestHome("specpages") {
        SetDataLocation(rpDefaultPath, dir.string() + "/");
        SetDataLocation(rpHTML, Path("pubs") + "/");
        // US dollars make the price appear as $1,234.50 in the expected tables.
        SetCurrentCurrency(ctUSDollar);
        Write("pubs/II-MD4.html", "<p>Installing a dish</p>");
        Write("pubs/images/dish.gif", "GIF89a");
        // Three CR LF lines: field names, captions, then one record. MD4S59 holds zero written
        // three ways and leaves Freq empty.
        specs.Lists().Find("MWAnts")->LoadKindFromText(
            "PartNum|Gain_Low|Gain_Med|Gain_High|F_B|VSWR|Freq\r\n"
            "Part|Gain (low)|Gain (mid)|Gain (high)|Front to back|VSWR|Band\r\n"
            "MD4S59|0|0.0|0.00|30|1.3|\r\n",
            "MWAnts.dat");
        // The page shows fields in this order and skips empty values, which is why Freq is missing
        // and VSWR comes after Front to back.
        specs.SpecFields()->Add("MWAnts", {"Gain_Low", "Gain_Med", "Gain_High", "F_B", "Freq", "VSWR"});
    }
    // The data locations are set through free functions, so they are cleared here to keep them
    // from outlasting the fixture.
    ~Home() {
        SetDataLocation(rpDefaultPath, "");
        SetDataLocation(rpHTML, "");
    }
    std::string Pubs(const std::string& name) const { return Path("pubs") + "/" + name; }
    // The missing-publication page is in html/ under the home, not in the HTML data location.
    std::string Odc() const { return dir.string() + "/html/ODC.html"; }
};

// Builds a part with publications of several kinds; only II-MD4.html exists in pubs/. The bulletin
// names show that every extension is dropped from link titles, whatever its case: "notes.pdf.PDF"
// becomes "notes".
std::unique_ptr<TLOMEntry> Dish(const char* partNo = "MD4S59") {
    auto e = std::make_unique<TLOMEntry>();
    e->SetPartNoText(partNo);
    e->SetDesc("4 ft dish, 5925-6425 MHz");
    e->SetUSPrice(1234.5);
    e->SetSpecmaster("MWAnts");
    e->SetGraphicFile("dish");
    e->Install_Inst()->Add("II-MD4.html");
    e->Instr_Bulletins()->Add("IB-1204.HTML");
    e->Instr_Bulletins()->Add("notes.pdf.PDF");
    e->Ref_Info()->Add("RI-BAND");
    return e;
}

// The expected start of every specification page, up to and including the price table; the heading
// is the part number.
Lines PriceTable(const char* heading, const char* desc, const char* price) {
    return {"<body bgcolor=\"#FFFFFF\">",
            "<center>",
            std::string("<font size=\"4\" face=\"Arial\"><b>SpecMaster for ") + heading + "</b></font>",
            "<hr width=600 color=\"gray\" height=1>",
            "<br>",
            "<table width=\"600\" bgcolor=\"#808080\" cellpadding=\"2\" cellspacing=\"1\" border=\"0\">",
            "<tr bgcolor=\"white\">",
            "<td bgcolor=\"#f1f1f1\"><b><font size=\"2\" face=\"Arial\">Description</font></b></td>",
            std::string("<td><font size=\"2\" face=\"Arial\">") + desc + "</font></td>",
            "</tr>",
            "<tr bgcolor=\"white\">",
            "<td bgcolor=\"#f1f1f1\"><b><font size=\"2\" face=\"Arial\">Price</font></b></td>",
            std::string("<td><font size=\"2\" face=\"Arial\">") + price + "</font></td>",
            "</tr>",
            "</table>",
            "<p>"};
}

// Appends one expected data row of four lines; opener carries the row's background colour.
void Row(Lines& l, const char* opener, const char* caption, const char* value) {
    l.push_back(opener);
    l.push_back(std::string("<td><b><font size=\"2\" face=\"Arial\">") + caption + "</font></b></td>");
    l.push_back(std::string("<td><font size=\"2\" face=\"Arial\">") + value + "</font></td>");
    l.push_back("</tr>");
}

TEST(SpecPages, SpecificationPage) {
    Home home;
    auto dish = Dish();
    TStringList page;
    BuildSpecPage(*dish, &home.specs, page);
    Lines e = PriceTable("MD4S59", "4 ft dish, 5925-6425 MHz", "$1,234.50");
    // GraphicFile "dish" resolves to images/dish.gif under the HTML folder because that file
    // exists.
    e.push_back("<img src=\"" + home.Pubs("images/dish.gif") + "\" align=\"left\">");
    e.insert(e.end(), {"<table border=\"0\" bgcolor=\"#808080\" cellpadding=\"0\" cellspacing=\"1\"><tr><td>",
                       "<table width=\"600\" bgcolor=\"#FFFFFF\" cellpadding=\"3\" cellspacing=\"0\" border=\"0\">",
                       "<tr bgcolor=\"white\">",
                       "<td width=\"250\" bgcolor=\"#cccccc\"><b><font size=\"2\" face=\"Arial\">Group</font></b></td>",
                       "<td width=\"350\" bgcolor=\"#cccccc\"><b><font size=\"2\" face=\"Arial\">Description</font></b></td>",
                       "</tr>"});
    // "0" and "0.0" are left out and do not count for the colours; "0.00" is shown.
    Row(e, "<tr bgcolor=\"ffffff\">", "Gain (high)", "0.00");
    // Colours alternate over the rows that are shown: the first is ffffff written without '#',
    // this one is #f1f1f1, and the next is ffffff again.
    Row(e, "<tr bgcolor=\"#f1f1f1\">", "Front to back", "30");
    Row(e, "<tr bgcolor=\"ffffff\">", "VSWR", "1.3");
    e.insert(e.end(), {"</table>", "</td></tr></table>", "</center>", "</body>"});
    EXPECT_EQ(page.ToVector(), e);

    // Without specification data or picture the page ends after the price table.
    auto plain = Dish("HCF12-P");
    // HCF12-P has no MWAnts record and the picture name matches no file, so the picture and the
    // specification table are both left out.
    plain->SetGraphicFile("no_such_picture");
    page.Clear();
    BuildSpecPage(*plain, &home.specs, page);
    Lines p = PriceTable("HCF12-P", "4 ft dish, 5925-6425 MHz", "$1,234.50");
    p.insert(p.end(), {"</center>", "</body>"});
    EXPECT_EQ(page.ToVector(), p);
}

TEST(SpecPages, DataTextsAreShownAsWrittenNotReadAsMarkup) {
    Home home;
    // Reloading MWAnts gives MD4S59 a caption containing '&' and a value starting with '<'.
    home.specs.Lists().Find("MWAnts")->LoadKindFromText(
        "PartNum|VSWR\r\nPart|Return loss & VSWR\r\nMD4S59|< 1.5\r\n", "MWAnts.dat");
    home.specs.SpecFields()->Add("MWAnts", {"VSWR"});
    auto dish = Dish();
    dish->SetDesc("Dish \"A\" <standard>");
    dish->SetGraphicFile("none");
    TStringList page;
    BuildSpecPage(*dish, &home.specs, page);
    const Lines lines = page.ToVector();
    // Index 8 is the description cell of the price table; the quotes and angle brackets become
    // entities.
    EXPECT_EQ(lines[8], "<td><font size=\"2\" face=\"Arial\">Dish &quot;A&quot; &lt;standard&gt;</font></td>");
    // The last eight lines are the single data row and the four closing tags; this takes the row's
    // first three lines.
    const Lines row(lines.end() - 8, lines.end() - 5);
    EXPECT_EQ(row, (Lines{"<tr bgcolor=\"ffffff\">",
                          "<td><b><font size=\"2\" face=\"Arial\">Return loss &amp; VSWR</font></b></td>",
                          "<td><font size=\"2\" face=\"Arial\">&lt; 1.5</font></td>"}));
}

TEST(SpecPages, DocumentsPageAndDefaultDocument) {
    Home home;
    auto dish = Dish();
    TStringList page;
    BuildDocumentsPage(*dish, page);
    auto link = [](const std::string& href, const char* title) {
        return "<a target=\"TechDocs\" href=\"" + href + "\">" + title + "</a>";
    };
    // Here the installation instruction links into the HTML folder, while the bulletins and the
    // reference entry link to the missing-publication page; every link opens in the TechDocs
    // frame.
    const Lines expected = {"<body>", "<table>",
                            "<tr>", "<td>", "<b>Installation Instructions<BR></b>",
                            link(home.Pubs("II-MD4.html"), "II-MD4"), "</td>", "</tr>",
                            "<tr>", "<td>", "<b>Instruction Bulletins<BR></b>",
                            link(home.Odc(), "IB-1204"), link(home.Odc(), "notes"), "</td>", "</tr>",
                            "<tr>", "<td>", "<b>Reference Information<BR></b>",
                            link(home.Odc(), "RI-BAND"), "</td>", "</tr>",
                            "</table>"};
    EXPECT_EQ(page.ToVector(), expected);
    // The default document is the first installation instruction.
    EXPECT_EQ(DefaultDocumentOf(*dish), "II-MD4.html");

    TLOMEntry bare;
    page.Clear();
    BuildDocumentsPage(bare, page);
    // An entry with no publications still gets the body and an empty table.
    EXPECT_EQ(page.ToVector(), (Lines{"<body>", "<table>", "</table>"}));
    EXPECT_EQ(DefaultDocumentOf(bare), "");
    bare.Ref_Info()->Add("RI-1");
    bare.App_Briefs()->Add("AB-1");
    // With both Ref_Info and App_Briefs filled, AB-1 is chosen, so App_Briefs ranks above
    // Ref_Info.
    EXPECT_EQ(DefaultDocumentOf(bare), "AB-1");
}

// A test client that records the part number of each change it hears, or "(none)" for a null part,
// and may append its name to a shared log to show the order of calls.
struct Listener {
    TSpecMasterClient client;
    std::vector<std::string> heard;
    std::vector<std::string>* log = nullptr;
    Listener(TSpecMasterServer& server, const char* name, std::vector<std::string>* shared = nullptr) : log(shared) {
        client.SetSpecServer(&server);
        client.OnPartChange = [this, name](TObject* sender, TLOMEntry* e) {
            EXPECT_EQ(sender, &client);
            heard.emplace_back(e ? std::string(e->PartNo()) : "(none)");
            if (log) log->push_back(name);
        };
    }
};

TEST(SpecPages, SelectionRebuildsOnlyForAnotherPart) {
    Home home;
    TSpecMasterServer server;
    server.SetSpecMaster(&home.specs);
    Listener l(server, "l");
    auto dish = Dish();
    // The same number in lower case, held in a separate entry.
    auto sameNumber = Dish("md4s59");
    auto other = Dish("MD6S59");

    server.SelectPart(dish.get());
    // Selecting the same entry again, and then the lower-case number, adds no event: only the
    // first call is heard.
    server.SelectPart(dish.get());
    server.SelectPart(sameNumber.get());
    EXPECT_EQ(l.heard, (std::vector<std::string>{"MD4S59"}));
    // The lower-case entry did not replace the current part.
    EXPECT_EQ(server.CurrentPart(), dish.get());
    EXPECT_EQ(server.DefaultDocument(), "II-MD4.html");
    // Index 12 is the price cell, as laid out in PriceTable.
    EXPECT_EQ(server.SpecPage()[12], "<td><font size=\"2\" face=\"Arial\">$1,234.50</font></td>");

    // After a currency change only RefreshPart shows the new price.
    dish->SetIndexedPrice(ctEuroDollar, 999);
    SetCurrentCurrency(ctEuroDollar);
    // The same part again is ignored, so the currency change does not show yet.
    server.SelectPart(dish.get());
    EXPECT_EQ(l.heard.size(), 1u);
    // RefreshPart rebuilds and notifies even though the part is the same.
    server.RefreshPart();
    EXPECT_EQ(l.heard.size(), 2u);
    // After RefreshPart the page shows the indexed euro price with an EUR prefix.
    EXPECT_EQ(server.SpecPage()[12], "<td><font size=\"2\" face=\"Arial\">EUR999.00</font></td>");
    SetCurrentCurrency(ctUSDollar);

    server.SelectPart(other.get());
    // A different number is heard at once.
    EXPECT_EQ(l.heard, (std::vector<std::string>{"MD4S59", "MD4S59", "MD6S59"}));
}

TEST(SpecPages, ClientsRegisterInOrderAndLeave) {
    std::vector<std::string> order;
    auto server = std::make_unique<TSpecMasterServer>();
    auto first = std::make_unique<Listener>(*server, "first", &order);
    Listener second(*server, "second", &order);
    second.client.SetSpecServer(server.get());  // the same server again changes nothing
    ASSERT_EQ(server->ClientCount(), 2);
    auto dish = Dish();
    server->SelectPart(dish.get());
    // Clients are called in the order they registered.
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));

    // Destroying a client takes it off the server.
    first.reset();
    EXPECT_EQ(server->ClientCount(), 1);
    TSpecMasterServer another;
    // Pointing the client at another server removes it from the old one.
    second.client.SetSpecServer(&another);
    EXPECT_EQ(server->ClientCount(), 0);
    EXPECT_EQ(another.ClientCount(), 1);
    second.client.SetSpecServer(server.get());
    server.reset();
    EXPECT_EQ(second.client.SpecServer(), nullptr);
    // The server's destruction cleared the client's server pointer, and another lost the client
    // when it moved back.
    EXPECT_EQ(another.ClientCount(), 0);
}

TEST(SpecPages, ClientChecksTheMessage) {
    TSpecMasterServer server;
    Listener l(server, "l");
    TStringList notAnEntry;
    TMessage m;
    m.Msg = kPartSelectMessage;
    // WParam carries the part object and LParam the server; here the object is a TStringList
    // instead of an entry.
    m.WParam = reinterpret_cast<intptr_t>(static_cast<TObject*>(&notAnEntry));
    m.LParam = reinterpret_cast<intptr_t>(&server);
    try {
        // Dispatch checks the object's class, and the wrong class throws EInvalidCast.
        l.client.Dispatch(m);
        FAIL() << "a string list passed as the part";
    } catch (const EInvalidCast& e) {
        EXPECT_EQ(e.Message(), "Invalid class typecast");
    }
    // The state broadcast shares the number and carries a kind, not an object.
    TMessage state;
    state.Msg = kPartSelectMessage;
    // A small WParam marks the state broadcast; the client does not read it as a part and raises
    // no OnPartChange.
    state.WParam = 1;
    l.client.Dispatch(state);
    EXPECT_TRUE(l.heard.empty());
}

std::string Read(const std::string& path) { return ReadFileBytes(path); }

TEST(SpecPages, PageFiles) {
    Home home;
    TSpecPageFiles files;
    // CreatePages reads html/ODC.html, so without that file the open fails with EFOpenError.
    EXPECT_THROW(files.CreatePages(), EFOpenError);

    // The ODC page uses LF endings and has a byte above 0x7F; FrameRight.html copies it with CR LF
    // endings and the byte unchanged.
    home.Write("html/ODC.html", "<body>\n<p>No publication at 25\xB0</p>\n</body>");
    files.CreatePages();
    EXPECT_EQ(Read(home.Path("html/FrameRight.html")), "<body>\r\n<p>No publication at 25\xB0</p>\r\n</body>\r\n");
    const std::string frame = Read(home.Path("html/Frame.html"));
    // The frame set puts the right frame's address on its own line between CR LFs.
    EXPECT_NE(frame.find("<frame src=\"\r\nFrameRight.html\r\n\" name=\"TechDocs\">\r\n"), std::string::npos) << frame;
    // Before any part is shown, FrameLeft.html still ends with its %0s placeholder comment.
    EXPECT_NE(Read(home.Path("html/FrameLeft.html")).find("\r\n<!-- %0s -->\r\n</body>\r\n"), std::string::npos);

    TSpecMasterServer server;
    server.SetSpecMaster(&home.specs);
    TSpecMasterClient client;
    client.SetSpecServer(&server);
    // The page files are rewritten in the client's handler, so they follow every change the server
    // announces.
    client.OnPartChange = [&](TObject*, TLOMEntry*) { files.PartChanged(server); };
    auto dish = Dish();
    // The description is UTF-8; the saved spec file has the single byte in place of each two-byte
    // sequence, as produced by PageBytes.
    dish->SetDesc("Dish, 0\xC2\xB0 to 90\xC2\xB0 elevation");
    server.SelectPart(dish.get());

    // The file holds exactly PageBytes of the server's page lines.
    EXPECT_EQ(Read(home.Path("html/SpecFile.html")), TSpecPageFiles::PageBytes(server.SpecPage()));
    EXPECT_NE(Read(home.Path("html/SpecFile.html")).find("Dish, 0\xB0 to 90\xB0 elevation"), std::string::npos);
    // FrameAddress is the default document inside the HTML folder.
    EXPECT_EQ(files.FrameAddress(), home.Pubs("II-MD4.html"));
    EXPECT_NE(Read(home.Path("html/Frame.html")).find("\r\n" + home.Pubs("II-MD4.html") + "\r\n"), std::string::npos);
    std::string left = Read(home.Path("html/FrameLeft.html"));
    EXPECT_NE(left.find("<hr size=6 width=60% color=\"#373773\">\r\n</font>\r\n<body>\r\n<table>\r\n<tr>\r\n"),
              std::string::npos)
        << left;
    // Once a part is shown, the placeholder comment is gone from FrameLeft.html.
    EXPECT_EQ(left.find("<!--"), std::string::npos);

    // A part without publications: the right frame shows the missing-publication page.
    TLOMEntry bare;
    bare.SetPartNoText("KF12NMS-S");
    server.SelectPart(&bare);
    // With no publications the right frame falls back to the ODC page.
    EXPECT_EQ(files.FrameAddress(), home.Odc());
    left = Read(home.Path("html/FrameLeft.html"));
    // The left frame's table is empty for a part without publications.
    EXPECT_NE(left.find("</font>\r\n<body>\r\n<table>\r\n</table>\r\n</body>\r\n"), std::string::npos) << left;
}

}  // namespace
