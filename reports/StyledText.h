// Styled text: paragraphs of runs with character and paragraph formatting, the
// model that the terms clauses' RTF is read into and written from.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ortello {

class TStrings;

struct TCharFormat {
    std::string FontName = "Arial";
    double Size = 10;  // points
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Strike = false;
    uint32_t Color = 0;  // 0xRRGGBB
    bool operator==(const TCharFormat&) const = default;
};

enum class TParaAlign { paLeft, paCenter, paRight, paJustify };

// Indents in twips (1/1440 inch), as RTF keeps them.
struct TParaFormat {
    TParaAlign Align = TParaAlign::paLeft;
    int LeftIndent = 0;
    int RightIndent = 0;
    int FirstIndent = 0;  // added to LeftIndent on the first line; may be negative
    bool operator==(const TParaFormat&) const = default;
};

// UTF-8 text of one format; '\t' is a tab, '\n' a line break inside the paragraph.
struct TStyledRun {
    std::string Text;
    TCharFormat Format;
    bool operator==(const TStyledRun&) const = default;
};

struct TStyledParagraph {
    TParaFormat Format;
    std::vector<TStyledRun> Runs;
    // The format of the paragraph mark: it gives an empty paragraph its height.
    TCharFormat MarkFormat;
    bool operator==(const TStyledParagraph&) const = default;

    // Appends text, joining it to the last run when the format is the same.
    void Append(std::string_view text, const TCharFormat& format);
    bool Empty() const { return Runs.empty(); }
};

struct TStyledText {
    std::vector<TStyledParagraph> Paragraphs;
    bool operator==(const TStyledText&) const = default;

    // The text without formatting, paragraphs ended by "\n".
    std::string PlainText() const;
};

// Reads RTF (the subset rich-text controls write: font and colour tables, bold,
// italic, underline, strike-through, size, font, colour, paragraphs, line breaks,
// tabs, alignment and indents, Unicode and Windows-1252 escapes). Other groups and
// destinations are skipped. Damaged input yields what could be read; it never
// raises. Text that does not start with "{\rtf" is taken as plain lines.
TStyledText ReadRtf(std::string_view rtf);
// The lines of a string list joined the way a rich-text control joins them.
TStyledText ReadRtfLines(const TStrings& lines);

// RTF that ReadRtf reads back to the same text: one paragraph per line, ASCII only.
std::string WriteRtf(const TStyledText& text);
// The same, split into the lines a clause's Text list holds.
std::vector<std::string> WriteRtfLines(const TStyledText& text);

// Appends UTF-8 text as RTF text: braces and backslashes escaped, tabs and line
// breaks as control words, other characters as Windows-1252 or Unicode escapes.
void AppendRtfText(std::string& out, std::string_view text);

// A styled text of plain lines, one paragraph each, in one format.
TStyledText PlainStyledText(std::string_view text, const TCharFormat& format = {});

}  // namespace ortello
