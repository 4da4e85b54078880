#pragma once

#include <QPixmap>
#include <QWidget>

namespace ortello {

// Borderless, centred, sized to its picture; shows what is being loaded.
class TSplash : public QWidget {
public:
    TSplash();
    void SetStatus(const QString& text);
    // Progress of the list being loaded, 0 to 100; -1 hides the bar.
    void SetProgress(int percent);
    QString Status() const { return status_; }
    int Progress() const { return progress_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QPixmap picture_;
    QString status_;
    int progress_ = -1;
};

// The product picture, drawn rather than shipped.
QPixmap ProductPicture(const QSize& size, bool credits = false);

}  // namespace ortello
