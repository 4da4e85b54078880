// Viewing the generated pages and the publications: a text browser that reads
// our own page files, and a small frame-set host around such browsers with
// named frames, link targets and a history that spans the frames.
#pragma once

#include <QHash>
#include <QPointer>
#include <QString>
#include <QTextBrowser>
#include <QWidget>

#include <deque>
#include <map>
#include <vector>

class QSplitter;
class QPrinter;

namespace ortello {

class TShellPort;

// One tag of a page with its attributes, names in lower case.
struct THtmlTag {
    QString Name;
    QHash<QString, QString> Attributes;
    QString Attribute(const QString& name) const { return Attributes.value(name); }
};
// Every opening tag of the given names (lower case), in page order.
std::vector<THtmlTag> ScanHtmlTags(const QString& html, std::initializer_list<const char*> names);
// Page bytes as text: UTF-8 when they are valid UTF-8, otherwise Windows-1252.
QString DecodePageBytes(const QByteArray& bytes);
// Pages the viewer shows itself; anything else goes to the desktop's handler.
bool IsHtmlFile(const QString& path);

// A browser for local page files. It reads and decodes the file itself, finds
// pictures beside the page or in the server root, and remembers what Qt's
// reader drops: the target frame of each link and the description of each picture.
class TFrameBrowser : public QTextBrowser {
    Q_OBJECT
public:
    explicit TFrameBrowser(QWidget* parent = nullptr);

    void SetServerRoot(const QString& folder) { serverRoot_ = folder; }
    const QString& ServerRoot() const { return serverRoot_; }

    // Shows a page file (or text standing in for it); an empty path clears.
    void ShowFile(const QString& path, const QString* text = nullptr);
    // Shows text as the page of `path`, for a page that cannot be read.
    void ShowNotice(const QString& path, const QString& html);
    const QString& FilePath() const { return path_; }

    // The target frame a link of this page names, or the page's base target.
    QString LinkTarget(const QUrl& link) const;
    // The picture's alternative text (or its title), or empty.
    QString ImageDescription(const QString& imageName) const;
    // A local address as a file path: relative to this page's folder, then to
    // the server root. Empty for addresses that are no local file.
    QString ResolveLocal(const QUrl& address) const;

signals:
    // The mouse is over a picture with this description (empty when it left it).
    void imageHovered(const QString& description);

protected:
    QVariant loadResource(int type, const QUrl& name) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void SetPage(const QString& html);

    QString serverRoot_;
    QString path_;
    QString baseTarget_;
    std::vector<std::pair<QUrl, QString>> linkTargets_;
    QHash<QString, QString> imageTexts_;
    QString hoveredImage_;
};

// A frame set read from a page with <frameset cols="130,*"> and named <frame>s,
// or a single page filling the whole view. Links go to the frame their target
// names; http and https addresses go to the desktop's browser and other files
// that are not pages to the desktop's handler.
class TFrameSetViewer : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxHistory = 20;

    explicit TFrameSetViewer(QWidget* parent = nullptr);

    void SetServerRoot(const QString& folder);
    // Null restores the desktop.
    void SetDesktop(TShellPort* desktop) { desktop_ = desktop; }
    // Text used in place of a file's content (page files that could not be written).
    void SetPageOverride(const QString& path, const QString& text) { overrides_[path] = text; }
    void RemovePageOverride(const QString& path) { overrides_.erase(path); }

    // Shows the page (a frame set or a plain page) as a new history entry.
    void Load(const QString& path);
    void ClearHistory();
    // Reads every page shown again.
    void Reload();
    void Back();
    void Forward();
    // The oldest history entry.
    void Home();
    bool CanGoBack() const { return current_ > 0; }
    bool CanGoForward() const { return current_ + 1 < static_cast<int>(history_.size()); }
    int HistoryCount() const { return static_cast<int>(history_.size()); }

    // The frame of that name (case ignored), or null; with no frame set the
    // single page has no name.
    TFrameBrowser* Frame(const QString& name) const;
    std::vector<TFrameBrowser*> Frames() const;
    const QString& TopPath() const { return top_; }
    QSplitter* Splitter() const { return splitter_; }

    // Follows a link of `from` as a click would.
    void FollowLink(TFrameBrowser* from, const QUrl& link);

signals:
    void historyChanged();
    // Link targets and picture descriptions under the mouse.
    void statusText(const QString& text);

private:
    struct Entry {
        QString Top;
        std::map<QString, QString> Frames;  // frame name (lower case) -> page
    };
    void Show(const Entry& entry);
    void BuildTop(const QString& path);
    TFrameBrowser* NewBrowser();
    void ShowInFrame(TFrameBrowser* frame, const QString& path);
    Entry Snapshot() const;
    void Push();
    const QString* Override(const QString& path) const;

    QString serverRoot_;
    TShellPort* desktop_ = nullptr;
    std::map<QString, QString> overrides_;
    QSplitter* splitter_ = nullptr;
    std::vector<std::pair<QString, QPointer<TFrameBrowser>>> frames_;  // name (lower case), frame
    QString top_;
    std::deque<Entry> history_;
    int current_ = -1;
};

}  // namespace ortello
