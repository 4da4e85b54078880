/*
 * Holds three message-dialog ports and the process-wide slot that holds one of them. The scripted
 * port answers every box from its queue. The memory port answers one-button boxes by themselves
 * and uses its queue only for the others. The console port prints the text and picks the most
 * declining button. MessageDialogs and SetMessageDialogPort share one function-local slot, which
 * is created with the console port on first use.
 */
#include "platform/MessageDialogs.h"

#include <cstdio>

namespace ortello {

TModalResult TScriptedMessageDialogs::MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons) {
    Asked.push_back({text, type, buttons});
    if (Answers.empty()) return DefaultAnswer;
    const TModalResult r = Answers.front();
    Answers.pop_front();
    return r;
}

namespace {

// Maps a one-button set to that button's answer; any other single button, such as mbOK or mbAbort,
// answers mrOk.
TModalResult OnlyButton(TMsgDlgButtons buttons) {
    if (buttons == Buttons({mbYes})) return mrYes;
    if (buttons == Buttons({mbNo})) return mrNo;
    if (buttons == Buttons({mbCancel})) return mrCancel;
    return mrOk;
}

// A power of two has exactly one bit set: b = 4 (mbOK) gives 4 & 3 = 0, while 5 (Yes and OK) gives
// 5 & 4 = 4.
bool SingleButton(TMsgDlgButtons b) { return b != 0 && (b & (b - 1)) == 0; }

}  // namespace

TModalResult TMemoryMessageDialogs::MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons) {
    Messages.push_back({text, type, buttons});
    if (SingleButton(buttons)) return OnlyButton(buttons);
    if (Answers.empty()) return mrCancel;
    const TModalResult r = Answers.front();
    Answers.pop_front();
    return r;
}

std::vector<std::string> TMemoryMessageDialogs::Texts() const {
    std::vector<std::string> texts;
    for (const Shown& m : Messages) texts.push_back(m.Text);
    return texts;
}

namespace {

class TConsoleDialogs : public TMessageDialogPort {
public:
    TModalResult MessageDlg(const std::string& text, TMsgDlgType, TMsgDlgButtons buttons) override {
        std::string line;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\r') {
                line += '\n';
                if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
            } else {
                line += text[i];
            }
        }
        std::fprintf(stderr, "%s\n", line.c_str());
        // The most declining button wins, so a Yes/No box answers mrNo and an OK/Cancel box
        // answers mrCancel.
        if (HasButton(buttons, mbNo)) return mrNo;
        if (HasButton(buttons, mbCancel)) return mrCancel;
        if (HasButton(buttons, mbOK)) return mrOk;
        return HasButton(buttons, mbYes) ? mrYes : mrOk;
    }
};

std::unique_ptr<TMessageDialogPort>& Slot() {
    static std::unique_ptr<TMessageDialogPort> port = std::make_unique<TConsoleDialogs>();
    return port;
}

}  // namespace

TMessageDialogPort& MessageDialogs() { return *Slot(); }

void SetMessageDialogPort(std::unique_ptr<TMessageDialogPort> port) {
    Slot() = port ? std::move(port) : std::make_unique<TConsoleDialogs>();
}

}  // namespace ortello
