// A QApplication on the offscreen platform and a catalog component loaded from
// text, for driving the interface components in tests.
#pragma once

#include <QApplication>

#include <memory>
#include <string>

#include "app/Startup.h"
#include "catalog/CatalogDatabase.h"

namespace ortello {

// Makes the application once, on the first call, and returns that same one on every later call.
// The platform variable is set before the application is built so that Qt uses the offscreen
// platform. argc and argv are static because QApplication needs them to stay valid for as long as
// it lives.
inline QApplication& TestApp() {
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char arg0[] = "ui-gui-test";
        static char* argv[] = {arg0, nullptr};
        return new QApplication(argc, argv);
    }();
    return *app;
}

struct TTestCatalogData {
    std::unique_ptr<TLOMNodeData> data;
    TStringList fields;

    // The text is the header line, then a Captions line, then body, all joined with CRLF. For
    // example, "[Antennas]\r\nA1||Antenna|100|135\r\n" gives one section with one part. BuildPaths
    // runs after loading and before any lookup by path.
    explicit TTestCatalogData(const std::string& body,
                              const std::string& header = "PartNo|XRef|Desc|USPrice|Cancel|Graphic") {
        RegisterAllClasses();
        data = std::make_unique<TLOMNodeData>();
        data->SetName("DAVNodeData1");
        data->SetRootName("Products");
        for (const std::string& f : DefaultDAVFields()) fields.Add(f);
        data->SetDAVFields(&fields);
        data->Container().LoadCatalogText(header + "\r\nCaptions\r\n" + body, "/x/M_dav.dat");
        data->Container().BuildPaths();
    }
    TLOMEntry* Find(std::string_view partNo) { return data->EntryAt(data->GetParts().FindByPartNo(partNo)); }
    // Returns null when FindNodeByPath gives a negative index.
    TLOMBaseNode* Node(std::string_view path) {
        const int i = data->Container().FindNodeByPath(path);
        return i < 0 ? nullptr : data->Container().Node(i);
    }
};

}  // namespace ortello
