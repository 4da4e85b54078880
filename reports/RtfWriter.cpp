// The RTF writer: plain ASCII output, every run with its full character format,
// so the reader gets back exactly the model that was written.
#include <cmath>
#include <cstdio>
#include <map>

#include "library/SysUtils.h"
#include "reports/StyledText.h"
#include "reports/Utf8.h"

namespace ortello {

namespace {

void AppendUnicode(std::string& s, char32_t unit) {
    s += "\\u" + std::to_string(static_cast<int16_t>(static_cast<uint16_t>(unit))) + "?";
}

}  // namespace

// Walks the text one code point at a time. Any control character other than tab and line feed,
// carriage return included, is dropped, and ASCII goes out unchanged.
void AppendRtfText(std::string& s, std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const char32_t cp = utf8::Next(text, i);
        if (cp == U'\\' || cp == U'{' || cp == U'}') {
            s += '\\';
            s += char(cp);
        } else if (cp == U'\t') {
            s += "\\tab ";
        } else if (cp == U'\n') {
            s += "\\line ";
        } else if (cp < 0x20) {
            continue;
        } else if (cp < 0x80) {
            s += char(cp);
        } else {
            std::string one;
            utf8::Append(one, cp);
            const std::string b = Utf8ToCp1252(one);
            // Only a byte that reads back as this very character.
            if (b.size() == 1 && b != "?" && Cp1252ToUtf8(b) == one) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\'%02x", static_cast<unsigned char>(b[0]));
                s += hex;
            } else if (cp > 0xFFFF) {
                // Surrogate pair: U+1F600 gives v = 0xF600, so the units are 0xD83D and then
                // 0xDE00.
                const char32_t v = cp - 0x10000;
                AppendUnicode(s, 0xD800 + (v >> 10));
                AppendUnicode(s, 0xDC00 + (v & 0x3FF));
            } else {
                AppendUnicode(s, cp);
            }
        }
    }
}

namespace {

// Builds the font and colour tables first, then one line per paragraph. The header holding both
// tables is written before any paragraph, so every font and colour must be known beforehand.
class TRtfWriter {
public:
    // Registering Arial first makes it font 0, the \deff0 default. Collecting every run and mark
    // format here means Format and Paragraph later only look up indices that already exist.
    explicit TRtfWriter(const TStyledText& text) : text_(text) {
        Font("Arial");
        for (const TStyledParagraph& p : text.Paragraphs) {
            Collect(p.MarkFormat);
            for (const TStyledRun& r : p.Runs) Collect(r.Format);
        }
    }

    std::vector<std::string> Lines() {
        std::vector<std::string> lines;
        std::string head = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl";
        for (size_t i = 0; i < fonts_.size(); ++i) {
            head += "{\\f" + std::to_string(i) + "\\fnil\\fcharset0 ";
            AppendRtfText(head, CleanFontName(fonts_[i]));
            head += ";}";
        }
        head += "}";
        lines.push_back(head);
        // The colour table is written only when some colour other than black was collected. Its
        // leading ";" is the empty entry 0 that stands for the automatic colour.
        if (colors_.size() > 1) {
            std::string table = "{\\colortbl ;";
            for (size_t i = 1; i < colors_.size(); ++i) {
                const uint32_t c = colors_[i];
                table += "\\red" + std::to_string(c >> 16 & 0xFF) + "\\green" + std::to_string(c >> 8 & 0xFF) +
                         "\\blue" + std::to_string(c & 0xFF) + ";";
            }
            lines.push_back(table + "}");
        }
        lines.push_back("\\viewkind4\\uc1");
        for (const TStyledParagraph& p : text_.Paragraphs) lines.push_back(Paragraph(p));
        lines.push_back("}");
        return lines;
    }

private:
    int Font(const std::string& name) {
        for (size_t i = 0; i < fonts_.size(); ++i)
            if (fonts_[i] == name) return static_cast<int>(i);
        fonts_.push_back(name);
        return static_cast<int>(fonts_.size() - 1);
    }
    // Index of a colour in the table, adding it on first use. The search keeps first-use order,
    // which is also the order the table is written in.
    int Color(uint32_t c) {
        if (c == 0) return 0;  // black is the automatic colour
        for (size_t i = 1; i < colors_.size(); ++i)
            if (colors_[i] == c) return static_cast<int>(i);
        colors_.push_back(c);
        return static_cast<int>(colors_.size() - 1);
    }
    void Collect(const TCharFormat& f) {
        Font(f.FontName);
        Color(f.Color);
    }

    // A ";" would end the font table entry, and braces or backslashes would break the group, so
    // these characters are dropped from the written name.
    static std::string CleanFontName(const std::string& name) {
        std::string s;
        for (char c : name)
            if (c != ';' && c != '{' && c != '}' && c != '\\') s += c;
        return s;
    }

    // \plain resets the character format, so each run states it in full. \fs is in half points, so
    // 10.5 pt gives \fs21. Colour 0 writes no \cf.
    std::string Format(const TCharFormat& f) {
        std::string s = "\\plain\\f" + std::to_string(Font(f.FontName)) + "\\fs" +
                        std::to_string(static_cast<long>(std::lround(f.Size * 2)));
        if (f.Bold) s += "\\b";
        if (f.Italic) s += "\\i";
        if (f.Underline) s += "\\ul";
        if (f.Strike) s += "\\strike";
        if (const int c = Color(f.Color)) s += "\\cf" + std::to_string(c);
        return s + " ";
    }

    std::string Paragraph(const TStyledParagraph& p) {
        std::string s = "\\pard";
        switch (p.Format.Align) {
            case TParaAlign::paLeft: break;
            case TParaAlign::paCenter: s += "\\qc"; break;
            case TParaAlign::paRight: s += "\\qr"; break;
            case TParaAlign::paJustify: s += "\\qj"; break;
        }
        if (p.Format.LeftIndent) s += "\\li" + std::to_string(p.Format.LeftIndent);
        if (p.Format.RightIndent) s += "\\ri" + std::to_string(p.Format.RightIndent);
        if (p.Format.FirstIndent) s += "\\fi" + std::to_string(p.Format.FirstIndent);
        const TCharFormat* last = nullptr;
        for (const TStyledRun& r : p.Runs) {
            s += Format(r.Format);
            AppendRtfText(s, r.Text);
            last = &r.Format;
        }
        // The paragraph mark takes the format last set, so the mark format is written only when it
        // differs from the last run's. A paragraph without runs always writes it.
        if (!last || !(*last == p.MarkFormat)) s += Format(p.MarkFormat);
        return s + "\\par";
    }

    const TStyledText& text_;
    std::vector<std::string> fonts_;
    std::vector<uint32_t> colors_{0};
};

}  // namespace

std::vector<std::string> WriteRtfLines(const TStyledText& text) { return TRtfWriter(text).Lines(); }

std::string WriteRtf(const TStyledText& text) {
    std::string s;
    // RTF readers ignore CR and LF between control words, so the line split only serves the
    // clause's line list.
    for (const std::string& line : WriteRtfLines(text)) s += line + "\r\n";
    return s;
}

}  // namespace ortello
