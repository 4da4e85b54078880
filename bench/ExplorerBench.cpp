// Filling the catalog explorer's list for a node of 100,000 parts, to the end of
// the first paint, on the offscreen platform.
//
// The catalog is made in memory: one node of ORTELLO_BENCH_NODE_PARTS parts
// (100000 by default) beside a small node. Reported, best of five: selecting the
// big node in the tree until its list has painted, the same after a part-number
// search that lands deep inside it (tree collapsed, node selected, row selected
// and scrolled to), and a price refresh of the shown list.

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/Startup.h"
#include "catalog/CatalogDatabase.h"
#include "ui/gui/CatalogViews.h"
#include "ui/gui/PartImages.h"

using namespace ortello;

namespace {
template <class F>
double Best(int runs, F&& f) {
    double best = 1e300;
    for (int i = 0; i < runs; ++i) best = std::min(best, f());
    return best;
}
}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RegisterAllClasses();
    const char* env = std::getenv("ORTELLO_BENCH_NODE_PARTS");
    const int parts = env && *env ? std::atoi(env) : 100000;

    std::string text = "PartNo|Desc|USPrice|Cancel\r\nCaptions\r\n[Small]\r\nS1|Small part|1|1\r\n[Big]\r\n";
    text.reserve(static_cast<size_t>(parts) * 70);
    for (int i = 0; i < parts; ++i)
        text += "BG" + std::to_string(100000 + i) + "|Big node part " + std::to_string(i) +
                ", 7/8 in foam cable, per foot|" + std::to_string(10 + i % 500) + ".25|1\r\n";
    TLOMNodeData data;
    TStringList fields;
    for (const std::string& f : DefaultDAVFields()) fields.Add(f);
    data.SetDAVFields(&fields);
    data.SetRootName("Products");
    data.Container().LoadCatalogText(text, "bench");
    data.Container().BuildPaths();
    for (int i = 0; i < data.GetParts().Count(); i += 3) data.GetParts().Entry(i)->SetDiscount(0.125);

    TVelmarImageList images;
    images.LoadPercentStrip(DefaultPercentStrip());
    TLOMExplorer explorer;
    explorer.SetLayout(lHorizontal);
    explorer.SetImages(&images);
    explorer.SetAutoSizeListView(true);
    explorer.SetDAVData(&data);
    explorer.resize(1000, 700);
    explorer.show();
    app.processEvents();

    TOSKTreeView* tree = explorer.TreeView();
    TVelmarListView* list = explorer.ListView();
    const QModelIndex small = tree->CatalogModel()->IndexOf(data.Container().Node(0));
    const QModelIndex big = tree->CatalogModel()->IndexOf(data.Container().Node(1));
    auto paint = [&] {
        list->viewport()->repaint();
        app.processEvents();
    };
    auto timed = [&](auto&& action) {
        tree->setCurrentIndex(small);
        explorer.PartNumberSearch({});
        paint();
        QElapsedTimer t;
        t.start();
        action();
        paint();
        return t.nsecsElapsed() / 1e6;
    };
    const double select = Best(5, [&] { return timed([&] { tree->setCurrentIndex(big); }); });
    const int rows = list->model()->rowCount();
    const std::string deep = "BG" + std::to_string(100000 + parts * 9 / 10);
    const double search = Best(5, [&] { return timed([&] { explorer.PartNumberSearch(QString::fromStdString(deep)); }); });
    const bool found = list->currentIndex().row() == parts * 9 / 10;
    const double refresh = Best(5, [&] {
        QElapsedTimer t;
        t.start();
        explorer.RefreshPrices();
        paint();
        return t.nsecsElapsed() / 1e6;
    });
    std::printf("node of %d parts (%d rows listed)\n", parts, rows);
    std::printf("%-44s %8.2f ms\n", "select the node, list painted", select);
    std::printf("%-44s %8.2f ms%s\n", "part-number search deep into it, painted", search, found ? "" : "  (row not found!)");
    std::printf("%-44s %8.2f ms\n", "price refresh, painted", refresh);
    return rows == parts && found ? 0 : 1;
}
