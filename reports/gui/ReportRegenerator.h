// Lays the report out away from the window thread. A request while a layout is
// running cancels it and starts again, with the newest data, once it is free;
// a 50 ms poller notices when it is.
#pragma once

#include <QObject>
#include <QTimer>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "reports/QuoteReportLayout.h"

namespace ortello {

class TReportRegenerator : public QObject {
    Q_OBJECT
public:
    explicit TReportRegenerator(QObject* parent = nullptr);
    ~TReportRegenerator() override;

    // Data prepared on the window thread; the layout runs on a worker.
    void Regenerate(TQuoteReportData data, TQuoteReportFormat format);
    bool Busy() const { return worker_.joinable(); }
    // The last finished layout.
    const std::shared_ptr<const TPageModel>& Model() const { return model_; }
    // Waits for the running layout (tests and shutdown).
    void WaitIdle();

signals:
    void Ready();
    void Failed(const QString& message);

private:
    void Poll();
    void Start();

    struct TRequest {
        TQuoteReportData Data;
        TQuoteReportFormat Format;
    };
    std::optional<TRequest> pending_;
    std::thread worker_;
    std::atomic<bool> cancel_{false};
    std::atomic<bool> done_{false};
    std::mutex mutex_;
    std::shared_ptr<const TPageModel> result_;
    std::string error_;
    std::shared_ptr<const TPageModel> model_;
    QTimer poller_;
};

}  // namespace ortello
