/*
 * Supplies the editor's platform defaults: a fixed font list, no input-method names,
 * value/identifier tables for colours, cursors and charsets, and conversion of shortcuts to and
 * from text. A shortcut is a uint16_t that holds the key code in its low 12 bits and Shift, Ctrl
 * and Alt as 0x2000, 0x4000 and 0x8000. Two process-wide slots hold the platform and the dialog
 * port, and each falls back to its default when null is installed. The default dialog port shows
 * nothing and reports false.
 */
#include "platform/EditorPorts.h"

namespace ortello {

namespace {
// Only ASCII a to z are raised, so other letters compare case-sensitively.
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Upper(a[i]) != Upper(b[i])) return false;
    return true;
}
bool StartsIgnoringCase(std::string_view prefix, std::string_view s) {
    // The size check comes first so that substr never returns a shortened piece.
    return s.size() >= prefix.size() && SameIgnoringCase(s.substr(0, prefix.size()), prefix);
}
}  // namespace

std::vector<std::string> TEditorPlatform::FontNames() const {
    // A fixed list; the system's fonts are not queried.
    return {"DejaVu Sans", "DejaVu Sans Mono", "DejaVu Serif", "Liberation Mono", "Liberation Sans",
            "Liberation Serif", "MS Sans Serif"};
}

std::vector<std::string> TEditorPlatform::ImeNames() const { return {}; }

const std::vector<TIdentMapEntry>& TEditorPlatform::Colors() const {
    // Built once on the first call and returned by reference, so callers can keep the reference.
    // Each entry pairs a value with its identifier.
    static const std::vector<TIdentMapEntry> map = {
        {0x000000, "clBlack"},          {0x000080, "clMaroon"},
        {0x008000, "clGreen"},          {0x008080, "clOlive"},
        {0x800000, "clNavy"},           {0x800080, "clPurple"},
        {0x808000, "clTeal"},           {0x808080, "clGray"},
        {0xC0C0C0, "clSilver"},         {0x0000FF, "clRed"},
        {0x00FF00, "clLime"},           {0x00FFFF, "clYellow"},
        {0xFF0000, "clBlue"},           {0xFF00FF, "clFuchsia"},
        {0xFFFF00, "clAqua"},           {0xFFFFFF, "clWhite"},
        {-2147483648LL + 0, "clScrollBar"},       {-2147483648LL + 1, "clBackground"},
        {-2147483648LL + 2, "clActiveCaption"},   {-2147483648LL + 3, "clInactiveCaption"},
        {-2147483648LL + 4, "clMenu"},            {-2147483648LL + 5, "clWindow"},
        {-2147483648LL + 6, "clWindowFrame"},     {-2147483648LL + 7, "clMenuText"},
        {-2147483648LL + 8, "clWindowText"},      {-2147483648LL + 9, "clCaptionText"},
        {-2147483648LL + 10, "clActiveBorder"},   {-2147483648LL + 11, "clInactiveBorder"},
        {-2147483648LL + 12, "clAppWorkSpace"},   {-2147483648LL + 13, "clHighlight"},
        {-2147483648LL + 14, "clHighlightText"},  {-2147483648LL + 15, "clBtnFace"},
        {-2147483648LL + 16, "clBtnShadow"},      {-2147483648LL + 17, "clGrayText"},
        {-2147483648LL + 18, "clBtnText"},        {-2147483648LL + 19, "clInactiveCaptionText"},
        {-2147483648LL + 20, "clBtnHighlight"},   {-2147483648LL + 21, "cl3DDkShadow"},
        {-2147483648LL + 22, "cl3DLight"},        {-2147483648LL + 23, "clInfoText"},
        {-2147483648LL + 24, "clInfoBk"},         {0x1FFFFFFF, "clNone"},
        {0x20000000, "clDefault"},
    };
    return map;
}

const std::vector<TIdentMapEntry>& TEditorPlatform::Cursors() const {
    // Built once and returned by reference, like Colors.
    static const std::vector<TIdentMapEntry> map = {
        {0, "crDefault"},     {-1, "crNone"},      {-2, "crArrow"},     {-3, "crCross"},
        {-4, "crIBeam"},      {-6, "crSizeNESW"},  {-7, "crSizeNS"},    {-8, "crSizeNWSE"},
        {-9, "crSizeWE"},     {-10, "crUpArrow"},  {-11, "crHourGlass"}, {-12, "crDrag"},
        {-13, "crNoDrop"},    {-14, "crHSplit"},   {-15, "crVSplit"},   {-16, "crMultiDrag"},
        {-17, "crSQLWait"},   {-18, "crNo"},       {-19, "crAppStart"}, {-20, "crHelp"},
        {-21, "crHandPoint"}, {-22, "crSizeAll"},
    };
    return map;
}

const std::vector<TIdentMapEntry>& TEditorPlatform::Charsets() const {
    // Built once and returned by reference, like Colors.
    static const std::vector<TIdentMapEntry> map = {
        {0, "ANSI_CHARSET"},          {1, "DEFAULT_CHARSET"},     {2, "SYMBOL_CHARSET"},
        {77, "MAC_CHARSET"},          {128, "SHIFTJIS_CHARSET"},  {129, "HANGEUL_CHARSET"},
        {130, "JOHAB_CHARSET"},       {134, "GB2312_CHARSET"},    {136, "CHINESEBIG5_CHARSET"},
        {161, "GREEK_CHARSET"},       {162, "TURKISH_CHARSET"},   {163, "VIETNAMESE_CHARSET"},
        {177, "HEBREW_CHARSET"},      {178, "ARABIC_CHARSET"},    {186, "BALTIC_CHARSET"},
        {204, "RUSSIAN_CHARSET"},     {222, "THAI_CHARSET"},      {238, "EASTEUROPE_CHARSET"},
        {255, "OEM_CHARSET"},
    };
    return map;
}

namespace {
constexpr uint16_t kShift = 0x2000, kCtrl = 0x4000, kAlt = 0x8000;

struct KeyName {
    uint16_t Key;
    const char* Name;
};
// Both KeyText and KeyOf search this table, so one entry added here works in both directions.
constexpr KeyName kKeyNames[] = {
    {0x08, "BkSp"}, {0x09, "Tab"},  {0x0D, "Enter"}, {0x1B, "Esc"},   {0x20, "Space"},
    {0x21, "PgUp"}, {0x22, "PgDn"}, {0x23, "End"},   {0x24, "Home"},  {0x25, "Left"},
    {0x26, "Up"},   {0x27, "Right"}, {0x28, "Down"}, {0x2D, "Ins"},   {0x2E, "Del"},
};

std::string KeyText(uint16_t key) {
    // Letters and digits are their own key codes.
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return std::string(1, static_cast<char>(key));
    // For example, 0x70 gives "F1", 0x7B gives "F12" and 0x87 gives "F24".
    if (key >= 0x70 && key <= 0x87) return "F" + std::to_string(key - 0x70 + 1);
    for (const KeyName& k : kKeyNames)
        if (k.Key == key) return k.Name;
    // An unknown key gives an empty name, and ShortCutToText then returns empty.
    return {};
}

uint16_t KeyOf(std::string_view text) {
    if (text.size() == 1) {
        // A single character is upper-cased, so "s" gives 'S'. Punctuation gives 0.
        const char c = Upper(text[0]);
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return static_cast<uint16_t>(c);
        return 0;
    }
    if (text.size() >= 2 && Upper(text[0]) == 'F') {
        int n = 0;
        bool digits = true;
        for (char c : text.substr(1)) {
            digits = digits && c >= '0' && c <= '9';
            // Accumulation stops once n reaches 100, so a long run of digits cannot overflow. Such
            // values are above 24 and are refused.
            if (digits && n < 100) n = n * 10 + (c - '0');
        }
        // "F5" gives 0x74. "F0" and "F25" fall through to the name table, where nothing matches.
        if (digits && n >= 1 && n <= 24) return static_cast<uint16_t>(0x70 + n - 1);
    }
    for (const KeyName& k : kKeyNames)
        if (SameIgnoringCase(k.Name, text)) return k.Key;
    return 0;
}
}  // namespace

std::string TEditorPlatform::ShortCutToText(uint16_t shortCut) const {
    // The modifier bits are masked off before the key is named.
    const std::string key = KeyText(shortCut & 0x0FFF);
    if (key.empty()) return {};
    std::string r;
    // Modifiers are always written in the order Shift, Ctrl, Alt. For example, 0x4000 | 'S' gives
    // "Ctrl+S".
    if (shortCut & kShift) r += "Shift+";
    if (shortCut & kCtrl) r += "Ctrl+";
    if (shortCut & kAlt) r += "Alt+";
    return r + key;
}

uint16_t TEditorPlatform::TextToShortCut(std::string_view text) const {
    uint16_t mods = 0;
    // Prefixes may come in any order and in any case, and a repeated one changes nothing. For
    // example, "ctrl+shift+F5" gives 0x4000 | 0x2000 | 0x74 = 0x6074.
    for (;;) {
        if (StartsIgnoringCase("Shift+", text)) {
            mods |= kShift;
            text.remove_prefix(6);
        } else if (StartsIgnoringCase("Ctrl+", text)) {
            mods |= kCtrl;
            text.remove_prefix(5);
        } else if (StartsIgnoringCase("Alt+", text)) {
            mods |= kAlt;
            text.remove_prefix(4);
        } else {
            break;
        }
    }
    const uint16_t key = KeyOf(text);
    // An unrecognised key gives 0 even when modifiers were parsed.
    return key ? static_cast<uint16_t>(mods | key) : 0;
}

namespace {
std::unique_ptr<TEditorPlatform>& PlatformSlot() {
    static std::unique_ptr<TEditorPlatform> p = std::make_unique<TEditorPlatform>();
    return p;
}
std::unique_ptr<TEditorDialogPort>& DialogSlot() {
    static std::unique_ptr<TEditorDialogPort> p = std::make_unique<TEditorDialogPort>();
    return p;
}
}  // namespace

TEditorPlatform& EditorPlatform() { return *PlatformSlot(); }

void SetEditorPlatform(std::unique_ptr<TEditorPlatform> platform) {
    // A null platform restores a fresh default one.
    PlatformSlot() = platform ? std::move(platform) : std::make_unique<TEditorPlatform>();
}

// The default dialogs show nothing and return false, as if the user chose nothing.
bool TEditorDialogPort::ExecuteColorDialog(int64_t&, std::vector<std::string>&, int) { return false; }
bool TEditorDialogPort::ExecuteFontDialog(TFontChoice&, bool, int) { return false; }
bool TEditorDialogPort::ExecuteOpenFileDialog(TOpenFileRequest&) { return false; }

TEditorDialogPort& EditorDialogs() { return *DialogSlot(); }

void SetEditorDialogPort(std::unique_ptr<TEditorDialogPort> port) {
    DialogSlot() = port ? std::move(port) : std::make_unique<TEditorDialogPort>();
}

}  // namespace ortello
