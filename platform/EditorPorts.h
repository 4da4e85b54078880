// What the property editors need of the window system: its identifier lists
// (fonts, colours, cursors, character sets, shortcut texts) and its dialogs.
// The core defaults have fixed lists and open no dialog; a window system
// installs its own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ortello {

struct TIdentMapEntry {
    int64_t Value;
    std::string Name;
};

class TEditorPlatform {
public:
    virtual ~TEditorPlatform() = default;
    virtual std::vector<std::string> FontNames() const;
    virtual std::vector<std::string> ImeNames() const;
    virtual const std::vector<TIdentMapEntry>& Colors() const;
    virtual const std::vector<TIdentMapEntry>& Cursors() const;
    virtual const std::vector<TIdentMapEntry>& Charsets() const;
    // "Shift+Ctrl+F1"; empty for 0 or an unknown key.
    virtual std::string ShortCutToText(uint16_t shortCut) const;
    // 0 when the text is not a shortcut.
    virtual uint16_t TextToShortCut(std::string_view text) const;
};

TEditorPlatform& EditorPlatform();
// Installs a provider (null restores the core default).
void SetEditorPlatform(std::unique_ptr<TEditorPlatform> platform);

struct TOpenFileRequest {
    std::string Title;
    std::string Filter;  // "(Text Files *.txt)|*.txt|..."
    std::string FileName;
    std::string InitialDir;
    bool OverwritePrompt = false;
    bool PathMustExist = false;
};

// A font as the font dialog shows and returns it.
struct TFontChoice {
    std::string Name;
    int Size = 8;
    int32_t Color = 0;
    uint8_t Charset = 1;
    uint32_t Style = 0;  // bits: bold, italic, underline, strike-out
};

// The dialogs that editors open. The core default confirms nothing.
class TEditorDialogPort {
public:
    virtual ~TEditorDialogPort() = default;
    // customColors holds "name=value" lines; the dialog may change them.
    virtual bool ExecuteColorDialog(int64_t& color, std::vector<std::string>& customColors, int helpContext);
    virtual bool ExecuteFontDialog(TFontChoice& font, bool existingFontsOnly, int helpContext);
    virtual bool ExecuteOpenFileDialog(TOpenFileRequest& request);
};

TEditorDialogPort& EditorDialogs();
// Installs the dialogs (null restores the core default).
void SetEditorDialogPort(std::unique_ptr<TEditorDialogPort> port);

}  // namespace ortello
