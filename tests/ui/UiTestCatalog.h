// A small catalog loaded from text, for the interface components' tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/Startup.h"
#include "catalog/CatalogDatabase.h"
#include "catalog/CatalogTree.h"

namespace ortello {

// Builds a catalog from text alone: the body gets a fixed header line and captions line in front
// of it, load errors are gathered in errors instead of being shown, and BuildPaths runs after
// loading so that Node can look nodes up by dotted path.
struct TUiTestCatalog {
    TLOMNoLoadContainer c;
    TStringList fields;
    std::vector<std::string> errors;

    explicit TUiTestCatalog(const std::string& body) {
        RegisterAllClasses();
        for (const std::string& f : DefaultDAVFields()) fields.Add(f);
        c.Host().DAVFields = &fields;
        c.Host().FileName = "M_dav.dat";
        c.Host().LoadError = [this](const std::string& m) { errors.push_back(m); };
        c.LoadCatalogText("PartNo|XRef|Desc|USPrice|Cancel\r\nCaptions\r\n" + body, "/x/M_dav.dat");
        c.BuildPaths();
    }
    // Returns nullptr when no part has that number.
    TLOMEntry* Find(std::string_view partNo) {
        const int i = c.Parts().FindByPartNo(partNo);
        return i < 0 ? nullptr : c.Parts().Entry(i);
    }
    TLOMBaseNode* Node(std::string_view path) {
        const int i = c.FindNodeByPath(path);
        return i < 0 ? nullptr : c.Node(i);
    }
};

// Sets the program-wide part reference for a scope.
struct TPartRefScope {
    // saved is set before the constructor body runs, so it holds the reference that was in force
    // before, and the destructor puts that reference back.
    TPartRef saved = CurrentPartRef();
    explicit TPartRefScope(TPartRef r) { SetCurrentPartRef(r); }
    ~TPartRefScope() { SetCurrentPartRef(saved); }
};

}  // namespace ortello
