/*
 * Tests the Qt report GUI against page models laid out by LayOutQuoteReport. The preview's paging
 * and zoom are checked, PaintReportPage is compared pixel-wise with the PNG renderer, and
 * PrintReport's PDF is read back through pdftotext. TReportRegenerator must drop a busy layout
 * when a newer request arrives, and the export dialog must remember its folder and format in a
 * settings store. One QApplication, made on first use by App, is shared by every test, so each
 * test calls App before creating widgets. Quote builds deterministic quote data of any length, and
 * Model lays it out.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QSignalSpy>

#include <cstdio>
#include <filesystem>

#include "platform/SettingsStore.h"
#include "reports/QuoteReportLayout.h"
#include "reports/ReportExport.h"
#include "reports/gui/ExportDialog.h"
#include "reports/gui/ReportPainter.h"
#include "reports/gui/ReportPreview.h"
#include "reports/gui/ReportRegenerator.h"
#include "tests/TestHome.h"

using namespace ortello;
namespace fs = std::filesystem;

namespace {

// QApplication keeps references to argc and argv for its whole life, so they live at namespace
// scope rather than on a stack frame.
int argc = 1;
char arg0[] = "reports-gui-test";
char* argv[] = {arg0, nullptr};

QApplication& App() {
    // The function-local static makes only the first call construct the application; Qt allows one
    // per process.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

TQuoteReportData Quote(int lines, const std::string& title = "preview") {
    TQuoteReportData d;
    d.Title = title;
    d.Today = EncodeDate(2025, 3, 5);
    d.Contact.CompanyName = "Harbor Relay Co.";
    d.Contact.FreightCharges = 25;
    d.Site = {true, "Dana Whitfield", {}};
    double running = 0;
    for (int i = 0; i < lines; ++i) {
        TReportLine l{"Group " + std::to_string(i / 10), 1 + i % 3, "P" + std::to_string(1000 + i),
                      "Description of part " + std::to_string(i), 20, 20.0 * (1 + i % 3), 0};
        running += l.Extended;
        l.TotalCost = running;
        d.Lines.push_back(l);
    }
    d.Terms = {{"{\\rtf1\\b WARRANTY\\b0\\par Twelve months.\\par}"}};
    return d;
}

std::shared_ptr<const TPageModel> Model(int lines) {
    return std::make_shared<TPageModel>(LayOutQuoteReport(Quote(lines), TQuoteReportFormat::qfVelmar));
}

std::string Output(const std::string& command) {
    std::string out;
    // If popen fails, the result is empty, so a check on the text fails instead of the test
    // stopping.
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
        pclose(p);
    }
    return out;
}

}  // namespace

TEST(ReportPreview, PagesZoomAndStatusTexts) {
    App();
    TReportPreview preview;
    preview.resize(800, 900);
    preview.show();
    QApplication::processEvents();
    // Before a model is set, the preview reports zero pages.
    EXPECT_EQ(preview.PageText(), "Page 0 of 0");
    const auto model = Model(60);
    // At least three pages are needed so that next, last and previous land on distinct pages.
    ASSERT_GE(model->Pages.size(), 3u);
    const int count = static_cast<int>(model->Pages.size());
    QSignalSpy status(&preview, &TReportPreview::StatusChanged);
    preview.SetModel(model);
    EXPECT_EQ(preview.PageText(), QString("Page 1 of %1").arg(count));
    EXPECT_GE(status.count(), 1);
    EXPECT_EQ(status.last().at(0).toString(), preview.PageText());

    struct Step {
        const char* name;
        void (TReportPreview::*action)();
        int page;
    };
    // Paging clamps: NextPage on the last page and PriorPage on the first leave the page
    // unchanged.
    const Step steps[] = {{"next", &TReportPreview::NextPage, 2},     {"last", &TReportPreview::LastPage, count},
                          {"past the end", &TReportPreview::NextPage, count}, {"previous", &TReportPreview::PriorPage, count - 1},
                          {"first", &TReportPreview::FirstPage, 1},    {"before the start", &TReportPreview::PriorPage, 1}};
    for (const Step& s : steps) {
        (preview.*s.action)();
        EXPECT_EQ(preview.PageNo(), s.page) << s.name;
        EXPECT_EQ(preview.PageText(), QString("Page %1 of %2").arg(s.page).arg(count)) << s.name;
    }

    preview.ActualSize();
    EXPECT_EQ(preview.ZoomText(), "Zoom Level - 100");
    // Zoom moves in steps of 10 percent: 100 to 110, two steps out to 90, and thirty more stop at
    // a floor of 10.
    preview.ZoomIn();
    EXPECT_EQ(preview.ZoomPercent(), 110);
    preview.ZoomOut();
    preview.ZoomOut();
    EXPECT_EQ(preview.ZoomText(), "Zoom Level - 90");
    for (int i = 0; i < 30; ++i) preview.ZoomOut();
    EXPECT_EQ(preview.ZoomPercent(), 10);

    // Page width follows the window; whole page shows all of the page.
    preview.PageWidth();
    const int wide = preview.ZoomPercent();
    // A narrower window lowers the zoom while the mode stays page-width, so the zoom is recomputed
    // on resize.
    preview.resize(500, 900);
    QApplication::processEvents();
    EXPECT_LT(preview.ZoomPercent(), wide);
    EXPECT_EQ(preview.ZoomMode(), TReportPreview::TZoomMode::zmPageWidth);
    // In a short, wide window the whole page must be scaled below page width.
    preview.resize(800, 500);
    QApplication::processEvents();
    preview.WholePage();
    const int whole = preview.ZoomPercent();
    preview.PageWidth();
    EXPECT_GT(preview.ZoomPercent(), whole);
}

TEST(ReportPreview, DrawsWhatThePdfHolds) {
    App();
    const auto model = Model(12);
    // The page through QPainter and through cairo at 150 dpi: the same dark pixels,
    // give or take the edges of glyphs, which the two rasterise differently.
    const std::vector<std::string> pngs = RenderPng(*model, 150);
    QImage cairo;
    ASSERT_TRUE(cairo.loadFromData(reinterpret_cast<const uchar*>(pngs[0].data()), static_cast<int>(pngs[0].size())));
    QImage qt(cairo.size(), QImage::Format_RGB32);
    qt.fill(Qt::white);
    {
        QPainter p(&qt);
        // 150 / 25.4 is about 5.91 pixels per millimetre, the same scale as the 150 dpi PNG, so
        // both images match in size.
        PaintReportPage(p, model->Pages[0], 150 / 25.4);
    }
    // Dark pixels in 4x4 cells, compared cell by cell.
    int dark = 0, differ = 0;
    for (int y = 0; y + 4 <= qt.height(); y += 4)
        for (int x = 0; x + 4 <= qt.width(); x += 4) {
            bool a = false, b = false;
            for (int dy = 0; dy < 4; ++dy)
                for (int dx = 0; dx < 4; ++dx) {
                    a = a || qGray(qt.pixel(x + dx, y + dy)) < 128;
                    b = b || qGray(cairo.pixel(x + dx, y + dy)) < 128;
                }
            dark += a || b;
            differ += a != b;
        }
    ASSERT_GT(dark, 1000);
    EXPECT_LT(static_cast<double>(differ) / dark, 0.06) << differ << " of " << dark << " cells differ";
}

TEST(ReportPreview, PrintsThePageModel) {
    App();
    TTestHome home("rgui");
    const auto model = Model(60);
    const std::string pdf = home.Path("printed.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    // Only pages 2 and 3 are printed; pdftotext ends each page with a form feed, so two '\f' mean
    // two pages, and the page 1 footer must be absent.
    ASSERT_TRUE(PrintReport(printer, *model, 2, 3));
    EXPECT_TRUE(printer.pageLayout().pageSize().id() == QPageSize::Letter);
    const std::string text = Output("pdftotext -layout '" + pdf + "' -");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 2) << text;
    EXPECT_EQ(text.find("Page: 1 "), std::string::npos);
    EXPECT_NE(text.find("Page: 2"), std::string::npos);
    EXPECT_NE(text.find("Page: 3"), std::string::npos);
    EXPECT_NE(text.find("Velmar Corporation"), std::string::npos);
    QPrinter none(QPrinter::HighResolution);
    // An empty model with range 0 to 0 makes PrintReport return false.
    EXPECT_FALSE(PrintReport(none, TPageModel{}, 0, 0));
}

TEST(ReportPreview, ANewRequestCancelsTheBusyLayout) {
    App();
    TReportRegenerator regenerator;
    QSignalSpy ready(&regenerator, &TReportRegenerator::Ready);
    // 20000 lines keep the first layout running long enough for Busy to be true when the second
    // request replaces it; only the second request emits Ready, with its title and the "customer"
    // format.
    regenerator.Regenerate(Quote(20000, "first"), TQuoteReportFormat::qfVelmar);
    EXPECT_TRUE(regenerator.Busy());
    regenerator.Regenerate(Quote(5, "second"), TQuoteReportFormat::qfCustomer);
    regenerator.WaitIdle();
    ASSERT_EQ(ready.count(), 1);
    ASSERT_NE(regenerator.Model(), nullptr);
    EXPECT_EQ(regenerator.Model()->Title, "second");
    EXPECT_EQ(regenerator.Model()->Format, "customer");
    EXPECT_FALSE(regenerator.Busy());
}

TEST(ReportPreview, ExportDialogRemembersTheFolderAndFormat) {
    App();
    TTestHome home("rgui");
    TSettingsStore settings(home.Path("settings.ini"));
    // The exports folder must exist before the dialog writes into it.
    fs::create_directories(home.dir / "exports");
    {
        TReportExportDialog dialog(Model(3), nullptr, &settings);
        EXPECT_EQ(dialog.Format(), TExportFormat::efPdf);
        // With no saved settings, the default is PDF, named after the model's title "preview".
        EXPECT_TRUE(dialog.FileName().endsWith("/preview.pdf")) << dialog.FileName().toStdString();
        dialog.SetFileName(QString::fromStdString(home.Path("exports/quote.pdf")));
        dialog.SetFormat(TExportFormat::efCsv);
        EXPECT_EQ(dialog.FileName().toStdString(), home.Path("exports/quote.csv"));  // follows the format
        // accept writes the file, records the written paths and stores the folder and format in
        // the settings.
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.Written(), std::vector<std::string>{home.Path("exports/quote.csv")});
        EXPECT_TRUE(fs::exists(home.Path("exports/quote.csv")));
    }
    // A new dialog on the same settings reopens on CSV in the last folder, but the name comes
    // again from the title: preview.csv.
    TReportExportDialog again(Model(3), nullptr, &settings);
    EXPECT_EQ(again.Format(), TExportFormat::efCsv);
    EXPECT_EQ(again.FileName().toStdString(), home.Path("exports/preview.csv"));
}
