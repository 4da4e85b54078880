// The report's sheet as an xlsx workbook and as CSV text.
#include <unistd.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "library/SysUtils.h"
#include "reports/ReportExport.h"

namespace ortello {

namespace {

// Rounds to a fixed number of decimals, clamped to 0..10: 3.456 with 2 decimals gives "3.46".
std::string FixedDecimals(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", std::clamp(decimals, 0, 10), v);
    return buf;
}

// Quotes a field only when it holds a comma, quote, CR or LF, or starts or ends with a blank.
// Inner quotes are doubled, so a"b becomes "a""b".
std::string CsvField(const std::string& s) {
    if (s.find_first_of(",\"\r\n") == std::string::npos && (s.empty() || (s.front() != ' ' && s.back() != ' ')))
        return s;
    std::string out = "\"";
    for (char c : s) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

// Sheet names: at most 31 characters, none of []:*?/\ and not empty.
std::string SheetName(const std::string& name) {
    std::string s;
    for (char c : name)
        if (std::string_view("[]:*?/\\").find(c) == std::string_view::npos) s += c;
    s = Trim(s);
    // Cuts the name to at most 31 bytes without splitting a UTF-8 character: after a byte is
    // dropped, trailing continuation bytes and then their lead byte go too. A name ending in é (C3
    // A9) at 32 bytes loses both bytes and ends at 30.
    while (s.size() > 31) {
        s.pop_back();
        while (!s.empty() && (static_cast<unsigned char>(s.back()) & 0xC0) == 0x80) s.pop_back();
        if (!s.empty() && static_cast<unsigned char>(s.back()) >= 0xC0) s.pop_back();
    }
    // Only one leading apostrophe is removed, after trimming. An empty result falls back to a
    // fixed name.
    if (!s.empty() && s.front() == '\'') s.erase(0, 1);
    return s.empty() ? "Quotation" : s;
}

}  // namespace

std::string RenderCsv(const TPageModel& model) {
    // The byte order mark tells spreadsheets the text is UTF-8.
    std::string out = "\xEF\xBB\xBF";
    // Each row gives as many fields as it has cells. Empty cells leave nothing between the commas,
    // and money uses the sheet's decimal count rather than the general number text.
    for (const std::vector<TSheetCell>& row : model.Sheet.Rows) {
        for (size_t i = 0; i < row.size(); ++i) {
            if (i) out += ',';
            const TSheetCell& c = row[i];
            switch (c.Kind) {
                case TSheetCell::ckEmpty: break;
                case TSheetCell::ckText: out += CsvField(c.Text); break;
                case TSheetCell::ckNumber: out += FloatToStr(c.Number); break;
                case TSheetCell::ckMoney: out += FixedDecimals(c.Number, model.Sheet.MoneyDecimals); break;
            }
        }
        out += "\r\n";
    }
    return out;
}

std::string RenderXlsx(const TPageModel& model) {
    // The workbook is written to a private file first and read back, so that the
    // caller writes the real target through the atomic writer.
    char tmpl[] = "/tmp/ortello-xlsx-XXXXXX";
    // mkstemp creates the file under a unique name. Only the path is kept, since the library opens
    // the file again by name.
    const int fd = mkstemp(tmpl);
    if (fd < 0) throw EFCreateError("Cannot create a temporary file for the workbook");
    close(fd);
    const std::string tmp = tmpl;
    // Deletes the temporary file on every exit, thrown errors included. On the normal path it runs
    // after the bytes for the return value have been read.
    struct Remove {
        std::string path;
        ~Remove() { std::remove(path.c_str()); }
    } remove{tmp};

    lxw_workbook* wb = workbook_new(tmp.c_str());
    if (!wb) throw EFCreateError("Cannot create the workbook");
    const TReportSheet& sheet = model.Sheet;
    lxw_worksheet* ws = workbook_add_worksheet(wb, SheetName(sheet.Name).c_str());
    // Three formats are made: bold for bold text cells, the sheet's money format, and that money
    // format made bold. Plain numbers get no format.
    lxw_format* bold = workbook_add_format(wb);
    format_set_bold(bold);
    lxw_format* money = workbook_add_format(wb);
    format_set_num_format(money, sheet.MoneyFormat.c_str());
    lxw_format* moneyBold = workbook_add_format(wb);
    format_set_num_format(moneyBold, sheet.MoneyFormat.c_str());
    format_set_bold(moneyBold);
    for (size_t c = 0; c < sheet.ColumnWidths.size(); ++c)
        worksheet_set_column(ws, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), sheet.ColumnWidths[c], nullptr);
    for (size_t r = 0; r < sheet.Rows.size(); ++r) {
        const auto row = static_cast<lxw_row_t>(r);
        for (size_t c = 0; c < sheet.Rows[r].size(); ++c) {
            const TSheetCell& cell = sheet.Rows[r][c];
            const auto col = static_cast<lxw_col_t>(c);
            switch (cell.Kind) {
                case TSheetCell::ckEmpty: break;
                case TSheetCell::ckText:
                    // Empty text cells are left unwritten.
                    if (!cell.Text.empty()) worksheet_write_string(ws, row, col, cell.Text.c_str(), cell.Bold ? bold : nullptr);
                    break;
                case TSheetCell::ckNumber: worksheet_write_number(ws, row, col, cell.Number, nullptr); break;
                case TSheetCell::ckMoney:
                    worksheet_write_number(ws, row, col, cell.Number, cell.Bold ? moneyBold : money);
                    break;
            }
        }
    }
    // workbook_close writes the file and frees the workbook; only after it are the bytes complete
    // enough to read.
    const lxw_error err = workbook_close(wb);
    if (err != LXW_NO_ERROR) throw EWriteError(Fmt("The workbook cannot be written: %0s", lxw_strerror(err)));
    return ReadFileBytes(tmp);
}

}  // namespace ortello
