// The report viewer: one page of the page model at a time, with page
// navigation, zoom by ten points, actual size, page width and whole page.
#pragma once

#include <QWidget>

#include <memory>

#include "reports/PageModel.h"

class QScrollArea;
class QLabel;
class QToolBar;
class QAction;

namespace ortello {

class TPageCanvas;

class TReportPreview : public QWidget {
    Q_OBJECT
public:
    enum class TZoomMode { zmPercent, zmPageWidth, zmWholePage };

    explicit TReportPreview(QWidget* parent = nullptr);
    ~TReportPreview() override;

    // Shows a model from its first page; null shows nothing.
    void SetModel(std::shared_ptr<const TPageModel> model);
    const std::shared_ptr<const TPageModel>& Model() const { return model_; }

    int PageNo() const { return page_; }  // 1-based, 0 without pages
    int PageCount() const;
    void GotoPage(int page);
    void FirstPage() { GotoPage(1); }
    void PriorPage() { GotoPage(page_ - 1); }
    void NextPage() { GotoPage(page_ + 1); }
    void LastPage() { GotoPage(PageCount()); }

    // The zoom in percent of the page's real size.
    int ZoomPercent() const;
    TZoomMode ZoomMode() const { return mode_; }
    void SetZoomPercent(int percent);
    void ZoomIn() { SetZoomPercent(ZoomPercent() + 10); }
    void ZoomOut() { SetZoomPercent(ZoomPercent() - 10); }
    void ActualSize() { SetZoomPercent(100); }
    void PageWidth();
    void WholePage();

    // "Page %0d of %0d" and "Zoom Level - %0d".
    QString PageText() const;
    QString ZoomText() const;

    // The toolbar's actions, for a window that adds its own.
    QToolBar* ToolBar() const { return toolBar_; }

signals:
    void StatusChanged(const QString& pageText, const QString& zoomText);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Relayout();
    double PixelsPerMm() const;

    std::shared_ptr<const TPageModel> model_;
    int page_ = 0;
    TZoomMode mode_ = TZoomMode::zmWholePage;
    int percent_ = 100;
    QToolBar* toolBar_;
    QScrollArea* scroll_;
    TPageCanvas* canvas_;
    QLabel* pageLabel_;
    QLabel* zoomLabel_;
    QAction* first_;
    QAction* prior_;
    QAction* next_;
    QAction* last_;
};

}  // namespace ortello
