// The specification window's page templates: a missing-publication page read
// into the right-hand frame, publication names (comma text) turned into the
// publication list and its links, and every template written as page bytes.
// The input is the page, a 0 byte, then the names. A broken invariant is a finding.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "catalog/Registration.h"
#include "library/DataLocations.h"
#include "library/Registration.h"
#include "specpages/SpecPageFiles.h"
#include "specpages/SpecPageText.h"

using namespace ortello;

namespace {

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

// Written lines end in CR LF and hold no other line break.
void CheckPageBytes(const std::string& bytes, int lines) {
    int ends = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r') {
            Check(i + 1 < bytes.size() && bytes[i + 1] == '\n');
            ++ends;
            ++i;
        } else {
            Check(bytes[i] != '\n');
        }
    }
    Check(ends >= lines);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool setUp = [] {
        RegisterLibraryClasses();
        RegisterCatalogClasses();
        // Nothing is found there: every link leads to the missing-publication page.
        SetDataLocation(rpHTML, "/nonexistent-ortello-fuzz/");
        SetDataLocation(rpDefaultPath, "/nonexistent-ortello-fuzz-home/");
        return true;
    }();
    (void)setUp;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t cut = input.find('\0');
    const std::string_view odc = input.substr(0, cut);
    std::string names = cut == std::string_view::npos ? std::string() : Cp1252ToUtf8(input.substr(cut + 1));
    // Names come from catalog lines, which never hold a line break.
    for (char& c : names)
        if (c == '\r' || c == '\n') c = ' ';

    TSpecPageFiles files;
    files.SetRightFrame(odc);
    CheckPageBytes(TSpecPageFiles::PageBytes(files.FrameRight()), files.FrameRight().Count());

    TLOMEntry entry;
    entry.SetDocumentsText(TBaseDAVEntry::dlInstrBulletins, TText(names));
    TStringList documents;
    BuildDocumentsPage(entry, documents);
    Check(documents.Count() >= 3 && documents[0] == "<body>" && documents[documents.Count() - 1] == "</table>");
    const TStringList& list = *entry.Instr_Bulletins();
    for (int i = 0; i < list.Count(); ++i) {
        Check(PublicationTitle(list[i]).size() <= list[i].size());
        Check(StartsText("<a target=\"TechDocs\" href=\"" + MissingPublicationPage() + "\">", PublicationLink(list[i])));
    }
    const std::string first = DefaultDocumentOf(entry);
    Check(list.Count() == 0 ? first.empty() : first == list[0]);

    files.SetFrameAddress(first);
    Check(files.FrameAddress() == MissingPublicationPage());
    files.SetPublications(documents);
    Check(files.FrameLeft().Count() == 8);
    CheckPageBytes(TSpecPageFiles::PageBytes(files.FrameLeft()), 8);
    CheckPageBytes(TSpecPageFiles::PageBytes(files.FrameSource()), 13);
    return 0;
}
