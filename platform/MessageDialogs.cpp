#include "platform/MessageDialogs.h"

#include <cstdio>

namespace ortello {

namespace {

TModalResult OnlyButton(TMsgDlgButtons buttons) {
    switch (buttons) {
        case mbYes: return mrYes;
        case mbNo: return mrNo;
        case mbCancel: return mrCancel;
        default: return mrOk;
    }
}

bool SingleButton(TMsgDlgButtons b) { return b == mbYes || b == mbNo || b == mbOK || b == mbCancel; }

}  // namespace

TModalResult TMemoryMessageDialogs::MessageDlg(std::string_view text, TMsgDlgType type, TMsgDlgButtons buttons) {
    Messages.push_back({std::string(text), type, buttons});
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
    TModalResult MessageDlg(std::string_view text, TMsgDlgType, TMsgDlgButtons buttons) override {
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
        if (buttons & mbNo) return mrNo;
        if (buttons & mbCancel) return mrCancel;
        return OnlyButton(buttons & (mbOK | mbYes));
    }
    void Beep() override {}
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
