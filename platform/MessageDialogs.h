// Modal questions to the user: a text, an icon and a set of buttons, answered
// with the button chosen. The window program shows message boxes; tests and
// the command-line companion answer from a queue.
//
// Texts may hold "\r\n" or "\r" line breaks; a port shows each as one break.
#pragma once

#include <deque>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace ortello {

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp };
// A set of TMsgDlgBtn as bits.
using TMsgDlgButtons = unsigned;
constexpr TMsgDlgButtons Buttons(std::initializer_list<TMsgDlgBtn> buttons) {
    TMsgDlgButtons set = 0;
    for (TMsgDlgBtn b : buttons) set |= 1u << b;
    return set;
}
constexpr bool HasButton(TMsgDlgButtons set, TMsgDlgBtn b) { return (set & (1u << b)) != 0; }

enum TModalResult { mrNone, mrOk, mrCancel, mrAbort, mrRetry, mrIgnore, mrYes, mrNo, mrAll, mrNoToAll, mrYesToAll };

class TMessageDialogPort {
public:
    virtual ~TMessageDialogPort() = default;
    virtual TModalResult MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons) = 0;
    // The system beep that goes with some messages; silent unless a port sounds it.
    virtual void Beep() {}
};

// Answers from a queue and remembers every question; with the queue empty it
// answers DefaultAnswer.
class TScriptedMessageDialogs : public TMessageDialogPort {
public:
    struct Question {
        std::string Text;
        TMsgDlgType Type;
        TMsgDlgButtons Buttons;
    };
    std::deque<TModalResult> Answers;
    TModalResult DefaultAnswer = mrNo;
    std::vector<Question> Asked;

    TModalResult MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons) override;
};

// Records what was shown. A box with one button answers with it; boxes with
// more take the Answers in turn, and mrCancel when none is left.
class TMemoryMessageDialogs : public TMessageDialogPort {
public:
    struct Shown {
        std::string Text;
        TMsgDlgType Type;
        TMsgDlgButtons Buttons;
    };
    std::vector<Shown> Messages;
    std::deque<TModalResult> Answers;
    int Beeps = 0;

    TModalResult MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons) override;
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
