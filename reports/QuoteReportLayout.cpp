/*
 * Lays a quotation out as a TPageModel in one of two formats and builds the matching spreadsheet
 * sheet alongside. TQuoteLayout runs in a fixed order: sheet head, first page, groups of lines,
 * summary, then the terms pages when there are clauses; a second pass fills in the page numbers.
 * Positions come from one TFormatPlan per format plus literal coordinates in the header and footer
 * code. y_ tracks where the next band starts, and bandTop_ is the origin every item helper offsets
 * from, so it must be set before items are placed. Pages change only through NewPage, which first
 * closes the open page with its footer.
 */
#include "reports/QuoteReportLayout.h"

#include <algorithm>
#include <array>

#include "reports/StyledText.h"
#include "reports/TextLayout.h"

namespace ortello {

// Used in the Velmar footer when the site gives no non-blank facility address; its lines are
// separated by CR LF, which Printable keeps for Memo.
const char* const kFixedFacilityAddress = "PO Box 4100\r\nAlder, OH 45999\r\n1-800-555-0148";

const char* QuoteReportFormatName(TQuoteReportFormat f) {
    return f == TQuoteReportFormat::qfVelmar ? "velmar" : "customer";
}

const char* QuoteReportFormatCaption(TQuoteReportFormat f) {
    return f == TQuoteReportFormat::qfVelmar ? "Velmar Quote Format" : "Customer Quote Format";
}

// Only the two names are recognised, compared with SameText; for any other name f is left
// untouched and false is returned.
bool QuoteReportFormatFromName(std::string_view name, TQuoteReportFormat& f) {
    if (SameText(name, "velmar")) {
        f = TQuoteReportFormat::qfVelmar;
        return true;
    }
    if (SameText(name, "customer")) {
        f = TQuoteReportFormat::qfCustomer;
        return true;
    }
    return false;
}

// The month is clamped to 1..12 before it indexes the table, so an out-of-range month cannot read
// outside it; month 3, day 7 of year Y reads "March 7, Y", with no leading zero on the day.
std::string LongDateText(TDateTime date) {
    static const char* const months[] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};
    int y, m, d;
    DecodeDate(date, y, m, d);
    return std::string(months[std::clamp(m, 1, 12) - 1]) + " " + std::to_string(d) + ", " + std::to_string(y);
}

namespace {

constexpr double kWidth = kReportPageWidth - 2 * kReportMargin;  // 203.2
// The lowest y of the printable area; footer bands are placed upward from here.
constexpr double kBottom = kReportPageHeight - kReportMargin;

const char* const kNotice =
    "This quotation is based on the terms and conditions hereof, including those on the reverse side and subject "
    "ot our review and written acceptance of your order at our office.";
const char* const kAcceptance[] = {"Acceptance by buyer",
                                   "Please enter our order for the above items in accordance with this quotation.",
                                   "",
                                   "To:",
                                   "",
                                   "By:",
                                   "",
                                   "Title:",
                                   "",
                                   "P.O. No                                                 Date:"};

TFontSpec Arial(double size, bool bold = false, bool italic = false) { return {"Arial", size, bold, italic}; }

// Positions of one format, in millimetres from the band's top left.
struct TFormatPlan {
    bool Velmar;
    double HeaderHeight;
    double FooterHeight;
    // Column heads.
    double HeadTop, HeadRule1, HeadRule2;
    TFontSpec HeadFont;
    // Detail band: the quantity centred between its edges, the part number cut
    // at its right edge, the description's memo, the money ending at the right edges.
    double QtyLeft, QtyRight, PartLeft, PartRight, DescLeft, DescWidth, PriceRight, ExtRight;
    double DetailSpace;
    double GroupRight;  // where the group name is cut off
    // Group footer rule.
    double GroupRuleLeft, GroupRuleRight, GroupRuleWidth;
    double SummaryHeight;
};

// Values follow TFormatPlan's field order: flag, header and footer heights, head positions and
// font, the eight detail edges, detail spacing, group cut-off, group rule, summary height.
const TFormatPlan kVelmarPlan = {
    true, 54.6, 44.5,
    50.8, 49.7, 54.0, Arial(7),
    0, 13.5, 17.7, 49.5, 50.0, 93.9, 168.8, 197.4,
    2.0, kWidth,
    162.7, 202.9, 1.2,
    21.0,
};

// GroupRight is 7.4 + 36.8 = 44.2, so the customer group name, which starts at 7.4, is cut 36.8 mm
// later.
const TFormatPlan kCustomerPlan = {
    false, 41.3, 5.6,
    37.6, 36.5, 40.7, Arial(8, true),
    0.8, 14.3, 23.8, 53.5, 54.0, 90.0, 173.6, 199.0,
    1.3, 7.4 + 36.8,
    160.6, 200.8, 1.5,
    8.2,
};

// Group band geometry shared by both formats: the group name sits kGroupTop below its band's top,
// and kGroupSpace follows it before the first line.
constexpr double kGroupTop = 2.1;
constexpr double kGroupSpace = 2.5;
constexpr double kGroupFooterHeight = 2.0;
constexpr double kGroupRuleTop = 0.6;
// Terms pages have no header and use this short footer in place of the format's own.
constexpr double kTermsFooterHeight = 6.0;
constexpr double kTermsTitleSpace = 3.0;
constexpr double kClauseSpace = 2.5;

class TQuoteLayout {
public:
    // plan_ refers to one of the two static plans; the data and metrics references must outlive
    // the layout, which LayOutQuoteReport's single Run call satisfies.
    TQuoteLayout(const TQuoteReportData& d, TQuoteReportFormat f, TFontMetrics& m, const std::atomic<bool>* cancel)
        : d_(d), plan_(f == TQuoteReportFormat::qfVelmar ? kVelmarPlan : kCustomerPlan), m_(m), cancel_(cancel) {
        model_.Format = QuoteReportFormatName(f);
        model_.Title = d.Title;
        model_.PageWidth = kReportPageWidth;
        model_.PageHeight = kReportPageHeight;
        model_.Margins = {kReportMargin, kReportMargin, kReportMargin, kReportMargin};
    }

    // The sheet head must come before the group rows, and the "of M" count is known only after the
    // terms pages, so numbering runs last. mainPages is taken before the terms, so continuation
    // notes go only on quote pages, including the last one when terms pages follow.
    TPageModel Run() {
        BuildSheetHead();
        NewPage();
        PlaceGroups();
        PlaceSummary();
        FinishPage();
        const size_t mainPages = model_.Pages.size();
        if (!d_.Terms.empty()) PlaceTerms();
        NumberPages(mainPages);
        return std::move(model_);
    }

private:
    // ---------------------------------------------------------------- items

    TTextItem& Text(double x, double top, std::string text, const TFontSpec& font, TTextAlign align = TTextAlign::taLeft) {
        // Control characters from data files would print as missing-glyph boxes.
        text = Printable(std::move(text));
        // X and Y are offset by the margin and bandTop_; Baseline is Y plus the ascent. The
        // returned reference is valid only until the next item is pushed onto this page.
        TTextItem item;
        item.W = m_.TextWidth(font, text);
        item.X = kReportMargin + x;
        item.Y = bandTop_ + top;
        item.H = m_.LineHeight(font);
        item.Baseline = item.Y + m_.Ascent(font);
        item.Text = std::move(text);
        item.Font = font;
        item.Align = align;
        page_->Items.push_back(std::move(item));
        return std::get<TTextItem>(page_->Items.back());
    }
    // Line ends are kept where a memo wraps its text.
    static std::string Printable(std::string text, bool keepLineEnds = false) {
        // Bytes below 0x20 become spaces one for one, so the length is unchanged and UTF-8
        // sequences, whose bytes are all 0x80 or above, stay intact.
        for (char& c : text)
            if (static_cast<unsigned char>(c) < 0x20 && !(keepLineEnds && (c == '\r' || c == '\n'))) c = ' ';
        return text;
    }
    // Empty text places nothing, so blank fields add no items.
    void Left(double x, double top, std::string text, const TFontSpec& font) {
        if (!text.empty()) Text(x, top, std::move(text), font);
    }
    // Right-aligned: the text ends at right.
    void Right(double right, double top, std::string text, const TFontSpec& font) {
        if (text.empty()) return;
        // Measured on the printable form, the same string Text stores, so the text ends exactly at
        // right; e.g. a 12.0 mm text ending at 168.8 starts at 156.8.
        const double w = m_.TextWidth(font, Printable(text));
        Text(right - w, top, std::move(text), font, TTextAlign::taRight);
    }
    void Centered(double left, double right, double top, std::string text, const TFontSpec& font) {
        if (text.empty()) return;
        const double w = m_.TextWidth(font, Printable(text));
        // e.g. between 0 and 13.5, a 4.5 mm wide quantity starts at 0 + (13.5 - 0 - 4.5) / 2 =
        // 4.5.
        Text(left + (right - left - w) / 2, top, std::move(text), font, TTextAlign::taCenter);
    }
    // A field box that is not auto-sized shows what fits.
    void Clipped(double left, double right, double top, const std::string& text, const TFontSpec& font) {
        Left(left, top, Fit(Printable(text), font, right - left), font);
    }
    // Text already within width is returned as it is; otherwise characters are dropped from the
    // end until it fits, and empty if nothing fits.
    std::string Fit(const std::string& text, const TFontSpec& font, double width) {
        if (m_.TextWidth(font, text) <= width) return text;
        std::string s = text;
        while (!s.empty() && m_.TextWidth(font, s) > width) {
            s.pop_back();
            while (!s.empty() && (static_cast<unsigned char>(s.back()) & 0xC0) == 0x80) s.pop_back();
            if (!s.empty() && static_cast<unsigned char>(s.back()) >= 0xC0) s.pop_back();
        }
        return s;
    }
    void Rule(double x1, double x2, double top, double widthPt) {
        TRuleItem r;
        r.X1 = kReportMargin + x1;
        r.X2 = kReportMargin + x2;
        // The line's top edge is at top; its centre half its width below.
        r.Y1 = r.Y2 = bandTop_ + top + widthPt * kMmPerPoint / 2;
        r.Width = widthPt;
        page_->Items.emplace_back(std::in_place_type<TRuleItem>, r);
    }
    // Lines of text in a box, cut off where the box ends.
    void Memo(double left, double top, double width, double maxHeight, const std::string& text, const TFontSpec& font) {
        const double lh = m_.LineHeight(font);
        double y = top;
        for (std::string& line : WrapText(Printable(text, true), font, width, m_)) {
            // Placing stops at the first line whose bottom would pass top + maxHeight; the 1e-6
            // slack lets a line ending exactly at the limit through despite rounding. Empty
            // wrapped lines still advance y.
            if (y + lh > top + maxHeight + 1e-6) break;
            Left(left, y, std::move(line), font);
            y += lh;
        }
    }

    std::string Money(double v) const { return CurrencyAmountText(d_.Currency, v); }

    void CheckCancel() const {
        // Cancellation throws EAbort out of Run, so a cancelled call returns no model.
        if (cancel_ && cancel_->load(std::memory_order_relaxed)) throw EAbort("Report cancelled");
    }

    // ---------------------------------------------------------------- pages

    double BodyBottom() const { return kBottom - (inTerms_ ? kTermsFooterHeight : plan_.FooterHeight); }
    // Terms pages have no header, so their body starts at the margin; BodyBottom likewise switches
    // to the terms footer there.
    double BodyTop() const { return kReportMargin + (inTerms_ ? 0 : plan_.HeaderHeight); }

    // Page numbers are 1-based and follow the page count. On terms pages no header is drawn and
    // bandTop_ is left for the caller to set, e.g. through Space.
    void NewPage() {
        if (page_) FinishPage();
        model_.Pages.push_back({static_cast<int>(model_.Pages.size()) + 1, {}});
        // page_ points into model_.Pages and stays valid only until the next push_back; FinishPage
        // clears it before NewPage adds another page.
        page_ = &model_.Pages.back();
        y_ = kReportMargin;
        if (!inTerms_) {
            bandTop_ = y_;
            Header();
            y_ += plan_.HeaderHeight;
        }
    }

    // The page footer closes each page.
    void FinishPage() {
        // With no open page this does nothing, so NewPage's own call and Run's explicit one never
        // put a footer on a page twice.
        if (!page_) return;
        // A terms page's footer is a centred page number recorded for the second pass. The
        // customer format places nothing here; its continuation note is added in NumberPages.
        if (inTerms_) {
            bandTop_ = kBottom - kTermsFooterHeight;
            pageNumbers_.push_back({PageIndex(), page_->Items.size(), false});
            Centered(0, kWidth, 1.5, "Page: 0", Arial(9));
        } else {
            bandTop_ = kBottom - plan_.FooterHeight;
            if (plan_.Velmar) VelmarFooter();
        }
        page_ = nullptr;
    }

    // Something stands below the header already, so a new page is no empty page.
    bool PageHasBody() const { return y_ > BodyTop() + 1e-6; }

    // Only meaningful while a page is open, since page_ must be non-null.
    size_t PageIndex() const { return static_cast<size_t>(page_ - model_.Pages.data()); }

    // ---------------------------------------------------------------- header and footer

    void Header() {
        // Coordinates are band-relative, with bandTop_ at the page's top margin as NewPage sets
        // it.
        if (plan_.Velmar) {
            Left(2.1, 1.3, "Quotation", Arial(18, true));
            Left(97.4, 3.2, "Submitted By:", Arial(10));
            Clipped(121.2, 170.0, 2.9, d_.Site.Author, Arial(10));
            // Placeholders; NumberPages rewrites them once the page count is known.
            PageNumberItems(171.7, Arial(9), 186.3, Arial(9), 2.9);
            Rule(0, kWidth, 8.5, 1.5);
            const TFontSpec f = Arial(8);
            Left(1.9, 15.1, "SUBMITTED TO:", f);
            CustomerBlock(7.4, {19.6, 24.6, 29.6, 34.6, 39.6}, {7.7, 25.7, 43.7, 61.1}, 17.0, f);
            Reference({15.9, 20.6, 25.7, 31.2, 35.7, 40.0, 44.2}, "YOUR REFERENCE", true, f);
            Rule(0, kWidth, plan_.HeadRule1, 1.5);
            Centered(plan_.QtyLeft, plan_.QtyRight, plan_.HeadTop, "Quantity", plan_.HeadFont);
            Left(17.7, plan_.HeadTop, "Part Number", plan_.HeadFont);
            Left(50.0, plan_.HeadTop, "Description", plan_.HeadFont);
            Right(168.8, plan_.HeadTop, "Price", plan_.HeadFont);
            Left(184.9, plan_.HeadTop, "Extended", plan_.HeadFont);
            Rule(0, kWidth, plan_.HeadRule2, 1.5);
        } else {
            PageNumberItems(172.0, Arial(10), 186.3, Arial(9), 2.4);
            const TFontSpec f = Arial(7);
            Left(1.3, 5.0, "SUBMITTED TO:", f);
            CustomerBlock(7.1, {8.7, 12.9, 17.1, 21.4, 25.9}, {7.1, 25.1, 43.1, 60.5}, 15.6, f);
            Reference({5.0, 9.8, 14.8, 20.4, 24.9, 29.6}, "YOUR REFERENCE:", false, f);
            Rule(0, kWidth, plan_.HeadRule1, 1.5);
            Left(plan_.QtyLeft, plan_.HeadTop, "Quantity", plan_.HeadFont);
            Left(24.9, plan_.HeadTop, "Part Number", plan_.HeadFont);
            Left(55.0, plan_.HeadTop, "Description", plan_.HeadFont);
            Right(170.9, plan_.HeadTop, "Price", plan_.HeadFont);
            Left(180.7, plan_.HeadTop, "Extended", plan_.HeadFont);
            Rule(0, kWidth, plan_.HeadRule2, 1.5);
        }
    }

    // Company, two address lines, the city line and the contact.
    void CustomerBlock(double left, std::array<double, 5> tops, std::array<double, 4> cityLefts, double contactLeft,
                       const TFontSpec& f) {
        const TReportContact& c = d_.Contact;
        constexpr double kBlockRight = 100.0;
        Clipped(left, kBlockRight, tops[0], c.CompanyName, f);
        Clipped(left, kBlockRight, tops[1], c.Address1, f);
        Clipped(left, kBlockRight, tops[2], c.Address2, f);
        const std::string* city[] = {&c.City, &c.State, &c.ZipCode, &c.Country};
        for (size_t i = 0; i < 4; ++i) {
            // Each city-line field is cut 0.5 mm before the next one begins, and the last one at
            // 100 mm; e.g. with lefts 7.7, 25.7, 43.7 and 61.1 the city spans 7.7 to 25.2.
            const double right = i + 1 < 4 ? cityLefts[i + 1] - 0.5 : kBlockRight;
            Clipped(cityLefts[i], right, tops[3], *city[i], f);
        }
        Left(left, tops[4], "ATTN:", f);
        Clipped(contactLeft, kBlockRight, tops[4], c.Contact, f);
    }

    // Labels ending at 127.3, values from 128.3; the Velmar format adds the currency.
    void Reference(const std::vector<double>& tops, const char* yourReference, bool boldReference, const TFontSpec& f) {
        const TReportContact& c = d_.Contact;
        // Values and labels match by index; the fourth value is always empty, so the reference
        // label prints with no value.
        const std::string values[] = {c.ProposalNumber, LongDateText(d_.Today), DateToStr(c.ValidDate), "",
                                      c.IncoTerms,      c.PaymentTerms,         CurrencyText(d_.Currency).LongName};
        const char* labels[] = {"QUOTE NUMBER:", "DATE:", "VALID TO:", yourReference, "INCOTERMS:", "PAYMENT TERMS:",
                                "CURRENCY:"};
        // The customer format passes six tops, so its currency row is never printed; the bound of
        // 7 keeps any longer list inside the arrays.
        for (size_t i = 0; i < tops.size() && i < 7; ++i) {
            TFontSpec lf = f;
            lf.Bold = i == 3 && boldReference;
            Right(127.3, tops[i], labels[i], lf);
            Clipped(128.3, kWidth, tops[i], values[i], f);
        }
    }

    // "Page: N" and "of M", filled in once the page count is known.
    void PageNumberItems(double pageLeft, const TFontSpec& pageFont, double ofLeft, const TFontSpec& ofFont, double top) {
        // Page and item indices are taken just before each Text call, so they name the item it
        // appends; indices, unlike pointers, survive later growth of the page and item vectors.
        pageNumbers_.push_back({PageIndex(), page_->Items.size(), false});
        Text(pageLeft, top, "Page: 0", pageFont);
        pageNumbers_.push_back({PageIndex(), page_->Items.size(), true});
        Text(ofLeft, top, "of 0", ofFont);
    }

    // Band-relative to the footer band that FinishPage sets at kBottom - FooterHeight. The second
    // rule sits just below the last notice line, so its position follows how the notice wraps.
    void VelmarFooter() {
        Rule(0, kWidth, 0, 0.75);
        const TFontSpec small = Arial(7);
        double top = 0.8;
        for (std::string& line : WrapText(kNotice, small, kWidth, m_)) {
            Centered(0, kWidth, top, std::move(line), small);
            top += m_.LineHeight(small);
        }
        Rule(0, kWidth, top + 0.2, 0.75);
        Left(5.0, 6.6, "Velmar Corporation", Arial(12, true, true));
        // The site's own address when it has one, else the fixed one.
        std::string address;
        // Facility lines are joined with CR LF; the fixed address is used when the result is blank
        // after Trim.
        for (const std::string& line : d_.Site.FacilityAddress) address += (address.empty() ? "" : "\r\n") + line;
        if (Trim(address).empty()) address = kFixedFacilityAddress;
        Memo(5.0, 11.9, 35.7, 12.7, address, Arial(10));
        double y = 7.1;
        for (const char* line : kAcceptance) {
            for (std::string& part : WrapText(line, small, 100.5, m_)) {
                // Once one line does not fit within 34.9 mm, y stops advancing and every later
                // line fails the same test, so the block is cut off there.
                if (y + m_.LineHeight(small) > 7.1 + 34.9) break;
                Left(101.3, y, std::move(part), small);
                y += m_.LineHeight(small);
            }
        }
    }

    // ---------------------------------------------------------------- lines

    struct TDetail {
        std::vector<std::string> Desc;
        double Height;
    };

    // Height is the wrapped line count (at least one) times the 8 pt line height plus the plan's
    // spacing; e.g. three lines of 3.2 mm with 2.0 spacing give 11.6 mm.
    TDetail Measure(const TReportLine& l) {
        const TFontSpec f = Arial(8);
        TDetail d;
        d.Desc = WrapText(Printable(l.Desc, true), f, plan_.DescWidth, m_);
        const double lh = m_.LineHeight(f);
        d.Height = std::max<double>(1, static_cast<double>(d.Desc.size())) * lh + plan_.DetailSpace;
        return d;
    }

    double GroupHeaderHeight() { return kGroupTop + m_.LineHeight(Arial(9, true)) + kGroupSpace; }

    // Opens a band at y_ and reserves height below it; Space(0) only moves the origin to y_.
    void Space(double height) {
        bandTop_ = y_;
        y_ += height;
    }

    void PlaceGroups() {
        const std::vector<TReportLine>& lines = d_.Lines;
        const double bodyHeight = BodyBottom() - BodyTop();
        size_t i = 0;
        while (i < lines.size()) {
            size_t j = i;
            while (j < lines.size() && lines[j].Group == lines[i].Group) ++j;
            std::vector<TDetail> details;
            // The whole group (header, lines and footer) is measured before anything is placed, so
            // the break decision can see its full height.
            double total = GroupHeaderHeight() + kGroupFooterHeight;
            for (size_t k = i; k < j; ++k) {
                details.push_back(Measure(lines[k]));
                total += details.back().Height;
            }
            // A group starts on a new page when it would fit there whole, or when not
            // even its first line fits below its header here.
            const double room = BodyBottom() - y_;
            // e.g. with 60 mm left on a 180 mm body, a 70 mm group moves to a new page, while a
            // 250 mm group stays and breaks inside. A page with nothing below its header never
            // breaks, so no empty page results.
            if (PageHasBody() &&
                ((total > room && total <= bodyHeight) || GroupHeaderHeight() + details.front().Height > room))
                NewPage();
            CheckCancel();
            Space(GroupHeaderHeight());
            Clipped(7.4, plan_.GroupRight, kGroupTop, lines[i].Group, Arial(9, true));
            SheetGroup(lines[i].Group);
            for (size_t k = i; k < j; ++k) {
                CheckCancel();
                PlaceDetail(lines[k], details[k - i]);
            }
            // The footer space alone can still move to a new page, so a group's closing band never
            // crosses the bottom.
            if (kGroupFooterHeight > BodyBottom() - y_) NewPage();
            Space(kGroupFooterHeight);
            // Only the last group gets the closing rule under the money columns.
            if (j == lines.size()) Rule(plan_.GroupRuleLeft, plan_.GroupRuleRight, kGroupRuleTop, plan_.GroupRuleWidth);
            i = j;
        }
    }

    void PlaceDetail(const TReportLine& l, const TDetail& d) {
        const TFontSpec f = Arial(8);
        const double lh = m_.LineHeight(f);
        // Breaks only on a page that already has content; a line taller than the body starts where
        // it is and spills over.
        if (d.Height > BodyBottom() - y_ && PageHasBody()) NewPage();
        Space(0);
        Centered(plan_.QtyLeft, plan_.QtyRight, 0, std::to_string(l.Quantity), f);
        Clipped(plan_.PartLeft, plan_.PartRight, 0, l.PartNumber, f);
        Right(plan_.PriceRight, 0, Money(l.Price), f);
        Right(plan_.ExtRight, 0, Money(l.Extended), f);
        // The description grows the band; a description longer than a page goes on
        // over the next pages.
        for (const std::string& line : d.Desc) {
            // Each description line checks its own room and may start a new page, while the
            // quantity, part and money stay on the page where the line began.
            if (y_ + lh > BodyBottom() + 1e-6 && PageHasBody()) {
                NewPage();
                Space(0);
            }
            // bandTop_ follows each line, so Left places it at y_.
            bandTop_ = y_;
            Left(plan_.DescLeft, 0, line, f);
            y_ += lh;
        }
        // Keeps one row of height for an empty description, matching Measure's minimum of one
        // line.
        if (d.Desc.empty()) y_ += lh;
        y_ += plan_.DetailSpace;
        // The sheet gets the full description, not the wrapped lines.
        model_.Sheet.Rows.push_back({TSheetCell::Num(l.Quantity), TSheetCell::Str(l.PartNumber), TSheetCell::Str(l.Desc),
                                     TSheetCell::Money(l.Price), TSheetCell::Money(l.Extended)});
    }

    // ---------------------------------------------------------------- summary

    void PlaceSummary() {
        // The summary band is kept whole and moves to a new page when it does not fit below the
        // last group.
        if (plan_.SummaryHeight > BodyBottom() - y_ && PageHasBody()) NewPage();
        CheckCancel();
        Space(plan_.SummaryHeight);
        // Printed once after the last line; no lines, no goods total.
        const bool any = !d_.Lines.empty();
        // The last line's running TotalCost equals the sum of every Extended value.
        const double goods = any ? d_.Lines.back().TotalCost : 0;
        const std::string goodsText = any ? Money(goods) : std::string();
        std::vector<std::vector<TSheetCell>>& rows = model_.Sheet.Rows;
        rows.push_back({});
        // The customer format prints the goods amount alone, bold, with no label.
        if (!plan_.Velmar) {
            Right(198.5, 1.0, goodsText, Arial(8, true));
            rows.push_back({{}, {}, {}, {}, any ? TSheetCell::Money(goods, true) : TSheetCell{}});
            return;
        }
        const TFontSpec f = Arial(9);
        const double freight = d_.Contact.FreightCharges;
        Right(197.6, 2.1, goodsText, f);
        // With positive freight the block prints SubTotal, Freight Charges, a rule and Total =
        // goods + freight, e.g. 1,200.00 and 50.00 give 1,250.00; zero or negative freight prints
        // only Total beside the goods.
        if (freight > 0) {
            Right(169.3, 2.1, "SubTotal:", f);
            Right(169.3, 8.5, "Freight Charges:", f);
            Right(197.6, 8.5, Money(freight), f);
            Rule(163.5, 203.7, 14.6, 1.2);
            Right(169.8, 16.9, "Total:", Arial(9, true));
            Right(197.6, 16.9, Money(goods + freight), f);
            rows.push_back({{}, {}, {}, TSheetCell::Str("SubTotal:"), any ? TSheetCell::Money(goods) : TSheetCell{}});
            rows.push_back({{}, {}, {}, TSheetCell::Str("Freight Charges:"), TSheetCell::Money(freight)});
            rows.push_back({{}, {}, {}, TSheetCell::Str("Total:", true), TSheetCell::Money(goods + freight, true)});
        } else {
            // "Total:" stands where "SubTotal:" would, beside the goods total.
            Right(169.3, 2.1, "Total:", Arial(9, true));
            rows.push_back({{}, {}, {}, TSheetCell::Str("Total:", true), any ? TSheetCell::Money(goods, true) : TSheetCell{}});
        }
    }

    // ---------------------------------------------------------------- terms

    void PlaceTerms() {
        // Set before NewPage, so the new page gets no header and the body bounds switch to the
        // terms footer.
        inTerms_ = true;
        NewPage();
        const TFontSpec title = Arial(12, true);
        Space(m_.LineHeight(title) + kTermsTitleSpace);
        Centered(0, kWidth, 0, "Terms And Conditions", title);
        std::vector<std::vector<TSheetCell>>& rows = model_.Sheet.Rows;
        rows.push_back({});
        rows.push_back({TSheetCell::Str("Terms And Conditions", true)});
        for (const std::vector<std::string>& clause : d_.Terms) {
            CheckCancel();
            std::string rtf;
            // The clause lines are joined with CR LF into one RTF text and parsed; the sheet gets
            // one row per paragraph holding its runs' plain text.
            for (const std::string& line : clause) rtf += line + "\r\n";
            const TStyledText text = ReadRtf(rtf);
            for (const TStyledParagraph& p : text.Paragraphs) {
                std::string plain;
                for (const TStyledRun& r : p.Runs) plain += r.Text;
                rows.push_back({TSheetCell::Str(plain)});
            }
            // Laid items arrive with X measured from the text's left edge; here X is shifted by
            // the margin, and Y, Baseline and H come from y_, not bandTop_. Pages break only
            // between laid lines, never inside one.
            for (TLaidLine& line : LayOutStyledText(text, kWidth, m_)) {
                if (y_ + line.Height > BodyBottom() + 1e-6 && PageHasBody()) NewPage();
                for (TTextItem& item : line.Items) {
                    item.X += kReportMargin;
                    item.Y = y_;
                    item.Baseline = y_ + line.Ascent;
                    item.H = line.Height;
                    page_->Items.push_back(std::move(item));
                }
                y_ += line.Height;
            }
            y_ += kClauseSpace;
        }
        // Closes the last terms page, adding its page-number footer.
        FinishPage();
    }

    // ---------------------------------------------------------------- second pass

    struct TPageNumber {
        size_t Page;
        size_t Item;
        bool Count;  // "of M" rather than "Page: N"
    };

    void NumberPages(size_t mainPages) {
        const int count = static_cast<int>(model_.Pages.size());
        for (const TPageNumber& n : pageNumbers_) {
            TReportPage& p = model_.Pages[n.Page];
            TTextItem& item = std::get<TTextItem>(p.Items[n.Item]);
            const double oldWidth = item.W;
            // "Page: N" uses the page's own number, and "of M" the total count, terms pages
            // included.
            item.Text = n.Count ? "of " + std::to_string(count) : "Page: " + std::to_string(p.Number);
            item.W = m_.TextWidth(item.Font, item.Text);
            // Centred items shift by half the width change to stay centred; left-aligned items
            // keep their X, so "Page: 0" becoming "Page: 12" grows to the right.
            if (item.Align == TTextAlign::taCenter) item.X += (oldWidth - item.W) / 2;
        }
        if (plan_.Velmar) return;
        // "Continued On Next Page..." wherever another page follows.
        for (size_t i = 0; i < mainPages; ++i) {
            // Skips the very last page of the whole model, which has nothing after it.
            if (static_cast<int>(i) + 1 >= count) break;
            page_ = &model_.Pages[i];
            // page_ and bandTop_ are pointed at each earlier page's footer band so Left can append
            // the note there; page_ is cleared afterward.
            bandTop_ = kBottom - plan_.FooterHeight;
            Left(138.9, 0.8, "Continued On Next Page...", Arial(10, true));
        }
        page_ = nullptr;
    }

    // ---------------------------------------------------------------- sheet

    void BuildSheetHead() {
        TReportSheet& s = model_.Sheet;
        s.Name = d_.Title.empty() ? "Quotation" : d_.Title;
        s.Columns = {"Quantity", "Part Number", "Description", "Price", "Extended"};
        s.ColumnWidths = {16, 22, 60, 16, 18};
        const std::string symbol = CurrencyText(d_.Currency).Symbol;
        const int decimals = FormatSettings().CurrencyDecimals;
        s.MoneyDecimals = decimals;
        // e.g. symbol "$" with 2 decimals gives "$"#,##0.00, and 0 decimals drop the point.
        s.MoneyFormat = "\"" + symbol + "\"#,##0" + (decimals > 0 ? "." + std::string(static_cast<size_t>(decimals), '0') : "");
        const TReportContact& c = d_.Contact;
        // A label-value row; bold applies to the label only.
        auto row = [&](std::string label, std::string value, bool bold = false) {
            s.Rows.push_back({TSheetCell::Str(std::move(label), bold), TSheetCell::Str(std::move(value))});
        };
        if (plan_.Velmar) {
            s.Rows.push_back({TSheetCell::Str("Quotation", true)});
            row("Submitted By:", d_.Site.Author);
        }
        s.Rows.push_back({});
        row("SUBMITTED TO:", c.CompanyName);
        row("", c.Address1);
        row("", c.Address2);
        s.Rows.push_back({{}, TSheetCell::Str(c.City), TSheetCell::Str(c.State), TSheetCell::Str(c.ZipCode),
                          TSheetCell::Str(c.Country)});
        row("ATTN:", c.Contact);
        s.Rows.push_back({});
        row("QUOTE NUMBER:", c.ProposalNumber);
        row("DATE:", LongDateText(d_.Today));
        row("VALID TO:", DateToStr(c.ValidDate));
        // Mirrors the page: the Velmar label has no colon and is bold, the customer label has a
        // colon and is not; the value is always empty.
        row(plan_.Velmar ? "YOUR REFERENCE" : "YOUR REFERENCE:", "", plan_.Velmar);
        row("INCOTERMS:", c.IncoTerms);
        row("PAYMENT TERMS:", c.PaymentTerms);
        if (plan_.Velmar) row("CURRENCY:", CurrencyText(d_.Currency).LongName);
        s.Rows.push_back({});
        std::vector<TSheetCell> heads;
        for (const std::string& h : s.Columns) heads.push_back(TSheetCell::Str(h, true));
        // Column heads end the head; group and line rows follow from PlaceGroups.
        s.Rows.push_back(std::move(heads));
    }

    void SheetGroup(const std::string& group) { model_.Sheet.Rows.push_back({TSheetCell::Str(group, true)}); }

    const TQuoteReportData& d_;
    const TFormatPlan& plan_;
    TFontMetrics& m_;
    const std::atomic<bool>* cancel_;
    TPageModel model_;
    // Points into model_.Pages and is null between pages.
    TReportPage* page_ = nullptr;
    double y_ = 0;        // where the next band starts, from the page's top
    double bandTop_ = 0;  // the current band's top
    bool inTerms_ = false;
    std::vector<TPageNumber> pageNumbers_;
};

}  // namespace

// A fresh layout object per call means no state carries from one report to the next; a set cancel
// flag ends the call with EAbort.
TPageModel LayOutQuoteReport(const TQuoteReportData& data, TQuoteReportFormat format, TFontMetrics& metrics,
                             const std::atomic<bool>* cancel) {
    return TQuoteLayout(data, format, metrics, cancel).Run();
}

}  // namespace ortello
