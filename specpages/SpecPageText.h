// The texts of the specification pages: the part's specification, its list of
// publications, and where the pages and publications are found.
#pragma once

#include <string>
#include <string_view>

#include "catalog/CatalogEntries.h"
#include "catalog/SpecMasters.h"

namespace ortello {

// The folder the pages are written to: the program folder + "html/".
std::string GeneratedPagesFolder();
// The page shown when a publication is missing: that folder + "ODC.html".
std::string MissingPublicationPage();
// Where publications and pictures lie: the registered HTML folder.
std::string PublicationsFolder();

// The part's description, price, picture and specification rows. specMaster may be null.
void BuildSpecPage(const TLOMEntry& entry, TSpecMasters* specMaster, TStrings& lines);
// One section per non-empty publication list, a link line per publication.
void BuildDocumentsPage(const TBaseDAVEntry& entry, TStrings& lines);
// The first publication of the first non-empty list, or empty.
std::string DefaultDocumentOf(const TBaseDAVEntry& entry);
// The name without every occurrence (case ignored) of its extension.
std::string PublicationTitle(std::string_view fileName);
// The link to the publication, or to the missing-publication page when it is not there.
std::string PublicationLink(std::string_view fileName);

}  // namespace ortello
