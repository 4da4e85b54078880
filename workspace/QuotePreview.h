// The text the open dialog shows beside a selected quotation file: the contact
// lines with their labels, then the entries under their group headings.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ortello {

class TLOMQuoteList;

std::vector<std::string> QuotePreviewLines(const TLOMQuoteList& quote);

// Loads the file into `preview` and gives its lines. No value when the file is
// missing or is not a quotation file (wrong signature); other failures raise.
std::optional<std::vector<std::string>> QuoteFilePreview(const std::string& path, TLOMQuoteList& preview);

}  // namespace ortello
