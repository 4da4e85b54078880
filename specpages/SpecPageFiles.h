// The specification window's three page templates and the page files it writes
// into the generated pages folder: Windows-1252 text with CR LF line ends.
#pragma once

#include <string>
#include <string_view>

#include "library/Classes.h"

namespace ortello {

class TSpecMasterServer;

class TSpecPageFiles {
public:
    // The frame template and the publications list template as designed;
    // FrameRight is empty until CreatePages.
    TSpecPageFiles();

    TStringList& FrameSource() { return frameSource_; }
    TStringList& FrameLeft() { return frameLeft_; }
    TStringList& FrameRight() { return frameRight_; }
    // Line 7 of the frame template: the address of the right-hand frame.
    const std::string& FrameAddress() const { return frameSource_[kLine7]; }

    // When the window is created: "ODC.html" copied to "FrameRight.html", then
    // "Frame.html" and "FrameLeft.html" as designed. Raises EFOpenError when
    // "ODC.html" is missing.
    void CreatePages();
    // On a part change: "SpecFile.html" from the server's specification page;
    // "Frame.html" addressing the default publication (or "ODC.html");
    // "FrameLeft.html" with the server's publication list in place of line 7.
    void PartChanged(const TSpecMasterServer& server);

    // The same steps without writing, for callers that only want the templates.
    void SetRightFrame(std::string_view odcBytes);
    void SetFrameAddress(const std::string& defaultDocument);
    void SetPublications(const TStrings& documentsPage);

    // A page file's path in the generated pages folder.
    static std::string PagePath(std::string_view name);
    // Lines as written: each in Windows-1252, each ended by CR LF.
    static std::string PageBytes(const TStrings& lines);
    static void WritePage(std::string_view name, const TStrings& lines);

private:
    static constexpr int kLine7 = 6;
    TStringList frameSource_;
    TStringList frameLeft_;
    TStringList frameRight_;
};

}  // namespace ortello
