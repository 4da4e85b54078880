/*
 * Runs the quote report layout on one worker thread and hands the finished page model back on the
 * window thread through a 50 ms timer. Regenerate keeps only the newest request in pending_. Start
 * moves that request into the worker. Poll, driven by the timer, joins a finished worker and
 * publishes its result only when no newer request waits, then starts the pending request or stops
 * the timer. The worker and Poll share result_ and error_ under mutex_, and done_ tells Poll when
 * those two are final.
 */
#include "reports/gui/ReportRegenerator.h"

namespace ortello {

TReportRegenerator::TReportRegenerator(QObject* parent) : QObject(parent) {
    poller_.setInterval(50);
    connect(&poller_, &QTimer::timeout, this, &TReportRegenerator::Poll);
}

TReportRegenerator::~TReportRegenerator() {
    // Passes the stop request to a running layout, which was handed this flag, before joining it;
    // a std::thread still joinable at destruction would end the program.
    cancel_ = true;
    if (worker_.joinable()) worker_.join();
}

void TReportRegenerator::Regenerate(TQuoteReportData data, TQuoteReportFormat format) {
    // While a layout runs, a second request overwrites the first here, so only the newest data is
    // ever laid out.
    pending_ = TRequest{std::move(data), format};
    if (Busy())
        cancel_ = true;  // the poller starts the new run once this one has stopped
    else
        Start();
    // Calling start on a running QTimer restarts its interval; Poll stops it once nothing is
    // running or pending.
    poller_.start();
}

void TReportRegenerator::Start() {
    TRequest request = std::move(*pending_);
    pending_.reset();
    // Both flags are reset before the thread exists, because Poll joins as soon as it sees done_
    // set.
    cancel_ = false;
    done_ = false;
    worker_ = std::thread([this, request = std::move(request)] {
        std::shared_ptr<const TPageModel> model;
        std::string error;
        try {
            model = std::make_shared<TPageModel>(LayOutQuoteReport(request.Data, request.Format, ReportFontMetrics(), &cancel_));
        } catch (const EAbort&) {
            // Cancelled: a newer request follows.
        } catch (const std::exception& e) {
            error = e.what();
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            result_ = std::move(model);
            error_ = std::move(error);
        }
        // Set only after result_ and error_ are stored, so Poll never reads them half written.
        done_ = true;
    });
}

void TReportRegenerator::Poll() {
    if (worker_.joinable()) {
        if (!done_) return;
        worker_.join();
        std::shared_ptr<const TPageModel> result;
        std::string error;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            result = std::move(result_);
            error = std::move(error_);
        }
        // A result that a newer request overtook is not shown.
        if (!pending_) {
            // A cancelled run leaves both the model and the error empty and raises no signal.
            if (result) {
                model_ = std::move(result);
                emit Ready();
            } else if (!error.empty()) {
                emit Failed(QString::fromStdString(error));
            }
        }
    }
    // Also reached right after a cancelled run is joined, which is how the request that cancelled
    // it gets started.
    if (pending_)
        Start();
    else
        poller_.stop();
}

void TReportRegenerator::WaitIdle() {
    while (Busy() || pending_) {
        if (worker_.joinable()) {
            while (!done_) std::this_thread::yield();
        }
        Poll();
    }
}

}  // namespace ortello
