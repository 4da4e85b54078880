#include "workspace/gui/QtPorts.h"

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QMimeData>

namespace ortello {

TModalResult TQtMessageDialogs::MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons) {
    QMessageBox box(parent_);
    box.setWindowTitle(QApplication::applicationDisplayName().isEmpty() ? QStringLiteral("Ortello")
                                                                        : QApplication::applicationDisplayName());
    box.setText(QString::fromStdString(text));
    switch (type) {
        case mtWarning: box.setIcon(QMessageBox::Warning); break;
        case mtError: box.setIcon(QMessageBox::Critical); break;
        case mtInformation: box.setIcon(QMessageBox::Information); break;
        case mtConfirmation: box.setIcon(QMessageBox::Question); break;
        case mtCustom: box.setIcon(QMessageBox::NoIcon); break;
    }
    struct Map {
        TMsgDlgBtn button;
        QMessageBox::StandardButton qt;
        TModalResult result;
    };
    static const Map kButtons[] = {
        {mbYes, QMessageBox::Yes, mrYes},          {mbNo, QMessageBox::No, mrNo},
        {mbOK, QMessageBox::Ok, mrOk},             {mbCancel, QMessageBox::Cancel, mrCancel},
        {mbAbort, QMessageBox::Abort, mrAbort},    {mbRetry, QMessageBox::Retry, mrRetry},
        {mbIgnore, QMessageBox::Ignore, mrIgnore}, {mbAll, QMessageBox::YesToAll, mrAll},
        {mbNoToAll, QMessageBox::NoToAll, mrNoToAll}, {mbYesToAll, QMessageBox::YesToAll, mrYesToAll},
        {mbHelp, QMessageBox::Help, mrNone}};
    QMessageBox::StandardButtons set;
    for (const Map& m : kButtons)
        if (HasButton(buttons, m.button)) set |= m.qt;
    box.setStandardButtons(set ? set : QMessageBox::Ok);
    if (HasButton(buttons, mbYes)) box.setDefaultButton(QMessageBox::Yes);
    if (HasButton(buttons, mbCancel)) box.setEscapeButton(QMessageBox::Cancel);
    const int chosen = box.exec();
    for (const Map& m : kButtons)
        if (chosen == m.qt) return m.result;
    return HasButton(buttons, mbCancel) ? mrCancel : mrNone;
}

TQtOneShotTimer::TQtOneShotTimer() {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        auto action = std::move(action_);
        action_ = nullptr;
        if (action) action();
    });
}

TQtOneShotTimer::~TQtOneShotTimer() { timer_.stop(); }

void TQtOneShotTimer::Start(int milliseconds, std::function<void()> action) {
    action_ = std::move(action);
    timer_.start(milliseconds);
}

void TQtOneShotTimer::Stop() {
    timer_.stop();
    action_ = nullptr;
}

void TQtClipboard::SetText(const std::string& text) { QGuiApplication::clipboard()->setText(QString::fromStdString(text)); }

std::string TQtClipboard::GetText() const { return QGuiApplication::clipboard()->text().toStdString(); }

bool TQtClipboard::HasText() const {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText();
}

void TQtClipboard::Clear() { QGuiApplication::clipboard()->clear(); }

}  // namespace ortello
