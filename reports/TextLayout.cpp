/*
 * Breaks text into lines that fit a width measured by a font-metrics object: plain text into
 * strings, and styled paragraphs into laid lines of positioned text items. WrapText cuts at hard
 * line ends and wraps each part word by word, using BreakWord to cut a word wider than the line.
 * LayOutStyledText runs one TParagraphSetter per paragraph. Pieces splits the runs into measured
 * words, blanks, tabs and breaks, and SplitLongWords cuts overlong words. Run places the pieces
 * left to right, and EndLine aligns each finished line, merges neighbours into items and resets
 * the per-line state.
 */
#include "reports/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "reports/Utf8.h"

namespace ortello {

TFontSpec FontOf(const TCharFormat& f) { return {f.FontName, f.Size, f.Bold, f.Italic}; }

namespace {

// Byte length of the first code point of s.
size_t FirstCharLength(std::string_view s) {
    // utf8::Next advances i past one code point, so i ends up as that code point's byte length.
    size_t i = 0;
    utf8::Next(s, i);
    return i;
}

// Cuts a word into pieces no wider than width (at least one character each).
std::vector<std::string> BreakWord(std::string_view word, const TFontSpec& font, double width, TFontMetrics& m) {
    // Each piece takes at least one character, even one wider than width. With width 10 and
    // characters 4 wide, "abcdef" gives "ab", "cd" and "ef", since a third character would make
    // 12.
    std::vector<std::string> pieces;
    std::string piece;
    double w = 0;
    size_t i = 0;
    while (i < word.size()) {
        const size_t n = FirstCharLength(word.substr(i));
        const std::string_view ch = word.substr(i, n);
        const double cw = m.TextWidth(font, ch);
        if (!piece.empty() && w + cw > width) {
            pieces.push_back(std::move(piece));
            piece.clear();
            w = 0;
        }
        piece += ch;
        w += cw;
        i += n;
    }
    if (!piece.empty()) pieces.push_back(std::move(piece));
    return pieces;
}

void WrapParagraph(std::string_view text, const TFontSpec& font, double width, TFontMetrics& m,
                   std::vector<std::string>& lines) {
    // Words with the blanks before them; widths add up because text is not kerned.
    std::string line;
    double lineWidth = 0;
    bool wrapped = false;  // blanks that open a wrapped line are dropped
    // Places a word on an empty line. If it fits, or is empty, the line becomes blanks plus word,
    // even when the blanks make it overflow. Otherwise any blanks become a line of their own, all
    // pieces but the last become lines, and the last piece stays open for more words.
    auto placeOnEmptyLine = [&](std::string_view blanks, std::string_view word) {
        const double ww = m.TextWidth(font, word);
        if (ww <= width || word.empty()) {
            line = std::string(blanks) + std::string(word);
            lineWidth = m.TextWidth(font, line);
            return;
        }
        if (!blanks.empty()) lines.push_back(std::string(blanks));
        std::vector<std::string> pieces = BreakWord(word, font, width, m);
        for (size_t p = 0; p + 1 < pieces.size(); ++p) lines.push_back(pieces[p]);
        line = pieces.back();
        lineWidth = m.TextWidth(font, line);
    };
    size_t i = 0;
    while (i < text.size()) {
        size_t j = i;
        while (j < text.size() && text[j] == ' ') ++j;
        std::string_view blanks = text.substr(i, j - i);
        size_t k = j;
        while (k < text.size() && text[k] != ' ') ++k;
        const std::string_view word = text.substr(j, k - j);
        i = k;
        if (line.empty()) {
            // Leading blanks survive only on the first line of the paragraph.
            placeOnEmptyLine(wrapped ? std::string_view{} : blanks, word);
            continue;
        }
        const double more = m.TextWidth(font, blanks) + m.TextWidth(font, word);
        // The 1e-9 slack keeps a line that sums to exactly width from wrapping through rounding.
        if (lineWidth + more <= width + 1e-9) {
            line += blanks;
            line += word;
            lineWidth += more;
            continue;
        }
        // On a wrap, the blanks between the two words are dropped.
        lines.push_back(std::move(line));
        line.clear();
        wrapped = true;
        placeOnEmptyLine({}, word);
    }
    // The open line is always pushed, so an empty paragraph gives one empty line.
    lines.push_back(std::move(line));
}

}  // namespace

std::vector<std::string> WrapText(std::string_view text, const TFontSpec& font, double width, TFontMetrics& m) {
    std::vector<std::string> lines;
    size_t i = 0;
    while (true) {
        size_t j = i;
        while (j < text.size() && text[j] != '\r' && text[j] != '\n') ++j;
        WrapParagraph(text.substr(i, j - i), font, width, m, lines);
        if (j >= text.size()) break;
        if (text[j] == '\r' && j + 1 < text.size() && text[j + 1] == '\n') ++j;
        i = j + 1;
        if (i >= text.size()) break;  // a final line end opens no empty line
    }
    return lines;
}

// ---------------------------------------------------------------- styled text

namespace {

// A piece of one format that is placed whole: a word, a run of blanks, a tab or
// a line break.
struct TPiece {
    enum TKind { pWord, pBlank, pTab, pBreak };
    TKind Kind;
    std::string Text;
    const TCharFormat* Format;
    double Width = 0;
};

// A piece placed on the current line: X is its start from the block's left edge and Width is its
// measured width.
struct TPlaced {
    const TPiece* Piece;
    double X;
    double Width;
};

std::vector<TPiece> Pieces(const TStyledParagraph& p, TFontMetrics& m) {
    std::vector<TPiece> out;
    for (const TStyledRun& r : p.Runs) {
        const TFontSpec font = FontOf(r.Format);
        size_t i = 0;
        const std::string& t = r.Text;
        while (i < t.size()) {
            if (t[i] == '\t' || t[i] == '\n') {
                // Tabs and line breaks are single pieces. Other text splits into maximal stretches
                // of blanks or of non-blanks within one run, so a word in two formats becomes two
                // pieces.
                out.push_back({t[i] == '\t' ? TPiece::pTab : TPiece::pBreak, {}, &r.Format, 0});
                ++i;
                continue;
            }
            const bool blank = t[i] == ' ';
            size_t j = i;
            while (j < t.size() && t[j] != '\t' && t[j] != '\n' && (t[j] == ' ') == blank) ++j;
            TPiece piece{blank ? TPiece::pBlank : TPiece::pWord, t.substr(i, j - i), &r.Format, 0};
            piece.Width = m.TextWidth(font, piece.Text);
            // A word wider than any line is cut where it has to be.
            out.push_back(std::move(piece));
            i = j;
        }
    }
    return out;
}

class TParagraphSetter {
public:
    TParagraphSetter(const TStyledParagraph& p, double blockWidth, TFontMetrics& m, std::vector<TLaidLine>& out)
        : p_(p), m_(m), out_(out) {
        left_ = p.Format.LeftIndent * kMmPerTwip;
        right_ = blockWidth - p.Format.RightIndent * kMmPerTwip;
        if (right_ - left_ < 5) right_ = left_ + 5;  // indents that leave no room still get a narrow column
        // A negative first indent cannot push the first line left of the block, and the first line
        // always starts at least one unit before right_.
        first_ = std::clamp(left_ + p.Format.FirstIndent * kMmPerTwip, 0.0, right_ - 1);
    }

    void Run() {
        std::vector<TPiece> pieces = Pieces(p_, m_);
        SplitLongWords(pieces);
        x_ = first_;
        lineStart_ = first_;
        for (const TPiece& piece : pieces) {
            switch (piece.Kind) {
                case TPiece::pBreak:
                    Format(piece.Format);
                    EndLine(false);
                    break;
                case TPiece::pTab: {
                    Format(piece.Format);
                    // The next default stop after the current position, from the block's left.
                    double stop = (std::floor((x_ + 1e-6) / kDefaultTabMm) + 1) * kDefaultTabMm;
                    // A stop past the right edge wraps the line, and the tab then sits at the
                    // start of the new line.
                    if (stop > right_) {
                        EndLine(true);
                        stop = lineStart_;
                    }
                    x_ = stop;
                    // Remembers where the tab fell, so that justifying stretches only the blanks
                    // after it.
                    tabAt_ = line_.size();
                    break;
                }
                case TPiece::pBlank:
                    Format(piece.Format);
                    // Blanks never wrap a line; any that hang past the right edge are trimmed in
                    // EndLine.
                    line_.push_back({&piece, x_, piece.Width});
                    x_ += piece.Width;
                    break;
                case TPiece::pWord:
                    // A line wraps only once it holds a word, so a word after only blanks or a tab
                    // stays on the line even if it overflows.
                    if (x_ + piece.Width > right_ + 1e-9 && HasWord()) {
                        EndLine(true);
                    }
                    Format(piece.Format);
                    line_.push_back({&piece, x_, piece.Width});
                    x_ += piece.Width;
                    break;
            }
        }
        EndLine(false);
    }

private:
    bool HasWord() const {
        for (const TPlaced& pl : line_)
            if (pl.Piece->Kind == TPiece::pWord) return true;
        return false;
    }

    // Grows the line's ascent and descent to the tallest font met on it. It is called for every
    // piece, breaks and tabs included.
    void Format(const TCharFormat* f) {
        const TFontSpec font = FontOf(*f);
        ascent_ = std::max(ascent_, m_.Ascent(font));
        descent_ = std::max(descent_, m_.Descent(font));
        height_ = ascent_ + descent_;
    }

    // Words longer than a whole line are cut into pieces that fit.
    void SplitLongWords(std::vector<TPiece>& pieces) {
        // The room is that of the narrower line start, so each cut part fits any line of the
        // paragraph. Each part is followed by a break piece, and the last break is removed. The
        // parts therefore land on lines of their own, each ended as a hard break and so never
        // justified.
        const double room = right_ - std::max(left_, first_);
        std::vector<TPiece> out;
        for (TPiece& piece : pieces) {
            if (piece.Kind != TPiece::pWord || piece.Width <= room) {
                out.push_back(std::move(piece));
                continue;
            }
            const TFontSpec font = FontOf(*piece.Format);
            for (std::string& part : BreakWord(piece.Text, font, room, m_)) {
                TPiece cut{TPiece::pWord, std::move(part), piece.Format, 0};
                cut.Width = m_.TextWidth(font, cut.Text);
                out.push_back(std::move(cut));
                out.push_back({TPiece::pBreak, {}, piece.Format, 0});
            }
            out.pop_back();
        }
        pieces = std::move(out);
    }

    void EndLine(bool wrapped) {
        // Blanks at the end of a line take no room.
        size_t end = line_.size();
        while (end > 0 && line_[end - 1].Piece->Kind == TPiece::pBlank) --end;
        // An empty line counts as used up to its start.
        const double used = end ? line_[end - 1].X + line_[end - 1].Width : lineStart_;
        double shift = 0;
        double spread = 0;
        size_t blanks = 0;
        for (size_t i = tabAt_; i < end; ++i)
            if (line_[i].Piece->Kind == TPiece::pBlank) ++blanks;
        switch (p_.Format.Align) {
            case TParaAlign::paLeft: break;
            // Centre and right alignment shift the line by the free room. Justify instead spreads
            // that room over the blanks after the last tab, and only on wrapped lines: a right
            // edge of 100, 91 used and three blanks widen each blank by 3.
            case TParaAlign::paCenter: shift = (right_ - used) / 2; break;
            case TParaAlign::paRight: shift = right_ - used; break;
            case TParaAlign::paJustify:
                if (wrapped && blanks > 0) spread = (right_ - used) / static_cast<double>(blanks);
                break;
        }
        // An overflowing line is not shifted left of where it was placed.
        if (shift < 0) shift = 0;
        // A line that met no piece, such as an empty paragraph or the line after a trailing break,
        // takes its height from the paragraph mark's format. So "a\n" lays out as two lines.
        if (height_ == 0) Format(line_.empty() ? &p_.MarkFormat : line_.front().Piece->Format);
        TLaidLine laid;
        laid.Height = height_;
        laid.Ascent = ascent_;
        double extra = 0;
        TTextItem* open = nullptr;
        for (size_t i = 0; i < end; ++i) {
            const TPlaced& pl = line_[i];
            // extra carries the spread already added to earlier blanks, so later pieces move right
            // by that amount.
            const double x = pl.X + shift + extra;
            double w = pl.Width;
            if (spread > 0 && i >= tabAt_ && pl.Piece->Kind == TPiece::pBlank) {
                w += spread;
                extra += spread;
            }
            const TCharFormat& f = *pl.Piece->Format;
            // Neighbours of one format make one item, unless blanks are being spread.
            const bool join = open && spread == 0 && std::abs(open->X + open->W - x) < 1e-6 &&
                              open->Font == FontOf(f) && open->Underline == f.Underline && open->Strike == f.Strike &&
                              open->Color == f.Color;
            if (join) {
                open->Text += pl.Piece->Text;
                open->W += w;
                continue;
            }
            // Stretched blanks without underline or strike-through draw nothing, so they make no
            // item. Their width still moves later pieces through extra.
            if (pl.Piece->Kind == TPiece::pBlank && spread > 0 && !f.Underline && !f.Strike) continue;
            TTextItem item;
            item.X = x;
            item.Y = 0;
            item.W = w;
            item.H = height_;
            item.Baseline = ascent_;
            item.Text = pl.Piece->Text;
            item.Font = FontOf(f);
            // Justified paragraphs map to left alignment for the item.
            item.Align = p_.Format.Align == TParaAlign::paCenter  ? TTextAlign::taCenter
                         : p_.Format.Align == TParaAlign::paRight ? TTextAlign::taRight
                                                                  : TTextAlign::taLeft;
            item.Underline = f.Underline;
            item.Strike = f.Strike;
            item.Color = f.Color;
            laid.Items.push_back(std::move(item));
            open = &laid.Items.back();
        }
        out_.push_back(std::move(laid));
        line_.clear();
        tabAt_ = 0;
        // Per-line state resets here, and later lines start at the left indent instead of the
        // first-line indent.
        ascent_ = descent_ = height_ = 0;
        lineStart_ = left_;
        x_ = left_;
    }

    const TStyledParagraph& p_;
    TFontMetrics& m_;
    std::vector<TLaidLine>& out_;
    std::vector<TPlaced> line_;
    double left_ = 0, right_ = 0, first_ = 0;
    double x_ = 0, lineStart_ = 0;
    double ascent_ = 0, descent_ = 0, height_ = 0;
    size_t tabAt_ = 0;  // blanks before the last tab are not spread
};

}  // namespace

std::vector<TLaidLine> LayOutStyledText(const TStyledText& text, double width, TFontMetrics& metrics) {
    std::vector<TLaidLine> lines;
    // Each paragraph gets a fresh setter that appends its lines to the shared list in order.
    for (const TStyledParagraph& p : text.Paragraphs) TParagraphSetter(p, width, metrics, lines).Run();
    return lines;
}

}  // namespace ortello
