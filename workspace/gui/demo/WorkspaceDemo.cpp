// A window to look at the quote workspace on its own: the quotation tabs, the
// grid, the edit commands, the paste-to-group dialog and the open dialog, over
// the data module of a home (the sample home by default).
//
//   ortello-workspace-demo [--home DIR] [--open FILE]... [--scenario NAME]
//
// Without --home it works on a copy of the sample home in the temporary folder.
// Scenarios set the window up for a look: "tabs" (three quotations, one changed),
// "paste" (the paste-to-group dialog open), "open" (the open dialog on a file),
// "notice" (parts just added).
#include <QAbstractTableModel>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <QDir>

#include <filesystem>
#include <iostream>

#include "app/DataModule.h"
#include "app/Startup.h"
#include "dataviews/Datasets.h"
#include "workspace/MultiQuoteController.h"
#include "workspace/gui/FocusTracker.h"
#include "workspace/gui/PasteSelection.h"
#include "workspace/gui/QuoteGrid.h"
#include "workspace/gui/QuoteOpenDialog.h"
#include "workspace/gui/QuoteWorkspace.h"
#include "workspace/gui/WorkspaceWidgets.h"

using namespace ortello;

namespace {

// The catalog's parts as a flat list, each row giving its entry.
class TDemoParts : public QAbstractTableModel {
public:
    // Holds a reference, so the catalog must outlive the model.
    TDemoParts(TLOMNodeData& catalog, QObject* parent) : QAbstractTableModel(parent), catalog_(catalog) {}
    int rowCount(const QModelIndex& parent = {}) const override {
        // At most 400 rows, taken from the start of the catalog's parts; child indexes have no
        // rows.
        return parent.isValid() ? 0 : std::min(catalog_.GetParts().Count(), 400);
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 3; }
    QVariant data(const QModelIndex& index, int role) const override {
        TLOMEntry* e = catalog_.GetParts().Entry(index.row());
        // The custom role returns the part entry itself as an untyped pointer, which addSelected
        // casts back to TLOMEntry.
        if (role == TFocusTracker::kEntryRole) return QVariant::fromValue(static_cast<void*>(e));
        // Only display text is offered, for the three columns.
        if (role != Qt::DisplayRole) return {};
        switch (index.column()) {
            case 0: return QString::fromStdString(e->GetPartNumber());
            case 1: return QString::fromStdString(std::string(e->Desc()));
            default: return QString::fromStdString(e->FormattedPrice());
        }
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (o != Qt::Horizontal || role != Qt::DisplayRole) return {};
        static const char* const names[] = {"Part Number", "Description", "Price in"};
        return names[section];
    }

private:
    TLOMNodeData& catalog_;
};

}  // namespace

int main(int argc, char** argv) {
    TStartupOptions options;
    std::vector<QString> open;
    QString scenario;
    // Each flag takes the next argument, and --open may repeat. A flag at the end without a value
    // is ignored, and so is any unknown argument.
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--home" && i + 1 < argc) options.Home = argv[++i];
        else if (a == "--open" && i + 1 < argc) open.push_back(QString::fromLocal8Bit(argv[++i]));
        else if (a == "--scenario" && i + 1 < argc) scenario = QString::fromLocal8Bit(argv[++i]);
    }
    if (options.Home.empty()) {
        // A copy of the sample home: the demo writes its settings into the home.
        namespace fs = std::filesystem;
        // The folder name is fixed, so repeated runs share one copy. overwrite_existing refreshes
        // the sample files but keeps files that earlier runs added.
        const fs::path copy = fs::temp_directory_path() / "ortello-workspace-demo";
        fs::create_directories(copy);
        fs::copy(ORTELLO_SAMPLE_HOME, copy, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        options.Home = copy.string();
    }
    QApplication app(argc, argv);
    app.setApplicationDisplayName("Ortello");
    // The module is initialised with the chosen home before the data module is created from it.
    InitializeModule(options);
    TDataModule1 dm;
    RestoreDiscountSchedule(*dm.DAVNodeData1);

    QMainWindow window;
    // Named with the controller's own constant before the workspace is built.
    window.setObjectName(TMultiQuoteController::kMainWindowName);
    window.setWindowTitle("Ortello - quote workspace");
    // Fills TWorkspaceSources in field order: catalog, quote, contact, the report dataset as
    // Preview, and the copy controller.
    TQuoteWorkspace ws({dm.DAVNodeData1, dm.QuoteDataset1, dm.ContactDataset, dm.ReportDataset, dm.EntryCopyController1},
                       &window);
    const auto& cmd = ws.Commands();

    auto* central = new QWidget(&window);
    auto* splitter = new QSplitter(central);
    auto* parts = new QTreeView(splitter);
    parts->setObjectName("ListViewSearchResults");
    parts->setRootIsDecorated(false);
    parts->setSelectionMode(QAbstractItemView::ExtendedSelection);
    parts->setSelectionBehavior(QAbstractItemView::SelectRows);
    parts->setModel(new TDemoParts(*dm.DAVNodeData1, parts));
    parts->header()->resizeSection(0, 110);
    parts->header()->resizeSection(1, 230);
    ws.AddCatalogList(parts);

    auto* right = new QWidget(splitter);
    auto* rl = new QVBoxLayout(right);
    rl->setContentsMargins(0, 0, 0, 0);
    rl->addWidget(ws.QuoteTabs());
    auto* contactRow = new QHBoxLayout;
    auto* company = new QLineEdit(right);
    company->setObjectName("CompanyName");
    contactRow->addWidget(new QLabel("Company Name:", right));
    contactRow->addWidget(company);
    rl->addLayout(contactRow);
    rl->addWidget(ws.Grid(), 1);
    rl->addWidget(new QLabel("Print preview tabs:", right));
    rl->addWidget(ws.PreviewTabs());
    splitter->addWidget(parts);
    splitter->addWidget(right);
    splitter->setSizes({420, 780});
    auto* cl = new QVBoxLayout(central);
    cl->addWidget(splitter);
    window.setCentralWidget(central);

    // The contact box's one field here, written through the contact dataset.
    QObject::connect(company, &QLineEdit::editingFinished, [&] {
        // Writes only when there is a grid quotation and the text differs from its company name.
        const std::string text = company->text().toStdString();
        if (ws.Controller().GridQuote() &&
            ws.Controller().GridQuote()->ContactInfo()->Text(TContactInformation::cfCompanyName) != text)
            ws.Controller().SetContactFieldText("CompanyName", text);
    });
    // Every quotation change reloads the field from the quotation now in the grid.
    QObject::connect(&ws, &TQuoteWorkspace::quoteChanged, [&] {
        if (const TLOMQuoteList* g = ws.Controller().GridQuote())
            company->setText(QString::fromStdString(g->ContactInfo()->Text(TContactInformation::cfCompanyName)));
    });

    // Collects the entry pointer of each selected row. Given a group name, it sends the entries to
    // that group; given none, it adds them as plain parts.
    auto addSelected = [&](const QString* group) {
        TQorPersistList list(false);
        for (const QModelIndex& i : parts->selectionModel()->selectedRows())
            list.Add(static_cast<TLOMEntry*>(i.data(TFocusTracker::kEntryRole).value<void*>()));
        if (group)
            ws.Controller().AddPartsToGroup(list, group->toStdString(), true);
        else
            ws.Controller().AddCatalogParts(list, -1, true);
    };
    auto* addButton = new QPushButton("Add to Quote", &window);
    QObject::connect(addButton, &QPushButton::clicked, [&] { addSelected(nullptr); });
    auto* addGroup = new QPushButton("Add To Custom Group...", &window);
    QObject::connect(addGroup, &QPushButton::clicked, [&] {
        bool ok = false;
        // A cancelled dialog or an empty name adds nothing.
        const QString g = QInputDialog::getText(&window, "New Group Entry", "Group Name", QLineEdit::Normal, {}, &ok);
        if (ok && !g.isEmpty()) addSelected(&g);
    });

    QMenu* file = window.menuBar()->addMenu("&File");
    file->addActions({cmd.NewQuote, cmd.OpenQuote});
    file->addMenu(ws.ReopenMenu());
    file->addActions({cmd.SaveQuote, cmd.SaveQuoteAs, cmd.CloseQuote, cmd.CloseAll});
    QMenu* import = file->addMenu("Import");
    import->addActions({cmd.ImportContacts, cmd.ImportQuotation});
    QMenu* edit = window.menuBar()->addMenu("&Edit");
    edit->addActions({cmd.Undo, cmd.Redo});
    edit->addSeparator();
    edit->addActions({cmd.Cut, cmd.Copy, cmd.Paste, cmd.Delete});
    edit->addSeparator();
    edit->addAction(cmd.SelectAll);
    // Refreshes the enable states each time the menu opens, since focus may have moved since the
    // last update.
    QObject::connect(edit, &QMenu::aboutToShow, [&] { ws.UpdateEditActions(); });
    QToolBar* bar = window.addToolBar("Commands");
    bar->addActions({cmd.NewQuote, cmd.OpenQuote, cmd.SaveQuote, cmd.CloseQuote});
    bar->addSeparator();
    bar->addActions({cmd.Cut, cmd.Copy, cmd.Paste, cmd.Delete});
    bar->addSeparator();
    for (QAction* a : {cmd.Undo, cmd.Redo}) {
        bar->addAction(a);
        // MenuButtonPopup splits the button: its face runs the action and its arrow opens the step
        // menu set on it.
        if (auto* b = qobject_cast<QToolButton*>(bar->widgetForAction(a))) b->setPopupMode(QToolButton::MenuButtonPopup);
    }
    bar->addSeparator();
    bar->addWidget(addButton);
    bar->addWidget(addGroup);
    QObject::connect(&ws, &TQuoteWorkspace::activeControlChanged, [&] {
        // Shows the class name of the edit handler the controller chose for the focused control.
        window.statusBar()->showMessage(QString("Handler: %1").arg(
            QString::fromStdString(ws.Controller().Handler()->ClassName())));
    });

    window.resize(1280, 760);
    window.show();
    // Called after show, once the window is built; the --open files are then opened in the order
    // given.
    ws.WindowCreated();
    for (const QString& f : open) ws.OpenQuote(f);

    // Replaces the list's selection with whole rows, given by row number.
    auto select = [&](std::initializer_list<int> rows) {
        parts->selectionModel()->clearSelection();
        for (int r : rows)
            parts->selectionModel()->select(parts->model()->index(r, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    };
    if (scenario == "tabs" || scenario == "paste" || scenario == "notice") {
        // Deferred 200 ms so the event loop is running and the window is shown first. Capturing by
        // reference holds because main's locals live until app.exec returns.
        QTimer::singleShot(200, [&] {
            select({0, 3, 8});
            addSelected(nullptr);
            // Only the first quotation gets a file; the two created after it keep their added
            // parts unsaved.
            ws.Controller().SaveQuoteAs((QDir::tempPath() + "/demo-first.otq").toStdString());
            ws.Controller().CreateQuote();
            select({1, 2});
            addSelected(nullptr);
            ws.Controller().CreateQuote();
            select({5, 6, 7, 12});
            addSelected(nullptr);
            // The notice scenario stops here, right after the last parts were added.
            if (scenario == "notice") return;
            if (scenario == "paste") {
                // Without a window manager the window may never become active: the
                // focus is given to the controller by hand as well.
                window.activateWindow();
                ws.Grid()->setFocus();
                ws.Controller().FocusChanged(ws.Focus().ControlFor(ws.Grid()));
                ws.Grid()->selectAll();
                // Copies every grid row, then clears the selection before the paste.
                ws.Controller().Copy();
                ws.Grid()->clearSelection();
                // Queued 100 ms later, so the paste starts from the event loop rather than inside
                // this handler.
                QTimer::singleShot(100, [&] { ws.Controller().Paste(); });
            }
        });
    } else if (scenario == "open") {
        QTimer::singleShot(200, [&] {
            TQuoteOpenDialog& d = ws.OpenDialog();
            // Points the dialog at the home's quotes folder. Execute then runs it modally,
            // starting on the first --open file when there is one.
            d.setDirectory(QString::fromStdString(options.Home) + "/quotes");
            if (!open.empty()) d.Execute(open.front());
            else d.Execute();
        });
    }
    const int rc = app.exec();
    return rc;
}
