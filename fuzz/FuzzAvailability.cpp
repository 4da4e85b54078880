// Availability expressions and availability code files, resolved against a small
// obsolete-part list and catalog, then shown as the obsolete-part page. The first
// byte chooses: even, the rest is two expressions (obsolete parts, a line break,
// replacements); odd, the rest is a whole availability code file. Library
// exceptions are expected; anything else, and a broken invariant, is a finding.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "catalog/Availability.h"
#include "catalog/CatalogDatabase.h"
#include "catalog/Registration.h"
#include "library/Registration.h"

using namespace ortello;

namespace {

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

struct Links {
    TObsoleteParts obsolete;
    TLOMNodeData catalog;
    Links() {
        RegisterLibraryClasses();
        RegisterCatalogClasses();
        obsolete.Parts()->LoadRecordsFromText(
            "PartNo|Desc|Price\r\nc|c|c\r\nA|Old A|60\r\nB|Old B|40\r\nC|Old C|120\r\n", "Obsolete.dat");
        TStringList fields{"PartNo", "Desc", "USPrice"};
        catalog.SetDAVFields(&fields);
        catalog.Container().LoadCatalogText("PartNo|Desc|USPrice\r\nc\r\n[N]\r\nX|New X|50\r\nY|New Y|30\r\n",
                                            "M_dav.dat");
    }
};

void CheckGroups(const TGroupList& list) {
    for (int g = 0; g < list.Count(); ++g) {
        Check(list.Group(g)->Number() == g + 1);
        for (int e = 0; e < list.Group(g)->EntryCount(); ++e) {
            const std::string_view no = list.Group(g)->Entry(e)->PartNo();
            Check(!no.empty() && TrimView(no) == no);
            Check(no.find_first_of(" ()") == std::string_view::npos);
            Check(!SameText(no, "AND") && !SameText(no, "OR"));
        }
    }
}

void CheckCode(const TAvailabilityCode& code) {
    CheckGroups(code.ObsoleteGroups());
    CheckGroups(code.ReplacementGroups());
    TStringList page;
    ObsoletePageHTML(code, page);
    Check(page.Count() >= 11 && page[0] == "<body>" && page[page.Count() - 1] == "</Center>");
    for (int g = 0; g < code.ReplacementGroups().Count(); ++g) {
        const TGroup& group = *code.ReplacementGroups().Group(g);
        Check(StartsText(Fmt("Option %0d", group.Number()), code.GroupCaption(group, true)));
        Check(code.GroupCaption(group, false) == Fmt("Option %0d", group.Number()));
        group.PriceText();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Links links;
    if (size == 0) return 0;
    const std::string text = Cp1252ToUtf8(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    TAvailabilityCodes codes;
    codes.SetObsoleteParts(&links.obsolete);
    codes.SetDAVData(&links.catalog);
    int errors = 0;
    codes.OnLoadError = [&](TObject*, const std::string&) { ++errors; };
    if (data[0] & 1) {
        codes.LoadFromText(text, "Avl_Code.dat");
        // Every code left has an obsolete part, and PartNum names it.
        for (int i = 0; i < codes.Codes()->Count(); ++i) {
            const TAvailabilityCode& code = *codes.Codes()->Code(i);
            Check(code.ObsoleteGroups().FirstEntry() != nullptr);
            Check(code.PartNum() == code.ObsoleteGroups().FirstEntry()->PartNo());
            CheckCode(code);
        }
        const auto items = ObsoleteExplorerItems(*codes.Codes());
        for (const auto& item : items) Check(FindCodeForPart(*codes.Codes(), item.PartNo) != nullptr);
    } else {
        const size_t cut = text.find('\n');
        auto code = std::make_unique<TAvailabilityCode>();
        code->SetPartNum(text.substr(0, cut));
        if (cut != std::string::npos) code->SetSub_Numbers(text.substr(cut + 1));
        codes.Codes()->Add(std::move(code));
        codes.ResolveCodes();
        codes.ResolveCodes();  // again: the same groups
        CheckCode(*codes.Codes()->Code(0));
    }
    return 0;
}
