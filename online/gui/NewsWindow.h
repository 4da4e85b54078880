// The "Velmar News Headlines" window: the spotlight item and the latest
// headlines; a click opens the story in the web browser.
#pragma once

#include <QDialog>

#include <functional>

#include "online/News.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace ortello {

class TfrmNews : public QDialog, public TNewsView {
public:
    explicit TfrmNews(QWidget* parent = nullptr);

    void SetNews(const TNewsList& news) override;
    void SetDaysText(const std::string& text) override;
    void Execute(const std::function<void(int entry)>& open) override;
    bool ShowAgain() const override;
    std::string DaysText() const override;

    QLineEdit* Spotlight() const { return spotlight_; }
    QPlainTextEdit* Headlines() const { return headlines_; }
    QCheckBox* ShowAgainBox() const { return showAgain_; }
    QComboBox* Days() const { return days_; }
    const TNewsList& News() const { return news_; }
    // The entry a click at this point of the headline memo's viewport opens, or -1.
    int EntryAt(const QPoint& viewportPos) const;
    // Sets what a click opens without showing the window (Execute sets it too).
    void SetOpenHandler(const std::function<void(int entry)>& open) { open_ = open; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Open(int entry);

    QLineEdit* spotlight_;
    QPlainTextEdit* headlines_;
    QCheckBox* showAgain_;
    QComboBox* days_;
    QPushButton* close_;
    TNewsList news_;
    std::function<void(int)> open_;
    QPoint pressPos_;
};

}  // namespace ortello
