/*
 * Produces the HTML for the spec window: an entry's spec page, its publication links grouped by
 * section, and its default publication, plus the folders these live in. The builders append to the
 * list passed in and leave clearing to the caller. kSections fixes both the order of the sections
 * on the page and which document becomes the default.
 */
#include "specpages/SpecPageText.h"

#include "library/DataLocations.h"
#include "library/Text.h"

namespace ortello {

std::string GeneratedPagesFolder() { return ProgramFolder() + "html/"; }
std::string MissingPublicationPage() { return GeneratedPagesFolder() + "ODC.html"; }
std::string PublicationsFolder() { return DataLocation(rpHTML); }

void BuildSpecPage(const TLOMEntry& entry, TSpecMasters* specMaster, TStrings& lines) {
    lines.Add("<body bgcolor=\"#FFFFFF\">");
    lines.Add("<center>");
    // Part number, description and price are HTML-escaped, as are all row captions and values
    // below.
    lines.Add(Fmt("<font size=\"4\" face=\"Arial\"><b>SpecMaster for %s</b></font>", HtmlEscape(entry.GetPartNumber())));
    lines.Add("<hr width=600 color=\"gray\" height=1>");
    lines.Add("<br>");
    lines.Add("<table width=\"600\" bgcolor=\"#808080\" cellpadding=\"2\" cellspacing=\"1\" border=\"0\">");
    lines.Add("<tr bgcolor=\"white\">");
    lines.Add("<td bgcolor=\"#f1f1f1\"><b><font size=\"2\" face=\"Arial\">Description</font></b></td>");
    lines.Add(Fmt("<td><font size=\"2\" face=\"Arial\">%s</font></td>", HtmlEscape(entry.Desc())));
    lines.Add("</tr>");
    lines.Add("<tr bgcolor=\"white\">");
    lines.Add("<td bgcolor=\"#f1f1f1\"><b><font size=\"2\" face=\"Arial\">Price</font></b></td>");
    lines.Add(Fmt("<td><font size=\"2\" face=\"Arial\">%s</font></td>", HtmlEscape(entry.FormattedPrice())));
    lines.Add("</tr>");
    lines.Add("</table>");
    lines.Add("<p>");
    const std::string picture = entry.GraphicFile();
    // The picture appears only when its file exists.
    if (FileExists(picture)) lines.Add(Fmt("<img src=\"%s\" align=\"left\">", HtmlEscape(picture)));
    TSpecMasterValidEntries rows;
    // The spec table is added only with a master that returns values for the entry.
    if (specMaster && specMaster->GetSpecValues(entry, rows)) {
        lines.Add("<table border=\"0\" bgcolor=\"#808080\" cellpadding=\"0\" cellspacing=\"1\"><tr><td>");
        lines.Add("<table width=\"600\" bgcolor=\"#FFFFFF\" cellpadding=\"3\" cellspacing=\"0\" border=\"0\">");
        lines.Add("<tr bgcolor=\"white\">");
        lines.Add("<td width=\"250\" bgcolor=\"#cccccc\"><b><font size=\"2\" face=\"Arial\">Group</font></b></td>");
        lines.Add(
            "<td width=\"350\" bgcolor=\"#cccccc\"><b><font size=\"2\" face=\"Arial\">Description</font></b></td>");
        lines.Add("</tr>");
        int written = 0;
        for (int i = 0; i < rows.Count(); ++i) {
            const TValidEntry& row = *rows.Entry(i);
            // Rows valued "0" or "0.0" are left out, and written counts only kept rows, so the
            // stripes alternate among visible rows: if the second of three rows is skipped, the
            // first is white and the third grey.
            if (row.Value() == "0" || row.Value() == "0.0") continue;
            lines.Add(written++ % 2 == 0 ? "<tr bgcolor=\"ffffff\">" : "<tr bgcolor=\"#f1f1f1\">");
            lines.Add(Fmt("<td><b><font size=\"2\" face=\"Arial\">%s</font></b></td>", HtmlEscape(row.Caption())));
            lines.Add(Fmt("<td><font size=\"2\" face=\"Arial\">%s</font></td>", HtmlEscape(row.Value())));
            lines.Add("</tr>");
        }
        lines.Add("</table>");
        lines.Add("</td></tr></table>");
    }
    lines.Add("</center>");
    lines.Add("</body>");
}

// Strips the extension: "Guide.pdf" becomes "Guide"; a name with no extension stays whole.
std::string PublicationTitle(std::string_view fileName) {
    const std::string ext = ExtractFileExt(fileName);
    return ext.empty() ? std::string(fileName) : StringReplace(fileName, ext, "", true);
}

// Links open in the TechDocs frame of the frame template; a missing file links the
// missing-publication page but is still titled by the listed file name.
std::string PublicationLink(std::string_view fileName) {
    const std::string path = PublicationsFolder() + std::string(fileName);
    return Fmt("<a target=\"TechDocs\" href=\"%0s\">%0s</a>", HtmlEscape(FileExists(path) ? path : MissingPublicationPage()),
               HtmlEscape(PublicationTitle(fileName)));
}

namespace {
// Pairs one of the entry's document lists with the heading printed above it.
struct Section {
    TBaseDAVEntry::TDocList list;
    const char* heading;
};
// In this order on the page and for the default publication.
constexpr Section kSections[] = {
    {TBaseDAVEntry::dlInstallInst, "<b>Installation Instructions<BR></b>"},
    {TBaseDAVEntry::dlAppBriefs, "<b>Application Briefs<BR></b>"},
    {TBaseDAVEntry::dlInstrBulletins, "<b>Instruction Bulletins<BR></b>"},
    {TBaseDAVEntry::dlRefInfo, "<b>Reference Information<BR></b>"},
};
}  // namespace

void BuildDocumentsPage(const TBaseDAVEntry& entry, TStrings& lines) {
    lines.Add("<body>");
    lines.Add("<table>");
    for (const Section& s : kSections) {
        const TStringList& docs = *entry.Documents(s.list);
        // Empty sections add no row and no heading.
        if (docs.Count() == 0) continue;
        lines.Add("<tr>");
        lines.Add("<td>");
        lines.Add(s.heading);
        for (int i = 0; i < docs.Count(); ++i) lines.Add(PublicationLink(docs[i]));
        lines.Add("</td>");
        lines.Add("</tr>");
    }
    lines.Add("</table>");
}

// Returns the first document of the first non-empty section in kSections order, or an empty string
// when there is none, which SetFrameAddress turns into the missing-publication page.
std::string DefaultDocumentOf(const TBaseDAVEntry& entry) {
    for (const Section& s : kSections) {
        const TStringList& docs = *entry.Documents(s.list);
        if (docs.Count() > 0) return docs[0];
    }
    return {};
}

}  // namespace ortello
