// The specification page server, which builds the pages of the part selected in
// the main window and tells its clients, and the client that a window holds to
// hear of it. Both live in one process; telling is a direct, synchronous call.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "catalog/CatalogEntries.h"
#include "catalog/SpecMasters.h"
#include "library/Classes.h"

namespace ortello {

// Delivered to each client for a part selection: WParam the entry, LParam the server.
inline constexpr unsigned kPartSelectMessage = 46061;  // B3ED

using TSelectPart = std::function<void(TObject* sender, const std::string& partNo)>;
using TPartChange = std::function<void(TObject* sender, TLOMEntry* entry)>;

class TSpecMasterClient;

class TSpecMasterServer : public TComponent {
    ORTELLO_CLASS()
public:
    explicit TSpecMasterServer(TComponent* owner = nullptr);
    ~TSpecMasterServer() override;

    TSpecMasters* SpecMaster() const { return specMaster_; }
    void SetSpecMaster(TSpecMasters* v);
    // Published for the host to answer; nothing here raises it.
    TSelectPart OnRemotePartSelect;

    // Builds the pages of entry and tells every client, unless the same part
    // number (case ignored) is current already.
    void SelectPart(TLOMEntry* entry);
    // Builds the current part's pages again (prices, part references changed).
    void RefreshPart();

    TLOMEntry* CurrentPart() const { return current_; }
    const std::string& CurrentKey() const { return key_; }
    const TStringList& SpecPage() const { return specPage_; }
    const TStringList& DocumentsPage() const { return documentsPage_; }
    const std::string& DefaultDocument() const { return defaultDocument_; }

    int ClientCount() const { return static_cast<int>(clients_.size()); }
    TSpecMasterClient* Client(int i) const { return clients_.at(static_cast<size_t>(i)); }

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    friend class TSpecMasterClient;
    void RegisterClient(TSpecMasterClient* client);
    void UnregisterClient(TSpecMasterClient* client);
    void NotifyClients();

    TSpecMasters* specMaster_ = nullptr;
    std::vector<TSpecMasterClient*> clients_;
    TLOMEntry* current_ = nullptr;
    std::string key_;
    TStringList specPage_;
    TStringList documentsPage_;
    std::string defaultDocument_;
};

class TSpecMasterClient : public TComponent {
    ORTELLO_CLASS()
public:
    explicit TSpecMasterClient(TComponent* owner = nullptr) : TComponent(owner) {}
    // Leaves its server.
    ~TSpecMasterClient() override;

    TSpecMasterServer* SpecServer() const { return server_; }
    // Leaves the previous server and joins (at the end of) the new one's clients.
    void SetSpecServer(TSpecMasterServer* server);
    TPartChange OnPartChange;

    // A part selection from its server raises OnPartChange; an entry parameter
    // that is no catalog entry raises EInvalidCast.
    void Dispatch(TMessage& message) override;

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    TSpecMasterServer* server_ = nullptr;
};

void RegisterSpecPageClasses();

}  // namespace ortello
