#include "platform/gui/QtMessageDialogs.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>

#include <algorithm>

namespace ortello {

QString MessageText(std::string_view text) {
    QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    s.replace("\r\n", "\n");
    s.replace('\r', '\n');
    return s;
}

namespace {

struct ButtonMap {
    TMsgDlgBtn button;
    QMessageBox::StandardButton qt;
    TModalResult result;
};

// Qt has one "to all" button for both mbAll and mbYesToAll; a box offers at
// most one of them, so the answer maps back through the buttons asked for.
constexpr ButtonMap kButtons[] = {
    {mbYes, QMessageBox::Yes, mrYes},           {mbNo, QMessageBox::No, mrNo},
    {mbOK, QMessageBox::Ok, mrOk},              {mbCancel, QMessageBox::Cancel, mrCancel},
    {mbAbort, QMessageBox::Abort, mrAbort},     {mbRetry, QMessageBox::Retry, mrRetry},
    {mbIgnore, QMessageBox::Ignore, mrIgnore},  {mbYesToAll, QMessageBox::YesToAll, mrYesToAll},
    {mbAll, QMessageBox::YesToAll, mrAll},      {mbNoToAll, QMessageBox::NoToAll, mrNoToAll},
    {mbHelp, QMessageBox::Help, mrNone}};

}  // namespace

TModalResult TQtMessageDialogs::MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons) {
    static const struct {
        QMessageBox::Icon icon;
        const char* title;
    } kinds[] = {{QMessageBox::Warning, "Warning"},
                 {QMessageBox::Critical, "Error"},
                 {QMessageBox::Information, "Information"},
                 {QMessageBox::Question, "Confirm"},
                 {QMessageBox::NoIcon, ""}};
    const auto& kind = kinds[type];
    QMessageBox::StandardButtons set;
    for (const ButtonMap& m : kButtons)
        if (HasButton(buttons, m.button)) set |= m.qt;
    if (!set) {
        set = QMessageBox::Ok;
        buttons = Buttons({mbOK});
    }
    const QString shown = MessageText(text);
    QWidget* parent = fixedParent_ ? parent_.data() : QApplication::activeWindow();
    QMessageBox box(kind.icon, *kind.title ? QString(kind.title) : QApplication::applicationDisplayName(), shown, set,
                    parent);
    if (HasButton(buttons, mbYes)) box.setDefaultButton(QMessageBox::Yes);
    if (HasButton(buttons, mbCancel)) box.setEscapeButton(QMessageBox::Cancel);
    // Texts broken into lines by their author keep those lines, rather than
    // being wrapped again at the box's own width.
    if (auto* label = box.findChild<QLabel*>("qt_msgbox_label"); label && shown.contains('\n')) {
        int widest = 0;
        for (const QString& line : shown.split('\n'))
            widest = std::max(widest, label->fontMetrics().horizontalAdvance(line));
        if (widest <= 900) label->setMinimumWidth(widest + 4);
    }
    const int chosen = box.exec();
    for (const ButtonMap& m : kButtons)
        if (HasButton(buttons, m.button) && chosen == m.qt) return m.result;
    // Closed by the window frame.
    return HasButton(buttons, mbCancel) ? mrCancel : mrNone;
}

void TQtMessageDialogs::Beep() { QApplication::beep(); }

}  // namespace ortello
