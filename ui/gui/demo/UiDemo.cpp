// ortello-ui-demo: the interface components on a catalog, for looking at them.
// Usage: ortello-ui-demo [--home DIR] [--page N] [--part TEXT] [--search PATTERN]
#include <QApplication>
#include <QBoxLayout>
#include <QGridLayout>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include "app/DataModule.h"
#include "app/Startup.h"
#include "library/StateBroadcast.h"
#include "ui/PartTexts.h"
#include "ui/gui/CatalogViews.h"
#include "ui/gui/ColumnController.h"
#include "ui/gui/FormControls.h"
#include "ui/gui/ListBoxes.h"
#include "ui/gui/PageControls.h"
#include "ui/gui/PartImages.h"
#include "ui/gui/PropertyEdit.h"

using namespace ortello;

namespace {

// Builds a captioned edit bound to one property of a component, named after that property:
// "CurrencyType" gives the control name "edtCurrencyType". The component is attached before the
// property path, and the edit is returned unplaced so the caller can put it anywhere (here, a
// toolbar).
TQORPropertyEdit* Picker(QWidget* parent, TComponent* component, const char* prop, const QString& caption,
                         int width) {
    auto* edit = new TQORPropertyEdit(parent);
    edit->SetControlName(QString("edt") + prop);
    edit->SetCaption(caption);
    edit->setFixedWidth(width);
    // AttachedProperty returns a reference to the attachment the edit owns, so both setters change
    // the edit's own binding.
    edit->AttachedProperty().SetComponent(component);
    edit->AttachedProperty().SetProp(prop);
    return edit;
}

// Builds the part-number search page and hands back the explorer and the part-number edit through
// the reference parameters, so main can refresh prices and prefill the search later. The status
// bar shows the current part selection.
QWidget* PartsPage(TDataModule1& dm, TVelmarImageList& images, QStatusBar* status, TLOMExplorer*& explorer,
                   QLineEdit*& partEdit) {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel("Part Number:"));
    partEdit = new TVRIXAlignEdit;
    partEdit->setToolTip("Enter Partial Part Number");
    partEdit->setFixedWidth(180);
    bar->addWidget(partEdit);
    auto* add = new TAlignSpeedButton;
    add->SetCaption("Add to Quote");
    add->SetAutoEdges(10);
    add->SetAutoWidth(true);
    // Stays disabled until OnPartSelectionChange reports a selection.
    add->setEnabled(false);
    auto* expand = new TAlignSpeedButton;
    expand->SetCaption("Expand Node");
    expand->SetAutoEdges(10);
    expand->SetAutoWidth(true);
    auto* collapse = new TAlignSpeedButton;
    collapse->SetCaption("Collapse Node");
    collapse->SetAutoEdges(10);
    collapse->SetAutoWidth(true);
    bar->addWidget(add);
    bar->addWidget(expand);
    bar->addWidget(collapse);
    bar->addStretch();
    layout->addLayout(bar);
    explorer = new TLOMExplorer;
    explorer->SetLayout(lHorizontal);
    explorer->SetImages(&images);
    explorer->SetListColumns({{"Part Number", 120}, {"Description", 441}, {"Price in", 110}});
    explorer->SetAutoSizeListView(true);
    explorer->SetDAVData(dm.DAVNodeData1);
    explorer->RefreshPrices();
    layout->addWidget(explorer, 1);
    // The lambdas below capture this plain pointer by value.
    TLOMExplorer* x = explorer;
    // Every keystroke runs a search on the partial text; with the explorer as context object, Qt
    // drops the connection when the explorer is destroyed.
    QObject::connect(partEdit, &QLineEdit::textChanged, x, [x](const QString& t) { x->PartNumberSearch(t); });
    QObject::connect(expand, &QToolButton::clicked, x, [x] { x->ExpandNode(); });
    QObject::connect(collapse, &QToolButton::clicked, x, [x] { x->CollapseNode(); });
    expand->setEnabled(false);
    collapse->setEnabled(false);
    // Only a node with children enables a button: children and collapsed enables Expand only,
    // children and expanded enables Collapse only, and no children disables both.
    x->OnNodeSelected = [expand, collapse](bool children, bool expanded) {
        expand->setEnabled(children && !expanded);
        collapse->setEnabled(children && expanded);
    };
    // A selection of 3 parts shows "3 part(s) selected"; an empty message clears the status bar
    // when nothing is selected.
    x->OnPartSelectionChange = [add, status](bool has, int count) {
        add->setEnabled(has);
        status->showMessage(has ? QString("%1 part(s) selected").arg(count) : QString());
    };
    return page;
}

// Builds the keyword search page and hands back the results list and the description box through
// the reference parameters, for main's price refresh and the --search option.
QWidget* SearchPage(TDataModule1& dm, TVelmarImageList& images, QStatusBar* status, TVelmarListView*& results,
                    TAlignComboBox*& description) {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* grid = new QGridLayout;
    description = new TAlignComboBox;
    auto* partNumber = new TAlignComboBox;
    // Both boxes keep their history in the same INI section, told apart only by their key, and
    // load it as soon as the page is built.
    for (auto [box, key] : {std::pair{description, "Description"}, std::pair{partNumber, "PartNumbers"}}) {
        box->History().SetStorageType(stIniFile);
        box->History().SetIniFilePath("data\\");
        box->History().SetIniFileName("VRIX.INI");
        box->History().SetIniSection("History");
        box->History().SetKey(key);
        box->LoadHistory();
        box->setMinimumWidth(260);
    }
    grid->addWidget(new QLabel("Description: "), 0, 0);
    grid->addWidget(description, 0, 1);
    grid->addWidget(new QLabel("Part Number: "), 1, 0);
    grid->addWidget(partNumber, 1, 1);
    auto* addSearch = new QPushButton("Add to Search");
    auto* newSearch = new QPushButton("New Search");
    auto* caseBox = new TAlignCheckBox("Case Sensitive");
    caseBox->SetAutoWidth(true);
    grid->addWidget(addSearch, 0, 2);
    grid->addWidget(newSearch, 1, 2);
    grid->addWidget(caseBox, 0, 3);
    auto* progress = new QProgressBar;
    progress->setMaximumWidth(160);
    progress->setTextVisible(false);
    progress->hide();
    grid->addWidget(progress, 1, 3);
    grid->setColumnStretch(4, 1);
    layout->addLayout(grid);
    results = new TVelmarListView;
    results->setObjectName("ListViewSearchResults");
    results->SetColumns({{"Part Number", 120}, {"Description", 300}, {"Price in", 130}});
    results->SetAutoSizeColumns(true);
    results->SetUpdatePriceColumn(true);
    results->SetImages(&images);
    results->SetDAVNodeData(dm.DAVNodeData1);
    results->RefreshPrices();
    layout->addWidget(results, 1);
    TVelmarListView* r = results;
    // One search routine for both buttons and the Enter key: replace is true for New Search and
    // false for Add to Search. The Add to Search button's enabled state marks whether a search is
    // running, so an Enter press while one runs is ignored until OnSearchDone re-enables it. Both
    // entered texts go to the history before the search starts.
    auto run = [=](bool replace) {
        if (!addSearch->isEnabled()) return;  // one search at a time
        description->AddToHistory(description->currentText());
        partNumber->AddToHistory(partNumber->currentText());
        // Case sensitivity is read from the check box anew on every run.
        r->SetSearchValue(caseBox->isChecked() ? kMatchCaseSensitive : kMatchIgnoreCase);
        addSearch->setEnabled(false);
        newSearch->setEnabled(false);
        progress->setValue(0);
        progress->show();
        r->KeywordSearch(partNumber->currentText(), description->currentText(), replace);
    };
    r->OnSearchProgress = [progress](int p) { progress->setValue(p); };
    // Ends the busy state begun in run: both buttons come back, the progress bar hides and, for
    // example, 12 hits show "12 part(s) listed".
    r->OnSearchDone = [=](int listed) {
        addSearch->setEnabled(true);
        newSearch->setEnabled(true);
        progress->hide();
        status->showMessage(QString("%1 part(s) listed").arg(listed));
    };
    QObject::connect(addSearch, &QPushButton::clicked, r, [run] { run(false); });
    QObject::connect(newSearch, &QPushButton::clicked, r, [run] { run(true); });
    description->OnEnterKey = [run] { run(false); };
    partNumber->OnEnterKey = [run] { run(false); };
    // The status bar shows part number, price text and description, four spaces apart; a row for
    // which Entry gives null leaves the message as it was.
    QObject::connect(r->selectionModel(), &QItemSelectionModel::currentChanged, r, [r, status](const QModelIndex& i) {
        if (TLOMEntry* e = r->Entry(i.row()))
            status->showMessage(QString("%1    %2    %3")
                                    .arg(QString::fromStdString(e->GetPartNumber()),
                                         QString::fromStdString(PriceText(*e)), Q(e->Desc())));
    });
    return page;
}

// Builds a page of sample controls placed by fixed geometry rather than layouts, grouped into
// contact fields, stacked check boxes, a reorderable list and a tab strip.
QWidget* ControlsPage() {
    auto* page = new QWidget;
    page->setObjectName("ControlsPage");
    auto* contact = new TVelmarGroupBox(" Contact Information ", page);
    contact->setObjectName("ContactBox");
    contact->setGeometry(10, 10, 760, 130);
    // Each pair is a label caption and the object name that the column controller below uses to
    // find the label.
    const char* names[][2] = {{"Contact:", "lblContact"},        {"Company Name:", "lblCompany"},
                              {"Proposal Number:", "lblProposal"}, {"Job Number:", "lblJob"},
                              {"Address1:", "lblAddress1"},        {"City:", "lblCity"},
                              {"State:", "lblState"},              {"Zip:", "lblZip"},
                              {"Country:", "lblCountry"}};
    // Each label gets an edit named after it plus "Edit", e.g. "lblCity" gives "lblCityEdit", and
    // becomes that edit's buddy, so the label's mnemonic moves focus to the edit.
    for (auto& n : names) {
        auto* label = new TFocusLabel(n[0], contact);
        label->setObjectName(n[1]);
        label->resize(label->sizeHint());
        auto* edit = new QLineEdit(contact);
        edit->setObjectName(QString(n[1]) + "Edit");
        edit->resize(140, edit->sizeHint().height());
        label->setBuddy(edit);
    }
    // Refers to the group box and its labels only by the object names set above, so renaming
    // either breaks the arrangement; the three lists become three columns of three labels each.
    auto* columns = new TColumnController(page);
    columns->SetControl("ContactBox");
    columns->SetTopRow(24);
    columns->SetRowHeight(32);
    columns->SetLabelGap(6);
    columns->SetColumnGap(16);
    columns->SetColumns({{"lblContact", "lblCompany", "lblProposal"}, {"lblJob", "lblAddress1", "lblCity"},
                         {"lblState", "lblZip", "lblCountry"}});

    auto* options = new TVelmarGroupBox(" Stacked ", page);
    options->setGeometry(10, 150, 240, 160);
    options->SetColumnInfo({true, 24, 12, 6});
    for (const char* text : {"Show Contact", "Apply Active Discount", "Velmar Part Numbers"}) {
        auto* box = new TAlignCheckBox(text, options);
        box->SetAutoWidth(true);
    }
    auto* list = new TEIListBox(page);
    list->setGeometry(270, 150, 240, 160);
    list->SetCaption({"Columns (drag to reorder)", cpTop, true, 18, true, Qt::AlignLeft, TEICaptionBevel::bsRaised});
    list->SetDragReorder(true);
    for (const char* s : {"Quantity", "Part #", "Description", "Net Price", "Extended Price", "Product Category"})
        list->addItem(s);
    list->Border().SetFocused(bsBevel);
    list->Border().SetUnFocused(bsWin31);

    auto* tabs = new TXTabControl(page);
    tabs->setGeometry(530, 150, 240, 30);
    for (const char* t : {"Quote 1", "Quote 2", "NewQuote"}) tabs->addTab(t);
    // Tab indexes start at 0, so the first tab's hint is "Quotation 1".
    tabs->OnGetTabHint = [](int index, QString& hint) { hint = QString("Quotation %1").arg(index + 1); };
    return page;
}

}  // namespace

// The options are parsed by hand before QApplication exists. An unknown argument, or a flag given
// without a following value, is skipped. --page goes through atoi, so text that is not a number
// gives page 0, and --schedule is accepted as well.
int main(int argc, char** argv) {
    TStartupOptions options;
    int page = 0;
    QString part, search, schedule;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--home" && i + 1 < argc) options.Home = argv[++i];
        else if (a == "--page" && i + 1 < argc) page = std::atoi(argv[++i]);
        else if (a == "--part" && i + 1 < argc) part = argv[++i];
        else if (a == "--search" && i + 1 < argc) search = argv[++i];
        else if (a == "--schedule" && i + 1 < argc) schedule = argv[++i];
    }
    QApplication app(argc, argv);
    app.setApplicationName("Ortello");
    // The module is initialised with the parsed options before the data module is created.
    InitializeModule(options);
    TDataModule1 dm;
    // The schedule is applied to the node data before any page or picker is built on it.
    if (!schedule.isEmpty()) dm.DAVNodeData1->SetSchedule(schedule.toStdString());
    TVelmarImageList images;
    images.LoadPercentStrip(DefaultPercentStrip());

    QMainWindow window;
    window.setWindowTitle("Ortello - interface components");
    auto* pickers = window.addToolBar("Pickers");
    pickers->setMovable(false);
    // The pickers are made without a parent; adding them to the toolbar below gives them one.
    auto* currency = Picker(nullptr, dm.DAVNodeData1, "CurrencyType", "Currency:", 210);
    auto* schedulePicker = Picker(nullptr, dm.DAVNodeData1, "Schedule", "Discount Schedule:", 300);
    auto* partRef = Picker(nullptr, dm.DAVNodeData1, "PartRef", "Part Type:", 180);
    for (QWidget* w : {static_cast<QWidget*>(currency), static_cast<QWidget*>(schedulePicker), static_cast<QWidget*>(partRef)}) {
        pickers->addWidget(w);
        pickers->addSeparator();
    }
    auto* pages = new TXPageControl;
    // These start null and are set by the page builders; the state callbacks below dereference
    // them, so the pages must exist before any state change arrives.
    TLOMExplorer* explorer = nullptr;
    QLineEdit* partEdit = nullptr;
    TVelmarListView* results = nullptr;
    TAlignComboBox* description = nullptr;
    pages->addTab(PartsPage(dm, images, window.statusBar(), explorer, partEdit), "Part Number Search");
    pages->addTab(SearchPage(dm, images, window.statusBar(), results, description), "Keyword Search");
    pages->addTab(ControlsPage(), "Controls");
    window.setCentralWidget(pages);

    // Prices and part numbers follow the catalog's state.
    TOTStateClient client;
    // The callbacks capture main's locals by reference, which holds because they can only run
    // while app.exec runs inside main.
    client.SetController(dm.OTStateController1);
    // The schedule picker is fully refreshed (value list and text), while the currency picker only
    // rereads its text.
    auto prices = [&] {
        explorer->RefreshPrices();
        results->RefreshPrices();
        schedulePicker->Refresh();
        currency->UpdateText();
    };
    client.OnCurrencyChange = [&](TObject*, int) { prices(); };
    client.OnDiscountChange = [&](TObject*) { prices(); };
    client.OnPartRefChange = [&](TObject*) {
        explorer->RefreshPartNumbers();
        results->RefreshPartNumbers();
        partRef->UpdateText();
    };

    window.resize(1100, 720);
    pages->setCurrentIndex(page);
    window.show();
    // Setting the text emits textChanged, so a --part value also runs the part-number search.
    if (!part.isEmpty()) partEdit->setText(part);
    if (!search.isEmpty()) {
        description->setEditText(search);
        // Deferred by a zero timer so the keyword search runs once the event loop starts, after
        // the window is shown: an empty part number, the given text as description, replacing any
        // earlier results.
        QTimer::singleShot(0, [&] { results->KeywordSearch({}, search, true); });
    }
    return app.exec();
}
