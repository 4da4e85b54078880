#include "platform/MessageDialogs.h"

namespace ortello {

TModalResult TScriptedMessageDialogs::MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons) {
    Asked.push_back({text, type, buttons});
    if (Answers.empty()) return DefaultAnswer;
    const TModalResult r = Answers.front();
    Answers.pop_front();
    return r;
}

}  // namespace ortello
