/*
 * Builds the single data module: each shared component is created with the module as owner, given
 * its designed values, and linked to the components it reads. Data sources are bound to their
 * datasets, the catalog's pricing events are forwarded to the state controller, and list-loading
 * progress is forwarded to two static hooks. After every component's Loaded, DataModuleCreate
 * loads the lists, opens the site and quote datasets, binds the terms source and creates the
 * report module. A module-wide pointer makes the module reachable from the moment its constructor
 * starts until its destructor runs. RestoreDiscountSchedule and the design-value helpers can also
 * be called on their own.
 */
#include "app/DataModule.h"

#include "library/SectionIniFile.h"
#include "reports/QuoteReports.h"

namespace ortello {

namespace {
// Points at the most recently constructed module; only that same module's destructor resets it.
TDataModule1* gInstance = nullptr;
}

const TClassInfo& TDataModule1::StaticClass() {
    // The class info is built once, on the first call, with TDataModule's class info as its
    // parent.
    static const TClassInfo& info = *ClassBuilder<TDataModule1>("TDataModule1", &TDataModule::StaticClass()).Build();
    return info;
}

TDataModule1* TDataModule1::Instance() { return gInstance; }

std::function<void(const std::string&, int, int)>& TDataModule1::StartupListStart() {
    // Function-local statics exist before any module does. They are empty until assigned, and the
    // lists load inside the constructor, so a hook must be set before construction to receive
    // progress.
    static std::function<void(const std::string&, int, int)> f;
    return f;
}

std::function<void(int, int)>& TDataModule1::StartupStatus() {
    static std::function<void(int, int)> f;
    return f;
}

template <class C>
C* TDataModule1::New(const char* name) {
    // The component is owned by the module; the constructor's final loop calls Loaded on it with
    // the others.
    auto* c = new C(this);
    c->SetName(name);
    c->SetLoading(true);
    return c;
}

void SetTermsDesignValues(TOrtelloTerms& terms, TOrtelloTermsGroups& groups) {
    // Both lists live under "bin/" below the default path, save on their own and are not loaded
    // automatically; each is given a pointer to the other.
    terms.SetFileName("tac.dat");
    terms.SetPath("bin/");
    terms.SetDataPath(rpDefaultPath);
    terms.SetAutoLoad(false);
    terms.SetRequired(false);
    terms.SetAutoSave(true);
    terms.SetGroups(&groups);
    groups.SetFileName("groups.dat");
    groups.SetPath("bin/");
    groups.SetDataPath(rpDefaultPath);
    groups.SetAutoLoad(false);
    groups.SetRequired(false);
    groups.SetAutoSave(true);
    groups.SetTerms(&terms);
}

TDataModule1::TDataModule1(TComponent* owner) : TDataModule(owner) {
    SetName("DataModule1");
    // Set before any component is built, so Instance() already returns this module while the lists
    // load in DataModuleCreate.
    gInstance = this;
    SetLoading(true);

    // Created before the catalog, because the catalog is handed this list further down.
    CustomPartNumbers1 = new TCustomPartNumbers(this);
    CustomPartNumbers1->SetName("CustomPartNumbers1");
    CustomPartNumbers1->SetLoading(true);
    CustomPartNumbers1->SetFileName("CustomParts.ini");
    CustomPartNumbers1->SetPath("bin/");
    CustomPartNumbers1->SetDataPath(rpDefaultPath);
    CustomPartNumbers1->SetAutoLoad(false);
    CustomPartNumbers1->SetRequired(false);

    DAVNodeData1 = new TLOMNodeData(this);
    DAVNodeData1->SetName("DAVNodeData1");
    DAVNodeData1->SetLoading(true);
    DAVNodeData1->SetFileName("M_dav.dat");
    DAVNodeData1->SetPath("data/");
    DAVNodeData1->SetDataPath(rpCommonFiles);
    DAVNodeData1->SetAutoLoad(false);
    DAVNodeData1->SetRequired(false);
    DAVNodeData1->SetSchedule("Default");
    DAVNodeData1->SetRootName("Products");
    DAVNodeData1->SetCustomParts(CustomPartNumbers1);
    DAVNodeData1->SetCustomDiscountsPath("discounts/");
    DAVNodeData1->SetMaxDiscount(99);
    DAVNodeData1->SetShowDiscountProgress(true);
    {
        // The default field names are gathered into a local list only for the SetDAVFields call.
        TStringList fields;
        for (const std::string& f : DefaultDAVFields()) fields.Add(f);
        DAVNodeData1->SetDAVFields(&fields);
    }

    ObsoleteParts1 = New<TObsoleteParts>("ObsoleteParts1");
    ObsoleteParts1->SetFileName("Obsolete.dat");
    ObsoleteParts1->SetPath("data/");
    ObsoleteParts1->SetDataPath(rpCommonFiles);
    ObsoleteParts1->SetAutoLoad(false);
    ObsoleteParts1->SetRequired(false);

    DAVDataset1 = New<TLOMDataset>("DAVDataset1");
    DAVDataset1->SetDelimiter(' ');
    DAVDataset1->SetStringWidth(128);

    SiteInfoDataSet1 = New<TSiteInfoDataSet>("SiteInfoDataSet1");
    SiteInfoDataSet1->SetDataPath("bin\\");
    SiteInfoDataSet1->SetFileName("SalesContact.dat");

    SpecMasters1 = New<TSpecMasters>("SpecMasters1");
    SetSpecMastersDesignValues(*SpecMasters1);

    QuoteDataSource = New<TDataSource>("QuoteDataSource");
    ContactDataSource = New<TDataSource>("ContactDataSource");

    QuoteDataset1 = New<TQuoteDataset>("QuoteDataset1");
    SetQuoteDatasetDesignValues(*QuoteDataset1);
    // Only QuoteDataset1 is linked to the catalog and the availability codes; ReportDataset gets
    // only the shared quote-dataset settings.
    QuoteDataset1->SetDAVNodeData(DAVNodeData1);

    AvailabilityCodes = New<TAvailabilityCodes>("AvailabilityCodes");
    AvailabilityCodes->SetFileName("Avl_Code.dat");
    AvailabilityCodes->SetPath("data/");
    AvailabilityCodes->SetDataPath(rpCommonFiles);
    AvailabilityCodes->SetAutoLoad(false);
    AvailabilityCodes->SetRequired(false);
    // The availability codes need both the obsolete parts and the catalog, so they are created
    // after both.
    AvailabilityCodes->SetObsoleteParts(ObsoleteParts1);
    AvailabilityCodes->SetDAVData(DAVNodeData1);
    QuoteDataset1->SetAvailability(AvailabilityCodes);

    ContactDataset = New<TAttachPropDataSet>("ContactDataset");
    // Presents the QuoteList.ContactInfo property of QuoteDataset1 as a dataset; ReportContactInfo
    // below does the same for ReportDataset.
    ContactDataset->AttachClass()->SetComponent(QuoteDataset1);
    ContactDataset->AttachClass()->SetProp("QuoteList.ContactInfo");

    SiteInfoDataSource = New<TDataSource>("SiteInfoDataSource");
    ReportDataSource = New<TDataSource>("ReportDataSource");

    ReportDataset = New<TQuoteDataset>("ReportDataset");
    SetQuoteDatasetDesignValues(*ReportDataset);

    ReportContactInfo = New<TAttachPropDataSet>("ReportContactInfo");
    ReportContactInfo->AttachClass()->SetComponent(ReportDataset);
    ReportContactInfo->AttachClass()->SetProp("QuoteList.ContactInfo");

    // Bound only once every dataset exists. TermsDataSource is bound later, in DataModuleCreate.
    QuoteDataSource->SetDataSet(QuoteDataset1);
    ContactDataSource->SetDataSet(ContactDataset);
    SiteInfoDataSource->SetDataSet(SiteInfoDataSet1);
    ReportDataSource->SetDataSet(ReportDataset);
    // Remembers which field of the grid's record changed last.
    QuoteDataSource->OnDataChange = [this](TObject*, TField* field) {
        // A change with no field leaves the previous field number in Tag.
        if (field) QuoteDataSource->SetTag(field->FieldNo());
    };

    OTStateController1 = new TOTStateController(this);
    OTStateController1->SetName("OTStateController1");
    OTStateController1->SetLoading(true);
    // The catalog's pricing events reach every state client.
    DAVNodeData1->OnCurrencyChange = [this](TCurrencyType c) { OTStateController1->CurrencyChanged(c); };
    DAVNodeData1->OnScheduleChange = [this](TObject*) { OTStateController1->DiscountChanged(); };
    DAVNodeData1->OnPartTypeChange = [this](TObject*) { OTStateController1->PartRefChanged(); };

    EntryCopyController1 = new TEntryCopyController(this);
    EntryCopyController1->SetName("EntryCopyController1");
    EntryCopyController1->SetLoading(true);
    SetEntryCopyDesignValues(*EntryCopyController1);

    // The terms load after the obsolete parts and availability codes.
    OrtelloTerms1 = new TOrtelloTerms(this);
    OrtelloTerms1->SetName("OrtelloTerms1");
    OrtelloTerms1->SetLoading(true);
    OrtelloTermsGroups1 = new TOrtelloTermsGroups(this);
    OrtelloTermsGroups1->SetName("OrtelloTermsGroups1");
    OrtelloTermsGroups1->SetLoading(true);
    // Both components exist before SetTermsDesignValues runs, since each receives a pointer to the
    // other.
    SetTermsDesignValues(*OrtelloTerms1, *OrtelloTermsGroups1);

    TermsDataSource = New<TDataSource>("TermsDataSource");
    ListDataSet1 = New<TListDataSet>("ListDataSet1");
    // The clauses of the group being printed, for the report.
    ListDataSet1->SetDataList(OrtelloTermsGroups1);

    QORListController1 = new TQORListController(this);
    QORListController1->SetName("QORListController1");
    QORListController1->SetLoading(true);
    QORListController1->SetMultiThreaded(false);
    // Each call looks the static hook up again, so a hook assigned after the module is built still
    // applies to later loads; an empty hook is skipped.
    QORListController1->OnListStart = [](const std::string& f, int no, int files) {
        if (StartupListStart()) StartupListStart()(f, no, files);
    };
    QORListController1->OnStatus = [](int n, int c) {
        if (StartupStatus()) StartupStatus()(n, c);
    };

    AttachPropDataSet1 = New<TAttachPropDataSet>("AttachPropDataSet1");

    // Every owned component gets Loaded in component order, then the module itself, and only then
    // DataModuleCreate reads any file. All links and designed values are therefore in place before
    // loading starts.
    for (int i = 0; i < ComponentCount(); ++i) Components(i)->Loaded();
    TComponent::Loaded();
    DataModuleCreate();
}

TDataModule1::~TDataModule1() {
    // Checked so that destroying an older module does not clear the pointer to a newer one.
    if (gInstance == this) gInstance = nullptr;
    // The report module is released first: its SiteInformationSource lambda reads
    // SiteInfoDataSet1, which DestroyComponents frees.
    QuoteReports.reset();
    DestroyComponents();
}

void TDataModule1::DataModuleCreate() {
    // The lists load before the datasets open and before the report module is created.
    QORListController1->LoadLists();
    SiteInfoDataSet1->Open();
    QuoteDataset1->Open();
    TermsDataSource->SetDataSet(ListDataSet1);
    CreateQuoteReports();
}

// The report module, found by its class name as the program registered it.
void TDataModule1::CreateQuoteReports() {
    const TClassInfo* reports = FindClass("TdmOrtelloQuoteReports");
    // If no class of that name is registered, QuoteReports stays empty and no error is raised.
    if (!reports) return;
    std::unique_ptr<TObject> module = reports->Create();
    // Ownership moves to QuoteReports only after the cast succeeds; otherwise the unique_ptr
    // deletes the created object at scope end.
    if (auto* c = dynamic_cast<TComponent*>(module.get())) {
        module.release();
        QuoteReports.reset(c);
    }
    // The report reads the site record the site dialog edits.
    if (auto* r = dynamic_cast<TdmOrtelloQuoteReports*>(QuoteReports.get()))
        r->SiteInformationSource = [this]() -> const TVRIXSiteInformation* { return SiteInfoDataSet1->SiteInformation(); };
}

void SetQuoteDatasetDesignValues(TQuoteDataset& dataSet) {
    dataSet.SetDelimiter(',');
    dataSet.SetStringWidth(200);
    dataSet.SetMakeCopies(true);
    dataSet.SetCheckAvailability(true);
}

void RestoreDiscountSchedule(TLOMNodeData& catalog, const std::string& iniPath) {
    // An empty iniPath selects the default file under the program folder.
    const std::string path = iniPath.empty() ? DataFilePath(rpDefaultPath, "data", "Ortello.INI") : iniPath;
    std::string name;
    if (FileExists(path)) {
        // A missing file and a read that throws both leave the name empty.
        try {
            TQORINIFile ini(path);
            name = ini.ReadString("Setup", "Discount", "");
        } catch (const std::exception&) {
            name.clear();  // unreadable window settings are not kept either
        }
    }
    // The chooser holds display names, so the first schedule is named by its display name.
    if (name.empty() && catalog.Schedules().Count() > 0) name = catalog.Schedules().Item(0)->DisplayName();
    catalog.SetSchedule(name);
}

void RegisterApplicationClasses() { RegisterClass(TDataModule1::StaticClass()); }

}  // namespace ortello
