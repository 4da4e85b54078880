// Modal questions to the user: a text, an icon and a set of buttons, answered
// with the button chosen. The window program shows message boxes; tests and
// the command-line companion answer from a queue.
#pragma once

#include <deque>
#include <initializer_list>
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

}  // namespace ortello
