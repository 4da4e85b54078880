/*
 * Keeps the spec window's frame templates and writes them as files in the generated pages folder.
 * CreatePages writes the first set. PartChanged writes the server's spec page and refills entry 6
 * of the frame and publications templates before writing them.
 */
#include "specpages/SpecPageFiles.h"

#include "specpages/SpecMasterServer.h"
#include "specpages/SpecPageText.h"

namespace ortello {

TSpecPageFiles::TSpecPageFiles() {
    // Entry 6 (kLine7) holds only the right frame's address, between the entries that open and
    // close its quotes, so SetFrameAddress can swap it.
    for (const char* line : {"<head>", "  <title>Frame Demo Program</title>", "</head>",
                             "<frameset cols=\"130,*\" border=0>",
                             " <frame src=\"FrameLeft.html\" name=\"TechList\" Scrolling=\"NO\">", " <frame src=\"",
                             "FrameRight.html", "\" name=\"TechDocs\">", " <noframes>",
                             "   <center><h1>Frame Alert</h1>",
                             "   This document is designed to be viewed with a Frame viewer. </center>", " </noframes>",
                             "</frameset>"})
        frameSource_.Add(line);
    // Entry 6 is the comment that SetPublications replaces with the whole list.
    for (const char* line : {"<body bgcolor=\"#ff0000\" link=\"#3737a5\">", "<FONT SIZE=4 FACE=\"Arial\" color=\"white\">",
                             "<p align=\"center\">", "<b>Publications</b>",
                             "<hr size=6 width=60% color=\"#373773\">", "</font>", "<!-- %0s -->", "</body>"})
        frameLeft_.Add(line);
}

std::string TSpecPageFiles::PagePath(std::string_view name) { return GeneratedPagesFolder() + std::string(name); }

// Every line, the last included, ends with CR LF; an empty list gives no bytes.
std::string TSpecPageFiles::PageBytes(const TStrings& lines) {
    std::string bytes;
    for (int i = 0; i < lines.Count(); ++i) {
        bytes += Utf8ToCp1252(lines[i]);
        bytes += "\r\n";
    }
    return bytes;
}

void TSpecPageFiles::WritePage(std::string_view name, const TStrings& lines) {
    ForceDirectories(GeneratedPagesFolder());
    WriteFileAtomic(PagePath(name), PageBytes(lines));
}

void TSpecPageFiles::SetRightFrame(std::string_view odcBytes) { frameRight_.SetText(Cp1252ToUtf8(odcBytes)); }

void TSpecPageFiles::SetFrameAddress(const std::string& defaultDocument) {
    const std::string document = PublicationsFolder() + defaultDocument;
    // An empty default or a missing file addresses the missing-publication page instead.
    frameSource_.Put(kLine7, !defaultDocument.empty() && FileExists(document) ? document : MissingPublicationPage());
}

void TSpecPageFiles::SetPublications(const TStrings& documentsPage) {
    std::string text;
    for (int i = 0; i < documentsPage.Count(); ++i) {
        // The list is joined into one entry, so the template keeps its size: three lines become
        // one entry with two CR LF inside.
        if (i > 0) text += "\r\n";
        text += documentsPage[i];
    }
    frameLeft_.Put(kLine7, text);
}

void TSpecPageFiles::CreatePages() {
    // The missing-publication page is read first, so if it is missing, the read fails before any
    // page is written.
    SetRightFrame(ReadFileBytes(MissingPublicationPage()));
    WritePage("FrameRight.html", frameRight_);
    WritePage("Frame.html", frameSource_);
    WritePage("FrameLeft.html", frameLeft_);
}

void TSpecPageFiles::PartChanged(const TSpecMasterServer& server) {
    WritePage("SpecFile.html", server.SpecPage());
    // The address is set before Frame.html is written, and the publications are set before
    // FrameLeft.html is written.
    SetFrameAddress(server.DefaultDocument());
    WritePage("Frame.html", frameSource_);
    SetPublications(server.DocumentsPage());
    WritePage("FrameLeft.html", frameLeft_);
}

}  // namespace ortello
