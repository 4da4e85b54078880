// The RTF reader: one pass over the bytes with an explicit group stack, so no
// input can recurse or loop; anything not understood is passed over.
#include <algorithm>
#include <cstdint>
#include <map>

#include "library/Classes.h"
#include "library/ListComponents.h"
#include "library/SysUtils.h"
#include "reports/StyledText.h"
#include "reports/Utf8.h"

namespace ortello {

// Empty text adds nothing, and text in the same format as the last run extends that run. As a
// result, Append never creates an empty run and never places two same-format runs side by side.
void TStyledParagraph::Append(std::string_view text, const TCharFormat& format) {
    if (text.empty()) return;
    if (!Runs.empty() && Runs.back().Format == format)
        Runs.back().Text.append(text);
    else
        Runs.push_back({std::string(text), format});
}

std::string TStyledText::PlainText() const {
    std::string s;
    for (const TStyledParagraph& p : Paragraphs) {
        for (const TStyledRun& r : p.Runs) s += r.Text;
        // Every paragraph, the last included, ends with a newline. No paragraphs give "", and one
        // empty paragraph gives "\n".
        s += '\n';
    }
    return s;
}

namespace {

// Text as a paragraph holds it: UTF-8 (a byte that starts no valid sequence is
// read as Windows-1252), no control characters but the tab.
std::string CleanLine(std::string_view line) {
    std::string out;
    size_t i = 0;
    while (i < line.size()) {
        const size_t start = i;
        char32_t cp = utf8::Next(line, i);
        // U+FFFD from the decoder means an invalid sequence, unless the input really held those
        // three bytes. Only in that case is the single byte reread as Windows-1252.
        if (cp == 0xFFFD && line.substr(start, 3) != "\xEF\xBF\xBD") {
            // Only one byte is consumed here, so the bytes after it are decoded afresh.
            i = start + 1;
            const std::string u = Cp1252ToUtf8(line.substr(start, 1));
            size_t k = 0;
            cp = utf8::Next(u, k);
        }
        // Other control characters, CR and NUL among them, are dropped.
        if (cp >= 0x20 || cp == U'\t') utf8::Append(out, cp);
    }
    return out;
}

}  // namespace

TStyledText PlainStyledText(std::string_view text, const TCharFormat& format) {
    TStyledText t;
    // Each line becomes its own paragraph, with both MarkFormat and the run format set to format.
    // A line that cleans to nothing gives a paragraph without runs.
    for (std::string_view line : SplitLines(text)) {
        TStyledParagraph p;
        p.MarkFormat = format;
        p.Append(CleanLine(line), format);
        t.Paragraphs.push_back(std::move(p));
    }
    return t;
}

namespace {

enum class TDest { dText, dSkip, dFontTable, dColorTable };

struct TRtfState {
    int Font = -1;  // -1: the default font
    double Size = 12;
    bool Bold = false, Italic = false, Underline = false, Strike = false;
    int Color = 0;
    TParaFormat Para;
    int UcSkip = 1;
    TDest Dest = TDest::dText;
};

// Nesting beyond this is passed over unread; real documents stay far below it.
constexpr size_t kMaxGroupDepth = 200;
constexpr int kMaxIndent = 31680;  // 22 inches in twips

// Destinations whose content is not part of the text.
bool IsSkippedDestination(std::string_view w) {
    // Matching is exact and case-sensitive. Any of these words switches the rest of its group, and
    // every group nested inside it, to skipping, wherever in the group the word appears.
    static const char* const names[] = {
        "info", "stylesheet", "pict", "object", "header", "headerl", "headerr", "headerf", "footer",
        "footerl", "footerr", "footerf", "footnote", "annotation", "fldinst", "xe", "tc", "txe", "themedata",
        "colorschememapping", "latentstyles", "datastore", "listtable", "listoverridetable", "rsidtbl",
        "generator", "mmathPr", "pgdsctbl", "revtbl", "filetbl", "bkmkstart", "bkmkend", "shpinst",
        "nonshppict", "atnid", "atnauthor", "private", "userprops", "xmlnstbl", "wgrffmtfilter", "pn",
        "pntext", "pntxta", "pntxtb", "listtext", "template", "comment", "doccomm", "title", "subject",
        "author", "operator", "keywords", "company", "buptim", "creatim", "printim", "revtim"};
    for (const char* n : names)
        if (w == n) return true;
    return false;
}

class TRtfReader {
public:
    explicit TRtfReader(std::string_view in) : in_(in) {}

    // Each byte is dispatched on its first character. While skipDepth_ is positive, every byte
    // goes to brace counting instead.
    TStyledText Read() {
        while (pos_ < in_.size()) {
            if (skipDepth_ > 0) {
                PassOverSkippedGroup();
                continue;
            }
            const char c = in_[pos_];
            if (c == '{') {
                ++pos_;
                OpenGroup();
            } else if (c == '}') {
                ++pos_;
                CloseGroup();
            } else if (c == '\\') {
                ++pos_;
                ControlWord();
            } else {
                // Only line breaks keep groupStart_ set, so "{\*\word" is recognised even when
                // CR/LF sits between its parts.
                groupStart_ = groupStart_ && (c == '\r' || c == '\n');
                TextByte();
            }
        }
        // Text still pending is flushed, and an unterminated last paragraph is kept only if it has
        // runs.
        Flush();
        if (!para_.Runs.empty()) EndParagraph();
        return std::move(out_);
    }

private:
    // ---- groups

    void OpenGroup() {
        Flush();
        pendingSkip_ = 0;
        // At the depth limit, the brace starts skipped mode with a count of one and pushes
        // nothing. The matching close brace therefore ends skipping without a pop.
        if (stack_.size() >= kMaxGroupDepth) {
            skipDepth_ = 1;
            return;
        }
        // The child group starts from a copy of the parent's state, and CloseGroup restores the
        // parent's copy.
        stack_.push_back(st_);
        groupStart_ = true;
        star_ = false;
    }

    void CloseGroup() {
        Flush();
        pendingSkip_ = 0;
        groupStart_ = false;
        star_ = false;
        if (stack_.empty()) return;  // an unbalanced brace closes nothing
        // Leaving the font table's own group completes the last font entry, even when it lacked a
        // closing semicolon.
        if (st_.Dest == TDest::dFontTable && stack_.back().Dest != TDest::dFontTable) FinishFont();
        st_ = stack_.back();
        stack_.pop_back();
    }

    // Too deep: braces are counted and everything else thrown away.
    void PassOverSkippedGroup() {
        const char c = in_[pos_++];
        if (c == '\\') {
            // The byte after a backslash is skipped, so \{ and \} do not change the count.
            if (pos_ < in_.size()) ++pos_;  // an escaped brace is no brace
        } else if (c == '{') {
            ++skipDepth_;
        } else if (c == '}') {
            --skipDepth_;
        }
    }

    // Text in memory is UTF-8; a byte that does not start a valid sequence is
    // taken as Windows-1252, as RTF writes it.
    void TextByte() {
        const auto c = static_cast<unsigned char>(in_[pos_]);
        // In ASCII, tab and printable characters are kept. Raw CR, LF and other control bytes are
        // not text in RTF and are ignored.
        if (c < 0x80) {
            ++pos_;
            if (c == '\t')
                Emit(U'\t');
            else if (c >= 0x20)
                Emit(c);
            return;
        }
        size_t i = pos_;
        const char32_t cp = utf8::Next(in_, i);
        if (cp == 0xFFFD && in_.substr(pos_, 3) != "\xEF\xBF\xBD") {
            ++pos_;
            EmitByte(c);
            return;
        }
        pos_ = i;
        Emit(cp);
    }

    // ---- control words

    void ControlWord() {
        if (pos_ >= in_.size()) return;
        const char c = in_[pos_];
        // A non-letter after the backslash is a control symbol and is consumed as a single
        // character.
        if (!IsLetter(c)) {
            ++pos_;
            ControlSymbol(c);
            return;
        }
        const size_t start = pos_;
        while (pos_ < in_.size() && IsLetter(in_[pos_])) ++pos_;
        // The name is cut to 32 letters for matching, so an overlong word matches none of the
        // known names.
        const std::string_view word = in_.substr(start, std::min<size_t>(pos_ - start, 32));
        bool hasParam = false;
        bool negative = false;
        int64_t param = 0;
        // A minus counts only when a digit follows, so "\li-" has no parameter.
        if (pos_ < in_.size() && in_[pos_] == '-' && pos_ + 1 < in_.size() && IsDigit(in_[pos_ + 1])) {
            negative = true;
            ++pos_;
        }
        while (pos_ < in_.size() && IsDigit(in_[pos_])) {
            hasParam = true;
            // Accumulation stops growing past 10^11, and the value is then clamped to the int32
            // range. For example, \fs99999999999999 becomes INT32_MAX, which \fs then clamps to
            // 3276 half-points.
            if (param < 100000000000LL) param = param * 10 + (in_[pos_] - '0');  // saturates
            ++pos_;
        }
        // One space after a control word is its delimiter and is consumed; any further spaces are
        // text.
        if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;
        param = std::clamp<int64_t>(negative ? -param : param, INT32_MIN, INT32_MAX);
        Word(word, hasParam, static_cast<int>(param));
    }

    void ControlSymbol(char c) {
        switch (c) {
            case '\'': {
                int v = 0;
                // \'hh needs two hex digits. With fewer, the escape emits nothing, and the non-hex
                // character is read normally afterwards.
                for (int k = 0; k < 2; ++k) {
                    const int d = pos_ < in_.size() ? HexValue(in_[pos_]) : -1;
                    if (d < 0) return;
                    v = v * 16 + d;
                    ++pos_;
                }
                groupStart_ = false;
                // Bytes below 0x80 are taken as ASCII, so \'41 gives "A"; higher bytes go through
                // Windows-1252.
                EmitByte(static_cast<unsigned char>(v));
                break;
            }
            case '\\': case '{': case '}':
                groupStart_ = false;
                Emit(static_cast<unsigned char>(c));
                break;
            // \~ becomes a no-break space, and \_ is emitted as a plain hyphen.
            case '~': Emit(0xA0); break;
            case '_': Emit(U'-'); break;
            case '*': star_ = true; break;
            // A backslash before a line break ends the paragraph like \par, but only in body text.
            case '\r': case '\n':
                if (st_.Dest == TDest::dText) EndParagraph();
                break;
            default: break;  // "\-" optional hyphen, "\|", "\:" and the rest: nothing to show
        }
    }

    void Word(std::string_view w, bool hasParam, int param) {
        const bool atGroupStart = groupStart_;
        const bool star = star_;
        groupStart_ = false;
        star_ = false;
        // \bin is handled before any destination check, because its raw bytes must be stepped over
        // even inside skipped groups. A missing or non-positive count skips nothing, and the count
        // is capped at the end of input.
        if (w == "bin") {  // raw bytes follow, whatever the destination
            const size_t n = hasParam && param > 0 ? static_cast<size_t>(param) : 0;
            pos_ += std::min(n, in_.size() - pos_);
            return;
        }
        if (st_.Dest == TDest::dSkip) return;
        if (pendingSkip_ > 0) {  // a control word standing in for a Unicode character
            --pendingSkip_;
            return;
        }
        if (w == "fonttbl") {
            Flush();
            st_.Dest = TDest::dFontTable;
            fontIndex_ = -1;
            return;
        }
        if (w == "colortbl") {
            Flush();
            st_.Dest = TDest::dColorTable;
            return;
        }
        // \* directly after an opening brace marks the group ignorable, whatever word follows it.
        if ((star && atGroupStart) || IsSkippedDestination(w)) {
            Flush();
            st_.Dest = TDest::dSkip;
            return;
        }
        if (w == "u") {  // in text and in font names alike
            EmitUnicode(param);
            pendingSkip_ = st_.UcSkip;
            return;
        }
        if (st_.Dest == TDest::dFontTable) {
            // \f inside the font table starts a new entry, storing the previous one first.
            if (w == "f") {
                FinishFont();
                fontIndex_ = param;
            }
            return;
        }
        if (st_.Dest == TDest::dColorTable) {
            // Channels are clamped to 0..255. An entry with no channel words is stored as 0, the
            // automatic colour, when its semicolon arrives.
            const int v = std::clamp(param, 0, 255);
            if (w == "red") red_ = v, colorSet_ = true;
            else if (w == "green") green_ = v, colorSet_ = true;
            else if (w == "blue") blue_ = v, colorSet_ = true;
            return;
        }
        TextWord(w, hasParam, param);
    }

    void TextWord(std::string_view w, bool hasParam, int param) {
        // A toggle with no parameter, or with a nonzero one, turns the style on; \b0 turns it off.
        const bool on = !hasParam || param != 0;
        if (w == "par" || w == "sect" || w == "page" || w == "row") {
            EndParagraph();
        } else if (w == "line") {
            // \line breaks the line inside the same paragraph rather than starting a new one.
            Emit(U'\n');
        } else if (w == "tab" || w == "cell") {
            Emit(U'\t');
        } else if (w == "uc") {
            st_.UcSkip = std::clamp(param, 0, 10);
        } else if (w == "emdash") {
            Emit(0x2014);
        } else if (w == "endash") {
            Emit(0x2013);
        } else if (w == "bullet") {
            Emit(0x2022);
        } else if (w == "lquote") {
            Emit(0x2018);
        } else if (w == "rquote") {
            Emit(0x2019);
        } else if (w == "ldblquote") {
            Emit(0x201C);
        } else if (w == "rdblquote") {
            Emit(0x201D);
        } else if (w == "emspace" || w == "enspace" || w == "qmspace") {
            Emit(U' ');
        } else {
            Flush();  // everything below changes the format
            // \fs is in half-points: \fs24 is 12 pt. A missing parameter means 24, and the value
            // is clamped to 2..3276, i.e. 1 to 1638 pt. Indents stay in twips, clamped to ±22
            // inches.
            if (w == "b") st_.Bold = on;
            else if (w == "i") st_.Italic = on;
            else if (w == "strike" || w == "striked") st_.Strike = on;
            else if (w == "ul" || w == "uld" || w == "uldb" || w == "ulw" || w == "uldash" || w == "ulwave" ||
                     w == "ulth" || w == "uldashd" || w == "uldashdd")
                st_.Underline = on;
            else if (w == "ulnone") st_.Underline = false;
            else if (w == "fs") st_.Size = std::clamp(hasParam ? param : 24, 2, 3276) / 2.0;
            else if (w == "f") st_.Font = param;
            else if (w == "cf") st_.Color = param;
            else if (w == "plain") ResetChar();
            else if (w == "pard") st_.Para = {};
            else if (w == "ql") st_.Para.Align = TParaAlign::paLeft;
            else if (w == "qc") st_.Para.Align = TParaAlign::paCenter;
            else if (w == "qr") st_.Para.Align = TParaAlign::paRight;
            else if (w == "qj") st_.Para.Align = TParaAlign::paJustify;
            else if (w == "li") st_.Para.LeftIndent = std::clamp(param, -kMaxIndent, kMaxIndent);
            else if (w == "ri") st_.Para.RightIndent = std::clamp(param, -kMaxIndent, kMaxIndent);
            else if (w == "fi") st_.Para.FirstIndent = std::clamp(param, -kMaxIndent, kMaxIndent);
            else if (w == "deff") deff_ = param;
        }
    }

    // Restores the character defaults that \plain asks for, while paragraph format and destination
    // are kept.
    void ResetChar() {
        st_.Font = -1;
        st_.Size = 12;
        st_.Bold = st_.Italic = st_.Underline = st_.Strike = false;
        st_.Color = 0;
    }

    // ---- text

    void EmitByte(unsigned char b) {
        if (b < 0x80) {
            Emit(b);
            return;
        }
        // One Windows-1252 byte.
        const std::string one(1, static_cast<char>(b));
        const std::string u = Cp1252ToUtf8(one);
        size_t i = 0;
        Emit(utf8::Next(u, i));
    }

    void EmitUnicode(int param) {
        char32_t cp = static_cast<char32_t>(param < 0 ? param + 65536 : param) & 0xFFFF;
        if (cp >= 0xD800 && cp < 0xDC00) {
            highSurrogate_ = cp;
            return;
        }
        if (cp >= 0xDC00 && cp < 0xE000) {
            if (!highSurrogate_) return;
            // For example, 0xD83D then 0xDE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            cp = 0x10000 + ((highSurrogate_ - 0xD800) << 10) + (cp - 0xDC00);
        }
        highSurrogate_ = 0;
        // Bypasses the pending skip: it belongs to this character's fallback.
        const int skip = pendingSkip_;
        pendingSkip_ = 0;
        Emit(cp);
        pendingSkip_ = skip;
    }

    void Emit(char32_t cp) {
        // Each dropped fallback counts as one character, whether it is a plain character or a \'
        // escape.
        if (pendingSkip_ > 0) {
            --pendingSkip_;
            return;
        }
        switch (st_.Dest) {
            case TDest::dSkip: return;
            case TDest::dFontTable:
                // A semicolon ends the font entry; anything else printable is added to the name.
                if (cp == U';')
                    FinishFont();
                else if (cp >= 0x20 && cp != U'{' && cp != U'}' && cp != U'\\')
                    utf8::Append(fontName_, cp);  // names keep to what a font table can write back
                return;
            case TDest::dColorTable:
                if (cp == U';') {
                    // The colour is packed as 0xRRGGBB, and its position in colors_ is the index
                    // \cf refers to.
                    colors_.push_back(colorSet_ ? (uint32_t(red_) << 16 | uint32_t(green_) << 8 | uint32_t(blue_)) : 0);
                    red_ = green_ = blue_ = 0;
                    colorSet_ = false;
                }
                return;
            case TDest::dText:
                // Body text keeps tab and newline; every other control character is dropped.
                if (cp < 0x20 && cp != U'\t' && cp != U'\n') return;
                utf8::Append(pending_, cp);
                return;
        }
    }

    void FinishFont() {
        const std::string name = Trim(fontName_);
        // Entries without an index or with a blank name are discarded, and a repeated index
        // overwrites the earlier name.
        if (fontIndex_ >= 0 && !name.empty()) fonts_[fontIndex_] = name;
        fontName_.clear();
    }

    TCharFormat CurrentFormat() const {
        TCharFormat f;
        // Font −1 and unknown indexes both fall back to \deff. If that is missing too, FontName
        // keeps its default.
        auto it = fonts_.find(st_.Font < 0 ? deff_ : st_.Font);
        if (it == fonts_.end()) it = fonts_.find(deff_);
        if (it != fonts_.end()) f.FontName = it->second;
        f.Size = st_.Size;
        f.Bold = st_.Bold;
        f.Italic = st_.Italic;
        f.Underline = st_.Underline;
        f.Strike = st_.Strike;
        // Index 0 is the automatic colour.
        if (st_.Color > 0 && static_cast<size_t>(st_.Color) < colors_.size()) f.Color = colors_[static_cast<size_t>(st_.Color)];
        return f;
    }

    void Flush() {
        if (pending_.empty()) return;
        // Pending text takes the format in force at flush time. That is why format words and group
        // boundaries flush before they change the state.
        para_.Append(pending_, CurrentFormat());
        pending_.clear();
    }

    void EndParagraph() {
        Flush();
        // The paragraph takes the paragraph format in force at its end mark, and MarkFormat
        // records the character format there.
        para_.Format = st_.Para;
        para_.MarkFormat = CurrentFormat();
        out_.Paragraphs.push_back(std::move(para_));
        // The next paragraph starts with no runs.
        para_ = {};
    }

    static bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
    static int HexValue(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    std::string_view in_;
    size_t pos_ = 0;
    TRtfState st_;
    std::vector<TRtfState> stack_;
    int skipDepth_ = 0;
    bool groupStart_ = false;
    bool star_ = false;
    int pendingSkip_ = 0;
    char32_t highSurrogate_ = 0;
    int deff_ = 0;
    std::map<int, std::string> fonts_;
    int fontIndex_ = -1;
    std::string fontName_;
    std::vector<uint32_t> colors_;
    int red_ = 0, green_ = 0, blue_ = 0;
    bool colorSet_ = false;
    std::string pending_;
    TStyledParagraph para_;
    TStyledText out_;
};

}  // namespace

TStyledText ReadRtf(std::string_view rtf) {
    size_t i = 0;
    while (i < rtf.size() && (rtf[i] == ' ' || rtf[i] == '\r' || rtf[i] == '\n' || rtf[i] == '\t')) ++i;
    if (rtf.substr(i, 5) != "{\\rtf") return PlainStyledText(rtf);
    return TRtfReader(rtf.substr(i)).Read();
}

// The lines are joined through TStrings::Text, so RTF split across lines is read as one stream.
TStyledText ReadRtfLines(const TStrings& lines) { return ReadRtf(lines.Text()); }

}  // namespace ortello
