/*
 * Maps export formats to names and file-chooser captions, and writes a laid-out report to disk.
 * ExportReport renders every output into memory before touching the disk. It then writes each file
 * through the atomic writer and records it. If any write throws, the files this call already wrote
 * are removed and the exception propagates.
 */
#include "reports/ReportExport.h"

#include <cstdio>

#include "library/SysUtils.h"

namespace ortello {

const char* ExportFormatName(TExportFormat f) {
    switch (f) {
        case TExportFormat::efPdf: return "pdf";
        case TExportFormat::efPng: return "png";
        case TExportFormat::efHtml: return "html";
        case TExportFormat::efRtf: return "rtf";
        case TExportFormat::efXlsx: return "xlsx";
        case TExportFormat::efCsv: return "csv";
    }
    // Reached only for a value outside the enumerators, and then falls back to the PDF name.
    return "pdf";
}

const char* ExportFormatCaption(TExportFormat f) {
    switch (f) {
        case TExportFormat::efPdf: return "PDF Document (*.pdf)";
        case TExportFormat::efPng: return "PNG Pictures, One per Page (*.png)";
        case TExportFormat::efHtml: return "HTML Document (*.html)";
        case TExportFormat::efRtf: return "Rich Text Document (*.rtf)";
        case TExportFormat::efXlsx: return "Excel Workbook (*.xlsx)";
        case TExportFormat::efCsv: return "Comma Separated Values (*.csv)";
    }
    // An out-of-range value gets an empty caption rather than a null pointer.
    return "";
}

// Compares case-insensitively with SameText against each name in kExportFormats, so "PDF" matches.
// When nothing matches, f is left untouched and false is returned.
bool ExportFormatFromName(std::string_view name, TExportFormat& f) {
    for (TExportFormat candidate : kExportFormats)
        if (SameText(name, ExportFormatName(candidate))) {
            f = candidate;
            return true;
        }
    return false;
}

std::string PagePngPath(const std::string& path, int pageNumber) {
    const std::string ext = ExtractFileExt(path);
    // Inserts the page number before the extension, so "out/quote.png" with page 2 gives
    // "out/quote-2.png".
    return path.substr(0, path.size() - ext.size()) + "-" + std::to_string(pageNumber) + ext;
}

std::vector<std::string> ExportReport(const TPageModel& model, TExportFormat format, const std::string& path) {
    // Everything is rendered before the first file is written.
    std::vector<std::pair<std::string, std::string>> files;
    switch (format) {
        case TExportFormat::efPdf: files.emplace_back(path, RenderPdf(model)); break;
        case TExportFormat::efHtml: files.emplace_back(path, RenderHtml(model)); break;
        case TExportFormat::efRtf: files.emplace_back(path, RenderRtf(model)); break;
        case TExportFormat::efXlsx: files.emplace_back(path, RenderXlsx(model)); break;
        case TExportFormat::efCsv: files.emplace_back(path, RenderCsv(model)); break;
        case TExportFormat::efPng: {
            std::vector<std::string> pngs = RenderPng(model);
            for (size_t i = 0; i < pngs.size(); ++i)
                files.emplace_back(PagePngPath(path, static_cast<int>(i) + 1), std::move(pngs[i]));
            break;
        }
    }
    std::vector<std::string> written;
    try {
        for (const auto& [file, bytes] : files) {
            WriteFileAtomic(file, bytes);
            // A file is recorded only after its write succeeded, so the cleanup below never
            // deletes a file this call did not produce.
            written.push_back(file);
        }
    } catch (...) {
        // The original exception is rethrown unchanged after the cleanup.
        for (const std::string& file : written) std::remove(file.c_str());
        throw;
    }
    return written;
}

}  // namespace ortello
