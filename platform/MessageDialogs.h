// Modal message boxes and the system beep, as the core asks for them.
//
// Texts may hold "\r\n" or "\r" line breaks; a port shows each as one break.
// The window program installs message boxes; tests use the in-memory port,
// which records what was shown and answers from a script.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ortello {

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation };

// A set of buttons: mbYes | mbNo | mbCancel.
using TMsgDlgButtons = unsigned;
inline constexpr TMsgDlgButtons mbYes = 1, mbNo = 2, mbOK = 4, mbCancel = 8;
inline constexpr TMsgDlgButtons mbYesNoCancel = mbYes | mbNo | mbCancel;

// What closed the box; mrNone when it was closed some other way.
enum TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

class TMessageDialogPort {
public:
    virtual ~TMessageDialogPort() = default;
    virtual TModalResult MessageDlg(std::string_view text, TMsgDlgType type, TMsgDlgButtons buttons) = 0;
    virtual void Beep() = 0;
};

class TMemoryMessageDialogs : public TMessageDialogPort {
public:
    struct Shown {
        std::string Text;
        TMsgDlgType Type;
        TMsgDlgButtons Buttons;
    };
    std::vector<Shown> Messages;
    // Answers taken in turn by boxes with more than one button; when none is
    // left such a box answers mrCancel. A one-button box answers with its button.
    std::deque<TModalResult> Answers;
    int Beeps = 0;

    TModalResult MessageDlg(std::string_view text, TMsgDlgType type, TMsgDlgButtons buttons) override;
    void Beep() override { ++Beeps; }
    // The texts shown, in order.
    std::vector<std::string> Texts() const;
};

// The process-wide port. The default writes the text to standard error and
// answers like a user who declines: No, else Cancel, else OK.
TMessageDialogPort& MessageDialogs();
// Installs a port (null restores the default).
void SetMessageDialogPort(std::unique_ptr<TMessageDialogPort> port);

}  // namespace ortello
