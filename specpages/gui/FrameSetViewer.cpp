/*
 * Shows local page files in Qt text browsers and hosts them as a frame set whose history spans the
 * frames. ScanHtmlTags reads tag attributes straight from the page text. TFrameBrowser::SetPage
 * uses it to remember the link targets, picture descriptions and base target that Qt's reader
 * drops, and loadResource finds pictures beside the page or under the server root.
 * TFrameSetViewer::BuildTop reads a top page and splits it into named frames, sized from the
 * frameset's cols or rows. FollowLink sends each click to the desktop, to the whole view or to a
 * named frame. Load and FollowLink end with Push, which records every frame's page in a bounded
 * history that Back, Forward and Home replay through Show.
 */
#include "specpages/gui/FrameSetViewer.h"

#include <QAbstractTextDocumentLayout>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSplitter>
#include <QStringDecoder>
#include <QTextBlock>
#include <QVBoxLayout>

#include "library/Text.h"
#include "platform/Shell.h"

namespace ortello {

// ---------------------------------------------------------------- page text

std::vector<THtmlTag> ScanHtmlTags(const QString& html, std::initializer_list<const char*> names) {
    std::vector<THtmlTag> tags;
    const qsizetype n = html.size();
    qsizetype i = 0;
    auto isNameChar = [](QChar c) { return c.isLetterOrNumber() || c == '-' || c == '_' || c == ':'; };
    // Each pass starts at the next '<'. A comment is skipped whole, so tags inside it are never
    // reported, and a comment that is never closed ends the scan.
    while ((i = html.indexOf('<', i)) >= 0) {
        if (html.mid(i, 4) == "<!--") {
            const qsizetype end = html.indexOf("-->", i + 4);
            if (end < 0) break;
            i = end + 3;
            continue;
        }
        // The name runs over letters, digits, '-', '_' and ':'. In "</a>" the '/' stops it at
        // once, so the name is empty and closing tags never match.
        qsizetype p = i + 1;
        while (p < n && isNameChar(html[p])) ++p;
        const QString name = html.mid(i + 1, p - i - 1).toLower();
        bool wanted = false;
        for (const char* w : names) wanted = wanted || name == QLatin1String(w);
        // Unwanted tags resume the scan just after their name, so their attributes count only as
        // plain text and only a later '<' matters.
        if (!wanted || name.isEmpty()) {
            i = p;
            continue;
        }
        THtmlTag tag{name, {}};
        // The attribute loop runs until '>'. Leading spaces and slashes are skipped, so "<img
        // src=x />" yields only src.
        while (p < n && html[p] != '>') {
            while (p < n && (html[p].isSpace() || html[p] == '/')) ++p;
            const qsizetype a = p;
            while (p < n && !html[p].isSpace() && html[p] != '=' && html[p] != '>') ++p;
            const QString attr = html.mid(a, p - a).toLower();
            while (p < n && html[p].isSpace()) ++p;
            QString value;
            if (p < n && html[p] == '=') {
                ++p;
                while (p < n && html[p].isSpace()) ++p;
                // A quoted value runs to the matching quote and may hold spaces or '>'. If the
                // quote is never closed, the value takes the rest of the text and the tag ends
                // there.
                if (p < n && (html[p] == '"' || html[p] == '\'')) {
                    const QChar quote = html[p];
                    const qsizetype end = html.indexOf(quote, p + 1);
                    const qsizetype stop = end < 0 ? n : end;
                    value = html.mid(p + 1, stop - p - 1);
                    p = end < 0 ? n : end + 1;
                } else {
                    // An unquoted value stops at the first space or '>'.
                    const qsizetype v = p;
                    while (p < n && !html[p].isSpace() && html[p] != '>') ++p;
                    value = html.mid(v, p - v);
                }
            }
            // Addresses lose line breaks and tabs, as browsers read them; other texts are tidied.
            value.replace("&quot;", "\"").replace("&lt;", "<").replace("&gt;", ">").replace("&amp;", "&");
            if (attr == "href" || attr == "src")
                value.remove('\r').remove('\n').remove('\t');
            else
                value = value.simplified();
            // The first occurrence of a duplicate attribute wins. An attribute without '=' is
            // stored with an empty value.
            if (!attr.isEmpty() && !tag.Attributes.contains(attr)) tag.Attributes.insert(attr, value);
            // This makes the loop advance even when neither a name nor a value was read, so it
            // cannot spin at the same position.
            if (a == p && value.isEmpty()) ++p;  // a stray character: step over it
        }
        tags.push_back(std::move(tag));
        // p rests on the tag's '>' (or the end), and the next search for '<' starts there.
        i = p;
    }
    return tags;
}

QString DecodePageBytes(const QByteArray& bytes) {
    // Tries UTF-8 first. Any invalid sequence sets the decoder's error flag, and then the whole
    // byte array is read again as Windows-1252 rather than only the bad part.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (!utf8.hasError()) return text;
    return QString::fromStdString(Cp1252ToUtf8(std::string_view(bytes.constData(), size_t(bytes.size()))));
}

// The suffix is compared without case: "Page.HTM" counts, while "page.html.bak" has the suffix
// "bak" and does not.
bool IsHtmlFile(const QString& path) {
    const QString ext = QFileInfo(path).suffix().toLower();
    return ext == "html" || ext == "htm" || ext == "shtml" || ext == "xhtml";
}

namespace {

QString Escaped(const QString& s) { return s.toHtmlEscaped(); }

// A local address resolved against a folder, then against the server root.
QString ResolveAgainst(const QString& folder, QString address, const QString& serverRoot) {
    // Backslashes become slashes so that QDir and QFileInfo read Windows-style addresses as paths.
    address.replace('\\', '/');
    if (address.isEmpty()) return {};
    // An absolute path is kept when it exists. Otherwise it is tried under the server root:
    // "/docs/a.pdf" with root "C:/pubs" becomes "C:/pubs/docs/a.pdf" if that file exists.
    if (QDir::isAbsolutePath(address)) {
        if (QFileInfo::exists(address) || serverRoot.isEmpty()) return QDir::cleanPath(address);
        const QString rooted = QDir::cleanPath(serverRoot + "/" + address);
        return QFileInfo::exists(rooted) ? rooted : QDir::cleanPath(address);
    }
    // A relative address is tried beside the folder (the current directory when the folder is
    // empty), then under the root. When neither exists, the path beside the folder is returned, so
    // the frame shows it as a page that cannot be found.
    const QString beside = QDir::cleanPath((folder.isEmpty() ? QDir::currentPath() : folder) + "/" + address);
    if (QFileInfo::exists(beside) || serverRoot.isEmpty()) return beside;
    const QString rooted = QDir::cleanPath(serverRoot + "/" + address);
    return QFileInfo::exists(rooted) ? rooted : beside;
}

// The desktop's handlers: web addresses only when they are http or https, files only when they are there.
class TDesktop : public TShellPort {
public:
    // Only existing regular files are handed to QDesktopServices. Folders and missing paths return
    // false.
    bool OpenFile(const std::string& path) override {
        const QString file = QString::fromStdString(path);
        return QFileInfo(file).isFile() && QDesktopServices::openUrl(QUrl::fromLocalFile(file));
    }
    // Both the IsWebAddress check and the parsed scheme must pass before the address is opened.
    bool OpenUrl(const std::string& url) override {
        if (!IsWebAddress(url)) return false;
        const QUrl address(QString::fromStdString(url));
        const QString scheme = address.scheme().toLower();
        return address.isValid() && (scheme == "http" || scheme == "https") && QDesktopServices::openUrl(address);
    }
};

// A null port falls back to one shared TDesktop, built on first use.
TShellPort& DesktopOr(TShellPort* port) {
    static TDesktop desktop;
    return port ? *port : desktop;
}

}  // namespace

// ---------------------------------------------------------------- TFrameBrowser

TFrameBrowser::TFrameBrowser(QWidget* parent) : QTextBrowser(parent) {
    // Clicks are not followed by QTextBrowser itself. They arrive as anchorClicked, so the frame
    // set can choose the target frame. Mouse tracking lets mouseMoveEvent see moves with no button
    // pressed, which drives the picture descriptions.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setMouseTracking(true);
    setFont(QFont("Arial", 10));
    QPalette p = palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, Qt::black);
    setPalette(p);
}

// The cases are checked in this order: override text, empty path, missing file, file that is not a
// page, readable page. path_ is set first, so the base URL and later relative lookups use it even
// when a notice is shown.
void TFrameBrowser::ShowFile(const QString& path, const QString* text) {
    path_ = path;
    if (text) {
        SetPage(*text);
    } else if (path.isEmpty()) {
        SetPage({});
    } else if (!QFileInfo(path).isFile()) {
        SetPage(QString("<p><font face=\"Arial\">The page <b>%1</b> cannot be found.</font></p>").arg(Escaped(path)));
    } else if (!IsHtmlFile(path)) {
        // A file that is not a page gets a notice holding a link to the file itself. Clicking it
        // goes through FollowLink, which hands existing files that are not pages to the desktop.
        const QUrl self = QUrl::fromLocalFile(path);
        SetPage(QString("<p><font face=\"Arial\"><b>%1</b> opens in its own viewer.</font></p>"
                        "<p><font face=\"Arial\"><a href=\"%2\">Open %1</a></font></p>")
                    .arg(Escaped(QFileInfo(path).fileName()), Escaped(self.toString())));
    } else {
        // A page that exists but cannot be opened shows a notice with QFile's error text.
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            SetPage(DecodePageBytes(file.readAll()));
        else
            SetPage(QString("<p><font face=\"Arial\">The page <b>%1</b> cannot be read: %2</font></p>")
                        .arg(Escaped(path), Escaped(file.errorString())));
    }
}

void TFrameBrowser::ShowNotice(const QString& path, const QString& html) {
    path_ = path;
    SetPage(html);
}

// The per-page memory is cleared before the rescan, so targets and descriptions of the previous
// page never carry over.
void TFrameBrowser::SetPage(const QString& html) {
    linkTargets_.clear();
    imageTexts_.clear();
    baseTarget_.clear();
    QString linkColour;
    // Only the first body's link colour is kept.
    for (const THtmlTag& t : ScanHtmlTags(html, {"a", "img", "base", "body"})) {
        if (t.Name == "a" && t.Attributes.contains("href"))
            linkTargets_.emplace_back(QUrl(t.Attribute("href")), t.Attribute("target"));
        else if (t.Name == "img" && t.Attributes.contains("src"))
            imageTexts_.insert(t.Attribute("src"), t.Attributes.contains("alt") ? t.Attribute("alt") : t.Attribute("title"));
        else if (t.Name == "base")
            baseTarget_ = t.Attribute("target");
        else if (t.Name == "body" && linkColour.isEmpty())
            linkColour = t.Attribute("link");
    }
    // Qt's reader knows no link colour on the body; the style sheet carries it.
    QString css = "pre, code, tt, kbd, samp { font-family: \"Courier New\"; }";
    // A colour name Qt cannot parse adds no link rule.
    if (QColor::isValidColorName(linkColour)) css += QString(" a { color: %1; }").arg(linkColour);
    document()->setDefaultStyleSheet(css);
    // The base URL makes Qt resolve relative pictures against the page's own file, and
    // loadResource receives them.
    document()->setBaseUrl(path_.isEmpty() ? QUrl() : QUrl::fromLocalFile(path_));
    // The hover state is reset so that the first move over a picture on the new page emits its
    // description.
    hoveredImage_.clear();
    // Browsers read a colour of hex digits without its '#'; Qt's reader takes it for black.
    static const QRegularExpression bareHex(R"(\b((?:bg)?color\s*=\s*)(["']?)([0-9A-Fa-f]{6}|[0-9A-Fa-f]{3})\2(?=[\s>]))",
                                            QRegularExpression::CaseInsensitiveOption);
    // For example, bgcolor=FFFFFF becomes bgcolor=#FFFFFF and color='f00' becomes color='#f00'.
    // The lookahead needs a space or '>' after the digits, so longer values are left alone.
    QString shown = html;
    shown.replace(bareHex, "\\1\\2#\\3\\2");
    setHtml(shown);
}

// A link matches by equal URL or equal string form. Without a match the page's base target is
// returned, which is empty when the page has no base tag.
QString TFrameBrowser::LinkTarget(const QUrl& link) const {
    for (const auto& [href, target] : linkTargets_)
        if (href == link || href.toString() == link.toString()) return target;
    return baseTarget_;
}

QString TFrameBrowser::ImageDescription(const QString& imageName) const { return imageTexts_.value(imageName); }

// file: URLs give their local path directly. Schemeless addresses use their decoded path, and
// one-letter schemes keep the whole string without its fragment, so a drive letter stays in the
// path.
QString TFrameBrowser::ResolveLocal(const QUrl& address) const {
    QString local;
    if (address.isLocalFile()) {
        local = address.toLocalFile();
    } else {
        // A one-letter scheme is a drive letter of a path written elsewhere, not a scheme.
        if (address.scheme().size() > 1) return {};
        local = address.scheme().isEmpty() ? address.path(QUrl::FullyDecoded) : address.toString(QUrl::RemoveFragment);
    }
    if (local.isEmpty()) return {};
    // Relative paths resolve against this page's folder first, then the server root.
    return ResolveAgainst(path_.isEmpty() ? QString() : QFileInfo(path_).absolutePath(), local, serverRoot_);
}

// Qt calls this for pictures and other resources. Unresolvable or unreadable names return an empty
// QVariant, pictures are returned as raw bytes, and anything else as decoded text.
QVariant TFrameBrowser::loadResource(int type, const QUrl& name) {
    const QString path = ResolveLocal(name);
    if (path.isEmpty()) return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    if (type == QTextDocument::ImageResource) return bytes;
    return DecodePageBytes(bytes);
}

void TFrameBrowser::mouseMoveEvent(QMouseEvent* event) {
    QTextBrowser::mouseMoveEvent(event);
    // The viewport position plus the scroll offsets gives a point in document coordinates, which
    // hitTest needs.
    const QPointF at = event->position() + QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
    QString image;
    const int pos = document()->documentLayout()->hitTest(at, Qt::ExactHit);
    // The hit position and the one before it are both tried, since a hit on an image character can
    // land just after it. The first image found wins.
    for (int p : {pos, pos - 1}) {
        if (p < 0 || !image.isEmpty()) continue;
        QTextCursor c(document());
        c.setPosition(p);
        // At a block end there is no character to select, so that position is skipped.
        if (c.atBlockEnd()) continue;
        c.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        const QTextCharFormat f = c.charFormat();
        if (f.isImageFormat()) image = f.toImageFormat().name();
    }
    // The signal fires only on a change. Leaving a picture emits an empty description, which
    // clears the status text.
    if (image == hoveredImage_) return;
    hoveredImage_ = image;
    emit imageHovered(image.isEmpty() ? QString() : ImageDescription(image));
}

// ---------------------------------------------------------------- TFrameSetViewer

TFrameSetViewer::TFrameSetViewer(QWidget* parent) : QWidget(parent) {
    // Zero margins let the splitter fill the widget. Frames cannot collapse, so each frame keeps
    // some width when the splitter is dragged.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    splitter_ = new QSplitter(Qt::Horizontal, this);
    splitter_->setChildrenCollapsible(false);
    splitter_->setHandleWidth(3);
    layout->addWidget(splitter_);
}

void TFrameSetViewer::SetServerRoot(const QString& folder) {
    // Frames that already exist get the new root here. Later ones get it in NewBrowser.
    serverRoot_ = folder;
    for (TFrameBrowser* f : Frames()) f->SetServerRoot(folder);
}

TFrameBrowser* TFrameSetViewer::NewBrowser() {
    // The browser starts without a parent, and addWidget on the splitter reparents it.
    auto* b = new TFrameBrowser;
    b->SetServerRoot(serverRoot_);
    // Clicks in this browser are followed with the browser itself as the source frame, which
    // decides its relative addresses and default target.
    connect(b, &QTextBrowser::anchorClicked, this, [this, b](const QUrl& link) { FollowLink(b, link); });
    connect(b, qOverload<const QUrl&>(&QTextBrowser::highlighted), this,
            [this](const QUrl& link) { emit statusText(link.isEmpty() ? QString() : link.toString()); });
    connect(b, &TFrameBrowser::imageHovered, this, &TFrameSetViewer::statusText);
    return b;
}

// The pointer refers into overrides_ and stays valid only until that map changes.
const QString* TFrameSetViewer::Override(const QString& path) const {
    const auto it = overrides_.find(path);
    return it == overrides_.end() ? nullptr : &it->second;
}

void TFrameSetViewer::ShowInFrame(TFrameBrowser* frame, const QString& path) { frame->ShowFile(path, Override(path)); }

void TFrameSetViewer::BuildTop(const QString& path) {
    // A link of the old frames may be what brought us here: they go once it has returned.
    for (auto& [name, frame] : frames_)
        if (frame) {
            // Hiding the frame and unparenting it removes it from the splitter at once.
            // deleteLater destroys it only after control returns to the event loop, so a click
            // handler still running in it finishes first.
            frame->hide();
            frame->setParent(nullptr);
            frame->deleteLater();
        }
    frames_.clear();
    top_ = path;

    QString text;
    bool readable = false;
    // An override counts as readable text even when the path is not a page file. A file that is
    // not a page, or cannot be opened, is never scanned and ends up in a single frame.
    if (const QString* o = Override(path)) {
        text = *o;
        readable = true;
    } else if (IsHtmlFile(path)) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            text = DecodePageBytes(file.readAll());
            readable = true;
        }
    }
    const std::vector<THtmlTag> tags = readable ? ScanHtmlTags(text, {"frameset", "frame"}) : std::vector<THtmlTag>{};
    const THtmlTag* frameset = nullptr;
    std::vector<const THtmlTag*> frameTags;
    // Only the first frameset counts. Frames before it are ignored, and every frame tag after it
    // is taken in page order.
    for (const THtmlTag& t : tags) {
        if (t.Name == "frameset" && !frameset) frameset = &t;
        if (t.Name == "frame" && frameset) frameTags.push_back(&t);
    }
    // With no frameset or no frames, one unnamed browser shows the path through ShowInFrame, so
    // overrides and the notices still apply.
    if (!frameset || frameTags.empty()) {
        TFrameBrowser* single = NewBrowser();
        splitter_->addWidget(single);
        frames_.emplace_back(QString(), single);
        ShowInFrame(single, path);
        return;
    }

    // cols wins when both are present. With neither, the layout is by columns and the attribute is
    // empty, so every frame becomes a '*' share.
    const bool byColumns = frameset->Attributes.contains("cols") || !frameset->Attributes.contains("rows");
    splitter_->setOrientation(byColumns ? Qt::Horizontal : Qt::Vertical);
    const QStringList parts = frameset->Attribute(byColumns ? "cols" : "rows").split(',');
    const QString folder = QFileInfo(path).absolutePath();
    // The extent is at least 400 pixels, so a view that is not yet laid out still gets usable
    // sizes.
    const int extent = std::max(byColumns ? width() : height(), 400);
    QList<int> sizes;
    int fixed = 0, stars = 0;
    for (size_t i = 0; i < frameTags.size(); ++i) {
        // Frames beyond the listed sizes count as "*". For cols="130,*" at width 800, the first
        // frame gets 130 pixels; "25%,*" gives 200. Anything that is not a number, such as "2*",
        // becomes a '*' share (-1).
        const QString part = i < size_t(parts.size()) ? parts[qsizetype(i)].trimmed() : QString("*");
        bool number = false;
        if (part.endsWith('%')) {
            const int percent = part.chopped(1).toInt(&number);
            sizes << (number ? extent * percent / 100 : -1);
        } else {
            const int pixels = part.toInt(&number);
            sizes << (number ? pixels : -1);
        }
        if (sizes.back() >= 0) fixed += sizes.back();
        else ++stars;
    }
    for (size_t i = 0; i < frameTags.size(); ++i) {
        const THtmlTag& t = *frameTags[i];
        TFrameBrowser* frame = NewBrowser();
        if (t.Attribute("scrolling").compare("no", Qt::CaseInsensitive) == 0)
            frame->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        if (t.Attribute("frameborder") == "0") frame->setFrameShape(QFrame::NoFrame);
        splitter_->addWidget(frame);
        const bool star = sizes[qsizetype(i)] < 0;
        // '*' frames stretch when the view is resized, while fixed frames keep their size.
        splitter_->setStretchFactor(int(i), star ? 1 : 0);
        // Each '*' frame gets an equal part of what is left, and at least 100 pixels: for "130,*"
        // at width 800 the second frame gets 670.
        if (star) sizes[qsizetype(i)] = std::max(100, (extent - fixed) / std::max(1, stars));
        // Names are lower-cased to match Frame's lookup. Unnamed frames are stored under an empty
        // name.
        frames_.emplace_back(t.Attribute("name").toLower(), frame);
        const QString src = t.Attribute("src");
        // src resolves against the top page's folder, then the server root. An empty src leaves
        // the frame blank.
        ShowInFrame(frame, src.isEmpty() ? QString() : ResolveAgainst(folder, src, serverRoot_));
    }
    // The sizes are set once every frame is in the splitter, since setSizes applies to the widgets
    // present.
    splitter_->setSizes(sizes);
}

TFrameBrowser* TFrameSetViewer::Frame(const QString& name) const {
    const QString key = name.toLower();
    // The first frame with the name wins, and frames already deleted are skipped.
    for (const auto& [n, f] : frames_)
        if (n == key && f) return f;
    return nullptr;
}

std::vector<TFrameBrowser*> TFrameSetViewer::Frames() const {
    std::vector<TFrameBrowser*> all;
    for (const auto& [n, f] : frames_)
        if (f) all.push_back(f);
    return all;
}

TFrameSetViewer::Entry TFrameSetViewer::Snapshot() const {
    Entry e{top_, {}};
    // The snapshot is keyed by frame name, so of two frames with the same name only the last is
    // recorded.
    for (const auto& [n, f] : frames_)
        if (f) e.Frames[n] = f->FilePath();
    return e;
}

void TFrameSetViewer::Push() {
    // A new entry drops every entry after the current one, so Forward can no longer reach them.
    if (current_ + 1 < static_cast<int>(history_.size())) history_.erase(history_.begin() + (current_ + 1), history_.end());
    history_.push_back(Snapshot());
    while (static_cast<int>(history_.size()) > kMaxHistory) history_.pop_front();
    current_ = static_cast<int>(history_.size()) - 1;
    emit historyChanged();
}

void TFrameSetViewer::Show(const Entry& entry) {
    // The frames are rebuilt only when the top page differs. Frames already showing their recorded
    // page are left untouched, and names the current layout lacks are ignored.
    if (entry.Top != top_) BuildTop(entry.Top);
    for (const auto& [name, page] : entry.Frames)
        if (TFrameBrowser* f = Frame(name); f && f->FilePath() != page) ShowInFrame(f, page);
}

void TFrameSetViewer::Load(const QString& path) {
    BuildTop(path);
    Push();
}

void TFrameSetViewer::ClearHistory() {
    history_.clear();
    current_ = -1;
    emit historyChanged();
}

void TFrameSetViewer::Reload() {
    if (top_.isEmpty()) return;
    // The snapshot is taken before BuildTop, because rebuilding resets each frame to its src page.
    // Every frame is then shown again, even with an unchanged path, which forces a fresh read. No
    // history entry is added.
    const Entry shown = Snapshot();
    BuildTop(shown.Top);
    for (const auto& [name, page] : shown.Frames)
        if (TFrameBrowser* f = Frame(name)) ShowInFrame(f, page);
    emit historyChanged();
}

void TFrameSetViewer::Back() {
    if (!CanGoBack()) return;
    // current_ moves before Show, so the entry shown is the one before the old current entry.
    Show(history_[size_t(--current_)]);
    emit historyChanged();
}

void TFrameSetViewer::Forward() {
    if (!CanGoForward()) return;
    Show(history_[size_t(++current_)]);
    emit historyChanged();
}

void TFrameSetViewer::Home() {
    // Home does nothing when there is no history or the first entry is already current.
    if (history_.empty() || current_ == 0) return;
    current_ = 0;
    Show(history_.front());
    emit historyChanged();
}

void TFrameSetViewer::FollowLink(TFrameBrowser* from, const QUrl& link) {
    if (!from || link.isEmpty()) return;
    const QString address = link.toString();
    // "#section" scrolls the same frame and adds no history entry.
    if (address.startsWith('#')) {
        from->scrollToAnchor(link.fragment());
        return;
    }
    const QString scheme = link.scheme().toLower();
    // Web addresses never load inside the viewer, and the step ends here whether or not the port
    // opened them.
    if (scheme == "http" || scheme == "https") {
        // Only well-formed web addresses leave the program (the port checks).
        DesktopOr(desktop_).OpenUrl(address.toStdString());
        return;
    }
    const QString path = from->ResolveLocal(link);
    // For example, a mailto: address has a scheme longer than one letter, so it resolves to
    // nothing and only the status text reports it.
    if (path.isEmpty()) {
        emit statusText(QString("Not opened: %1").arg(address));
        return;
    }
    // Only existing files that are not pages go to the desktop. A missing file falls through and
    // shows the "cannot be found" notice in a frame.
    if (QFileInfo(path).isFile() && !IsHtmlFile(path)) {
        DesktopOr(desktop_).OpenFile(path.toStdString());
        return;
    }
    const QString target = from->LinkTarget(link).toLower();
    // _top and _parent replace the whole view with the linked page as a new top page.
    if (target == "_top" || target == "_parent") {
        Load(path);
        return;
    }
    TFrameBrowser* into = from;
    // An unknown target name, such as _blank, falls back to the frame that was clicked.
    if (!target.isEmpty() && target != "_self")
        if (TFrameBrowser* named = Frame(target)) into = named;
    ShowInFrame(into, path);
    if (link.hasFragment()) into->scrollToAnchor(link.fragment());
    // Push comes after the page is shown, so the snapshot records the new page.
    Push();
}

}  // namespace ortello
