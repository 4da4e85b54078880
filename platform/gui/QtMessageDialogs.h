// Message boxes for the window program.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <string_view>

#include "platform/MessageDialogs.h"

namespace ortello {

// Modal QMessageBox over a parent window, or over the active window when none
// is given; titled by the kind of message. The default button is Yes when
// offered, and Escape answers Cancel when offered.
class TQtMessageDialogs : public TMessageDialogPort {
public:
    explicit TQtMessageDialogs(QWidget* parent = nullptr) : parent_(parent), fixedParent_(parent != nullptr) {}
    TModalResult MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons) override;
    void Beep() override;

private:
    QPointer<QWidget> parent_;
    bool fixedParent_;
};

// "\r\n" and "\r" as line feeds.
QString MessageText(std::string_view text);

}  // namespace ortello
